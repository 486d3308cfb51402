// Tests of the word-at-a-time helpers and the one UTF-8 writer: every boundary where a word or a form changes.
#include "foundation/word_scan.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/utf8.h"

namespace {

// A byte above 0x7F at each place of a text longer than two words, and
// texts shorter than one word.
TEST(WordScan, AsciiRunStopsAtTheFirstHighByte) {
  for (size_t length : {size_t{0}, size_t{1}, size_t{7}, size_t{8}, size_t{9}, size_t{20}}) {
    const std::string plain(length, 'a');
    EXPECT_EQ(word_scan::asciiRun(plain.data(), length), length);
    EXPECT_TRUE(word_scan::allAscii(plain.data(), length));
    for (size_t at = 0; at < length; ++at) {
      std::string text = plain;
      text[at] = '\x80';
      if (at + 1 < length) text[at + 1] = '\xFF';  // a later one changes nothing
      EXPECT_EQ(word_scan::asciiRun(text.data(), length), at) << length << " " << at;
      EXPECT_FALSE(word_scan::allAscii(text.data(), length));
    }
  }
  // Only the n bytes given count.
  EXPECT_EQ(word_scan::asciiRun("abc\xE9", 3), 3u);
}

TEST(Utf8, EachFormAtItsBoundaries) {
  const struct {
    char32_t c;
    std::string bytes;
  } cases[] = {
      {0x00, std::string(1, '\0')}, {0x7F, "\x7F"},
      {0x80, "\xC2\x80"},           {0xE9, "\xC3\xA9"},
      {0x7FF, "\xDF\xBF"},          {0x800, "\xE0\xA0\x80"},
      {0x20AC, "\xE2\x82\xAC"},     {0xFFFF, "\xEF\xBF\xBF"},
      {0x10000, "\xF0\x90\x80\x80"}, {0x10FFFF, "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    std::string out = "x";
    appendUtf8(out, c.c);
    EXPECT_EQ(out, "x" + c.bytes) << std::hex << static_cast<uint32_t>(c.c);
  }
}

}  // namespace
