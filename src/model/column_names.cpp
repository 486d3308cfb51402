// The two vocabularies of column names, header mapping and the building of a bottle from a row.
#include "column_names.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "foundation/log.h"
#include "foundation/pointer_list.h"
#include "model/bottle.h"
#include "model/column_access.h"

Language currentLanguage = French;

namespace {

constexpr const char* kFrenchNames[] = {
    "Quantite",     "Appelation",  "Cru",          "Type",         "Millesime",
    "Contenance",   "Region",      "A boire des",  "A boire jusqu'a", "Appreciation",
    "Classe",       "Producteur",  "Cepage",       "Date d'achat", "Lieu d'achat",
    "Prix",         "Casier",      "Commentaire"};
constexpr const char* kEnglishNames[] = {
    "Quantity",     "Appelation",  "Blend",        "Type",          "Vintage",
    "Capacity",     "Region",      "To drink from", "To drink to",  "Rating",
    "Classification", "Producer",  "Grape variety", "Purchase",     "Purchase by",
    "Price",        "Rack",        "Note"};
static_assert(std::size(kFrenchNames) == kColumnCount);
static_assert(std::size(kEnglishNames) == kColumnCount);

PointerList& table(Language language) {
  static PointerList french(releaseText, nullptr);
  static PointerList english(releaseText, nullptr);
  return language == English ? english : french;
}

// "Date<j>" or "Note<j>" with j in 0..126 written plainly; -1 otherwise.
int32_t eventEntryOf(const TextString& name) {
  const char* text = name.chars();
  bool isNote;
  if (std::strncmp(text, "Date", 4) == 0) {
    isNote = false;
  } else if (std::strncmp(text, "Note", 4) == 0) {
    isNote = true;
  } else {
    return ColumnMap::kUnknown;
  }
  const char* digits = text + 4;
  const size_t n = std::strlen(digits);
  if (n == 0 || n > 3 || (n > 1 && digits[0] == '0')) return ColumnMap::kUnknown;
  int32_t event = 0;
  for (size_t i = 0; i < n; ++i) {
    if (digits[i] < '0' || digits[i] > '9') return ColumnMap::kUnknown;
    event = event * 10 + (digits[i] - '0');
  }
  if (event >= kMaxEventCells) return ColumnMap::kUnknown;
  return ColumnMap::eventEntry(event, isNote);
}

void warnQuantity(const TextString& cell, int8_t stored, int32_t recordNumber) {
  const int64_t value = cellNumber(cell);
  if (value < -128 || value > 127) {
    logFormat("The quantity '%s' in the record #%d does not fit; %d is stored", cell.chars(),
              recordNumber, stored);
  }
}

// Parses a date cell as the purchase date is parsed, and warns when a
// non-empty cell is not a real date within the handheld's years.
PackedDate readDateCell(const TextString& cell, int32_t recordNumber) {
  PackedDate date;
  if (cell.empty()) return date;
  PackedDate::Fields fields;
  const bool parsed = date.parse(cell, &fields);
  if (!parsed || fields.day < 1 || fields.day > 31 || fields.month < 1 || fields.month > 12 ||
      fields.year < 1900 || fields.year > 2027) {
    logFormat("The date '%s' in the record #%d is not a valid date", cell.chars(), recordNumber);
  }
  return date;
}

}  // namespace

void fillColumnNames() {
  if (table(French).count() > 0) return;
  for (const char* name : kFrenchNames) table(French).add(new TextString(name));
  for (const char* name : kEnglishNames) table(English).add(new TextString(name));
}

int32_t columnCount() { return table(French).count(); }

int32_t findColumn(const TextString& name) {
  const PointerList& names = table(currentLanguage);
  for (int32_t i = 0; i < columnCount(); ++i) {
    const auto* entry = static_cast<const TextString*>(names.get(i));
    if (entry != nullptr && equals(*entry, name)) return i;
  }
  return -1;
}

bool columnName(int32_t index, TextString& target) {
  const auto* name = static_cast<const TextString*>(table(currentLanguage).get(index));
  if (name == nullptr) return false;
  target.assign(*name);
  return true;
}

int32_t mapHeader(const CsvRow& header, ColumnMap& map) {
  map = ColumnMap();
  map.entries.assign(header.size(), ColumnMap::kUnknown);
  for (size_t i = 0; i < header.size(); ++i) {
    int32_t entry = findColumn(header[i]);
    if (entry >= 0) {
      ++map.columnCells;
    } else if ((entry = eventEntryOf(header[i])) != ColumnMap::kUnknown) {
      ++map.eventCells;
      map.highestEvent = std::max(map.highestEvent, ColumnMap::eventOf(entry));
    } else {
      logFormat("The column '%s' can not be found. Ignoring.", header[i].chars());
    }
    map.entries[i] = entry;
  }
  return map.columnCells + map.eventCells;
}

bool addBottleFromRow(const CsvRow& row, PointerList& bottles, const ColumnMap& map,
                      int32_t recordNumber) {
  auto* bottle = new Bottle;
  // Per event: the winning (rightmost) date and note cells.
  const auto events = static_cast<size_t>(map.highestEvent + 1);
  const TextString* eventDates[kMaxEventCells];
  const TextString* eventNotes[kMaxEventCells];
  std::fill_n(eventDates, events, nullptr);
  std::fill_n(eventNotes, events, nullptr);

  for (size_t i = 0; i < row.size(); ++i) {
    const int32_t entry = map.entry(static_cast<int32_t>(i));
    const TextString& cell = row[i];
    if (entry == ColumnMap::kUnknown) continue;
    if (ColumnMap::isEventEntry(entry)) {
      auto& slot = ColumnMap::isNoteEntry(entry) ? eventNotes : eventDates;
      slot[static_cast<size_t>(ColumnMap::eventOf(entry))] = &cell;
      continue;
    }
    if (entry == kPurchaseDateColumn) {
      bottle->purchaseDate = readDateCell(cell, recordNumber);
      continue;
    }
    setColumn(*bottle, entry, cell);
    if (entry == kQuantityColumn) warnQuantity(cell, bottle->quantity, recordNumber);
  }

  for (size_t j = 0; j < events; ++j) {
    const TextString* date = eventDates[j];
    const TextString* note = eventNotes[j];
    if ((date == nullptr || date->empty()) && (note == nullptr || note->empty())) continue;
    bottle->appendEvent(note != nullptr ? note->chars() : "");
    if (date != nullptr) {
      bottle->event(bottle->events.count() - 1)->date = readDateCell(*date, recordNumber);
    }
  }

  bottles.add(bottle);
  return true;
}
