// Tests of setColumn and getColumn: each column's field, conversions and the indices that address nothing.
#include "model/column_access.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "model/bottle.h"

namespace {

// The field of each column, written down independently of the code under test.
std::string fieldValue(const Bottle& b, int32_t column) {
  switch (column) {
    case 0: return std::to_string(b.quantity);
    case 1: return b.appellation.str();
    case 2: return b.blend.str();
    case 3: return b.wineType.str();
    case 4: return std::to_string(b.vintage);
    case 5: return b.capacity.str();
    case 6: return b.region.str();
    case 7: return std::to_string(b.drinkFrom);
    case 8: return std::to_string(b.drinkTo);
    case 9: return b.rating.str();
    case 10: return b.classification.str();
    case 11: return b.producer.str();
    case 12: return b.grapeVariety.str();
    case 13: return std::to_string(b.purchaseDate.bits());
    case 14: return b.purchasePlace.str();
    case 15: return b.price.str();
    case 16: return b.rack.str();
    case 17: return b.note.str();
  }
  return "?";
}

std::vector<std::string> snapshot(const Bottle& b) {
  std::vector<std::string> values;
  for (int32_t column = 0; column < kColumnCount; ++column) values.push_back(fieldValue(b, column));
  values.push_back("events " + std::to_string(b.events.count()));
  return values;
}

// Every field differs from a new bottle's, so a write to the wrong one shows.
void fillWithOldValues(Bottle& b) {
  for (int32_t column : {1, 2, 3, 5, 6, 9, 10, 11, 12, 14, 15, 16, 17}) {
    setColumn(b, column, TextString(("old " + std::to_string(column)).c_str()));
  }
  b.quantity = 9;
  b.vintage = 1950;
  b.drinkFrom = 1960;
  b.drinkTo = 1970;
  b.purchaseDate.setBits(0x1234);
  b.appendEvent("old event");
}

class NoLogExpected : public LogSink {
 public:
  void insertLineAtTop(const char* line) override { ADD_FAILURE() << "logged: " << line; }
  void clearLines() override { ADD_FAILURE() << "cleared"; }
};

TEST(ColumnAccess, SetThenGetByColumn) {
  struct Case {
    int32_t column;
    std::string cell;
    bool addresses;       // a field at that index
    std::string stored;   // fieldValue afterwards
    std::string renders;  // getColumn afterwards
  };
  const uint16_t christmas98 = 25 | (12 << 5) | (98 << 9);
  const uint16_t jan2nd2003 = 2 | (1 << 5) | (103 << 9);
  const std::vector<Case> cases = {
      {0, "12 bottles", true, "12", "12"},
      {0, "abc", true, "0", "0"},
      {0, "", true, "0", "0"},
      {0, "-3", true, "-3", "-3"},
      {0, "300", true, "44", "44"},
      {0, "200", true, "-56", "-56"},
      {0, " \t+7", true, "7", "7"},
      {4, "85", true, "1985", "1985"},
      {4, "1985", true, "1985", "1985"},
      {4, "", true, "1900", ""},
      {4, "99", true, "1999", "1999"},
      {4, "100", true, "100", ""},
      {4, "-5", true, "1895", ""},
      {4, "1901", true, "1901", "1901"},
      {4, "65636", true, "100", ""},    // narrowed to 100 before the century test
      {4, "65535", true, "1899", ""},   // narrowed to -1
      {7, "95", true, "95", ""},
      {7, "1995", true, "1995", "1995"},
      {7, "", true, "0", ""},
      {8, "2010", true, "2010", "2010"},
      {8, "1900", true, "1900", ""},
      {8, "-2010", true, "-2010", ""},
      {13, "25.12.1998", true, std::to_string(christmas98), "25-12-1998"},
      {13, "2003-01-02", true, std::to_string(jan2nd2003), "02-01-2003"},
      {13, "not a date", true, "0", ""},
      {13, "", true, "0", ""},
      {13, "0.0.1900", true, "0", ""},
      {1, "  Margaux ", true, "  Margaux ", "  Margaux "},
      {2, "Premier cru", true, "Premier cru", "Premier cru"},
      {3, "Rouge", true, "Rouge", "Rouge"},
      {5, "75 cl", true, "75 cl", "75 cl"},
      {6, "Bordeaux", true, "Bordeaux", "Bordeaux"},
      {9, "17/20", true, "17/20", "17/20"},
      {10, "AOC", true, "AOC", "AOC"},
      {11, "Ch\xE2teau Latour", true, "Ch\xE2teau Latour", "Ch\xE2teau Latour"},
      {12, "Merlot", true, "Merlot", "Merlot"},
      {14, "Nicolas", true, "Nicolas", "Nicolas"},
      {15, "12,50", true, "12,50", "12,50"},
      {16, "B3", true, "B3", "B3"},
      {17, "", true, "", ""},
      {17, "\"quoted\", with comma", true, "\"quoted\", with comma", "\"quoted\", with comma"},
      {18, "5", false, "", ""},
      {19, "5", false, "", ""},
      {20, "5", false, "", ""},
      {21, "5", false, "", ""},
      {40, "01-02-2003", false, "", ""},
      {-1, "5", false, "", ""},
      {INT32_MIN, "5", false, "", ""},
  };
  NoLogExpected noLog;
  setLogSink(&noLog);
  for (const Case& c : cases) {
    SCOPED_TRACE("column " + std::to_string(c.column) + " cell \"" + c.cell + "\"");
    Bottle b;
    fillWithOldValues(b);
    std::vector<std::string> expected = snapshot(b);
    if (c.addresses) expected[static_cast<size_t>(c.column)] = c.stored;

    EXPECT_EQ(setColumn(b, c.column, TextString(c.cell.c_str())), c.addresses);
    EXPECT_EQ(snapshot(b), expected);

    TextString target("untouched");
    EXPECT_EQ(getColumn(b, c.column, target), c.addresses);
    EXPECT_EQ(target.str(), c.addresses ? c.renders : "untouched");
    EXPECT_EQ(snapshot(b), expected);
  }
  setLogSink(nullptr);
}

TEST(ColumnAccess, NewBottleRendersEmptyCellsButQuantity) {
  const Bottle b;
  for (int32_t column = 0; column < kColumnCount; ++column) {
    TextString target("untouched");
    EXPECT_TRUE(getColumn(b, column, target));
    EXPECT_EQ(target.str(), column == 0 ? "0" : "") << column;
  }
}

TEST(ColumnAccess, CellNumberReadsLeadingDecimal) {
  const std::vector<std::pair<std::string, int64_t>> cases = {
      {"", 0},        {"abc", 0},     {"-", 0},          {"+", 0},       {" \t\n-12x", -12},
      {"+5", 5},      {"0042", 42},   {"- 3", 0},        {"3 4", 3},     {"12.9", 12},
      {"-129", -129}, {"4294967296", 4294967296LL},      {"-99999999999", -99999999999LL}};
  for (const auto& [text, value] : cases) {
    EXPECT_EQ(cellNumber(TextString(text.c_str())), value) << '"' << text << '"';
  }
}

}  // namespace
