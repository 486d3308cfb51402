// Tests of the CSV import: files as spreadsheets write them, row rules, dates with slashes, limits and the messages.
#include "formats/table_import.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "../test_bytes.h"
#include "captured_log.h"
#include "formats/bottle_record.h"
#include "model/cellar.h"

namespace {

using Lines = std::vector<std::string>;

// The cellar with the bytes it was read from, which its texts may lie in.
struct Imported {
  // Declared before the cellar, so it is destroyed after it. The string must stay unchanged and in
  // place while the cellar is read, so an Imported is filled through a reference and is not copied
  // or moved afterwards.
  std::string bytes;
  bool ok = false;
  Lines lines;
  TableImportReport report;
  Cellar cellar;

  size_t count() const { return cellar.bottles().size(); }
  const Bottle& bottle(size_t i) const {
    // A test that expected more bottles fails with this message instead of reading past the end of
    // the vector.
    if (i >= cellar.bottles().size()) throw std::out_of_range("no bottle " + std::to_string(i));
    return cellar.bottles()[i];
  }
  std::string text(size_t i, TextField field) const { return std::string(cellar.text(bottle(i), field)); }
};

void import(const std::string& bytes, Imported& result, Language language = French) {
  CapturedLog log;
  // The import must read this copy and not the argument: the argument is often a temporary that is
  // gone when the caller looks at the cellar's texts.
  result.bytes = bytes;
  result.ok = importCsv(result.bytes, language, result.cellar, log.log, result.report);
  // The log dies with this function, so its lines are copied out. They are the messages without
  // their time prefix, in the order they were added.
  result.lines = log.lines();
}

// TEST_DATA_DIR is a macro that the build has to define as a string, the directory of the sample
// files.
std::string fixture(const char* name) { return readWholeFile(std::string(TEST_DATA_DIR) + "/" + name); }

const char kFrenchHeader[] =
    "Quantite,Appelation,Cru,Type,Millesime,Contenance,Region,A boire des,A boire jusqu'a,"
    "Appreciation,Classe,Producteur,Cepage,Date d'achat,Lieu d'achat,Prix,Casier,Commentaire\r\n";

TEST(CsvImport, FilesAsSpreadsheetsWriteThem) {
  struct Case {
    const char* file;
    int32_t bottles;
    Lines lines;  // the whole log
  };
  // The encoding is told for the files that hold bytes above 0x7F; plain ASCII reads the same
  // either way, and its log starts with the columns. The line about slash dates likewise needs a
  // date written that way.
  const Case cases[] = {
      {"libreoffice_quoted_bom.csv", 2,
       {"The CSV file is read as UTF-8", "There is 18 fields in the Bottle definition",
        "There was '2' bottles read from the CSV file"}},
      {"french_excel_semicolons.csv", 2,
       {"The CSV file is read as Windows-1252", "There is 18 fields in the Bottle definition",
        "Dates written with slashes are read day first",
        "There was '2' bottles read from the CSV file"}},
      {"unicode_text_utf16.txt", 1,
       {"The CSV file is read as UTF-16", "There is 18 fields in the Bottle definition",
        "Dates written with slashes are read month first",
        "The record #1 holds characters that the handheld can not show; they are stored as '?'",
        "There was '1' bottles read from the CSV file", "1 values were changed or left empty"}},
      {"no_final_line_break.csv", 2,
       {"There is 2 fields in the Bottle definition", "There was '2' bottles read from the CSV file"}},
      {"stray_inch_quote.csv", 3,
       {"There is 3 fields in the Bottle definition", "There was '3' bottles read from the CSV file"}},
      {"extra_column.csv", 2,
       {"The column 'Valeur' can not be found. Ignoring.",
        "There is 2 fields in the Bottle definition", "There was '2' bottles read from the CSV file",
        "1 cells of unknown or repeated columns were not imported"}},
      {"empty.csv", 0, {"The CSV file is empty: nothing is written"}},
      {"nul_bytes.csv", 0,
       {"The column '' can not be found. Ignoring.",
        "No column of the CSV file is known: nothing is written"}},
  };
  for (const Case& c : cases) {
    Imported result;
    import(fixture(c.file), result);
    // Both files without bottles are refusals here. A count of 0 alone is no failure: a file with
    // only a known header imports successfully, as a later test shows.
    EXPECT_EQ(result.ok, c.bottles > 0) << c.file;
    EXPECT_EQ(result.count(), static_cast<size_t>(c.bottles)) << c.file;
    // The whole log is compared, so a message too many fails as surely as a missing one.
    EXPECT_EQ(result.lines, c.lines) << c.file;
  }
}

TEST(CsvImport, SpreadsheetShapesKeepTheirValues) {
  Imported excel;
  import(fixture("french_excel_semicolons.csv"), excel);
  ASSERT_EQ(excel.count(), 2u);
  EXPECT_EQ(excel.text(0, TextField::Capacity), "37,5 cl");
  EXPECT_EQ(excel.text(0, TextField::Price), "14,5");
  EXPECT_EQ(excel.text(0, TextField::Producer), "Ch\xE2teau Latour");
  // The literal is split after \xE8 because the c that follows is a hexadecimal digit and would be
  // taken into the escape.
  EXPECT_EQ(excel.text(0, TextField::Note), "Mill\xE9sime du si\xE8" "cle, \xE0 oublier en cave.");
  // A date packs the day in the low 5 bits, the month in the next 4 and the years since 1900 above
  // them: 25 + 384 + 50176 is 25 December 1998.
  EXPECT_EQ(excel.bottle(0).purchaseDate.bits(), 25 | (12 << 5) | (98 << 9));
  EXPECT_EQ(excel.bottle(1).purchaseDate.bits(), 1 | (2 << 5) | (113 << 9)) << "1 February";

  Imported libre;
  import(fixture("libreoffice_quoted_bom.csv"), libre);
  ASSERT_EQ(libre.count(), 2u);
  EXPECT_EQ(libre.bottle(0).quantity, 6);
  // The euro sign takes three bytes in the UTF-8 file and is stored as the single Windows-1252
  // byte 0x80.
  EXPECT_EQ(libre.text(0, TextField::Price), "85 \x80");
  EXPECT_EQ(libre.text(0, TextField::Note), "Tr\xE8s bon");

  Imported unicode;
  import(fixture("unicode_text_utf16.txt"), unicode);
  ASSERT_EQ(unicode.count(), 1u);
  EXPECT_EQ(unicode.text(0, TextField::Appellation), "C\xF4te-R\xF4tie");
  EXPECT_EQ(unicode.text(0, TextField::Price), "40, 45 or 50 \x80");
  // A character with a Windows-1252 form is converted, as the \xF3 here, and one without becomes
  // '?'. The split literal keeps the d out of the escape.
  EXPECT_EQ(unicode.text(0, TextField::Note), "Piwnica ?\xF3" "d?");
  EXPECT_EQ(unicode.bottle(0).purchaseDate.bits(), 25 | (12 << 5) | (111 << 9));

  Imported inch;
  import(fixture("stray_inch_quote.csv"), inch);
  ASSERT_EQ(inch.count(), 3u);
  // A quote in the middle of a cell is an ordinary character. Taken as an opening quote it would
  // swallow the following rows, and the third bottle checked below would be missing.
  EXPECT_EQ(inch.text(0, TextField::Capacity), "5\" bottle");
  EXPECT_EQ(inch.text(2, TextField::Note), "last");
}

// The header decides the separator for every row, the first one included.
TEST(CsvImport, TheHeadersSeparatorHoldsForEveryRow) {
  // The first row holds a comma and a semicolon. Split at the comma it would give "14" and "5;A1"
  // in place of the price 14,5 and the rack A1. The second row ends with a separator too many,
  // whose empty cell is ignored.
  const std::string csv = "Prix;Casier\n14,5;A1\n\"3,5\";B2;\n";
  Imported result;
  import(csv, result);
  ASSERT_TRUE(result.ok);
  ASSERT_EQ(result.cellar.bottles().size(), 2u);
  EXPECT_EQ(result.cellar.text(result.cellar.bottles()[0], TextField::Price), "14,5");
  EXPECT_EQ(result.cellar.text(result.cellar.bottles()[0], TextField::Rack), "A1");
  EXPECT_EQ(result.cellar.text(result.cellar.bottles()[1], TextField::Price), "3,5");
}

TEST(CsvImport, RowsAreTakenSkippedOrLeftOutByTheirCells) {
  struct Case {
    const char* label;
    std::string body;  // after the header "Quantite,Appelation,Date0,Note0,Valeur"
    int32_t bottles;
    Lines rowLines;  // between the header's line and the counts
    // Rows left out for their number of cells. Empty rows have their own message and are not part
    // of it.
    int32_t leftOut;
    int32_t notImported = 0;  // cells of the unknown column
  };
  // The header has 5 cells. Extra cells are accepted when empty, and the event and unknown cells
  // at the end may be missing. A row with text past the header, or without a cell for Appelation,
  // is left out. A blank line gives no message but takes a record number: in the last case the row
  // of commas is already record #2.
  const Case cases[] = {
      {"exact count", "1,a,,,x\n", 1, {}, 0, 1},
      {"trailing separators", "1,a,,,x,,\n", 1, {}, 0, 1},
      {"extra cell with text", "1,a,,,x,y\n", 0, {"There is 6 values for the records #1 while waiting for 5"}, 1},
      {"missing event and unknown cells", "1,a\n", 1, {}, 0},
      {"missing a column cell", "1\n", 0, {"There is 1 values for the records #1 while waiting for 5"}, 1},
      {"blank lines", "\n   \n1,a\n\n", 1, {}, 0},
      {"empty rows", ",,,,\n\"\",\"\"\n1,a\n", 1,
       {"The record #1 is empty. Ignoring.", "The record #2 is empty. Ignoring."}, 0},
      {"numbers count every row", "\n,,,,\n1,a,b,c,d,e\n2,b\n", 1,
       {"The record #2 is empty. Ignoring.", "There is 6 values for the records #3 while waiting for 5"}, 1},
  };
  for (const Case& c : cases) {
    Imported result;
    import("Quantite,Appelation,Date0,Note0,Valeur\n" + c.body, result);
    // The unknown column is reported before the fields are counted, and the count of 4 does not
    // include it.
    Lines expected = {"The column 'Valeur' can not be found. Ignoring.",
                      "There is 4 fields in the Bottle definition"};
    expected.insert(expected.end(), c.rowLines.begin(), c.rowLines.end());
    // When no row gives a bottle this one message replaces all the counts, even if rows were left
    // out.
    if (c.bottles == 0) {
      expected.push_back("No row of the CSV file could be read: nothing is written");
    } else {
      expected.push_back("There was '" + std::to_string(c.bottles) + "' bottles read from the CSV file");
      // The order is fixed: bottles, rows left out, then cells not imported. A row that is left
      // out adds nothing to the last count, as the final case shows with its fifth cell.
      if (c.leftOut > 0) expected.push_back(std::to_string(c.leftOut) + " rows of the CSV file were left out");
      if (c.notImported > 0) {
        expected.push_back(std::to_string(c.notImported) +
                           " cells of unknown or repeated columns were not imported");
      }
    }
    EXPECT_EQ(result.lines, expected) << c.label;
    EXPECT_EQ(result.count(), static_cast<size_t>(c.bottles)) << c.label;
    // After a failed import the report says 0, although the case itself has a row that was left
    // out.
    EXPECT_EQ(result.report.rowsLeftOut, c.bottles == 0 ? 0 : c.leftOut) << c.label;
  }
}

TEST(CsvImport, TheFileDecidesHowSlashDatesRead) {
  struct Case {
    const char* label;
    std::string header;
    std::vector<std::string> dates;
    Language language;
    const char* line;
    // The value as packed bits, so that a swap of day and month shows: 01/02/2013 is 57921 read
    // day first and 57890 read month first.
    uint16_t firstBits;  // the first row's date
  };
  constexpr uint16_t kFebruaryFirst = 1 | (2 << 5) | (113 << 9);
  constexpr uint16_t kJanuarySecond = 2 | (1 << 5) | (113 << 9);
  // The dates decide first: a first number above 12 means day first, a second one month first. If
  // they say nothing or contradict each other, the header's language decides, and if its names
  // exist in both languages, the language passed in. The first five cases pass the language that
  // would give the other answer. Dates with dashes, or with the year in front, neither vote nor
  // cause the message.
  const Case cases[] = {
      {"a day above 12 first", "Date d'achat", {"01/02/2013", "25/12/98"}, English,
       "Dates written with slashes are read day first", kFebruaryFirst},
      {"a day above 12 second", "Date d'achat", {"01/02/2013", "12/25/98"}, French,
       "Dates written with slashes are read month first", kJanuarySecond},
      {"french header decides", "Casier,Date d'achat", {"01/02/2013"}, English,
       "Dates written with slashes are read day first", kFebruaryFirst},
      {"english header decides", "Rack,Purchase", {"01/02/2013"}, French,
       "Dates written with slashes are read month first", kJanuarySecond},
      {"both above 12: header decides", "Purchase", {"01/02/2013", "13/01/2013", "01/13/2013"},
       French, "Dates written with slashes are read month first", kJanuarySecond},
      {"shared names: the language", "Type,Date0", {"01/02/2013"}, French,
       "Dates written with slashes are read day first", kFebruaryFirst},
      {"no slash date: no line", "Date d'achat", {"01-02-2013", "2013/02/01"}, English, nullptr,
       kFebruaryFirst},
      // Only a number past 12 is no month: a 12 decides nothing.
      {"a 12 second: the header decides", "Date d'achat", {"05/12/2003"}, English,
       "Dates written with slashes are read day first", 5 | (12 << 5) | (103 << 9)},
      {"a 12 first: the header decides", "Purchase", {"12/05/2003"}, French,
       "Dates written with slashes are read month first", 5 | (12 << 5) | (103 << 9)},
  };
  for (const Case& c : cases) {
    std::string csv = c.header + "\n";
    // In the headers with two columns the date is the second one, so each row needs a filler cell
    // before it.
    const bool leadingCell = c.header.find(',') != std::string::npos;
    for (const std::string& date : c.dates) csv += (leadingCell ? "x," : "") + date + "\n";
    Imported result;
    import(csv, result, c.language);
    ASSERT_TRUE(result.ok) << c.label;
    // Index 1 is the line after the count of fields. All of these files are ASCII, so no line
    // about the encoding comes before them.
    const bool hasLine = result.lines.size() > 1 && c.line != nullptr && result.lines[1] == c.line;
    EXPECT_TRUE(c.line == nullptr ? result.lines.size() < 2 || result.lines[1].rfind("Dates", 0) != 0
                                  : hasLine)
        << c.label;
    const Bottle& first = result.bottle(0);
    const auto events = result.cellar.eventsOf(first);
    // The Date0 column yields an event and the purchase columns fill the bottle's own date, so the
    // value is taken from whichever the header asked for.
    const uint16_t bits = !events.empty() ? events[0].date.bits() : first.purchaseDate.bits();
    EXPECT_EQ(bits, c.firstBits) << c.label;
  }
}

TEST(CsvImport, WarnsAboutValuesTheRecordCanNotHold) {
  struct Case {
    std::string header;
    std::string row;
    Lines messages;
  };
  auto badDate = [](const std::string& cell) {
    // The cell is quoted in the message as it was written. The case with %s%d makes sure that it
    // is not taken for a format.
    return "The date '" + cell + "' in the record #1 is not a valid date";
  };
  auto badQuantity = [](const std::string& cell, int stored) {
    return "The quantity '" + cell + "' in the record #1 does not fit; " + std::to_string(stored) +
           " is stored";
  };
  // A quantity keeps its low 8 bits: 300 - 256 is 44, -129 + 256 is 127, and 4294967340 is 2^32 +
  // 44. A date's day is not checked against its month, so 31.02.2001 passes. In the last case the
  // bottle's own cells are reported in column order, then the events by their number, 0, 1, 2,
  // although their columns are in another order.
  const Case cases[] = {
      {"Quantite", "300", {badQuantity("300", 44)}},
      {"Quantite", "-129", {badQuantity("-129", 127)}},
      {"Quantite", "4294967340", {badQuantity("4294967340", 44)}},
      {"Quantite", "127", {}},
      {"Date d'achat", "31.02.2001", {}},
      {"Date d'achat", "2003-01-02", {}},
      {"Date d'achat", "0.1.2001", {badDate("0.1.2001")}},
      {"Date d'achat", "1.13.2001", {badDate("1.13.2001")}},
      {"Date d'achat", "1.1.49", {badDate("1.1.49")}},
      {"Date d'achat", "not a date", {badDate("not a date")}},
      {"Date d'achat", "%s%d", {badDate("%s%d")}},
      {"Date0,Date0", "bad,01-01-2001", {}},  // only the winning cell is checked
      {"Date2,Date0,Date d'achat,Quantite,Note0,Date1,Prix", "bad2,bad0,bad13,300,n,1.13.2001,5",
       {badDate("bad13"), badQuantity("300", 44), badDate("bad0"), badDate("1.13.2001"),
        badDate("bad2")}},
  };
  for (const Case& c : cases) {
    Imported result;
    import(c.header + "\n" + c.row + "\n", result);
    ASSERT_TRUE(result.ok) << c.row;
    // Between the count of fields and the count of bottles.
    const auto starts = [](const char* prefix) {
      // The prefix is captured as a pointer, which is fine for the string literals passed below.
      // Searching backwards from position 0 compares the start of the line and nothing else.
      return [prefix](const std::string& line) { return line.rfind(prefix, 0) == 0; };
    };
    const auto first = std::find_if(result.lines.begin(), result.lines.end(), starts("There is "));
    const auto last = std::find_if(result.lines.begin(), result.lines.end(), starts("There was "));
    // If the count of fields is missing, `first` is the end of the list and the test stops here,
    // before a range is built from iterators in the wrong order.
    ASSERT_LT(first, last) << c.row;
    EXPECT_EQ(Lines(first + 1, last), c.messages) << c.row;
    // Each message here is of a cell of its own.
    EXPECT_EQ(result.report.valuesChanged, static_cast<int32_t>(c.messages.size())) << c.row;
  }
}

// The count line: one for each cell a message says was changed, cut or left
// empty, however many of its record's messages name it.
TEST(CsvImport, EachChangedCellIsCountedOnce) {
  // Three bytes of UTF-8 for a character that Windows-1252 does not have, so it is stored as '?'.
  const std::string snowman = "\xE2\x98\x83";
  // Texts with a NUL need an explicit length, because a string built from the bare literal would
  // end at the NUL. The lengths 16, 24 and 25 stop after the x, so those files have no final line
  // break; 14 includes it. A quantity of 300 before a NUL has two messages and counts once, while
  // a vintage of NV is a way to write "none" and counts as no change.
  const struct {
    const char* label;
    std::string csv;
    int32_t changed;
  } cases[] = {
      {"nothing changed", "Quantite,Appelation\n1,Pauillac\n,\n", 0},
      {"'?' in two texts of one record", "Appelation,Producteur\n" + snowman + "," + snowman + "\n", 2},
      {"'?' and a NUL in one text", std::string("Appelation\n\xE2\x98\x83\0x\n", 16), 1},
      {"a NUL cutting a date to one not valid", std::string("Date d'achat\n1.13.2001\0x\n", 24), 1},
      {"a NUL cutting a slash date", std::string("Date d'achat\n01/02/2003\0x\n", 25), 1},
      {"a NUL cutting a slash date not valid", std::string("Date d'achat\n13/13/2013\0x\n", 25), 1},
      {"a slash date not valid in the file's order", "Date d'achat\n13/13/2013\n", 1},
      {"'?' in a slash date not valid", "Date d'achat\n13/13/2013" + snowman + "\n", 1},
      {"a quantity too large, cut at a NUL", std::string("Quantite\n300\0\n", 14), 1},
      {"a word in a quantity", "Quantite\ndouze\n", 1},
      {"a vintage marked as none", "Millesime\nNV\n", 0},
      {"an event's date and note", "Date0,Note0\n1.13.2001," + snowman + "\n", 2},
      {"cells of several records", "Quantite,Date d'achat\n300,x\n-200,\n1,1.1.2001\n", 3},
  };
  for (const auto& c : cases) {
    Imported result;
    import(c.csv, result);
    ASSERT_TRUE(result.ok) << c.label;
    EXPECT_EQ(result.report.valuesChanged, c.changed) << c.label;
    const std::string line = std::to_string(c.changed) + " values were changed or left empty";
    // The equality must hold exactly when something changed. For 0 the line built above would read
    // "0 values were changed", and the log must not end with it.
    EXPECT_EQ(result.lines.back() == line, c.changed > 0) << c.label;
  }

  // Between the rows left out and the cells not imported.
  Imported all;
  import("Quantite,Valeur\n300,x\n1,2,3\n", all);
  // The second row has one cell too many and is left out whole: neither its values nor its unknown
  // cells reach the counts. The 1 in the last line is the x of the first row.
  EXPECT_EQ(all.lines, (Lines{"The column 'Valeur' can not be found. Ignoring.",
                              "There is 1 fields in the Bottle definition",
                              "The quantity '300' in the record #1 does not fit; 44 is stored",
                              "There is 3 values for the records #2 while waiting for 2",
                              "There was '1' bottles read from the CSV file",
                              "1 rows of the CSV file were left out",
                              "1 values were changed or left empty",
                              "1 cells of unknown or repeated columns were not imported"}));
}

TEST(CsvImport, ATextColumnGivenTwiceKeepsItsRightmostCell) {
  const std::string replaced =
      "The record #1 holds characters that the handheld can not show; they are stored as '?'";
  struct Case {
    std::string csv;
    std::string price;
    bool warned;
  };
  // The rightmost cell wins even when it is empty. The warning belongs to the record and not to
  // the cell that is kept: a snowman on the left still gives it, although the stored price has no
  // '?'.
  const Case cases[] = {
      {"Prix,Quantite,Prix\nold,1,new\n", "new", false},
      // UTF-8: a snowman that a later cell replaces is decoded all the same.
      {"Prix,Prix\n\xE2\x98\x83,5 \xE2\x82\xAC\n", "5 \x80", true},
      {"Prix,Prix\n\xE2\x98\x83,\n", "", true},
      {"Prix,Prix\n5 \xE2\x82\xAC,\xE2\x98\x83\n", "?", true},
      {"Prix,Prix\n5 \xE2\x82\xAC,6 \xE2\x82\xAC\n", "6 \x80", false},
  };
  for (const Case& c : cases) {
    Imported result;
    import(c.csv, result);
    ASSERT_TRUE(result.ok) << c.csv;
    ASSERT_EQ(result.count(), 1u) << c.csv;
    EXPECT_EQ(result.text(0, TextField::Price), c.price) << c.csv;
    // Counting the lines also catches a warning that is given twice for one record.
    EXPECT_EQ(std::count(result.lines.begin(), result.lines.end(), replaced), c.warned ? 1 : 0)
        << c.csv;
  }
}

// The copy read is the rightmost one a row reaches; a left cell counts as
// not imported only when it differs from it.
TEST(CsvImport, LeftCellsOfAColumnGivenTwiceCountOnlyWhenNotRead) {
  using Sheet = std::vector<std::vector<std::string>>;
  // With the row a, b, c the last cell is read and the two others differ from it, so 2 are
  // counted. With a, a the middle copy is read and the left one equals it, so nothing is lost and
  // the count is 0. An empty cell that is reached still wins, and the "old" on its left is
  // counted.
  const struct {
    const char* label;
    Sheet sheet;
    std::string price;
    int32_t notImported;
  } cases[] = {
      {"the row stops before the right copy", {{"Prix", "Quantite", "Prix"}, {"old", "1"}}, "old", 0},
      {"the right copy reached", {{"Prix", "Quantite", "Prix"}, {"old", "1", "new"}}, "new", 1},
      {"the same value twice", {{"Prix", "Prix"}, {"5", "5"}}, "5", 0},
      {"the right copy reached and empty", {{"Prix", "Quantite", "Prix"}, {"old", "1", ""}}, "", 1},
      {"three copies, the middle one read", {{"Prix", "Prix", "Prix"}, {"a", "a"}}, "a", 0},
      {"three copies, the last one read", {{"Prix", "Prix", "Prix"}, {"a", "b", "c"}}, "c", 2},
      {"three copies, two reached", {{"Prix", "Prix", "Prix"}, {"a", "b"}}, "b", 1},
  };
  for (const auto& c : cases) {
    CapturedLog log;
    Cellar cellar;
    TableImportReport report;
    // importSheet takes cells that are already split, so the choice between copies is tested
    // without separators, quotes or an encoding.
    ASSERT_TRUE(importSheet(c.sheet, French, cellar, log.log, report)) << c.label;
    EXPECT_EQ(cellar.text(cellar.bottles()[0], TextField::Price), c.price) << c.label;
    EXPECT_EQ(report.cellsNotImported, c.notImported) << c.label;
  }

  // A CSV row may stop before the right copy of an event's note.
  Imported shortRow;
  import("Quantite,Note0,Note0\n1,first\n", shortRow);
  ASSERT_TRUE(shortRow.ok);
  // The row ends after the first Note0, so that copy is the one read and no cell is lost.
  EXPECT_EQ(shortRow.report.cellsNotImported, 0);
  EXPECT_EQ(shortRow.cellar.text(shortRow.cellar.eventsOf(shortRow.bottle(0))[0].note), "first");
}

TEST(CsvImport, EventCellsBecomeEventsInAscendingOrder) {
  Imported result;
  import("Note2,Date2,Quantite,Date0,Note0,Note1,Date1,Note0,Date3,Note4\n"
         "second,03-04-2005,1,01-02-2003,lost,,,first,05-06-2007,only\n",
         result);
  ASSERT_TRUE(result.ok);
  const auto events = result.cellar.eventsOf(result.bottle(0));
  // Events follow the number in their column name and not the column's position. Number 1 has an
  // empty date and an empty note and gives no event, so 0, 2, 3 and 4 remain. Note0 is given
  // twice, and its right cell "first" replaces "lost".
  ASSERT_EQ(events.size(), 4u);
  // One filled half is enough for an event: the third has a date and no note, the fourth a note
  // and the empty date 0.
  const std::vector<std::pair<std::string, uint16_t>> expected = {
      {"first", 1 | (2 << 5) | (103 << 9)},
      {"second", 3 | (4 << 5) | (105 << 9)},
      {"", 5 | (6 << 5) | (107 << 9)},
      {"only", 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(result.cellar.text(events[i].note), expected[i].first) << i;
    EXPECT_EQ(events[i].date.bits(), expected[i].second) << i;
  }
}

TEST(CsvImport, FilesThatCanNotGiveACellarWriteNothing) {
  // An array and not a pointer, so that sizeof counts the bytes after the embedded NULs; the 1
  // subtracted where it is used drops the terminator.
  static const char kPdbStart[] = "vinorelBottlesDB\0\0\0\x80\0BOTLVNRL";
  struct Case {
    const char* label;
    std::string csv;
    Lines lines;
  };
  // One byte more than a whole record may have, so this cell is too large on its own, whatever
  // column it stands in.
  const std::string bigCell(kMaxRecordSize + 1, 'x');
  std::string wideHeader;
  // The loop writes one cell more than the limit, and the last comma adds an empty one. The
  // message still says 1001, because counting stops at the first cell past the limit of 1000.
  for (int i = 0; i <= kMaxHeaderCells; ++i) wideHeader += "Prix,";
  // The sizes include 24 bytes beside the texts: 65536 + 24 is 65560, and 40000 + 40000 + 24 is
  // 80024. A number cell that is too large is measured like a text. In the quoted header cell each
  // pair of quotes stands for one character, so 131074 of them give 65537, just over the limit.
  const Case cases[] = {
      {"only blank lines", "\xEF\xBB\xBF\r\n\r\n  \n", {"The CSV file is read as UTF-8", "The CSV file is empty: nothing is written"}},
      {"quote never closed", "Quantite,Commentaire\n1,ok\n2,\"never\n3,closed\n",
       {"There is 2 fields in the Bottle definition"
        , "The record #2 opens a quote that is never closed"}},
      {"quote never closed in the header", "\"Quantite\n1\n",
       {"The header of the CSV file opens a quote that is never closed"}},
      {"no known column", "Valeur,Remarque\n1,2\n",
       {"The column 'Valeur' can not be found. Ignoring.",
        "The column 'Remarque' can not be found. Ignoring.",
        "No column of the CSV file is known: nothing is written"}},
      {"a PDB given as CSV", std::string(kPdbStart, sizeof kPdbStart - 1),
       {"The CSV file is read as Windows-1252", "The column 'vinorelBottlesDB' can not be found. Ignoring.",
        "No column of the CSV file is known: nothing is written"}},
      // Counted up to the first cell too many.
      {"header too wide", wideHeader + "\n1\n", {"The header of the CSV file has too many cells (1001)"}},
      {"a header cell too large", "Quantite," + bigCell + "\n1,2\n",
       {"The header of the CSV file has a cell too large"}},
      {"a quoted header cell too large", "\"" + std::string(2 * kMaxRecordSize + 4, '"') + "\"\n1\n",
       {"The header of the CSV file has a cell too large"}},
      {"cell too large", "Quantite,Commentaire,Valeur\n1," + bigCell + ",x\n",
       {"The column 'Valeur' can not be found. Ignoring.",
        "There is 2 fields in the Bottle definition",
        "The bottle of the record #1 is too large for the handheld (65560 bytes, at most 65535)"}},
      // The first of two cells too large in the row is told, whatever their kinds.
      {"two cells too large", "Commentaire,Quantite\n" + bigCell + "x," + bigCell + "\n",
       {"There is 2 fields in the Bottle definition",
        "The bottle of the record #1 is too large for the handheld (65561 bytes, at most 65535)"}},
      {"two cells too large, a number first", "Quantite,Commentaire\n" + bigCell + "," + bigCell + "x\n",
       {"There is 2 fields in the Bottle definition",
        "The bottle of the record #1 is too large for the handheld (65560 bytes, at most 65535)"}},
      {"bottle too large", "Appelation,Commentaire\n" + std::string(40000, 'a') + "," + std::string(40000, 'n') + "\n",
       {"There is 2 fields in the Bottle definition",
        "The bottle of the record #1 is too large for the handheld (80024 bytes, at most 65535)"}},
  };
  for (const Case& c : cases) {
    Imported result;
    import(c.csv, result);
    EXPECT_FALSE(result.ok) << c.label;
    // The cellar stays empty even when good rows came before the failure, as the first row does in
    // the case of the quote that is never closed.
    EXPECT_EQ(result.count(), 0u) << c.label;
    EXPECT_EQ(result.lines, c.lines) << c.label;
  }
}

// What only the end of the file decides (its encoding, the order of slash
// dates) applies to rows read before it, each message in its row's place.
TEST(CsvImport, LaterRowsDecideForEarlierOnes) {
  // Far past the first bytes looked at for the encoding.
  std::string early;
  // These rows are plain ASCII and fit both encodings. Their doubled quotes make the second cell a
  // text that has to be unquoted and cannot be used as it lies in the file.
  for (int i = 0; i < 3000; ++i) early += "1,\"say \"\"when\"\"\",plain text of a row\n";
  // Five bytes inside UTF-8 sequences, two for the accent and three for the Chinese character. The
  // accent has a Windows-1252 form and the other has none, so the second text becomes '?'.
  const std::string late = "2,caf\xC3\xA9,\xE4\xB8\xAD\n";

  Imported utf8;
  import("Quantite,Appelation,Commentaire\n" + early + late, utf8);
  ASSERT_TRUE(utf8.ok);
  ASSERT_EQ(utf8.count(), 3001u);
  EXPECT_EQ(utf8.text(0, TextField::Appellation), "say \"when\"");
  EXPECT_EQ(utf8.text(2999, TextField::Note), "plain text of a row");
  EXPECT_EQ(utf8.text(3000, TextField::Appellation), "caf\xE9");
  EXPECT_EQ(utf8.text(3000, TextField::Note), "?");
  // The warning names record #3001, which is the bottle at index 3000, and its line still comes
  // before the count of bottles.
  EXPECT_EQ(utf8.lines, (Lines{"The CSV file is read as UTF-8",
                               "There is 3 fields in the Bottle definition",
                               "The record #3001 holds characters that the handheld can not show; "
                               "they are stored as '?'",
                               "There was '3001' bottles read from the CSV file",
                               "1 values were changed or left empty"}));

  // Two bytes that are not UTF-8 at the end, against five inside its
  // characters: they are read as Windows-1252, and told.
  Imported strays;
  import("Quantite,Appelation,Commentaire\n" + early + late + "3,\xE9t\xE9,\n", strays);
  ASSERT_TRUE(strays.ok);
  EXPECT_EQ(strays.text(3000, TextField::Appellation), "caf\xE9");
  EXPECT_EQ(strays.text(3001, TextField::Appellation), "\xE9t\xE9");
  // Two cells count as changed: the '?' in record #3001 and the text of record #3002, whose stray
  // bytes were read by the other encoding.
  EXPECT_EQ(strays.lines, (Lines{"The CSV file is read as UTF-8",
                                 "There is 3 fields in the Bottle definition",
                                 "The record #3001 holds characters that the handheld can not show; "
                                 "they are stored as '?'",
                                 "The record #3002 holds bytes that are not UTF-8; they are read as Windows-1252",
                                 "There was '3002' bottles read from the CSV file",
                                 "2 values were changed or left empty"}));

  // Six such bytes at the end outweigh them: every text stays as read.
  Imported windows1252;
  import("Quantite,Appelation,Commentaire\n" + early + late + "3,\xE9t\xE9 \xE0 c\xF4t\xE9,\n", windows1252);
  ASSERT_TRUE(windows1252.ok);
  // The last row has five bytes outside any UTF-8 sequence, E9, E9, E0, F4 and E9, against five
  // inside, and a tie goes to Windows-1252. The accent of the row before it then stays as its two
  // bytes C3 A9.
  EXPECT_EQ(windows1252.text(0, TextField::Appellation), "say \"when\"");
  EXPECT_EQ(windows1252.text(3000, TextField::Appellation), "caf\xC3\xA9");
  EXPECT_EQ(windows1252.text(3001, TextField::Appellation), "\xE9t\xE9 \xE0 c\xF4t\xE9");
  EXPECT_EQ(windows1252.lines.front(), "The CSV file is read as Windows-1252");
  // The encoding, the fields and the bottles: read as Windows-1252 each byte is stored as it is,
  // so there is nothing to warn about.
  EXPECT_EQ(windows1252.lines.size(), 3u);

  // The first row's slash date is read day first because of the fourth;
  // the warnings keep their rows' places.
  Imported dates;
  import("Quantite,Date d'achat\n1,01/02/2013\n300,13/13/2013\n,\n1,25/12/98\n", dates, English);
  ASSERT_TRUE(dates.ok);
  EXPECT_EQ(dates.bottle(0).purchaseDate.bits(), 1 | (2 << 5) | (113 << 9));
  // Index 2 is record #4, because the empty record #3 takes a number but gives no bottle.
  EXPECT_EQ(dates.bottle(2).purchaseDate.bits(), 25 | (12 << 5) | (98 << 9));
  // The message about 13/13/2013 depends on an order that only the fourth row settles, and yet it
  // stands between the other message of record #2 and that of record #3.
  EXPECT_EQ(dates.lines, (Lines{"There is 2 fields in the Bottle definition",
                                "Dates written with slashes are read day first",
                                "The quantity '300' in the record #2 does not fit; 44 is stored",
                                "The date '13/13/2013' in the record #2 is not a valid date",
                                "The record #3 is empty. Ignoring.",
                                "There was '3' bottles read from the CSV file",
                                "2 values were changed or left empty"}));

  // A record of 70,024 bytes as read, 35,024 once decoded: the size that
  // counts is the decoded one, known only at the end of the file.
  std::string wide;
  // Each text is 17,500 characters of two bytes, 35,000 bytes. Two of them and the 24 bytes of the
  // record make 70,024, and after decoding 35,000 + 24.
  for (int i = 0; i < 17500; ++i) wide += "\xC3\xA9";
  const std::string row = wide + "," + wide + "\n";
  Imported fits;
  import("Appelation,Commentaire\n" + row, fits);
  EXPECT_TRUE(fits.ok);
  EXPECT_EQ(fits.text(0, TextField::Note), std::string(17500, '\xE9'));
  // More bytes outside UTF-8 than inside, later in the file: Windows-1252.
  const std::string strayRow = std::string(25000, '\xE9') + ",\n";
  Imported tooLarge;
  import("Appelation,Commentaire\n" + row + strayRow + strayRow + strayRow, tooLarge);
  EXPECT_FALSE(tooLarge.ok);
  // As Windows-1252 the first row keeps its 70,024 bytes, so the same row that fitted above is now
  // too large.
  EXPECT_EQ(tooLarge.lines.back(),
            "The bottle of the record #1 is too large for the handheld (70024 bytes, at most 65535)");
}

TEST(CsvImport, StopsAtTheFirstBottleTooMany) {
  std::string csv = "Quantite\n";
  for (int i = 0; i < 40000; ++i) csv += "1\n";
  Imported result;
  import(csv, result);
  EXPECT_FALSE(result.ok);
  // The message says 32768 and not 40000: reading stops at the first bottle over the limit.
  EXPECT_EQ(result.lines, (Lines{"There is 1 fields in the Bottle definition",
                                 "Too many bottles (32768) for a PDB file: at most 32767"}));

  csv = "Quantite\n";
  // Exactly the limit must still pass, which guards against a comparison that is off by one.
  for (int i = 0; i < 32767; ++i) csv += "1\n";
  Imported full;
  import(csv, full);
  EXPECT_TRUE(full.ok);
  EXPECT_EQ(full.count(), 32767u);
}

TEST(CsvImport, HeaderAloneGivesAnEmptyCellar) {
  Imported result;
  import(kFrenchHeader, result);
  // A known header without any row is a success with 0 bottles. It differs from a file whose rows
  // were all refused or empty, which fails.
  EXPECT_TRUE(result.ok);
  EXPECT_EQ(result.lines, (Lines{"There is 18 fields in the Bottle definition",
                                 "There was '0' bottles read from the CSV file"}));
}

}  // namespace

// No cell changed or dropped in silence: each case with its whole log.
TEST(CsvImport, EveryValueNotStoredAsWrittenIsTold) {
  struct Case {
    const char* label;
    std::string csv;
    Language language;
    Lines lines;
    int32_t changed;
    int32_t notImported;
  };
  // The column is named in the language of the import and not as the header wrote it, so callers
  // pass the name they expect in the message.
  const auto cannot = [](const std::string& column, const std::string& cell, int record) {
    return "The " + column + " '" + cell + "' in the record #" + std::to_string(record) +
           " can not be stored; it is left empty";
  };
  const std::string bottles3 = "There was '3' bottles read from the CSV file";
  // The little-endian UTF-16 mark. The loop below follows each ASCII character with a zero byte,
  // which is its UTF-16 form, and the length of 21 carries the NUL inside the word along as a
  // character.
  std::string utf16 = "\xFF\xFE";
  for (const char c : std::string("Appelation\nPau\0illac\n", 21)) utf16 += {c, '\0'};
  // The eight changes in the file of words include the vintage read as 2004, since that cell was
  // not stored as written either. The header with Commentaire is French, so Note is an unknown
  // column there, although the import is run in English, where Note names a column. Blank cells of
  // unknown columns lose nothing and are not counted. For one record the '?' is told first, then
  // the NUL, then the single cells.
  const Case cases[] = {
      {"the header again, pasted lists", fixture("repeated_header.csv"), French,
       {"The CSV file is read as UTF-8", "There is 3 fields in the Bottle definition",
        "The record #2 repeats the header. Ignoring.", "The record #4 repeats the header. Ignoring.",
        "There was '2' bottles read from the CSV file"},
       0, 0},
      {"words in number columns", fixture("words_in_numbers.csv"), French,
       {"There is 5 fields in the Bottle definition", cannot("Quantite", "douze", 1),
        cannot("Millesime", "abc", 1),
        "The A boire des '2004 env.' in the record #1 is read as 2004",
        cannot("Quantite", "6.7", 2), cannot("Millesime", "1899", 2),
        "The quantity '300' in the record #4 does not fit; 44 is stored",
        cannot("Millesime", "99999", 4), cannot("A boire des", "-5", 4),
        "There was '4' bottles read from the CSV file", "8 values were changed or left empty"},
       8, 0},
      {"named in the chosen language", "Vintage\n-5\n", English,
       {"There is 1 fields in the Bottle definition", cannot("Vintage", "-5", 1),
        "There was '1' bottles read from the CSV file", "1 values were changed or left empty"},
       1, 0},
      {"Appellation with two l, and a column given twice", fixture("appellation_two_l.csv"), English,
       {"The column 'Appelation' is given twice; its rightmost cells are read",
        "There is 4 fields in the Bottle definition", "There was '2' bottles read from the CSV file",
        "1 cells of unknown or repeated columns were not imported"},
       0, 1},
      {"a French score column named Note", "Quantite,Note,Commentaire\n1,17/20,bon\n", English,
       {"The column 'Note' can not be found. Ignoring.", "There is 2 fields in the Bottle definition",
        "There was '1' bottles read from the CSV file",
        "1 cells of unknown or repeated columns were not imported"},
       0, 1},
      {"empty cells of unknown columns", "Quantite,Valeur\n1,\n2,  \n3\n", French,
       {"The column 'Valeur' can not be found. Ignoring.", "There is 1 fields in the Bottle definition",
        bottles3},
       0, 0},
      {"a NUL in a text", std::string("Quantite,Appelation\n1,Pau\0illac\n", 31), French,
       {"There is 2 fields in the Bottle definition",
        "The record #1 holds a NUL character; the text after it is left out",
        "There was '1' bottles read from the CSV file", "1 values were changed or left empty"},
       1, 0},
      {"a NUL in UTF-16", utf16, French,
       {"The CSV file is read as UTF-16", "There is 1 fields in the Bottle definition",
        "The record #1 holds a NUL character; the text after it is left out",
        "There was '1' bottles read from the CSV file", "1 values were changed or left empty"},
       1, 0},
      {"the '?' first, then the NUL, then the cells", std::string("Quantite,Appelation\n300,\xE2\x98\x83\0x\n", 29),
       French,
       {"The CSV file is read as UTF-8", "There is 2 fields in the Bottle definition",
        "The record #1 holds characters that the handheld can not show; they are stored as '?'",
        "The record #1 holds a NUL character; the text after it is left out",
        "The quantity '300' in the record #1 does not fit; 44 is stored",
        "There was '1' bottles read from the CSV file", "2 values were changed or left empty"},
       2, 0},
      {"only the UTF-8 mark", "\xEF\xBB\xBF", French,
       {"The CSV file is read as UTF-8", "The CSV file is empty: nothing is written"}, 0, 0},
  };
  for (const Case& c : cases) {
    Imported result;
    import(c.csv, result, c.language);
    EXPECT_EQ(result.lines, c.lines) << c.label;
    EXPECT_EQ(result.report.valuesChanged, c.changed) << c.label;
    EXPECT_EQ(result.report.cellsNotImported, c.notImported) << c.label;
    // A repeated header row gives a message but is not counted as a row left out.
    EXPECT_EQ(result.report.rowsLeftOut, 0) << c.label;
  }
}

// A whole number, blanks, then a letter: the number is kept and told, and
// the quantity and year rules apply to it. Any other shape stays refused.
TEST(CsvImport, ANumberFollowedByWordsKeepsItsNumber) {
  // The number is the one read from the cell, before the quantity and year rules are applied: for
  // "300 bottles" this message says 300 and the next one 44.
  const auto readAs = [](const char* column, const std::string& cell, int number) {
    return std::string("The ") + column + " '" + cell + "' in the record #1 is read as " +
           std::to_string(number);
  };
  const auto cannot = [](const char* column, const std::string& cell) {
    return std::string("The ") + column + " '" + cell + "' in the record #1 can not be stored; it is left empty";
  };
  const struct {
    const char* column;
    std::string cell;
    // A refused quantity is stored as 0 and a refused vintage as 1900, the value that stands for
    // no year.
    int32_t stored;  // the quantity or the year
    // 12.0 still counts as a whole number, while 12,5 does not. "12bottles" has no blank after the
    // number, and "12 3" has a digit where a letter is needed, so both are refused. The vintage
    // 1899 is read and then refused as a year, which gives two messages.
    Lines messages;
  } cases[] = {
      {"Quantite", "12 bouteilles", 12, {readAs("Quantite", "12 bouteilles", 12)}},
      {"Quantite", " 12\tbottles of red", 12, {readAs("Quantite", " 12\tbottles of red", 12)}},
      {"Quantite", "12.0 l", 12, {readAs("Quantite", "12.0 l", 12)}},
      {"Quantite", "+3 \xE9tiquettes", 3, {readAs("Quantite", "+3 \xE9tiquettes", 3)}},
      {"Millesime", "2004 env.", 2004, {readAs("Millesime", "2004 env.", 2004)}},
      {"Quantite", "300 bottles", 44,
       {readAs("Quantite", "300 bottles", 300), "The quantity '300 bottles' in the record #1 does not fit; 44 is stored"}},
      {"Millesime", "1899 env.", 1900, {readAs("Millesime", "1899 env.", 1899), cannot("Millesime", "1899 env.")}},
      {"Quantite", "12bottles", 0, {cannot("Quantite", "12bottles")}},
      {"Quantite", "12,5 l", 0, {cannot("Quantite", "12,5 l")}},
      {"Quantite", "3/4", 0, {cannot("Quantite", "3/4")}},
      {"Quantite", "12 3", 0, {cannot("Quantite", "12 3")}},
      {"Quantite", "douze bouteilles", 0, {cannot("Quantite", "douze bouteilles")}},
  };
  for (const auto& c : cases) {
    Imported result;
    import(std::string(c.column) + "\n\"" + c.cell + "\"\n", result, French);
    ASSERT_TRUE(result.ok) << c.cell;
    const Bottle& bottle = result.bottle(0);
    // The two fields have different integer types; the conditional turns both into int, which
    // compares with `stored` as a number.
    EXPECT_EQ(std::string(c.column) == "Quantite" ? bottle.quantity : bottle.vintage, c.stored) << c.cell;
    // Between the count of fields and the count of bottles.
    const auto fields = std::find(result.lines.begin(), result.lines.end(),
                                  "There is 1 fields in the Bottle definition");
    const auto bottles = std::find(result.lines.begin(), result.lines.end(),
                                   "There was '1' bottles read from the CSV file");
    // Both lines must be there and in this order, or the range of messages below would be
    // meaningless.
    ASSERT_LT(fields, bottles) << c.cell;
    EXPECT_EQ(Lines(fields + 1, bottles), c.messages) << c.cell;
    // One cell is changed in each case, so the count is 1 even when two messages name it.
    EXPECT_EQ(result.report.valuesChanged, 1) << c.cell;
  }
}

TEST(CsvImport, NumbersAreStoredOnlyAsWritten) {
  Imported words;
  import(fixture("words_in_numbers.csv"), words);
  ASSERT_EQ(words.count(), 4u);
  struct Expected {
    int8_t quantity;
    int16_t vintage, drinkFrom, drinkTo;
  };
  // An empty vintage is 1900 but an empty drinking year is 0. In the fourth row 300 is stored as
  // 44, and both 99999 and -5 leave their years empty.
  const Expected expected[] = {{0, 1900, 2004, 2010}, {0, 1900, 2005, 2012}, {12, 1900, 0, 2015}, {44, 1900, 0, 0}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(words.bottle(i).quantity, expected[i].quantity) << i;
    EXPECT_EQ(words.bottle(i).vintage, expected[i].vintage) << i;
    EXPECT_EQ(words.bottle(i).drinkFrom, expected[i].drinkFrom) << i;
    EXPECT_EQ(words.bottle(i).drinkTo, expected[i].drinkTo) << i;
  }
  Imported twoL;
  import(fixture("appellation_two_l.csv"), twoL);
  ASSERT_EQ(twoL.count(), 2u);
  // The header's spelling with two l is accepted as the same column, so its texts arrive in the
  // Appellation field.
  EXPECT_EQ(twoL.text(1, TextField::Appellation), "Saint-Julien");
  EXPECT_EQ(twoL.bottle(1).vintage, 2000);
}

// In a sheet each cell has its column: a remark right of the header keeps
// its row's bottle. In a CSV file the same row may be shifted, and is left out.
// A sheet's failures name the kind of file read, where a CSV file's name it.
TEST(CsvImport, ASheetsMessagesNameTheSpreadsheetFile) {
  using Sheet = std::vector<std::vector<std::string>>;
  // A sheet without rows and one whose rows have no cells count as empty alike. The limits are
  // those of a CSV file: 1001 header cells are one too many, and 70,000 bytes exceed the 65,535
  // allowed.
  const struct {
    const char* name;
    Sheet sheet;
    std::string line;
  } cases[] = {
      {"empty", {}, "The spreadsheet file is empty: nothing is written"},
      {"blank rows only", {{}, {}}, "The spreadsheet file is empty: nothing is written"},
      {"no column known", {{"Colour", "Shelf"}, {"red", "3"}},
       "No column of the spreadsheet file is known: nothing is written"},
      {"header too wide", {std::vector<std::string>(1001, "Quantite"), {"1"}},
       "The header of the spreadsheet file has too many cells (1001)"},
      {"header cell too large", {{"Quantite", std::string(70000, 'x')}, {"1"}},
       "The header of the spreadsheet file has a cell too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CapturedLog log;
    Cellar cellar;
    TableImportReport report;
    EXPECT_FALSE(importSheet(c.sheet, French, cellar, log.log, report));
    // back() on an empty list is undefined, so the test must stop here if nothing was logged.
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), c.line);
  }
}

