// The bytes that matter to the CSV reader in 64 bytes of text, as one bit each.
#pragma once

#include <cstdint>

// Bit i stands for byte i of the block.
struct CsvBlockMasks {
  uint64_t quotes = 0;
  uint64_t separators = 0;
  uint64_t lineEnds = 0;  // CR and LF
  uint64_t nuls = 0;
  uint64_t high = 0;  // the bytes above 0x7F
};

// The masks of the 64 bytes at p. Uses the processor's vector instructions
// where the build has them (SSE2), csvBlockMasksPortable() elsewhere.
CsvBlockMasks csvBlockMasks(const char* p, char separator);
// The same eight bytes at a time in plain integers, for any processor.
CsvBlockMasks csvBlockMasksPortable(const char* p, char separator);

// Bit i of the result is the parity of the set bits 0..i of bits: with
// quotes, whether byte i is inside a quoted run.
constexpr uint64_t prefixParity(uint64_t bits) {
  for (int shift = 1; shift < 64; shift *= 2) bits ^= bits << shift;
  return bits;
}
