// The row splitter of CSV files: separator choice, quotes and line ends.
#include "csv_reader.h"

#include <cstring>

namespace {

constexpr char kQuote = '"';

}  // namespace

bool isEmptyCell(std::string_view cell) {
  for (const char c : cell) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

CsvReader::CsvReader(std::string_view text, size_t maxCells) : text_(text), maxCells_(maxCells) {
  for (const char c : {',', ';', '\t', '\n', '\r'}) stops_[static_cast<uint8_t>(c)] = true;
}

size_t CsvReader::runEnd(size_t p) const {
  const char* const data = text_.data();
  const size_t size = text_.size();
  while (p < size && !stops_[static_cast<uint8_t>(data[p])]) ++p;
  return p;
}

void CsvReader::decideSeparator(char c) {
  if (separatorKnown_) return;
  separatorKnown_ = true;
  separator_ = c;
  for (const char candidate : {',', ';', '\t'}) {
    stops_[static_cast<uint8_t>(candidate)] = candidate == c;
  }
}

void CsvReader::addCell(CsvRow& row, size_t offset, size_t size, bool own) const {
  if (row.spans_.size() < maxCells_) {
    row.spans_.push_back({offset, size, own});
    return;
  }
  ++row.extraCells;
  const std::string_view cell =
      own ? std::string_view(row.text_).substr(offset, size) : text_.substr(offset, size);
  if (!isEmptyCell(cell)) row.extraCellsEmpty = false;
  // Nothing of an uncounted cell is kept.
  if (own) row.text_.resize(offset);
}

CsvReader::Status CsvReader::readRow(CsvRow& row) {
  row.cells.clear();
  row.spans_.clear();
  row.text_.clear();
  row.extraCells = 0;
  row.extraCellsEmpty = true;
  row.blank_ = false;
  const char* const data = text_.data();
  const size_t size = text_.size();
  if (next_ >= size) return Status::End;

  size_t p = next_;
  row.begin = p;
  bool anyQuoted = false;
  for (;;) {
    if (p < size && data[p] == kQuote) {
      anyQuoted = true;
      size_t run = p + 1;
      size_t ownStart = SIZE_MAX;  // set once the cell needs its own copy
      size_t closing;
      for (;;) {
        const void* quote = std::memchr(data + run, kQuote, size - run);
        if (quote == nullptr) {
          next_ = size;
          return Status::OpenQuote;
        }
        closing = static_cast<size_t>(static_cast<const char*>(quote) - data);
        if (closing + 1 >= size || data[closing + 1] != kQuote) break;
        if (ownStart == SIZE_MAX) ownStart = row.text_.size();
        row.text_.append(data + run, closing + 1 - run);
        run = closing + 2;
      }
      const size_t tail = closing + 1;
      p = runEnd(tail);
      if (ownStart == SIZE_MAX && p == tail) {
        addCell(row, run, closing - run, false);
      } else {
        if (ownStart == SIZE_MAX) ownStart = row.text_.size();
        row.text_.append(data + run, closing - run);
        row.text_.append(data + tail, p - tail);
        addCell(row, ownStart, row.text_.size() - ownStart, true);
      }
    } else {
      const size_t start = p;
      p = runEnd(p);
      addCell(row, start, p - start, false);
    }

    if (p >= size) {
      next_ = size;
      break;
    }
    const char c = data[p];
    if (c == '\n') {
      next_ = p + 1;
      break;
    }
    if (c == '\r') {
      next_ = p + 1 < size && data[p + 1] == '\n' ? p + 2 : p + 1;
      break;
    }
    decideSeparator(c);
    ++p;
  }
  row.end = p;

  row.cells.reserve(row.spans_.size());
  for (const CsvRow::Span& span : row.spans_) {
    row.cells.push_back(span.own ? std::string_view(row.text_).substr(span.offset, span.size)
                                 : text_.substr(span.offset, span.size));
  }
  row.blank_ = !anyQuoted && row.cellCount() == 1 && !row.cells.empty() && isEmptyCell(row.cells[0]);
  if (!row.blank_) decideSeparator(',');
  return Status::Row;
}
