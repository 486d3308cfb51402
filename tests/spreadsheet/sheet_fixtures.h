// Spreadsheet archives built in the tests, and the cellar rows they carry.
#pragma once

#include <cstdint>
#include <ostream>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

// The span only views the string and copies nothing, so the string must outlive it and must not be
// changed meanwhile.
inline std::span<const uint8_t> asBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

using Entries = std::vector<std::pair<std::string, std::string>>;

// Entries are added in the order given, and nothing is checked or completed, so a test can leave
// out a part or put broken text in one. The flag is true only for mimetype, the entry that
// OpenDocument wants first and uncompressed.
inline std::string zipOf(const Entries& entries) {
  std::string bytes;
  ByteOutput zipOut(bytes);
  ZipWriter zip(zipOut);
  for (const auto& [name, data] : entries) zip.add(name, data, name == "mimetype");
  // The central directory comes last in a ZIP, so the archive is complete only after this call.
  zip.finish();
  return bytes;
}

// An .ods archive whose content.xml holds the given table body.
inline std::string odsWithTable(const std::string& tableBody) {
  // The table body goes in as it is, so it must already be XML. The second sheet is a decoy: if
  // its "not read" turns up among the rows, the reader went past the first sheet.
  return zipOf({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                {"content.xml",
                 "<?xml version=\"1.0\"?><office:document-content"
                 " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
                 " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
                 " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\""
                 " xmlns:calcext=\"urn:org:documentfoundation:names:experimental:calc:xmlns:calcext:1.0\">"
                 "<office:body><office:spreadsheet><table:table table:name=\"S\">" +
                     tableBody +
                     "</table:table><table:table table:name=\"Second\"><table:table-row>"
                     "<table:table-cell office:value-type=\"string\"><text:p>not read</text:p>"
                     "</table:table-cell></table:table-row></table:table>"
                     "</office:spreadsheet></office:body></office:document-content>"}});
}

// An .xlsx archive from its worksheet's sheetData, shared strings and styles.
inline std::string xlsxWithSheet(const std::string& sheetData, const std::string& sharedStrings = "",
                                 const std::string& styles = "", bool date1904 = false) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  // The sheet to read is the first one the workbook lists, A, which leads through rId7 to
  // first.xml. Everything else points the wrong way: rId1 comes first among the relationships, and
  // sheet1.xml has the more usual name, yet both belong to B. One target is absolute and the other
  // relative, so both forms occur.
  Entries entries = {
      {"xl/workbook.xml",
       "<workbook xmlns=\"" + main +
           "\" xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">" +
           (date1904 ? "<workbookPr date1904=\"1\"/>" : "") +
           "<sheets><sheet name=\"A\" sheetId=\"1\" r:id=\"rId7\"/>"
           "<sheet name=\"B\" sheetId=\"2\" r:id=\"rId1\"/></sheets></workbook>"},
      {"xl/_rels/workbook.xml.rels",
       "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
       "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
       "<Relationship Id=\"rId7\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
       "relationships/worksheet\" Target=\"/xl/worksheets/first.xml\"/></Relationships>"},
      {"xl/worksheets/first.xml",
       "<worksheet xmlns=\"" + main + "\"><sheetData>" + sheetData + "</sheetData></worksheet>"},
      {"xl/worksheets/sheet1.xml",
       "<worksheet xmlns=\"" + main +
           "\"><sheetData><row r=\"1\"><c t=\"inlineStr\"><is><t>not read</t></is></c></row>"
           "</sheetData></worksheet>"}};
  // The part is left out when no strings are given, so workbooks without it are tried as well.
  // Cells refer to the strings by position from 0.
  if (!sharedStrings.empty()) {
    entries.push_back({"xl/sharedStrings.xml", "<sst xmlns=\"" + main + "\">" + sharedStrings + "</sst>"});
  }
  if (!styles.empty()) {
    entries.push_back({"xl/styles.xml", "<styleSheet xmlns=\"" + main + "\">" + styles + "</styleSheet>"});
  }
  return zipOf(entries);
}

