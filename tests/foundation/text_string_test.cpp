// Tests of TextString: growth bookkeeping, absent texts, integers, formatting and concatenation.
#include "foundation/text_string.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Checks TextString through what a caller can see, namely its text, length and reserved size, and
// then the free functions equals, concat and format that work on it. Each test builds its own
// objects and shares nothing with the others. Order matters most in the growth test, where one
// object is carried through all the steps and each reserved size depends on the steps before it.
TEST(TextString, ReservedFollowsTheGrowthRule) {
  struct Step {
    enum Kind { kAssign, kAppend, kAssignInteger } kind;
    std::string text;
    // Read only by kAssignInteger steps, while text is read only by the other two kinds.
    int32_t number;
    std::string expected;
    int32_t reserved;
  };
  const std::string thirty(30, 'x');
  // A text of n characters needs n + 2, and once that exceeds reserved - 2 the size becomes the
  // need plus 8. Eleven characters need 13, which still fits 15 - 2; the twelfth makes it 14 and
  // gives 22; thirty need 32 and give 40.
  const std::vector<Step> steps = {
      {Step::kAppend, "", 0, "", 8},
      {Step::kAssign, "abcd", 0, "abcd", 8},  // 4 + 2 = 6 = reserved - 2: stays
      {Step::kAppend, "e", 0, "abcde", 15},   // 7 > 6: 7 + 8
      {Step::kAppend, "fghijk", 0, "abcdefghijk", 15},
      {Step::kAppend, "l", 0, "abcdefghijkl", 22},
      {Step::kAssign, "", 0, "", 22},  // never shrinks
      {Step::kAssign, thirty, 0, thirty, 40},
      {Step::kAssignInteger, "", -32768, "-32768", 40},
  };
  TextString text;
  EXPECT_EQ(text.reserved(), 8);
  EXPECT_STREQ(text.chars(), "");
  for (size_t i = 0; i < steps.size(); ++i) {
    const Step& step = steps[i];
    switch (step.kind) {
      case Step::kAssign: text.assign(step.text.c_str()); break;
      case Step::kAppend: text.append(step.text.c_str()); break;
      case Step::kAssignInteger: text.assignInteger(step.number); break;
    }
    EXPECT_EQ(text.str(), step.expected) << "step " << i;
    EXPECT_EQ(text.length(), static_cast<int32_t>(step.expected.size())) << "step " << i;
    EXPECT_EQ(text.reserved(), step.reserved) << "step " << i;
  }
  // The constructor follows the same rule as assign: four characters stay within the initial 8,
  // five need 7 and give 15.
  EXPECT_EQ(TextString("abcd").reserved(), 8);
  EXPECT_EQ(TextString("abcde").reserved(), 15);
}

TEST(TextString, EqualsTreatsAbsentTextsApart) {
  const TextString quantity("Quantity");
  // Holds the same characters at another address, which the check on chars() below confirms, so
  // equality has to come from comparing the bytes.
  const TextString sameInOtherBlock(std::string("Quanti").append("ty").c_str());
  // Two absent texts are equal, yet an absent text differs from an empty one, whichever side it is
  // on.
  EXPECT_TRUE(equals(static_cast<const char*>(nullptr), static_cast<const char*>(nullptr)));
  EXPECT_FALSE(equals(nullptr, ""));
  EXPECT_FALSE(equals("", nullptr));
  EXPECT_FALSE(equals(TextString(""), nullptr));
  EXPECT_TRUE(equals(TextString(""), ""));
  EXPECT_FALSE(equals(quantity, TextString("quantity")));
  EXPECT_FALSE(equals(quantity, TextString("Quantity ")));
  EXPECT_FALSE(equals(quantity, TextString("Quantit")));
  EXPECT_NE(quantity.chars(), sameInOtherBlock.chars());
  EXPECT_TRUE(equals(quantity, sameInOtherBlock));
  EXPECT_TRUE(equals(quantity, "Quantity"));
}

