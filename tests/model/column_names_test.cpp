// Tests of the column-name tables, header mapping with event cells, and bottles built from rows.
#include "model/column_names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/log.h"
#include "foundation/pointer_list.h"
#include "model/bottle.h"
#include "model/column_access.h"

namespace {

const std::vector<std::string> kFrench = {
    "Quantite",   "Appelation",   "Cru",          "Type",    "Millesime",   "Contenance",
    "Region",     "A boire des",  "A boire jusqu'a", "Appreciation", "Classe", "Producteur",
    "Cepage",     "Date d'achat", "Lieu d'achat", "Prix",    "Casier",      "Commentaire"};
const std::vector<std::string> kEnglish = {
    "Quantity", "Appelation",     "Blend",    "Type",          "Vintage",  "Capacity",
    "Region",   "To drink from",  "To drink to", "Rating",     "Classification", "Producer",
    "Grape variety", "Purchase",  "Purchase by", "Price",      "Rack",     "Note"};

CsvRow row(const std::vector<std::string>& cells) {
  CsvRow result;
  for (const std::string& cell : cells) result.emplace_back(cell.c_str());
  return result;
}

// Keeps the messages without their time prefix, oldest first.
class MessageSink : public LogSink {
 public:
  void insertLineAtTop(const char* line) override {
    const std::string text(line);
    messages.push_back(text.size() >= 10 ? text.substr(10) : "short line: " + text);
  }
  void clearLines() override { messages.clear(); }
  std::vector<std::string> messages;
};

std::string notFound(const std::string& name) {
  return "The column '" + name + "' can not be found. Ignoring.";
}

class ColumnNamesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillColumnNames();
    currentLanguage = French;
    setLogSink(&sink);
  }
  void TearDown() override {
    setLogSink(nullptr);
    currentLanguage = French;
  }

  // Maps header, then builds one bottle from cells; the bottle stays owned by bottles.
  const Bottle& build(const std::vector<std::string>& header,
                      const std::vector<std::string>& cells, int32_t recordNumber = 1) {
    mapHeader(row(header), map);
    sink.messages.clear();
    EXPECT_TRUE(addBottleFromRow(row(cells), bottles, map, recordNumber));
    return *static_cast<const Bottle*>(bottles.get(bottles.count() - 1));
  }

  MessageSink sink;
  ColumnMap map;
  PointerList bottles{releaseBottle, nullptr};
};

