// A growable byte block with one cursor, through which every PDB record is packed and unpacked.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class TextString;

// While packing, `position` counts the bytes written and blockSize is the
// room; while unpacking, blockSize is the record's length and the limit of
// every read, and `position` the next byte to read. The block is owned.
class RecordBuffer {
 public:
  RecordBuffer() = default;
  RecordBuffer(const RecordBuffer&) = delete;
  RecordBuffer& operator=(const RecordBuffer&) = delete;

  // Takes block (size bytes) as the data, releasing the previous one;
  // position stays.
  void attach(std::unique_ptr<uint8_t[]> block, int32_t size);
  // Back to the first byte; forgets that a read ran out.
  void rewind() {
    position_ = 0;
    ranOut_ = false;
  }
  // Grows the block to at least n bytes: to n + 128 when that is less than
  // 128 more than now, else to exactly n.
  void reserve(int32_t n);
  void append(const void* bytes, int32_t n);
  // Copies n bytes at the cursor and moves past them; when fewer remain,
  // nothing happens and false is returned.
  bool readBytes(void* destination, int32_t n);
  // The bytes up to the next NUL, or up to the end of the block when none
  // follows; the empty text at or past the end. Never reads past blockSize.
  void readText(TextString& text);
  // Since the last rewind, a read wanted more than the block holds: a text
  // found no NUL, or a number did not fit.
  bool ranOut() const { return ranOut_; }

  int32_t blockSize() const { return blockSize_; }
  int32_t position() const { return position_; }
  const uint8_t* block() const { return block_.get(); }

 private:
  static constexpr int32_t kMinimumGrowth = 128;

  int32_t blockSize_ = 0;
  int32_t position_ = 0;
  std::unique_ptr<uint8_t[]> block_;
  bool ranOut_ = false;
};
