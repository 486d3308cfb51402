// Block masks with SSE2, and with plain 64-bit words where it is missing.
#include "csv_blocks.h"

#include <bit>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "foundation/byte_words.h"

namespace {

// Eight bytes with the first in memory lowest, on any processor.
uint64_t loadLittleEndian(const char* p) {
  if constexpr (std::endian::native == std::endian::little) return byte_words::load(p);
  uint64_t word = 0;
  for (int i = 7; i >= 0; --i) word = word << 8 | static_cast<uint8_t>(p[i]);
  return word;
}

// The high bits of the eight bytes of marks as eight bits, byte 0 lowest:
// each flag is moved to bit 56 + its byte and nothing else can reach there.
constexpr uint64_t gathered(uint64_t marks) { return ((marks >> 7) * 0x0102040810204080u) >> 56; }

}  // namespace

CsvBlockMasks csvBlockMasksPortable(const char* p, char separator) {
  using namespace byte_words;
  CsvBlockMasks masks;
  for (int i = 0; i < 8; ++i) {
    const uint64_t word = loadLittleEndian(p + 8 * i);
    const int shift = 8 * i;
    masks.quotes |= gathered(bytesEqualTo(word, '"')) << shift;
    masks.separators |= gathered(bytesEqualTo(word, static_cast<uint8_t>(separator))) << shift;
    masks.lineEnds |= gathered(bytesEqualTo(word, '\r') | bytesEqualTo(word, '\n')) << shift;
    masks.nuls |= gathered(zeroBytes(word)) << shift;
    masks.high |= gathered(highBytes(word)) << shift;
  }
  return masks;
}

CsvBlockMasks csvBlockMasks(const char* p, char separator) {
#if defined(__SSE2__)
  const __m128i quote = _mm_set1_epi8('"');
  const __m128i chosen = _mm_set1_epi8(separator);
  const __m128i cr = _mm_set1_epi8('\r');
  const __m128i lf = _mm_set1_epi8('\n');
  const __m128i zero = _mm_setzero_si128();
  CsvBlockMasks masks;
  for (int i = 0; i < 4; ++i) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
    const int shift = 16 * i;
    const auto bits = [shift](__m128i marked) {
      return uint64_t{static_cast<uint16_t>(_mm_movemask_epi8(marked))} << shift;
    };
    masks.quotes |= bits(_mm_cmpeq_epi8(bytes, quote));
    masks.separators |= bits(_mm_cmpeq_epi8(bytes, chosen));
    masks.lineEnds |= bits(_mm_or_si128(_mm_cmpeq_epi8(bytes, cr), _mm_cmpeq_epi8(bytes, lf)));
    masks.nuls |= bits(_mm_cmpeq_epi8(bytes, zero));
    // A byte's own high bit marks it above 0x7F.
    masks.high |= bits(bytes);
  }
  return masks;
#else
  return csvBlockMasksPortable(p, separator);
#endif
}
