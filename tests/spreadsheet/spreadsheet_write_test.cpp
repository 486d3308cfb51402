// The writers: what the files hold, how they are written, and what they can not keep.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "sheet_fixtures.h"
#include "spreadsheet/spreadsheet.h"
#include "spreadsheet/zip_archive.h"

namespace {

constexpr SheetFormat kFormats[] = {SheetFormat::Ods, SheetFormat::Xlsx};

TEST(WriteSpreadsheet, ReadsBackAsTheSameTexts) {
  auto cellar = trickyCellar();
  // Two texts of one FNV-1a hash: each keeps its own shared string.
  cellar.push_back({"1", "costarring", "liquid", "costarring"});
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
    expected.back().resize(2);
    EXPECT_EQ(textsOf(rows), expected);
  }
}

// More short texts than the .xlsx shares: those seen before keep their
// index, the later new ones go inline, and all read back.
TEST(WriteSpreadsheet, XlsxReadsBackPastTheTextsItShares) {
  std::vector<std::vector<std::string>> cellar = {{"Quantite", "Appelation", "Region"}};
  for (int i = 0; i < 40000; ++i) {
    cellar.push_back({std::to_string(i % 7), "Cuvée " + std::to_string(i), i % 2 ? "Loire" : "Rhône"});
  }
  std::string bytes;
  ASSERT_TRUE(writeSpreadsheet(SheetFormat::Xlsx, "Cave", cellar, bytes));
  std::vector<SheetRow> rows;
  std::string reason;
  ASSERT_TRUE(readSpreadsheet(asBytes(bytes), rows, reason)) << reason;
  EXPECT_TRUE(textsOf(rows) == cellar);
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

std::string entryOf(const std::string& archive, const char* name) {
  ZipReader zip;
  std::string reason;
  std::string text;
  EXPECT_TRUE(passReason(zip.open(asBytes(archive)), reason)) << reason;
  EXPECT_TRUE(passReason(zip.readAll(name, 1 << 20, text), reason)) << reason;
  return text;
}

TEST(WriteSpreadsheet, TellsTheRowsWhoseCharactersOdsCanNotHold) {
  const std::vector<std::vector<std::string>> rows = {
      {"Note", "Casier"}, {"a\x07" "b"}, {"crlf\r\n", "tab\t"}, {"", "lone\r"},
      {"\x0B", "\x1F"}, {"plain"}};
  for (const SheetFormat format : kFormats) {
    SCOPED_TRACE(format);
    std::string bytes;
    ByteOutput out(bytes);
    SheetWriteReport report;
    ASSERT_TRUE(writeSpreadsheet(
        format, "Cave", [&](const SheetRowVisitor& visit) { for (const auto& row : rows) visit(row); },
        out, report));
    const std::vector<int32_t> changed =
        format == SheetFormat::Ods ? std::vector<int32_t>{1, 2, 3, 4} : std::vector<int32_t>{};
    EXPECT_EQ(report.rowsChanged, changed);
  }
}

TEST(WriteSpreadsheet, OdsWritesEmptyCellsAsRunsAndColumnsAsText) {
  const std::vector<std::vector<std::string>> rows = {
      {"Quantité", "Appellation", "Date0", "Note0", "Date1", "Note1"},
      {"1", "", "", "", "2024-03-15", "", "", ""},
      {"", "", "", "", "", ""},
      {"", "", "x"}};
  std::string bytes;
  ASSERT_TRUE(writeSpreadsheet(SheetFormat::Ods, "Cave", rows, bytes));
  const std::string content = entryOf(bytes, "content.xml");
  // Three empty cells as one; those at a row's end not at all.
  EXPECT_NE(content.find("<text:p>1</text:p></table:table-cell><table:table-cell "
                         "table:number-columns-repeated=\"3\"/><table:table-cell"),
            std::string::npos);
  EXPECT_NE(content.find("<table:table-row><table:table-cell/></table:table-row>"), std::string::npos);
  EXPECT_NE(content.find("<table:table-row><table:table-cell table:number-columns-repeated=\"2\"/>"
                         "<table:table-cell office:value-type=\"string\"><text:p>x</text:p>"),
            std::string::npos);
  EXPECT_EQ(content.find("<table:table-cell/></table:table-row>", content.find("2024-03-15")),
            content.find("<table:table-row><table:table-cell/></table:table-row>") + 17);
  // Every column and every cell style shows text as text, down to the sheet's
  // last row; the data style is a common one, where Gnumeric finds it.
  EXPECT_NE(entryOf(bytes, "styles.xml")
                .find("<office:styles><number:text-style style:name=\"N100\"><number:text-content/>"),
            std::string::npos);
  EXPECT_NE(content.find("<table:table-row table:number-rows-repeated=\"1048572\"><table:table-cell "
                         "table:number-columns-repeated=\"8\"/></table:table-row></table:table>"),
            std::string::npos);
  const auto count = [&](const std::string& piece) {
    size_t n = 0;
    for (size_t at = 0; (at = content.find(piece, at)) != std::string::npos; at += piece.size()) ++n;
    return n;
  };
  EXPECT_EQ(count("<table:table-column "), 8u);
  EXPECT_EQ(count("\" table:default-cell-style-name=\"ce0\"/>"), 8u);
  for (const char* style : {"ce0", "ce1", "ce2", "ce3"}) {
    EXPECT_NE(content.find(std::string("style:name=\"") + style +
                           "\" style:family=\"table-cell\" style:data-style-name=\"N100\""),
              std::string::npos)
        << style;
  }
  std::vector<SheetRow> read;
  std::string reason;
  ASSERT_TRUE(readSpreadsheet(asBytes(bytes), read, reason)) << reason;
  EXPECT_EQ(textsOf(read), (std::vector<std::vector<std::string>>{
                               rows[0], {"1", "", "", "", "2024-03-15"}, {}, {"", "", "x"}}));
}

// The bytes go on to the output while the rows are made: a cellar's worth of
// XML never waits whole in memory.
TEST(WriteSpreadsheet, HandsTheBytesOnAsTheRowsAreMade) {
  constexpr int kRows = 30000;
  for (const SheetFormat format : kFormats) {
    SCOPED_TRACE(format);
    std::string bytes;
    size_t written = 0;
    size_t mostWaiting = 0;
    ByteOutput out(bytes, [&](std::string& waiting) {
      written += waiting.size();
      mostWaiting = std::max(mostWaiting, waiting.size());
      return true;
    });
    size_t writtenWhileWalking = 0;
    SheetWriteReport report;
    ASSERT_TRUE(writeSpreadsheet(
        format, "Cave",
        [&](const SheetRowVisitor& visit) {
          std::mt19937 random(1);
          std::vector<std::string> cells = {"12", "Château Haut-Brion", "1998", ""};
          for (int i = 0; i < kRows; ++i) {
            // Notes that deflate as little as real ones do.
            cells[3].clear();
            for (int c = 0; c < 300; ++c) cells[3] += static_cast<char>('a' + random() % 26);
            visit(cells);
          }
          writtenWhileWalking = written;
        },
        out, report));
    ASSERT_TRUE(out.finish());
    EXPECT_GT(writtenWhileWalking, 4000000u);
    EXPECT_LT(mostWaiting, 1u << 20);
  }
}

// Bottles of 127 dated notes each, every note its own: what a full database
// makes of them must read back, though their notes alone come to more than
// a reader keeps of shared strings.
TEST(WriteSpreadsheet, ReadsBackBottlesOfDatedNotesBeyondTheSharedStringsBound) {
  constexpr int kBottles = 1200;
  const auto rowOf = [](int b, std::vector<std::string>& cells) {
    cells.assign(18, "");
    cells[0] = std::to_string(b % 24);
    cells[1] = "Château n°" + std::to_string(b);
    for (int j = 0; j < 127; ++j) {
      cells.push_back(std::to_string(1 + j % 28) + "-06-2001");
      std::string note = "Bottle " + std::to_string(b) + ", note " + std::to_string(j) + ":";
      while (note.size() < 240) note += " fruité, tannins souples, à boire";
      cells.push_back(std::move(note));
    }
  };
  for (const SheetFormat format : kFormats) {
    SCOPED_TRACE(format);
    std::string bytes;
    ByteOutput out(bytes);
    SheetWriteReport report;
    ASSERT_TRUE(writeSpreadsheet(
        format, "Cave",
        [&](const SheetRowVisitor& visit) {
          std::vector<std::string> cells;
          for (int b = 0; b < kBottles; ++b) {
            rowOf(b, cells);
            visit(cells);
          }
        },
        out, report));
    ASSERT_TRUE(out.finish());
    int read = 0;
    int differing = 0;
    std::vector<std::string> expected;
    std::string reason;
    EXPECT_TRUE(readSpreadsheet(
        asBytes(bytes),
        [&](const SheetRow& row) {
          rowOf(read++, expected);
          std::vector<std::string> texts;
          for (const SheetCell& cell : row) texts.push_back(cell.text);
          if (texts != expected) ++differing;
          return true;
        },
        reason))
        << reason;
    EXPECT_EQ(read, kBottles);
    EXPECT_EQ(differing, 0);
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
