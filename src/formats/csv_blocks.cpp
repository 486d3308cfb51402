// Block masks with SSE2: four 16-byte compares per kind of byte.
#include "csv_blocks.h"

#if CSV2VINOREL_BLOCK_MASKS
#include <emmintrin.h>

CsvBlockMasks csvBlockMasks(const char* p, char separator) {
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
}

#endif
