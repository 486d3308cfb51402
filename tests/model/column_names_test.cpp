// Tests of the column-name tables and of header mapping: folding, both languages, event cells.
#include "model/column_names.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/fields.h"

namespace {

// The position in this list and in kEnglish is the column's index, so both need exactly
// kColumnCount entries in the same order. The names are spelt as the tables give them, without
// accents. Appelation, Type and Region are the same in both lists, which is why they tell nothing
// about a header's language.
const std::vector<std::string> kFrench = {
    "Quantite",   "Appelation",   "Cru",          "Type",    "Millesime",   "Contenance",
    "Region",     "A boire des",  "A boire jusqu'a", "Appreciation", "Classe", "Producteur",
    "Cepage",     "Date d'achat", "Lieu d'achat", "Prix",    "Casier",      "Commentaire"};
const std::vector<std::string> kEnglish = {
    "Quantity", "Appelation",     "Blend",    "Type",          "Vintage",  "Capacity",
    "Region",   "To drink from",  "To drink to", "Rating",     "Classification", "Producer",
    "Grape variety", "Purchase",  "Purchase by", "Price",      "Rack",     "Note"};

// The views point into the strings of the given vector, which must stay alive and unchanged while
// they are used.
std::vector<std::string_view> views(const std::vector<std::string>& cells) {
  return {cells.begin(), cells.end()};
}

class ColumnNamesTest : public ::testing::Test {
 protected:
  // GoogleTest makes a new fixture for each test, so the map starts fresh there, but successive
  // mapHeader calls within a test share it.
  ColumnMap map;
};

TEST_F(ColumnNamesTest, TablesHoldTheNamesOfBothLanguages) {
  for (Language language : {French, English}) {
    const auto& names = language == French ? kFrench : kEnglish;
    for (int32_t i = 0; i < kColumnCount; ++i) {
      const std::string& name = names[static_cast<size_t>(i)];
      EXPECT_EQ(columnName(i, language), name);
      // Holds for the names shared by both languages as well, because they have the same index in
      // each.
      EXPECT_EQ(findColumnInAnyLanguage(name), i) << name;
    }
  }
  EXPECT_EQ(kColumnCount, 18);
  // columnName gives a C string, so the characters are compared and not the pointers.
  EXPECT_STREQ(columnName(17, French), "Commentaire");
  EXPECT_STREQ(columnName(17, English), "Note");
}

TEST_F(ColumnNamesTest, HeaderCellsAreFoldedAndKnownInEitherLanguage) {
  struct Case {
    std::string cell;
    int32_t column;
  };
  // Case, accents, outer blanks, enclosing quotes and a leading byte order mark make no
  // difference, but a blank inside a word does: "Quan tite" is unknown. The accented letters come
  // both as one Windows-1252 byte and as UTF-8 bytes. In "Appr\xE9" "ciation" the literal must be
  // split, since the c would otherwise be read as another hex digit.
  const Case cases[] = {
      {"Quantite", 0},
      {"Quantity", 0},
      {"QUANTITE", 0},
      {" quantite ", 0},
      {"Quantit\xE9", 0},                 // Windows-1252
      {"Quantit\xC3\xA9", 0},             // UTF-8
      {"Mill\xE9sime", 4},
      {"MILL\xC3\x89SIME", 4},
      {"\xC0 boire jusqu\x92\xE0", 8},     // Windows-1252 capital A grave, right quote
      {"\xC3\x80 boire jusqu\xE2\x80\x99\xC3\xA0", 8},
      {"A boire jusqu`a", 8},
      {"A boire d\xE8" "s", 7},
      {"C\xE9" "page", 12},
      {"Appr\xE9" "ciation", 9},
      {"R\xE9gion", 6},
      {"Vintage", 4},
      {"grape VARIETY", 12},
      {"\xEF\xBB\xBF\"Quantite\"", 0},     // LibreOffice keeps the mark inside the cell
      {"\xEF\xBB\xBFQuantite", 0},
      {"\"Prix\"", 15},
      {"Purchase by", 14},
      {"Purchase", 13},
      {"Quantite s", -1},
      {"Quan tite", -1},
      {"Valeur", -1},
      {"", -1},
      {"\"", -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findColumnInAnyLanguage(c.cell), c.column) << c.cell;
  }
}

// The returned count takes in columns and events alike, while the two language counts take in only
// names that belong to one language.
TEST_F(ColumnNamesTest, MapHeaderCountsColumnsEventsAndLanguages) {
  struct Case {
    std::string what;
    std::vector<std::string> header;
    std::vector<CellRole> roles;
    int32_t recognised;
    int32_t frenchOnly;
    int32_t englishOnly;
  };
  const auto date = CellRole::eventDate;
  const auto note = CellRole::eventNote;
  // Builds the expected roles from column indexes, where a negative index stands for an unknown
  // cell.
  auto columns = [](std::vector<int32_t> indices) {
    std::vector<CellRole> roles;
    for (const int32_t i : indices) roles.push_back(i < 0 ? CellRole() : CellRole::column(i));
    return roles;
  };
  const CellRole unknown;
  std::vector<int32_t> inOrder;
  for (int32_t i = 0; i < 18; ++i) inOrder.push_back(i);

  // A whole French header counts 15 French names, as 18 - 3 are not shared. Event numbers run from
  // 0 to 126, without sign, leading zero or inner blank. "Note" alone is an English name, dropped
  // when French names outnumber the other English ones: Prix and Cepage against Vintage is 2 to 1,
  // so it is unknown, while Prix against Vintage is a tie and it stays column 17.
  const std::vector<Case> cases = {
      {"english subset", {"Quantity", "Vintage", "Note"}, columns({0, 4, 17}), 3, 0, 3},
      {"whole french", kFrench, columns(inOrder), 18, 15, 0},
      {"whole english", kEnglish, columns(inOrder), 18, 0, 15},
      {"shared names only", {"Appelation", "Type", "Region"}, columns({1, 3, 6}), 3, 0, 0},
      {"Appellation with two l, either case, either language", {"Appellation", " APPELLATION ", "Appellations"},
       columns({1, 1, -1}), 2, 0, 0},
      {"duplicate", {"Prix", "Prix"}, columns({15, 15}), 2, 2, 0},
      {"unknown cells", {"Cru", "Bogus", "", "Prix %d%s", "Valeur"}, columns({2, -1, -1, -1, -1}),
       1, 1, 0},
      {"event cells",
       {"Date0", "Note0", "Date126", "note126", " DATE3 ", "Date127", "Date01", "Date-1", "Date+1",
        "Date", "Note1a", "Date 1", "Date1000"},
       {date(0), note(0), date(126), note(126), date(3), unknown, unknown, unknown, unknown, unknown,
        unknown, unknown, unknown},
       5, 0, 0},
      {"Note is a column, Note3 an event", {"Note", "Note3", "Date3", "Purchase"},
       {CellRole::column(17), note(3), date(3), CellRole::column(13)}, 4, 0, 2},
      {"Note among French names is unknown", {"Quantite", "Note", "Commentaire"},
       columns({0, -1, 17}), 2, 2, 0},
      {"Note among more French than English names", {"Prix", "Cepage", "Vintage", " note "},
       columns({15, 12, 4, -1}), 3, 2, 1},
      {"Note among as many English names stays the comment", {"Prix", "Vintage", "Note"},
       columns({15, 4, 17}), 3, 1, 2},
      {"Note among shared names stays the comment", {"Appelation", "Note"}, columns({1, 17}), 2, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The map still holds the previous case's result here, so whatever a call failed to reset
    // would show in the checks below.
    EXPECT_EQ(mapHeader(views(c.header), map), c.recognised);
    EXPECT_EQ(map.roles, c.roles);
    EXPECT_EQ(map.frenchOnlyCells, c.frenchOnly);
    EXPECT_EQ(map.englishOnlyCells, c.englishOnly);
  }
}

TEST_F(ColumnNamesTest, EveryEventNumberIsRecognised) {
  std::vector<std::string> header;
  for (int j = 0; j < 127; ++j) {
    header.push_back("Date" + std::to_string(j));
    header.push_back("Note" + std::to_string(j));
  }
  // 127 numbers with a date and a note each make 254 cells. Number j has its date at cell 2j and
  // its note at 2j + 1.
  EXPECT_EQ(mapHeader(views(header), map), 254);
  for (int32_t j = 0; j < 127; ++j) {
    EXPECT_EQ(map.role(2 * j), CellRole::eventDate(j));
    EXPECT_EQ(map.role(2 * j + 1), CellRole::eventNote(j));
  }
  EXPECT_EQ(map.highestEvent, 126);
}

TEST_F(ColumnNamesTest, SecondHeaderReplacesTheFirstMap) {
  // Longer than the second header and with an event in it, so that leftovers would be seen: a
  // third role, a highest event of 3 and four French names.
  const std::vector<std::string> first = {"Quantite", "Prix", "Date3", "Casier", "Cru"};
  mapHeader(views(first), map);
  const std::vector<std::string> second = {"Bogus", "Casier"};
  EXPECT_EQ(mapHeader(views(second), map), 1);
  EXPECT_EQ(map.roles, (std::vector<CellRole>{CellRole(), CellRole::column(16)}));
  // The second header has only cells 0 and 1; asking for a cell past its end gives an unknown
  // role.
  EXPECT_FALSE(map.role(2).isKnown());
  // -1 means that the header has no event cell, since 0 is a valid event number.
  EXPECT_EQ(map.highestEvent, -1);
  EXPECT_EQ(map.frenchOnlyCells, 1);  // Casier
}

}  // namespace
