// The encoding of a CSV file, decided from its bytes before any row is read.
#pragma once

#include <cstddef>
#include <string_view>

#include "foundation/utf16.h"

enum class TextEncoding : unsigned char { Windows1252, Utf8, Utf16 };

struct CsvEncoding {
  TextEncoding encoding = TextEncoding::Windows1252;
  // Where the text starts: past a byte-order mark.
  size_t textStart = 0;
  // Utf16: the order of its bytes.
  Utf16Order order = Utf16Order::None;
};

// A UTF-16 byte-order mark gives UTF-16. Otherwise the file is UTF-8 when
// its whole text (past a UTF-8 byte-order mark) is valid UTF-8 and it starts
// with that mark or holds a multi-byte character, and Windows-1252, the
// handheld's own, when not.
CsvEncoding csvEncodingOf(std::string_view bytes);