TEST(CsvImport, CellsPastTheHeaderOfASheetAreToldAndTheBottleKept) {
  // The first row has three cells past the header, one of them empty, so two are told and counted.
  // The second row has no cell for Appelation and is still kept, whereas a CSV row that short is
  // left out.
  const std::vector<std::vector<std::string>> sheet = {
      {"Quantite", "Appelation"}, {"1", "Pauillac", "", "to drink first", "x"}, {"2"}};
  CapturedLog log;
  Cellar cellar;
  TableImportReport report;
  ASSERT_TRUE(importSheet(sheet, French, cellar, log.log, report));
  EXPECT_EQ(log.lines(), (Lines{"There is 2 fields in the Bottle definition",
                                "The record #1 has 2 cells past the header; they are not imported",
                                "There was '2' bottles read from the spreadsheet file",
                                "2 cells of unknown or repeated columns were not imported"}));
  EXPECT_EQ(cellar.text(cellar.bottles()[0], TextField::Appellation), "Pauillac");
  EXPECT_EQ(report.cellsNotImported, 2);
  // Cells past the header are lost but no stored value differs from what was written, so this
  // count stays 0.
  EXPECT_EQ(report.valuesChanged, 0);

  Imported csv;
  import("Quantite,Appelation\n1,Pauillac,,to drink first,x\n2,Margaux\n", csv);
  // The same first row has 5 values for 2 columns as CSV and is left out whole, so the log counts
  // a row and not two cells. The second row is still imported.
  EXPECT_EQ(csv.lines, (Lines{"There is 2 fields in the Bottle definition",
                              "There is 5 values for the records #1 while waiting for 2",
                              "There was '1' bottles read from the CSV file",
                              "1 rows of the CSV file were left out"}));
}
