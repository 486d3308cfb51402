// A bottle from its row: texts first in a loop of their own, then numbers, dates and events.
#include "bottle_builder.h"

#include <algorithm>
#include <cstdint>

#include "formats/bottle_record.h"
#include "model/column_access.h"
#include "model/fields.h"

namespace {

bool isDate(CellRole role) {
  return role.kind == CellRole::Kind::EventDate || role.isColumn(kPurchaseDateColumn);
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A whole number as spreadsheets write one: spaces around it, a sign, and
// maybe a fraction of one zero ("12.0", "12,0"). Far beyond 32 bits, value
// saturates, as cellNumber does. False for an empty cell too.
bool readWholeNumber(std::string_view text, int64_t& value) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  if (end - begin >= 2 && text[end - 1] == '0' && (text[end - 2] == '.' || text[end - 2] == ',')) {
    end -= 2;
  }
  const bool negative = begin < end && text[begin] == '-';
  size_t i = begin < end && (negative || text[begin] == '+') ? begin + 1 : begin;
  if (i == end) return false;
  constexpr int64_t kCeiling = int64_t{1} << 40;
  int64_t number = 0;
  for (; i < end; ++i) {
    if (text[i] < '0' || text[i] > '9') return false;
    if (number < kCeiling) number = number * 10 + (text[i] - '0');
  }
  value = negative ? -number : number;
  return true;
}

// A letter of Windows-1252: ASCII's, the accented ones, and Š Œ Ž š œ ž Ÿ.
bool isLetter(char c) {
  const auto byte = static_cast<uint8_t>(c);
  if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z')) return true;
  if (byte >= 0xC0) return byte != 0xD7 && byte != 0xF7;
  return byte == 0x8A || byte == 0x8C || byte == 0x8E || byte == 0x9A || byte == 0x9C ||
         byte == 0x9E || byte == 0x9F;
}

// "12 bouteilles", "2004 env.": the text up to the end of its first word,
// when blanks and then a letter follow it. The word may still be no number.
bool firstWordBeforeWords(std::string_view text, std::string_view& word) {
  size_t begin = 0;
  while (begin < text.size() && isBlank(text[begin])) ++begin;
  size_t end = begin;
  while (end < text.size() && !isBlank(text[end])) ++end;
  size_t next = end;
  while (next < text.size() && isBlank(text[next])) ++next;
  if (end == begin || next == end || next == text.size() || !isLetter(text[next])) return false;
  word = text.substr(0, end);
  return true;
}

// The marks of a wine without vintage: "NV", "N.V.", "SA", "NM", in any case.
bool isNoVintage(std::string_view text) {
  while (!text.empty() && isBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && isBlank(text.back())) text.remove_suffix(1);
  std::string upper(text.substr(0, 4));
  if (upper.size() != text.size()) return false;
  for (char& c : upper) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return upper == "NV" || upper == "N.V." || upper == "SA" || upper == "NM";
}

}  // namespace

BottleBuilder::BottleBuilder(const HeaderPlan& plan, TextEncoding encoding, Cellar& cellar,
                             ImportReport& report)
    : plan_(plan),
      encoding_(encoding),
      cellar_(cellar),
      report_(report) {}

void BottleBuilder::noteSlashDateCell(std::string_view cell) {
  cell = wholeText(cell);
  if (!hasSlash(cell)) return;
  PackedDate date;
  PackedDate::Fields fields;
  if (!date.parse(cell, &fields) || !fields.slashed) return;
  slashDates_ = true;
  if (fields.first > 12) firstAbove12_ = true;
  if (fields.second > 12) secondAbove12_ = true;
}

PackedDate BottleBuilder::readDate(std::string_view cell, uint32_t bottle, int32_t event) {
  const int32_t before = alterations();
  const bool cut = noteNul(cell);
  const std::string_view text = wholeText(decode(cell, scratch_));
  const bool changed = cut || before != alterations();
  if (changed) report_.cellChanged();
  PackedDate date;
  if (text.empty()) return date;
  // Their order is known only at the end of the file.
  if (hasSlash(text)) {
    report_.slashDate(record_, bottle, event, text, changed);
    return date;
  }
  if (!readDateCell(text, date, PackedDate::SlashOrder::MonthFirst)) {
    report_.invalidDate(record_, text);
    if (!changed) report_.cellChanged();
  }
  return date;
}

