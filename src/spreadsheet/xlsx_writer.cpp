// An Office Open XML workbook of one worksheet of text cells, short ones shared, the others inline.
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "spreadsheet/sheet_writers.h"
#include "spreadsheet/zip_archive.h"

namespace {

constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr const char* kMain = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";
constexpr const char* kRelationshipTypes =
    "http://schemas.openxmlformats.org/officeDocument/2006/relationships";

// Part names here must match the entries writeXlsx adds; the Default lines cover the relationship
// parts by their extension.
constexpr const char* kContentTypes =
    R"(<Types xmlns="http://schemas.openxmlformats.org/package/2006/content-types">)"
    R"(<Default Extension="rels" ContentType="application/vnd.openxmlformats-package.relationships+xml"/>)"
    R"(<Default Extension="xml" ContentType="application/xml"/>)"
    R"(<Override PartName="/xl/workbook.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sheet.main+xml"/>)"
    R"(<Override PartName="/xl/worksheets/sheet1.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.worksheet+xml"/>)"
    R"(<Override PartName="/xl/styles.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.styles+xml"/>)"
    R"(<Override PartName="/xl/sharedStrings.xml" ContentType="application/vnd.openxmlformats-officedocument.spreadsheetml.sharedStrings+xml"/>)"
    "</Types>\n";

// Cell formats: 0 the default; then every one with the text format "@" (49),
// so that what is typed into the sheet later stays text too.
enum CellFormat { kText = 1, kBoldText = 2, kWrappedText = 3, kBoldWrappedText = 4 };

// The position of an xf in cellXfs is the number cells refer to, so the order must match
// CellFormat: s="3" is the fourth xf, the wrapped one in the plain font. The count attributes must
// follow when entries are added.
constexpr const char* kStyles =
    R"(<fonts count="2"><font><sz val="11"/><name val="Calibri"/><family val="2"/></font>)"
    R"(<font><b/><sz val="11"/><name val="Calibri"/><family val="2"/></font></fonts>)"
    R"(<fills count="2"><fill><patternFill patternType="none"/></fill><fill><patternFill patternType="gray125"/></fill></fills>)"
    R"(<borders count="1"><border><left/><right/><top/><bottom/><diagonal/></border></borders>)"
    R"(<cellStyleXfs count="1"><xf numFmtId="0" fontId="0" fillId="0" borderId="0"/></cellStyleXfs>)"
    R"(<cellXfs count="5">)"
    R"(<xf numFmtId="0" fontId="0" fillId="0" borderId="0" xfId="0"/>)"
    R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1"/>)"
    R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1"/>)"
    R"(<xf numFmtId="49" fontId="0" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyAlignment="1"><alignment wrapText="1"/></xf>)"
    R"(<xf numFmtId="49" fontId="1" fillId="0" borderId="0" xfId="0" applyNumberFormat="1" applyFont="1" applyAlignment="1"><alignment wrapText="1"/></xf>)"
    R"(</cellXfs><cellStyles count="1"><cellStyle name="Normal" xfId="0" builtinId="0"/></cellStyles>)";

void appendColumnName(std::string& out, size_t column) {
  char name[8];
  size_t at = sizeof name;
  for (size_t n = column + 1; n > 0 && at > 0; n = (n - 1) / 26) {
    name[--at] = static_cast<char>('A' + (n - 1) % 26);
  }
  out.append(name + at, sizeof name - at);
}

bool isHex(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Text as a workbook holds it: a carriage return as a character reference
// (written as itself it would come back as a line feed, and spreadsheets
// read the reference where some miss _x000D_), other characters XML cannot
// carry as _xHHHH_, and an "_x" that would read as such an escape with its
// underscore escaped. Appended to out, so that no cell makes a string of its own.
void appendWorkbookText(std::string& out, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\r') {
      out += "&#13;";
    } else if (isXmlForbidden(c)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "_x%04X_", c);
      out += escape;
    } else if (c == '_' && i + 6 < text.size() && text[i + 1] == 'x' && isHex(text[i + 2]) &&
               isHex(text[i + 3]) && isHex(text[i + 4]) && isHex(text[i + 5]) &&
               text[i + 6] == '_') {
      out += "_x005F_";
    } else {
      appendXmlEscaped(out, text.substr(i, 1));
    }
  }
}

