// End to end: accented text between UTF-8 or Windows-1252 CSV files, the handheld's bytes and a real spreadsheet.
#include <gtest/gtest.h>

#include <string>

#include "cli_runner.h"
#include "foundation/log.h"
#include "formats/pdb_file.h"
#include "model/cellar.h"

namespace {

using cli::Lines;
using cli::readFile;
using cli::runCli;
using cli::writeFile;

// Drives the csv2pdb and pdb2csv commands on files in a scratch folder and checks what becomes of
// accented text. Where two CSV files must mean the same, their databases are compared byte for
// byte. Where single texts matter, textFields decodes the database with readPdb and flattens it
// into a list, so that a fault in the exporter can not hide one in the importer. The tests share
// no state, but inside a test the order of the runs counts, since a later command reads what an
// earlier one wrote.
const std::string kBom = "\xEF\xBB\xBF";

// readPdb takes a Log and a Log is built on a sink; the entries are dropped because textFields
// only needs the result and the texts.
class DiscardingSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// Every text of every bottle, events' notes included, in a fixed order.
Lines textFields(const std::string& pdb, bool withPrice = true) {
  const std::string bytes = readFile(pdb);
  DiscardingSink discarded;
  Log log(discarded);
  Cellar cellar;
  PdbReadReport report;
  // EXPECT and not ASSERT: GoogleTest's fatal assertions return without a value, so they do not
  // compile in a function that returns one.
  EXPECT_TRUE(readPdb(bytes, cellar, log, report)) << pdb;
  Lines texts;
  for (const Bottle& b : cellar.bottles()) {
    // This order fixes the indexes used by the tests: with the price, 7 is the first bottle's
    // producer and 12 its note. Without the price, the rack and the note move down by one, to 10
    // and 11.
    for (const TextField field :
         {TextField::Appellation, TextField::WineType, TextField::Capacity, TextField::Region,
          TextField::Rating, TextField::Blend, TextField::Classification, TextField::Producer,
          TextField::GrapeVariety, TextField::PurchasePlace, TextField::Price, TextField::Rack,
          TextField::Note}) {
      if (field != TextField::Price || withPrice) texts.emplace_back(cellar.text(b, field));
    }
    for (const Event& event : cellar.eventsOf(b)) texts.emplace_back(cellar.text(event.note));
    // Bottles can differ in their number of events, so a mark closes each one; without it, a text
    // that slipped from one bottle to the next could leave the flat list unchanged.
    texts.emplace_back("--");
  }
  return texts;
}

TEST(Encoding, EveryByteSurvivesBothExports) {
  std::string every;
  // Byte 0 is left out, so the text covers 255 values, line breaks included. The quote, byte 34,
  // is doubled as a quoted CSV field requires, which makes 256 characters.
  for (int byte = 1; byte < 256; ++byte) {
    every += static_cast<char>(byte);
    if (byte == '"') every += '"';
  }
  for (const Lines& mode : {Lines{}, Lines{"--utf8"}}) {
    cli::ScratchFolder folder;
    writeFile(folder / "in.csv", "Appelation,Commentaire,Date0,Note0\r\n\"x\",\"" + every +
                                     "\",1.2.2003,\"" + every + "\"\r\n");
    ASSERT_EQ(runCli({"csv2pdb", folder / "in.csv", folder / "a.pdb"}).exitCode, 0);
    // Reading the CSV undoes the doubling, so the expected note drops one of the two quotes at
    // index 33 and has 255 characters.
    std::string stored = every;
    stored.erase(stored.find("\"\""), 1);
    ASSERT_EQ(textFields(folder / "a.pdb")[12], stored);

    Lines args = {"pdb2csv"};
    args.insert(args.end(), mode.begin(), mode.end());
    args.push_back(folder / "a.pdb");
    args.push_back(folder / "a.csv");
    ASSERT_EQ(runCli(args).exitCode, 0);
    ASSERT_EQ(runCli({"csv2pdb", folder / "a.csv", folder / "b.pdb"}).exitCode, 0);
    // b.pdb is built from the exported CSV alone, so equality means that the export and the second
    // import lost nothing, in the event's note as in the bottle's. The size in the message tells
    // the modes apart: 0 is the plain export, 1 is --utf8.
    EXPECT_EQ(readFile(folder / "b.pdb"), readFile(folder / "a.pdb")) << "mode " << mode.size();
  }
}

// The literals are split where a letter after an escape is itself a hexadecimal digit: \xA9
// directly followed by e would be taken as one longer escape.
TEST(Encoding, Utf8CsvGivesTheHandheldsBytes) {
  // The same cellar in UTF-8 (with and without the byte-order mark) and in
  // Windows-1252 must give the same database.
  const std::string utf8 =
      "Appelation,Producteur,Commentaire\r\n"
      "Ch\xC3\xA2teauneuf,\xC3\xA9 \xC3\xA8 \xC3\xA0 \xC3\xA7 \xC5\x93 \xE2\x82\xAC,"
      "\"\xC2\xAB cuv\xC3\xA9" "e \xC2\xBB \xE2\x80\x94 \"\"fine\"\"\"\r\n"
      "Cahors,,plain\r\n";
  // Each UTF-8 sequence has one byte here: C3 A9 is E9, C5 93 is 9C and E2 82 AC, the euro sign,
  // is 80. The last two lie in the range 80 to 9F, where Windows-1252 differs from Latin-1, so
  // keeping the low byte of the code point would not pass.
  const std::string windows1252 =
      "Appelation,Producteur,Commentaire\r\n"
      "Ch\xE2teauneuf,\xE9 \xE8 \xE0 \xE7 \x9C \x80,\"\xAB cuv\xE9" "e \xBB \x97 \"\"fine\"\"\"\r\n"
      "Cahors,,plain\r\n";
  cli::ScratchFolder folder;
  writeFile(folder / "cp1252.csv", windows1252);
  // With no output named, the database lands beside the input under the same stem; the reads below
  // count on that.
  const cli::Result plain = runCli({"csv2pdb", folder / "cp1252.csv"});
  ASSERT_EQ(plain.messages,
            (Lines{"The CSV file is read as Windows-1252", "There is 3 fields in the Bottle definition",
                   "There was '2' bottles read from the CSV file", "OK, that's done."}));
  EXPECT_EQ(textFields(folder / "cp1252.pdb")[7], "\xE9 \xE8 \xE0 \xE7 \x9C \x80");

  for (const std::string& mark : {std::string(), kBom}) {
    writeFile(folder / "utf8.csv", mark + utf8);
    const cli::Result run = runCli({"csv2pdb", folder / "utf8.csv"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.messages, (Lines{"The CSV file is read as UTF-8",
                                   "There is 3 fields in the Bottle definition",
                                   "There was '2' bottles read from the CSV file",
                                   "OK, that's done."}));
    // The two databases come from inputs with different names, so equality also needs the contents
    // to be free of the file name.
    EXPECT_EQ(readFile(folder / "utf8.pdb"), readFile(folder / "cp1252.pdb"));
  }
}

// A UTF-8 file with a few bytes of Windows-1252 pasted in, with its mark or
// with more bytes inside UTF-8 than outside: every accent reads right, the
// stray bytes as Windows-1252, each of their records told, exit 3.
TEST(Encoding, StrayBytesOfAUtf8FileAreReadAsWindows1252AndTold) {
  // Without the mark the choice rests on a count: 10 bytes sit inside valid UTF-8 sequences and 3
  // outside, two in the first note and one in the third producer, so UTF-8 wins.
  const std::string utf8 =
      "Appelation,Producteur,Commentaire\r\n"
      "Ch\xC3\xA2teauneuf,C\xC3\xB4te \xC3\xA9t\xC3\xA9,\"cuv\xC3\xA9" "e \xE9t\xE9\"\r\n"
      "Cahors,,plain\r\n"
      "Graves,Cl\xE9ment,\r\n";
  const std::string windows1252 =
      "Appelation,Producteur,Commentaire\r\n"
      "Ch\xE2teauneuf,C\xF4te \xE9t\xE9,\"cuv\xE9" "e \xE9t\xE9\"\r\n"
      "Cahors,,plain\r\n"
      "Graves,Cl\xE9ment,\r\n";
  cli::ScratchFolder folder;
  writeFile(folder / "expected.csv", windows1252);
  ASSERT_EQ(runCli({"csv2pdb", folder / "expected.csv"}).exitCode, 0);
  for (const std::string& mark : {std::string(), kBom}) {
    writeFile(folder / "mixed.csv", mark + utf8);
    const cli::Result run = runCli({"csv2pdb", folder / "mixed.csv"});
    // Three stray bytes give two warnings and a count of 2: warnings go by record and the count by
    // value, and both strays of record 1 are in its note.
    EXPECT_EQ(run.exitCode, 3);
    const std::string kStrays = "holds bytes that are not UTF-8; they are read as Windows-1252";
    EXPECT_EQ(run.messages, (Lines{"The CSV file is read as UTF-8",
                                   "There is 3 fields in the Bottle definition",
                                   "The record #1 " + kStrays, "The record #3 " + kStrays,
                                   "There was '3' bottles read from the CSV file",
                                   "2 values were changed or left empty", "OK, that's done."}));
    EXPECT_EQ(readFile(folder / "mixed.pdb"), readFile(folder / "expected.pdb"));
  }
  // Without the mark, as many bytes outside UTF-8 as inside: Windows-1252.
  writeFile(folder / "tie.csv", "Appelation\r\nCh\xC3\xA2teau \xE9\xE8\r\n");
  // C3 A2 gives two bytes inside UTF-8 and E9 E8 two outside. Once the file is taken as
  // Windows-1252, no byte of it is a stray, hence exit 0 and not 3.
  const cli::Result tie = runCli({"csv2pdb", folder / "tie.csv"});
  EXPECT_EQ(tie.exitCode, 0);
  ASSERT_FALSE(tie.messages.empty());
  EXPECT_EQ(tie.messages.front(), "The CSV file is read as Windows-1252");
}

TEST(Encoding, CharactersOutsideWindows1252BecomeQuestionMarks) {
  cli::ScratchFolder folder;
  writeFile(folder / "utf8.csv",
            "Appelation,Producteur,Commentaire\r\n"
            "\xC5\x81\xC3\xB3" "d\xC5\xBA,Ch\xC3\xA2teau \xC5\x82" "a,\r\n"
            "Graves,\xE5\xB1\xB1\xE7\x94\xB0 \xE5\xA4\xAA\xE9\x83\x8E,\xC3\xA9t\xC3\xA9\r\n"
            "Cahors,Cl\xC3\xA9ment,\xE2\x80\x94\r\n");
  // One '?' stands for one character, not for one byte: each three-byte sequence of the second
  // producer gives a single mark. F3, E9 and 97 show that characters which Windows-1252 does have
  // are kept beside the replaced ones.
  writeFile(folder / "expected.csv",
            "Appelation,Producteur,Commentaire\r\n"
            "?\xF3" "d?,Ch\xE2teau ?a,\r\n"
            "Graves,?? ??,\xE9t\xE9\r\n"
            "Cahors,Cl\xE9ment,\x97\r\n");
  const cli::Result run = runCli({"csv2pdb", folder / "utf8.csv"});
  EXPECT_EQ(run.exitCode, 3) << "'?' characters change the values";
  const std::string kWarning = "holds characters that the handheld can not show; they are stored as '?'";
  // Three values change in two records: appellation and producer in the first, producer in the
  // second. The accent and the dash of the third record both convert, so it brings no warning.
  EXPECT_EQ(run.messages, (Lines{"The CSV file is read as UTF-8",
                                 "There is 3 fields in the Bottle definition",
                                 "The record #1 " + kWarning, "The record #2 " + kWarning,
                                 "There was '3' bottles read from the CSV file",
                                 "3 values were changed or left empty", "OK, that's done."}));
  const cli::Result reference = runCli({"csv2pdb", folder / "expected.csv"});
  // Four lines leave no room for a warning or a count of changed values: a '?' that is already in
  // the file is ordinary text.
  ASSERT_EQ(reference.messages.size(), 4u);
  EXPECT_EQ(readFile(folder / "utf8.pdb"), readFile(folder / "expected.pdb"));
}

bool haveSpreadsheet() {
  // command -v is built into the shell, hence sh; it exits with 0 only when the program is found.
  return cli::runProgram("sh", {"-c", "command -v ssconvert"}).exitCode == 0;
}

TEST(Encoding, SpreadsheetRoundTripKeepsTheTexts) {
  if (!haveSpreadsheet()) GTEST_SKIP() << "ssconvert (gnumeric) is not installed";
  cli::ScratchFolder folder;
  ASSERT_EQ(runCli({"csv2pdb", TEST_DATA_DIR "/cellar_events_cp1252.csv", folder / "cellar.pdb"})
                .exitCode,
            0);
  ASSERT_EQ(runCli({"pdb2csv", "--utf8", folder / "cellar.pdb", folder / "export.csv"}).exitCode,
            0);

  // Gnumeric's CSV exporter writes UTF-8 and has no charset option.
  cli::Options sandbox;
  // HOME in the scratch folder keeps the user's own spreadsheet settings from changing the result.
  sandbox.environment = {{"HOME", folder.path().c_str()},
                         {"DISPLAY", nullptr},
                         {"LC_ALL", "C.UTF-8"}};
  // After 120 seconds timeout ends the program and exits with 124, so a hang fails the check below
  // and does not stall the suite.
  const cli::Result sheet = cli::runProgram(
      "timeout", {"120", "ssconvert", "--import-encoding=UTF-8",
                  "--import-type=Gnumeric_stf:stf_csvtab", "--export-type=Gnumeric_stf:stf_csv",
                  folder / "export.csv", folder / "sheet.csv"},
      sandbox);
  ASSERT_EQ(sheet.exitCode, 0) << sheet.err;
  const std::string written = readFile(folder / "sheet.csv");
  // The spreadsheet wrote its own file: no byte-order mark, rewritten dates.
  ASSERT_NE(written, readFile(folder / "export.csv"));
  // Checks the spreadsheet's own output first; if it had lost the accent, the comparison at the
  // end would put the blame on csv2pdb.
  ASSERT_NE(written.find("Ch\xC3\xA2teau"), std::string::npos);

  const cli::Result back = runCli({"csv2pdb", folder / "sheet.csv", folder / "back.pdb"});
  EXPECT_EQ(back.exitCode, 0);
  ASSERT_GE(back.messages.size(), 2u);
  EXPECT_EQ(back.messages[0], "The CSV file is read as UTF-8");
  EXPECT_EQ(back.messages[1], "There is 22 fields in the Bottle definition");
  EXPECT_EQ(back.messages.back(), "OK, that's done.");
  // A spreadsheet reads a price such as "85 €" as money and writes it back as 85.
  EXPECT_EQ(textFields(folder / "back.pdb", false), textFields(folder / "cellar.pdb", false));
}

}  // namespace
