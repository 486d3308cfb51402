// The row splitter of CSV files: separator choice, quotes and line ends.
#include "csv_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "foundation/word_scan.h"
#include "formats/csv_blocks.h"

namespace {

// Turns CSV text into cell views, one row per readRow call, with next_ marking where the following
// row starts. Once a separator is chosen, readCommonRow tries the row in 64-byte blocks and moves
// next_ only on success; a row it refuses is read again from the same start by the byte loop in
// readRow. separator_ serves the block scan and stops_ the byte loop, so the two must always
// agree. Cells point into the caller's text unless their quotes had to be resolved, in which case
// the row holds the copy.
constexpr char kQuote = '"';

// Whether bytes hold a NUL, and whether they are all ASCII.
void noteBytes(std::string_view bytes, bool& holdsNul, bool& ascii) {
  holdsNul = holdsNul || std::memchr(bytes.data(), '\0', bytes.size()) != nullptr;
  ascii = ascii && word_scan::allAscii(bytes.data(), bytes.size());
}

}  // namespace

bool isEmptyCell(std::string_view cell) {
  for (const char c : cell) {
    if (c != ' ' && c != '\t') return false;
  }
  return true;
}

CsvReader::CsvReader(std::string_view text, size_t maxCells) : text_(text), maxCells_(maxCells) {
  // Until a separator is chosen all three candidates end a run, so the first one met outside
  // quotes stops the scan and gets chosen.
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
  // The two candidates not chosen become ordinary text: once ';' is the separator, 1,5 stays one
  // cell.
  for (const char candidate : {',', ';', '\t'}) {
    stops_[static_cast<uint8_t>(candidate)] = candidate == c;
  }
}

// p may equal the text's size, which gives npos, but must not lie past it, or size - p would wrap
// around.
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

