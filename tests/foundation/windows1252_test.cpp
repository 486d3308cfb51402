// Tests of the Windows-1252 tables and the UTF-8 conversions and checks built on them.
#include "foundation/windows1252.h"

#include "../test_bytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Takes the length from the string, so a NUL byte is converted like any other and does not end the
// text.
std::string toUtf8(const std::string& windows1252) {
  std::string out;
  appendWindows1252AsUtf8(out, windows1252.data(), windows1252.size());
  return out;
}


TEST(Windows1252, EveryByteSurvivesUtf8RoundTrip) {
  std::string all;
  for (int b = 0; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    const std::string utf8 = toUtf8(one);
    const char32_t codePoint = windows1252ToUnicode(static_cast<uint8_t>(b));
    // For example, 0x41 takes one byte, 0xE9 (U+00E9) two, and 0x80 (U+20AC) three. The table has
    // no code point that needs four.
    const size_t expectedLength = codePoint < 0x80 ? 1u : codePoint < 0x800 ? 2u : 3u;
    EXPECT_EQ(utf8.size(), expectedLength) << "byte " << b;
    EXPECT_TRUE(checkUtf8(utf8.data(), utf8.size()).valid) << "byte " << b;

    std::string back;
    // The return value counts the characters replaced by '?', so 0 means that nothing was lost.
    EXPECT_EQ(utf8ToWindows1252(utf8.data(), utf8.size(), back), 0u) << "byte " << b;
    EXPECT_EQ(back, one) << "byte " << b;
    all += one;
  }
  // All together, so runs of ASCII and multi-byte forms alternate.
  const std::string utf8 = toUtf8(all);
  std::string back;
  EXPECT_EQ(utf8ToWindows1252(utf8.data(), utf8.size(), back), 0u);
  EXPECT_EQ(back, all);
}

TEST(Windows1252, ExactlyTheTableCodePointsHaveBytes) {
  int mapped = 0;
  // Tries every Unicode code point, surrogates included. Each one that has a byte must be what
  // that byte decodes to, so no two can share a byte. A total of 256 then means that each byte is
  // reached exactly once.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    uint8_t byte = 0;
    if (!unicodeToWindows1252(c, byte)) continue;
    ++mapped;
    EXPECT_EQ(windows1252ToUnicode(byte), c) << "U+" << std::hex << static_cast<uint32_t>(c);
  }
  EXPECT_EQ(mapped, 256);
}

TEST(Windows1252, TableEntries) {
  struct Case {
    uint8_t byte;
    char32_t codePoint;
  };
  const std::vector<Case> cases = {
      {0x00, 0x0000}, {0x41, 0x0041}, {0x7F, 0x007F}, {0x80, 0x20AC}, {0x81, 0x0081},
      {0x8A, 0x0160}, {0x8D, 0x008D}, {0x8F, 0x008F}, {0x90, 0x0090}, {0x99, 0x2122},
      {0x9D, 0x009D}, {0x9F, 0x0178}, {0xA0, 0x00A0}, {0xE9, 0x00E9}, {0xFF, 0x00FF},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(windows1252ToUnicode(c.byte), c.codePoint) << "byte " << int{c.byte};
  }
}

TEST(Windows1252, BytesBeyondLatin1AreTheirGlyphs) {
  // Written as glyphs, not code points, so a slip in the table shows up here.
  const std::string glyphs = "€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ";
  std::string bytes;
  for (int b = 0x80; b < 0xA0; ++b) {
    // Leaves out the five bytes that have no glyph and stand for the control codes of the same
    // number. The 27 others match the glyphs above in order.
    if (b != 0x81 && b != 0x8D && b != 0x8F && b != 0x90 && b != 0x9D) bytes += static_cast<char>(b);
  }
  EXPECT_EQ(toUtf8(bytes), glyphs);
  std::string back;
  EXPECT_EQ(utf8ToWindows1252(glyphs.data(), glyphs.size(), back), 0u);
  EXPECT_EQ(hex(back), hex(bytes));
}