void BottleBuilder::readNumber(Bottle& bottle, int32_t column, std::string_view cell) {
  const int32_t before = alterations();
  bool changed = noteNul(cell);
  const std::string_view number = wholeText(decode(cell, scratch_));
  changed = changed || before != alterations();
  const Field& field = fieldOfColumn(column);
  const bool vintage = field.year == &Bottle::vintage;
  int64_t value = 0;
  bool whole = readWholeNumber(number, value);
  std::string_view word;
  // A number followed by words is the number the user meant, and told.
  if (!whole && firstWordBeforeWords(number, word) && readWholeNumber(word, value)) {
    whole = true;
    report_.numberReadAs(record_, column, number, value);
    changed = true;
  }
  if (!whole) {
    const bool told = !isEmptyCell(number) && (!vintage || !isNoVintage(number));
    if (told) {
      report_.numberNotStored(record_, column, number);
      changed = true;
    }
    setColumn(cellar_, bottle, column, {});
  } else if (field.kind == FieldKind::Quantity) {
    bottle.quantity = quantityOf(value);
    if (!quantityFits(value)) {
      report_.quantityTooLarge(record_, number, bottle.quantity);
      changed = true;
    }
  } else {
    // A year that would not read back as written is none; 0, what an
    // empty drinking year holds, is taken as such.
    const int16_t year = yearOf(value, vintage);
    const bool emptyDrinkYear = !vintage && value == 0;
    if (value < INT16_MIN || value > INT16_MAX || (Bottle::isEmptyYear(year) && !emptyDrinkYear)) {
      report_.numberNotStored(record_, column, number);
      changed = true;
      setColumn(cellar_, bottle, column, {});
    } else {
      bottle.*field.year = year;
    }
  }
  if (changed) report_.cellChanged();
}

void BottleBuilder::countCellsNotImported(const TableRow& row) {
  const size_t cellCount = row.cells.size();
  for (const uint32_t cell : plan_.unknownCells) {
    if (cell >= cellCount) break;
    if (!isEmptyCell(row.cells[cell])) ++cellsNotImported_;
  }
  // Right to left, so that each copy knows the one read after it: the
  // rightmost copy the row reaches. A left cell read itself is imported.
  const std::vector<HeaderPlan::LeftCell>& lefts = plan_.leftCells;
  readCopies_.resize(lefts.size());
  for (size_t k = lefts.size(); k-- > 0;) {
    const HeaderPlan::LeftCell& left = lefts[k];
    uint32_t read = kNoCopyRead;
    if (left.next < cellCount) {
      const uint32_t further = left.nextLeft >= 0 ? readCopies_[static_cast<size_t>(left.nextLeft)] : kNoCopyRead;
      read = further != kNoCopyRead ? further : left.next;
    }
    readCopies_[k] = read;
    if (left.cell >= cellCount || read == kNoCopyRead) continue;
    const std::string_view cell = row.cells[left.cell];
    if (!isEmptyCell(cell) && cell != row.cells[read]) ++cellsNotImported_;
  }
}

// Texts tell nothing, so they go first, in a loop of their own: one branch
// on each cell's kind would mostly be mispredicted.
void BottleBuilder::storeTexts(const TableRow& row, Bottle& bottle, size_t& tooLarge) {
  const size_t cellCount = row.cells.size();
  for (const HeaderPlan::TextCell& text : plan_.texts) {
    if (text.cell >= cellCount) break;
    const std::string_view cell = row.cells[text.cell];
    if (cell.size() > kMaxRecordSize) {
      tooLarge = std::min<size_t>(tooLarge, text.cell);
      continue;
    }
    bottle.texts[static_cast<size_t>(text.field)] = storeText(cell);
  }
}

bool BottleBuilder::build(const TableRow& row, int32_t record, size_t& cellTooLarge) {
  Bottle& bottle = cellar_.addBottle();
  const auto index = asideBottles_ + static_cast<uint32_t>(cellar_.bottles().size() - 1);
  record_ = record;
  rowNulFree_ = !row.holdsNul();
  rowAscii_ = encoding_ == TextEncoding::Windows1252 || row.isAscii();
  replaced_ = 0;
  strays_ = 0;
  nulCut_ = false;
  const size_t firstNote = report_.size();
  const size_t cellCount = row.cells.size();
  // The first cell too large for any record, in the row's order.
  size_t tooLarge = cellCount;

  storeTexts(row, bottle, tooLarge);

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
    const auto event = static_cast<int32_t>(asideEvents_ + cellar_.events().size());
    const PackedDate when = date != nullptr ? readDate(*date, index, event) : PackedDate();
    const TextSpan text = note != nullptr ? storeText(*note) : TextSpan();
    cellar_.addEvent(when, text);
  }
  countCellsNotImported(row);
  if (nulCut_) report_.nulCharacter(record, firstNote);
  if (replaced_ > 0) report_.replacedCharacters(record, firstNote);
  if (strays_ > 0) report_.notUtf8(record, firstNote);
  return true;
}
