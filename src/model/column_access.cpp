// The per-column rules for numbers, years, dates and texts of a bottle.
#include "column_access.h"

#include "model/bottle.h"

namespace {

// Works for const and non-const bottles alike.
template <class B>
auto textField(B& bottle, int32_t column) -> decltype(&bottle.note) {
  switch (column) {
    case 1: return &bottle.appellation;
    case 2: return &bottle.blend;
    case 3: return &bottle.wineType;
    case 5: return &bottle.capacity;
    case 6: return &bottle.region;
    case 9: return &bottle.rating;
    case 10: return &bottle.classification;
    case 11: return &bottle.producer;
    case 12: return &bottle.grapeVariety;
    case 14: return &bottle.purchasePlace;
    case 15: return &bottle.price;
    case 16: return &bottle.rack;
    case 17: return &bottle.note;
    default: return nullptr;
  }
}

template <class B>
auto yearField(B& bottle, int32_t column) -> decltype(&bottle.vintage) {
  switch (column) {
    case kVintageColumn: return &bottle.vintage;
    case kDrinkFromColumn: return &bottle.drinkFrom;
    case kDrinkToColumn: return &bottle.drinkTo;
    default: return nullptr;
  }
}

int16_t narrowTo16(int64_t value) {
  return static_cast<int16_t>(static_cast<uint16_t>(static_cast<uint64_t>(value) & 0xFFFFu));
}

}  // namespace

int64_t cellNumber(const TextString& text) {
  const char* p = text.chars();
  while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  constexpr int64_t kCeiling = int64_t{1} << 40;
  int64_t value = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    if (value < kCeiling) value = value * 10 + (*p - '0');
  }
  return negative ? -value : value;
}

const TextString* columnText(const Bottle& bottle, int32_t column) {
  return textField(bottle, column);
}

bool setColumn(Bottle& bottle, int32_t column, const TextString& text) {
  if (TextString* field = textField(bottle, column)) {
    field->assign(text);
    return true;
  }
  if (column == kQuantityColumn) {
    bottle.quantity =
        static_cast<int8_t>(static_cast<uint8_t>(static_cast<uint64_t>(cellNumber(text)) & 0xFFu));
    return true;
  }
  if (int16_t* year = yearField(bottle, column)) {
    int16_t value = narrowTo16(cellNumber(text));
    if (column == kVintageColumn && value < 100) value = static_cast<int16_t>(value + 1900);
    *year = value;
    return true;
  }
  if (column == kPurchaseDateColumn) {
    PackedDate date;
    date.parse(text);
    bottle.purchaseDate = date;
    return true;
  }
  return false;
}

bool getColumn(const Bottle& bottle, int32_t column, TextString& target) {
  if (const TextString* field = textField(bottle, column)) {
    target.assign(*field);
    return true;
  }
  if (column == kQuantityColumn) {
    target.assignInteger(bottle.quantity);
    return true;
  }
  if (const int16_t* year = yearField(bottle, column)) {
    if (*year <= Bottle::kNoYear) {
      target.assign("");
    } else {
      target.assignInteger(*year);
    }
    return true;
  }
  if (column == kPurchaseDateColumn) {
    if (bottle.purchaseDate.isZero()) {
      target.assign("");
    } else {
      bottle.purchaseDate.render(target);
    }
    return true;
  }
  return false;
}
