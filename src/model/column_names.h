// The French and English column names of the CSV header, and the mapping of a header row to columns.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "model/fields.h"

// The name of column (0..17) in a language.
inline const char* columnName(int32_t column, Language language) {
  return fieldOfColumn(column).name(language);
}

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
  int32_t recognised() const { return columnCells + eventCells; }
  // Dates written with slashes read day first when the header is French.
  bool looksFrench() const { return frenchOnlyCells > englishOnlyCells; }
  bool looksEnglish() const { return englishOnlyCells > frenchOnlyCells; }

  std::vector<int32_t> entries;
  int32_t columnCells = 0;  // recognised cells that name a column
  int32_t eventCells = 0;   // recognised cells that carry an event
  int32_t highestEvent = -1;
  // Cells whose name belongs to one language only ("Appelation", "Type" and
  // "Region" are the same in both).
  int32_t frenchOnlyCells = 0;
  int32_t englishOnlyCells = 0;
};

// A header cell as names are compared: a leading byte-order mark (UTF-8
// bytes) and enclosing double quotes removed, spaces at both ends trimmed,
// ASCII letters in lower case, accented Latin letters (Windows-1252 bytes or
// UTF-8) as their base letter, and the quote marks of typewriters and
// typesetters (’ ‘ `) as '. Other bytes stay as they are.
std::string foldHeaderName(std::string_view cell);

// The column that a header cell names in either language, or -1.
int32_t findColumnInAnyLanguage(std::string_view cell);

// Replaces map with one entry per header cell, in either language whatever
// the language in use, and returns the number of recognised cells (columns
// and events). Logs nothing: unknown cells are those mapped to kUnknown.
int32_t mapHeader(const std::vector<std::string_view>& header, ColumnMap& map);
