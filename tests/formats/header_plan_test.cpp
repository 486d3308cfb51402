// Tests of the header's plan: the cells split by what they fill, and the names told as unknown.
#include "formats/header_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

HeaderPlan planOf(const std::vector<std::string>& cells, TextEncoding encoding) {
  const std::vector<std::string_view> views(cells.begin(), cells.end());
  CsvRow header;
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
  EXPECT_EQ(plan.events, 4);
  EXPECT_EQ(plan.unknownNames, (std::vector<std::string>{"Valeur"}));
}

TEST(HeaderPlan, UnknownNamesAreToldAsTheHandheldShowsThem) {
  const std::vector<std::string> header = {"R\xC3\xA9" "f", std::string("Ab\0cd", 5), "\xE2\x98\x83"};
  EXPECT_EQ(planOf(header, TextEncoding::Utf8).unknownNames,
            (std::vector<std::string>{"R\xE9" "f", "Ab", "?"}));
  EXPECT_EQ(planOf(header, TextEncoding::Windows1252).unknownNames,
            (std::vector<std::string>{"R\xC3\xA9" "f", "Ab", "\xE2\x98\x83"}));
  EXPECT_TRUE(planOf({}, TextEncoding::Utf8).unknownNames.empty());
}

}  // namespace
