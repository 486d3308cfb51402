// Tests of the CSV writer: header lines in both languages, row cells, quoting, event cells and UTF-8 output.
#include "formats/csv_writer.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/output_file.h"
#include "model/bottle.h"
#include "model/column_names.h"

namespace {

class CsvWriterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fillColumnNames();
    currentLanguage = French;
    out_.openMemory(&written_);
  }
  void TearDown() override {
    currentLanguage = French;
    setOutputWriteBudget(-1);
  }

  std::string row(const Bottle& bottle, int32_t maxEvents, bool utf8 = false) {
    written_.clear();
    EXPECT_TRUE(writeCsvRow(out_, bottle, maxEvents, utf8));
    return written_;
  }

  // n empty cells, each after a comma.
  static std::string emptyCells(int n) {
    std::string cells;
    for (int i = 0; i < n; ++i) cells += ",\"\"";
    return cells;
  }

  OutputFile out_;
  std::string written_;
};

TEST_F(CsvWriterTest, HeaderInBothLanguages) {
  struct Case {
    Language language;
    int32_t maxEvents;
    std::string expected;
  };
  const std::string french =
      "\"Quantite\",\"Appelation\",\"Cru\",\"Type\",\"Millesime\",\"Contenance\",\"Region\","
      "\"A boire des\",\"A boire jusqu'a\",\"Appreciation\",\"Classe\",\"Producteur\","
      "\"Cepage\",\"Date d'achat\",\"Lieu d'achat\",\"Prix\",\"Casier\",\"Commentaire\"";
  const std::string english =
      "\"Quantity\",\"Appelation\",\"Blend\",\"Type\",\"Vintage\",\"Capacity\",\"Region\","
      "\"To drink from\",\"To drink to\",\"Rating\",\"Classification\",\"Producer\","
      "\"Grape variety\",\"Purchase\",\"Purchase by\",\"Price\",\"Rack\",\"Note\"";
  const Case cases[] = {
      {French, 0, french + "\r\n"},
      {English, 0, english + "\r\n"},
      {French, 2, french + ",\"Date0\",\"Note0\",\"Date1\",\"Note1\"\r\n"},
      {English, 11, english + ",\"Date0\",\"Note0\",\"Date1\",\"Note1\",\"Date2\",\"Note2\","
                              "\"Date3\",\"Note3\",\"Date4\",\"Note4\",\"Date5\",\"Note5\","
                              "\"Date6\",\"Note6\",\"Date7\",\"Note7\",\"Date8\",\"Note8\","
                              "\"Date9\",\"Note9\",\"Date10\",\"Note10\"\r\n"},
  };
  for (const Case& c : cases) {
    currentLanguage = c.language;
    written_.clear();
    EXPECT_TRUE(writeCsvHeader(out_, c.maxEvents));
    EXPECT_EQ(written_, c.expected) << "language " << c.language << ", events " << c.maxEvents;
  }
}

TEST_F(CsvWriterTest, PauillacRow) {
  Bottle bottle;
  bottle.quantity = 6;
  bottle.appellation.assign("Pauillac");
  bottle.vintage = 1998;
  EXPECT_EQ(row(bottle, 0), "\"6\",\"Pauillac\",\"\",\"\",\"1998\"" + emptyCells(13) + "\r\n");
}

TEST_F(CsvWriterTest, ValuesAreWrittenAsTheyAreExceptDoubledQuotes) {
  struct Case {
    const char* value;
    const char* cell;
  };
  const Case cases[] = {
      {"Ch. \"Margaux\"", "\"Ch. \"\"Margaux\"\"\""},
      {"\"", "\"\"\"\""},
      {"a,b;c", "\"a,b;c\""},
      {"line\nbreak\r\nand CR\r", "\"line\nbreak\r\nand CR\r\""},
      {"  spaced\t", "\"  spaced\t\""},
      {"Ros\xE9 \x80", "\"Ros\xE9 \x80\""},
  };
  for (const Case& c : cases) {
    Bottle bottle;
    bottle.note.assign(c.value);
    EXPECT_EQ(row(bottle, 0), "\"0\"" + emptyCells(16) + "," + c.cell + "\r\n") << c.value;
  }
}

TEST_F(CsvWriterTest, EventCells) {
  Bottle bottle;
  bottle.appendEvent("Ouverte");
  bottle.event(0)->date.setBits(0xC6EE);
  bottle.appendEvent("sans \"date\"");
  const std::string columns = "\"0\"" + emptyCells(17);
  EXPECT_EQ(row(bottle, 2), columns + ",\"14-07-1999\",\"Ouverte\",\"\",\"sans \"\"date\"\"\"\r\n");
  EXPECT_EQ(row(bottle, 4),
            columns + ",\"14-07-1999\",\"Ouverte\",\"\",\"sans \"\"date\"\"\"" + emptyCells(4) + "\r\n");
  // maxEvents below the bottle's count writes only the first events.
  EXPECT_EQ(row(bottle, 1), columns + ",\"14-07-1999\",\"Ouverte\"\r\n");
  EXPECT_EQ(row(Bottle(), 2), columns + emptyCells(4) + "\r\n");
}

TEST_F(CsvWriterTest, Utf8OutputTranscodesEveryCell) {
  Bottle bottle;
  bottle.appellation.assign("C\xF4te \"R\xF4tie\"");
  bottle.appendEvent("\x80 9");
  bottle.event(0)->date.setBits(0xC6EE);
  const std::string columns = "\"0\",\"C\xC3\xB4te \"\"R\xC3\xB4tie\"\"\"" + emptyCells(16);
  EXPECT_EQ(row(bottle, 1, true), columns + ",\"14-07-1999\",\"\xE2\x82\xAC 9\"\r\n");
  EXPECT_EQ(row(bottle, 1, false), "\"0\",\"C\xF4te \"\"R\xF4tie\"\"\"" + emptyCells(16) +
                                       ",\"14-07-1999\",\"\x80 9\"\r\n");
}

TEST_F(CsvWriterTest, FailedWriteIsReported) {
  setOutputWriteBudget(0);
  EXPECT_FALSE(writeCsvHeader(out_, 0));
  setOutputWriteBudget(-1);
  EXPECT_FALSE(writeCsvRow(out_, Bottle(), 0)) << "a failed write stays failed";

  OutputFile fresh;
  std::string bytes;
  fresh.openMemory(&bytes);
  setOutputWriteBudget(1);
  EXPECT_TRUE(writeCsvHeader(fresh, 0));
  EXPECT_FALSE(writeCsvRow(fresh, Bottle(), 0));
}

}  // namespace
