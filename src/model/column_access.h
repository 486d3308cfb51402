// Converts between the text of one CSV cell and one field of a bottle, named by its column index.
#pragma once

#include <cstdint>

class Bottle;
class TextString;

// Column indices 0..17: quantity, appellation, blend, wineType, vintage,
// capacity, region, drinkFrom, drinkTo, rating, classification, producer,
// grapeVariety, purchaseDate, purchasePlace, price, rack, note.
constexpr int32_t kColumnCount = 18;
constexpr int32_t kQuantityColumn = 0;
constexpr int32_t kVintageColumn = 4;
constexpr int32_t kDrinkFromColumn = 7;
constexpr int32_t kDrinkToColumn = 8;
constexpr int32_t kPurchaseDateColumn = 13;

// Stores the cell text into the field. Numbers are read as atoi does and
// cut to the field's width; a vintage below 100 gets 1900 added; a date that
// does not parse is stored as the zero date. False, and nothing changed, for
// any index outside 0..17 (events are not addressed by column).
bool setColumn(Bottle& bottle, int32_t column, const TextString& text);

// Renders the field into target: quantity always as a number; years of 1900
// and below and the zero date as empty text. False, and target unchanged,
// for any index outside 0..17.
bool getColumn(const Bottle& bottle, int32_t column, TextString& target);

// The field of a text column (1, 2, 3, 5, 6, 9..12, 14..17), or nullptr for
// any other index: what getColumn would copy, without the copy.
const TextString* columnText(const Bottle& bottle, int32_t column);

// The decimal reading that number cells get: leading spaces, an optional
// sign and the digits up to the first other byte; 0 without digits. Wide,
// saturating far beyond 32 bits, so that callers can tell what fits; fields
// keep its low bits.
int64_t cellNumber(const TextString& text);
