// The row splitter of CSV files: separator choice, quotes and line ends.
#include "csv_reader.h"

#include <algorithm>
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

size_t CsvReader::nextQuote(size_t p) const {
  const char* const data = text_.data();
  const size_t size = text_.size();
  // Most cells are short: a plain loop first, the library's search after.
  const size_t near = std::min(size, p + 32);
  for (; p < near; ++p) {
    if (data[p] == kQuote) return p;
  }
  if (p == size) return std::string_view::npos;
  const void* quote = std::memchr(data + p, kQuote, size - p);
  return quote != nullptr ? static_cast<size_t>(static_cast<const char*>(quote) - data)
                          : std::string_view::npos;
}

void CsvReader::addCell(CsvRow& row, std::string_view cell) const {
  if (row.cells.size() < maxCells_) {
    row.cells.push_back(cell);
    return;
  }
  ++row.extraCells;
  if (!isEmptyCell(cell)) row.extraCellsEmpty = false;
}

void CsvReader::addOwnCell(CsvRow& row, size_t offset) const {
  const size_t size = row.text_.size() - offset;
  if (row.cells.size() < maxCells_) {
    row.ownCells_.push_back({row.cells.size(), offset, size});
    row.cells.emplace_back();
    return;
  }
  ++row.extraCells;
  if (!isEmptyCell(std::string_view(row.text_).substr(offset, size))) row.extraCellsEmpty = false;
  // Nothing of an uncounted cell is kept.
  row.text_.resize(offset);
}

void CsvReader::fillRow(CsvRow& row, const std::vector<std::string_view>& cells, size_t maxCells) {
  row.cells.clear();
  row.ownCells_.clear();
  row.text_.clear();
  row.extraCells = 0;
  row.extraCellsEmpty = true;
  for (const std::string_view cell : cells) {
    if (row.cells.size() < maxCells) {
      row.cells.push_back(cell);
    } else {
      ++row.extraCells;
      if (!isEmptyCell(cell)) row.extraCellsEmpty = false;
    }
  }
  row.blank_ = cells.empty();
}

CsvReader::Status CsvReader::readRow(CsvRow& row) {
  row.cells.clear();
  row.ownCells_.clear();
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
        closing = nextQuote(run);
        if (closing == std::string_view::npos) {
          next_ = size;
          return Status::OpenQuote;
        }
        if (closing + 1 >= size || data[closing + 1] != kQuote) break;
        if (ownStart == SIZE_MAX) ownStart = row.text_.size();
        row.text_.append(data + run, closing + 1 - run);
        run = closing + 2;
      }
      const size_t tail = closing + 1;
      p = runEnd(tail);
      if (ownStart == SIZE_MAX && p == tail) {
        addCell(row, text_.substr(run, closing - run));
      } else {
        if (ownStart == SIZE_MAX) ownStart = row.text_.size();
        row.text_.append(data + run, closing - run);
        row.text_.append(data + tail, p - tail);
        addOwnCell(row, ownStart);
      }
    } else {
      const size_t start = p;
      p = runEnd(p);
      addCell(row, text_.substr(start, p - start));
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

  for (const CsvRow::OwnCell& own : row.ownCells_) {
    row.cells[own.cell] = std::string_view(row.text_).substr(own.offset, own.size);
  }
  row.blank_ = !anyQuoted && row.cellCount() == 1 && !row.cells.empty() && isEmptyCell(row.cells[0]);
  if (!row.blank_) decideSeparator(',');
  return Status::Row;
}
