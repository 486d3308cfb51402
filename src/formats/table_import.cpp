// The import of a table: its rows read once and sorted, the bottles built, and the report told in the rules' order.
#include "table_import.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/log.h"
#include "formats/bottle_builder.h"
#include "formats/bottle_record.h"
#include "formats/csv_encoding.h"
#include "formats/header_plan.h"
#include "formats/import_report.h"
#include "formats/pdb_file.h"
#include "formats/record_spool.h"
#include "formats/utf16_rows.h"

namespace {

// The rows of a CSV text, cells as they lie in it.
class CsvRows : public TableRows {
 public:
  explicit CsvRows(std::string_view text) : text_(text), reader_(text, kMaxHeaderCells + 1) {
    reader_.setBounds(kMaxHeaderCells + 1, kMaxRecordSize);
  }
  void startRows(size_t headerCells) override {
    reader_.setMaxCells(headerCells);
    reader_.setBounds(SIZE_MAX, SIZE_MAX);
  }
  RowStatus next(TableRow& row) override { return reader_.readRow(row); }
  bool cellsKeepTheirColumns() const override { return false; }
  TableKind kind() const override { return TableKind::Csv; }
  Progress readSoFar() const override {
    return Progress{static_cast<int64_t>(reader_.position()), static_cast<int64_t>(text_.size())};
  }
  // Rows about as long as the header line; where they are shorter, the
  // cellar grows.
  size_t likelyRows(const TableRow& header) const override {
    return (text_.size() - header.end) / (header.end - header.begin + 1) + 1;
  }

 private:
  std::string_view text_;
  CsvReader reader_;
};

// The rows of a spreadsheet's first sheet held whole, cells in UTF-8.
class SheetRows : public TableRows {
 public:
  explicit SheetRows(const std::vector<std::vector<std::string>>& rows) : rows_(rows) {}
  void startRows(size_t headerCells) override { maxCells_ = headerCells; }
  RowStatus next(TableRow& row) override {
    if (next_ == rows_.size()) return RowStatus::End;
    cells_.assign(rows_[next_].begin(), rows_[next_].end());
    ++next_;
    row.assign(cells_, maxCells_);
    return RowStatus::Row;
  }
  bool cellsKeepTheirColumns() const override { return true; }
  TableKind kind() const override { return TableKind::Spreadsheet; }
  size_t likelyRows(const TableRow&) const override { return rows_.size(); }
  Progress readSoFar() const override {
    return Progress{static_cast<int64_t>(next_), static_cast<int64_t>(rows_.size())};
  }

 private:
  const std::vector<std::vector<std::string>>& rows_;
  size_t next_ = 0;
  size_t maxCells_ = kMaxHeaderCells + 1;
  std::vector<std::string_view> cells_;
};

enum class RowKind { Blank, Empty, Header, Refused, Taken };

// Data rows are read with the header's cell count as the reader's limit, so
// cells past it are the extra ones.
RowKind classify(const TableRow& row, const HeaderPlan& plan, bool cellsKeepTheirColumns) {
  if (row.isBlank()) return RowKind::Blank;
  bool empty = row.extraCellsEmpty;
  for (const std::string_view cell : row.cells) empty = empty && isEmptyCell(cell);
  if (empty) return RowKind::Empty;
  if (repeatsHeader(row, plan)) return RowKind::Header;
  const ColumnMap& map = plan.map;
  const auto headerCells = static_cast<size_t>(map.size());
  // In a sheet, cells right of the header shift nothing, and the empty
  // cells at the end of a row are left out.
  if (cellsKeepTheirColumns) return RowKind::Taken;
  if (row.cellCount() >= headerCells) {
    return row.extraCellsEmpty ? RowKind::Taken : RowKind::Refused;
  }
  // A row may stop before cells that fill nothing or only carry events.
  for (size_t i = row.cellCount(); i < headerCells; ++i) {
    const CellRole role = map.role(static_cast<int32_t>(i));
    if (role.isKnown() && !role.isEvent()) return RowKind::Refused;
  }
  return RowKind::Taken;
}

// The first row that is not a blank line.
RowStatus readHeader(TableRows& rows, TableRow& row) {
  for (;;) {
    const RowStatus status = rows.next(row);
    if (status != RowStatus::Row || !row.isBlank()) return status;
  }
}

// One table read once, then told. Nothing is logged before the end, so that
// a table that can't give a cellar is told as such.
class TableImport {
 public:
  // recordsBefore: the records of the tables read before this one into the
  // same cellar, which this one's numbers follow.
  TableImport(TableRows& rows, TextEncoding encoding, Language language, Cellar& cellar,
              ProgressMeter* progress, RecordSpool* setAside, int32_t recordsBefore = 0)
      : rows_(rows),
        encoding_(encoding),
        language_(language),
        cellar_(cellar),
        report_(language),
        progress_(progress),
        setAside_(setAside),
        recordsBefore_(recordsBefore),
        lastRecord_(recordsBefore),
        bottlesBefore_(bottleCount()) {}

