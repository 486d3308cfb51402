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
  CsvReader::Status last;
  char separator;
};

Read readAll(const std::string& input) {
  CsvReader reader(input);
  Read result;
  CsvRow row;
  for (;;) {
    result.last = reader.readRow(row);
    if (result.last != CsvReader::Status::Row) break;
    result.rows.emplace_back(row.cells.begin(), row.cells.end());
  }
  result.separator = reader.separator();
  return result;
}

TEST(CsvReader, RowTable) {
  using S = CsvReader::Status;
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
  CsvRow row;
  ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row);
  EXPECT_TRUE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row);
  EXPECT_TRUE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row);
  EXPECT_FALSE(row.isBlank());
  ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row);
  EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), (Cells{"1,5", "2"}));
  EXPECT_EQ(reader.separator(), ';');

  CsvReader quoted("\"\"\n");
  ASSERT_EQ(quoted.readRow(row), CsvReader::Status::Row);
  EXPECT_FALSE(row.isBlank()) << "a quoted empty cell is a row, not a blank line";
}

TEST(CsvReader, CellsPastTheLimitAreOnlyCounted) {
  const std::string input = "a,b,c\n1,2,,,\n1,2,,x,\n1,\"2\"\"\",\"\"\"3\",\"y\"\n";
  CsvReader reader(input, 2);
  CsvRow row;
  struct Expected {
    Cells cells;
    size_t count;
    bool extraEmpty;
  };
  const Expected expected[] = {
      {{"a", "b"}, 3, false}, {{"1", "2"}, 5, true}, {{"1", "2"}, 5, false}, {{"1", "2\""}, 4, false}};
  for (const Expected& e : expected) {
    ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row);
    EXPECT_EQ(Cells(row.cells.begin(), row.cells.end()), e.cells);
    EXPECT_EQ(row.cellCount(), e.count);
    EXPECT_EQ(row.extraCellsEmpty, e.extraEmpty);
  }
  EXPECT_EQ(reader.readRow(row), CsvReader::Status::End);
}

// What the writer puts in a cell comes back unchanged, line ends and quotes included.
TEST(CsvReader, WrittenNoteReadsBackByteForByte) {
  const char* notes[] = {
      "first line\nsecond line", "CR LF\r\ninside", "lone CR\rinside",
      "\"quoted\", with; separators \"\"", "\"", "5\" bottle",
  };
  for (const char* note : notes) {
    Cellar cellar;
    Bottle& bottle = cellar.bottles.emplace_back();
    bottle.texts[static_cast<size_t>(TextField::Note)] = cellar.storeText(note);
    std::string csv;
    exportCsv(cellar, CsvExportOptions(), csv);

    CsvReader reader(csv);
    CsvRow row;
    ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row) << note;  // the header
    ASSERT_EQ(reader.readRow(row), CsvReader::Status::Row) << note;
    ASSERT_EQ(row.cells.size(), static_cast<size_t>(kColumnCount)) << note;
    EXPECT_EQ(row.cells[kColumnCount - 1], note);
    EXPECT_EQ(reader.readRow(row), CsvReader::Status::End) << note;
  }
}

}  // namespace
