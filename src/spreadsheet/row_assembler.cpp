/*
 * Builds one row at a time from cells given left to right and passes it to a sink. setCell fills
 * the gaps and copies repeated cells; endRow delivers the row as often as asked and clears it.
 * Once a limit is passed or the sink declines, done_ makes both refuse further work.
 */
#include "spreadsheet/row_assembler.h"

#include <utility>

namespace {
constexpr const char* kTooBig = "the sheet's cells come to more than 256 MB";
}

bool RowAssembler::fail(std::string reason) {
  // The first reason stays; later ones are dropped.
  if (!done_) error_ = std::move(reason);
  done_ = true;
  return false;
}

bool RowAssembler::setCell(int64_t column, SheetCell cell, int64_t repeat) {
  if (done_) return false;
  if (cell.text.empty() && !cell.isDate) return true;  // empty cells only count once filled past
  if (column < static_cast<int64_t>(row_.size())) return fail("the cells of a row are out of order");
  if (column + repeat > kMaxSheetColumns) {
    return fail("a row has content past column " + std::to_string(kMaxSheetColumns));
  }
  // Counted before anything is allocated, gap included: with 2 cells held, column 5 and repeat 3
  // add 6 cells and 3 texts.
  rowBytes_ += static_cast<uint64_t>(column + repeat - static_cast<int64_t>(row_.size())) *
                  sizeof(SheetCell) +
              static_cast<uint64_t>(repeat) * cell.text.size();
  if (totalBytes_ + rowBytes_ > kMaxSheetBytes) return fail(kTooBig);
  row_.resize(static_cast<size_t>(column));
  for (int64_t i = 1; i < repeat; ++i) row_.push_back(cell);
  row_.push_back(std::move(cell));
  return true;
}

bool RowAssembler::deliver(const SheetRow& row) {
  if (delivered_ >= kMaxSheetRows) {
    return fail("the sheet has more than " + std::to_string(kMaxSheetRows) + " rows");
  }
  ++delivered_;
  if (!sink_(row)) done_ = true;
  return !done_;
}

bool RowAssembler::endRow(int64_t repeat) {
  if (done_) return false;
  if (row_.empty()) {
    // A run of blank rows becomes one empty row before the next filled one; blank rows at the end
    // vanish.
    blankRun_ = true;
    return true;
  }
  if (blankRun_) {
    blankRun_ = false;
    if (!deliver(SheetRow())) return false;
  }
  for (int64_t i = 0; i < repeat; ++i) {
    totalBytes_ += rowBytes_;
    if (totalBytes_ > kMaxSheetBytes) return fail(kTooBig);
    if (!deliver(row_)) return false;
  }
  row_.clear();
  rowBytes_ = 0;
  return true;
}
