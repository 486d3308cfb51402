/*
 * Checks how the raw values stored in a sheet become the texts a user sees, with tables of inputs
 * and expected answers. A stored number is parsed first and then written out as a plain decimal,
 * while a date arrives either as a serial day count or as ISO text. Format ids and codes decide
 * whether a number is a date at all. The tests share no state and can run in any order.
 */
#include "spreadsheet/sheet_values.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Results keep 15 significant digits, which hides binary rounding: 0.30000000000000004 shows as
// 0.3, and 123456789012345678 as 123456789012346000. Exponents are written out in full.
TEST(ShortestDecimal, WritesNumbersAsTheSheetShowsThem) {
  const struct {
    const char* stored;
    std::string shown;
  } cases[] = {
      {"1998", "1998"},   {"1.998E3", "1998"},    {"14.5", "14.5"},  {"14.50", "14.5"},
      {"0.1", "0.1"},     {"-0.25", "-0.25"},     {"-0", "0"},       {"1e-7", "0.0000001"},
      {"1E20", "100000000000000000000"},          {"+3", "3"},       {"0.30000000000000004", "0.3"},
      {"29.879999999999995", "29.88"},            {"1.0000000000000002", "1"},
      {"123456789012345678", "123456789012346000"}, {"0.000123456789012345678", "0.000123456789012346"},
      {"-99.99999999999999", "-100"},             {"1.5e-300", "0." + std::string(299, '0') + "15"},
  };
  for (const auto& c : cases) {
    const auto value = parseSheetNumber(c.stored);
    // ASSERT is needed because the next line dereferences the optional.
    ASSERT_TRUE(value.has_value()) << c.stored;
    EXPECT_EQ(shortestDecimal(*value), c.shown) << c.stored;
  }
  for (const char* notNumber : {"", "abc", "1,5", "14.5 €", "nan", "inf", "1e999"}) {
    EXPECT_FALSE(parseSheetNumber(notNumber).has_value()) << notNumber;
  }
}

TEST(SerialDateText, CountsDaysFromEitherEpoch) {
  // The two epochs lie 1462 days apart, so 45366 and 43904 name the same day. Serials outside the
  // range come back as plain numbers.
  const struct {
    double serial;
    bool date1904;
    const char* text;
    bool isDate;
  } cases[] = {
      {1, false, "1900-01-01", true},
      {59, false, "1900-02-28", true},
      {60, false, "1900-02-29", true},  // the leap day 1900 never had
      {61, false, "1900-03-01", true},
      {45366, false, "2024-03-15", true},
      {45366.75, false, "2024-03-15", true},  // the time of day is dropped
      {2958465, false, "9999-12-31", true},
      {0, true, "1904-01-01", true},
      {43904, true, "2024-03-15", true},
      {0, false, "0", false},
      {-1, true, "-1", false},
      {2958466, false, "2958466", false},
  };
  for (const auto& c : cases) {
    // The flag starts as the opposite of what is expected, so the test fails if the function
    // leaves it unset.
    bool isDate = !c.isDate;
    EXPECT_EQ(serialDateText(c.serial, c.date1904, isDate), c.text) << c.serial;
    EXPECT_EQ(isDate, c.isDate) << c.serial;
  }
}

TEST(IsoDatePart, TakesTheDateOfADateOrDateTime) {
  EXPECT_EQ(isoDatePart("2024-03-15"), "2024-03-15");
  EXPECT_EQ(isoDatePart("2024-03-15T10:30:00"), "2024-03-15");
  for (const char* notDate : {"", "2024-3-15", "15/03/2024", "2024-03-15 10:30", "2024-03-1x"}) {
    EXPECT_FALSE(isoDatePart(notDate).has_value()) << notDate;
  }
}

TEST(DateFormats, TellDatesFromNumbersAndTimes) {
  for (int id : {14, 15, 17, 22, 45, 47}) EXPECT_TRUE(isDateFormatId(id)) << id;
  for (int id : {0, 1, 2, 13, 23, 44, 48, 49}) EXPECT_FALSE(isDateFormatId(id)) << id;
  for (const char* code : {"dd/mm/yyyy", "DD/MM/YY", "yyyy\\-mm\\-dd", "mmm yy", "[$-40C]d mmmm yyyy",
                           "d/m/yy h:mm"}) {
    EXPECT_TRUE(isDateFormatCode(code)) << code;
  }
  // Letters in quotes or brackets do not count as date parts, and mm next to hours or seconds
  // means minutes.
  for (const char* code : {"General", "0.00", "#,##0 [$€-40C]", "h:mm", "[h]:mm:ss", "mm:ss",
                           "0.00\"d\"", "\"Day\" 0", "@", "0.00E+00"}) {
    EXPECT_FALSE(isDateFormatCode(code)) << code;
  }
}

}  // namespace
