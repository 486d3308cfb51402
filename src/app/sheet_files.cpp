// Spreadsheet files read into the import's rows and written from the export's cells.
#include "sheet_files.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/log.h"
#include "foundation/progress.h"
#include "foundation/windows1252.h"
#include "formats/csv_export.h"
#include "formats/csv_reader.h"
#include "formats/table_rows.h"
#include "model/column_names.h"
#include "formats/pdb_file.h"
#include "formats/record_spool.h"

#include "spreadsheet/spreadsheet.h"

namespace {

bool endsWithNoCase(const std::string& text, std::string_view suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - static_cast<std::ptrdiff_t>(suffix.size()),
                    [](char a, char b) {
                      return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
                    });
}

}  // namespace

CellarFormat formatOfPath(const std::string& path) {
  if (endsWithNoCase(path, ".ods")) return CellarFormat::Ods;
  if (endsWithNoCase(path, ".xlsx")) return CellarFormat::Xlsx;
  return CellarFormat::Csv;
}

const char* extensionOf(CellarFormat format) {
  switch (format) {
    case CellarFormat::Ods:
      return ".ods";
    case CellarFormat::Xlsx:
      return ".xlsx";
    case CellarFormat::Csv:
      break;
  }
  return ".txt";
}

bool looksLikeSpreadsheet(std::string_view bytes) { return bytes.starts_with("PK\x03\x04"); }

namespace {

// The name of a cell as spreadsheets show it: column letters, row number.
std::string cellName(size_t column, int64_t row) {
  std::string name;
  for (size_t n = column + 1; n > 0; n = (n - 1) / 26) {
    name.insert(name.begin(), static_cast<char>('A' + (n - 1) % 26));
  }
  return name + std::to_string(row);
}

// A sheet's header names a known column.
bool namesAKnownColumn(const SheetRow& row) {
  return std::any_of(row.begin(), row.end(),
                     [](const SheetCell& cell) { return roleOfHeaderCell(cell.text).isKnown(); });
}

// The rows of the sheet as the import asks for them, one at a time. Rows
// are numbered from the header, blank ones included, as in CSV.
class SheetRowSource : public TableRows {
 public:
  explicit SheetRowSource(SheetReader& reader) : reader_(reader) {}

  CsvReader::Status next(CsvRow& row) override {
    int64_t number = 0;
    if (!reader_.next(cells_, number, reason_)) return CsvReader::Status::End;
    if (header_ == 0) header_ = number;
    views_.clear();
    for (size_t i = 0; i < cells_.size(); ++i) {
      views_.push_back(cells_[i].text);
      if (cells_[i].formulaWithoutValue && number > header_) {
        formulas_.push_back({cellName(i, number), static_cast<int32_t>(number - header_)});
      }
    }
    row.assign(views_, maxCells_);
    return CsvReader::Status::Row;
  }
  void startRows(size_t headerCells) override { maxCells_ = headerCells; }
  bool cellsKeepTheirColumns() const override { return true; }
  TableKind kind() const override { return TableKind::Spreadsheet; }
  size_t likelyRows(const CsvRow&) const override { return 0; }

  // Why the file turned out damaged or hostile; empty when it read whole.
  const std::string& reason() const { return reason_; }
  struct Formula {
    std::string cell;
    int32_t record;
  };
  const std::vector<Formula>& formulas() const { return formulas_; }
  int32_t cellsEmptied() const override { return static_cast<int32_t>(formulas_.size()); }

 private:
  SheetReader& reader_;
  SheetRow cells_;
  std::vector<std::string_view> views_;
  size_t maxCells_ = kMaxHeaderCells + 1;
  int64_t header_ = 0;
  std::string reason_;
  std::vector<Formula> formulas_;
};

}  // namespace

bool importSpreadsheet(std::string_view bytes, Language language, Cellar& cellar, Log& log,
                       CsvImportReport& report, ProgressMeter* progress, RecordSpool* setAside) {
  std::string reason;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  SheetReader reader;
  if (!reader.open(std::span<const uint8_t>(data, bytes.size()), namesAKnownColumn, reason)) {
    log.add(Message::SheetUnreadable, reason);
    return false;
  }
  SheetRowSource rows(reader);
  // The import's entries wait until the whole file is known to be sound.
  HeldEntries held;
  Log heldLog(held);
  const bool imported = importSheet(rows, language, cellar, heldLog, report, progress, setAside);
  if (!rows.reason().empty()) {
    cellar = Cellar();
    if (setAside != nullptr) setAside->clear();
    report = CsvImportReport();
    log.add(Message::SheetUnreadable, rows.reason());
    return false;
  }
  if (reader.sheetIndex() > 0) {
    std::string name;
    utf8ToWindows1252(reader.sheetName().data(), reader.sheetName().size(), name);
    log.add(Message::SheetRead, name);
  }
  if (reader.valueAboveHeader()) log.add(Message::SheetRowsAboveHeader, reader.rowsAboveHeader());
  for (const SheetRowSource::Formula& formula : rows.formulas()) {
    log.add(Message::SheetFormulaWithoutValue, formula.cell, Record{formula.record});
  }
  held.passOn(log);
  return imported;
}

bool exportSpreadsheet(const Cellar& cellar, CellarFormat format, Language language, Log& log,
                       ByteOutput& out, int32_t& valuesChanged, ProgressMeter* progress) {
  // The rows are made again for each walk the writer makes, so that no more
  // than one is held at a time.
  std::vector<std::string> header;
  for (const std::string& name : csvHeaderCells(cellar, language)) {
    appendWindows1252AsUtf8(header.emplace_back(), name.data(), name.size());
  }
  const uint32_t events = maxEventCount(cellar);
  // Both writers walk the rows twice: measuring them, then writing them.
  const auto walked = static_cast<int64_t>(2 * cellar.bottles().size());
  int64_t done = 0;
  const SheetRowWalk rows = [&](const SheetRowVisitor& visit) {
    visit(header);
    std::vector<std::string> cells;
    std::vector<std::string> row;
    for (const Bottle& bottle : cellar.bottles()) {
      csvRowCells(cellar, bottle, events, cells);
      row.resize(cells.size());
      for (size_t i = 0; i < cells.size(); ++i) {
        row[i].clear();
        appendWindows1252AsUtf8(row[i], cells[i].data(), cells[i].size());
      }
      visit(row);
      if (progress != nullptr) progress->advance(++done, walked);
    }
  };
  const SheetFormat sheetFormat = format == CellarFormat::Ods ? SheetFormat::Ods : SheetFormat::Xlsx;
  SheetWriteReport report;
  if (!writeSpreadsheet(sheetFormat, language == French ? "Cave" : "Cellar", rows, out, report)) {
    log.add(Message::SheetUnwritable);
    return false;
  }
  for (const int32_t record : report.rowsChanged) log.add(Message::SheetCharactersLeftOut, Record{record});
  valuesChanged = report.cellsChanged;
  return true;
}
