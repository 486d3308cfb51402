// Tests of a bottle built from its row: texts decoded once, event cells paired, cells too large refused.
#include "formats/bottle_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "captured_log.h"
#include "formats/bottle_record.h"

namespace {

using Lines = std::vector<std::string>;

// A header and one row through a builder, and what its report tells.
struct Built {
  HeaderPlan plan;
  ImportReport report;
  Cellar cellar;
  bool ok = false;
  size_t tooLarge = 0;
  Lines lines;

  // Plans the header before the row is built, because the builder works from that plan, and one
  // TableRow serves for both. The report is told last, when the build has put into it what it met.
  Built(const std::vector<std::string>& header, const std::vector<std::string>& row,
        TextEncoding encoding) {
    TableRow cells;
    const std::vector<std::string_view> headerViews(header.begin(), header.end());
    cells.assign(headerViews, SIZE_MAX);
    planHeader(cells, encoding, plan);
    const std::vector<std::string_view> rowViews(row.begin(), row.end());
    cells.assign(rowViews, SIZE_MAX);
    BottleBuilder builder(plan, encoding, cellar, report);
    // The 7 is the record number that the expected messages print as #7.
    ok = builder.build(cells, 7, tooLarge);
    CapturedLog log;
    report.tell(PackedDate::SlashOrder::MonthFirst, cellar, log.log);
    lines = log.lines();
  }
  // Reads the first bottle, so a test asserts ok before it calls this.
  std::string text(TextField field) const { return std::string(cellar.text(cellar.bottles()[0], field)); }
};

const char kReplaced[] =
    "The record #7 holds characters that the handheld can not show; they are stored as '?'";

TEST(BottleBuilder, CellsAreReadInTheEncodingOfTheFile) {
  const std::vector<std::string> header = {"Appelation", "Prix", "Quantite", "Note0", "Date0"};
  // The snowman's literal stops before the 3 because a hex escape swallows each hex digit after
  // it: \x833 would be one escape too large for a char.
  const std::vector<std::string> row = {"C\xC3\xB4te", "5 \xE2\x82\xAC", "\xE2\x98\x83" "3",
                                        "caf\xC3\xA9", "1.2.2003"};
  const Built utf8(header, row, TextEncoding::Utf8);
  ASSERT_TRUE(utf8.ok);
  EXPECT_EQ(utf8.text(TextField::Appellation), "C\xF4te");
  EXPECT_EQ(utf8.text(TextField::Price), "5 \x80");
  EXPECT_EQ(utf8.cellar.text(utf8.cellar.events()[0].note), "caf\xE9");
  // The snowman of a number cell becomes '?' too, told first.
  EXPECT_EQ(utf8.cellar.bottles()[0].quantity, 0);
  // The replacement is reported once for the whole record, and the number's message quotes the
  // cell as decoded, '?3'.
  EXPECT_EQ(utf8.lines,
            (Lines{kReplaced, "The Quantite '?3' in the record #7 can not be stored; it is left empty"}));

  const Built windows1252(header, row, TextEncoding::Windows1252);
  ASSERT_TRUE(windows1252.ok);
  // In Windows-1252 the bytes C3 and B4 are two characters, so both are kept as they stand and no
  // replacement is reported.
  EXPECT_EQ(windows1252.text(TextField::Appellation), "C\xC3\xB4te");
  EXPECT_EQ(windows1252.cellar.text(windows1252.cellar.events()[0].note), "caf\xC3\xA9");
  EXPECT_EQ(windows1252.lines,
            Lines{"The Quantite '\xE2\x98\x83" "3' in the record #7 can not be stored; it is left empty"});
}

TEST(BottleBuilder, TextsEndAtANulAndEventsTakeTheirRightmostCells) {
  // Two columns claim the note of event 1: "kept" must win over "lost" on its left. The length 9
  // carries the NUL inside the comment cell into the string; without it the literal would already
  // end at "Pau" and the test would prove nothing.
  const Built built({"Note1", "Date1", "Note1", "Commentaire", "Date0", "Note0"},
                    {"lost", "", "kept", std::string("Pau\0illac", 9), "", ""},
                    TextEncoding::Windows1252);
  ASSERT_TRUE(built.ok);
  EXPECT_EQ(built.text(TextField::Note), "Pau");
  // Event 0 has no cell with text: it is not made.
  const auto events = built.cellar.eventsOf(built.cellar.bottles()[0]);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(built.cellar.text(events[0].note), "kept");
}

TEST(BottleBuilder, TheFirstCellTooLargeForAnyRecordIsTold) {
  // One byte over the limit, so either of the two text cells is too large by itself.
  const std::string large(kMaxRecordSize + 1, 'x');
  const Built built({"Quantite", "Commentaire", "Prix"}, {"1", large + "y", large},
                    TextEncoding::Windows1252);
  EXPECT_FALSE(built.ok);
  // The extra "y" makes the comment cell one byte longer than the price cell, so this size tells
  // which of the two was reported: the left one.
  EXPECT_EQ(built.tooLarge, recordSize(large.size() + 1, 0));
}

}  // namespace
