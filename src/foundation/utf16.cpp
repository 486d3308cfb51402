// UTF-16 to UTF-8, surrogate pairs included.
#include "utf16.h"

#include <cstdint>

#include "foundation/byte_order.h"
#include "foundation/utf8.h"

namespace {

// Detects the byte order from the first two bytes, and turns UTF-16 units into UTF-8 one character
// at a time. The mark is only looked at, so a caller that passes it on gets it converted as
// U+FEFF.
constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

Utf16Order utf16OrderOf(const char* bytes, size_t n) {
  if (n < 2) return Utf16Order::None;
  const auto b0 = static_cast<uint8_t>(bytes[0]);
  const auto b1 = static_cast<uint8_t>(bytes[1]);
  if (b0 == 0xFF && b1 == 0xFE) return Utf16Order::LittleEndian;
  if (b0 == 0xFE && b1 == 0xFF) return Utf16Order::BigEndian;
  return Utf16Order::None;
}

void appendUtf16AsUtf8(std::string& out, const char* bytes, size_t n, Utf16Order order) {
  const bool big = order == Utf16Order::BigEndian;
  auto unit = [&](size_t i) -> char32_t {
    return big ? byte_order::loadBigEndian16(bytes + i) : byte_order::loadLittleEndian16(bytes + i);
  };
  out.reserve(out.size() + n);
  size_t i = 0;
  for (; i + 1 < n; i += 2) {
    const char32_t u = unit(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < n) {
      const char32_t low = unit(i + 2);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        // Each surrogate carries ten bits: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
        appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00));
        i += 2;
        continue;
      }
    }
    // A lone high surrogate uses up only its own unit, so the next one is still read as a
    // character.
    appendUtf8(out, u >= 0xD800 && u <= 0xDFFF ? kReplacement : u);
  }
  if (i < n) appendUtf8(out, kReplacement);
}
