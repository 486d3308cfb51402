// Fuzz target: any bytes as a spreadsheet file, or as the XML inside one; whatever reads must hold to the reader's bounds and write back as the same texts.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/windows1252.h"
#include "fuzz/fuzz_support.h"
#include "spreadsheet/sheet_values.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

namespace {

std::string storedZip(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string bytes;
  ByteOutput zipOut(bytes);
  ZipWriter zip(zipOut);
  for (const auto& [name, data] : entries) zip.add(name, data, true);
  zip.finish();
  return bytes;
}

// The part of text up to the n-th NUL (or its end).
std::string piece(std::string_view text, int n) {
  size_t start = 0;
  for (int i = 0; i < n; ++i) {
    start = text.find('\0', start);
    if (start == std::string_view::npos) return {};
    ++start;
  }
  return std::string(text.substr(start, text.find('\0', start) - start));
}

// Mode 0: the bytes are the file. Mode 1: they are an .ods content.xml.
// Mode 2: an .xlsx worksheet, shared strings and styles, split at NULs.
std::string archiveFor(uint8_t mode, std::string_view rest) {
  switch (mode % 3) {
    case 1:
      return storedZip({{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
                        {"content.xml", std::string(rest)}});
    case 2:
      return storedZip({{"xl/workbook.xml",
                         "<workbook><workbookPr date1904=\"" + std::to_string(mode >> 7) +
                             "\"/><sheets><sheet r:id=\"rId1\" xmlns:r=\"r\"/></sheets></workbook>"},
                        {"xl/worksheets/sheet1.xml", piece(rest, 0)},
                        {"xl/sharedStrings.xml", piece(rest, 1)},
                        {"xl/styles.xml", piece(rest, 2)}});
    default:
      return std::string(rest);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string bytes =
      archiveFor(data[0], std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  const std::span<const uint8_t> file(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());

  // The choice of a sheet and its header, as the import makes it.
  {
    SheetReader reader;
    std::string why;
    const auto isHeader = [](const SheetRow& row) { return !row.empty() && row[0].text == "Quantity"; };
    if (reader.open(file, isHeader, why)) {
      SheetRow row;
      int64_t number = 0;
      int64_t last = 0;
      while (reader.next(row, number, why)) {
        if (number <= last || number > kMaxSheetRows) propertyFailed("rows out of order");
        last = number;
      }
      if (reader.rowsAboveHeader() >= kHeaderSearchRows) propertyFailed("a header found too low");
    } else if (why.empty()) {
      propertyFailed("a failed opening gave no reason");
    }
  }

  std::vector<SheetRow> rows;
  std::string reason;
  const bool read = readSpreadsheet(file, rows, reason);
  if (!read) {
    if (reason.empty()) propertyFailed("a failed reading gave no reason");
    return 0;
  }
  if (!sniffSpreadsheet(file)) propertyFailed("a file that reads is not sniffed as a spreadsheet");
  if (rows.size() > static_cast<size_t>(kMaxSheetRows)) propertyFailed("more rows than the bound");

  std::vector<std::vector<std::string>> texts;
  for (const SheetRow& row : rows) {
    if (row.size() > static_cast<size_t>(kMaxSheetColumns)) propertyFailed("more columns than the bound");
    if (!row.empty() && row.back().text.empty() && !row.back().isDate) {
      propertyFailed("a row ends with an empty cell");
    }
    texts.emplace_back();
    for (const SheetCell& cell : row) {
      if (cell.text.size() > kMaxCellTextBytes) propertyFailed("a cell longer than the bound");
      if (cell.isDate && !isoDatePart(cell.text)) propertyFailed("a date cell that is no date");
      if (!checkUtf8(cell.text.data(), cell.text.size()).valid) propertyFailed("a cell not in UTF-8");
      texts.back().push_back(cell.text);
    }
  }
  if (!texts.empty() && texts.back().empty()) propertyFailed("an empty row at the end");

  // .xlsx can hold every text the readers give; what it writes reads back the same.
  std::string written;
  if (!writeSpreadsheet(SheetFormat::Xlsx, "Cave", texts, written)) {
    propertyFailed("the texts read could not be written");
  }
  std::vector<SheetRow> again;
  const std::span<const uint8_t> writtenBytes(reinterpret_cast<const uint8_t*>(written.data()),
                                              written.size());
  if (!readSpreadsheet(writtenBytes, again, reason)) propertyFailed("our own .xlsx does not read");
  if (again.size() != rows.size()) propertyFailed("our own .xlsx has other rows");
  for (size_t r = 0; r < rows.size(); ++r) {
    if (again[r].size() != rows[r].size()) propertyFailed("our own .xlsx has other cells");
    for (size_t c = 0; c < rows[r].size(); ++c) {
      if (again[r][c].text != rows[r][c].text) propertyFailed("our own .xlsx has other texts");
    }
  }
  return 0;
}
