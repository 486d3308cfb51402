// A bottle from its row: texts first in a loop of their own, then numbers, dates and events.
#include "bottle_builder.h"

#include <algorithm>

#include "formats/bottle_record.h"
#include "model/column_access.h"
#include "model/fields.h"

namespace {

// Dates are short: a loop beats a call to the library's search.
bool hasSlash(std::string_view cell) {
  for (const char c : cell) {
    if (c == '/') return true;
  }
  return false;
}

bool isDate(CellRole role) {
  return role.kind == CellRole::Kind::EventDate || role.isColumn(kPurchaseDateColumn);
}

}  // namespace

BottleBuilder::BottleBuilder(const HeaderPlan& plan, TextEncoding encoding, Cellar& cellar,
                             ImportReport& report)
    : plan_(plan),
      encoding_(encoding),
      cellar_(cellar),
      report_(report) {}

std::string_view BottleBuilder::decode(std::string_view cell, std::string& scratch) {
  return rowAscii_ ? cell : decodedCell(cell, encoding_, scratch, replaced_);
}

TextSpan BottleBuilder::storeText(std::string_view cell) {
  const std::string_view bytes = decode(cell, scratch_);
  return rowNulFree_ ? cellar_.storeNulFreeText(bytes) : cellar_.storeText(bytes);
}

void BottleBuilder::noteSlashDate(std::string_view cell) {
  cell = upToNul(cell);
  if (!hasSlash(cell)) return;
  PackedDate date;
  PackedDate::Fields fields;
  if (!date.parse(cell, &fields) || !fields.slashed) return;
  slashDates_ = true;
  if (fields.first > 12) firstAbove12_ = true;
  if (fields.second > 12) secondAbove12_ = true;
}

PackedDate BottleBuilder::readDate(std::string_view cell, uint32_t bottle, int32_t event) {
  const std::string_view text = upToNul(decode(cell, scratch_));
  PackedDate date;
  if (text.empty()) return date;
  // Their order is known only at the end of the file.
  if (hasSlash(text)) {
    report_.slashDate(record_, bottle, event, text);
    return date;
  }
  if (!readDateCell(text, date, PackedDate::SlashOrder::MonthFirst)) {
    report_.invalidDate(record_, text);
  }
  return date;
}

void BottleBuilder::readNumber(Bottle& bottle, int32_t column, std::string_view cell) {
  const std::string_view number = upToNul(decode(cell, scratch_));
  setColumn(cellar_, bottle, column, number);
  if (column != kQuantityColumn) return;
  const int64_t value = cellNumber(number);
  if (!quantityFits(value)) report_.quantityTooLarge(record_, number, bottle.quantity);
}

bool BottleBuilder::build(const CsvRow& row, int32_t record, size_t& cellTooLarge) {
  Bottle& bottle = cellar_.addBottle();
  const auto index = static_cast<uint32_t>(cellar_.bottles().size() - 1);
  record_ = record;
  rowNulFree_ = !row.holdsNul();
  rowAscii_ = encoding_ == TextEncoding::Windows1252 || row.isAscii();
  replaced_ = 0;
  const size_t firstNote = report_.size();
  const size_t cellCount = row.cells.size();
  // The first cell too large for any record, in the row's order.
  size_t tooLarge = cellCount;

  // Texts tell nothing, so they go first, in a loop of their own: one
  // branch on each cell's kind would mostly be mispredicted.
  for (const HeaderPlan::TextCell& text : plan_.texts) {
    if (text.cell >= cellCount) break;
    const std::string_view cell = row.cells[text.cell];
    if (cell.size() > kMaxRecordSize) {
      tooLarge = std::min<size_t>(tooLarge, text.cell);
      continue;
    }
    bottle.texts[static_cast<size_t>(text.field)] = storeText(cell);
  }

  // Per event: the rightmost date and note cells.
  const auto events = static_cast<size_t>(plan_.events);
  const std::string_view* eventDates[kMaxEventCells];
  const std::string_view* eventNotes[kMaxEventCells];
  for (size_t j = 0; j < events; ++j) eventDates[j] = eventNotes[j] = nullptr;
  for (const HeaderPlan::OtherCell& other : plan_.others) {
    if (other.cell >= cellCount) break;
    const std::string_view& cell = row.cells[other.cell];
    if (cell.size() > kMaxRecordSize) {
      tooLarge = std::min<size_t>(tooLarge, other.cell);
      continue;
    }
    const CellRole role = other.role;
    // Every date cell counts for the order of slash dates, also one that a
    // later cell of its column replaces.
    if (isDate(role)) noteSlashDate(cell);
    if (role.isEvent()) {
      auto& slot = role.kind == CellRole::Kind::EventNote ? eventNotes : eventDates;
      slot[static_cast<size_t>(role.index)] = &cell;
    } else if (role.index == kPurchaseDateColumn) {
      report_.supersedePurchaseDates(firstNote);
      bottle.purchaseDate = readDate(cell, index, -1);
    } else {
      readNumber(bottle, role.index, cell);
    }
  }
  if (tooLarge < cellCount) {
    cellTooLarge = recordSize(row.cells[tooLarge].size(), 0);
    return false;
  }

  for (size_t j = 0; j < events; ++j) {
    const std::string_view* date = eventDates[j];
    const std::string_view* note = eventNotes[j];
    if ((date == nullptr || date->empty()) && (note == nullptr || note->empty())) continue;
    const auto event = static_cast<int32_t>(cellar_.events().size());
    const PackedDate when = date != nullptr ? readDate(*date, index, event) : PackedDate();
    const TextSpan text = note != nullptr ? storeText(*note) : TextSpan();
    cellar_.addEvent(when, text);
  }
  if (replaced_ > 0) report_.replacedCharacters(record);
  return true;
}
