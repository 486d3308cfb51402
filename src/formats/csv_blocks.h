// The bytes that matter to the CSV reader in 64 bytes of text, as one bit each, where the processor has SSE2.
#pragma once

#include <cstdint>

// Without SSE2 the reader reads every row byte by byte: the same masks
// from plain 64-bit words measured no faster than that.
#if defined(__SSE2__)
#define CSV2VINOREL_BLOCK_MASKS 1

// Bit i stands for byte i of the block.
struct CsvBlockMasks {
  uint64_t quotes = 0;
  uint64_t separators = 0;
  uint64_t lineEnds = 0;  // CR and LF
  uint64_t nuls = 0;
  uint64_t high = 0;  // the bytes above 0x7F
};

// The masks of the 64 bytes at p.
CsvBlockMasks csvBlockMasks(const char* p, char separator);

// Bit i of the result is the parity of the set bits 0..i of bits: with
// quotes, whether byte i is inside a quoted run.
constexpr uint64_t prefixParity(uint64_t bits) {
  for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
  return bits;
}

#else
#define CSV2VINOREL_BLOCK_MASKS 0
#endif
