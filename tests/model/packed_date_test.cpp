// Tests of PackedDate: the reader of typed dates, the rendering, setYear and the round trip.
#include "model/packed_date.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// What render appends, after checking that it keeps what was there.
std::string rendered(const PackedDate& date) {
  // The text already present lets the checks tell appending from overwriting.
  const std::string before = "previous ";
  std::string out = before;
  date.render(out);
  EXPECT_EQ(out.substr(0, before.size()), before);
  return out.substr(before.size());
}

// Nothing is masked, so each part must fit its own bits: day 0 to 31, month 0 to 15, year offset 0
// to 127. A day of 32 would be taken as a month.
uint16_t pack(int day, int month, int yearOffset) {
  return static_cast<uint16_t>(day | (month << 5) | (yearOffset << 9));
}

// Dots, dashes and blanks put the day first, slashes the month, and both separators must be of the
// same kind. A month written as a word, or left empty, reads as 0. Years 00 to 49 belong to 2000
// and 50 to 99 to 1900.
TEST(PackedDate, ParseThenRender) {
  struct Case {
    std::string text;
    bool ok;
    std::string rendered;
    PackedDate::Fields fields;  // what a true parse reports
  };
  // The value a refused text must leave untouched, hence the rendering expected in each failing
  // case.
  const PackedDate earlier(pack(20, 1, 9));
  const std::string kEarlier = "20-01-1909";
  // The fields report the numbers as read, while the date keeps only the bits that fit.
  // "40.20.2001" reports 40 and 20 but stores 40 - 32 = 8 and 20 - 16 = 4. "1.1.49" reports 2049,
  // whose offset 149 - 128 = 21 renders as 1921. "25/12/98" has month 25, stored as 25 - 16 = 9.
  const std::vector<Case> cases = {
      {"25.12.1998", true, "25-12-1998", {25, 12, 1998}},
      {"1-2-03", true, "01-02-2003", {1, 2, 2003}},
      {"12/25/98", true, "25-12-1998", {25, 12, 1998}},
      {"25/12/98", true, "12-09-1998", {12, 25, 1998}},
      {"  7/4/2001  ", true, "04-07-2001", {4, 7, 2001}},
      {"\t 7/4/2001\r\n", true, "04-07-2001", {4, 7, 2001}},
      {"25 12 98", true, "25-12-1998", {25, 12, 1998}},
      {"1. 2 .2003", true, "01-02-2003", {1, 2, 2003}},
      {"25-Dec-98", true, "25-00-1998", {25, 0, 1998}},
      {"/12/98", true, "12-00-1998", {12, 0, 1998}},
      {"31.02.2001", true, "31-02-2001", {31, 2, 2001}},
      {"40.20.2001", true, "08-04-2001", {40, 20, 2001}},
      {"1.1.49", true, "01-01-1921", {1, 1, 2049}},
      {"1.1.50", true, "01-01-1950", {1, 1, 1950}},
      {"1.1.2028", true, "01-01-1900", {1, 1, 2028}},
      {"0.0.1900", true, "Date", {0, 0, 1900}},
      // A four-digit first field is the year.
      {"2003-01-02", true, "02-01-2003", {2, 1, 2003}},
      {"2003/01/02", true, "02-01-2003", {2, 1, 2003}},
      {"2003.01.02", true, "02-01-2003", {2, 1, 2003}},
      {" 1998 12 25 ", true, "25-12-1998", {25, 12, 1998}},
      {"200-01-02", true, "08-01-2002", {200, 1, 2002}},
      {"12003-01-02", true, "03-01-2002", {12003, 1, 2002}},
      {"2003-01/02", false, kEarlier, {}},
      {"2003-01-02x", false, kEarlier, {}},
      {"25/12-98", false, kEarlier, {}},
      {"25//12/98", false, kEarlier, {}},
      {"25/12 98", false, kEarlier, {}},
      {"25.12", false, kEarlier, {}},
      {"25.12.", false, kEarlier, {}},
      {"25/12/98x", false, kEarlier, {}},
      {"1.2.2003.", false, kEarlier, {}},
      {"Dec 25 98", false, kEarlier, {}},
      {"+1.2.2003", false, kEarlier, {}},
      {"25.12a.98", false, kEarlier, {}},
      {"25.Dec1.98", false, kEarlier, {}},
      {"Date", false, kEarlier, {}},
      {"", false, kEarlier, {}},
      {"  \t ", false, kEarlier, {}},
  };
  for (const Case& c : cases) {
    PackedDate date = earlier;
    // No successful case reports -1, so these values show whether a failed parse wrote to the
    // fields.
    PackedDate::Fields read{-1, -1, -1};
    EXPECT_EQ(date.parse(c.text, &read), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(rendered(date), c.rendered) << '"' << c.text << '"';
    const PackedDate::Fields expected = c.ok ? c.fields : PackedDate::Fields{-1, -1, -1};
    EXPECT_EQ(read.day, expected.day) << '"' << c.text << '"';
    EXPECT_EQ(read.month, expected.month) << '"' << c.text << '"';
    EXPECT_EQ(read.year, expected.year) << '"' << c.text << '"';

    // The fields argument may be left out, and that must change neither the result nor the stored
    // bits.
    PackedDate withoutFields = earlier;
    EXPECT_EQ(withoutFields.parse(c.text), c.ok) << '"' << c.text << '"';
    EXPECT_EQ(withoutFields.bits(), date.bits()) << '"' << c.text << '"';
  }
}

// Only the all-zero date prints "Date"; one set bit is enough for numbers, as in "01-00-1900".
// Month 15 is printed as it stands, being the largest that four bits hold.
TEST(PackedDate, RenderPrintsFieldsAsTheyAre) {
  EXPECT_EQ(rendered(PackedDate()), "Date");
  EXPECT_EQ(rendered(PackedDate(pack(5, 0, 98))), "05-00-1998");
  EXPECT_EQ(rendered(PackedDate(pack(0, 0, 1))), "00-00-1901");
  EXPECT_EQ(rendered(PackedDate(pack(31, 15, 127))), "31-15-2027");
  EXPECT_EQ(rendered(PackedDate(pack(1, 0, 0))), "01-00-1900");
}

TEST(PackedDate, SetYearKeepsDayAndMonth) {
  // From 100 up the offset is the year less 1900, cut to seven bits: 2028 gives 128, so 0, and
  // 1899 gives -1, so 127. Below 100 the year itself is cut, so 98 stays 98 and -1 gives 127.
  const std::vector<std::pair<int16_t, int>> cases = {
      {1900, 0}, {1998, 98}, {2027, 127}, {2028, 0},  {1899, 127}, {100, 120},
      {98, 98},  {0, 0},     {99, 99},    {-1, 127},  {-32768, 0}, {32767, 19}};
  for (const auto& [year, offset] : cases) {
    PackedDate date(pack(17, 11, 55));
    date.setYear(year);
    EXPECT_EQ(date.yearOffset(), offset) << year;
    EXPECT_EQ(date.day(), 17) << year;
    EXPECT_EQ(date.month(), 11) << year;
  }
  PackedDate date(pack(3, 4, 0));
  date.setYear(2027);
  EXPECT_EQ(date.yearOffset(), 127);
  // Going from 127 to 0 clears all the year bits at once, which must not carry into or borrow from
  // the month beside them.
  date.setYear(2028);
  EXPECT_EQ(date.bits(), pack(3, 4, 0));
}

TEST(PackedDate, RenderDigitsGivesTheTenCharactersOfEveryDate) {
  char digits[10];
  PackedDate().renderDigits(digits);
  // The zero date is checked apart because here it gives digits, where render gives "Date". The
  // ten characters have no terminating NUL, so the length is passed.
  EXPECT_EQ(std::string(digits, 10), "00-00-1900");
  std::vector<uint32_t> differ;
  // The counter is wider than the 16 bits it covers: a uint16_t would wrap to 0 after 0xFFFF and
  // the loop would not end.
  for (uint32_t bits = 1; bits <= 0xFFFF; ++bits) {
    const PackedDate date(static_cast<uint16_t>(bits));
    date.renderDigits(digits);
    if (std::string(digits, 10) != rendered(date)) differ.push_back(bits);
  }
  // The message is built only when the check fails, so front is not called on an empty vector.
  EXPECT_TRUE(differ.empty()) << differ.size() << " dates, first " << differ.front();
}

// The numbers a date keeps as written: its calendar's fields and the years
// its seven bits hold, the edges on both sides.
TEST(PackedDate, InRangeFromTheFirstToTheLastYearTheBitsHold) {
  struct Case {
    int32_t day, month, year;
    bool in;
  };
  // The day is checked against 31 whatever the month, so 31 February is in range. The years 1900
  // to 2027 are the 128 values of a seven-bit offset.
  const Case cases[] = {
      {1, 1, 1900, true},   {31, 12, 2027, true}, {31, 2, 2001, true},  {0, 1, 2001, false},
      {32, 1, 2001, false}, {1, 0, 2001, false},  {1, 13, 2001, false}, {1, 1, 1899, false},
      {1, 1, 2028, false},
  };
  for (const Case& c : cases) {
    PackedDate::Fields read;
    read.day = c.day;
    read.month = c.month;
    read.year = c.year;
    EXPECT_EQ(PackedDate::inRange(read), c.in) << c.day << "." << c.month << "." << c.year;
  }
}

TEST(PackedDate, EveryNonZeroDateParsesBackFromItsRendering) {
  std::vector<uint32_t> broken;
  std::string text;
  for (uint32_t bits = 1; bits <= 0xFFFF; ++bits) {
    // render appends, so without this the text would hold all the earlier dates as well.
    text.clear();
    PackedDate(static_cast<uint16_t>(bits)).render(text);
    // Starts from bits that differ from the expected ones for every date, so a parse that reports
    // success without storing anything is caught. Zero is left out of the loop because it renders
    // as "Date", which parse refuses.
    PackedDate back(static_cast<uint16_t>(bits ^ 0x5A5A));
    if (!back.parse(text) || back.bits() != bits) broken.push_back(bits);
  }
  EXPECT_TRUE(broken.empty()) << broken.size() << " dates, first " << broken.front();
}

}  // namespace
