// The CSV import: encoding, header, row rules, dates with slashes, limits and the messages that tell them.
#include "csv_import.h"

#include <cstdarg>
#include <string>
#include <vector>

#include "foundation/formatted.h"
#include "foundation/log.h"
#include "foundation/utf16.h"
#include "foundation/windows1252.h"
#include "formats/bottle_record.h"
#include "formats/csv_reader.h"
#include "formats/pdb_file.h"
#include "model/column_access.h"

namespace {

enum class Encoding { Windows1252, Utf8, Utf16 };

// A table read twice: once to check all of it, once to build the cellar.
class TableRows {
 public:
  virtual ~TableRows() = default;
  // Back to the first row, for the header: cells past kMaxHeaderCells + 1
  // are only counted.
  virtual void restart() = 0;
  // After the header: cells of the rows past headerCells are only counted.
  virtual void startRows(size_t headerCells) = 0;
  virtual CsvReader::Status next(CsvRow& row) = 0;
};

class CsvRows : public TableRows {
 public:
  explicit CsvRows(std::string_view text) : text_(text), reader_(text) {}
  void restart() override { reader_ = CsvReader(text_, kMaxHeaderCells + 1); }
  void startRows(size_t headerCells) override { reader_.setMaxCells(headerCells); }
  CsvReader::Status next(CsvRow& row) override { return reader_.readRow(row); }
  size_t position() const { return reader_.position(); }

 private:
  std::string_view text_;
  CsvReader reader_;
};

// The rows of a spreadsheet's first sheet, cells in UTF-8.
class SheetRows : public TableRows {
 public:
  explicit SheetRows(const std::vector<std::vector<std::string>>& rows) : rows_(rows) {}
  void restart() override {
    next_ = 0;
    maxCells_ = kMaxHeaderCells + 1;
    width_ = 0;
  }
  void startRows(size_t headerCells) override { maxCells_ = width_ = headerCells; }
  CsvReader::Status next(CsvRow& row) override {
    if (next_ == rows_.size()) return CsvReader::Status::End;
    cells_.assign(rows_[next_].begin(), rows_[next_].end());
    ++next_;
    // A sheet leaves out the empty cells at the end of a row: they are there.
    if (!cells_.empty() && cells_.size() < width_) cells_.resize(width_);
    CsvReader::fillRow(row, cells_, maxCells_);
    return CsvReader::Status::Row;
  }

 private:
  const std::vector<std::vector<std::string>>& rows_;
  size_t next_ = 0;
  size_t maxCells_ = kMaxHeaderCells + 1;
  size_t width_ = 0;
  std::vector<std::string_view> cells_;
};

// The record of a bottle whose texts are all empty.
constexpr int32_t kEmptyRecordSize = 24;

bool isDateEntry(int32_t entry) {
  return entry == kPurchaseDateColumn ||
         (ColumnMap::isEventEntry(entry) && !ColumnMap::isNoteEntry(entry));
}

// Cells as the handheld stores them: Windows-1252 bytes, up to a NUL.
class CellDecoder {
 public:
  explicit CellDecoder(Encoding encoding) : utf8_(encoding != Encoding::Windows1252) {}

  // Valid until the next call; adds the characters that became '?' to replaced.
  std::string_view decode(std::string_view cell, int32_t& replaced) {
    if (!utf8_) return upToNul(cell);
    bytes_.clear();
    replaced += static_cast<int32_t>(utf8ToWindows1252(cell.data(), cell.size(), bytes_));
    return upToNul(bytes_);
  }