  // Reads the whole table, or up to the first failure.
  void read() {
    TableRow row;
    const RowStatus headerStatus = readHeader(rows_, row);
    if (headerStatus == RowStatus::End) {
      failure_ = makeLogEntry(csvOrSheet(Message::CsvEmpty, Message::SheetEmpty));
      return;
    }
    if (headerStatus == RowStatus::OpenQuote) {
      failure_ = makeLogEntry(Message::HeaderOpenQuote);
      return;
    }
    if (row.cellCount() > static_cast<size_t>(kMaxHeaderCells)) {
      failure_ = makeLogEntry(csvOrSheet(Message::HeaderTooManyCells, Message::SheetHeaderTooManyCells),
                              row.cellCount());
      return;
    }
    for (const std::string_view cell : row.cells) {
      if (cell.size() > kMaxRecordSize) {
        failure_ = makeLogEntry(csvOrSheet(Message::HeaderCellTooLarge, Message::SheetHeaderCellTooLarge));
        return;
      }
    }
    headerRead_ = true;
    if (planHeader(row, encoding_, plan_) == 0) {
      failure_ = makeLogEntry(csvOrSheet(Message::NoColumnKnown, Message::SheetNoColumnKnown));
      return;
    }
    headerMapped_ = true;

    // Room for the likely rows at once: the bottles are not copied as the
    // cellar grows, and a small one takes no more than it needs.
    cellar_.reserve(std::min(static_cast<size_t>(kMaxRecords), rows_.likelyRows(row)), 0);
    rows_.startRows(static_cast<size_t>(plan_.map.size()));
    BottleBuilder builder(plan_, encoding_, cellar_, report_);
    if (setAside_ != nullptr) builder.setAside(setAside_->bottles(), setAside_->events());
    for (int32_t record = recordsBefore_ + 1;; ++record) {
      const RowStatus status = rows_.next(row);
      if (status == RowStatus::End) break;
      lastRecord_ = record;
      if (status == RowStatus::OpenQuote) {
        failure_ = makeLogEntry(Message::RecordOpenQuote, Record{record});
        return;
      }
      if (!readRow(row, record, builder)) return;
      // Every few hundred rows: the source's count costs a call.
      if (progress_ != nullptr && record % 256 == 0) tellProgress(record);
    }
    slashOrder_ = slashOrder(builder);
    slashDates_ = builder.slashDates();
    cellsNotImported_ = builder.cellsNotImported();
  }

  // After read(): logs what the import found and completes the cellar, or
  // empties it on a failure.
  bool finish(Log& log, TableImportReport& result) {
    result = TableImportReport();
    if (headerRead_) {
      for (const HeaderPlan::NameWarning& warning : plan_.nameWarnings) {
        log.add(warning.givenTwice ? Message::ColumnGivenTwice : Message::ColumnNotFound, warning.name);
      }
    }
    if (headerMapped_) {
      log.add(Message::FieldsRecognised, plan_.map.recognised());
    }
    if (failure_) return fail(*failure_, log, result);
    const PackedDate::SlashOrder order = slashOrder_.value_or(languageOrder(language_));
    if (slashDates_) {
      log.add(order == PackedDate::SlashOrder::DayFirst ? Message::SlashDatesDayFirst
                                                        : Message::SlashDatesMonthFirst);
    }
    if (firstTooLarge_) return fail(*firstTooLarge_, log, result);
    if (bottleCount() == bottlesBefore_ && rowsWithContent_ > 0) {
      report_.tell(order, cellar_, log);
      return fail(makeLogEntry(csvOrSheet(Message::NoCsvRowRead, Message::SheetNoRowRead)), log, result);
    }
    result.valuesChanged = report_.tell(order, cellar_, log, setAside_) + rows_.cellsEmptied();
    result.rowsLeftOut = rowsLeftOut_;
    result.bottlesRead = static_cast<int32_t>(bottleCount() - bottlesBefore_);
    result.records = lastRecord_;
    log.add(csvOrSheet(Message::CsvBottlesRead, Message::SheetBottlesRead), result.bottlesRead);
    if (result.rowsLeftOut > 0) {
      log.add(csvOrSheet(Message::CsvRowsLeftOut, Message::SheetRowsLeftOut), result.rowsLeftOut);
    }
    if (result.valuesChanged > 0) log.add(Message::ValuesChanged, result.valuesChanged);
    result.cellsNotImported = cellsNotImported_ + cellsPastHeader_;
    if (result.cellsNotImported > 0) log.add(Message::CellsNotImported, result.cellsNotImported);
    return true;
  }

