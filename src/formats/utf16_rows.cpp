// UTF-16 rows: each row's end found in its units, then the row decoded and split alone.
#include "utf16_rows.h"

#include <cstdint>

#include "foundation/byte_order.h"
#include "formats/bottle_record.h"

Utf16Rows::Utf16Rows(std::string_view units, Utf16Order order)
    : units_(units), order_(order), reader_({}, kMaxHeaderCells + 1) {
  reader_.setBounds(kMaxHeaderCells + 1, kMaxRecordSize);
}

char16_t Utf16Rows::unit(size_t i) const {
  const char* at = units_.data() + i;
  return order_ == Utf16Order::BigEndian ? byte_order::loadBigEndian16(at)
                                         : byte_order::loadLittleEndian16(at);
}

Utf16Rows::RowEnd Utf16Rows::rowEnd() const {
  const size_t size = units_.size();
  const bool separatorKnown = reader_.separatorKnown();
  const char16_t separator = static_cast<char16_t>(reader_.separator());
  // The header's limits: no more cells than one too many, and no cell
  // read further than it takes to be too large, even were it all doubled
  // quotes (two bytes a unit, two units a quote).
  const size_t cellsAtMost = header_ ? static_cast<size_t>(kMaxHeaderCells) + 1 : SIZE_MAX;
  const size_t cellBytesAtMost = header_ ? 4 * (kMaxRecordSize + 1) : SIZE_MAX;
  size_t cells = 1;
  size_t cellStart = next_;
  bool quoted = false;
  size_t i = next_;
  for (; i + 1 < size; i += 2) {
    const char16_t u = unit(i);
    if (i - cellStart > cellBytesAtMost) return {i, quoted};
    if (quoted) {
      if (u != u'"') continue;
      if (i + 3 < size && unit(i + 2) == u'"') {
        i += 2;
      } else {
        quoted = false;
      }
    } else if (u == u'"' && i == cellStart) {
      quoted = true;
    } else if (u == u'\n') {
      return {i + 2, false};
    } else if (u == u'\r') {
      return {i + 3 < size && unit(i + 2) == u'\n' ? i + 4 : i + 2, false};
    } else if (separatorKnown ? u == separator : (u == u',' || u == u';' || u == u'\t')) {
      if (++cells > cellsAtMost) return {i, false};
      cellStart = i + 2;
    }
  }
  return {size, false};
}

RowStatus Utf16Rows::next(TableRow& row) {
  if (next_ >= units_.size()) return RowStatus::End;
  const RowEnd end = rowEnd();
  text_.clear();
  appendUtf16AsUtf8(text_, units_.data() + next_, end.end - next_, order_);
  // A cell cut at its limit is closed where it was cut: too large all the same.
  if (end.inQuotes) text_ += '"';
  const bool cut = end.end < units_.size() && header_ && text_.back() != '\n' && text_.back() != '\r';
  next_ = cut ? units_.size() : end.end;
  reader_.resume(text_);
  return reader_.readRow(row);
}

void Utf16Rows::startRows(size_t headerCells) {
  header_ = false;
  reader_.setMaxCells(headerCells);
  reader_.setBounds(SIZE_MAX, SIZE_MAX);
}

size_t Utf16Rows::likelyRows(const TableRow& header) const {
  const size_t headerBytes = 2 * (header.end - header.begin + 1);
  return (units_.size() - next_) / headerBytes + 1;
}
