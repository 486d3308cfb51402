// Tests of setColumn and renderColumn: each column's field and its conversions.
#include "model/column_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>


namespace {

// The field of each column, written down independently of the code under test.
std::string fieldValue(const Cellar& cellar, const Bottle& b, int32_t column) {
  // Copies the text out of the cellar, so that a snapshot keeps the old value whatever is stored
  // afterwards.
  auto text = [&](TextField field) { return std::string(cellar.text(b, field)); };
  switch (column) {
    case 0: return std::to_string(b.quantity);
    case 1: return text(TextField::Appellation);
    case 2: return text(TextField::Blend);
    case 3: return text(TextField::WineType);
    case 4: return std::to_string(b.vintage);
    case 5: return text(TextField::Capacity);
    case 6: return text(TextField::Region);
    case 7: return std::to_string(b.drinkFrom);
    case 8: return std::to_string(b.drinkTo);
    case 9: return text(TextField::Rating);
    case 10: return text(TextField::Classification);
    case 11: return text(TextField::Producer);
    case 12: return text(TextField::GrapeVariety);
    case 13: return std::to_string(b.purchaseDate.bits());
    // Compares the raw bits, so a fault in rendering a date can't hide one in storing it.
    case 14: return text(TextField::PurchasePlace);
    case 15: return text(TextField::Price);
    case 16: return text(TextField::Rack);
    case 17: return text(TextField::Note);
  }
  // Reached only for a column outside 0 to 17.
  return "?";
}

// Turns the bottle into comparable strings, with column i at index i. The test relies on that to
// replace the one entry it expects to change.
std::vector<std::string> snapshot(const Cellar& cellar, const Bottle& b) {
  std::vector<std::string> values;
  for (int32_t column = 0; column < kColumnCount; ++column) {
    values.push_back(fieldValue(cellar, b, column));
  }
  // Comes after the columns, so their indexes are not shifted; it shows a setColumn that adds or
  // loses events.
  values.push_back("events " + std::to_string(cellar.eventsOf(b).size()));
  return values;
}

// Every field differs from a new bottle's, so a write to the wrong one shows.
Bottle& addBottleWithOldValues(Cellar& cellar) {
  Bottle& b = cellar.addBottle();
  // These are the text columns. The numbers and the date (0, 4, 7, 8 and 13) are assigned directly
  // below, so their old values don't depend on the conversions being tested.
  for (int32_t column : {1, 2, 3, 5, 6, 9, 10, 11, 12, 14, 15, 16, 17}) {
    setColumn(cellar, b, column, "old " + std::to_string(column));
  }
  b.quantity = 9;
  b.vintage = 1950;
  b.drinkFrom = 1960;
  b.drinkTo = 1970;
  b.purchaseDate.setBits(0x1234);
  cellar.addEvent(PackedDate(), cellar.storeText("old event"));
  return b;
}

TEST(ColumnAccess, SetThenRenderByColumn) {
  struct Case {
    int32_t column;
    std::string cell;
    std::string stored;   // fieldValue afterwards
    std::string renders;  // renderColumn afterwards
  };
  // The day takes the low five bits, the month the next four and the years since 1900 the top
  // seven: 25 + 12 * 32 + 98 * 512 = 50585.
  const uint16_t christmas98 = 25 | (12 << 5) | (98 << 9);
  const uint16_t jan2nd2003 = 2 | (1 << 5) | (103 << 9);
  // A quantity keeps its low eight bits as a signed number: 300 - 256 = 44 and 200 - 256 = -56. A
  // vintage is narrowed to 16 bits and then gets 1900 added if below 100: 85 gives 1985, -5 gives
  // 1895, and 65636 becomes 100 and stays so. The drinking years get no century, so 95 stays 95.
  // Years up to 1900 render as nothing. The literal "4\0" "2" is split because \02 would be read
  // as one octal escape.
  const std::vector<Case> cases = {
      {0, "12 bottles", "12", "12"},
      {0, "abc", "0", "0"},
      {0, "", "0", "0"},
      {0, "-3", "-3", "-3"},
      {0, "300", "44", "44"},
      {0, "200", "-56", "-56"},
      {0, " \t+7", "7", "7"},
      {4, "85", "1985", "1985"},
      {4, "1985", "1985", "1985"},
      {4, "", "1900", ""},
      {4, "99", "1999", "1999"},
      {4, "100", "100", ""},
      {4, "-5", "1895", ""},
      {4, "1901", "1901", "1901"},
      {4, "65636", "100", ""},    // narrowed to 100 before the century test
      {4, "65535", "1899", ""},   // narrowed to -1
      {7, "95", "95", ""},
      {7, "1995", "1995", "1995"},
      {7, "", "0", ""},
      {8, "2010", "2010", "2010"},
      {8, "1900", "1900", ""},
      {8, "-2010", "-2010", ""},
      {13, "25.12.1998", std::to_string(christmas98), "25-12-1998"},
      {13, "2003-01-02", std::to_string(jan2nd2003), "02-01-2003"},
      {13, "not a date", "0", ""},
      {13, "", "0", ""},
      {13, "0.0.1900", "0", ""},
      {1, "  Margaux ", "  Margaux ", "  Margaux "},
      {2, "Premier cru", "Premier cru", "Premier cru"},
      {3, "Rouge", "Rouge", "Rouge"},
      {5, "75 cl", "75 cl", "75 cl"},
      {6, "Bordeaux", "Bordeaux", "Bordeaux"},
      {9, "17/20", "17/20", "17/20"},
      {10, "AOC", "AOC", "AOC"},
      {11, "Ch\xE2teau Latour", "Ch\xE2teau Latour", "Ch\xE2teau Latour"},
      {12, "Merlot", "Merlot", "Merlot"},
      {14, "Nicolas", "Nicolas", "Nicolas"},
      {15, "12,50", "12,50", "12,50"},
      {16, "B3", "B3", "B3"},
      {17, "", "", ""},
      {17, std::string("Mar\0gaux", 8), "Mar", "Mar"},
      {0, std::string("4\0" "2", 3), "4", "4"},
      {17, "\"quoted\", with comma", "\"quoted\", with comma", "\"quoted\", with comma"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " cell \"" + c.cell + "\"");
    Cellar cellar;
    Bottle& b = addBottleWithOldValues(cellar);
    // Taken before the write, then changed in the tested column alone, so the comparison also
    // fails if setColumn touches any other field.
    std::vector<std::string> expected = snapshot(cellar, b);
    expected[static_cast<size_t>(c.column)] = c.stored;

    setColumn(cellar, b, c.column, c.cell);
    EXPECT_EQ(snapshot(cellar, b), expected);

    // Starts with some text to show that renderColumn appends and does not overwrite.
    std::string out = "before ";
    renderColumn(cellar, b, c.column, out);
    EXPECT_EQ(out, "before " + c.renders);
    EXPECT_EQ(snapshot(cellar, b), expected);
  }
}

TEST(ColumnAccess, NewBottleRendersEmptyCellsButQuantity) {
  Cellar cellar;
  const Bottle& b = cellar.addBottle();
  for (int32_t column = 0; column < kColumnCount; ++column) {
    std::string out;
    renderColumn(cellar, b, column, out);
    // A new bottle's vintage is 1900 and its other years and date are zero, all of which render as
    // nothing; a quantity of zero is a real value and prints "0".
    EXPECT_EQ(out, column == 0 ? "0" : "") << column;
  }
}

TEST(ColumnAccess, QuantitiesFitFromMinus128To127) {
  for (const int64_t number : {-128, 0, 127}) EXPECT_TRUE(quantityFits(number)) << number;
  // The values are 64-bit on purpose: cut to eight bits, 256 and 1 << 40 would both become 0 and
  // seem to fit.
  for (const int64_t number : {-129LL, 128LL, 256LL, 1LL << 40}) EXPECT_FALSE(quantityFits(number)) << number;
}

// Leading blanks are skipped, then one sign is accepted, then digits are read up to the first
// other character. Without a digit directly after the sign the result is 0, so "- 3" gives 0 while
// "3 4" gives 3. 4294967296 is 2 to the power 32, which 32-bit arithmetic would turn into 0.
TEST(ColumnAccess, CellNumberReadsLeadingDecimal) {
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"", 0},        {"abc", 0},     {"-", 0},          {"+", 0},       {" \t\n-12x", -12},
      {"+5", 5},      {"0042", 42},   {"- 3", 0},        {"3 4", 3},     {"12.9", 12},
      {"-129", -129}, {"4294967296", 4294967296LL},      {"-99999999999", -99999999999LL}};
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(cellNumber(text), value) << '"' << text << '"';
  }
}

}  // namespace
