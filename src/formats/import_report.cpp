// The rows' messages in file order, their slash dates read once the whole file has decided the order.
#include "import_report.h"

#include "foundation/log.h"
#include "formats/record_spool.h"
#include "model/column_names.h"

// Gathers notes about a table's rows as they are read, then logs them in one pass once the order
// of slash dates is known. Each note points into one shared text buffer for the cell it quotes, so
// a cell need not outlive the call that noted it. Callers take size() before a bottle's notes and
// hand it back later, to put messages ahead of those notes or to supersede its purchase dates.
// tell parses each slash date through readDateCell, which wants both a successful parse and fields
// in range, then stores it in the spool or the cellar.
bool readDateCell(std::string_view cell, PackedDate& date, PackedDate::SlashOrder order) {
  PackedDate::Fields fields;
  const bool parsed = date.parse(cell, &fields, order);
  return parsed && PackedDate::inRange(fields);
}

void ImportReport::add(Kind kind, int32_t record, int64_t first, int32_t second,
                       std::string_view cell) {
  // The offset is the buffer's size before the cell is appended, so the append has to come second:
  // with 3 bytes held, a 4-byte cell gets offset 3 and size 4.
  notes_.push_back({kind, record, first, second, false, static_cast<uint32_t>(cells_.size()),
                    static_cast<uint32_t>(cell.size())});
  cells_.append(cell);
}

bool ImportReport::keep(Kind more, RowCount& count) {
  if (count.kept < kKeptRows) {
    ++count.kept;
    return true;
  }
  // Only the first row over the limit leaves a note, which holds no count because tell reads the
  // final one from the RowCount. With 1003 empty rows, 1000 are kept, row 1001 adds the note, and
  // more ends at 3.
  if (count.more++ == 0) add(more, 0, 0, 0, {});
  return false;
}

void ImportReport::emptyRow(int32_t record) {
  if (keep(Kind::MoreEmptyRows, empty_)) add(Kind::EmptyRow, record, 0, 0, {});
}

void ImportReport::leftOutRow(int32_t record, size_t cells, int32_t expected) {
  if (keep(Kind::MoreLeftOutRows, leftOut_)) {
    add(Kind::LeftOutRow, record, static_cast<int64_t>(cells), expected, {});
  }
}

void ImportReport::quantityTooLarge(int32_t record, std::string_view cell, int32_t stored) {
  add(Kind::QuantityTooLarge, record, stored, 0, cell);
}

void ImportReport::invalidDate(int32_t record, std::string_view cell) {
  add(Kind::InvalidDate, record, 0, 0, cell);
}

void ImportReport::slashDate(int32_t record, uint32_t bottle, int32_t event, std::string_view cell,
                             bool cellCounted) {
  add(Kind::SlashDate, record, bottle, event, cell);
  // add leaves counted false, so it is set on the note just appended.
  notes_.back().counted = cellCounted;
}

// Notes change kind instead of being erased, so an unreadable date is still logged and counted but
// no longer stored. Event dates, whose second is 0 or more, are left alone.
void ImportReport::supersedePurchaseDates(size_t note) {
  for (size_t n = note; n < notes_.size(); ++n) {
    if (notes_[n].kind == Kind::SlashDate && notes_[n].second < 0) {
      notes_[n].kind = Kind::SupersededSlashDate;
    }
  }
}

// Later notes move up by one, so positions past at that a caller holds go stale. Of several notes
// inserted at the same place, the last inserted is told first. The text buffer is untouched, which
// keeps the other notes' offsets right.
void ImportReport::insert(size_t at, Kind kind, int32_t record) {
  notes_.insert(notes_.begin() + static_cast<std::ptrdiff_t>(at),
                Note{kind, record, 0, 0, false, static_cast<uint32_t>(cells_.size()), 0});
}

void ImportReport::repeatedHeader(int32_t record) {
  if (keep(Kind::MoreRepeatedHeaders, headers_)) {
    add(Kind::RepeatedHeader, record, 0, 0, {});
  }
}

void ImportReport::numberNotStored(int32_t record, int32_t column, std::string_view cell) {
  add(Kind::NumberNotStored, record, column, 0, cell);
}

