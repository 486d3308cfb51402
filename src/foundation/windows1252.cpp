// Windows-1252 <-> Unicode tables and the UTF-8 reading and writing built on them.
#include "windows1252.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "foundation/utf8.h"
#include "foundation/word_scan.h"

namespace {

// Characters of bytes 0x80..0xFF. 0xA0..0xFF equal their Latin-1 code points.
constexpr std::array<char32_t, 128> kHighHalf = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,  // 88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,  // 98
    0x00A0, 0x00A1, 0x00A2, 0x00A3, 0x00A4, 0x00A5, 0x00A6, 0x00A7,  // A0
    0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,  // A8
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  // B0
    0x00B8, 0x00B9, 0x00BA, 0x00BB, 0x00BC, 0x00BD, 0x00BE, 0x00BF,  // B8
    0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,  // C0
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF,  // C8
    0x00D0, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7,  // D0
    0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x00DD, 0x00DE, 0x00DF,  // D8
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7,  // E0
    0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF,  // E8
    0x00F0, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,  // F0
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x00FD, 0x00FE, 0x00FF,  // F8
};

struct ExtraCharacter {
  char32_t codePoint;
  uint8_t byte;
};

constexpr size_t kExtraCount = 27;  // the 0x80..0x9F characters beyond U+00FF

// Derived from kHighHalf so the two directions cannot disagree.
constexpr std::array<ExtraCharacter, kExtraCount> makeExtras() {
  std::array<ExtraCharacter, kExtraCount> extras{};
  size_t count = 0;
  for (size_t i = 0; i < kHighHalf.size(); ++i) {
    if (kHighHalf[i] > 0xFF) {
      extras[count++] = {kHighHalf[i], static_cast<uint8_t>(0x80 + i)};
    }
  }
  std::sort(extras.begin(), extras.end(),
            [](const ExtraCharacter& a, const ExtraCharacter& b) { return a.codePoint < b.codePoint; });
  return extras;
}

constexpr std::array<ExtraCharacter, kExtraCount> kExtras = makeExtras();
static_assert(kExtras.back().codePoint == 0x2122);

// The high half already encoded, so writing UTF-8 is a copy per byte.
constexpr std::array<Utf8Form, 128> makeUtf8Forms() {
  std::array<Utf8Form, 128> forms{};
  for (size_t i = 0; i < forms.size(); ++i) {
    char bytes[4] = {};
    const size_t length = encodeUtf8(kHighHalf[i], bytes);
    forms[i] = {{bytes[0], bytes[1], bytes[2]}, static_cast<uint8_t>(length)};
  }
  return forms;
}

}  // namespace

const std::array<Utf8Form, 128> kHighHalfAsUtf8 = makeUtf8Forms();

namespace {

// What a lead byte asks of the bytes after it. The first continuation's range
// is narrowed where that is what excludes overlong forms (E0, F0), surrogates
// (ED) and code points above U+10FFFF (F4).
struct Lead {
  uint8_t continuations;  // 0: the byte cannot start a sequence
  uint8_t low;
  uint8_t high;
};

inline Lead leadOf(uint8_t b) {
  if (b < 0xC2) return {0, 0, 0};  // continuation byte, or C0/C1 (overlong only)
  if (b < 0xE0) return {1, 0x80, 0xBF};
  if (b < 0xF0) return {2, static_cast<uint8_t>(b == 0xE0 ? 0xA0 : 0x80), static_cast<uint8_t>(b == 0xED ? 0x9F : 0xBF)};
  if (b < 0xF5) return {3, static_cast<uint8_t>(b == 0xF0 ? 0x90 : 0x80), static_cast<uint8_t>(b == 0xF4 ? 0x8F : 0xBF)};
  return {0, 0, 0};
}

// Index of the first byte at or after i that is not ASCII (or n).
inline size_t skipAscii(const unsigned char* p, size_t i, size_t n) {
  return i + word_scan::asciiRun(reinterpret_cast<const char*>(p) + i, n - i);
}

inline const unsigned char* asBytes(const char* bytes) { return reinterpret_cast<const unsigned char*>(bytes); }

}  // namespace

