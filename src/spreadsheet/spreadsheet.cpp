#include "spreadsheet/spreadsheet.h"

#include "foundation/windows1252.h"
#include "spreadsheet/row_assembler.h"
#include "spreadsheet/sheet_readers.h"
#include "spreadsheet/sheet_writers.h"
#include "spreadsheet/zip_archive.h"

namespace {

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

std::optional<SheetFormat> formatOf(ZipReader& zip) {
  if (zip.has("mimetype")) {
    std::string mimeType;
    std::string reason;
    if (zip.readAll("mimetype", 256, mimeType, reason) && mimeType == kOdsMimeType) {
      return SheetFormat::Ods;
    }
  }
  if (zip.has("xl/workbook.xml")) return SheetFormat::Xlsx;
  return std::nullopt;
}

}  // namespace

std::optional<SheetFormat> sniffSpreadsheet(std::span<const uint8_t> bytes) {
  ZipReader zip;
  std::string reason;
  if (!zip.open(bytes, reason)) return std::nullopt;
  return formatOf(zip);
}

bool readSpreadsheet(std::span<const uint8_t> bytes, const SheetRowSink& sink,
                     std::string& reason) {
  ZipReader zip;
  if (!zip.open(bytes, reason)) return false;
  const std::optional<SheetFormat> format = formatOf(zip);
  if (!format) {
    reason = "the ZIP archive is neither an OpenDocument spreadsheet nor an Excel workbook";
    return false;
  }
  RowAssembler rows(sink);
  return *format == SheetFormat::Ods ? readOdsSheet(zip, rows, reason)
                                     : readXlsxSheet(zip, rows, reason);
}

bool readSpreadsheet(std::span<const uint8_t> bytes, std::vector<SheetRow>& rows,
                     std::string& reason) {
  rows.clear();
  return readSpreadsheet(
      bytes,
      [&rows](const SheetRow& row) {
        rows.push_back(row);
        return true;
      },
      reason);
}

bool writeSpreadsheet(SheetFormat format, const std::string& sheetName, const SheetRowWalk& rows,
                      ByteOutput& out, SheetWriteReport& report) {
  if (!checkUtf8(sheetName.data(), sheetName.size()).valid) return false;
  SheetMeasure measure;
  if (!measureRows(format, rows, measure)) return false;
  report.rowsChanged = std::move(measure.rowsChanged);
  ZipWriter zip(out);
  return format == SheetFormat::Ods ? writeOds(sheetName, rows, measure.widths, zip)
                                    : writeXlsx(sheetName, rows, measure.widths, zip);
}

bool writeSpreadsheet(SheetFormat format, const std::string& sheetName,
                      const std::vector<std::vector<std::string>>& rowsUtf8, std::string& bytes) {
  bytes.clear();
  ByteOutput out(bytes);
  SheetWriteReport report;
  return writeSpreadsheet(
      format, sheetName,
      [&rowsUtf8](const SheetRowVisitor& visit) {
        for (const auto& row : rowsUtf8) visit(row);
      },
      out, report);
}
