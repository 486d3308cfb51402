// Turns the cells both readers find into the rows a SheetReader gives, one at a time, within its bounds.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "spreadsheet/spreadsheet.h"

// Collects one row at a time and holds it until taken: trailing empty cells
// are dropped; empty rows are given one by one, but only once a row with
// content follows them, so that those at a sheet's end are never given;
// a repeated row is given once per repetition.
class RowAssembler {
 public:
  // Puts cell at column (0-based) of the current row, `repeat` times over;
  // the columns before it that were not set stay empty. Columns must rise.
  bool setCell(int64_t column, SheetCell cell, int64_t repeat = 1);
  // Ends the current row, which the file repeats `repeat` times.
  bool endRow(int64_t repeat = 1);
  // Rows the file leaves out, which are empty.
  bool skipRows(int64_t count) { return endRow(count); }

  // Rows are waiting to be taken; the reader stops until they are.
  bool ready() const { return blanksWaiting_ > 0 || repeatsWaiting_ > 0; }
  // The next waiting row, and its number in the sheet (1 the first).
  void take(SheetRow& row, int64_t& number);
  // For the next sheet; the room of the texts given before is kept.
  void reset() {
    std::vector<std::string> spare = std::move(spare_);
    *this = RowAssembler();
    spare_ = std::move(spare);
  }
  // An empty text with the room of one given before, so that a cell's text
  // is copied without allocating it again for every row.
  std::string spareText();

  bool failed() const { return !error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string reason);
  // Empties row, keeping the room its texts grew.
  void recycle(SheetRow& row);

  SheetRow row_;
  uint64_t rowBytes_ = 0;  // of the current row, as SheetCells and their texts
  int64_t blanks_ = 0;     // empty rows since the last one with content
  int64_t rows_ = 0;       // rows of the sheet up to the last one waiting
  int64_t given_ = 0;      // rows given so far
  int64_t blanksWaiting_ = 0;
  int64_t repeatsWaiting_ = 0;
  SheetRow waiting_;
  std::vector<std::string> spare_;
  std::string error_;
};
