// Turns the cells both readers find into the rows readSpreadsheet delivers, within its bounds.
#pragma once

#include <cstdint>
#include <string>

#include "spreadsheet/spreadsheet.h"

// Collects one row at a time: trailing empty cells and rows are dropped, a
// run of empty rows between rows with content gives one empty row, repeats
// are expanded only while they stay within the bounds.
class RowAssembler {
 public:
  explicit RowAssembler(const SheetRowSink& sink) : sink_(sink) {}

  // Puts cell at column (0-based) of the current row, `repeat` times over;
  // the columns before it that were not set stay empty. Columns must rise.
  bool setCell(int64_t column, SheetCell cell, int64_t repeat = 1);
  // Ends the current row, which the file repeats `repeat` times.
  bool endRow(int64_t repeat = 1);

  // The sink asked to stop, or an error happened: no more cells are wanted.
  bool done() const { return done_; }
  const std::string& error() const { return error_; }

 private:
  bool fail(std::string reason);
  bool deliver(const SheetRow& row);

  const SheetRowSink& sink_;
  SheetRow row_;
  int32_t delivered_ = 0;
  uint64_t rowBytes_ = 0;    // of the current row, as SheetCells and their texts
  uint64_t totalBytes_ = 0;  // of the rows delivered
  bool blankRun_ = false;
  bool done_ = false;
  std::string error_;
};
