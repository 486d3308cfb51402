// Tests of the encoding a CSV file is read in: its mark, or all of its bytes.
#include "formats/csv_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(CsvEncoding, TheMarkOrEveryByteDecides) {
  struct Case {
    const char* label;
    std::string bytes;
    TextEncoding encoding;
    size_t textStart;
  };
  // Far past any first block looked at.
  const std::string longAscii(100000, 'a');
  const Case cases[] = {
      {"empty", "", TextEncoding::Windows1252, 0},
      {"ASCII only", "Prix\n12\n", TextEncoding::Windows1252, 0},
      {"the UTF-8 mark alone", "\xEF\xBB\xBF", TextEncoding::Utf8, 3},
      {"the mark and ASCII", "\xEF\xBB\xBFPrix\n", TextEncoding::Utf8, 3},
      {"a multi-byte character", "Prix\n5 \xE2\x82\xAC\n", TextEncoding::Utf8, 0},
      {"one byte that is not UTF-8, late", "caf\xC3\xA9\n" + longAscii + "\xE9", TextEncoding::Windows1252, 0},
      {"a sequence cut by the end", "caf\xC3\xA9\xC3", TextEncoding::Windows1252, 0},
      {"the mark before bytes that are not UTF-8", "\xEF\xBB\xBF\xE9t\xE9", TextEncoding::Windows1252, 3},
      {"UTF-16, little-endian", std::string("\xFF\xFEP\0", 4), TextEncoding::Utf16, 2},
      {"UTF-16, big-endian", std::string("\xFE\xFF\0P", 4), TextEncoding::Utf16, 2},
  };
  for (const Case& c : cases) {
    const CsvEncoding result = csvEncodingOf(c.bytes);
    EXPECT_EQ(result.encoding, c.encoding) << c.label;
    EXPECT_EQ(result.textStart, c.textStart) << c.label;
  }
  EXPECT_EQ(csvEncodingOf(std::string("\xFE\xFF\0P", 4)).order, Utf16Order::BigEndian);
}

}  // namespace
