// Bytes eight at a time: finding the bytes of a kind in one machine word.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace word_scan {

constexpr uint64_t kEveryByte = 0x0101010101010101u;
constexpr uint64_t kHighBits = 0x8080808080808080u;

// Eight bytes from p, whatever its alignment; the first in memory is byte 0.
inline uint64_t load(const char* p) {
  uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return word;
}

// The high bit of each byte of word that is zero, and of no other: the low
// seven bits are added without a carry leaving the byte.
constexpr uint64_t zeroBytes(uint64_t word) {
  const uint64_t low = ~kHighBits;
  return ~(((word & low) + low) | word | low);
}

// The high bit of each byte of word equal to c.
constexpr uint64_t bytesEqualTo(uint64_t word, uint8_t c) { return zeroBytes(word ^ (kEveryByte * c)); }

// The high bit of each byte of word above 0x7F.
constexpr uint64_t highBytes(uint64_t word) { return word & kHighBits; }

// The index of the first byte in memory whose high bit marks holds; marks
// is not 0.
constexpr size_t firstMarked(uint64_t marks) {
  if constexpr (std::endian::native == std::endian::little) {
    return static_cast<size_t>(std::countr_zero(marks)) / 8;
  } else {
    return static_cast<size_t>(std::countl_zero(marks)) / 8;
  }
}

// Copies n bytes from `from` to `to` (not overlapping) with a few word moves
// instead of a call: faster for the short texts of records and cells.
// Touches no byte outside the two ranges.
inline void copy(char* to, const char* from, size_t n) {
  if (n >= 8) {
    for (size_t i = 0; i + 8 <= n; i += 8) std::memcpy(to + i, from + i, 8);
    std::memcpy(to + n - 8, from + n - 8, 8);
  } else if (n >= 4) {
    uint32_t head;
    uint32_t tail;
    std::memcpy(&head, from, 4);
    std::memcpy(&tail, from + n - 4, 4);
    std::memcpy(to, &head, 4);
    std::memcpy(to + n - 4, &tail, 4);
  } else if (n > 0) {
    const char first = from[0];
    const char middle = from[n / 2];
    const char last = from[n - 1];
    to[0] = first;
    to[n / 2] = middle;
    to[n - 1] = last;
  }
}

// How many of the n bytes at p come before the first above 0x7F (n when
// none is): most text is ASCII, so it is skipped eight bytes at a time.
inline size_t asciiRun(const char* p, size_t n) {
  size_t i = 0;
  for (; n - i >= 8; i += 8) {
    if (const uint64_t high = highBytes(load(p + i))) return i + firstMarked(high);
  }
  while (i < n && (static_cast<uint8_t>(p[i]) & 0x80u) == 0) ++i;
  return i;
}

// No byte above 0x7F among the n bytes at p.
inline bool allAscii(const char* p, size_t n) { return asciiRun(p, n) == n; }

}  // namespace word_scan