void ImportReport::numberReadAs(int32_t record, int32_t column, std::string_view cell,
                                int64_t number) {
  // The number takes first, the 64-bit field, and the column goes in second; numberNotStored keeps
  // its column in first.
  add(Kind::NumberReadAs, record, number, column, cell);
}

void ImportReport::replacedCharacters(int32_t record, size_t note) {
  insert(note, Kind::ReplacedCharacters, record);
}

void ImportReport::nulCharacter(int32_t record, size_t note) {
  insert(note, Kind::NulCharacter, record);
}

void ImportReport::notUtf8(int32_t record, size_t note) { insert(note, Kind::NotUtf8, record); }

void ImportReport::cellsPastHeader(int32_t record, size_t cells) {
  add(Kind::CellsPastHeader, record, static_cast<int64_t>(cells), 0, {});
}

int32_t ImportReport::tell(PackedDate::SlashOrder order, Cellar& cellar, Log& log,
                           RecordSpool* setAside) const {
  // Without a spool both counts are 0, so every index below falls to the cellar unshifted.
  const uint32_t asideBottles = setAside != nullptr ? setAside->bottles() : 0;
  const uint32_t asideEvents = setAside != nullptr ? setAside->events() : 0;
  int32_t changed = changedCells_;
  for (const Note& note : notes_) {
    const std::string_view cell(cells_.data() + note.offset, note.size);
    switch (note.kind) {
      case Kind::EmptyRow:
        log.add(Message::CsvRecordEmpty, Record{note.record});
        break;
      case Kind::LeftOutRow:
        log.add(Message::WrongValueCount, note.first, Record{note.record}, note.second);
        break;
      case Kind::MoreEmptyRows:
        log.add(Message::MoreRowsEmpty, empty_.more);
        break;
      case Kind::MoreLeftOutRows:
        log.add(Message::MoreRowsLeftOut, leftOut_.more);
        break;
      case Kind::MoreRepeatedHeaders:
        log.add(Message::MoreRowsRepeatHeader, headers_.more);
        break;
      case Kind::QuantityTooLarge:
        log.add(Message::QuantityDoesNotFit, cell, Record{note.record}, note.first);
        break;
      case Kind::InvalidDate:
        log.add(Message::DateNotValid, cell, Record{note.record});
        break;
      case Kind::SlashDate:
      case Kind::SupersededSlashDate: {
        PackedDate date;
        if (!readDateCell(cell, date, order)) {
          // A superseded date is counted here too, before the break that skips its storing.
          if (!note.counted) ++changed;
          log.add(Message::DateNotValid, cell, Record{note.record});
        }
        if (note.kind == Kind::SupersededSlashDate) break;
        const auto bottle = static_cast<uint32_t>(note.first);
        // Bottle and event indexes run over the whole table, set-aside ones first. With 100
        // bottles aside, bottle 103 is the cellar's bottle 3; with 240 events aside, event 250 is
        // its event 10. A date that failed to read is stored as well, as the parse left it.
        if (bottle < asideBottles) {
          setAside->setDate(bottle, note.second, date);
        } else if (note.second >= 0) {
          cellar.events()[static_cast<size_t>(note.second) - asideEvents].date = date;
        } else {
          cellar.bottles()[bottle - asideBottles].purchaseDate = date;
        }
        break;
      }
      case Kind::ReplacedCharacters:
        log.add(Message::CharactersReplaced, Record{note.record});
        break;
      case Kind::NumberNotStored:
        log.add(Message::NumberNotStored, columnName(static_cast<int32_t>(note.first), language_),
                cell, Record{note.record});
        break;
      case Kind::NumberReadAs:
        log.add(Message::NumberReadAs, columnName(note.second, language_), cell,
                Record{note.record}, note.first);
        break;
      case Kind::NulCharacter:
        log.add(Message::NulCharacter, Record{note.record});
        break;
      case Kind::NotUtf8:
        log.add(Message::RecordNotUtf8, Record{note.record});
        break;
      case Kind::RepeatedHeader:
        log.add(Message::HeaderRepeated, Record{note.record});
        break;
      case Kind::CellsPastHeader:
        log.add(Message::CellsPastHeader, Record{note.record}, note.first);
        break;
    }
  }
  return changed;
}
