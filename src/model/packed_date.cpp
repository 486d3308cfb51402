// Packing, rendering and the reader of dates as users type them in spreadsheets.
#include "packed_date.h"

#include <array>
#include <cstring>

namespace {

// Turns typed dates into 16 bits and back into text. parse checks the whole text first, as three
// fields with a gap between each two, then assigns day, month and year by the order found, and
// only then writes the bits, so a refused text leaves the date as it was. render goes through
// renderDigits, which looks up digit pairs in a table built at compile time.
bool isSpace(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isAlnum(unsigned char c) { return isDigit(c) || isLetter(c); }
bool isSeparator(unsigned char c) { return c == '/' || c == '.' || c == '-'; }

// Digits into a 32-bit value; the wrap of absurdly long runs is harmless
// since only the low bits are kept.
int32_t digitValue(const unsigned char* from, const unsigned char* to) {
  uint32_t value = 0;
  for (const unsigned char* p = from; p < to; ++p) value = value * 10u + (*p - '0');
  return static_cast<int32_t>(value);
}

// A gap between two fields: characters that are neither letters nor digits,
// at most one separator among them. Its mark is that separator, else its
// first character. Returns false on a second separator.
bool readGap(const unsigned char*& p, const unsigned char* end, unsigned char& mark) {
  // Reads *p before any check, so the caller must have ruled out p == end.
  mark = *p;
  bool separatorSeen = false;
  while (p < end && !isAlnum(*p)) {
    if (isSeparator(*p)) {
      if (separatorSeen) return false;
      separatorSeen = true;
      mark = *p;
    }
    ++p;
  }
  return true;
}

}  // namespace

void PackedDate::setYear(int16_t year) {
  int offset;
  if (year >= 100) {
    // The added 128 handles years before 1900, whose remainder is negative: 1850 gives -50, then
    // 78, stored as 1978. 2030 gives 2, so 1902.
    offset = ((year - kFirstYear) % 128 + 128) % 128;
  } else {
    offset = year & 0x7F;
  }
  bits_ = static_cast<uint16_t>((bits_ & 0x01FF) | (offset << 9));
}

void PackedDate::renderDigits(char out[10]) const {
  // Every field is below 100 but the year, whose century is 19 or 20.
  constexpr auto kPairs = [] {
    std::array<char, 200> pairs{};
    for (size_t i = 0; i < 100; ++i) {
      // 42 sits at indexes 84 and 85 as '4' and '2'.
      pairs[2 * i] = static_cast<char>('0' + i / 10);
      pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
  }();
  const auto pair = [&](unsigned value) { return &kPairs[2 * value]; };
  const auto year = static_cast<unsigned>(kFirstYear + yearOffset());
  std::memcpy(out, pair(static_cast<unsigned>(day())), 2);
  out[2] = '-';
  std::memcpy(out + 3, pair(static_cast<unsigned>(month())), 2);
  out[5] = '-';
  std::memcpy(out + 6, pair(year / 100), 2);
  std::memcpy(out + 8, pair(year % 100), 2);
}

void PackedDate::render(std::string& out) const {
  if (bits_ == 0) {
    out += "Date";
    return;
  }
  char digits[10];
  renderDigits(digits);
  out.append(digits, sizeof digits);
}

bool PackedDate::parse(std::string_view text, Fields* read, SlashOrder order) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  const unsigned char* end = p + text.size();

  while (p < end && isSpace(*p)) ++p;
  if (p == end) return false;

  const unsigned char* first = p;
  while (p < end && isDigit(*p)) ++p;
  const unsigned char* firstEnd = p;
  if (p == end || isAlnum(*p)) return false;

  unsigned char firstMark = 0;
  if (!readGap(p, end, firstMark) || p == end) return false;

  const unsigned char* middle = p;
  const bool middleIsNumber = isDigit(*p);
  while (p < end && (middleIsNumber ? isDigit(*p) : isLetter(*p))) ++p;
  const unsigned char* middleEnd = p;
  if (p == end || isAlnum(*p)) return false;

  unsigned char secondMark = 0;
  if (!readGap(p, end, secondMark) || p == end) return false;
  // "1/2-2003" is refused here, while "1 / 2 / 2003" passes, since a separator outranks the spaces
  // around it.
  if (firstMark != secondMark) return false;

  const unsigned char* last = p;
  while (p < end && isDigit(*p)) ++p;
  const unsigned char* lastEnd = p;
  while (p < end && isSpace(*p)) ++p;
  if (p != end) return false;

  const int32_t firstValue = digitValue(first, firstEnd);
  // A middle field in letters is accepted but counts as 0: 12-Jan-2003 gives month 0, which
  // inRange turns down.
  const int32_t middleValue = middleIsNumber ? digitValue(middle, middleEnd) : 0;
  const int32_t lastValue = digitValue(last, lastEnd);

  Fields fields;
  // The length decides, not the value. slashed stays false here, so order has no say, and the
  // century rule below is not applied.
  if (firstEnd - first == 4) {
    // 2003-01-02: plainly year first, whatever the separator.
    fields.year = firstValue;
    fields.month = middleValue;
    fields.day = lastValue;
  } else {
    fields.slashed = firstMark == '/';
    fields.first = firstValue;
    fields.second = middleValue;
    if (fields.slashed && order == SlashOrder::MonthFirst) {
      fields.month = firstValue;
      fields.day = middleValue;
    } else {
      fields.day = firstValue;
      fields.month = middleValue;
    }
    fields.year = lastValue;
    // 03 becomes 2003 and 98 becomes 1998; 100 and up stay as written.
    if (fields.year < 50) {
      fields.year += 2000;
    } else if (fields.year < 100) {
      fields.year += 1900;
    }
  }

  // Numbers too large lose their high bits: day 32 becomes 0 and month 17 becomes 1.
  const auto dayBits = static_cast<uint16_t>(static_cast<uint32_t>(fields.day) & 0x1F);
  const auto monthBits = static_cast<uint16_t>(static_cast<uint32_t>(fields.month) & 0x0F);
  bits_ = static_cast<uint16_t>(dayBits | (monthBits << 5));
  // Comes after day and month are set, since setYear keeps those nine bits: 25-12-1998 is 25 + (12
  // << 5) + (98 << 9) = 50585.
  setYear(static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint32_t>(fields.year) & 0xFFFF)));
  // The caller gets the uncut numbers, so it can test them with inRange.
  if (read != nullptr) *read = fields;
  return true;
}