TEST(Windows1252, CodePointsWithoutByteLeaveItUnchanged) {
  // U+0080..U+009F other than the five undefined bytes belong to other characters.
  for (char32_t c : {char32_t{0x80}, char32_t{0x9F}, char32_t{0x100}, char32_t{0x141}, char32_t{0x2015},
                     char32_t{0x2123}, char32_t{0xFFFD}, char32_t{0x1F377}, char32_t{0x110000}}) {
    // A value that no call here should write, so any change to it shows. Among the code points,
    // U+2015 and U+2123 are direct neighbours of two that do have bytes, U+2014 and U+2122.
    uint8_t byte = 0x55;
    EXPECT_FALSE(unicodeToWindows1252(c, byte)) << "U+" << std::hex << static_cast<uint32_t>(c);
    EXPECT_EQ(byte, 0x55);
  }
}

TEST(Windows1252, FrenchCharactersBothWays) {
  struct Case {
    const char* utf8;
    char byte;
  };
  const std::vector<Case> cases = {
      {"\xC3\xA9", '\xE9'},      // é
      {"\xC3\xA8", '\xE8'},      // è
      {"\xC3\xA0", '\xE0'},      // à
      {"\xC3\xA7", '\xE7'},      // ç
      {"\xC5\x93", '\x9C'},      // œ
      {"\xE2\x82\xAC", '\x80'},  // €
      {"\xC2\xAB", '\xAB'},      // «
      {"\xC2\xBB", '\xBB'},      // »
      {"\xE2\x80\x94", '\x97'},  // —
  };
  for (const Case& c : cases) {
    const std::string utf8 = c.utf8;
    std::string bytes;
    EXPECT_EQ(utf8ToWindows1252(utf8.data(), utf8.size(), bytes), 0u) << hex(utf8);
    EXPECT_EQ(hex(bytes), hex(std::string(1, c.byte))) << hex(utf8);
    EXPECT_EQ(hex(toUtf8(std::string(1, c.byte))), hex(utf8));
  }
  // Starts with a character in it, to show that the conversion appends and does not clear the
  // string.
  std::string out = "x";
  const std::string text = "C\xC3\xB4te R\xC3\xB4tie \xC2\xAB Vieilles vignes \xC2\xBB 12\xE2\x82\xAC";
  EXPECT_EQ(utf8ToWindows1252(text.data(), text.size(), out), 0u);
  EXPECT_EQ(out, "xC\xF4te R\xF4tie \xAB Vieilles vignes \xBB 12\x80");
}

TEST(Windows1252, UnrepresentableAndInvalidInputBecomesQuestionMarks) {
  struct Case {
    const char* name;
    std::string utf8;
    std::string expected;
    size_t replaced;
  };
  // A well-formed character without a byte gives one '?' however long it is, so the four-byte
  // emoji counts 1. Malformed input gives one for each byte, so the three bytes of a surrogate
  // count 3.
  const std::vector<Case> cases = {
      {"l with stroke", "\xC5\x82", "?", 1},
      {"Polish name", "\xC5\x81\xC3\xB3\x64\xC5\xBA", "?\xF3\x64?", 2},
      {"Japanese name", "\xE5\xB1\xB1\xE7\x94\xB0\xE5\xA4\xAA\xE9\x83\x8E", "????", 4},
      {"mixed", "Ch\xC3\xA2teau \xE5\xB1\xB1\xE7\x94\xB0 2015", "Ch\xE2teau ?? 2015", 2},
      {"four-byte emoji", "\xF0\x9F\x8D\xB7!", "?!", 1},
      {"embedded NUL", std::string("a\0\xC3\xA9", 4), std::string("a\0\xE9", 3), 0},
      {"overlong", "\xC0\xAF", "??", 2},
      {"surrogate", "\xED\xA0\x80", "???", 3},
      {"above 10FFFF", "\xF4\x90\x80\x80", "????", 4},
      {"truncated at end", "ab\xE2\x82", "ab??", 2},
      {"truncated before ASCII", "\xE2\x82" "A", "??A", 2},
      {"stray continuation", "\x80z", "?z", 1},
      {"Windows-1252 text", "Ch\xE2teau", "Ch?teau", 1},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(utf8ToWindows1252(c.utf8.data(), c.utf8.size(), out), c.replaced) << c.name;
    EXPECT_EQ(hex(out), hex(c.expected)) << c.name;
  }
}

