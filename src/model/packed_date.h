// The one date type of the cellar: day, month and year in 16 bits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Bits 0-4 day (0-31), 5-8 month (0-15), 9-15 year minus 1900 modulo 128
// (1900..2027). The value 0 means no date; any other bit pattern is a valid
// date, in calendar range or not. Stored in records as these 16 bits.
class PackedDate {
 public:
  PackedDate() = default;
  explicit PackedDate(uint16_t bits) : bits_(bits) {}

  uint16_t bits() const { return bits_; }
  void setBits(uint16_t bits) { bits_ = bits; }
  bool isZero() const { return bits_ == 0; }
  int day() const { return bits_ & 0x1F; }
  int month() const { return (bits_ >> 5) & 0x0F; }
  int yearOffset() const { return (bits_ >> 9) & 0x7F; }

  void clear() { bits_ = 0; }
  // 100 and up: (year - 1900) mod 128; below 100: the low 7 bits, the year
  // being counted from 1900 already. Day and month stay.
  void setYear(int16_t year);

  // "%d-%m-%Y" with leading zeros (out-of-range day and month as they are),
  // or "Date" for the zero date, appended to out.
  void render(std::string& out) const;
  // The ten characters of "%d-%m-%Y", whatever the value (the zero date too).
  void renderDigits(char out[10]) const;

  // The numbers a parse read from the text, before they were cut to fit.
  struct Fields {
    int32_t day = 0;
    int32_t month = 0;
    int32_t year = 0;  // after the two-digit century rule
    // Written with slashes and not year first: the order of day and month
    // is the reader's choice. first and second are the two numbers as written.
    bool slashed = false;
    int32_t first = 0;
    int32_t second = 0;
  };
  // The years the bits hold.
  static constexpr int32_t kFirstYear = 1900;
  static constexpr int32_t kLastYear = 2027;
  // Day 1 to 31, month 1 to 12 and a year the bits hold: numbers that a
  // date keeps as they were written.
  static constexpr bool inRange(const Fields& read) {
    return read.day >= 1 && read.day <= 31 && read.month >= 1 && read.month <= 12 &&
           read.year >= kFirstYear && read.year <= kLastYear;
  }

  // How a date written with slashes is read: 12/25/98 or 25/12/98.
  enum class SlashOrder : uint8_t { MonthFirst, DayFirst };

  // Reads day.month.year, year-month-day when the first field has exactly
  // four digits, and with slashes month/day/year or day/month/year as `order`
  // says. On false the date is unchanged. When `read` is given, a true
  // result also fills it.
  bool parse(std::string_view text, Fields* read = nullptr,
             SlashOrder order = SlashOrder::MonthFirst);

 private:
  uint16_t bits_ = 0;
};
