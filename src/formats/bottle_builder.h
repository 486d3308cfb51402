// Each bottle built from its row in one pass: cells decoded once, checked, stored, and their messages noted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "formats/csv_encoding.h"
#include "formats/csv_reader.h"
#include "formats/header_plan.h"
#include "formats/import_report.h"
#include "model/cellar.h"

// Dates are short: a loop beats a call to the library's search.
inline bool hasSlash(std::string_view cell) {
  for (const char c : cell) {
    if (c == '/') return true;
  }
  return false;
}

// Builds the bottles of one table into one cellar, whose source holds the
// rows' bytes where texts may stay. The plan and the report must outlive
// the builder.
class BottleBuilder {
 public:
  BottleBuilder(const HeaderPlan& plan, TextEncoding encoding, Cellar& cellar,
                ImportReport& report);

  // Adds the bottle of a taken row and notes its messages. False, with the
  // bottle added but not complete, when a cell is larger than any record:
  // cellTooLarge is then the size of a record holding only that cell (the
  // first such cell in the row's order).
  bool build(const TableRow& row, int32_t record, size_t& cellTooLarge);

  // The table's first bottles and events have left the cellar (see
  // RecordSpool): the notes keep numbering them from the table's start.
  void setAside(uint32_t bottles, uint32_t events) {
    asideBottles_ = bottles;
    asideEvents_ = events;
  }

  // Whether a cell of a date column was written with slashes, and which of
  // its two first numbers went past 12.
  bool slashDates() const { return slashDates_; }
  bool firstAbove12() const { return firstAbove12_; }
  bool secondAbove12() const { return secondAbove12_; }
  // Non-empty cells of unknown columns, and left cells of a column given
  // twice that differ from the one read, over all the rows built.
  int32_t cellsNotImported() const { return cellsNotImported_; }

 private:
  // A cell of the row up to its NUL; most rows have none to look for.
  std::string_view wholeText(std::string_view cell) const {
    return rowNulFree_ ? cell : upToNul(cell);
  }
  // The cell as the handheld stores it, its '?' counted.
  std::string_view decode(std::string_view cell, std::string& scratch) {
    return rowAscii_ ? cell : decodedCell(cell, encoding_, scratch, replaced_, strays_);
  }
  // What decoding changed in the row so far: a cell changed when it grows.
  int32_t alterations() const { return replaced_ + strays_; }
  // Inline, as the cells of a file are mostly texts.
  TextSpan storeText(std::string_view cell) {
    const int32_t before = alterations();
    const bool cut = noteNul(cell);
    const std::string_view bytes = decode(cell, scratch_);
    if (cut || before != alterations()) report_.cellChanged();
    return rowNulFree_ ? cellar_.storeNulFreeText(bytes) : cellar_.storeText(bytes);
  }
  // Most date cells have no slash: that is told inline.
  void noteSlashDate(std::string_view cell) {
    if (hasSlash(cell)) noteSlashDateCell(cell);
  }
  void noteSlashDateCell(std::string_view cell);
  // A date cell of the bottle: read now unless written with slashes.
  PackedDate readDate(std::string_view cell, uint32_t bottle, int32_t event);
  void readNumber(Bottle& bottle, int32_t column, std::string_view cell);
  // True when the cell holds a NUL, which cuts what it reads as.
  bool noteNul(std::string_view cell) {
    if (rowNulFree_ || cell.find('\0') == std::string_view::npos) return false;
    nulCut_ = true;
    return true;
  }
  // The row's texts; tooLarge: the first cell too large, if before it.
  void storeTexts(const TableRow& row, Bottle& bottle, size_t& tooLarge);
  void countCellsNotImported(const TableRow& row);

  const HeaderPlan& plan_;
  TextEncoding encoding_;
  Cellar& cellar_;
  ImportReport& report_;
  uint32_t asideBottles_ = 0;
  uint32_t asideEvents_ = 0;
  bool slashDates_ = false;
  bool firstAbove12_ = false;
  bool secondAbove12_ = false;
  int32_t cellsNotImported_ = 0;
  // Of the row being built.
  int32_t record_ = 0;
  bool rowNulFree_ = true;
  bool rowAscii_ = true;
  int32_t replaced_ = 0;
  int32_t strays_ = 0;
  bool nulCut_ = false;  // a cell read holds a NUL
  std::string scratch_;
  // Of each left cell of the plan, the copy the row's value is read from.
  static constexpr uint32_t kNoCopyRead = UINT32_MAX;
  std::vector<uint32_t> readCopies_;
};
