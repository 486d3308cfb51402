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
  // The file holds a byte over 0x7F (a byte-order mark counts): its
  // encoding changes how it reads.
  bool highBytes = false;
};

// A UTF-16 byte-order mark gives UTF-16, a UTF-8 one UTF-8. Otherwise the
// file is UTF-8 when more of its bytes over 0x7F stand inside well-formed
// UTF-8 sequences than outside them, and Windows-1252, the handheld's own,
// when not (a tie too). A UTF-8 file's bytes outside any sequence are read
// as Windows-1252 (see mixedUtf8ToWindows1252).
CsvEncoding csvEncodingOf(std::string_view bytes);
