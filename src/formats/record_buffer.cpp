// Growth and bounded reads of the record buffer.
#include "record_buffer.h"

#include <cstring>

#include "foundation/text_string.h"

// Holds one record's bytes and moves a single cursor through them, growing the block for appends
// and stopping reads at blockSize_. A null block counts as size 0, so reads from it fail. Reads
// that want too much set ranOut_, which stays set until rewind, so a caller can check once after a
// whole record.
void RecordBuffer::attach(std::unique_ptr<uint8_t[]> block, int32_t size) {
  block_ = std::move(block);
  blockSize_ = block_ ? size : 0;
}

void RecordBuffer::reserve(int32_t n) {
  if (n <= blockSize_) return;
  // With 1000 bytes held, a wish for 1100 gives 1228, so that small appends don't each reallocate;
  // a wish for 1200 gives exactly 1200.
  const int32_t newSize = (n - blockSize_ < kMinimumGrowth) ? n + kMinimumGrowth : n;
  auto grown = std::make_unique<uint8_t[]>(static_cast<size_t>(newSize));
  if (blockSize_ > 0) std::memcpy(grown.get(), block_.get(), static_cast<size_t>(blockSize_));
  block_ = std::move(grown);
  blockSize_ = newSize;
}

void RecordBuffer::append(const void* bytes, int32_t n) {
  reserve(position_ + n);
  std::memcpy(block_.get() + position_, bytes, static_cast<size_t>(n));
  position_ += n;
}

bool RecordBuffer::readBytes(void* destination, int32_t n) {
  // Comparing with what remains avoids a sum that could overflow: at position 8 of 10, a read of 4
  // is refused and the cursor stays.
  if (position_ < 0 || n > blockSize_ - position_) {
    ranOut_ = true;
    return false;
  }
  std::memcpy(destination, block_.get() + position_, static_cast<size_t>(n));
  position_ += n;
  return true;
}

void RecordBuffer::readText(TextString& text) {
  if (position_ >= blockSize_) {
    text.assign("");
    position_ = blockSize_;
    ranOut_ = true;
    return;
  }
  const auto* start = block_.get() + position_;
  const auto remaining = static_cast<size_t>(blockSize_ - position_);
  const void* nul = std::memchr(start, 0, remaining);
  const size_t n = nul ? static_cast<size_t>(static_cast<const uint8_t*>(nul) - start) : remaining;
  text.assign(reinterpret_cast<const char*>(start), n);
  // Steps over the NUL too: "ab" and its NUL move the cursor by 3. Without a NUL it stops at the
  // block's end.
  position_ += static_cast<int32_t>(nul ? n + 1 : n);
  if (!nul) ranOut_ = true;
}
