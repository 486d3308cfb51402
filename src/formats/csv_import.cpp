// The CSV import: encoding, header, row rules, dates with slashes, limits and the messages that tell them.
#include "csv_import.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "foundation/byte_words.h"
#include "foundation/log.h"
#include "foundation/utf16.h"
#include "foundation/windows1252.h"
#include "formats/bottle_record.h"
#include "formats/csv_reader.h"
#include "formats/pdb_file.h"
#include "model/column_access.h"

namespace {

enum class Encoding { Windows1252, Utf8, Utf16 };

class CsvRows : public TableRows {
 public:
  // validator, when given, is fed the bytes as they are read.
  CsvRows(std::string_view text, Utf8Validator* validator)
      : text_(text), reader_(text, kMaxHeaderCells + 1), validator_(validator) {}
  void startRows(size_t headerCells) override { reader_.setMaxCells(headerCells); }
  CsvReader::Status next(CsvRow& row) override {
    const CsvReader::Status status = reader_.readRow(row);
    // In pieces, while the bytes are still in the cache.
    if (reader_.position() - fed_ >= kFeedBytes) feedRead();
    return status;
  }
  bool cellsKeepTheirColumns() const override { return false; }
  // Rows about as long as the header line; where they are shorter, the
  // cellar grows.
  size_t likelyRows(const CsvRow& header) const override {
    return (text_.size() - header.end) / (header.end - header.begin + 1) + 1;
  }
  // Feeds the validator all that was read: the encoding is that of what
  // the import looked at, not of pages it never touched.
  void feedRead() {
    if (validator_ == nullptr) return;
    validator_->feed(text_.data() + fed_, reader_.position() - fed_);
    fed_ = reader_.position();
  }

 private:
  static constexpr size_t kFeedBytes = 64 * 1024;

  std::string_view text_;
  CsvReader reader_;
  Utf8Validator* validator_;
  size_t fed_ = 0;
};

// The rows of a spreadsheet's first sheet, cells in UTF-8.
class SheetRows : public TableRows {
 public:
  explicit SheetRows(const std::vector<std::vector<std::string>>& rows) : rows_(rows) {}
  void startRows(size_t headerCells) override { maxCells_ = headerCells; }
  CsvReader::Status next(CsvRow& row) override {
    if (next_ == rows_.size()) return CsvReader::Status::End;
    cells_.assign(rows_[next_].begin(), rows_[next_].end());
    ++next_;
    row.assign(cells_, maxCells_);
    return CsvReader::Status::Row;
  }
  bool cellsKeepTheirColumns() const override { return true; }
  size_t likelyRows(const CsvRow&) const override { return rows_.size(); }