 private:
  bool utf8_;
  std::string bytes_;
};

enum class RowKind { Blank, Empty, Refused, Taken };

// Data rows are read with the header's cell count as the reader's limit, so
// cells past it are the extra ones.
RowKind classify(const CsvRow& row, const ColumnMap& map) {
  if (row.isBlank()) return RowKind::Blank;
  bool empty = row.extraCellsEmpty;
  for (const std::string_view cell : row.cells) empty = empty && isEmptyCell(cell);
  if (empty) return RowKind::Empty;
  const auto headerCells = static_cast<size_t>(map.size());
  if (row.cellCount() >= headerCells) {
    return row.extraCellsEmpty ? RowKind::Taken : RowKind::Refused;
  }
  // A row may stop before cells that fill nothing or only carry events.
  for (size_t i = row.cellCount(); i < headerCells; ++i) {
    const int32_t entry = map.entry(static_cast<int32_t>(i));
    if (entry != ColumnMap::kUnknown && !ColumnMap::isEventEntry(entry)) return RowKind::Refused;
  }
  return RowKind::Taken;
}

// The first row that is not a blank line.
CsvReader::Status readHeader(TableRows& rows, CsvRow& row) {
  for (;;) {
    const CsvReader::Status status = rows.next(row);
    if (status != CsvReader::Status::Row || !row.isBlank()) return status;
  }
}

// What the first pass learns of the whole file before anything is logged.
struct Scan {
  std::string failure;  // why the file can't give a cellar; empty when it can
  bool headerRead = false;
  bool headerMapped = false;  // and at least one of its cells is known
  ColumnMap map;
  std::vector<std::string> headerCells;
  std::vector<std::string_view> header;
  int32_t rowsWithContent = 0;
  int32_t rowsTaken = 0;
  bool slashDates = false;
  bool firstAbove12 = false;
  bool secondAbove12 = false;
};

void noteSlashDate(std::string_view cell, Scan& scan) {
  cell = upToNul(cell);
  if (cell.find('/') == std::string_view::npos) return;
  PackedDate date;
  PackedDate::Fields fields;
  if (!date.parse(cell, &fields) || !fields.slashed) return;
  scan.slashDates = true;
  if (fields.first > 12) scan.firstAbove12 = true;
  if (fields.second > 12) scan.secondAbove12 = true;
}

void scanTable(TableRows& rows, Scan& scan) {
  CsvRow row;
  rows.restart();
  const CsvReader::Status headerStatus = readHeader(rows, row);
  if (headerStatus == CsvReader::Status::End) {
    scan.failure = "The CSV file is empty: nothing is written";
    return;
  }
  if (headerStatus == CsvReader::Status::OpenQuote) {
    scan.failure = "The header of the CSV file opens a quote that is never closed";
    return;
  }
  if (row.cellCount() > static_cast<size_t>(kMaxHeaderCells)) {
    scan.failure = formatted("The header of the CSV file has too many cells (%zu)", row.cellCount());
    return;
  }
  scan.headerRead = true;
  scan.headerCells.assign(row.cells.begin(), row.cells.end());
  scan.header.assign(scan.headerCells.begin(), scan.headerCells.end());
  if (mapHeader(scan.header, scan.map) == 0) {
    scan.failure = "No column of the CSV file is known: nothing is written";
    return;
  }
  scan.headerMapped = true;

  CsvRow& dataRow = row;
  rows.startRows(scan.header.size());
  for (int32_t recordNumber = 1;; ++recordNumber) {
    const CsvReader::Status status = rows.next(dataRow);
    if (status == CsvReader::Status::End) break;
    if (status == CsvReader::Status::OpenQuote) {
      scan.failure = formatted("The record #%d opens a quote that is never closed", recordNumber);
      return;
    }
    const RowKind kind = classify(dataRow, scan.map);
    if (kind == RowKind::Blank || kind == RowKind::Empty) continue;
    ++scan.rowsWithContent;
    if (kind != RowKind::Taken) continue;
    if (++scan.rowsTaken > kMaxRecords) {
      scan.failure = formatted("Too many bottles (%d) for a PDB file: at most %d", scan.rowsTaken,
                               kMaxRecords);
      return;
    }
    for (size_t i = 0; i < dataRow.cells.size(); ++i) {
      const std::string_view cell = dataRow.cells[i];
      const int32_t entry = scan.map.entry(static_cast<int32_t>(i));
      if (entry == ColumnMap::kUnknown) continue;
      // Refused as soon as it is seen, before anything is stored.
      if (cell.size() > kMaxRecordSize) {
        scan.failure = formatted(
            "The bottle of the record #%d is too large for the handheld (%zu bytes, at most %d)",
            recordNumber, static_cast<size_t>(kEmptyRecordSize) + cell.size(), static_cast<int>(kMaxRecordSize));
        return;
      }
      if (isDateEntry(entry)) noteSlashDate(cell, scan);
    }
  }
}

class BottleBuilder {
 public:
  BottleBuilder(const ColumnMap& map, Encoding encoding, PackedDate::SlashOrder order,
                std::vector<std::string>& messages)
      : map_(map), decoder_(encoding), order_(order), messages_(messages) {}