// A workbook of several sheets of text cells, as a spreadsheet saves one.
struct SheetOfRows {
  // The name goes into an XML attribute unescaped, so characters such as & or a quote must be
  // written as entities by the caller.
  std::string name;
  // The same holds for the cell texts, which go in unescaped too.
  std::vector<std::vector<std::string>> rows;
  // A hidden sheet is still written in full; it only gains state="hidden" in the workbook's list.
  bool hidden = false;
};

// One pass over the sheets builds the workbook's list, the relationships and the worksheet parts
// together, so that the three agree on ids and names.
inline std::string workbookOf(const std::vector<SheetOfRows>& sheets) {
  const std::string main = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
  const std::string relations = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
  std::string book = "<workbook xmlns=\"" + main + "\" xmlns:r=\"" + relations + "\"><sheets>";
  std::string links = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
  Entries entries;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // Numbers start at 1: the sheet at index 0 becomes rId1, sheetId 1 and worksheets/sheet1.xml.
    const std::string id = "rId" + std::to_string(i + 1);
    // This path is relative to the xl folder, as a relationship target is; the archive entry below
    // adds "xl/" in front.
    const std::string part = "worksheets/sheet" + std::to_string(i + 1) + ".xml";
    book += "<sheet name=\"" + sheets[i].name + "\" sheetId=\"" + std::to_string(i + 1) + "\" r:id=\"" +
            id + "\"" + (sheets[i].hidden ? " state=\"hidden\"" : "") + "/>";
    links += "<Relationship Id=\"" + id + "\" Type=\"" + relations + "/worksheet\" Target=\"" + part + "\"/>";
    std::string data;
    // Rows and cells carry no references, so their order alone gives their place.
    for (const auto& row : sheets[i].rows) {
      data += "<row>";
      // Inline strings spare the workbook a shared strings part. An empty text still writes its
      // cell, so the columns after it do not shift.
      for (const std::string& cell : row) data += "<c t=\"inlineStr\"><is><t>" + cell + "</t></is></c>";
      data += "</row>";
    }
    entries.push_back({"xl/" + part, "<worksheet xmlns=\"" + main + "\"><sheetData>" + data + "</sheetData></worksheet>"});
  }
  entries.insert(entries.begin(), {"xl/_rels/workbook.xml.rels", links + "</Relationships>"});
  // This is inserted at the front after the relationships were, so the workbook ends up first,
  // then the relationships, then the sheets.
  entries.insert(entries.begin(), {"xl/workbook.xml", book + "</sheets></workbook>"});
  return zipOf(entries);
}

// The texts of rows, with dates marked, for comparing in one expectation.
inline std::vector<std::vector<std::string>> textsOf(const std::vector<SheetRow>& rows) {
  // A date cell comes out as "date:2024-03-15" and a text cell with the same characters as
  // "2024-03-15", so a text that was turned into a date does not compare equal. Empty rows are
  // kept as empty lists.
  std::vector<std::vector<std::string>> texts;
  for (const auto& row : rows) {
    texts.emplace_back();
    for (const auto& cell : row) texts.back().push_back(cell.isDate ? "date:" + cell.text : cell.text);
  }
  return texts;
}

// A cellar with every text that spreadsheets like to turn into something else.
inline std::vector<std::vector<std::string>> trickyCellar() {
  // A spreadsheet left to guess would make 7 of "007", a date or fraction of "3/4", 1000 of "1e3"
  // and a formula of "=2 bouteilles offertes". Each row ends in a cell with text, so rows read
  // back can be compared without trimming empty ends.
  return {
      {"Quantité", "Appellation", "Millésime", "Prix", "Note", "Casier", "Date1", "Note1"},
      {"6", "Château d'Yquem", "1998", "89 €", "3/4", "007", "2024-03-15", "=2 bouteilles offertes"},
      {"12", "\"Grand\" cru <classé> & co", "2001", "14,50 €", "1/2", "0012", "", "ligne 1\nligne 2"},
      {"1", "Crémant d’Alsace", "", "", "", "", "15/03/24", "TRUE"},
      {"-3", "  deux  espaces ", "1e3", "0x1F", "TRUE", "1,5", "", "3 lignes\n\nfin\n"},
  };
}

// GoogleTest prints values through this operator, so a trace of the format reads "ods" or "xlsx".
inline std::ostream& operator<<(std::ostream& out, SheetFormat format) {
  return out << (format == SheetFormat::Ods ? "ods" : "xlsx");
}