 private:
  const std::vector<std::vector<std::string>>& rows_;
  size_t next_ = 0;
  size_t maxCells_ = kMaxHeaderCells + 1;
  std::vector<std::string_view> cells_;
};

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
RowKind classify(const CsvRow& row, const ColumnMap& map, bool cellsKeepTheirColumns) {
  if (row.isBlank()) return RowKind::Blank;
  bool empty = row.extraCellsEmpty;
  for (const std::string_view cell : row.cells) empty = empty && isEmptyCell(cell);
  if (empty) return RowKind::Empty;
  const auto headerCells = static_cast<size_t>(map.size());
  if (row.cellCount() >= headerCells) {
    return row.extraCellsEmpty ? RowKind::Taken : RowKind::Refused;
  }
  // A sheet leaves out the empty cells at the end of a row: they are there.
  if (cellsKeepTheirColumns) return RowKind::Taken;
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


// Dates are short: a loop beats a call to the library's search.
bool hasSlash(std::string_view cell) {
  for (const char c : cell) {
    if (c == '/') return true;
  }
  return false;
}

// The '?' that decoding the bytes as UTF-8 would write, should the file
// turn out to be UTF-8.
int32_t replacedIfDecoded(std::string_view bytes, std::string& scratch) {
  if (byte_words::allAscii(bytes.data(), bytes.size())) return 0;
  scratch.clear();
  return static_cast<int32_t>(utf8ToWindows1252(bytes.data(), bytes.size(), scratch));
}

// The table read once. The encoding and the order of slash dates are only
// known at its end, so bottles keep their texts as read (views into the
// input where they can) and the cells whose reading or message depends on
// either wait in a list; messages of rows are kept in file order.
class TableImport {
 public:
  // validator, when given, tells whether the bytes read so far may be UTF-8.
  TableImport(TableRows& rows, Cellar& cellar, const Utf8Validator* validator = nullptr)
      : rows_(rows), cellar_(cellar), validator_(validator) {}

  // Reads the whole table, or up to the first failure.
  void read() {
    CsvRow row;
    const CsvReader::Status headerStatus = readHeader(rows_, row);
    if (headerStatus == CsvReader::Status::End) {
      failure_ = makeLogEntry(Message::CsvEmpty);
      return;
    }
    if (headerStatus == CsvReader::Status::OpenQuote) {
      failure_ = makeLogEntry(Message::HeaderOpenQuote);
      return;
    }
    if (row.cellCount() > static_cast<size_t>(kMaxHeaderCells)) {
      failure_ = makeLogEntry(Message::HeaderTooManyCells, row.cellCount());
      return;
    }
    headerRead_ = true;
    headerCells_.assign(row.cells.begin(), row.cells.end());
    const std::vector<std::string_view> header(headerCells_.begin(), headerCells_.end());
    if (mapHeader(header, map_) == 0) {
      failure_ = makeLogEntry(Message::NoColumnKnown);
      return;
    }
    headerMapped_ = true;
    planCells();

    // Room for the likely rows at once: a large cellar then lies on large
    // pages, a small one takes no more than it needs.
    const size_t most = std::min(static_cast<size_t>(kMaxRecords), rows_.likelyRows(row));
    cellar_.reserve(most, 0);
    notes_.reserve(most);
    rows_.startRows(header.size());
    for (int32_t recordNumber = 1;; ++recordNumber) {
      const CsvReader::Status status = rows_.next(row);
      if (status == CsvReader::Status::End) break;
      if (status == CsvReader::Status::OpenQuote) {
        failure_ = makeLogEntry(Message::RecordOpenQuote, Record{recordNumber});
        return;
      }
      switch (classify(row, map_, rows_.cellsKeepTheirColumns())) {
        case RowKind::Blank:
          break;
        case RowKind::Empty:
          addMessage(makeLogEntry(Message::CsvRecordEmpty, Record{recordNumber}));
          break;
        case RowKind::Refused:
          ++rowsWithContent_;
          ++rowsLeftOut_;
          addMessage(makeLogEntry(Message::WrongValueCount, row.cellCount(), Record{recordNumber},
                                  map_.size()));
          break;
        case RowKind::Taken:
          ++rowsWithContent_;
          if (!take(row, recordNumber)) return;
          break;
      }
    }
  }

  // After read(), once the caller has decided the encoding: logs what the
  // import found and completes the cellar, or empties it on a failure.
  bool finish(Encoding encoding, bool logEncoding, Language language, Log& log,
              CsvImportReport& report) {
    report = CsvImportReport();
    if (logEncoding && encoding == Encoding::Utf8) log.add(Message::ReadAsUtf8);
    if (encoding == Encoding::Utf16) log.add(Message::ReadAsUtf16);
    const bool decoded = encoding != Encoding::Windows1252;
    if (headerRead_) logHeader(decoded, log);
    if (headerMapped_) log.add(Message::FieldsRecognised, map_.recognised());
    if (failure_) return fail(*failure_, log, report);
    const PackedDate::SlashOrder order = slashOrder(language);
    if (slashDates_) {
      log.add(order == PackedDate::SlashOrder::DayFirst ? Message::SlashDatesDayFirst
                                                        : Message::SlashDatesMonthFirst);
    }
    if (decoded) decodeTexts();
    for (const Candidate& large : tooLarge_) {
      const size_t size = packedSize(cellar_, cellar_.bottles()[large.bottle]);
      if (size > kMaxRecordSize) {
        return fail(makeLogEntry(Message::BottleTooLarge, Record{large.recordNumber}, size,
                                 kMaxRecordSize),
                    log, report);
      }
    }
    if (cellar_.bottles().empty() && rowsWithContent_ > 0) {
      for (const RowMessage& message : messages_) log.add(message.entry);
      return fail(makeLogEntry(Message::NoCsvRowRead), log, report);
    }

    size_t nextMessage = 0;
    CellDecoder decoder(encoding);
    for (size_t b = 0; b < cellar_.bottles().size(); ++b) {
      for (; nextMessage < messages_.size() && messages_[nextMessage].bottlesBefore <= b;
           ++nextMessage) {
        log.add(messages_[nextMessage].entry);
      }
      // Without decoding, no character became '?'.
      if (!decoded) notes_[b].replaced = 0;
      finishBottle(b, decoder, order, log, report.valuesChanged);
    }
    for (; nextMessage < messages_.size(); ++nextMessage) {
      log.add(messages_[nextMessage].entry);
    }
    report.rowsLeftOut = rowsLeftOut_;
    report.bottlesRead = static_cast<int32_t>(cellar_.bottles().size());
    log.add(Message::CsvBottlesRead, report.bottlesRead);
    if (report.rowsLeftOut > 0) {
      log.add(Message::CsvRowsLeftOut, report.rowsLeftOut);
    }
    return true;
  }

 private:
  // A cell of a bottle read once the encoding and the slash order are known.
  struct Deferred {
    enum class Kind : uint8_t { Quantity, PurchaseDate, EventDate };
    Kind kind;
    // A later cell of the same column took its place: only its message is left.
    bool superseded = false;
    // EventDate: its index in the cellar's events; Quantity: the value stored.
    int32_t value;
    // The cell up to a NUL, as read, in deferredBytes_.
    uint32_t offset;
    uint32_t size;
  };
  // Per bottle, in the cellar's order.
  struct BottleNote {
    int32_t recordNumber;
    // '?' of the cells that are not stored texts, should the file be UTF-8.
    int32_t replaced;
    uint32_t firstDeferred;
    uint32_t deferredCount;
  };
  struct RowMessage {
    size_t bottlesBefore;  // the message comes before this bottle's own
    LogEntry entry;
  };
  // A bottle whose record, before decoding, is over the handheld's limit.
  struct Candidate {
    size_t bottle;
    int32_t recordNumber;
  };

  void addMessage(LogEntry entry) { messages_.push_back({cellar_.bottles().size(), std::move(entry)}); }

  void noteSlashDate(std::string_view cell) {
    cell = wholeText(cell);
    if (!hasSlash(cell)) return;
    PackedDate date;
    PackedDate::Fields fields;
    if (!date.parse(cell, &fields) || !fields.slashed) return;
    slashDates_ = true;
    if (fields.first > 12) firstAbove12_ = true;
    if (fields.second > 12) secondAbove12_ = true;
  }

  void defer(Deferred::Kind kind, int32_t value, std::string_view cell) {
    deferred_.push_back({kind, false, value, static_cast<uint32_t>(deferredBytes_.size()),
                         static_cast<uint32_t>(cell.size())});
    deferredBytes_.append(cell);
    ++notes_.back().deferredCount;
  }

  // A date cell: read now when neither the encoding nor the slash order
  // can change it and it is valid, later otherwise.
  PackedDate readDate(std::string_view rawCell, Deferred::Kind kind, int32_t event) {
    if (kind == Deferred::Kind::PurchaseDate) {
      // The rightmost cell of a column is the one kept.
      const BottleNote& note = notes_.back();
      for (uint32_t d = note.firstDeferred; d < deferred_.size(); ++d) {
        if (deferred_[d].kind == kind) deferred_[d].superseded = true;
      }
    }
    notes_.back().replaced += replacedIn(rawCell);
    const std::string_view cell = wholeText(rawCell);
    PackedDate date;
    if (cell.empty()) return date;
    const bool plain = !hasSlash(cell) && byte_words::allAscii(cell.data(), cell.size());
    if (plain && validDate(cell, date, PackedDate::SlashOrder::MonthFirst)) return date;
    defer(kind, event, cell);
    return PackedDate();
  }

  static bool validDate(std::string_view cell, PackedDate& date, PackedDate::SlashOrder order) {
    PackedDate::Fields fields;
    const bool parsed = date.parse(cell, &fields, order);
    return parsed && PackedDate::inRange(fields);
  }

  // Checks a taken row and adds its bottle; false on a failure.
  bool take(const CsvRow& row, int32_t recordNumber) {
    if (cellar_.bottles().size() + 1 > static_cast<size_t>(kMaxRecords)) {
      failure_ = makeLogEntry(Message::TooManyBottles,
                              static_cast<int32_t>(cellar_.bottles().size()) + 1, kMaxRecords);
      return false;
    }
    rowNulFree_ = !row.holdsNul();
    // The '?' of a decoding are only counted while it may come.
    countReplaced_ = !row.isAscii() && (validator_ == nullptr || validator_->valid());
    if (!build(row, recordNumber)) return false;
    const size_t size = packedSize(cellar_, cellar_.bottles().back());
    // Decoding never makes a text longer: only these may end up too large.
    if (size > kMaxRecordSize) tooLarge_.push_back({cellar_.bottles().size() - 1, recordNumber});
    return true;
  }

  // A cell of the row being taken, up to its NUL.
  std::string_view wholeText(std::string_view cell) const { return rowNulFree_ ? cell : upToNul(cell); }
  // The '?' that decoding a cell of the row being taken would write.
  int32_t replacedIn(std::string_view cell) {
    return countReplaced_ ? replacedIfDecoded(cell, scratch_) : 0;
  }

  TextSpan storeText(std::string_view cell) {
    if (rowNulFree_) {
      storeBytes_ += cell.size();
      return cellar_.storeNulFreeText(cell);
    }
    const TextSpan span = cellar_.storeText(cell);
    // The bytes past a NUL are decoded too, and their '?' told.
    if (span.size < cell.size()) {
      notes_.back().replaced += replacedIn(cell.substr(span.size));
    }
    storeBytes_ += span.size;
    return span;
  }

  // Splits the known cells of the header into texts and the others, each in
  // the header's order.
  void planCells() {
    std::array<bool, kTextFieldCount> given{};
    for (int32_t i = 0; i < map_.size(); ++i) {
      const int32_t entry = map_.entry(i);
      if (entry == ColumnMap::kUnknown) continue;
      const auto cell = static_cast<uint32_t>(i);
      if (!ColumnMap::isEventEntry(entry) && fieldOfColumn(entry).kind == FieldKind::Text) {
        const TextField field = fieldOfColumn(entry).text;
        textTwice_ = textTwice_ || given[static_cast<size_t>(field)];
        given[static_cast<size_t>(field)] = true;
        textCells_.push_back({cell, field});
      } else {
        otherCells_.push_back({cell, entry});
      }
    }
  }

  // Adds the row's bottle; false when a cell is too large for any record,
  // which fails the import.
  bool build(const CsvRow& row, int32_t recordNumber) {
    Bottle& bottle = cellar_.addBottle();
    notes_.push_back({recordNumber, 0, static_cast<uint32_t>(deferred_.size()), 0});
    const size_t cellCount = row.cells.size();
    // The first cell too large for any record, in the row's order.
    size_t tooLarge = cellCount;

    // Texts defer nothing and tell nothing, so they go first, in a loop of
    // their own: one branch on each cell's kind would mostly be mispredicted.
    for (const TextCell& text : textCells_) {
      if (text.cell >= cellCount) break;
      const std::string_view cell = row.cells[text.cell];
      if (cell.size() > kMaxRecordSize) {
        tooLarge = std::min<size_t>(tooLarge, text.cell);
        continue;
      }
      TextSpan& span = bottle.texts[static_cast<size_t>(text.field)];
      // A text that a later cell replaces is decoded all the same.
      if (textTwice_ && span.size > 0) notes_.back().replaced += replacedIn(cellar_.text(span));
      span = storeText(cell);
    }

    const auto events = static_cast<size_t>(map_.highestEvent + 1);
    // Per event: the winning (rightmost) date and note cells.
    const std::string_view* eventDates[kMaxEventCells];
    const std::string_view* eventNotes[kMaxEventCells];
    for (size_t j = 0; j < events; ++j) eventDates[j] = eventNotes[j] = nullptr;
    for (const OtherCell& other : otherCells_) {
      if (other.cell >= cellCount) break;
      const int32_t entry = other.entry;
      const std::string_view cell = row.cells[other.cell];
      if (cell.size() > kMaxRecordSize) {
        tooLarge = std::min<size_t>(tooLarge, other.cell);
        continue;
      }
      // Every date cell counts for the order of slash dates, also one that
      // a later cell of its column replaces.
      if (isDateEntry(entry)) noteSlashDate(cell);
      if (ColumnMap::isEventEntry(entry)) {
        auto& slot = ColumnMap::isNoteEntry(entry) ? eventNotes : eventDates;
        slot[static_cast<size_t>(ColumnMap::eventOf(entry))] = &row.cells[other.cell];
        continue;
      }
      if (entry == kPurchaseDateColumn) {
        bottle.purchaseDate = readDate(cell, Deferred::Kind::PurchaseDate, 0);
        continue;
      }
      // Numbers read the same from the bytes as from their decoding.
      notes_.back().replaced += replacedIn(cell);
      const std::string_view number = wholeText(cell);
      setColumn(cellar_, bottle, entry, number);
      if (entry == kQuantityColumn) {
        const int64_t value = cellNumber(number);
        if (!quantityFits(value)) defer(Deferred::Kind::Quantity, bottle.quantity, number);
      }
    }
    if (tooLarge < cellCount) {
      failure_ = makeLogEntry(Message::BottleTooLarge, Record{recordNumber},
                              recordSize(row.cells[tooLarge].size(), 0), kMaxRecordSize);
      return false;
    }

    for (size_t j = 0; j < events; ++j) {
      const std::string_view* date = eventDates[j];
      const std::string_view* note = eventNotes[j];
      if ((date == nullptr || date->empty()) && (note == nullptr || note->empty())) continue;
      const auto event = static_cast<int32_t>(cellar_.events().size());
      const PackedDate when =
          date != nullptr ? readDate(*date, Deferred::Kind::EventDate, event) : PackedDate();
      const TextSpan text = note != nullptr ? storeText(*note) : TextSpan();
      cellar_.addEvent(when, text);
    }
    return true;
  }

  // Rewrites every text as Windows-1252 bytes into a new store, and counts
  // the '?' of each bottle.
  void decodeTexts() {
    std::string store;
    store.reserve(storeBytes_);
    const auto decode = [&](TextSpan& span, int32_t& replaced) {
      const std::string_view bytes = cellar_.text(span);
      const size_t offset = store.size();
      replaced += static_cast<int32_t>(utf8ToWindows1252(bytes.data(), bytes.size(), store));
      span = {static_cast<uint32_t>(offset), static_cast<uint32_t>(store.size() - offset)};
    };
    for (size_t b = 0; b < cellar_.bottles().size(); ++b) {
      Bottle& bottle = cellar_.bottles()[b];
      int32_t& replaced = notes_[b].replaced;
      for (TextSpan& span : bottle.texts) decode(span, replaced);
      for (uint32_t e = 0; e < bottle.eventCount; ++e) {
        decode(cellar_.events()[bottle.firstEvent + e].note, replaced);
      }
    }
    cellar_.replaceStore(std::move(store));
  }

  // Logs the bottle's messages in the order of its cells, then its '?'.
  void finishBottle(size_t b, CellDecoder& decoder, PackedDate::SlashOrder order, Log& log,
                    bool& changed) {
    Bottle& bottle = cellar_.bottles()[b];
    BottleNote& note = notes_[b];
    int32_t countedInThePass = 0;
    for (uint32_t d = note.firstDeferred; d < note.firstDeferred + note.deferredCount; ++d) {
      const Deferred& item = deferred_[d];
      const std::string_view cell = decoder.decode(
          std::string_view(deferredBytes_).substr(item.offset, item.size), countedInThePass);
      if (item.kind == Deferred::Kind::Quantity) {
        changed = true;
        log.add(Message::QuantityDoesNotFit, cell, Record{note.recordNumber}, item.value);
        continue;
      }
      PackedDate date;
      if (!validDate(cell, date, order)) {
        changed = true;
        log.add(Message::DateNotValid, cell, Record{note.recordNumber});
      }
      if (item.superseded) continue;
      if (item.kind == Deferred::Kind::PurchaseDate) {
        bottle.purchaseDate = date;
      } else {
        cellar_.events()[static_cast<size_t>(item.value)].date = date;
      }
    }
    if (note.replaced > 0) {
      changed = true;
      log.add(Message::CharactersReplaced, Record{note.recordNumber});
    }
  }

  PackedDate::SlashOrder slashOrder(Language language) const {
    using Order = PackedDate::SlashOrder;
    if (firstAbove12_ && !secondAbove12_) return Order::DayFirst;
    if (secondAbove12_ && !firstAbove12_) return Order::MonthFirst;
    if (map_.looksFrench()) return Order::DayFirst;
    if (map_.looksEnglish()) return Order::MonthFirst;
    return language == French ? Order::DayFirst : Order::MonthFirst;
  }

  void logHeader(bool decoded, Log& log) const {
    CellDecoder decoder(decoded ? Encoding::Utf8 : Encoding::Windows1252);
    for (size_t i = 0; i < headerCells_.size(); ++i) {
      if (map_.entry(static_cast<int32_t>(i)) != ColumnMap::kUnknown) continue;
      int32_t replaced = 0;
      const std::string_view name = decoder.decode(headerCells_[i], replaced);
      log.add(Message::ColumnNotFound, name);
    }
  }

  bool fail(const LogEntry& why, Log& log, CsvImportReport& report) {
    log.add(why);
    cellar_.clear();
    report = CsvImportReport();
    return false;
  }

  struct TextCell {
    uint32_t cell;
    TextField field;
  };
  struct OtherCell {
    uint32_t cell;
    int32_t entry;
  };

  TableRows& rows_;
  Cellar& cellar_;
  const Utf8Validator* validator_;
  std::optional<LogEntry> failure_;  // why the table can't give a cellar; none when it can
  bool headerRead_ = false;
  bool headerMapped_ = false;  // and at least one of its cells is known
  ColumnMap map_;
  std::vector<TextCell> textCells_;
  std::vector<OtherCell> otherCells_;
  bool textTwice_ = false;  // a text column is given more than once
  std::vector<std::string> headerCells_;
  int32_t rowsWithContent_ = 0;
  int32_t rowsLeftOut_ = 0;
  bool slashDates_ = false;
  bool firstAbove12_ = false;
  bool secondAbove12_ = false;
  std::vector<BottleNote> notes_;
  std::vector<Deferred> deferred_;
  std::string deferredBytes_;
  std::vector<RowMessage> messages_;
  std::vector<Candidate> tooLarge_;
  std::string scratch_;
  size_t storeBytes_ = 0;
  // Of the row being taken: no cell holds a NUL; the '?' of its decoding count.
  bool rowNulFree_ = false;
  bool countReplaced_ = true;
};

}  // namespace

bool importCsv(std::string_view bytes, Language language, Cellar& cellar, Log& log,
               CsvImportReport& report) {
  return importCsv(SharedBytes::copyOf(bytes), language, cellar, log, report);
}

bool importCsv(const SharedBytes& source, Language language, Cellar& cellar, Log& log,
               CsvImportReport& report) {
  const std::string_view bytes = source.view();
  SharedBytes kept = source;
  std::string_view text = bytes;
  std::string fromUtf16;
  Encoding encoding = Encoding::Windows1252;
  bool utf8Mark = false;
  if (const Utf16Order order = utf16OrderOf(bytes.data(), bytes.size()); order != Utf16Order::None) {
    appendUtf16AsUtf8(fromUtf16, bytes.data() + 2, bytes.size() - 2, order);
    kept = SharedBytes::adopt(std::move(fromUtf16));
    text = kept.view();
    encoding = Encoding::Utf16;
  } else if (bytes.starts_with(std::string_view(reinterpret_cast<const char*>(kUtf8ByteOrderMark),
                                                sizeof kUtf8ByteOrderMark))) {
    text.remove_prefix(sizeof kUtf8ByteOrderMark);
    utf8Mark = true;
  }

  Utf8Validator validator;
  Utf8Validator* const feeding = encoding == Encoding::Windows1252 ? &validator : nullptr;
  CsvRows rows(text, feeding);
  // Texts stay in the bytes until the encoding is known.
  cellar = Cellar(kept);
  TableImport import(rows, cellar, feeding);
  import.read();
  if (encoding == Encoding::Windows1252) {
    rows.feedRead();
    validator.finish();
    if (validator.valid() && (utf8Mark || validator.hasMultiByte())) encoding = Encoding::Utf8;
  }
  return import.finish(encoding, !text.empty(), language, log, report);
}

bool importSheet(const std::vector<std::vector<std::string>>& rowsUtf8, Language language,
                 Cellar& cellar, Log& log, CsvImportReport& report) {
  SheetRows rows(rowsUtf8);
  return importSheet(rows, language, cellar, log, report);
}

bool importSheet(TableRows& rows, Language language, Cellar& cellar, Log& log,
                 CsvImportReport& report) {
  TableImport import(rows, cellar);
  import.read();
  return import.finish(Encoding::Utf8, false, language, log, report);
}