std::string workbookXml(const std::string& sheetName) {
  std::string out = kXmlDeclaration;
  out += std::string("<workbook xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelationshipTypes + "\">";
  out += "<bookViews><workbookView activeTab=\"0\"/></bookViews><sheets><sheet name=\"";
  appendXmlEscaped(out, sheetName);
  // rId1 must be the id that writeXlsx gives the worksheet in the workbook's relationships.
  out += "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>\n";
  return out;
}

// The arguments go in without escaping, so they must be plain literals as in writeXlsx. A target
// counts from the folder of the part the relationships belong to.
std::string relationship(const char* id, const char* type, const char* target) {
  return std::string("<Relationship Id=\"") + id + "\" Type=\"" + kRelationshipTypes + "/" +
         type + "\" Target=\"" + target + "\"/>";
}

std::string relationships(const std::string& list) {
  return std::string(kXmlDeclaration) +
         "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
         list + "</Relationships>\n";
}

// Shares the texts that are likely to repeat: a short text takes the index
// it had when seen before, or a new one while the table has room. Any other
// text (a note, a text seen once the table is full) is written inline in its
// cell, so the shared strings stay a small part whatever the cellar holds,
// which a reader has to keep whole. The same walk gives the same indexes, so
// the strings' part and the sheet's are written one after the other, without
// keeping either.
class SharedStringIndexes {
 public:
  static constexpr size_t kInline = SIZE_MAX;

  SharedStringIndexes() : slots_(kSlots) {}

  // The index of text, or kInline; isNew when its string is to be written.
  size_t indexOf(std::string_view text, bool& isNew) {
    isNew = false;
    if (text.size() > kMaxSharedBytes) return kInline;
    const uint32_t hash = hashOf(text);
    // Open addressing on a table twice the most strings kept: every cell
    // looks here twice, and a node-based map's misses were an eighth of
    // the writing.
    for (size_t slot = hash & (kSlots - 1);; slot = (slot + 1) & (kSlots - 1)) {
      Slot& entry = slots_[slot];
      if (entry.indexPlusOne == 0) {
        if (starts_.size() == kMaxKnown) return kInline;
        isNew = true;
        entry = {hash, static_cast<uint32_t>(starts_.size() + 1)};
        starts_.push_back(static_cast<uint32_t>(texts_.size()));
        texts_.append(text);
        return starts_.size() - 1;
      }
      if (entry.hash == hash && textOf(entry.indexPlusOne - 1) == text) return entry.indexPlusOne - 1;
    }
  }

 private:
  static constexpr size_t kMaxSharedBytes = 48;
  static constexpr size_t kMaxKnown = 32768;
  static constexpr size_t kSlots = 2 * kMaxKnown;
  struct Slot {
    uint32_t hash = 0;
    uint32_t indexPlusOne = 0;  // 0: empty
  };

  // FNV-1a: the texts are short.
  static uint32_t hashOf(std::string_view text) {
    uint32_t hash = 2166136261u;
    for (const char c : text) hash = (hash ^ static_cast<uint8_t>(c)) * 16777619u;
    return hash;
  }
  std::string_view textOf(size_t index) const {
    const size_t end = index + 1 < starts_.size() ? starts_[index + 1] : texts_.size();
    return std::string_view(texts_).substr(starts_[index], end - starts_[index]);
  }

  std::vector<Slot> slots_;
  std::vector<uint32_t> starts_;  // of each string kept, in texts_
  std::string texts_;
};

bool writeSharedStrings(const SheetRowWalk& rows, ZipWriter& zip, SheetMeasure& measure) {
  PartWriter part(zip, "xl/sharedStrings.xml");
  std::string& out = part.out();
  out += kXmlDeclaration;
  out += std::string("<sst xmlns=\"") + kMain + "\">";
  SharedStringIndexes indexes;
  rows([&](const std::vector<std::string>& cells) {
    if (!part.ok()) return;
    measure.add(SheetFormat::Xlsx, cells);
    for (const std::string& text : cells) {
      bool isNew = false;
      if (text.empty()) continue;
      indexes.indexOf(text, isNew);
      if (!isNew) continue;
      out += "<si><t xml:space=\"preserve\">";
      appendWorkbookText(out, text);
      out += "</t></si>";
    }
    part.piece();
  });
  out += "</sst>\n";
  return part.end() && measure.valid;
}

bool writeWorksheet(const SheetRowWalk& rows, const std::vector<int>& widths, ZipWriter& zip) {
  PartWriter part(zip, "xl/worksheets/sheet1.xml");
  std::string& out = part.out();
  out += kXmlDeclaration;
  out += std::string("<worksheet xmlns=\"") + kMain + "\" xmlns:r=\"" + kRelationshipTypes + "\">";
  out += "<sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\">"
         "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"
         "<selection pane=\"bottomLeft\" activeCell=\"A2\" sqref=\"A2\"/>"
         "</sheetView></sheetViews><sheetFormatPr defaultRowHeight=\"15\"/>";
  if (!widths.empty()) {
    out += "<cols>";
    for (size_t i = 0; i < widths.size(); ++i) {
      const std::string n = std::to_string(i + 1);
      out += "<col min=\"" + n + "\" max=\"" + n + "\" width=\"" + std::to_string(widths[i] + 2) +
             "\" style=\"" + std::to_string(kText) + "\" customWidth=\"1\"/>";
    }
    out += "</cols>";
  }
  out += "<sheetData>";
  SharedStringIndexes indexes;
  size_t r = 0;
  rows([&](const std::vector<std::string>& cells) {
    if (!part.ok()) return;
    char rowDigits[24];
    const char* rowEnd = std::to_chars(rowDigits, rowDigits + sizeof rowDigits, r + 1).ptr;
    const std::string_view rowNumber(rowDigits, static_cast<size_t>(rowEnd - rowDigits));
    out += "<row r=\"";
    out += rowNumber;
    out += "\">";
    for (size_t c = 0; c < cells.size(); ++c) {
      const std::string& text = cells[c];
      if (text.empty()) continue;
      const bool breaks = text.find_first_of("\r\n") != std::string::npos;
      const int format = r == 0 ? (breaks ? kBoldWrappedText : kBoldText)
                                : (breaks ? kWrappedText : kText);
      bool isNew = false;
      // Appended piece by piece: a sheet has many cells.
      out += "<c r=\"";
      appendColumnName(out, c);
      out += rowNumber;
      out += "\" s=\"";
      out += static_cast<char>('0' + format);
      const size_t index = indexes.indexOf(text, isNew);
      if (index == SharedStringIndexes::kInline) {
        out += "\" t=\"inlineStr\"><is><t xml:space=\"preserve\">";
        appendWorkbookText(out, text);
        out += "</t></is></c>";
        continue;
      }
      out += "\" t=\"s\"><v>";
      char digits[24];
      const auto end = std::to_chars(digits, digits + sizeof digits, index).ptr;
      out.append(digits, end);
      out += "</v></c>";
    }
    out += "</row>";
    ++r;
    part.piece();
  });
  out += "</sheetData></worksheet>\n";
  return part.end();
}

}  // namespace

bool writeXlsx(const std::string& sheetName, const SheetRowWalk& rows, ZipWriter& zip,
               SheetMeasure& measure) {
  return zip.add("[Content_Types].xml", std::string(kXmlDeclaration) + kContentTypes) &&
         zip.add("_rels/.rels",
                 relationships(relationship("rId1", "officeDocument", "xl/workbook.xml"))) &&
         zip.add("xl/workbook.xml", workbookXml(sheetName)) &&
         zip.add("xl/_rels/workbook.xml.rels",
                 relationships(relationship("rId1", "worksheet", "worksheets/sheet1.xml") +
                               relationship("rId2", "styles", "styles.xml") +
                               relationship("rId3", "sharedStrings", "sharedStrings.xml"))) &&
         zip.add("xl/styles.xml",
                 std::string(kXmlDeclaration) + "<styleSheet xmlns=\"" + kMain + "\">" + kStyles +
                     "</styleSheet>\n") &&
         writeSharedStrings(rows, zip, measure) && writeWorksheet(rows, measure.widths, zip) &&
         zip.finish();
}