TEST_F(ColumnNamesTest, TablesHoldTheNamesOfBothLanguages) {
  fillColumnNames();  // a second fill adds nothing
  EXPECT_EQ(columnCount(), 18);
  for (Language language : {French, English}) {
    currentLanguage = language;
    const auto& names = language == French ? kFrench : kEnglish;
    for (int32_t i = 0; i < 18; ++i) {
      TextString name("untouched");
      EXPECT_TRUE(columnName(i, name));
      EXPECT_EQ(name.str(), names[static_cast<size_t>(i)]);
      EXPECT_EQ(findColumn(TextString(names[static_cast<size_t>(i)].c_str())), i);
    }
    for (int32_t i : {18, -1, 1000}) {
      TextString name("untouched");
      EXPECT_FALSE(columnName(i, name)) << i;
      EXPECT_EQ(name.str(), "untouched");
    }
  }
  currentLanguage = French;
  TextString name;
  columnName(17, name);
  EXPECT_EQ(name.str(), "Commentaire");
  currentLanguage = English;
  columnName(17, name);
  EXPECT_EQ(name.str(), "Note");
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ColumnNamesTest, MapHeaderFindsNamesAndLogsUnknownCells) {
  struct Case {
    std::string what;
    Language language;
    std::vector<std::string> header;
    std::vector<int32_t> entries;
    int32_t recognised;
    std::vector<std::string> messages;
  };
  const auto event = ColumnMap::eventEntry;
  std::vector<int32_t> frenchUnderEnglish(18, -1);
  std::vector<std::string> frenchMisses;
  for (int32_t i = 0; i < 18; ++i) {
    if (i == 1 || i == 3 || i == 6) {
      frenchUnderEnglish[static_cast<size_t>(i)] = i;
    } else {
      frenchMisses.push_back(notFound(kFrench[static_cast<size_t>(i)]));
    }
  }
  std::vector<int32_t> inOrder;
  for (int32_t i = 0; i < 18; ++i) inOrder.push_back(i);

  const std::vector<Case> cases = {
      {"english subset", English, {"Quantity", "Vintage", "Note"}, {0, 4, 17}, 3, {}},
      {"whole french", French, kFrench, inOrder, 18, {}},
      {"whole english", English, kEnglish, inOrder, 18, {}},
      {"french under english", English, kFrench, frenchUnderEnglish, 3, frenchMisses},
      {"case and trailing space", French, {"quantite", "Quantite ", " Quantite", "Quantite"},
       {-1, -1, -1, 0}, 1,
       {notFound("quantite"), notFound("Quantite "), notFound(" Quantite")}},
      {"duplicate", French, {"Prix", "Prix"}, {15, 15}, 2, {}},
      {"unknown cells", French, {"Cru", "Bogus", "", "Prix %d%s", "Cru"}, {2, -1, -1, -1, 2}, 2,
       {notFound("Bogus"), notFound(""), notFound("Prix %d%s")}},
      {"event cells in french", French,
       {"Date0", "Note0", "Date126", "Note126", "Date127", "Date01", "Date-1", "Date+1", "date0",
        "Note", "Date", "Note1a", "Date 1", "Date1000"},
       {event(0, false), event(0, true), event(126, false), event(126, true), -1, -1, -1, -1, -1,
        -1, -1, -1, -1, -1},
       4,
       {notFound("Date127"), notFound("Date01"), notFound("Date-1"), notFound("Date+1"),
        notFound("date0"), notFound("Note"), notFound("Date"), notFound("Note1a"),
        notFound("Date 1"), notFound("Date1000")}},
      {"event cells in english", English, {"Note", "Note3", "Date3", "Date d'achat"},
       {17, event(3, true), event(3, false), -1}, 3, {notFound("Date d'achat")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    currentLanguage = c.language;
    sink.messages.clear();
    EXPECT_EQ(mapHeader(row(c.header), map), c.recognised);
    EXPECT_EQ(map.entries, c.entries);
    EXPECT_EQ(map.size(), static_cast<int32_t>(c.header.size()));
    EXPECT_EQ(sink.messages, c.messages);
  }
}

TEST_F(ColumnNamesTest, EveryEventNumberIsRecognisedInBothLanguages) {
  for (Language language : {French, English}) {
    currentLanguage = language;
    std::vector<std::string> header;
    for (int j = 0; j < 127; ++j) {
      header.push_back("Date" + std::to_string(j));
      header.push_back("Note" + std::to_string(j));
    }
    EXPECT_EQ(mapHeader(row(header), map), 254);
    for (int32_t j = 0; j < 127; ++j) {
      EXPECT_EQ(map.entry(2 * j), ColumnMap::eventEntry(j, false));
      EXPECT_EQ(map.entry(2 * j + 1), ColumnMap::eventEntry(j, true));
    }
  }
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ColumnNamesTest, SecondHeaderReplacesTheFirstMap) {
  mapHeader(row({"Quantite", "Prix", "Date3", "Casier", "Cru"}), map);
  EXPECT_EQ(mapHeader(row({"Bogus", "Casier"}), map), 1);
  EXPECT_EQ(map.entries, (std::vector<int32_t>{-1, 16}));
  EXPECT_EQ(map.entry(2), -1);

  // The first map's event 3 is gone too: no event comes out of a row.
  EXPECT_TRUE(addBottleFromRow(row({"x", "A1"}), bottles, map, 1));
  const auto* b = static_cast<const Bottle*>(bottles.get(0));
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->rack.str(), "A1");
  EXPECT_EQ(b->quantity, 0);
  EXPECT_EQ(b->events.count(), 0);
}

TEST_F(ColumnNamesTest, RowFillsMappedColumnsRightmostWinning) {
  const Bottle& prices = build({"Prix", "Prix"}, {"10", "12"});
  EXPECT_EQ(prices.price.str(), "12");

  const Bottle& partial = build({"Quantite", "Bogus", "Commentaire"}, {"3", "lost", "hello"});
  EXPECT_EQ(partial.quantity, 3);
  EXPECT_EQ(partial.note.str(), "hello");
  EXPECT_EQ(partial.vintage, 1900);  // no vintage column: a new bottle's
  EXPECT_EQ(partial.drinkFrom, 0);
  for (int32_t column = 0; column < kColumnCount; ++column) {
    TextString cell;
    getColumn(partial, column, cell);
    EXPECT_NE(cell.str(), "lost") << column;
  }

  currentLanguage = English;
  const Bottle& english = build({"Vintage", "Purchase", "Note"}, {"98", "25.12.1998", "fine"});
  EXPECT_EQ(english.vintage, 1998);
  EXPECT_EQ(english.purchaseDate.bits(), 25 | (12 << 5) | (98 << 9));
  EXPECT_EQ(english.note.str(), "fine");

  EXPECT_EQ(bottles.count(), 3);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ColumnNamesTest, EventCellsBecomeEventsInAscendingOrder) {
  const Bottle& b = build(
      {"Note2", "Date2", "Quantite", "Date0", "Note0", "Note1", "Date1", "Note0", "Date3",
       "Note4"},
      {"second", "03-04-2005", "1", "01-02-2003", "lost", "", "", "first", "05-06-2007", "only"});
  ASSERT_EQ(b.events.count(), 4);
  const std::vector<std::pair<std::string, uint16_t>> expected = {
      {"first", 1 | (2 << 5) | (103 << 9)},
      {"second", 3 | (4 << 5) | (105 << 9)},
      {"", 5 | (6 << 5) | (107 << 9)},
      {"only", 0}};
  for (int32_t i = 0; i < 4; ++i) {
    EXPECT_EQ(b.event(i)->note.str(), expected[static_cast<size_t>(i)].first) << i;
    EXPECT_EQ(b.event(i)->date.bits(), expected[static_cast<size_t>(i)].second) << i;
  }
  EXPECT_EQ(b.quantity, 1);

  // Rows that carry only the column cells of such a header.
  const Bottle& bare = build({"Quantite", "Date0", "Note0"}, {"5"});
  EXPECT_EQ(bare.quantity, 5);
  EXPECT_EQ(bare.events.count(), 0);
  EXPECT_TRUE(sink.messages.empty());
}

TEST_F(ColumnNamesTest, WarnsAboutValuesTheRecordCanNotHold) {
  struct Case {
    std::vector<std::string> header;
    std::vector<std::string> cells;
    std::vector<std::string> messages;
  };
  const std::string kRecord = " in the record #7 ";
  auto badDate = [&](const std::string& cell) {
    return "The date '" + cell + "'" + kRecord + "is not a valid date";
  };
  auto badQuantity = [&](const std::string& cell, int stored) {
    return "The quantity '" + cell + "'" + kRecord + "does not fit; " + std::to_string(stored) +
           " is stored";
  };
  const std::vector<Case> cases = {
      {{"Quantite"}, {"300"}, {badQuantity("300", 44)}},
      {{"Quantite"}, {"-129"}, {badQuantity("-129", 127)}},
      {{"Quantite"}, {"128 bottles"}, {badQuantity("128 bottles", -128)}},
      {{"Quantite"}, {"4294967340"}, {badQuantity("4294967340", 44)}},
      {{"Quantite"}, {"127"}, {}},
      {{"Quantite"}, {"-128"}, {}},
      {{"Quantite"}, {"abc"}, {}},
      {{"Date d'achat"}, {"31.02.2001"}, {}},
      {{"Date d'achat"}, {"1.1.2027"}, {}},
      {{"Date d'achat"}, {"1.1.1900"}, {}},
      {{"Date d'achat"}, {"2003-01-02"}, {}},
      {{"Date d'achat"}, {""}, {}},
      {{"Date d'achat"}, {"0.1.2001"}, {badDate("0.1.2001")}},
      {{"Date d'achat"}, {"32.1.2001"}, {badDate("32.1.2001")}},
      {{"Date d'achat"}, {"1.0.2001"}, {badDate("1.0.2001")}},
      {{"Date d'achat"}, {"1.13.2001"}, {badDate("1.13.2001")}},
      {{"Date d'achat"}, {"25/12/98"}, {badDate("25/12/98")}},
      {{"Date d'achat"}, {"1.1.49"}, {badDate("1.1.49")}},
      {{"Date d'achat"}, {"1.1.1899"}, {badDate("1.1.1899")}},
      {{"Date d'achat"}, {"25-Dec-98"}, {badDate("25-Dec-98")}},
      {{"Date d'achat"}, {"not a date"}, {badDate("not a date")}},
      {{"Date d'achat"}, {" "}, {badDate(" ")}},
      {{"Date d'achat"}, {"%s%d"}, {badDate("%s%d")}},
      {{"Date d'achat", "Date d'achat"}, {"bad", "also bad"}, {badDate("bad"), badDate("also bad")}},
      {{"Date0"}, {"1.13.2001"}, {badDate("1.13.2001")}},
      {{"Date0", "Date0"}, {"bad", "01-01-2001"}, {}},  // only the winning cell is checked
      {{"Date0", "Date0"}, {"01-01-2001", "bad"}, {badDate("bad")}},
      {{"Date2", "Date0", "Date d'achat", "Quantite", "Note0", "Date1", "Prix"},
       {"bad2", "bad0", "bad13", "300", "n", "1.13.2001", "5"},
       {badDate("bad13"), badQuantity("300", 44), badDate("bad0"), badDate("1.13.2001"),
        badDate("bad2")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.header.front() + " / " + c.cells.front());
    build(c.header, c.cells, 7);
    EXPECT_EQ(sink.messages, c.messages);
  }
}

TEST_F(ColumnNamesTest, WarnedValuesAreStoredAsTheColumnsGiveThem) {
  const Bottle& b = build({"Quantite", "Date d'achat", "Date0", "Note0"},
                          {"-129", "32.1.2001", "garbage", ""}, 12);
  EXPECT_EQ(b.quantity, 127);
  EXPECT_EQ(b.purchaseDate.bits(), 0 | (1 << 5) | (101 << 9));
  ASSERT_EQ(b.events.count(), 1);  // a non-empty date cell makes an event
  EXPECT_STREQ(b.event(0)->note.chars(), "");
  EXPECT_TRUE(b.event(0)->date.isZero());
  EXPECT_EQ(sink.messages,
            (std::vector<std::string>{
                "The quantity '-129' in the record #12 does not fit; 127 is stored",
                "The date '32.1.2001' in the record #12 is not a valid date",
                "The date 'garbage' in the record #12 is not a valid date"}));
}

}  // namespace
