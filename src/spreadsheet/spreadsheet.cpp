/*
 * Reads a spreadsheet archive a sheet and a row at a time, and passes rows to the writer of the
 * chosen format. Opening picks the format and makes its sheet reader; a search then goes through
 * the shown sheets until a row passes the header test, and that row waits in header_ for next() to
 * give it first. Rows are read forward only, so going back means starting a sheet again. The end
 * and a failure both come back as false: only reason tells them apart, so it must be empty on the
 * way in.
 */
#include "spreadsheet/spreadsheet.h"

#include "foundation/windows1252.h"
#include "spreadsheet/row_assembler.h"
#include "spreadsheet/sheet_readers.h"
#include "spreadsheet/xml_stream.h"
#include "spreadsheet/sheet_writers.h"
#include "spreadsheet/zip_archive.h"

namespace {

constexpr std::string_view kOdsMimeType = "application/vnd.oasis.opendocument.spreadsheet";

// A mimetype that can't be read or is another one does not settle it: the workbook entry is still
// tried. Only these entries are looked at, so a format found does not promise that the sheets can
// be read.
std::optional<SheetFormat> formatOf(ZipReader& zip) {
  if (zip.has("mimetype")) {
    std::string mimeType;
    std::string reason;
    if (zip.readAll("mimetype", 256, mimeType).ok() && mimeType == kOdsMimeType) {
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
  if (!zip.open(bytes).ok()) return std::nullopt;
  return formatOf(zip);
}

// The format readers go on using the zip after openArchive returns, so it is kept as long as they
// are.
struct SheetReader::Archive {
  ZipReader zip;
};

SheetReader::SheetReader() = default;
SheetReader::~SheetReader() = default;

bool SheetReader::openArchive(std::span<const uint8_t> bytes, std::string& reason) {
  archive_ = std::make_unique<Archive>();
  sheets_.reset();
  // A reader can be opened again, so the marks of the last file must go.
  ended_ = headerWaiting_ = valueAbove_ = false;
  rowsAbove_ = 0;
  ZipReader& zip = archive_->zip;
  if (!passReason(zip.open(bytes), reason)) return false;
  const std::optional<SheetFormat> format = formatOf(zip);
  if (!format) {
    reason = "the ZIP archive is neither an OpenDocument spreadsheet nor an Excel workbook";
    return false;
  }
  return *format == SheetFormat::Ods ? openOdsSheets(zip, sheets_, reason)
                                     : openXlsxSheets(zip, sheets_, reason);
}

namespace {

bool holdsValue(const SheetRow& row) {
  for (const SheetCell& cell : row) {
    if (!cell.text.empty() || cell.formulaWithoutValue) return true;
  }
  return false;
}

}  // namespace

// Leaves the header row in header_ and its number in number. With rowUnder it also reads on to the
// first row that holds a value, then puts number back: a header in row 3 with a value first in row
// 7 gives 3. The sheet has by then moved past those rows, so a caller that wants them needs
// positionAt.
bool SheetReader::findHeader(const SheetHeaderTest& isHeader, bool rowUnder, int64_t& number,
                             bool& valueAbove, std::string& reason) {
  valueAbove = false;
  for (int64_t rows = 0; rows < kHeaderSearchRows && sheets_->next(header_, number, reason);
       ++rows) {
    if (isHeader(header_)) {
      if (!rowUnder) return true;
      const int64_t header = number;
      SheetRow row;
      while (sheets_->next(row, number, reason)) {
        if (holdsValue(row)) {
          number = header;
          return true;
        }
      }
      return false;
    }
    valueAbove = valueAbove || !header_.empty();
  }
  return false;
}

void SheetReader::takeHeader(size_t index, int64_t number, bool valueAbove) {
  sheetIndex_ = index;
  sheetName_ = sheets_->name();
  headerNumber_ = number;
  // Row numbers start at 1: a header in row 3 has 2 rows above it.
  rowsAbove_ = number - 1;
  valueAbove_ = valueAbove;
  headerWaiting_ = true;
  ended_ = false;
}

bool SheetReader::findSheet(size_t from, const SheetQuery& query, size_t& found, int64_t& header,
                            bool& valueAbove, std::string& reason) {
  for (size_t index = from; sheets_->start(index, reason); ++index) {
    if (sheets_->skipped()) continue;
    if (query.name != nullptr && sheets_->name() != *query.name) continue;
    if (findHeader(query.isHeader, query.rowUnder, header, valueAbove, reason)) {
      found = index;
      return true;
    }
    // findHeader is false both for a sheet without the header and for a failed read; only the
    // failure ends the search.
    if (!reason.empty()) return false;
  }
  return false;
}

// Starts the sheet again and reads up to the row numbered header, since the search may have gone
// past it. A sheet that now ends before that row no longer matches what the search saw, hence the
// reason.
bool SheetReader::positionAt(size_t index, int64_t header, std::string& reason) {
  if (!sheets_->start(index, reason)) {
    if (reason.empty()) reason = "the file's sheets changed while read";
    return false;
  }
  bool valueAbove = false;
  int64_t number = 0;
  for (;;) {
    if (!sheets_->next(header_, number, reason)) {
      if (reason.empty()) reason = "the file's sheets changed while read";
      return false;
    }
    if (number == header) break;
    valueAbove = valueAbove || !header_.empty();
  }
  takeHeader(index, header, valueAbove);
  return true;
}

bool SheetReader::open(std::span<const uint8_t> bytes, const SheetHeaderTest& isHeader,
                       std::string& reason) {
  if (!openArchive(bytes, reason)) return false;
  // The first sheet to show, and the first whose header passes the test.
  std::optional<size_t> firstShown;
  for (size_t index = 0; sheets_->start(index, reason); ++index) {
    if (sheets_->skipped()) continue;
    if (!firstShown) firstShown = index;
    if (!isHeader) break;
    bool valueAbove = false;
    int64_t header = 0;
    if (findHeader(isHeader, false, header, valueAbove, reason)) {
      takeHeader(index, header, valueAbove);
      return true;
    }
    if (!reason.empty()) return false;
  }
  if (!reason.empty()) return false;
  if (!firstShown) {
    reason = "the file holds no sheet that is shown";
    return false;
  }
  // A search has read rows of this sheet, so it is started again from its top. No header waits
  // here, and next() begins with the first row.
  if (!sheets_->start(*firstShown, reason)) {
    if (reason.empty()) reason = "the file's sheets changed while read";
    return false;
  }
  sheetIndex_ = *firstShown;
  sheetName_ = sheets_->name();
  return true;
}

// False with an empty reason means that no shown sheet of that name has the header.
bool SheetReader::openNamed(std::span<const uint8_t> bytes, const std::string& name,
                            const SheetHeaderTest& isHeader, std::string& reason) {
  if (!openArchive(bytes, reason)) return false;
  size_t found = 0;
  int64_t header = 0;
  bool valueAbove = false;
  if (!findSheet(0, {isHeader, false, &name}, found, header, valueAbove, reason)) return false;
  takeHeader(found, header, valueAbove);
  return true;
}

bool SheetReader::nextSheet(const SheetHeaderTest& isHeader, bool read, std::string& reason) {
  if (!sheets_) return false;
  size_t found = 0;
  int64_t header = 0;
  bool valueAbove = false;
  if (!findSheet(sheetIndex_ + 1, {isHeader, true, nullptr}, found, header, valueAbove, reason)) {
    return false;
  }
  if (read) return positionAt(found, header, reason);
  // Only the place is noted: ended_ keeps next() from giving rows, while another nextSheet goes on
  // after this sheet.
  sheetIndex_ = found;
  sheetName_ = sheets_->name();
  ended_ = true;
  return true;
}

bool SheetReader::next(SheetRow& row, int64_t& number, std::string& reason) {
  if (ended_ || !sheets_) return false;
  if (headerWaiting_) {
    headerWaiting_ = false;
    row = std::move(header_);
    number = headerNumber_;
    return true;
  }
  if (sheets_->next(row, number, reason)) return true;
  ended_ = true;
  if (!reason.empty()) return false;
  // Called for its check alone: no row is left, so the answer is false either way and a failure
  // shows in reason.
  return sheets_->sheetEnded(reason) && false;
}

bool SheetReader::close(std::string& reason) {
  ended_ = true;
  return !sheets_ || sheets_->close(reason);
}

uint64_t SheetReader::inflatedBytes() const { return archive_ ? archive_->zip.inflatedBytes() : 0; }

bool readSpreadsheet(std::span<const uint8_t> bytes, const SheetRowSink& sink,
                     std::string& reason) {
  SheetReader reader;
  if (!reader.open(bytes, {}, reason)) return false;
  SheetRow row;
  int64_t number = 0;
  while (reader.next(row, number, reason)) {
    // A sink that stops early counts as success, and the rest of the file goes unchecked.
    if (!sink(row)) return true;
  }
  return reason.empty() && reader.close(reason);
}

// After a failure rows still holds those read before it.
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
  // Refused before anything is written, with report left as it was.
  if (!checkUtf8(sheetName.data(), sheetName.size()).valid) return false;
  SheetMeasure measure;
  ZipWriter zip(out);
  const bool written = format == SheetFormat::Ods ? writeOds(sheetName, rows, zip, measure)
                                                  : writeXlsx(sheetName, rows, zip, measure);
  report.rowsChanged = std::move(measure.rowsChanged);
  report.cellsChanged = measure.cellsChanged;
  return written;
}

// The walk can be run more than once, as .ods needs: one pass to measure the columns, another to
// write.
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