char32_t windows1252ToUnicode(uint8_t byte) { return byte < 0x80 ? char32_t{byte} : kHighHalf[byte - 0x80u]; }

bool unicodeToWindows1252(char32_t codePoint, uint8_t& byte) {
  if (codePoint < 0x100) {
    // 0x80..0x9F hold other characters except the five undefined bytes.
    if (codePoint >= 0x80 && codePoint < 0xA0 && kHighHalf[codePoint - 0x80] != codePoint) return false;
    byte = static_cast<uint8_t>(codePoint);
    return true;
  }
  const auto* found = std::lower_bound(
      kExtras.begin(), kExtras.end(), codePoint,
      [](const ExtraCharacter& extra, char32_t wanted) { return extra.codePoint < wanted; });
  if (found == kExtras.end() || found->codePoint != codePoint) return false;
  byte = found->byte;
  return true;
}

void appendWindows1252AsUtf8(std::string& out, const char* bytes, size_t n) {
  if (n == 0) return;
  const unsigned char* p = asBytes(bytes);
  // No reserve here: libc++ reserves exactly what is asked, so one before each cell
  // of a growing text would copy the whole text every time.
  size_t i = 0;
  while (i < n) {
    if (p[i] < 0x80) {
      const size_t end = skipAscii(p, i, n);
      out.append(bytes + i, end - i);
      i = end;
    } else {
      const Utf8Form& form = kHighHalfAsUtf8[p[i] - 0x80u];
      out.append(form.bytes.data(), form.length);
      ++i;
    }
  }
}


void Utf8Validator::feed(const char* bytes, size_t n) {
  if (!valid_ || n == 0) return;
  const unsigned char* p = asBytes(bytes);
  size_t i = 0;
  while (i < n) {
    const uint8_t b = p[i];
    if (pending_ > 0) {
      if (b < low_ || b > high_) {
        valid_ = false;
        return;
      }
      low_ = 0x80;
      high_ = 0xBF;
      if (--pending_ == 0) hasMultiByte_ = true;
      ++i;
    } else if (b < 0x80) {
      i = skipAscii(p, i, n);
    } else {
      const Lead lead = leadOf(b);
      if (lead.continuations == 0) {
        valid_ = false;
        return;
      }
      pending_ = lead.continuations;
      low_ = lead.low;
      high_ = lead.high;
      ++i;
    }
  }
}

void Utf8Validator::finish() {
  if (pending_ > 0) valid_ = false;
  pending_ = 0;
}

Utf8Check checkUtf8(const char* bytes, size_t n) {
  Utf8Validator validator;
  validator.feed(bytes, n);
  validator.finish();
  return {validator.valid(), validator.hasMultiByte()};
}

