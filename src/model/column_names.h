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

// What one header cell fills: a column, event j's date or note, or nothing.
struct CellRole {
  enum class Kind : uint8_t { Unknown, Column, EventDate, EventNote };

  Kind kind = Kind::Unknown;
  // The column (0..17) or the event (0..126).
  int16_t index = 0;

  static constexpr CellRole column(int32_t c) { return {Kind::Column, static_cast<int16_t>(c)}; }
  static constexpr CellRole eventDate(int32_t j) { return {Kind::EventDate, static_cast<int16_t>(j)}; }
  static constexpr CellRole eventNote(int32_t j) { return {Kind::EventNote, static_cast<int16_t>(j)}; }

  bool isKnown() const { return kind != Kind::Unknown; }
  bool isEvent() const { return kind == Kind::EventDate || kind == Kind::EventNote; }
  bool isColumn(int32_t c) const { return kind == Kind::Column && index == c; }
  bool operator==(const CellRole&) const = default;
};

// The role of each cell of a mapped header.
class ColumnMap {
 public:
  int32_t size() const { return static_cast<int32_t>(roles.size()); }
  // Unknown past the header's cells.
  CellRole role(int32_t cell) const {
    return cell >= 0 && cell < size() ? roles[static_cast<size_t>(cell)] : CellRole();
  }
  int32_t recognised() const { return columnCells + eventCells; }
  // Dates written with slashes read day first when the header is French.
  bool looksFrench() const { return frenchOnlyCells > englishOnlyCells; }
  bool looksEnglish() const { return englishOnlyCells > frenchOnlyCells; }

  std::vector<CellRole> roles;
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

// The role that a header cell names in either language.
CellRole roleOfHeaderCell(std::string_view cell);

// Replaces map with one role per header cell, in either language whatever
// the language in use, and returns the number of recognised cells (columns
// and events). Logs nothing: unknown cells are those of an Unknown role.
int32_t mapHeader(const std::vector<std::string_view>& header, ColumnMap& map);