 private:
  // Of a message's two forms, the one that names the kind of file read.
  Message csvOrSheet(Message csv, Message sheet) const {
    return rows_.kind() == TableKind::Csv ? csv : sheet;
  }

  // False on a failure, which ends the reading.
  bool readRow(const TableRow& row, int32_t record, BottleBuilder& builder) {
    switch (classify(row, plan_, rows_.cellsKeepTheirColumns())) {
      case RowKind::Blank:
        return true;
      case RowKind::Empty:
        report_.emptyRow(record);
        return true;
      case RowKind::Header:
        report_.repeatedHeader(record);
        return true;
      case RowKind::Refused:
        ++rowsWithContent_;
        ++rowsLeftOut_;
        report_.leftOutRow(record, row.cellCount(), plan_.map.size());
        return true;
      case RowKind::Taken:
        ++rowsWithContent_;
        if (!take(row, record, builder)) return false;
        if (row.filledExtraCells > 0) {
          report_.cellsPastHeader(record, row.filledExtraCells);
          cellsPastHeader_ += static_cast<int32_t>(row.filledExtraCells);
        }
        return true;
    }
    return true;
  }

  bool take(const TableRow& row, int32_t record, BottleBuilder& builder) {
    if (bottleCount() + 1 > static_cast<size_t>(kMaxRecords)) {
      failure_ = makeLogEntry(Message::TooManyBottles, bottleCount() + 1, kMaxRecords);
      return false;
    }
    size_t cellTooLarge = 0;
    if (!builder.build(row, record, cellTooLarge)) {
      failure_ = makeLogEntry(Message::BottleTooLarge, Record{record}, cellTooLarge, kMaxRecordSize);
      return false;
    }
    const size_t size = packedSize(cellar_, cellar_.bottles().back());
    // Told only when no failure comes later in the file.
    if (size > kMaxRecordSize && !firstTooLarge_) {
      firstTooLarge_ = makeLogEntry(Message::BottleTooLarge, Record{record}, size, kMaxRecordSize);
    }
    if (setAside_ != nullptr && setAside_->wants(cellar_)) {
      if (!setAside_->take(cellar_)) {
        failure_ = makeLogEntry(Message::NoRoomToSetAside);
        return false;
      }
      builder.setAside(setAside_->bottles(), setAside_->events());
    }
    return true;
  }

  // The bottles taken so far, set aside or in the cellar.
  size_t bottleCount() const {
    return (setAside_ != nullptr ? setAside_->bottles() : 0) + cellar_.bottles().size();
  }

  // The order that the dates themselves tell, if they do.
  std::optional<PackedDate::SlashOrder> slashOrder(const BottleBuilder& builder) const {
    using Order = PackedDate::SlashOrder;
    if (builder.firstAbove12() && !builder.secondAbove12()) return Order::DayFirst;
    if (builder.secondAbove12() && !builder.firstAbove12()) return Order::MonthFirst;
    if (plan_.map.looksFrench()) return Order::DayFirst;
    if (plan_.map.looksEnglish()) return Order::MonthFirst;
    return std::nullopt;
  }
  static PackedDate::SlashOrder languageOrder(Language language) {
    return language == French ? PackedDate::SlashOrder::DayFirst
                              : PackedDate::SlashOrder::MonthFirst;
  }

