// Splits a CSV file into rows of cell texts, as spreadsheets write them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/input_file.h"
#include "model/column_names.h"

// The dialect: cells end at a comma or a semicolon, rows at LF, CR LF or a
// lone CR. A double quote switches quoting on and off; while it is on,
// separators and line ends are text, and two double quotes in a row give one
// double quote. Nothing is trimmed. Three bytes EF BB BF at the very start
// are a byte-order mark and skipped.
//
// The encoding is found when the file is opened: a file that is valid UTF-8
// and starts with the byte-order mark or holds a multi-byte character is
// UTF-8, and its cells are delivered as Windows-1252 bytes, each character
// that code page lacks as '?'. Any other file is delivered byte for byte.
class CsvReader {
 public:
  bool open(const char* path);
  // Reads the caller's bytes, which must outlive the reader.
  void openMemory(const void* data, size_t size);

  bool isUtf8() const { return utf8_; }

  bool readByte(uint8_t& byte) {
    if (pendingCount_ > 0) {
      byte = pushback_[--pendingCount_];
      return true;
    }
    if (next_ == end_ && !fill()) return false;
    byte = static_cast<uint8_t>(*next_++);
    return true;
  }
  // At most kPushbackSize bytes may wait.
  void unreadByte(uint8_t byte) { pushback_[pendingCount_++] = byte; }

  // True when a row ended by a line end was read into row; false when the
  // input ended first, row then holding the cells that a separator
  // completed (the cell in progress is dropped).
  bool readRow(CsvRow& row);
  // Characters of the last row that became '?' (UTF-8 files only).
  int32_t replacedInRow() const { return replacedInRow_; }
  // A read error other than the end of the file happened.
  bool failed() const { return input_.failed(); }

 private:
  void start();
  bool fill();
  // Appends the bytes up to the next one that the state machine must see.
  void takeText(bool quoting);
  bool readCells(CsvRow& row);
  void endCell(CsvRow& row);
  void storeCell(CsvRow& row, const char* text, size_t n);
  bool takeWholeCell(CsvRow& row, bool& rowEnded);

  static constexpr int kPushbackSize = 12;
  static constexpr size_t kChunkSize = 64 * 1024;

  InputFile input_;
  // Read ahead from input_, so that runs of plain text are copied at once.
  std::unique_ptr<char[]> chunk_;
  const char* next_ = nullptr;
  const char* end_ = nullptr;
  uint8_t pushback_[kPushbackSize] = {};
  int pendingCount_ = 0;
  bool utf8_ = false;
  int32_t replacedInRow_ = 0;
  size_t cellsInRow_ = 0;
  std::string cell_;
  std::string decoded_;
};