TEST(TextString, AbsentCharactersGiveTheEmptyText) {
  EXPECT_STREQ(TextString(nullptr).chars(), "");
  TextString text("before");
  text.assign(static_cast<const char*>(nullptr));
  EXPECT_STREQ(text.chars(), "");
  EXPECT_EQ(text.length(), 0);
}

TEST(TextString, AssignIntegerWritesPlainDecimal) {
  // The values include both ends of the signed 8-bit and 16-bit ranges, where a sign or a digit is
  // most easily lost.
  const std::vector<std::pair<int32_t, std::string>> cases = {
      {0, "0"}, {-5, "-5"}, {-32768, "-32768"}, {7, "7"}, {127, "127"}, {-128, "-128"},
      {32767, "32767"}, {1900, "1900"}};
  for (const auto& [value, expected] : cases) {
    // Starting from a text longer than any of the numbers makes leftover characters show up.
    TextString text("previous text");
    EXPECT_EQ(text.assignInteger(value).str(), expected) << value;
    EXPECT_EQ(text.length(), static_cast<int32_t>(expected.size())) << value;
  }
}

TEST(TextString, AppendsKeepEveryEarlierByte) {
  TextString text;
  std::string expected;
  for (int i = 0; i < 600; ++i) {
    // A letter followed by a byte from 0xE0 to 0xEF, ended by a zero. The letters repeat every 26
    // rounds and the high bytes every 16, so a pair recurs only after 208 rounds and a misplaced
    // stretch is unlikely to go unnoticed.
    const char piece[] = {static_cast<char>('A' + i % 26), static_cast<char>(0xE0 + i % 16), 0};
    text.append(piece);
    text.append("");
    expected += piece;
  }
  EXPECT_EQ(text.str(), expected);

  TextString doubled("ab");
  // Source and target are the same object. Four characters need 6, which fits the initial 8, so a
  // copy that ran until it met the terminator could overwrite that terminator before reaching it.
  doubled.append(doubled);
  EXPECT_EQ(doubled.str(), "abab");
}

TEST(TextString, CopiesDoNotShareBytes) {
  TextString original("Margaux");
  TextString copy(original);
  TextString assigned;
  assigned = original;
  // Both copies are changed, one by appending and one by replacing, so bytes shared with original
  // would show in its text.
  copy.append(" 1998");
  assigned.assign("Pauillac");
  EXPECT_EQ(original.str(), "Margaux");
  EXPECT_EQ(copy.str(), "Margaux 1998");
  EXPECT_EQ(assigned.str(), "Pauillac");
}

TEST(TextString, ConcatPutsThePrefixFirstAndLeavesTheOperand) {
  const TextString vintage("Vintage");
  const TextString quoted = concat("\"", vintage);
  EXPECT_EQ(quoted.str(), "\"Vintage");
  EXPECT_EQ(quoted.length(), 8);
  EXPECT_EQ(vintage.str(), "Vintage");
}

TEST(TextString, FormatFillsThePattern) {
  TextString target("old");
  // format returns the target itself, hence the comparison of addresses, and the old text is
  // replaced rather than extended.
  EXPECT_EQ(&format(target, ",\"Date%d\",\"Note%d\"", 3, 3), &target);
  EXPECT_EQ(target.str(), ",\"Date3\",\"Note3\"");
  EXPECT_EQ(target.length(), 16);

  format(target, "Invalid version (%d) loaded while waiting for (%d)", 2, 1);
  EXPECT_EQ(target.str(), "Invalid version (2) loaded while waiting for (1)");
}

TEST(TextString, FormatKeepsResultsBeyondTheWorkAreaWhole) {
  // The brackets add two characters, so the results are 1025, 1026, 1027 and 5002 long. A result
  // cut short would lose at least its closing bracket.
  for (size_t n : {1023u, 1024u, 1025u, 5000u}) {
    std::string cell(n, 'x');
    // Every 97th character varies, starting with a, then t at 97, so a repeated or shifted block
    // differs from the expected text.
    for (size_t i = 0; i < n; i += 97) cell[i] = static_cast<char>('a' + i % 26);
    TextString target;
    format(target, "[%s]", cell.c_str());
    EXPECT_EQ(target.str(), "[" + cell + "]") << n;
  }
}

}  // namespace
