#include "spreadsheet/row_assembler.h"

#include <utility>

bool RowAssembler::fail(std::string reason) {
  if (error_.empty()) error_ = std::move(reason);
  return false;
}

namespace {

// Enough for the widest row people keep; a wider one allocates as before.
constexpr size_t kMaxSpareTexts = 512;

}  // namespace

std::string RowAssembler::spareText() {
  if (spare_.empty()) return {};
  std::string text = std::move(spare_.back());
  spare_.pop_back();
  text.clear();
  return text;
}

void RowAssembler::recycle(SheetRow& row) {
  for (SheetCell& cell : row) {
    // Texts short enough to sit in the string itself have no room to keep.
    if (cell.text.capacity() > std::string().capacity() && spare_.size() < kMaxSpareTexts) {
      spare_.push_back(std::move(cell.text));
    }
  }
  row.clear();
}

bool RowAssembler::setCell(int64_t column, SheetCell cell, int64_t repeat) {
  if (failed()) return false;
  if (cell.text.empty() && !cell.isDate && !cell.formulaWithoutValue) {
    if (cell.text.capacity() > std::string().capacity() && spare_.size() < kMaxSpareTexts) {
      spare_.push_back(std::move(cell.text));
    }
    return true;
  }
  if (column < static_cast<int64_t>(row_.size())) return fail("the cells of a row are out of order");
  if (column + repeat > kMaxSheetColumns) {
    return fail("a row has content past column " + std::to_string(kMaxSheetColumns));
  }
  rowBytes_ += static_cast<uint64_t>(column + repeat - static_cast<int64_t>(row_.size())) *
                   sizeof(SheetCell) +
               static_cast<uint64_t>(repeat) * cell.text.size();
  if (rowBytes_ > kMaxSheetRowBytes) return fail("a row holds more than 4 MB");
  row_.resize(static_cast<size_t>(column));
  for (int64_t i = 1; i < repeat; ++i) row_.push_back(cell);
  row_.push_back(std::move(cell));
  return true;
}

bool RowAssembler::endRow(int64_t repeat) {
  if (failed()) return false;
  if (row_.empty()) {
    // Counted only up to the bound: a sheet's end is full of empty rows.
    blanks_ = std::min(blanks_ + repeat, kMaxSheetRows + int64_t{1});
    return true;
  }
  if (rows_ + blanks_ + repeat > kMaxSheetRows) {
    return fail("the sheet has more than " + std::to_string(kMaxSheetRows) + " rows");
  }
  rows_ += blanks_ + repeat;
  blanksWaiting_ = blanks_;
  blanks_ = 0;
  repeatsWaiting_ = repeat;
  // Swapped, not moved: each of the three rows keeps the room it grew, so
  // that a row of twenty cells is not allocated again five times over.
  waiting_.swap(row_);
  recycle(row_);
  rowBytes_ = 0;
  return true;
}

void RowAssembler::take(SheetRow& row, int64_t& number) {
  number = ++given_;
  if (blanksWaiting_ > 0) {
    --blanksWaiting_;
    recycle(row);
  } else if (--repeatsWaiting_ > 0) {
    row = waiting_;
  } else {
    row.swap(waiting_);
    recycle(waiting_);  // the texts of the row given before, no longer held
  }
}
