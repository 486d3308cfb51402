// The French and English column names of the CSV header, and the mapping of a header row to columns.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/text_string.h"

class PointerList;

enum Language : int32_t { French = 0, English = 1 };

// Process-wide: decides which names a header must use and which names the
// written header gets. Each conversion sets it first.
extern Language currentLanguage;

// Fills both tables once; later calls do nothing. The tables live until exit.
void fillColumnNames();
// The number of names in the French table: 18 once filled.
int32_t columnCount();
// The index of name in the table of currentLanguage, or -1.
int32_t findColumn(const TextString& name);
// False, and target unchanged, when the table has no entry at index.
bool columnName(int32_t index, TextString& target);

// Header cells "Date<j>" and "Note<j>" (j from 0 to 126, decimal, no sign,
// no leading zero) carry event j in either language.
constexpr int32_t kMaxEventCells = 127;

// What each cell of the last mapped header fills: a column index 0..17, an
// event cell (see eventEntry), or -1 for a name that is not known.
class ColumnMap {
 public:
  static constexpr int32_t kUnknown = -1;
  static constexpr int32_t kFirstEventEntry = 1000;

  static int32_t eventEntry(int32_t event, bool isNote) {
    return kFirstEventEntry + 2 * event + (isNote ? 1 : 0);
  }
  static bool isEventEntry(int32_t entry) { return entry >= kFirstEventEntry; }
  static int32_t eventOf(int32_t entry) { return (entry - kFirstEventEntry) / 2; }
  static bool isNoteEntry(int32_t entry) { return (entry - kFirstEventEntry) % 2 == 1; }

  int32_t size() const { return static_cast<int32_t>(entries.size()); }
  int32_t entry(int32_t cell) const {
    return cell >= 0 && cell < size() ? entries[static_cast<size_t>(cell)] : kUnknown;
  }

  std::vector<int32_t> entries;
  int32_t columnCells = 0;  // recognised cells that name a column
  int32_t eventCells = 0;   // recognised cells that carry an event
  int32_t highestEvent = -1;
};

using CsvRow = std::vector<TextString>;

// Replaces map with one entry per header cell, logs "The column '%s' can not
// be found. Ignoring." for each unknown cell, and returns the number of
// recognised cells (columns and events).
int32_t mapHeader(const CsvRow& header, ColumnMap& map);

// Appends a new bottle made from row to bottles (which takes it over): cell i
// goes to map entry i, left to right, so the rightmost of two cells for one
// column wins. Events are appended in ascending number; a number whose date
// and note cells are both empty adds none. Logs, for recordNumber, each
// quantity that does not fit 8 bits and each date cell that is not a valid
// date. The row must not have more cells than the map. Returns true.
bool addBottleFromRow(const CsvRow& row, PointerList& bottles, const ColumnMap& map,
                      int32_t recordNumber);
