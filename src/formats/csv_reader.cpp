// The quote-and-separator state machine of the CSV reader, and the choice of the file's encoding.
#include "csv_reader.h"

#include <array>
#include <cstring>

#include "foundation/windows1252.h"

namespace {

constexpr uint8_t kQuote = '"';

// The bytes that end a run of plain text outside quotes.
constexpr auto kSpecial = [] {
  std::array<bool, 256> special{};
  for (const uint8_t byte : {kQuote, uint8_t{','}, uint8_t{';'}, uint8_t{'\n'}, uint8_t{'\r'}}) {
    special[byte] = true;
  }
  return special;
}();

}  // namespace

bool CsvReader::open(const char* path) {
  if (!input_.open(path)) return false;
  start();
  return true;
}

void CsvReader::openMemory(const void* data, size_t size) {
  input_.openMemory(data, size);
  start();
}

// Skips a byte-order mark and decides the encoding from the whole input.
void CsvReader::start() {
  pendingCount_ = 0;
  uint8_t head[3] = {};
  size_t got = input_.read(head, 3);
  const bool hasMark = got == 3 && std::memcmp(head, kUtf8ByteOrderMark, 3) == 0;
  const uint64_t textStart = hasMark ? 3 : 0;

  Utf8Validator validator;
  if (!hasMark) validator.feed(reinterpret_cast<const char*>(head), got);
  char chunk[16 * 1024];
  while ((got = input_.read(chunk, sizeof chunk)) > 0) validator.feed(chunk, got);
  validator.finish();
  utf8_ = validator.valid() && (hasMark || validator.hasMultiByte());

  input_.rewind();
  input_.skipTo(textStart);
  next_ = end_ = nullptr;
}

bool CsvReader::fill() {
  if (!chunk_) chunk_ = std::make_unique<char[]>(kChunkSize);
  const size_t got = input_.read(chunk_.get(), kChunkSize);
  next_ = chunk_.get();
  end_ = next_ + got;
  return got > 0;
}

void CsvReader::takeText(bool quoting) {
  if (pendingCount_ > 0 || next_ == end_) return;
  const char* p = next_;
  if (quoting) {
    const void* quote = std::memchr(p, kQuote, static_cast<size_t>(end_ - p));
    p = quote != nullptr ? static_cast<const char*>(quote) : end_;
  } else {
    while (p < end_ && !kSpecial[static_cast<uint8_t>(*p)]) ++p;
  }
  cell_.append(next_, static_cast<size_t>(p - next_));
  next_ = p;
}

// Cells of the previous row are overwritten in place, so that their storage
// serves again instead of being freed and allocated for every row.
void CsvReader::storeCell(CsvRow& row, const char* text, size_t n) {
  if (cellsInRow_ == row.size()) row.emplace_back();
  TextString& cell = row[cellsInRow_++];
  if (utf8_) {
    decoded_.clear();
    replacedInRow_ += static_cast<int32_t>(utf8ToWindows1252(text, n, decoded_));
    cell.assign(decoded_.data(), decoded_.size());
  } else {
    cell.assign(text, n);
  }
}

void CsvReader::endCell(CsvRow& row) {
  storeCell(row, cell_.data(), cell_.size());
  cell_.clear();
}

// The common cell, read straight from the buffer: plain text, or text between
// two quotes with no quote inside, then a separator or a line end, all in
// the bytes at hand. Anything else is left to the byte-by-byte rules.
bool CsvReader::takeWholeCell(CsvRow& row, bool& rowEnded) {
  if (pendingCount_ > 0 || next_ == end_) return false;
  const char* text = next_;
  const char* textEnd;
  const char* p;
  if (*next_ == kQuote) {
    const void* closing = std::memchr(next_ + 1, kQuote, static_cast<size_t>(end_ - next_ - 1));
    if (closing == nullptr) return false;
    text = next_ + 1;
    textEnd = static_cast<const char*>(closing);
    p = textEnd + 1;
  } else {
    p = next_;
    while (p < end_ && !kSpecial[static_cast<uint8_t>(*p)]) ++p;
    textEnd = p;
  }
  if (p >= end_) return false;
  switch (*p) {
    case ',':
    case ';':
      rowEnded = false;
      ++p;
      break;
    case '\n':
      rowEnded = true;
      ++p;
      break;
    case '\r':
      if (p + 1 >= end_) return false;
      rowEnded = true;
      p += p[1] == '\n' ? 2 : 1;
      break;
    default:
      return false;
  }
  storeCell(row, text, static_cast<size_t>(textEnd - text));
  next_ = p;
  return true;
}

bool CsvReader::readRow(CsvRow& row) {
  cellsInRow_ = 0;
  const bool ended = readCells(row);
  row.resize(cellsInRow_);
  return ended;
}

bool CsvReader::readCells(CsvRow& row) {
  cell_.clear();
  replacedInRow_ = 0;
  bool quoting = false;
  bool cellStarted = false;
  uint8_t byte;
  for (;;) {
    if (!cellStarted) {
      bool rowEnded = false;
      if (takeWholeCell(row, rowEnded)) {
        if (rowEnded) return true;
        continue;
      }
      cellStarted = true;
    }
    takeText(quoting);
    if (!readByte(byte)) break;
    if (quoting) {
      if (byte != kQuote) {
        cell_.push_back(static_cast<char>(byte));
        continue;
      }
      uint8_t next;
      if (readByte(next)) {
        if (next == kQuote) {
          cell_.push_back('"');
          continue;
        }
        unreadByte(next);
      }
      quoting = false;
      continue;
    }
    switch (byte) {
      case kQuote:
        quoting = true;
        break;
      case ',':
      case ';':
        endCell(row);
        cellStarted = false;
        break;
      case '\n':
        endCell(row);
        return true;
      case '\r': {
        uint8_t next;
        if (!readByte(next)) return false;
        if (next != '\n') unreadByte(next);
        endCell(row);
        return true;
      }
      default:
        cell_.push_back(static_cast<char>(byte));
    }
  }
  return false;
}