// In a UTF-8 file, each byte outside a well-formed sequence is the
// Windows-1252 character it is; characters the handheld lacks still become '?'.
TEST(Windows1252, MixedTextKeepsItsStrayBytesAndCountsBoth) {
  struct Case {
    const char* name;
    std::string text;
    std::string expected;
    size_t replaced;
    size_t strays;
    // Counts the bytes of well-formed multi-byte sequences, not the characters: the two bytes of
    // the accented letter and the three of the euro sign make 5 in the first case. A character
    // that becomes '?' still counts, as its sequence is well formed.
    size_t inside;  // of the census
  };
  const std::vector<Case> cases = {
      {"UTF-8 only", "Ch\xC3\xA2teau \xE2\x82\xAC", "Ch\xE2teau \x80", 0, 0, 5},
      {"a Windows-1252 word in UTF-8", "caf\xC3\xA9 \xE9t\xE9", "caf\xE9 \xE9t\xE9", 0, 2, 2},
      {"a character outside Windows-1252", "\xC5\x82\xE9", "?\xE9", 1, 1, 2},
      {"overlong", "\xC0\xAF", "\xC0\xAF", 0, 2, 0},
      {"surrogate", "\xED\xA0\x80", "\xED\xA0\x80", 0, 3, 0},
      {"truncated at end", "ab\xE2\x82", "ab\xE2\x82", 0, 2, 0},
      {"a lead byte before ASCII", "\xC3" "A\xC3\xA9", "\xC3" "A\xE9", 0, 1, 2},
      {"ASCII", "plain, text", "plain, text", 0, 0, 0},
  };
  for (const Case& c : cases) {
    std::string out;
    const Utf8Decoding decoding = mixedUtf8ToWindows1252(c.text.data(), c.text.size(), out);
    EXPECT_EQ(hex(out), hex(c.expected)) << c.name;
    EXPECT_EQ(decoding.replaced, c.replaced) << c.name;
    EXPECT_EQ(decoding.strays, c.strays) << c.name;
    const Utf8Census census = utf8Census(c.text.data(), c.text.size());
    EXPECT_EQ(census.inside, c.inside) << c.name;
    EXPECT_EQ(census.outside, c.strays) << c.name;
  }
}

// The count that decides a file's encoding, against the decoding's own
// strays, on random mixes of ASCII, sequences whole and cut, and strays.
TEST(Windows1252, TheCensusCountsWhatTheDecodingFinds) {
  const std::string pieces[] = {"a", "bc", "\xC3\xA9", "\xE9", "\xE2\x82\xAC", "\xF0\x9F\x8D\xB7", "\x80",
                                "\xBF", "\xC3", "\xE2\x82", "\xED\xA0\x80", "\xC0\xAF", "\xF4\x90", "plain text",
                                // Long plain runs with lone high bytes, as in a Windows-1252 file.
                                "a few plain words, then \xE9t\xE9 and more", "thirty-three bytes of plain text."};
  // A fixed start value makes each run build the same texts, so a failure can be repeated. The
  // arithmetic wraps at 32 bits, and the choice uses the upper bits because the low ones of such a
  // generator repeat quickly.
  uint32_t state = 7;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const auto count = static_cast<size_t>(1 + round % 60);
    for (size_t k = 0; k < count; ++k) {
      state = state * 1103515245u + 12345u;
      text += pieces[(state >> 16) % std::size(pieces)];
    }
    // Counted on the joined text, because pieces can combine: "\xC3" followed by "\x80" is a
    // well-formed sequence, though each alone is a stray. Every byte from 0x80 up is either inside
    // a sequence or a stray, which gives the second check below.
    size_t high = 0;
    for (const char c : text) high += static_cast<unsigned char>(c) >= 0x80 ? 1 : 0;
    std::string out;
    const Utf8Decoding decoding = mixedUtf8ToWindows1252(text.data(), text.size(), out);
    const Utf8Census census = utf8Census(text.data(), text.size());
    ASSERT_EQ(census.outside, decoding.strays) << hex(text);
    ASSERT_EQ(census.inside, high - decoding.strays) << hex(text);
  }
}

TEST(Windows1252, StopsAtTheGivenLength) {
  const std::string euro = "\xE2\x82\xAC";
  std::string out;
  // Only two of the three bytes are passed, so the sequence is cut short and each byte becomes
  // '?'. Reading on to the third would give the euro sign's byte.
  EXPECT_EQ(utf8ToWindows1252(euro.data(), 2, out), 2u);
  EXPECT_EQ(out, "??");
  // A null pointer with length 0 is accepted as empty text, and what out already holds stays.
  EXPECT_EQ(utf8ToWindows1252(nullptr, 0, out), 0u);
  EXPECT_EQ(out, "??");
  EXPECT_TRUE(checkUtf8(nullptr, 0).valid);
}

