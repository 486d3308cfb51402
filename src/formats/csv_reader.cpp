// The row splitter of CSV files: separator choice, quotes and line ends.
#include "csv_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/byte_words.h"
#include "formats/csv_blocks.h"

namespace {

constexpr char kQuote = '"';

// Whether bytes hold a NUL, and whether they are all ASCII.
void noteBytes(std::string_view bytes, bool& holdsNul, bool& ascii) {
  holdsNul = holdsNul || std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
  ascii = ascii && byte_words::allAscii(bytes.data(), bytes.size());
}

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
  if (!isEmptyCell(cell)) {
    row.extraCellsEmpty = false;
    ++row.filledExtraCells;
  }
}

void CsvReader::addOwnCell(CsvRow& row, size_t offset) const {
  const size_t size = row.text_.size() - offset;
  if (row.cells.size() < maxCells_) {
    row.ownCells_.push_back({row.cells.size(), offset, size});
    row.cells.emplace_back();
    return;
  }
  ++row.extraCells;
  if (!isEmptyCell(std::string_view(row.text_).substr(offset, size))) {
    row.extraCellsEmpty = false;
    ++row.filledExtraCells;
  }
  // Nothing of an uncounted cell is kept.
  row.text_.resize(offset);
}

void CsvReader::appendOwn(CsvRow& row, size_t ownStart, const char* bytes, size_t n) const {
  const size_t kept = row.text_.size() - ownStart;
  if (cellBytesKept_ != SIZE_MAX) n = std::min(n, kept > cellBytesKept_ ? 0 : cellBytesKept_ + 1 - kept);
  row.text_.append(bytes, n);
}

#if CSV2VINOREL_BLOCK_MASKS
bool CsvReader::readCommonRow(CsvRow& row) {
  const char* const data = text_.data();
  const size_t size = text_.size();
  const size_t start = next_;
  uint64_t inside = 0;        // all ones when the block starts inside quotes
  uint64_t afterMark = 1;     // bit 0: the byte before the block is a mark, or the row starts
  uint64_t afterClosing = 0;  // bit 0: the byte before the block closes a quote
  uint64_t nuls = 0;
  uint64_t high = 0;
  uint64_t quotes = 0;
  size_t cellStart = start;
  for (size_t block = start;; block += 64) {
    const size_t left = size - block;
    CsvBlockMasks masks;
    uint64_t inText = ~uint64_t{0};
    if (left >= 64) {
      masks = csvBlockMasks(data + block, separator_);
    } else {
      char padded[64] = {};
      if (left > 0) std::memcpy(padded, data + block, left);
      masks = csvBlockMasks(padded, separator_);
      inText = left == 0 ? 0 : ~uint64_t{0} >> (64 - left);
      masks.nuls &= inText;
    }
    const uint64_t quoted = prefixParity(masks.quotes) ^ inside;
    const uint64_t lineEnds = masks.lineEnds & ~quoted;
    uint64_t ends = (masks.separators | masks.lineEnds) & ~quoted;
    // This row's bytes of the block: up to its first line end outside
    // quotes, or up to the end of the text, which then counts as one.
    uint64_t mine = ~uint64_t{0};
    bool last = true;
    if (lineEnds != 0) {
      mine = lineEnds ^ (lineEnds - 1);
    } else if (left < 64) {
      const bool openAtEnd = left == 0 ? inside != 0 : (quoted >> (left - 1) & 1) != 0;
      if (openAtEnd) return false;
      const uint64_t textEnd = uint64_t{1} << left;
      ends |= textEnd;
      mine = inText | textEnd;
    } else {
      last = false;
    }
    const uint64_t cellEnds = masks.separators | masks.lineEnds | (~inText & mine);
    const uint64_t opening = masks.quotes & quoted & mine;
    const uint64_t closing = masks.quotes & ~quoted & mine;
    const uint64_t marks = masks.separators | masks.lineEnds | masks.quotes;
    // A quote may open only a cell, and the quote that closes it must end it.
    if ((opening & ~(marks << 1 | afterMark)) != 0) return false;
    if (((closing << 1 | afterClosing) & mine & ~cellEnds) != 0) return false;
    nuls |= masks.nuls & mine;
    high |= masks.high & mine;
    quotes |= masks.quotes & mine;

    for (uint64_t bits = ends & mine; bits != 0; bits &= bits - 1) {
      const size_t at = block + static_cast<size_t>(std::countr_zero(bits));
      if (row.cells.size() >= maxCells_) return false;
      if (cellStart < at && data[cellStart] == kQuote) {
        row.cells.push_back(text_.substr(cellStart + 1, at - cellStart - 2));
      } else {
        row.cells.push_back(text_.substr(cellStart, at - cellStart));
      }
      cellStart = at + 1;
    }
    if (last) break;
    inside = quoted >> 63 != 0 ? ~uint64_t{0} : 0;
    afterMark = marks >> 63;
    afterClosing = closing >> 63;
  }

  const size_t end = cellStart - 1;
  row.begin = start;
  row.end = end;
  if (end >= size) {
    next_ = size;
  } else if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n') {
    next_ = end + 2;
  } else {
    next_ = end + 1;
  }
  row.holdsNul_ = nuls != 0;
  row.ascii_ = high == 0;
  row.blank_ = quotes == 0 && row.cells.size() == 1 && isEmptyCell(row.cells[0]);
  return true;
}
#endif

