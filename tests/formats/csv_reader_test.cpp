// Tests of the CSV reader: the row state machine, line ends, the byte-order mark and the encoding choice.
#include "formats/csv_reader.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/output_file.h"
#include "formats/csv_writer.h"
#include "model/bottle.h"
#include "model/column_access.h"
#include "model/column_names.h"

namespace {

struct RowResult {
  bool ended;
  std::vector<std::string> cells;
};

std::vector<std::string> cellsOf(const CsvRow& row) {
  std::vector<std::string> cells;
  for (const TextString& cell : row) cells.push_back(cell.str());
  return cells;
}

// Every readRow result up to and including the first false.
std::vector<RowResult> readAll(const std::string& input) {
  CsvReader reader;
  reader.openMemory(input.data(), input.size());
  std::vector<RowResult> results;
  CsvRow row;
  for (;;) {
    const bool ended = reader.readRow(row);
    results.push_back({ended, cellsOf(row)});
    if (!ended) return results;
  }
}

struct RowCase {
  const char* label;
  std::string input;
  std::vector<RowResult> expected;
};

template <size_t N>
void expectRows(const RowCase (&cases)[N]) {
  for (const RowCase& c : cases) {
    const std::vector<RowResult> got = readAll(c.input);
    if (got.size() != c.expected.size()) {
      ADD_FAILURE() << c.label << ": " << got.size() << " readRow results";
      continue;
    }
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].ended, c.expected[i].ended) << c.label << ", row " << i;
      EXPECT_EQ(got[i].cells, c.expected[i].cells) << c.label << ", row " << i;
    }
  }
}

TEST(CsvReader, ReadRowTable) {
  const RowCase cases[] = {
      {"separators", "a,b;c\n", {{true, {"a", "b", "c"}}, {false, {}}}},
      {"quoted separators", "\"a,b\";\"c\"\n", {{true, {"a,b", "c"}}, {false, {}}}},
      {"doubled quotes", "\"say\"\"hi\"\"\"\n", {{true, {"say\"hi\""}}, {false, {}}}},
      {"quote inside text", "ab\"c,d\"e\n", {{true, {"abc,de"}}, {false, {}}}},
      {"quoted LF", "\"x\ny\"\n", {{true, {"x\ny"}}, {false, {}}}},
      {"empty line", "\n", {{true, {""}}, {false, {}}}},
      {"lone separator", ",\n", {{true, {"", ""}}, {false, {}}}},
      {"trailing separator", "a,\n", {{true, {"a", ""}}, {false, {}}}},
      {"spaces kept, CR LF", "a , b\r\n", {{true, {"a ", " b"}}, {false, {}}}},
      {"lone CR", "a\rb\n", {{true, {"a"}}, {true, {"b"}}, {false, {}}}},
      {"end after separator", "a,b", {{false, {"a"}}}},
      {"end after CR", "a\r", {{false, {}}}},
      {"unclosed quote", "\"a\nb", {{false, {}}}},
      {"empty input", "", {{false, {}}}},
  };
  expectRows(cases);
}

// The byte read ahead after a CR or a closing quote must start the next row.
TEST(CsvReader, LookaheadCarriesOverToNextRow) {
  const RowCase cases[] = {
      {"two lone CRs", "a\r\rb\n", {{true, {"a"}}, {true, {""}}, {true, {"b"}}, {false, {}}}},
      {"closing quote then lone CR", "\"a\"\r\"b\"\n", {{true, {"a"}}, {true, {"b"}}, {false, {}}}},
      {"lone CR then end", "a\rb", {{true, {"a"}}, {false, {}}}},
      {"quote after lone CR", "a\r\"b,c\"\n", {{true, {"a"}}, {true, {"b,c"}}, {false, {}}}},
  };
  expectRows(cases);
}

TEST(CsvReader, ByteOrderMarkSkippedOnlyAtTheVeryStart) {
  const RowCase cases[] = {
      {"mark at start", "\xEF\xBB\xBFQuantite,Cru\n", {{true, {"Quantite", "Cru"}}, {false, {}}}},
      // Without the mark up front, a later one is text; E9 keeps the file
      // Windows-1252, so the bytes come through unchanged.
      {"mark on row 2", "a\n\xEF\xBB\xBF" "b\xE9\n",
       {{true, {"a"}}, {true, {"\xEF\xBB\xBF" "b\xE9"}}, {false, {}}}},
      {"mark inside a cell", "\xEF\xBB\xBFx,\xEF\xBB\xBFy\n", {{true, {"x", "?y"}}, {false, {}}}},
      {"cut mark", "\xEF\xBB" "a\n", {{true, {"\xEF\xBB" "a"}}, {false, {}}}},
  };
  expectRows(cases);
}

