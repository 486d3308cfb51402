// Converts between the text of one CSV cell and one field of a bottle, named by its column index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "model/cellar.h"
#include "model/fields.h"

// Stores the cell into the field of column (0..17): texts as they are (up to
// a NUL); numbers read as atoi does and cut to the field's width; a vintage
// below 100 gets 1900 added; a date that does not parse is the zero date.
void setColumn(Cellar& cellar, Bottle& bottle, int32_t column, std::string_view cell,
               PackedDate::SlashOrder order = PackedDate::SlashOrder::MonthFirst);

// Appends the field's text: quantity always as a number; years of 1900 and
// below and the zero date as nothing.
void renderColumn(const Cellar& cellar, const Bottle& bottle, int32_t column, std::string& out);

// The decimal reading that number cells get: leading spaces, an optional
// sign and the digits up to the first other byte; 0 without digits. Wide,
// saturating far beyond 32 bits, so that callers can tell what fits; fields
// keep its low bits.
int64_t cellNumber(std::string_view text);

// A number that a quantity holds as it is: -128 to 127.
constexpr bool quantityFits(int64_t number) { return number >= -128 && number <= 127; }

// The low 8 and 16 bits of a number, as the fields keep them.
int8_t quantityOf(int64_t number);
int16_t yearOf(int64_t number, bool vintage);
