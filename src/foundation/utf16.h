// Reading UTF-16 text, as Excel's "Unicode Text" files hold it.
#pragma once

#include <cstddef>
#include <string>

// The byte-order marks: FF FE (little-endian) and FE FF (big-endian).
enum class Utf16Order { None, LittleEndian, BigEndian };
Utf16Order utf16OrderOf(const char* bytes, size_t n);

// Appends n bytes of UTF-16 in the given order (None is not allowed) to out
// as UTF-8. An unpaired surrogate, or an odd last byte, becomes U+FFFD.
void appendUtf16AsUtf8(std::string& out, const char* bytes, size_t n, Utf16Order order);