void CsvRow::assign(std::span<const std::string_view> from, size_t maxCells) {
  cells.clear();
  ownCells_.clear();
  text_.clear();
  extraCells = 0;
  extraCellsEmpty = true;
  filledExtraCells = 0;
  holdsNul_ = false;
  ascii_ = true;
  begin = end = 0;
  for (const std::string_view cell : from) {
    noteBytes(cell, holdsNul_, ascii_);
    if (cells.size() < maxCells) {
      cells.push_back(cell);
    } else {
      ++extraCells;
      if (!isEmptyCell(cell)) {
        extraCellsEmpty = false;
        ++filledExtraCells;
      }
    }
  }
  blank_ = from.empty();
}

CsvReader::Status CsvReader::readRow(CsvRow& row) {
  row.cells.clear();
  row.ownCells_.clear();
  row.text_.clear();
  row.extraCells = 0;
  row.extraCellsEmpty = true;
  row.filledExtraCells = 0;
  row.blank_ = false;
  row.holdsNul_ = true;
  row.ascii_ = false;
  const char* const data = text_.data();
  const size_t size = text_.size();
  if (next_ >= size) return Status::End;
#if CSV2VINOREL_BLOCK_MASKS
  if (separatorKnown_) {
    if (readCommonRow(row)) return Status::Row;
    row.cells.clear();
  }
#endif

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
        appendOwn(row, ownStart, data + run, closing + 1 - run);
        run = closing + 2;
      }
      const size_t tail = closing + 1;
      p = runEnd(tail);
      if (ownStart == SIZE_MAX && p == tail) {
        addCell(row, text_.substr(run, closing - run));
      } else {
        if (ownStart == SIZE_MAX) ownStart = row.text_.size();
        appendOwn(row, ownStart, data + run, closing - run);
        appendOwn(row, ownStart, data + tail, p - tail);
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
    if (row.cellCount() >= cellsRead_) {
      next_ = size;
      break;
    }
    ++p;
  }
  row.end = p;

  for (const CsvRow::OwnCell& own : row.ownCells_) {
    row.cells[own.cell] = std::string_view(row.text_).substr(own.offset, own.size);
  }
  row.blank_ = !anyQuoted && row.cellCount() == 1 && !row.cells.empty() && isEmptyCell(row.cells[0]);
  row.holdsNul_ = false;
  row.ascii_ = true;
  noteBytes(std::string_view(data + row.begin, row.end - row.begin), row.holdsNul_, row.ascii_);
  if (!row.blank_) decideSeparator(',');
  return Status::Row;
}
