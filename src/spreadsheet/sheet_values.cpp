/*
 * Turns stored numbers, date serials and ISO dates into the texts of cells, and tells date formats
 * from others. serialDateText moves a serial to days since 1970, splits those into year, month and
 * day, and falls back on shortestDecimal where no date comes out. The format tests stand apart
 * from that path: nothing here calls them, so the caller decides which numbers are serials.
 */
#include "spreadsheet/sheet_values.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

#ifdef __EMSCRIPTEN__
// The page's C++ library has no from_chars for double. strtod reads the same numbers in the C
// locale, which the page never leaves, once the text holds nothing from_chars would refuse
// (spaces, hexadecimal, words).
bool readDouble(std::string_view text, double& value) {
  if (text.empty() || text.find_first_not_of("0123456789.eE+-") != std::string_view::npos) return false;
  const std::string copy(text);
  char* end = nullptr;
  // strtod sets errno when a number is out of range but does not clear it, so an old ERANGE would
  // refuse a good number.
  errno = 0;
  value = std::strtod(copy.c_str(), &end);
  return errno != ERANGE && end == copy.c_str() + copy.size();
}
#else
bool readDouble(std::string_view text, double& value) {
  const char* end = text.data() + text.size();
  const auto result = std::from_chars(text.data(), end, value);
  // Both tests are needed: from_chars stops without an error at the first character it can't use,
  // so "12abc" gives 12 and only ptr shows the rest.
  return result.ec == std::errc() && result.ptr == end;
}
#endif

}  // namespace

std::optional<double> parseSheetNumber(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '+')) text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  double value = 0;
  // from_chars reads "inf" and "nan" as numbers, hence the finite test beside it.
  if (!readDouble(text, value) || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string shortestDecimal(double value) {
  if (value == 0 || !std::isfinite(value)) return "0";  // and not "-0"
  // The 15 significant digits spreadsheets show, without the zeros that end them.
  char buffer[32];
  // One digit before the point and 14 after it make 15: 29.879999999999995 prints as
  // 2.98800000000000e+01, its digits trim to 2988, and exponent 1 puts the point after the second.
  std::snprintf(buffer, sizeof buffer, "%.14e", value);
  const std::string_view text(buffer);
  const size_t e = text.find('e');
  std::string digits;
  for (const char c : text.substr(0, e)) {
    if (c >= '0' && c <= '9') digits.push_back(c);
  }
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
  int exponent = 0;
  // from_chars takes a minus but refuses a plus, so a plus is stepped over.
  std::from_chars(text.data() + e + (text[e + 1] == '+' ? 2 : 1), text.data() + text.size(),
                  exponent);
  if (digits == "0") return "0";
  std::string out = value < 0 ? "-" : "";
  const auto count = static_cast<int>(digits.size());
  if (exponent < 0) {
    out += "0.";
    out.append(static_cast<size_t>(-exponent - 1), '0');
    out += digits;
  } else if (exponent + 1 >= count) {
    out += digits;
    out.append(static_cast<size_t>(exponent + 1 - count), '0');
  } else {
    out += digits.substr(0, static_cast<size_t>(exponent + 1));
    out += '.';
    out += digits.substr(static_cast<size_t>(exponent + 1));
  }
  return out;
}

namespace {

// Days since 1970-01-01 to a civil date (Howard Hinnant's algorithm).
void civilFromDays(int64_t days, int64_t& year, int& month, int& day) {
  // Counts from 0000-03-01 instead, so that a leap day ends its year. Day 0 becomes 719468: era 4,
  // year 369 of it, day 306, month index 10, which is 1 January 1970.
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
  day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
  month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

std::string dateText(int64_t year, int month, int day) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02d", static_cast<int>(year), month, day);
  return buffer;
}

constexpr int64_t kDays1899To1970 = 25569;  // 1899-12-30 to 1970-01-01
constexpr int64_t kDays1904To1970 = 24107;  // 1904-01-01 to 1970-01-01

}  // namespace

std::string serialDateText(double serial, bool date1904, bool& isDate) {
  isDate = false;
  // A negated range, so that NaN fails it too; the upper bound also keeps the cast below within
  // int64_t.
  if (!(serial >= 0 && serial < 3000000)) return shortestDecimal(serial);
  const auto day = static_cast<int64_t>(std::floor(serial));
  int64_t days1970 = 0;
  if (date1904) {
    days1970 = day - kDays1904To1970;
  } else {
    if (day < 1) return shortestDecimal(serial);
    // No real date matches day 60, so its text is fixed. Its neighbours meet in the calendar: 59
    // becomes -25509, 1900-02-28, and 61 becomes -25508, 1900-03-01.
    if (day == 60) {
      isDate = true;
      return "1900-02-29";
    }
    // Before the phantom leap day the serials run one day ahead.
    days1970 = (day < 60 ? day + 1 : day) - kDays1899To1970;
  }
  int64_t year = 0;
  int month = 0;
  int dayOfMonth = 0;
  civilFromDays(days1970, year, month, dayOfMonth);
  // Serials under 3000000 still reach past 9999-12-31, which is 2958465 in the 1900 system; those
  // stay numbers.
  if (year < 1900 || year > 9999) return shortestDecimal(serial);
  isDate = true;
  return dateText(year, month, dayOfMonth);
}

std::optional<std::string> isoDatePart(std::string_view text) {
  if (text.size() < 10 || (text.size() > 10 && text[10] != 'T')) return std::nullopt;
  for (size_t i = 0; i < 10; ++i) {
    const bool dash = i == 4 || i == 7;
    if (dash ? text[i] != '-' : (text[i] < '0' || text[i] > '9')) return std::nullopt;
  }
  return std::string(text.substr(0, 10));
}

bool isDateFormatId(int id) { return (id >= 14 && id <= 22) || (id >= 45 && id <= 47); }

bool isDateFormatCode(std::string_view code) {
  bool dayOrYear = false;
  bool month = false;
  bool timeOfDay = false;
  for (size_t i = 0; i < code.size(); ++i) {
    const char c = code[i];
    if (c == '"') {
      const size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '\\' || c == '_' || c == '*') {
      ++i;  // the next character is shown or measured, not a code
    } else if (c == '[') {
      // Skipped whole, or the d of "[Red]" would count as a day.
      const size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == ';') {
      break;  // the first section decides
    } else {
      switch (c | 0x20) {
        case 'd':
        case 'y':
          dayOrYear = true;
          break;
        case 'm':
          month = true;
          break;
        case 'h':
        case 's':
          timeOfDay = true;
          break;
        default:
          break;
      }
    }
  }
  // An m may be a month or minutes: alone, as in "mmm", it makes a date, but beside h or s it does
  // not. A day or year decides by itself, as in "dd/mm/yyyy hh:mm".
  return dayOrYear || (month && !timeOfDay);
}