void CsvReader::addCell(TableRow& row, std::string_view cell) const {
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

void CsvReader::addOwnCell(TableRow& row, size_t offset) const {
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

void CsvReader::appendOwn(TableRow& row, size_t ownStart, const char* bytes, size_t n) const {
  const size_t kept = row.text_.size() - ownStart;
  if (cellBytesKept_ != SIZE_MAX) n = std::min(n, kept > cellBytesKept_ ? 0 : cellBytesKept_ + 1 - kept);
  row.text_.append(bytes, n);
}

void TableRow::reset() {
  cells.clear();
  ownCells_.clear();
  text_.clear();
  extraCells = 0;
  extraCellsEmpty = true;
  filledExtraCells = 0;
  blank_ = false;
  holdsNul_ = true;
  ascii_ = false;
}

void TableRow::settleOwnCells() {
  for (const OwnCell& own : ownCells_) cells[own.cell] = std::string_view(text_).substr(own.offset, own.size);
}

void TableRow::assign(std::span<const std::string_view> from, size_t maxCells) {
  reset();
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

void CsvReader::endRowAt(size_t end) {
  const size_t size = text_.size();
  if (end >= size) {
    next_ = size;
  } else if (text_[end] == '\r' && end + 1 < size && text_[end + 1] == '\n') {
    next_ = end + 2;
  } else {
    next_ = end + 1;
  }
}

void CsvReader::addUnquotedCopy(TableRow& row, size_t from, size_t to) const {
  const char* const data = text_.data();
  const size_t ownStart = row.text_.size();
  while (from < to) {
    const auto* quote = static_cast<const char*>(std::memchr(data + from, kQuote, to - from));
    const size_t stop = quote != nullptr ? static_cast<size_t>(quote - data) + 1 : to;
    appendOwn(row, ownStart, data + from, stop - from);
    // The second quote of a pair is left out.
    from = quote != nullptr ? stop + 1 : to;
  }
  addOwnCell(row, ownStart);
}

#if CSV2VINOREL_BLOCK_MASKS
// The state of a row read 64 bytes at a time, carried from block to block.
struct CsvReader::BlockScan {
  uint64_t inside = 0;        // all ones when the block starts inside quotes
  uint64_t afterMark = 1;     // bit 0: the byte before the block is a mark, or the row starts
  uint64_t afterClosing = 0;  // bit 0: the byte before the block closes a quote
  uint64_t nuls = 0;
  uint64_t high = 0;
  uint64_t quotes = 0;
  size_t cellStart = 0;
  bool cellHasPair = false;  // the cell from cellStart holds a pair of quotes, so far
};

CsvBlockMasks CsvReader::masksAt(size_t block, uint64_t& inText) const {
  const size_t left = text_.size() - block;
  inText = ~uint64_t{0};
  if (left >= 64) return csvBlockMasks(text_.data() + block, separator_);
  char padded[64] = {};
  if (left > 0) std::memcpy(padded, text_.data() + block, left);
  CsvBlockMasks masks = csvBlockMasks(padded, separator_);
  inText = left == 0 ? 0 : ~uint64_t{0} >> (64 - left);
  masks.nuls &= inText;
  return masks;
}

bool CsvReader::takeCells(TableRow& row, BlockScan& scan, size_t block, uint64_t ends,
                          uint64_t pairs) const {
  uint64_t seen = 0;  // the block's bytes of the cells taken
  for (uint64_t bits = ends; bits != 0; bits &= bits - 1) {
    const int bit = std::countr_zero(bits);
    const uint64_t before = (uint64_t{1} << bit) - 1;
    scan.cellHasPair = scan.cellHasPair || (pairs & before & ~seen) != 0;
    seen = before | uint64_t{1} << bit;
    const size_t at = block + static_cast<size_t>(bit);
    if (row.cells.size() >= maxCells_) return false;
    const size_t start = scan.cellStart;
    if (start < at && text_[start] == kQuote) {
      // Quoted whole: its own quotes only, or pairs of quotes inside too.
      if (!scan.cellHasPair) {
        row.cells.push_back(text_.substr(start + 1, at - start - 2));
      } else {
        addUnquotedCopy(row, start + 1, at - 1);
      }
    } else {
      row.cells.push_back(text_.substr(start, at - start));
    }
    scan.cellStart = at + 1;
    scan.cellHasPair = false;
  }
  scan.cellHasPair = scan.cellHasPair || (pairs & ~seen) != 0;
  return true;
}

bool CsvReader::readCommonRow(TableRow& row) {
  const size_t size = text_.size();
  const size_t start = next_;
  BlockScan scan;
  scan.cellStart = start;
  for (size_t block = start;; block += 64) {
    const size_t left = size - block;
    uint64_t inText = 0;
    const CsvBlockMasks masks = masksAt(block, inText);
    const uint64_t quoted = prefixParity(masks.quotes) ^ scan.inside;
    const uint64_t lineEnds = masks.lineEnds & ~quoted;
    uint64_t ends = (masks.separators | masks.lineEnds) & ~quoted;
    // This row's bytes of the block: up to its first line end outside
    // quotes, or up to the end of the text, which then counts as one.
    uint64_t mine = ~uint64_t{0};
    bool last = true;
    if (lineEnds != 0) {
      mine = lineEnds ^ (lineEnds - 1);
    } else if (left < 64) {
      const bool openAtEnd = left == 0 ? scan.inside != 0 : (quoted >> (left - 1) & 1) != 0;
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
    // A quote may open only a cell, or stand for one after another; the
    // quote that closes a cell must end it.
    if ((opening & ~(marks << 1 | scan.afterMark)) != 0) return false;
    if (((closing << 1 | scan.afterClosing) & mine & ~(cellEnds | opening)) != 0) return false;
    scan.nuls |= masks.nuls & mine;
    scan.high |= masks.high & mine;
    scan.quotes |= masks.quotes & mine;
    // The second quote of each pair inside a cell.
    const uint64_t pairs = opening & (closing << 1 | scan.afterClosing);
    if (!takeCells(row, scan, block, ends & mine, pairs)) return false;
    if (last) break;
    scan.inside = quoted >> 63 != 0 ? ~uint64_t{0} : 0;
    scan.afterMark = marks >> 63;
    scan.afterClosing = closing >> 63;
  }
  row.begin = start;
  row.end = scan.cellStart - 1;
  endRowAt(row.end);
  row.settleOwnCells();
  row.holdsNul_ = scan.nuls != 0;
  row.ascii_ = scan.high == 0;
  row.blank_ = scan.quotes == 0 && row.cells.size() == 1 && isEmptyCell(row.cells[0]);
  return true;
}
#endif

size_t CsvReader::readQuotedCell(TableRow& row, size_t p) {
  const char* const data = text_.data();
  const size_t size = text_.size();
  size_t run = p + 1;
  size_t ownStart = SIZE_MAX;  // set once the cell needs its own copy
  size_t closing;
  for (;;) {
    closing = nextQuote(run);
    if (closing == std::string_view::npos) return std::string_view::npos;
    if (closing + 1 >= size || data[closing + 1] != kQuote) break;
    if (ownStart == SIZE_MAX) ownStart = row.text_.size();
    appendOwn(row, ownStart, data + run, closing + 1 - run);
    run = closing + 2;
  }
  const size_t tail = closing + 1;
  const size_t end = runEnd(tail);
  if (ownStart == SIZE_MAX && end == tail) {
    addCell(row, text_.substr(run, closing - run));
    return end;
  }
  // Bytes after the closing quote, up to the separator, are the cell's too.
  if (ownStart == SIZE_MAX) ownStart = row.text_.size();
  appendOwn(row, ownStart, data + run, closing - run);
  appendOwn(row, ownStart, data + tail, end - tail);
  addOwnCell(row, ownStart);
  return end;
}

RowStatus CsvReader::readRowByBytes(TableRow& row) {
  const char* const data = text_.data();
  const size_t size = text_.size();
  size_t p = next_;
  row.begin = p;
  bool anyQuoted = false;
  for (;;) {
    if (p < size && data[p] == kQuote) {
      anyQuoted = true;
      p = readQuotedCell(row, p);
      if (p == std::string_view::npos) {
        next_ = size;
        return RowStatus::OpenQuote;
      }
    } else {
      const size_t start = p;
      p = runEnd(p);
      addCell(row, text_.substr(start, p - start));
    }
    if (p >= size || data[p] == '\n' || data[p] == '\r') break;
    decideSeparator(data[p]);
    if (row.cellCount() >= cellsRead_) {
      // The rest of the text is not read.
      row.end = p;
      next_ = size;
      return finishRow(row, anyQuoted);
    }
    ++p;
  }
  row.end = p;
  endRowAt(p);
  return finishRow(row, anyQuoted);
}

RowStatus CsvReader::finishRow(TableRow& row, bool anyQuoted) {
  row.settleOwnCells();
  row.blank_ = !anyQuoted && row.cellCount() == 1 && !row.cells.empty() && isEmptyCell(row.cells[0]);
  row.holdsNul_ = false;
  row.ascii_ = true;
  noteBytes(text_.substr(row.begin, row.end - row.begin), row.holdsNul_, row.ascii_);
  if (!row.blank_) decideSeparator(',');
  return RowStatus::Row;
}

RowStatus CsvReader::readRow(TableRow& row) {
  row.reset();
  if (next_ >= text_.size()) return RowStatus::End;
#if CSV2VINOREL_BLOCK_MASKS
  if (separatorKnown_) {
    if (readCommonRow(row)) return RowStatus::Row;
    row.reset();
  }
#endif
  return readRowByBytes(row);
}