  // Adds the bottle of a taken row to the cellar; `changed` is set when a
  // value could not be stored as written.
  void build(const CsvRow& row, int32_t recordNumber, Cellar& cellar, bool& changed) {
    Bottle& bottle = cellar.bottles.emplace_back();
    int32_t replaced = 0;
    const auto events = static_cast<size_t>(map_.highestEvent + 1);
    // Per event: the winning (rightmost) date and note cells.
    const std::string_view* eventDates[kMaxEventCells];
    const std::string_view* eventNotes[kMaxEventCells];
    for (size_t j = 0; j < events; ++j) eventDates[j] = eventNotes[j] = nullptr;

    for (size_t i = 0; i < row.cells.size(); ++i) {
      const int32_t entry = map_.entry(static_cast<int32_t>(i));
      if (entry == ColumnMap::kUnknown) continue;
      if (ColumnMap::isEventEntry(entry)) {
        auto& slot = ColumnMap::isNoteEntry(entry) ? eventNotes : eventDates;
        slot[static_cast<size_t>(ColumnMap::eventOf(entry))] = &row.cells[i];
        continue;
      }
      const std::string_view cell = decoder_.decode(row.cells[i], replaced);
      if (entry == kPurchaseDateColumn) {
        bottle.purchaseDate = readDate(cell, recordNumber, changed);
        continue;
      }
      setColumn(cellar, bottle, entry, cell);
      if (entry == kQuantityColumn) checkQuantity(cell, bottle.quantity, recordNumber, changed);
    }

    for (size_t j = 0; j < events; ++j) {
      const std::string_view* date = eventDates[j];
      const std::string_view* note = eventNotes[j];
      if ((date == nullptr || date->empty()) && (note == nullptr || note->empty())) continue;
      const PackedDate when =
          date != nullptr ? readDate(decoder_.decode(*date, replaced), recordNumber, changed)
                          : PackedDate();
      const TextSpan text =
          note != nullptr ? cellar.storeText(decoder_.decode(*note, replaced)) : TextSpan();
      cellar.addEvent(when, text);
    }

    if (replaced > 0) {
      changed = true;
      messages_.push_back(formatted(
          "The record #%d holds characters that the handheld can not show; they are stored as '?'",
          recordNumber));
    }
  }

 private:
  void checkQuantity(std::string_view cell, int8_t stored, int32_t recordNumber, bool& changed) {
    const int64_t value = cellNumber(cell);
    if (value >= -128 && value <= 127) return;
    changed = true;
    messages_.push_back(formatted("The quantity '%.*s' in the record #%d does not fit; %d is stored",
                                  static_cast<int>(cell.size()), cell.data(), recordNumber, stored));
  }

  // Parses a date cell as the purchase date is parsed, and warns when a
  // non-empty cell is not a real date within the handheld's years.
  PackedDate readDate(std::string_view cell, int32_t recordNumber, bool& changed) {
    PackedDate date;
    if (cell.empty()) return date;
    PackedDate::Fields fields;
    const bool parsed = date.parse(cell, &fields, order_);
    if (!parsed || fields.day < 1 || fields.day > 31 || fields.month < 1 || fields.month > 12 ||
        fields.year < 1900 || fields.year > 2027) {
      changed = true;
      messages_.push_back(formatted("The date '%.*s' in the record #%d is not a valid date",
                                    static_cast<int>(cell.size()), cell.data(), recordNumber));
    }
    return date;
  }

