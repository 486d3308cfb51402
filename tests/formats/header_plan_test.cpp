// Tests of the header's plan: the cells split by what they fill, and the names told as unknown.
#include "formats/header_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// The header's name warnings as "unknown: name" and "twice: name".
std::vector<std::string> warningsOf(const HeaderPlan& plan) {
  std::vector<std::string> warnings;
  for (const HeaderPlan::NameWarning& warning : plan.nameWarnings) {
    warnings.push_back((warning.givenTwice ? "twice: " : "unknown: ") + warning.name);
  }
  return warnings;
}

// The views point into cells, so cells has to stay alive until planHeader is done with the row.
// The tests read the returned plan after the row and the views are gone, so its warnings must not
// depend on them.
HeaderPlan planOf(const std::vector<std::string>& cells, TextEncoding encoding) {
  const std::vector<std::string_view> views(cells.begin(), cells.end());
  TableRow header;
  header.assign(views, SIZE_MAX);
  HeaderPlan plan;
  planHeader(header, encoding, plan);
  return plan;
}

TEST(HeaderPlan, SplitsTextsFromTheOtherCellsInTheHeadersOrder) {
  const HeaderPlan plan = planOf(
      {"Note3", "Prix", "Valeur", "Quantite", "Commentaire", "Date d'achat", "Date0"},
      TextEncoding::Windows1252);
  ASSERT_EQ(plan.texts.size(), 2u);
  EXPECT_EQ(plan.texts[0].cell, 1u);
  EXPECT_EQ(plan.texts[0].field, TextField::Price);
  EXPECT_EQ(plan.texts[1].cell, 4u);
  EXPECT_EQ(plan.texts[1].field, TextField::Note);
  std::vector<uint32_t> others;
  for (const HeaderPlan::OtherCell& other : plan.others) others.push_back(other.cell);
  EXPECT_EQ(others, (std::vector<uint32_t>{0, 3, 5, 6}));
  EXPECT_EQ(plan.others[0].role, CellRole::eventNote(3));
  // Only the event numbers 3 and 0 are named, yet the count is 4: it runs from 0 up to the highest
  // number given, gaps included.
  EXPECT_EQ(plan.events, 4);
  EXPECT_EQ(warningsOf(plan), (std::vector<std::string>{"unknown: Valeur"}));
  EXPECT_EQ(plan.unknownCells, (std::vector<uint32_t>{2}));
  EXPECT_TRUE(plan.leftCells.empty());
}

TEST(HeaderPlan, UnknownNamesAreToldAsTheHandheldShowsThem) {
  // The first literal is split because a hex escape would take the f that follows as another
  // digit, and the length 5 keeps the NUL inside the second name. Read as UTF-8, C3 A9 becomes the
  // single byte E9 and the third name, which has no Windows-1252 byte, becomes a question mark.
  const std::vector<std::string> header = {"R\xC3\xA9" "f", std::string("Ab\0cd", 5), "\xE2\x98\x83"};
  EXPECT_EQ(warningsOf(planOf(header, TextEncoding::Utf8)),
            (std::vector<std::string>{"unknown: R\xE9" "f", "unknown: Ab", "unknown: ?"}));
  EXPECT_EQ(warningsOf(planOf(header, TextEncoding::Windows1252)),
            (std::vector<std::string>{"unknown: R\xC3\xA9" "f", "unknown: Ab", "unknown: \xE2\x98\x83"}));
  EXPECT_TRUE(planOf({}, TextEncoding::Utf8).nameWarnings.empty());
}

// Each later cell of a role already given is told; the left ones are paired
// with their next copy.
TEST(HeaderPlan, ColumnsGivenTwiceAreToldAndPaired) {
  const HeaderPlan plan = planOf({"Prix", "Date0", "Appellation", "prix", "Appelation", " PRIX", "date0"},
                                 TextEncoding::Windows1252);
  EXPECT_EQ(warningsOf(plan), (std::vector<std::string>{"twice: prix", "twice: Appelation",
                                                        "twice:  PRIX", "twice: date0"}));
  std::vector<std::pair<uint32_t, uint32_t>> pairs;
  std::vector<int32_t> nextLefts;
  for (const HeaderPlan::LeftCell& left : plan.leftCells) {
    pairs.emplace_back(left.cell, left.next);
    nextLefts.push_back(left.nextLeft);
  }
  EXPECT_EQ(pairs, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 3}, {1, 6}, {2, 4}, {3, 5}}));
  // The price stands in cells 0, 3 and 5. Cell 3 follows cell 0 but is itself left for cell 5, so
  // the first entry leads on to 3; the others have -1 because their next copy is the last one.
  EXPECT_EQ(nextLefts, (std::vector<int32_t>{3, -1, -1, -1}));
}

}  // namespace
