/*
 * Writes rows in both formats and reads them back, so the writer is judged by what the reader then
 * delivers. The tests also require that equal input gives equal bytes, and that text which is not
 * UTF-8 is refused. Characters that XML cannot hold are where the two formats differ.
 */
#include <gtest/gtest.h>

#include "sheet_fixtures.h"
#include "spreadsheet/spreadsheet.h"

namespace {

constexpr SheetFormat kFormats[] = {SheetFormat::Ods, SheetFormat::Xlsx};

TEST(WriteSpreadsheet, ReadsBackAsTheSameTexts) {
  auto cellar = trickyCellar();
  cellar.push_back({"2", "Sancerre", "", ""});
  for (const SheetFormat format : kFormats) {
    SCOPED_TRACE(format);
    std::string bytes;
    ASSERT_TRUE(writeSpreadsheet(format, "Cave", cellar, bytes));
    EXPECT_EQ(sniffSpreadsheet(asBytes(bytes)), format);
    std::vector<SheetRow> rows;
    std::string reason;
    ASSERT_TRUE(readSpreadsheet(asBytes(bytes), rows, reason)) << reason;
    // Trailing empty cells are not kept: a sheet has none.
    auto expected = cellar;
    // The row was written with four cells, and its last two are empty.
    expected.back().resize(2);
    EXPECT_EQ(textsOf(rows), expected);
  }
}

TEST(WriteSpreadsheet, SameRowsGiveSameBytes) {
  // The bytes may depend on nothing but the arguments; a time or a random id in the output would
  // break this.
  const auto cellar = trickyCellar();
  for (const SheetFormat format : kFormats) {
    SCOPED_TRACE(format);
    std::string first;
    std::string second;
    ASSERT_TRUE(writeSpreadsheet(format, "Cave", cellar, first));
    ASSERT_TRUE(writeSpreadsheet(format, "Cave", cellar, second));
    EXPECT_EQ(first, second);
    std::string renamed;
    ASSERT_TRUE(writeSpreadsheet(format, "Cellar", cellar, renamed));
    // The sheet's name is part of the file, so changing it alone must change the bytes.
    EXPECT_NE(first, renamed);
  }
}

TEST(WriteSpreadsheet, KeepsOnlyWhatXmlCanHold) {
  // A tab (which LibreOffice drops) and an "_x" escape (which Gnumeric mistakes) come back from us.
  const std::vector<std::vector<std::string>> rows = {
      {"Note"}, {"a\rb\x01" "c", "\r\n", "tab\there", "_x0041_ _x005F_"}};
  // Xlsx has an escape for control characters and gives back every text unchanged. Ods turns "\r"
  // and "\r\n" into "\n" and drops \x01. Text that merely looks like an escape, such as _x0041_,
  // must not come back as "A".
  const struct {
    SheetFormat format;
    std::vector<std::vector<std::string>> back;
  } cases[] = {
      {SheetFormat::Xlsx, rows},
      {SheetFormat::Ods, {{"Note"}, {"a\nbc", "\n", "tab\there", "_x0041_ _x005F_"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    std::string bytes;
    ASSERT_TRUE(writeSpreadsheet(c.format, "Cave", rows, bytes));
    std::vector<SheetRow> read;
    std::string reason;
    ASSERT_TRUE(readSpreadsheet(asBytes(bytes), read, reason)) << reason;
    EXPECT_EQ(textsOf(read), c.back);
  }
}

TEST(WriteSpreadsheet, RefusesTextThatIsNotUtf8) {
  std::string bytes;
  for (const SheetFormat format : kFormats) {
    // \xE9 is é in Latin-1, but in UTF-8 it only starts a longer sequence.
    EXPECT_FALSE(writeSpreadsheet(format, "Cave", {{"Note"}, {"caf\xE9"}}, bytes)) << format;
  }
}

}  // namespace
