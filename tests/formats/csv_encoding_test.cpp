// Tests of the encoding a CSV file is read in: its mark, or all of its bytes.
#include "formats/csv_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvEncoding, TheMarkOrTheCountOfEveryByteDecides) {
  struct Case {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    size_t textStart;
    bool highBytes;
  };
  // Far past any first block looked at.
  const std::string longAscii(100000, 'a');
  const Case cases[] = {
      {"empty", "", TextEncoding::Windows1252, 0, false},
      {"ASCII only", "Prix\n12\n", TextEncoding::Windows1252, 0, false},
      {"the UTF-8 mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8, 3, true},
      {"the mark and ASCII", "\xEF\xBB\xBFPrix\n", TextEncoding::Utf8, 3, true},
      {"the mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xE9t\xE9", TextEncoding::Utf8, 3, true},
      {"a multi-byte character", "Prix\n5 \xE2\x82\xAC\n", TextEncoding::Utf8, 0, true},
      {"Windows-1252 accents", "caf\xE9 cr\xE8me", TextEncoding::Windows1252, 0, true},
      // Two bytes inside a sequence against one outside, far apart.
      {"one stray byte, late", "caf\xC3\xA9\n" + longAscii + "\xE9", TextEncoding::Utf8, 0, true},
      {"a tie", "caf\xC3\xA9 \xE9\xE8", TextEncoding::Windows1252, 0, true},
      {"more strays than sequences", "\xE9t\xE9 caf\xC3\xA9 \xE0", TextEncoding::Windows1252, 0, true},
      {"a sequence cut by the end", "caf\xC3\xA9\xC3", TextEncoding::Utf8, 0, true},
      // Windows-1252 letters that happen to form a sequence: "Ã©" is C3 A9.
      {"a pair that reads as UTF-8 in Windows-1252", "\xC3\xA9", TextEncoding::Utf8, 0, true},
      {"overlong and surrogate forms count outside", "\xC0\xAF\xED\xA0\x80\xC3\xA9", TextEncoding::Windows1252, 0, true},
      {"UTF-16, little-endian", std::string("\xFF\xFEP\0", 4), TextEncoding::Utf16, 2, true},
      {"UTF-16, big-endian", std::string("\xFE\xFF\0P", 4), TextEncoding::Utf16, 2, true},
  };
  for (const Case& c : cases) {
    const CsvEncoding result = csvEncodingOf(c.bytes);
    EXPECT_EQ(result.encoding, c.encoding) << c.label;
    EXPECT_EQ(result.textStart, c.textStart) << c.label;
    EXPECT_EQ(result.highBytes, c.highBytes) << c.label;
  }
  EXPECT_EQ(csvEncodingOf(std::string("\xFE\xFF\0P", 4)).order, Utf16Order::BigEndian);
}

}  // namespace