TEST(CsvReader, EncodingIsDetectedAndUtf8Transcoded) {
  struct Case {
    const char* label;
    std::string input;
    bool utf8;
    std::vector<std::string> cells;
    int32_t replaced;
  };
  const Case cases[] = {
      {"plain ASCII", "Rose,Brut\n", false, {"Rose", "Brut"}, 0},
      {"mark only, ASCII text", "\xEF\xBB\xBFRose\n", true, {"Rose"}, 0},
      {"UTF-8 e acute", "Ros\xC3\xA9,\xE2\x82\xAC\n", true, {"Ros\xE9", "\x80"}, 0},
      {"Windows-1252 e acute", "Ros\xE9,\x80\n", false, {"Ros\xE9", "\x80"}, 0},
      {"l with stroke", "\xC5\x81\xC3\xB3" "d\xC5\xBA,\xC5\x82" "a\n", true, {"?\xF3" "d?", "?a"}, 3},
  };
  for (const Case& c : cases) {
    CsvReader reader;
    reader.openMemory(c.input.data(), c.input.size());
    EXPECT_EQ(reader.isUtf8(), c.utf8) << c.label;
    CsvRow row;
    EXPECT_TRUE(reader.readRow(row)) << c.label;
    EXPECT_EQ(cellsOf(row), c.cells) << c.label;
    EXPECT_EQ(reader.replacedInRow(), c.replaced) << c.label;
  }
}

TEST(CsvReader, ReplacedCountIsPerRow) {
  const std::string input = "\xC5\x82,\xC5\x82\nok\xC3\xA9\n";
  CsvReader reader;
  reader.openMemory(input.data(), input.size());
  CsvRow row;
  ASSERT_TRUE(reader.readRow(row));
  EXPECT_EQ(reader.replacedInRow(), 2);
  ASSERT_TRUE(reader.readRow(row));
  EXPECT_EQ(cellsOf(row), std::vector<std::string>{"ok\xE9"});
  EXPECT_EQ(reader.replacedInRow(), 0);
}

// What the writer puts in a cell comes back unchanged, line ends and quotes included.
TEST(CsvReader, WrittenNoteReadsBackByteForByte) {
  fillColumnNames();
  const char* notes[] = {
      "first line\nsecond line",
      "CR LF\r\ninside",
      "lone CR\rinside",
      "\"quoted\", with; separators \"\"",
      "\"",
  };
  for (const char* note : notes) {
    Bottle bottle;
    bottle.note.assign(note);
    std::string csv;
    OutputFile out;
    out.openMemory(&csv);
    ASSERT_TRUE(writeCsvRow(out, bottle, 0));
    ASSERT_TRUE(out.commit());

    CsvReader reader;
    reader.openMemory(csv.data(), csv.size());
    CsvRow row;
    ASSERT_TRUE(reader.readRow(row)) << note;
    ASSERT_EQ(row.size(), static_cast<size_t>(kColumnCount)) << note;
    EXPECT_EQ(row[kColumnCount - 1].str(), note);
    EXPECT_FALSE(reader.readRow(row)) << note;
  }
}

// On disk the encoding scan reads the whole file first; the rows must
// still start right after the mark.
TEST(CsvReader, ReadsFileOnDisk) {
  char path[] = "/tmp/csv_reader_test.XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  const std::string longCell(100000, 'x');
  const std::string content = "\xEF\xBB\xBF" "a,b\n" + longCell + "\n\xC3\xA9\n";
  ASSERT_EQ(write(fd, content.data(), content.size()), static_cast<ssize_t>(content.size()));
  close(fd);

  CsvReader reader;
  ASSERT_TRUE(reader.open(path));
  EXPECT_TRUE(reader.isUtf8());
  CsvRow row;
  ASSERT_TRUE(reader.readRow(row));
  EXPECT_EQ(cellsOf(row), (std::vector<std::string>{"a", "b"}));
  ASSERT_TRUE(reader.readRow(row));
  EXPECT_EQ(cellsOf(row), std::vector<std::string>{longCell});
  ASSERT_TRUE(reader.readRow(row));
  EXPECT_EQ(cellsOf(row), std::vector<std::string>{"\xE9"});
  EXPECT_FALSE(reader.readRow(row));
  EXPECT_FALSE(reader.failed());
  unlink(path);

  EXPECT_FALSE(reader.open(path));
}

}  // namespace