namespace {

// The length (2 to 4) of the well-formed sequence at p, whose first byte is
// over 0x7F, with its code point; 0 when the bytes there start none.
inline size_t wellFormedAt(const unsigned char* p, size_t n, char32_t& codePoint) {
  const Lead lead = leadOf(p[0]);
  const size_t length = lead.continuations + 1u;
  if (lead.continuations == 0 || length > n || p[1] < lead.low || p[1] > lead.high) return 0;
  codePoint = p[0] & (0x7Fu >> length);
  for (size_t k = 1; k < length; ++k) {
    if ((p[k] & 0xC0) != 0x80) return 0;
    codePoint = (codePoint << 6) | (p[k] & 0x3Fu);
  }
  return length;
}

// A byte outside any well-formed sequence becomes '?', or stays as the
// Windows-1252 character it is. Written in place: no text grows on its way
// to Windows-1252, so n bytes of room are enough.
template <bool kStraysKept>
Utf8Decoding decodeUtf8(const char* in, size_t n, std::string& out) {
  Utf8Decoding result;
  const unsigned char* p = asBytes(in);
  const size_t start = out.size();
  out.resize(start + n);
  char* w = out.data() + start;
  size_t i = 0;
  while (i < n) {
    // Plain bytes eight at a time, each word stored whole: w is never ahead
    // of i, so the room holds it.
    if (i + 8 <= n) {
      const uint64_t word = word_scan::load(in + i);
      const uint64_t high = word_scan::highBytes(word);
      std::memcpy(w, &word, sizeof word);
      const size_t plain = high == 0 ? 8 : word_scan::firstMarked(high);
      w += plain;
      i += plain;
      if (high == 0) continue;
    } else if (p[i] < 0x80) {
      *w++ = in[i++];
      continue;
    }
    // Most accents of a cellar are Latin-1 letters, C3 80..BF: the same
    // code point, so the same Windows-1252 byte, 0x40 above the second byte.
    if (p[i] == 0xC3 && i + 1 < n && (p[i + 1] & 0xC0) == 0x80) {
      *w++ = static_cast<char>(p[i + 1] + 0x40);
      i += 2;
      continue;
    }
    char32_t codePoint = 0;
    const size_t length = wellFormedAt(p + i, n - i, codePoint);
    uint8_t byte = 0;
    if (length == 0) {
      *w++ = kStraysKept ? static_cast<char>(p[i]) : '?';
      ++(kStraysKept ? result.strays : result.replaced);
      ++i;
      continue;
    }
    if (unicodeToWindows1252(codePoint, byte)) {
      *w++ = static_cast<char>(byte);
    } else {
      *w++ = '?';
      ++result.replaced;
    }
    i += length;
  }
  out.resize(static_cast<size_t>(w - out.data()));
  return result;
}

}  // namespace

size_t utf8ToWindows1252(const char* in, size_t n, std::string& out) {
  return decodeUtf8<false>(in, n, out).replaced;
}

Utf8Decoding mixedUtf8ToWindows1252(const char* in, size_t n, std::string& out) {
  return decodeUtf8<true>(in, n, out);
}

namespace {

// The high bytes among the 32 at p, when none of them is followed by
// another (the 33rd byte read too): each then lies outside any sequence.
// -1 otherwise. Most of a Windows-1252 text is such blocks.
int loneHighBytes(const char* p) {
  uint64_t pairs = 0;
  uint64_t ones = 0;  // each byte the number of high bytes at its place in the four words
  for (int k = 0; k < 32; k += 8) {
    const uint64_t high = word_scan::highBytes(word_scan::load(p + k));
    // The same bit set for a byte and for the one after it.
    pairs |= high & word_scan::highBytes(word_scan::load(p + k + 1));
    ones += high >> 7;
  }
  // One multiply adds the bytes (at most 32) into the top one.
  return pairs != 0 ? -1 : static_cast<int>((ones * word_scan::kEveryByte) >> 56);
}

}  // namespace

Utf8Census utf8Census(const char* bytes, size_t n) {
  Utf8Census census;
  const unsigned char* p = asBytes(bytes);
  size_t i = 0;
  while (i < n) {
    // i is where a sequence may start: a block of lone high bytes ends on
    // such a place too.
    size_t blockEnd = i;
    if (n - i > 32) {
      if (const int lone = loneHighBytes(bytes + i); lone >= 0) {
        census.outside += static_cast<size_t>(lone);
        i += 32;
        continue;
      }
      blockEnd = i + 32;
    }
    do {
      i = skipAscii(p, i, n);
      if (i == n) break;
      char32_t codePoint = 0;
      const size_t length = wellFormedAt(p + i, n - i, codePoint);
      if (length == 0) {
        ++census.outside;
        ++i;
      } else {
        census.inside += length;
        i += length;
      }
    } while (i < blockEnd);
  }
  return census;
}