  bool fail(const LogEntry& why, Log& log, TableImportReport& result) {
    log.add(why);
    cellar_.clear();
    if (setAside_ != nullptr) setAside_->clear();
    result = TableImportReport();
    return false;
  }

  // Where the source can't tell how far it is: rows against the most a
  // cellar holds.
  void tellProgress(int32_t record) {
    const Progress read = rows_.readSoFar();
    if (read.total > 0) {
      progress_->advance(read.done, read.total);
    } else {
      progress_->advance(record, kMaxRecords);
    }
  }

  TableRows& rows_;
  TextEncoding encoding_;
  Language language_;
  Cellar& cellar_;
  HeaderPlan plan_;
  ImportReport report_;
  std::optional<LogEntry> failure_;  // why the table can't give a cellar; none when it can
  std::optional<LogEntry> firstTooLarge_;
  bool headerRead_ = false;
  bool headerMapped_ = false;  // and at least one of its cells is known
  int32_t rowsWithContent_ = 0;
  int32_t rowsLeftOut_ = 0;
  bool slashDates_ = false;
  int32_t cellsNotImported_ = 0;
  int32_t cellsPastHeader_ = 0;
  std::optional<PackedDate::SlashOrder> slashOrder_;
  ProgressMeter* progress_;
  RecordSpool* setAside_;
  int32_t recordsBefore_;
  int32_t lastRecord_;
  size_t bottlesBefore_;
};

}  // namespace

bool importCsv(std::string_view bytes, Language language, Cellar& cellar, Log& log,
               TableImportReport& report, ProgressMeter* progress) {
  return importCsv(SharedBytes::copyOf(bytes), language, cellar, log, report, progress);
}

bool importCsv(const SharedBytes& source, Language language, Cellar& cellar, Log& log,
               TableImportReport& report, ProgressMeter* progress, RecordSpool* setAside) {
  const std::string_view bytes = source.view();
  const CsvEncoding encoding = csvEncodingOf(bytes);
  const std::string_view text = bytes.substr(encoding.textStart);
  if (encoding.encoding == TextEncoding::Utf16) {
    log.add(Message::ReadAsUtf16);
    // Decoded a row at a time: every text is copied.
    cellar = Cellar();
    Utf16Rows rows(text, encoding.order);
    TableImport import(rows, encoding.encoding, language, cellar, progress, setAside);
    import.read();
    return import.finish(log, report);
  }
  if (encoding.highBytes) {
    log.add(encoding.encoding == TextEncoding::Utf8 ? Message::ReadAsUtf8 : Message::ReadAsWindows1252);
  }
  // Texts that need no decoding stay in the bytes. Those copied take at most
  // the text's size, and never much more than the bound before they are set
  // aside: room for them at once, as a store that doubles would hold its old
  // bytes and its new ones at the same time.
  cellar = Cellar(source);
  if (setAside != nullptr) cellar.reserve(0, std::min(setAside->bound() + kMaxRecordSize, text.size()));
  CsvRows rows(text);
  TableImport import(rows, encoding.encoding, language, cellar, progress, setAside);
  import.read();
  return import.finish(log, report);
}

bool importSheet(const std::vector<std::vector<std::string>>& rowsUtf8, Language language,
                 Cellar& cellar, Log& log, TableImportReport& report, ProgressMeter* progress,
                 RecordSpool* setAside) {
  SheetRows rows(rowsUtf8);
  return importSheet(rows, language, cellar, log, report, progress, setAside);
}

bool importSheet(TableRows& rows, Language language, Cellar& cellar, Log& log,
                 TableImportReport& report, ProgressMeter* progress, RecordSpool* setAside) {
  cellar = Cellar();
  TableImport import(rows, TextEncoding::Utf8, language, cellar, progress, setAside);
  import.read();
  return import.finish(log, report);
}

bool importFurtherSheet(TableRows& rows, int32_t recordsBefore, Language language, Cellar& cellar,
                        Log& log, TableImportReport& report, ProgressMeter* progress,
                        RecordSpool* setAside) {
  TableImport import(rows, TextEncoding::Utf8, language, cellar, progress, setAside, recordsBefore);
  import.read();
  return import.finish(log, report);
}
