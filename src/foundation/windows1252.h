// Conversion between the handheld's Windows-1252 text and the UTF-8 that spreadsheets write.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

// Byte arguments: `bytes`/`in` point to n readable bytes and may be null only
// when n is 0. NUL is an ordinary byte here; nothing stops at it.

// What spreadsheets put at the start of a UTF-8 file.
constexpr unsigned char kUtf8ByteOrderMark[] = {0xEF, 0xBB, 0xBF};

// Bytes 0x00..0x7F are ASCII. The five bytes Windows-1252 leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) give the C1 controls of the same value, so
// every byte has a character and survives a trip through UTF-8.
char32_t windows1252ToUnicode(uint8_t byte);

// Exact inverse of windows1252ToUnicode over its 256 code points. Returns
// false, leaving byte unchanged, for every other code point.
bool unicodeToWindows1252(char32_t codePoint, uint8_t& byte);

// Appends each byte as its character in UTF-8 (1 to 3 bytes each).
void appendWindows1252AsUtf8(std::string& out, const char* bytes, size_t n);
// The UTF-8 forms of the bytes 0x80..0xFF, by byte - 0x80.
struct Utf8Form {
  std::array<char, 3> bytes;
  uint8_t length;
};
extern const std::array<Utf8Form, 128> kHighHalfAsUtf8;
// Writes the UTF-8 form of one byte 0x80..0xFF (2 or 3 bytes) at out, and
// may write 3 bytes whatever the form; returns its end. Inline: the export
// calls it for every accent.
inline char* writeHighByteAsUtf8(char* out, uint8_t byte) {
  const Utf8Form& form = kHighHalfAsUtf8[byte - 0x80u];
  std::memcpy(out, form.bytes.data(), 3);
  return out + form.length;
}

// Strict UTF-8 check, usable on a file read in chunks: a sequence cut between
// two feed() calls is carried over. Rejects overlong forms, surrogates
// (U+D800..U+DFFF), code points above U+10FFFF and sequences cut short by the
// end of the input. Once an error is seen, later input is ignored.
class Utf8Validator {
 public:
  void feed(const char* bytes, size_t n);
  // Ends the input: a sequence still open makes the text invalid. No feed()
  // may follow.
  void finish();
  // Final only after finish(); before, it says no error has been seen yet.
  bool valid() const { return valid_; }
  // At least one complete multi-byte sequence was seen (a BOM counts).
  bool hasMultiByte() const { return hasMultiByte_; }

 private:
  bool valid_ = true;
  bool hasMultiByte_ = false;
  uint8_t pending_ = 0;  // continuation bytes still due for the open sequence
  uint8_t low_ = 0x80;   // allowed range of the next continuation byte
  uint8_t high_ = 0xBF;
};

struct Utf8Check {
  bool valid;
  bool hasMultiByte;
};

// The whole text at once; same rules as Utf8Validator.
Utf8Check checkUtf8(const char* bytes, size_t n);

// Appends the Windows-1252 bytes of UTF-8 text to out. Each character
// Windows-1252 cannot hold becomes '?'; in invalid input each byte that does
// not start a complete well-formed sequence becomes one '?'. Never reads past
// in + n. Returns the number of '?' written this way.
size_t utf8ToWindows1252(const char* in, size_t n, std::string& out);

struct Utf8Decoding {
  // Characters Windows-1252 can't hold, written as '?'.
  size_t replaced = 0;
  // Bytes outside any well-formed sequence.
  size_t strays = 0;
};
// The same for a UTF-8 text that may hold bytes of another encoding: each
// byte outside a well-formed sequence is kept as it stands, the Windows-1252
// character it is, and counted in strays.
Utf8Decoding mixedUtf8ToWindows1252(const char* in, size_t n, std::string& out);

// The bytes over 0x7F of a text: those inside well-formed UTF-8 sequences,
// and those outside any.
struct Utf8Census {
  size_t inside = 0;
  size_t outside = 0;
};
Utf8Census utf8Census(const char* bytes, size_t n);
