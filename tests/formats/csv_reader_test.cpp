// Tests of the CSV row splitter: the separator the header chooses, quotes, line ends and the cell limit.
#include "formats/csv_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "formats/csv_export.h"
#include "model/cellar.h"
#include "model/fields.h"

namespace {

using Cells = std::vector<std::string>;

struct Read {
  std::vector<Cells> rows;
  RowStatus last;
  char separator;
};

Read readAll(const std::string& input) {
  CsvReader reader(input);
  Read result;
  TableRow row;
  for (;;) {
    result.last = reader.readRow(row);
    if (result.last != RowStatus::Row) break;
    result.rows.emplace_back(row.cells.begin(), row.cells.end());
  }
  result.separator = reader.separator();
  return result;
}

TEST(CsvReader, RowTable) {
  using S = RowStatus;
  struct Case {
    const char* label;
    std::string input;
    std::vector<Cells> rows;
    S last = S::End;
    char separator = ',';
  };
  const Case cases[] = {
      {"commas", "a,b,c\n", {{"a", "b", "c"}}},
      {"semicolons, comma is text", "a;b,5;c\nx,y;z\n", {{"a", "b,5", "c"}, {"x,y", "z"}}, S::End, ';'},
      {"tabs, others are text", "a\tb;c,d\n", {{"a", "b;c,d"}}, S::End, '\t'},
      {"first separator outside quotes wins", "\"a;b\",c;d\n", {{"a;b", "c;d"}}},
      {"header without separator", "Quantite\n5;6\n", {{"Quantite"}, {"5;6"}}},
      {"quoted separators", "\"a,b\",\"c\"\n", {{"a,b", "c"}}},
      {"doubled quotes", "\"say \"\"hi\"\"\"\n", {{"say \"hi\""}}},
      {"quote inside text is text", "5\" bottle,x\ny\n", {{"5\" bottle", "x"}, {"y"}}},
      {"text after closing quote", "\"ab\"c\"d,e\n", {{"abc\"d", "e"}}},
      {"quoted line break", "\"x\ny\",z\n", {{"x\ny", "z"}}},
      {"empty line", "a\n\nb\n", {{"a"}, {""}, {"b"}}},
      {"trailing separator", "a,\n", {{"a", ""}}},
      {"spaces kept, CR LF", "a , b\r\nc\r\n", {{"a ", " b"}, {"c"}}},
      {"lone CR", "a\rb\n", {{"a"}, {"b"}}},
      {"no final line break", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}},
      {"lone CR at the end", "a,b\r", {{"a", "b"}}},
      {"unclosed quote", "a\n\"b\nc", {{"a"}}, S::OpenQuote},
      {"empty input", "", {}},
      {"quoted empty cells", "\"\",\"\"\n", {{"", ""}}},
  };
  for (const Case& c : cases) {
    const Read got = readAll(c.input);
    EXPECT_EQ(got.rows, c.rows) << c.label;
    EXPECT_EQ(got.last, c.last) << c.label;
    EXPECT_EQ(got.separator, c.separator) << c.label;
  }
}

TEST(CsvReader, BlankLinesBeforeTheHeaderDoNotChooseTheSeparator) {
  CsvReader reader("\n  \nA;B\n1,5;2\n");
  TableRow row;
  ASSERT_EQ(reader.readRow(row), RowStatus::Row);
  EXPECT_TRUE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), RowStatus::Row);
  EXPECT_TRUE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), RowStatus::Row);
  EXPECT_FALSE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), RowStatus::Row);
  EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), (Cells{"1,5", "2"}));
  EXPECT_EQ(reader.separator(), ';');

  CsvReader quoted("\"\"\n");
  ASSERT_EQ(quoted.readRow(row), RowStatus::Row);
  EXPECT_FALSE(row.isBlank()) << "a quoted empty cell is a row, not a blank line";
}

TEST(CsvReader, CellsPastTheLimitAreOnlyCounted) {
  const std::string input = "a,b,c\n1,2,,,\n1,2,,x,\n1,\"2\"\"\",\"\"\"3\",\"y\"\n";
  CsvReader reader(input, 2);
  TableRow row;
  struct Expected {
    Cells cells;
    size_t count;
    bool extraEmpty;
    size_t filled;
  };
  const Expected expected[] = {{{"a", "b"}, 3, false, 1},
                               {{"1", "2"}, 5, true, 0},
                               {{"1", "2"}, 5, false, 1},
                               {{"1", "2\""}, 4, false, 2}};
  for (const Expected& e : expected) {
    ASSERT_EQ(reader.readRow(row), RowStatus::Row);
    EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), e.cells);
    EXPECT_EQ(row.cellCount(), e.count);
    EXPECT_EQ(row.extraCellsEmpty, e.extraEmpty);
    EXPECT_EQ(row.filledExtraCells, e.filled);
  }
  EXPECT_EQ(reader.readRow(row), RowStatus::End);
}

// A row that can only fail is read no further than needed to tell it.
TEST(CsvReader, BoundsEndARowAndKeepLittleOfACopiedCell) {
  const std::string input = "a,\"" + std::string(40, '"') + "\",c,d,e\nnext\n";
  CsvReader reader(input);
  reader.setBounds(3, 5);
  TableRow row;
  ASSERT_EQ(reader.readRow(row), RowStatus::Row);
  EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), (Cells{"a", std::string(6, '"'), "c"}));
  EXPECT_EQ(reader.readRow(row), RowStatus::End);

  CsvReader unbounded(input);
  ASSERT_EQ(unbounded.readRow(row), RowStatus::Row);
  EXPECT_EQ(row.cells[1].size(), 20u);
  EXPECT_EQ(row.cellCount(), 5u);
}

