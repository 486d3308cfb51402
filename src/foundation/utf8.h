// Writing one Unicode character as UTF-8, for every text the program turns into UTF-8.
#pragma once

#include <cstddef>
#include <string>

// Writes c's UTF-8 bytes (one to four) at out and returns their count. c is
// at most U+10FFFF; surrogates are written as they come, so callers replace
// them first.
constexpr size_t encodeUtf8(char32_t c, char* out) {
  if (c < 0x80) {
    out[0] = static_cast<char>(c);
    return 1;
  }
  if (c < 0x800) {
    out[0] = static_cast<char>(0xC0 | (c >> 6));
    out[1] = static_cast<char>(0x80 | (c & 0x3F));
    return 2;
  }
  if (c < 0x10000) {
    out[0] = static_cast<char>(0xE0 | (c >> 12));
    out[1] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out[2] = static_cast<char>(0x80 | (c & 0x3F));
    return 3;
  }
  out[0] = static_cast<char>(0xF0 | (c >> 18));
  out[1] = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
  out[2] = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
  out[3] = static_cast<char>(0x80 | (c & 0x3F));
  return 4;
}

inline void appendUtf8(std::string& out, char32_t c) {
  char bytes[4];
  out.append(bytes, encodeUtf8(c, bytes));
}
