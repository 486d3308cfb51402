// The 18 column fields of a bottle, listed once: their kinds, CSV columns, names and record order.
#pragma once

#include <array>
#include <cstdint>

#include "model/cellar.h"

enum Language : int32_t { French = 0, English = 1 };

enum class FieldKind : uint8_t {
  Quantity,  // signed 8-bit number
  Year,      // signed 16-bit year
  Date,      // the purchase date
  Text,
};

struct Field {
  FieldKind kind;
  int32_t column;  // position in CSV rows, 0..17
  const char* french;
  const char* english;
  TextField text = TextField::Appellation;  // kind Text
  int16_t Bottle::*year = nullptr;          // kind Year

  const char* name(Language language) const { return language == English ? english : french; }
};

constexpr int32_t kColumnCount = 18;

// In the order of the PDB record; `column` gives the CSV order. The names
// are spelled as the handheld's desktop tools always wrote them
// ("Appelation" with one l in both languages).
inline constexpr std::array<Field, kColumnCount> kFields = {{
    {FieldKind::Quantity, 0, "Quantite", "Quantity"},
    {FieldKind::Year, 4, "Millesime", "Vintage", {}, &Bottle::vintage},
    {FieldKind::Text, 1, "Appelation", "Appelation", TextField::Appellation},
    {FieldKind::Text, 3, "Type", "Type", TextField::WineType},
    {FieldKind::Text, 5, "Contenance", "Capacity", TextField::Capacity},
    {FieldKind::Text, 2, "Cru", "Blend", TextField::Blend},
    {FieldKind::Text, 6, "Region", "Region", TextField::Region},
    {FieldKind::Text, 9, "Appreciation", "Rating", TextField::Rating},
    {FieldKind::Text, 10, "Classe", "Classification", TextField::Classification},
    {FieldKind::Year, 7, "A boire des", "To drink from", {}, &Bottle::drinkFrom},
    {FieldKind::Year, 8, "A boire jusqu'a", "To drink to", {}, &Bottle::drinkTo},
    {FieldKind::Text, 11, "Producteur", "Producer", TextField::Producer},
    {FieldKind::Text, 12, "Cepage", "Grape variety", TextField::GrapeVariety},
    {FieldKind::Date, 13, "Date d'achat", "Purchase"},
    {FieldKind::Text, 14, "Lieu d'achat", "Purchase by", TextField::PurchasePlace},
    {FieldKind::Text, 15, "Prix", "Price", TextField::Price},
    {FieldKind::Text, 16, "Casier", "Rack", TextField::Rack},
    {FieldKind::Text, 17, "Commentaire", "Note", TextField::Note},
}};

// The field of each CSV column.
inline constexpr std::array<const Field*, kColumnCount> kColumns = [] {
  std::array<const Field*, kColumnCount> columns{};
  for (const Field& field : kFields) columns[static_cast<size_t>(field.column)] = &field;
  return columns;
}();

constexpr const Field& fieldOfColumn(int32_t column) { return *kColumns[static_cast<size_t>(column)]; }

constexpr int32_t kQuantityColumn = 0;
constexpr int32_t kPurchaseDateColumn = 13;
constexpr int32_t kCommentColumn = 17;
