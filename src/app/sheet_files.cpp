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

// Carries a cellar between spreadsheet bytes and the rows of text that the CSV code works with,
// and picks formats by path ending or first bytes. An import collects the sheet's rows up to a
// limit and hands them to importSheet(); an export takes the CSV export's cells, turns them into
// UTF-8 and hands them to writeSpreadsheet(). In a build without the spreadsheet library both
// functions just log a message and return false.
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

// The header of another sheet that holds bottles: three known columns at least.
bool namesThreeKnownColumns(const SheetRow& row) {
  return std::count_if(row.begin(), row.end(), [](const SheetCell& cell) {
           return roleOfHeaderCell(cell.text).isKnown();
         }) >= 3;
}

// The rows of the sheet as the import asks for them, one at a time. Rows
// are numbered from the header, blank ones included, as in CSV, after
// those of the sheets read before it.
class SheetRowSource : public TableRows {
 public:
  SheetRowSource(SheetReader& reader, int32_t recordsBefore)
      : reader_(reader), recordsBefore_(recordsBefore) {}

  RowStatus next(TableRow& row) override {
    int64_t number = 0;
    if (!reader_.next(cells_, number, reason_)) return RowStatus::End;
    if (header_ == 0) header_ = number;
    views_.clear();
    for (size_t i = 0; i < cells_.size(); ++i) {
      views_.push_back(cells_[i].text);
      if (cells_[i].formulaWithoutValue && number > header_) {
        formulas_.push_back({cellName(i, number), static_cast<int32_t>(number - header_) + recordsBefore_});
      }
    }
    row.assign(views_, maxCells_);
    return RowStatus::Row;
  }
  void startRows(size_t headerCells) override { maxCells_ = headerCells; }
  bool cellsKeepTheirColumns() const override { return true; }
  TableKind kind() const override { return TableKind::Spreadsheet; }
  size_t likelyRows(const TableRow&) const override { return 0; }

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
  int32_t recordsBefore_;
  SheetRow cells_;
  std::vector<std::string_view> views_;
  size_t maxCells_ = kMaxHeaderCells + 1;
  int64_t header_ = 0;
  std::string reason_;
  std::vector<Formula> formulas_;
};

// One import of a workbook: the sheets it reads, each told in its turn.
class WorkbookImport {
 public:
  WorkbookImport(SheetReader& reader, Language language, Cellar& cellar, Log& log,
                 ProgressMeter* progress, RecordSpool* setAside)
      : reader_(reader), language_(language), cellar_(cellar), log_(log), progress_(progress),
        setAside_(setAside) {}

  // The sheet the reader stands at; further: after the sheets read before.
  // False once the file turned out damaged, or the sheet gave no cellar.
  bool readSheet(bool further, bool tellName, TableImportReport& total) {
    SheetRowSource rows(reader_, total.records);
    // The import's entries wait until the whole sheet is known to be sound.
    HeldEntries held;
    Log heldLog(held);
    TableImportReport report;
    const bool imported =
        further ? importFurtherSheet(rows, total.records, language_, cellar_, heldLog, report,
                                     progress_, setAside_)
                : importSheet(rows, language_, cellar_, heldLog, report, progress_, setAside_);
    if (!rows.reason().empty()) return damaged(rows.reason());
    if (tellName) told_.add(Message::SheetRead, SystemText{reader_.sheetName()});
    if (reader_.valueAboveHeader()) told_.add(Message::SheetRowsAboveHeader, reader_.rowsAboveHeader());
    for (const SheetRowSource::Formula& formula : rows.formulas()) {
      told_.add(Message::SheetFormulaWithoutValue, formula.cell, Record{formula.record});
    }
    held.passOn(told_);
    total.bottlesRead += report.bottlesRead;
    total.rowsLeftOut += report.rowsLeftOut;
    total.valuesChanged += report.valuesChanged;
    total.cellsNotImported += report.cellsNotImported;
    total.records = report.records;
    return imported;
  }

  // Each later sheet that holds bottles, told and not read.
  bool tellOtherSheets(TableImportReport& total) {
    std::string reason;
    while (reader_.nextSheet(namesThreeKnownColumns, false, reason)) {
      told_.add(Message::SheetAlsoHoldsBottles, SystemText{reader_.sheetName()});
      ++total.sheetsNotRead;
    }
    return reason.empty() || damaged(reason);
  }

  // Moves on to the next sheet that holds bottles; false at the end, or on
  // damage (then damaged() is true).
  bool nextSheet() {
    std::string reason;
    if (reader_.nextSheet(namesThreeKnownColumns, true, reason)) return true;
    if (!reason.empty()) damaged(reason);
    return false;
  }
  bool wasDamaged() const { return damaged_; }
  // Once the rest of the file is known to be sound, what the sheets told is told.
  bool close() {
    std::string reason;
    if (!reader_.close(reason)) return damaged(reason);
    tell();
    return true;
  }
  void tell() { toldEntries_.passOn(log_); }

 private:
  bool damaged(const std::string& reason) {
    cellar_ = Cellar();
    if (setAside_ != nullptr) setAside_->clear();
    toldEntries_.clear();
    log_.add(Message::SheetUnreadable, SystemText{reason});
    damaged_ = true;
    return false;
  }

  SheetReader& reader_;
  Language language_;
  Cellar& cellar_;
  Log& log_;
  // What the sheets tell, held until the damage a later part of the file may
  // hold is ruled out.
  HeldEntries toldEntries_;
  Log told_{toldEntries_};
  ProgressMeter* progress_;
  RecordSpool* setAside_;
  bool damaged_ = false;
};

bool openSheets(SheetReader& reader, std::string_view bytes, const SheetChoice& choice, Log& log) {
  std::string reason;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::span<const uint8_t> span(data, bytes.size());
  const bool opened = choice.kind == SheetChoice::Kind::Named
                          ? reader.openNamed(span, choice.name, namesAKnownColumn, reason)
                          : reader.open(span, namesAKnownColumn, reason);
  if (opened) return true;
  if (reason.empty()) {
    log.add(Message::NoSuchSheet, SystemText{choice.name});
  } else {
    log.add(Message::SheetUnreadable, SystemText{reason});
  }
  return false;
}

}  // namespace

bool importSpreadsheet(std::string_view bytes, Language language, Cellar& cellar, Log& log,
                       TableImportReport& report, ProgressMeter* progress, RecordSpool* setAside,
                       const SheetChoice& choice) {
  report = TableImportReport();
  SheetReader reader;
  if (!openSheets(reader, bytes, choice, log)) return false;
  WorkbookImport workbook(reader, language, cellar, log, progress, setAside);
  const bool all = choice.kind == SheetChoice::Kind::All;
  const bool named = choice.kind == SheetChoice::Kind::Named;
  if (!workbook.readSheet(false, all || named || reader.sheetIndex() > 0, report)) {
    if (!workbook.wasDamaged()) workbook.tell();
    report = TableImportReport();
    return false;
  }
  bool sound = true;
  if (all) {
    while (sound && workbook.nextSheet()) sound = workbook.readSheet(true, true, report);
    sound = sound && !workbook.wasDamaged();
  } else if (!named) {
    sound = workbook.tellOtherSheets(report);
  }
  // What the sheets read leave of the file is checked too.
  sound = sound && workbook.close();
  if (!sound) report = TableImportReport();
  return sound;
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
