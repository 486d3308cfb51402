// Tests of the rows' report: file order, the slash dates read at the end, and the rows told at most so many times.
#include "formats/import_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_log.h"

namespace {

using Lines = std::vector<std::string>;

TEST(ImportReport, SlashDatesAreReadInTheOrderGivenAtTheEnd) {
  Cellar cellar;
  cellar.addBottle();
  cellar.addEvent(PackedDate(), TextSpan());
  ImportReport report;
  report.slashDate(1, 0, -1, "31/31/2013");
  report.slashDate(1, 0, -1, "01/02/2013");
  // A later cell of the purchase date's column, read at once.
  report.supersedePurchaseDates(0);
  constexpr uint16_t kLater = 2 | (3 << 5) | (113 << 9);
  cellar.bottles()[0].purchaseDate = PackedDate(kLater);
  report.slashDate(1, 0, 0, "25/12/1998");
  report.emptyRow(2);

  CapturedLog log;
  EXPECT_TRUE(report.tell(PackedDate::SlashOrder::DayFirst, cellar, log.log));
  // The cells replaced are told, not stored.
  EXPECT_EQ(log.lines(), (Lines{"The date '31/31/2013' in the record #1 is not a valid date",
                                "The record #2 is empty. Ignoring."}));
  EXPECT_EQ(cellar.bottles()[0].purchaseDate.bits(), kLater);
  EXPECT_EQ(cellar.events()[0].date.bits(), 25 | (12 << 5) | (98 << 9));

  ImportReport first;
  first.slashDate(1, 0, -1, "01/02/2013");
  CapturedLog quiet;
  EXPECT_FALSE(first.tell(PackedDate::SlashOrder::MonthFirst, cellar, quiet.log));
  EXPECT_TRUE(quiet.lines().empty());
  EXPECT_EQ(cellar.bottles()[0].purchaseDate.bits(), 2 | (1 << 5) | (113 << 9));
}

// Rows without a bottle keep at most so many messages of a kind: the
// others are counted in one line, where the first of them would stand.
TEST(ImportReport, RowsWithoutABottleAreToldAtMostSoManyTimes) {
  ImportReport report;
  int32_t record = 0;
  for (int32_t i = 0; i < ImportReport::kKeptRows + 5; ++i) report.emptyRow(++record);
  report.quantityTooLarge(++record, "300", 44);
  for (int32_t i = 0; i < ImportReport::kKeptRows + 2; ++i) report.leftOutRow(++record, 3, 2);
  report.emptyRow(++record);
  for (int32_t i = 0; i < ImportReport::kKeptRows + 3; ++i) report.repeatedHeader(++record);

  Cellar cellar;
  CapturedLog log;
  EXPECT_EQ(report.tell(PackedDate::SlashOrder::MonthFirst, cellar, log.log), 0)
      << "the quantity's cell was not counted as changed";
  const Lines& lines = log.lines();
  const auto kept = static_cast<size_t>(ImportReport::kKeptRows);
  ASSERT_EQ(lines.size(), 3 * kept + 4);
  EXPECT_EQ(lines[kept - 1], "The record #1000 is empty. Ignoring.");
  EXPECT_EQ(lines[kept], "6 more rows are empty");
  EXPECT_EQ(lines[kept + 1], "The quantity '300' in the record #1006 does not fit; 44 is stored");
  EXPECT_EQ(lines[kept + 2], "There is 3 values for the records #1007 while waiting for 2");
  EXPECT_EQ(lines[2 * kept + 2], "2 more rows were left out for the same reason");
  EXPECT_EQ(lines[2 * kept + 3], "The record #2010 repeats the header. Ignoring.");
  EXPECT_EQ(lines[3 * kept + 3], "3 more rows repeat the header");
}

}  // namespace
