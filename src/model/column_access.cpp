// The per-column rules for numbers, years, dates and texts of a bottle.
#include "column_access.h"

#include <charconv>

namespace {

// Moves values between CSV cells and bottle fields; both directions look up the column's Field and
// switch on its kind. On the way in, numbers are read wide by cellNumber and then cut to width by
// quantityOf or yearOf. The column must be 0 to 17, since the lookup does not check it.
void appendNumber(std::string& out, int32_t value) {
  char digits[12];
  const auto result = std::to_chars(digits, digits + sizeof digits, value);
  out.append(digits, static_cast<size_t>(result.ptr - digits));
}

}  // namespace

int64_t cellNumber(std::string_view text) {
  size_t i = 0;
  const size_t n = text.size();
  while (i < n && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  constexpr int64_t kCeiling = int64_t{1} << 40;
  int64_t value = 0;
  for (; i < n && text[i] >= '0' && text[i] <= '9'; ++i) {
    // From 2^40 on, further digits are skipped but still consumed, so value stays under 1.1e13 and
    // cannot overflow.
    if (value < kCeiling) value = value * 10 + (text[i] - '0');
  }
  return negative ? -value : value;
}

int8_t quantityOf(int64_t number) {
  // Wraps instead of clamping: 200 becomes -56 and 300 becomes 44.
  return static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(number) & 0xFFu));
}

int16_t yearOf(int64_t number, bool vintage) {
  auto year = static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(number) & 0xFFFFu));
  // 98 becomes 1998, and the 0 of an empty cell becomes 1900, which counts as no year.
  if (vintage && year < 100) year = static_cast<int16_t>(year + 1900);
  return year;
}

void setColumn(Cellar& cellar, Bottle& bottle, int32_t column, std::string_view cell,
               PackedDate::SlashOrder order) {
  const Field& field = fieldOfColumn(column);
  cell = upToNul(cell);
  switch (field.kind) {
    case FieldKind::Text:
      bottle.texts[static_cast<size_t>(field.text)] = cellar.storeText(cell);
      break;
    case FieldKind::Quantity:
      bottle.quantity = quantityOf(cellNumber(cell));
      break;
    case FieldKind::Year:
      bottle.*field.year = yearOf(cellNumber(cell), field.year == &Bottle::vintage);
      break;
    case FieldKind::Date: {
      // parse leaves its date alone on failure, so starting from a fresh one makes a bad cell
      // clear the old purchase date.
      PackedDate date;
      date.parse(cell, nullptr, order);
      bottle.purchaseDate = date;
      break;
    }
  }
}

void renderColumn(const Cellar& cellar, const Bottle& bottle, int32_t column, std::string& out) {
  const Field& field = fieldOfColumn(column);
  switch (field.kind) {
    case FieldKind::Text:
      out += cellar.text(bottle, field.text);
      break;
    case FieldKind::Quantity:
      appendNumber(out, bottle.quantity);
      break;
    case FieldKind::Year:
      if (!Bottle::isEmptyYear(bottle.*field.year)) appendNumber(out, bottle.*field.year);
      break;
    case FieldKind::Date:
      // render would write the word "Date" for the zero date.
      if (!bottle.purchaseDate.isZero()) bottle.purchaseDate.render(out);
      break;
  }
}