// What the writer puts in a cell comes back unchanged, line ends and quotes included.
TEST(CsvReader, WrittenNoteReadsBackByteForByte) {
  const char* notes[] = {
      "first line\nsecond line", "CR LF\r\ninside", "lone CR\rinside",
      "\"quoted\", with; separators \"\"", "\"", "5\" bottle",
  };
  for (const char* note : notes) {
    Cellar cellar;
    Bottle& bottle = cellar.addBottle();
    bottle.texts[static_cast<size_t>(TextField::Note)] = cellar.storeText(note);
    std::string csv;
    exportCsv(cellar, CsvExportOptions(), csv);

    CsvReader reader(csv);
    TableRow row;
    ASSERT_EQ(reader.readRow(row), RowStatus::Row) << note;  // the header
    ASSERT_EQ(reader.readRow(row), RowStatus::Row) << note;
    ASSERT_EQ(row.cells.size(), static_cast<size_t>(kColumnCount)) << note;
    EXPECT_EQ(row.cells[kColumnCount - 1], note);
    EXPECT_EQ(reader.readRow(row), RowStatus::End) << note;
  }
}

}  // namespace

// Rows after the header are read 64 bytes at a time when their shape allows.
// The first row of a reader is always read byte by byte, so a fresh reader
// started at each row gives what the byte-by-byte reading makes of it: the
// two must agree on every row, whatever falls on a block's edge.
struct RowRead {
  RowStatus status;
  Cells cells;
  size_t end = 0;
  size_t next = 0;
  bool blank = false;
  bool holdsNul = false;
  bool ascii = false;
  bool operator==(const RowRead&) const = default;
};

RowRead readOne(CsvReader& reader, size_t offset) {
  TableRow row;
  RowRead read;
  read.status = reader.readRow(row);
  if (read.status != RowStatus::Row) return read;
  read.cells.assign(row.cells.begin(), row.cells.end());
  read.end = offset + row.end;
  read.next = offset + reader.position();
  read.blank = row.isBlank();
  read.holdsNul = row.holdsNul();
  read.ascii = row.isAscii();
  return read;
}

void expectSameAsByteByByte(const std::string& text, size_t maxCells) {
  CsvReader reader(text);
  const RowRead header = readOne(reader, 0);
  if (header.status != RowStatus::Row) return;
  reader.setMaxCells(maxCells);
  for (;;) {
    const size_t at = reader.position();
    const RowRead fast = readOne(reader, 0);
    CsvReader fresh(std::string_view(text).substr(at), maxCells);
    const RowRead exact = readOne(fresh, at);
    ASSERT_EQ(fast, exact) << "row at " << at << " of " << ::testing::PrintToString(text);
    if (fast.status != RowStatus::Row) return;
  }
}

TEST(CsvReader, RowsReadByBlocksAsByteByByte) {
  const std::string cell64(62, 'x');
  const std::string shapes[] = {
      "h\n\"" + cell64 + "\",b\n",         // a closing quote as a block's last byte
      "h\n\"" + cell64 + "\"tail,b\n",     // ... with text after it in the next block
      "h\n\"" + cell64 + "x\",b\n",        // a separator as the next block's first
      "h\n" + std::string(62, 'a') + "\r\nb\n",  // CR LF across two blocks
      "h\n" + std::string(63, 'a'),        // the text ends with a block
      "h\n\"" + cell64 + "\"",             // a closing quote ends the text
      "h\n\"a\nb\",\"c\r\nd\"\r\ne\n",     // line ends inside quotes
      "h\n\"a\"\"b\",c\n",                 // a doubled quote
      "h\n\"" + std::string(61, 'x') + "\"\"y\",b\n",  // ... across two blocks
      "h\n\"" + std::string(60, 'x') + "\"\"\",\"\"\"\"\"\"\n",  // ... ending cells, a cell of one quote
      "h\n\"a\"b,c\n",                     // text after the closing quote
      "h\nab\"c,d\n",                      // a quote inside a cell
      "h\n \"a\",b\n",                     // a quote after a space
      "h\n\"a,b\n",                        // a quote never closed
      "h\n\"\",\"\"\n\n  \n\"\"\n",        // empty quoted cells, blank lines
      std::string("h\na,\xE9,\0b\n", 10),  // accents and NUL
      "h\nx\ry\r\n\rz",                    // lone CRs
  };
  for (const std::string& text : shapes) expectSameAsByteByByte(text, SIZE_MAX);

  // Random texts of the characters that matter, many over several blocks.
  const char alphabet[] = {'"', '"', ',', ',', '\n', '\r', 'a', 'b', ' ', '\0', '\xE9'};
  uint32_t state = 12345;
  const auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 16;
  };
  for (int i = 0; i < 20000; ++i) {
    std::string text = "h,h\n";
    const size_t length = next() % 300;
    // Mostly the shape spreadsheets write, so that long rows come through.
    const bool common = next() % 2 == 0;
    while (text.size() < length) {
      if (common) {
        const size_t cell = next() % 20;
        std::string quoted(cell, 'q');
        // Now and then a pair of quotes inside, as a cited word is written.
        if (cell > 0 && next() % 4 == 0) quoted.insert(next() % cell, "\"\"");
        text += next() % 2 == 0 ? "\"" + quoted + "\"" : std::string(cell, 'u');
        text += next() % 5 == 0 ? (next() % 2 == 0 ? "\r\n" : "\n") : ",";
      } else {
        text += alphabet[next() % sizeof alphabet];
      }
    }
    expectSameAsByteByByte(text, i % 3 == 0 ? 3 : SIZE_MAX);
    if (::testing::Test::HasFatalFailure()) return;
  }
}