  const ColumnMap& map_;
  CellDecoder decoder_;
  PackedDate::SlashOrder order_;
  std::vector<std::string>& messages_;
};

PackedDate::SlashOrder slashOrderOf(const Scan& scan, Language language) {
  using Order = PackedDate::SlashOrder;
  if (scan.firstAbove12 && !scan.secondAbove12) return Order::DayFirst;
  if (scan.secondAbove12 && !scan.firstAbove12) return Order::MonthFirst;
  if (scan.map.looksFrench()) return Order::DayFirst;
  if (scan.map.looksEnglish()) return Order::MonthFirst;
  return language == French ? Order::DayFirst : Order::MonthFirst;
}

void logHeader(const Scan& scan, Encoding encoding, Log& log) {
  CellDecoder decoder(encoding);
  for (size_t i = 0; i < scan.header.size(); ++i) {
    if (scan.map.entry(static_cast<int32_t>(i)) != ColumnMap::kUnknown) continue;
    int32_t replaced = 0;
    const std::string_view name = decoder.decode(scan.header[i], replaced);
    log.format("The column '%.*s' can not be found. Ignoring.", static_cast<int>(name.size()),
               name.data());
  }
}

// After the first pass, whose result the caller has used to decide the
// encoding: logs what the import found and builds the cellar.
bool finishImport(TableRows& rows, const Scan& scan, Encoding encoding, std::string_view source,
                  Language language, Cellar& cellar, Log& log, CsvImportReport& report) {
  report = CsvImportReport();
  if (encoding == Encoding::Utf8 && !source.empty()) log.message("The CSV file is read as UTF-8");
  if (encoding == Encoding::Utf16) log.message("The CSV file is read as UTF-16");
  if (scan.headerRead) logHeader(scan, encoding, log);
  if (scan.headerMapped) {
    log.format("There is %d fields in the Bottle definition", scan.map.recognised());
  }
  if (!scan.failure.empty()) {
    log.message(scan.failure.c_str());
    return false;
  }
  const PackedDate::SlashOrder order = slashOrderOf(scan, language);
  if (scan.slashDates) {
    log.message(order == PackedDate::SlashOrder::DayFirst
                   ? "Dates written with slashes are read day first"
                   : "Dates written with slashes are read month first");
  }

  // The second pass builds the bottles; its messages wait until the whole
  // file is known to give a cellar.
  std::vector<std::string> messages;
  // Texts of a Windows-1252 file stay in it; decoded ones are copied.
  if (encoding == Encoding::Windows1252) cellar.setSource(source);
  cellar.reserve(static_cast<size_t>(scan.rowsTaken),
                 encoding == Encoding::Windows1252 ? 0 : source.size());
  BottleBuilder builder(scan.map, encoding, order, messages);
  CsvRow row;
  rows.restart();
  readHeader(rows, row);
  rows.startRows(scan.header.size());
  std::string failure;
  for (int32_t recordNumber = 1; rows.next(row) == CsvReader::Status::Row; ++recordNumber) {
    switch (classify(row, scan.map)) {
      case RowKind::Blank:
        break;
      case RowKind::Empty:
        messages.push_back(formatted("The record #%d is empty. Ignoring.", recordNumber));
        break;
      case RowKind::Refused:
        ++report.rowsLeftOut;
        messages.push_back(formatted("There is %zu values for the records #%d while waiting for %d",
                                     row.cellCount(), recordNumber, scan.map.size()));
        break;
      case RowKind::Taken: {
        builder.build(row, recordNumber, cellar, report.valuesChanged);
        const size_t size = packedSize(cellar, cellar.bottles.back());
        if (size > kMaxRecordSize) {
          failure = formatted(
              "The bottle of the record #%d is too large for the handheld (%zu bytes, at most %zu)",
              recordNumber, size, kMaxRecordSize);
        }
        break;
      }
    }
    if (!failure.empty()) break;
  }
  if (failure.empty() && cellar.bottles.empty() && scan.rowsWithContent > 0) {
    failure = "No row of the CSV file could be read: nothing is written";
    for (const std::string& message : messages) log.message(message.c_str());
    messages.clear();
  }
  if (!failure.empty()) {
    log.message(failure.c_str());
    cellar.clear();
    report = CsvImportReport();
    return false;
  }
  for (const std::string& message : messages) log.message(message.c_str());
  report.bottlesRead = static_cast<int32_t>(cellar.bottles.size());
  log.format("There was '%d' bottles read from the CSV file", report.bottlesRead);
  if (report.rowsLeftOut > 0) {
    log.format("%d rows of the CSV file were left out", report.rowsLeftOut);
  }
  return true;
}

}  // namespace

bool importCsv(std::string_view bytes, Language language, Cellar& cellar, Log& log,
               CsvImportReport& report) {
  std::string_view text = bytes;
  std::string fromUtf16;
  Encoding encoding = Encoding::Windows1252;
  bool utf8Mark = false;
  if (const Utf16Order order = utf16OrderOf(bytes.data(), bytes.size()); order != Utf16Order::None) {
    appendUtf16AsUtf8(fromUtf16, bytes.data() + 2, bytes.size() - 2, order);
    text = fromUtf16;
    encoding = Encoding::Utf16;
  } else if (bytes.starts_with(std::string_view(reinterpret_cast<const char*>(kUtf8ByteOrderMark),
                                                sizeof kUtf8ByteOrderMark))) {
    text.remove_prefix(sizeof kUtf8ByteOrderMark);
    utf8Mark = true;
  }

  CsvRows rows(text);
  Scan scan;
  scanTable(rows, scan);
  if (encoding == Encoding::Windows1252) {
    // What the first pass looked at: all of the file unless it stopped early.
    const Utf8Check check = checkUtf8(text.data(), rows.position());
    if (check.valid && (utf8Mark || check.hasMultiByte)) encoding = Encoding::Utf8;
  }
  const bool imported = finishImport(rows, scan, encoding, text, language, cellar, log, report);
  // Decoded texts were copied; only Windows-1252 ones stay in the bytes.
  if (encoding == Encoding::Utf16) cellar.setSource({});
  return imported;
}

bool importSheet(const std::vector<std::vector<std::string>>& rowsUtf8, Language language,
                 Cellar& cellar, Log& log, CsvImportReport& report) {
  SheetRows rows(rowsUtf8);
  Scan scan;
  scanTable(rows, scan);
  return finishImport(rows, scan, Encoding::Utf8, {}, language, cellar, log, report);
}