struct ValidityCase {
  const char* name;
  std::string bytes;
  bool valid;
  // True when a whole multi-byte sequence came before the first error. So "truncated after valid"
  // has it, while "lead after lead" does not, although its last two bytes would form a sequence on
  // their own.
  bool hasMultiByte;
};

// Built at the first call and shared by the tests below, so the check in one go and the check in
// pieces are held to the same expectations.
const std::vector<ValidityCase>& validityCases() {
  static const std::vector<ValidityCase> cases = {
      {"empty", "", true, false},
      {"ASCII", "Merlot;2019;\"Pomerol\"\r\n", true, false},
      {"long ASCII", std::string(100, 'a'), true, false},
      {"BOM", "\xEF\xBB\xBF", true, true},
      {"two-byte", "Ch\xC3\xA2teau", true, true},
      {"multi-byte after long ASCII", std::string(37, 'a') + "\xE2\x82\xAC", true, true},
      {"four-byte", "\xF0\x9F\x8D\xB7", true, true},
      {"U+D7FF", "\xED\x9F\xBF", true, true},
      {"U+E000", "\xEE\x80\x80", true, true},
      {"U+10FFFF", "\xF4\x8F\xBF\xBF", true, true},
      {"overlong two-byte", "\xC0\xAF", false, false},
      {"overlong C1", "\xC1\xBF", false, false},
      {"overlong three-byte", "\xE0\x80\xAF", false, false},
      {"overlong four-byte", "\xF0\x80\x80\xAF", false, false},
      {"surrogate low end", "\xED\xA0\x80", false, false},
      {"surrogate high end", "\xED\xBF\xBF", false, false},
      {"above 10FFFF", "\xF4\x90\x80\x80", false, false},
      {"F5 lead", "\xF5\x80\x80\x80", false, false},
      {"FF byte", "\xFF", false, false},
      {"truncated", "\xE2\x82", false, false},
      {"truncated after valid", "\xC3\xA9\xE2\x82", false, true},
      {"missing continuation", "\xE2\x82" "A", false, false},
      {"lead after lead", "\xC3\xC3\xA9", false, false},
      {"stray continuation", "abc\x80", false, false},
      {"Windows-1252 text", "Ch\xE2teau", false, false},
  };
  return cases;
}

TEST(Utf8Check, ValidityCases) {
  for (const ValidityCase& c : validityCases()) {
    const Utf8Check check = checkUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(check.valid, c.valid) << c.name;
    EXPECT_EQ(check.hasMultiByte, c.hasMultiByte) << c.name;
  }
}

TEST(Utf8Check, ValidatorFedByteByByteAgrees) {
  for (const ValidityCase& c : validityCases()) {
    Utf8Validator validator;
    // One byte at a time splits every sequence at each possible place, so the validator has to
    // carry its state from one feed() to the next.
    for (char b : c.bytes) validator.feed(&b, 1);
    // Without this call, a text that ends inside a sequence, such as "\xE2\x82", would still count
    // as valid.
    validator.finish();
    const Utf8Check whole = checkUtf8(c.bytes.data(), c.bytes.size());
    EXPECT_EQ(validator.valid(), whole.valid) << c.name;
    EXPECT_EQ(validator.hasMultiByte(), whole.hasMultiByte) << c.name;
    EXPECT_EQ(validator.valid(), c.valid) << c.name;
  }
}

TEST(Utf8Check, OpenSequenceIsOnlyAnErrorAtFinish) {
  Utf8Validator validator;
  // The last two bytes begin a three-byte sequence. Until its end arrives this is neither an error
  // nor a multi-byte character; the 0xAC fed next completes it.
  validator.feed("ab\xE2\x82", 4);
  EXPECT_TRUE(validator.valid());
  EXPECT_FALSE(validator.hasMultiByte());
  validator.feed("\xAC", 1);
  EXPECT_TRUE(validator.hasMultiByte());
  // Opens a new sequence that nothing completes, which finish() then turns into an error.
  validator.feed("\xC3", 1);
  validator.finish();
  EXPECT_FALSE(validator.valid());
}

}  // namespace
