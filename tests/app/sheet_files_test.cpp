// Spreadsheet files as the conversions read and write them: the sheet and rows taken, what the log tells, the exit status.
#include "app/sheet_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/conversion.h"
#include "../foundation/scratch_folder.h"
#include "front_end_stand_ins.h"
#include "../spreadsheet/sheet_fixtures.h"
#include "foundation/log.h"

namespace {

using Lines = std::vector<std::string>;

// Makes a database for the other tests from CSV text that must convert without loss. The check is
// an EXPECT because an ASSERT can't be used in a function that returns a value; after a failure
// the caller still gets whatever was written.
std::string pdbOf(const std::string& csv) {
  RecordingSink sink;
  Log log(sink);
  std::string pdb;
  EXPECT_EQ(convertBytes(ConversionRequest(), SharedBytes::copyOf(csv), log, pdb).exitStatus(), 0);
  return pdb;
}

// One database goes out in three formats, so any difference in the log or status comes from the
// format alone. The literal is split after \x07 because a hex escape takes in every hex digit that
// follows, and the b of the cell is one.
TEST(SheetFiles, TellTheRecordsWhoseCharactersTheFileCanNotHold) {
  // A bell in the first note, CR LF in the second, a lone carriage return
  // in the third: .ods keeps neither carriage return, .xlsx all three.
  const std::string pdb = pdbOf(
      "Quantite,Appelation,Commentaire\r\n1,Pauillac,\"a\x07" "b\"\r\n2,Cahors,\"two\r\nlines\"\r\n"
      "3,Chablis,\"lone\rCR\"\r\n");
  // The .ods row counts one changed value for each record, 3 in all, and that count turns the exit
  // status from 0 to 3. The 3 is a status and not the count: a single changed value gives 3 as
  // well in the cases further down.
  const struct {
    CellarFormat format;
    Lines lines;
    int exitStatus;
  } cases[] = {
      {CellarFormat::Ods,
       {"The record #1 holds characters that the spreadsheet file can not hold; they are left out",
        "The record #2 holds characters that the spreadsheet file can not hold; they are left out",
        "The record #3 holds characters that the spreadsheet file can not hold; they are left out",
        "There was '3' bottles dumped in the spreadsheet file", "3 values were changed or left empty",
        "OK, all right."},
       3},
      {CellarFormat::Xlsx,
       {"There was '3' bottles dumped in the spreadsheet file", "OK, all right."},
       0},
      {CellarFormat::Csv, {"There was '3' bottles dumped in CSV file", "OK, all right."}, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(extensionOf(c.format));
    RecordingSink sink;
    Log log(sink);
    ConversionRequest request;
    request.direction = Direction::PdbToCsv;
    request.outputFormat = c.format;
    std::string out;
    EXPECT_EQ(convertBytes(request, SharedBytes::copyOf(pdb), log, out).exitStatus(), c.exitStatus);
    EXPECT_EQ(sink.lines, c.lines);
    // Status 3 still means that the output was written, unlike status 1.
    EXPECT_FALSE(out.empty());
  }
}

// The bottles as the English CSV export writes them, header left out.
std::string bottlesOf(const std::string& pdb) {
  RecordingSink sink;
  Log log(sink);
  ConversionRequest english;
  english.direction = Direction::PdbToCsv;
  english.language = English;
  std::string csv;
  EXPECT_EQ(convertBytes(english, SharedBytes::copyOf(pdb), log, csv).exitStatus(), 0);
  // Skips the first line with its CR LF, two characters, so expected bottles can be compared
  // without spelling out the header.
  return csv.substr(csv.find("\r\n") + 2);
}

// Builds one exported line: 18 quoted cells of which four can be filled, the rest staying "". For
// 6, Pauillac, 1998 and 14.5 it starts with "6","Pauillac","","","1998". Values go in without
// escaping, so they must hold no double quote.
std::string bottle(const std::string& quantity, const std::string& appellation,
                   const std::string& vintage, const std::string& price) {
  std::string cells[18];
  cells[0] = quantity;
  cells[1] = appellation;
  cells[4] = vintage;
  cells[15] = price;
  std::string line;
  // The line is empty only before the first cell, since even an empty cell adds two quotes; that
  // is what keeps the comma away from the start and nowhere else.
  for (const std::string& cell : cells) line += (line.empty() ? "\"" : ",\"") + cell + "\"";
  return line + "\r\n";
}

// Files as other programs write them, one shape each (see make_sheet_shapes.py).
TEST(SheetFiles, ReadTheSheetAndTheRowsPeopleKeep) {
  // A missing interpreter or Python package fails the test instead of skipping it, so the shapes
  // can't go untested unnoticed.
  ASSERT_STRNE(PYTHON_PATH, "") << "python3 not found in /usr/bin";
  ScratchFolder folder;
  // The errors are sent after the output has been redirected, so both land in the file "log" of
  // the scratch folder.
  const std::string command = std::string(PYTHON_PATH) + " " TEST_DATA_DIR "/make_sheet_shapes.py " +
                              folder.path() + " > " + folder.file("log") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0)
      << "install python3-openpyxl, python3-xlsxwriter and python3-odf";
  const std::string pauillac = bottle("6", "Pauillac", "1998", "14.5");
  const std::string chablis = bottle("12", "Chablis", "2015", "9");
  const std::string kDone = "OK, that's done.";
  // A formula without a stored value costs only its cell: the quantity becomes 0, the bottle is
  // kept and the status is 3. In title_and_blank_rows.ods the bad date is in record #3 though only
  // two bottles are read, so a record's number is not its rank among the bottles.
  const struct {
    const char* file;
    Lines lines;
    std::string bottles;
    int exitStatus;
  } cases[] = {
      {"second_sheet.xlsx",
       {"The sheet 'Cave' is read", "There is 4 fields in the Bottle definition",
        "There was '2' bottles read from the spreadsheet file", kDone},
       pauillac + chablis, 0},
      {"hidden_first.xlsx",
       {"The sheet 'Cave' is read", "There is 4 fields in the Bottle definition",
        "There was '1' bottles read from the spreadsheet file", kDone},
       pauillac, 0},
      {"chart_first.xlsx",
       {"The sheet 'Cave' is read", "There is 4 fields in the Bottle definition",
        "There was '2' bottles read from the spreadsheet file", kDone},
       pauillac + chablis, 0},
      {"computed_price.xlsx",
       {"There is 4 fields in the Bottle definition", "There was '2' bottles read from the spreadsheet file",
        kDone},
       bottle("6", "Pauillac", "1998", "29.88") + bottle("1", "Chablis", "2015", "0.3"), 0},
      {"formula_without_value.xlsx",
       {"The cell A2 of the record #1 is a formula without a value",
        "There is 4 fields in the Bottle definition", "There was '1' bottles read from the spreadsheet file",
        "1 values were changed or left empty", kDone},
       bottle("0", "Pauillac", "1998", "14.5"), 3},
      {"title_and_blank_rows.ods",
       {"The 2 rows above the header are not read", "There is 5 fields in the Bottle definition",
        "The date 'not a date' in the record #3 is not a valid date",
        "There was '2' bottles read from the spreadsheet file", "1 values were changed or left empty",
        kDone},
       pauillac + chablis, 3},
      {"hidden_first_and_formula.ods",
       {"The sheet 'Cave' is read", "The cell A2 of the record #1 is a formula without a value",
        "There is 4 fields in the Bottle definition", "There was '1' bottles read from the spreadsheet file",
        "1 values were changed or left empty", kDone},
       bottle("0", "Pauillac", "1998", "14.5"), 3},
  };
  // A file that can't be opened gives an empty string, which the loop below catches before
  // converting it.
  const auto read = [&](const char* name) {
    std::ifstream in(folder.file(name), std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  };

  // Damage found once the sheet was read: nothing is written.
  std::string damaged = read("title_and_blank_rows.ods");
  // The CRC of content.xml, in its local header and in the directory.
  damaged[damaged.find("content.xml") - 16] ^= 1;
  // In a zip directory entry the CRC is at byte 16 and the name at 46, hence 30 back; in a local
  // header they are at 14 and 30, hence 16. Flipping the same bit in both keeps the two copies
  // equal, so the damage shows only against the data itself. The directory comes after the
  // entries, so rfind finds its copy of the name.
  damaged[damaged.rfind("content.xml") - 30] ^= 1;
  RecordingSink damagedSink;
  Log damagedLog(damagedSink);
  // The output starts with a text of its own, to show that a failed run leaves the caller's string
  // untouched rather than emptied or half filled.
  std::string former = "former bytes";
  EXPECT_EQ(convertBytes(ConversionRequest(), SharedBytes::copyOf(damaged), damagedLog, former).exitStatus(), 1);
  EXPECT_EQ(damagedSink.lines, Lines{"Can't read the spreadsheet file: content.xml is damaged"});
  EXPECT_EQ(former, "former bytes");

  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string bytes = read(c.file);
    ASSERT_FALSE(bytes.empty());
    RecordingSink sink;
    Log log(sink);
    std::string pdb;
    EXPECT_EQ(convertBytes(ConversionRequest(), SharedBytes::copyOf(bytes), log, pdb).exitStatus(), c.exitStatus);
    EXPECT_EQ(sink.lines, c.lines);
    // The database is checked by exporting it again, so this comparison also relies on the way
    // back to CSV.
    EXPECT_EQ(bottlesOf(pdb), c.bottles);
  }
}

// Whether a run told its progress steadily: many calls, each further on, the
// last at the total.
void expectSteadyProgress(const std::vector<Progress>& told) {
  // Must come first and be fatal: the lines below take the last element and the one before it,
  // which a shorter list would not have.
  ASSERT_GE(told.size(), 16u);
  for (size_t i = 1; i < told.size(); ++i) EXPECT_GT(told[i].done, told[i - 1].done) << i;
  EXPECT_EQ(told.back().done, ProgressMeter::kTotal);
  EXPECT_EQ(told.back().total, ProgressMeter::kTotal);
  // The step before the last must already be at nine tenths, so a run that stops telling halfway
  // and then jumps to the total fails. With a total of 1000, that step would have to be at 900 or
  // more.
  EXPECT_GE(told[told.size() - 2].done, ProgressMeter::kTotal * 9 / 10);
}

TEST(SheetFiles, WriteAndReadTellingTheirProgressAllTheWay) {
  std::string csv = "Quantite,Appelation\r\n";
  // Enough rows for a run to tell its progress many times; the number makes each appellation
  // different.
  for (int i = 0; i < 20000; ++i) csv += "1,Pauillac " + std::to_string(i) + "\r\n";
  const std::string pdb = pdbOf(csv);
  for (const CellarFormat format : {CellarFormat::Ods, CellarFormat::Xlsx}) {
    SCOPED_TRACE(extensionOf(format));
    RecordingSink sink;
    Log log(sink);
    std::vector<Progress> written;
    ConversionRequest toSheet;
    toSheet.direction = Direction::PdbToCsv;
    toSheet.outputFormat = format;
    // The callback holds a reference to the vector, which is declared before the request and so
    // outlives it. A new vector serves each direction, as the steps must rise within one run only.
    toSheet.progress = [&written](Progress progress) { written.push_back(progress); };
    std::string sheet;
    ASSERT_EQ(convertBytes(toSheet, SharedBytes::copyOf(pdb), log, sheet).exitStatus(), 0);
    expectSteadyProgress(written);

    std::vector<Progress> read;
    // Nothing in this request says that the input is a spreadsheet: the same default request reads
    // CSV in pdbOf, so the kind is found from the bytes.
    ConversionRequest fromSheet;
    fromSheet.progress = [&read](Progress progress) { read.push_back(progress); };
    std::string again;
    ASSERT_EQ(convertBytes(fromSheet, SharedBytes::copyOf(sheet), log, again).exitStatus(), 0);
    expectSteadyProgress(read);
  }
}

// Sheets that hold bottles beside the one read: told, chosen by name, or
// all read with their records numbered on.
TEST(SheetFiles, EverySheetThatHoldsBottlesIsReadOrTold) {
  const std::vector<std::string> header = {"Quantite", "Appelation", "Millesime"};
  // Only "Rouges" and "Blancs" count as holding bottles to read. "Notes" has two known column
  // names but is no cellar, "Vides" has the header without a row, and the sheet flagged true is
  // hidden. None of these three is mentioned in the log, even when all sheets are asked for.
  const std::string workbook = workbookOf({
      {"Lisez-moi", {{"Bonjour"}, {"Ce classeur tient la cave"}}},
      {"Rouges", {header, {"6", "Pauillac", "1998"}, {"2", "Cahors", "2001"}}},
      {"Notes", {{"Quantite", "Prix", "Remarque"}, {"1", "5", "two known names are no cellar"}}},
      {"Vides", {header}},
      {"Cach\xC3\xA9" "e", {header, {"1", "Hidden", "2000"}}, true},
      {"Blancs", {header, {"12", "Chablis", "2015"}, {"x", "Sancerre", "2019"}}},
  });
  const std::string pauillac = bottle("6", "Pauillac", "1998", "");
  const std::string cahors = bottle("2", "Cahors", "2001", "");
  const std::string chablis = bottle("12", "Chablis", "2015", "");
  const std::string sancerre = bottle("0", "Sancerre", "2019", "");
  const std::string fields = "There is 3 fields in the Bottle definition";
  const std::string badQuantity = "The Quantite 'x' in the record #";
  // Records are numbered on across the sheets that are read: the bad quantity of "Blancs" is in
  // record #2 when that sheet is read alone, and in #4 after the two records of "Rouges". The
  // default choice ends with 3 though no value changed, because a sheet with bottles was left
  // unread. A hidden sheet can't be reached by its name either, and fails just like a name that
  // doesn't exist.
  const struct {
    const char* label;
    SheetChoice choice;
    Lines lines;
    std::string bottles;
    int exitStatus;
  } cases[] = {
      {"the first, the others told", {},
       {"The sheet 'Rouges' is read", fields, "There was '2' bottles read from the spreadsheet file",
        "The sheet 'Blancs' also holds bottles; it is not read", "OK, that's done."},
       pauillac + cahors, 3},
      {"one chosen by name", {SheetChoice::Kind::Named, "Blancs"},
       {"The sheet 'Blancs' is read", fields, badQuantity + "2 can not be stored; it is left empty",
        "There was '2' bottles read from the spreadsheet file", "1 values were changed or left empty",
        "OK, that's done."},
       chablis + sancerre, 3},
      {"a hidden one chosen by name", {SheetChoice::Kind::Named, "Cach\xC3\xA9" "e"},
       {"There is no sheet 'Cach\xC3\xA9" "e' holding bottles: nothing is written"}, "", 1},
      {"a name no sheet has", {SheetChoice::Kind::Named, "Ros\xC3\xA9"},
       {"There is no sheet 'Ros\xC3\xA9' holding bottles: nothing is written"}, "", 1},
      {"all of them", {SheetChoice::Kind::All, ""},
       {"The sheet 'Rouges' is read", fields, "There was '2' bottles read from the spreadsheet file",
        "The sheet 'Blancs' is read", fields, badQuantity + "4 can not be stored; it is left empty",
        "There was '2' bottles read from the spreadsheet file", "1 values were changed or left empty",
        "OK, that's done."},
       pauillac + cahors + chablis + sancerre, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingSink sink;
    Log log(sink);
    ConversionRequest request;
    request.sheets = c.choice;
    std::string pdb;
    const ConversionResult result = convertBytes(request, SharedBytes::copyOf(workbook), log, pdb);
    EXPECT_EQ(result.exitStatus(), c.exitStatus);
    EXPECT_EQ(sink.lines, c.lines);
    // With status 1 nothing was written, so there is no database to export.
    if (c.exitStatus != 1) {
      EXPECT_EQ(bottlesOf(pdb), c.bottles);
    }
  }

  // The same in .ods, whose sheets are all in one part read again.
  const auto odsTable = [](const std::string& name, const std::string& quantity) {
    const auto cell = [](const std::string& text) {
      return "<table:table-cell office:value-type=\"string\"><text:p>" + text + "</text:p></table:table-cell>";
    };
    // The sheet's name serves as the appellation too, so an exported bottle tells which sheet it
    // came from.
    return "<table:table table:name=\"" + name + "\"><table:table-row>" + cell("Quantite") +
           cell("Appelation") + cell("Millesime") + "</table:table-row><table:table-row>" + cell(quantity) +
           cell(name) + cell("2000") + "</table:table-row></table:table>";
  };
  // The mimetype entry comes first, where an OpenDocument package has it.
  const std::string ods = zipOf(
      {{"mimetype", "application/vnd.oasis.opendocument.spreadsheet"},
       {"content.xml",
        "<?xml version=\"1.0\"?><office:document-content"
        " xmlns:office=\"urn:oasis:names:tc:opendocument:xmlns:office:1.0\""
        " xmlns:table=\"urn:oasis:names:tc:opendocument:xmlns:table:1.0\""
        " xmlns:text=\"urn:oasis:names:tc:opendocument:xmlns:text:1.0\"><office:body><office:spreadsheet>" +
            odsTable("Rouges", "6") + odsTable("Blancs", "12") +
            "</office:spreadsheet></office:body></office:document-content>"}});
  for (const SheetChoice::Kind kind : {SheetChoice::Kind::First, SheetChoice::Kind::All}) {
    RecordingSink sink;
    Log log(sink);
    ConversionRequest request;
    request.sheets.kind = kind;
    std::string pdb;
    // Reading the first sheet leaves "Blancs" out and ends with 3; reading all leaves nothing out
    // and ends with 0.
    const bool all = kind == SheetChoice::Kind::All;
    EXPECT_EQ(convertBytes(request, SharedBytes::copyOf(ods), log, pdb).exitStatus(), all ? 0 : 3);
    EXPECT_EQ(bottlesOf(pdb), bottle("6", "Rouges", "2000", "") + (all ? bottle("12", "Blancs", "2000", "") : ""));
  }

  // One sheet that holds bottles: nothing to tell.
  const std::string alone = workbookOf({{"Cave", {header, {"6", "Pauillac", "1998"}}}});
  RecordingSink sink;
  Log log(sink);
  std::string pdb;
  // Status 0 from the same default request that gave 3 above: it is the unread second sheet that
  // made the difference.
  EXPECT_EQ(convertBytes(ConversionRequest(), SharedBytes::copyOf(alone), log, pdb).exitStatus(), 0);
}

}  // namespace
