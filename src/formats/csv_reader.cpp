// The quote-and-separator state machine of the CSV reader, and the choice of the file's encoding.
#include "csv_reader.h"

#include "foundation/windows1252.h"

namespace {

constexpr uint8_t kQuote = '"';
constexpr unsigned char kByteOrderMark[] = {0xEF, 0xBB, 0xBF};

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
  const bool hasMark = got == 3 && head[0] == kByteOrderMark[0] && head[1] == kByteOrderMark[1] &&
                       head[2] == kByteOrderMark[2];
  const uint64_t textStart = hasMark ? 3 : 0;

  Utf8Validator validator;
  if (!hasMark) validator.feed(reinterpret_cast<const char*>(head), got);
  char chunk[16 * 1024];
  while ((got = input_.read(chunk, sizeof chunk)) > 0) validator.feed(chunk, got);
  validator.finish();
  utf8_ = validator.valid() && (hasMark || validator.hasMultiByte());

  input_.rewind();
  input_.skipTo(textStart);
}

void CsvReader::endCell(CsvRow& row) {
  if (utf8_) {
    decoded_.clear();
    replacedInRow_ += static_cast<int32_t>(utf8ToWindows1252(cell_.data(), cell_.size(), decoded_));
    row.emplace_back().assign(decoded_.data(), decoded_.size());
  } else {
    row.emplace_back().assign(cell_.data(), cell_.size());
  }
  cell_.clear();
}

bool CsvReader::readRow(CsvRow& row) {
  row.clear();
  cell_.clear();
  replacedInRow_ = 0;
  bool quoting = false;
  uint8_t byte;
  while (readByte(byte)) {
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
