// End to end: the csv2vinorel-cli executable on real files, its output streams and exit codes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include <string>

#include "../spreadsheet/sheet_fixtures.h"
#include "cli_runner.h"
#include "foundation/log.h"
#include "formats/pdb_file.h"
#include "model/cellar.h"

namespace {

using cli::Lines;
using cli::readFile;
using cli::runCli;
using cli::writeFile;

// Compared with the start of the help text only, so the rest of the help can change without
// touching this test.
const std::string kUsageStart =
    "Usage: csv2vinorel-cli csv2pdb [--lang fr|en] [--sheet NAME|all] CSV_FILE [PDB_FILE]\n";
// The 18 columns of an export, in order and without the line end. Columns for dated notes follow
// them when a bottle has some, which is why a cellar without notes gives exactly this line.
const std::string kFrenchHeader =
    "\"Quantite\",\"Appelation\",\"Cru\",\"Type\",\"Millesime\",\"Contenance\",\"Region\","
    "\"A boire des\",\"A boire jusqu'a\",\"Appreciation\",\"Classe\",\"Producteur\",\"Cepage\","
    "\"Date d'achat\",\"Lieu d'achat\",\"Prix\",\"Casier\",\"Commentaire\"";
// The same 18 columns in the same order as the French header; the rows below it do not change with
// the language.
const std::string kEnglishHeader =
    "\"Quantity\",\"Appelation\",\"Blend\",\"Type\",\"Vintage\",\"Capacity\",\"Region\","
    "\"To drink from\",\"To drink to\",\"Rating\",\"Classification\",\"Producer\","
    "\"Grape variety\",\"Purchase\",\"Purchase by\",\"Price\",\"Rack\",\"Note\"";

// readPdb needs a Log and a Log needs a sink; the tests that read a database back check its
// bottles, not what the reading logs.
class DiscardingSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// The bottles of the database file, read with its texts left in bytes.
bool readDatabase(const std::string& path, std::string& bytes, Cellar& cellar) {
  // The bytes are handed back to the caller because the texts of the cellar stay in them: bytes
  // must outlive cellar and must not be changed while it is in use.
  bytes = readFile(path);
  DiscardingSink discarded;
  Log log(discarded);
  PdbReadReport report;
  return readPdb(bytes, cellar, log, report);
}

// -1 when the file is missing or refused.
int32_t countRecords(const std::string& pdb) {
  // Declared before cellar, so that it is destroyed after it. A readable database without bottles
  // gives 0, which stays distinct from the -1 of a missing one.
  std::string bytes;
  Cellar cellar;
  if (!readDatabase(pdb, bytes, cellar)) return -1;
  return static_cast<int32_t>(cellar.bottles().size());
}

Lines filesIn(const std::string& folder) {
  Lines names;
  // With -A the hidden names are listed too, so a temporary file left behind shows up even if its
  // name starts with a dot. ls sorts the names, which lets two listings be compared as they are.
  const cli::Result listing = cli::runProgram("ls", {"-A", folder});
  size_t start = 0;
  while (start < listing.out.size()) {
    const size_t end = listing.out.find('\n', start);
    // ls ends each name with a line end, and the scan relies on it to step on to the next name.
    names.push_back(listing.out.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

TEST(Cli, AUsageErrorIsOneLineAndWhereTheHelpIsWithExitTwo) {
  struct Case {
    Lines args;
    const char* problem;
  };
  // No file is made for these rows, so names like a.csv lead nowhere: the problem has to be found
  // in the arguments before a file is opened, or the exit code would be that of a failed
  // conversion. An empty output name belongs here, while an empty input name alone is a failure
  // with exit 1.
  const Case cases[] = {
      {{}, "no command given"},
      {{"convert", "a.csv"}, "unknown command 'convert': use csv2pdb or pdb2csv"},
      {{"csv2pbd", "a.csv"}, "unknown command 'csv2pbd'; did you mean 'csv2pdb'?"},
      {{"pdb2cvs"}, "unknown command 'pdb2cvs'; did you mean 'pdb2csv'?"},
      {{"csv2pdb"}, "the input file is missing"},
      {{"pdb2csv", "--utf8"}, "the input file is missing"},
      {{"csv2pdb", "a.csv", "b.pdb", "c"}, "too many file names"},
      {{"csv2pdb", "--lang"}, "--lang needs fr or en"},
      {{"csv2pdb", "--lang", "de", "a.csv"}, "unknown language 'de': use fr or en"},
      {{"pdb2csv", "--lang=EN", "a.pdb"}, "unknown language 'EN': use fr or en"},
      {{"csv2pdb", "-x", "a.csv"}, "unknown option '-x'"},
      {{"csv2pdb", "--utf8", "a.csv"}, "--utf8 is for pdb2csv: csv2pdb finds the encoding itself"},
      {{"--utf8", "csv2pdb", "a.csv"}, "--utf8 is for pdb2csv: csv2pdb finds the encoding itself"},
      {{"--lang", "de", "csv2pdb", "a.csv"}, "unknown language 'de': use fr or en"},
      {{"pdb2csv", "a.pdb", ""}, "the output file's name is empty"},
      {{"csv2pdb", "", ""}, "the output file's name is empty"},
      {{"csv2pdb", "-"}, "the standard input needs an output file: no name can be derived from it"},
      {{"csv2pdb", "--sheet"}, "--sheet needs a sheet's name or all"},
      {{"csv2pdb", "--sheet=", "a.ods"}, "--sheet needs a sheet's name or all"},
      {{"pdb2csv", "--sheet", "Cave", "a.pdb"}, "--sheet is for csv2pdb: pdb2csv reads a PDB file"},
  };
  for (const Case& c : cases) {
    const cli::Result run = runCli(c.args);
    EXPECT_EQ(run.exitCode, 2) << c.problem;
    // Standard output must stay empty, so that a script reading it does not take a usage error for
    // a result.
    EXPECT_EQ(run.out, "") << c.problem;
    EXPECT_EQ(run.err, std::string("csv2vinorel-cli: ") + c.problem +
                           "\nTry 'csv2vinorel-cli --help' for more information.\n");
  }
}

TEST(Cli, HelpAndVersion) {
  // Help is given wherever the option stands, even after a command whose other arguments are
  // missing or name no file.
  for (const Lines& args : {Lines{"--help"}, Lines{"pdb2csv", "-h"}, Lines{"csv2pdb", "x", "--help"}}) {
    const cli::Result run = runCli(args);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out.substr(0, kUsageStart.size()), kUsageStart);
    EXPECT_NE(run.out.find("--utf8"), std::string::npos);
    EXPECT_EQ(run.err, "");
  }
  const cli::Result version = runCli({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  // Takes the first line with its line end. If there were no line end, find would give npos, npos
  // + 1 is 0, and the empty string would fail the comparison.
  EXPECT_EQ(version.out.substr(0, version.out.find('\n') + 1), "Csv2Vinorel Version 1.3\n");
  EXPECT_NE(version.out.find("Copyright (c) 2027 The Csv2Vinorel developers."), std::string::npos);
  EXPECT_NE(version.out.find("MIT licence"), std::string::npos);
  // After "--" an option is a file name.
  const cli::Result path = runCli({"csv2pdb", "--", "--help"});
  EXPECT_EQ(path.exitCode, 1);
  EXPECT_EQ(path.err, "Can't open the CSV file\n");
}

TEST(Cli, TheOtherCommandsInputIsToldByItsContentAndNothingIsWritten) {
  cli::ScratchFolder folder;
  const std::string pdb = readFile(std::string(TEST_DATA_DIR) + "/../../examples/cellar.pdb");
  // readFile gives an empty string for a file it can't read; without this check the rows below
  // would test an empty input instead of a database.
  ASSERT_FALSE(pdb.empty());
  struct Case {
    const char* command;
    const char* name;
    // A std::string and not a char pointer, because the database and the spreadsheet row hold NUL
    // bytes that would end a C string early.
    std::string bytes;
    const char* told;
  } const cases[] = {
      {"csv2pdb", "cellar.pdb", pdb, "This is a PDB file: use pdb2csv"},
      {"csv2pdb", "named.csv", pdb, "This is a PDB file: use pdb2csv"},
      {"pdb2csv", "named.pdb", "Quantite,Millesime\r\n6,1998\r\n", "This is a CSV file: use csv2pdb"},
      {"pdb2csv", "sheet.xlsx", std::string("PK\x03\x04", 4) + std::string(80, '\0'),
       "This is a spreadsheet file: use csv2pdb"},
  };
  for (const Case& c : cases) {
    writeFile(folder / c.name, c.bytes);
    // The output is named outright, so there is one known path to look for after the refusal.
    const cli::Result run = runCli({c.command, folder / c.name, folder / "out"});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    EXPECT_EQ(run.out, "") << c.name;
    EXPECT_EQ(run.err, std::string("csv2vinorel-cli: ") + c.told + "\n") << c.name;
    EXPECT_FALSE(cli::exists(folder / "out")) << c.name;
  }
}

TEST(Cli, BothDirectionsInBothLanguages) {
  struct Case {
    Lines language;
    const char* header;
    // A reference is enough, as the two headers at the top of the file live as long as the
    // program.
    const std::string& written;
  };
  // French is the default, so the first two rows must give the same result; the last two check
  // both spellings of an option with a value.
  const Case cases[] = {
      {{}, "Quantite,Millesime,Commentaire", kFrenchHeader},
      {{"--lang", "fr"}, "Quantite,Millesime,Commentaire", kFrenchHeader},
      {{"--lang", "en"}, "Quantity,Vintage,Note", kEnglishHeader},
      {{"--lang=en"}, "Quantity,Vintage,Note", kEnglishHeader},
  };
  for (const Case& c : cases) {
    cli::ScratchFolder folder;
    writeFile(folder / "cellar.csv", std::string(c.header) + "\r\n6,1998,\"Fruit\xE9, long\"\r\n2,2001,\r\n");
    Lines args = {"csv2pdb"};
    args.insert(args.end(), c.language.begin(), c.language.end());
    args.push_back(folder / "cellar.csv");
    // No output is named: the database has to appear next to the input as cellar.pdb, which is
    // where the count below looks for it.
    const cli::Result toPdb = runCli(args);
    EXPECT_EQ(toPdb.exitCode, 0) << c.header;
    EXPECT_TRUE(toPdb.allPrefixed) << toPdb.out;
    // The first line is there because of the byte E9 in the comment, which is not valid UTF-8 in
    // that place. Inputs of plain ASCII in the other tests log no such line.
    EXPECT_EQ(toPdb.messages,
              (Lines{"The CSV file is read as Windows-1252", "There is 3 fields in the Bottle definition",
                     "There was '2' bottles read from the CSV file", "OK, that's done."}));
    EXPECT_EQ(toPdb.err, "");
    EXPECT_EQ(countRecords(folder / "cellar.pdb"), 2);

    // The same arguments are used again with the command and the file exchanged, so the language
    // option between them stays as it was.
    args[0] = "pdb2csv";
    args.back() = folder / "cellar.pdb";
    const std::string pdb = readFile(folder / "cellar.pdb");
    const cli::Result toCsv = runCli(args);
    EXPECT_EQ(toCsv.exitCode, 0);
    EXPECT_TRUE(toCsv.allPrefixed) << toCsv.out;
    EXPECT_EQ(toCsv.messages,
              (Lines{"There was '2' bottles dumped in CSV file", "OK, all right."}));
    // The derived name of an export ends in .txt, so cellar.csv is not overwritten. The three
    // imported columns land in places 1, 5 and 18 of the row and the others are written as empty
    // quoted cells.
    EXPECT_EQ(readFile(folder / "cellar.txt"),
              c.written + "\r\n" +
                  "\"6\",\"\",\"\",\"\",\"1998\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                  "\"\",\"\",\"\",\"Fruit\xE9, long\"\r\n"
                  "\"2\",\"\",\"\",\"\",\"2001\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\",\"\","
                  "\"\",\"\",\"\",\"\"\r\n");
    // The input of an export must come out of it unchanged.
    EXPECT_EQ(readFile(folder / "cellar.pdb"), pdb);
  }
}

TEST(Cli, HeaderInTheOtherLanguageIsRecognised) {
  cli::ScratchFolder folder;
  writeFile(folder / "cellar.csv", "Quantite,Region,Millesime\r\n6,Medoc,1998\r\n");
  // The option asks for English while the header is French. The 3 fields and the single bottle
  // show that the columns were still found, so the option does not restrict which headers are
  // understood.
  const cli::Result run = runCli({"csv2pdb", "--lang", "en", folder / "cellar.csv"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.messages, (Lines{"There is 3 fields in the Bottle definition",
                                 "There was '1' bottles read from the CSV file",
                                 "OK, that's done."}));
  EXPECT_EQ(countRecords(folder / "cellar.pdb"), 1);
}

TEST(Cli, CsvImportEdgeCases) {
  struct Case {
    const char* name;
    std::string csv;
    Lines messages;
    int32_t records;
  };
  // In the first row the records are numbered with the blank lines counted: "1,Graves" is #1, the
  // full row #2, the blank lines #3 and #4, Cahors #5 and Buzet #6. The rows #1, #5 and #6 have 2
  // values for 4 columns and make the 3 left out; blank lines are not among them. Row #2 is kept,
  // and its x and y are the 2 cells not imported.
  const Case cases[] = {
      {"unknown cells, rows left out, blank lines",
       "Quantite,Vide,Appelation,Autre\r\n"
       "1,Graves\r\n"
       "1,x,Graves,y\r\n"
       "\r\n"
       "\n"
       "3,Cahors\r\n"
       "4,Buzet",
       {"The column 'Vide' can not be found. Ignoring.",
        "The column 'Autre' can not be found. Ignoring.",
        "There is 2 fields in the Bottle definition",
        "There is 2 values for the records #1 while waiting for 4",
        "There is 2 values for the records #5 while waiting for 4",
        "There is 2 values for the records #6 while waiting for 4",
        "There was '1' bottles read from the CSV file",
        "3 rows of the CSV file were left out",
        "2 cells of unknown or repeated columns were not imported", "OK, that's done."},
       1},
      {"header without a line end", "Quantite,Appelation",
       {"There is 2 fields in the Bottle definition",
        "There was '0' bottles read from the CSV file", "OK, that's done."}, 0},
  };
  for (const Case& c : cases) {
    cli::ScratchFolder folder;
    writeFile(folder / "in.csv", c.csv);
    const cli::Result run = runCli({"csv2pdb", folder / "in.csv"});
    // Stands for "something was left out": the first case logs 10 lines and must exit with 3, the
    // second logs 3 lines and must exit with 0. A new case has to fit this split or bring its own
    // exit code.
    EXPECT_EQ(run.exitCode, c.messages.size() > 4 ? 3 : 0) << c.name;
    EXPECT_TRUE(run.allPrefixed) << run.out;
    EXPECT_EQ(run.messages, c.messages) << c.name;
    EXPECT_EQ(countRecords(folder / "in.pdb"), c.records) << c.name;
  }
}

// A value left empty, a text cut or a cell not imported: written, exit 3.
TEST(Cli, ValuesNotStoredAsWrittenExitWithThree) {
  struct Case {
    const char* name;
    std::string csv;
    int exitCode;
  };
  // What counts is whether something was lost. A column given twice is harmless while its cells
  // agree, and costs exit 3 once they differ; a vintage of N.V. or 1998.0 is accepted without
  // loss.
  const Case cases[] = {
      {"words in number columns", readFile(TEST_DATA_DIR "/words_in_numbers.csv"), 3},
      {"the header repeated", readFile(TEST_DATA_DIR "/repeated_header.csv"), 0},
      {"a column given twice, cells that differ", readFile(TEST_DATA_DIR "/appellation_two_l.csv"), 3},
      {"a column given twice, the same cells", "Appellation,Appelation\r\nCahors,Cahors\r\n", 0},
      {"a NUL in a text", std::string("Appelation\r\nPau\0illac\r\n", 23), 3},
      {"no vintage", "Appelation,Millesime\r\nCahors,N.V.\r\nBuzet,1998.0\r\n", 0},
  };
  for (const Case& c : cases) {
    cli::ScratchFolder folder;
    writeFile(folder / "in.csv", c.csv);
    const cli::Result run = runCli({"csv2pdb", folder / "in.csv"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.name;
    ASSERT_FALSE(run.messages.empty()) << c.name;
    // The closing line is the same for exit 0 and exit 3, so the exit code is what tells the two
    // apart.
    EXPECT_EQ(run.messages.back(), "OK, that's done.") << c.name;
  }
}

// "-" as the input: a pipe or a redirected file, a CSV file, a spreadsheet
// or a database, with the options before the command or after it.
TEST(Cli, TheStandardInputIsReadAsTheInputFile) {
  cli::ScratchFolder folder;
  const std::string csv = "Quantite,Appelation\r\n6,Pauillac\r\n2,Cahors\r\n";
  writeFile(folder / "in.csv", csv);
  // The database made from the named file is the reference: the same rows through a pipe, by
  // redirection or from a workbook must give the same bytes.
  ASSERT_EQ(runCli({"csv2pdb", folder / "in.csv", folder / "expected.pdb"}).exitCode, 0);
  const std::string expected = readFile(folder / "expected.pdb");
  writeFile(folder / "in.xlsx", workbookOf({{"Cave", {{"Quantite", "Appelation"}, {"6", "Pauillac"}, {"2", "Cahors"}}}}));
  const struct {
    const char* label;
    Lines args;
    std::string piped;
    std::string redirected;  // a file in the folder
    int exitCode;
  } cases[] = {
      {"a CSV file through a pipe", {"csv2pdb", "-", folder / "out.pdb"}, csv, "", 0},
      {"a CSV file redirected", {"csv2pdb", "-", folder / "out.pdb"}, "", "in.csv", 0},
      {"a spreadsheet through a pipe", {"csv2pdb", "-", folder / "out.pdb"}, readFile(folder / "in.xlsx"), "", 0},
      {"options first", {"--lang", "en", "csv2pdb", "-", folder / "out.pdb"}, csv, "", 0},
      {"nothing through the pipe", {"csv2pdb", "-", folder / "out.pdb"}, "", "", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Removes the output of the case before, which would otherwise pass for the result of a run
    // that wrote nothing.
    std::remove((folder / "out.pdb").c_str());
    cli::Options options;
    options.standardInput = c.piped;
    // When inputFile is set the child reads that file and not the pipe, so a row fills either
    // piped or redirected. The last row fills neither and gives the child a pipe that ends at
    // once.
    if (!c.redirected.empty()) options.inputFile = folder / c.redirected;
    const cli::Result run = runCli(c.args, options);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
    if (c.exitCode == 0) {
      EXPECT_EQ(readFile(folder / "out.pdb"), expected);
    } else {
      EXPECT_EQ(run.messages, Lines{"The CSV file is empty: nothing is written"});
    }
  }

  // Back again, the database through a pipe and the options first.
  cli::Options pdb;
  pdb.standardInput = expected;
  const cli::Result back = runCli({"--lang=en", "--separator", ";", "pdb2csv", "-", folder / "back.txt"}, pdb);
  EXPECT_EQ(back.exitCode, 0);
  // The 22 characters are the quoted Quantity (10), the semicolon (1), an opening quote (1) and
  // Appelation (10). They show the language and the separator at once, both given before the
  // command.
  EXPECT_EQ(readFile(folder / "back.txt").substr(0, 22), "\"Quantity\";\"Appelation");
}

TEST(Cli, TheSheetsThatHoldBottlesAreToldOrChosen) {
  cli::ScratchFolder folder;
  const std::vector<std::string> header = {"Quantite", "Appelation", "Millesime"};
  // One bottle in each sheet, so the number of bottles in the database tells how many sheets were
  // read.
  writeFile(folder / "cave.xlsx", workbookOf({{"Rouges", {header, {"6", "Pauillac", "1998"}}},
                                              {"Blancs", {header, {"12", "Chablis", "2015"}}}}));
  const struct {
    Lines options;
    int exitCode;
    int32_t bottles;
    std::string told;  // a line of the log
  } cases[] = {
      {{}, 3, 1, "The sheet 'Blancs' also holds bottles; it is not read"},
      {{"--sheet", "Blancs"}, 0, 1, "The sheet 'Blancs' is read"},
      {{"--sheet=all"}, 0, 2, "The sheet 'Blancs' is read"},
      {{"--sheet", "Ros\xC3\xA9s"}, 1, -1, "There is no sheet 'Ros\xC3\xA9s' holding bottles: nothing is written"},
  };
  for (const auto& c : cases) {
    const std::string label = c.options.empty() ? "no option" : c.options.back();
    Lines args = c.options;
    args.insert(args.end(), {"csv2pdb", folder / "cave.xlsx", folder / "cave.pdb"});
    cli::Options options;
    // The accented sheet name is passed and expected back as UTF-8 bytes, so the child must run in
    // a UTF-8 locale whatever the tester's own is.
    options.environment = {{"LC_ALL", "C.UTF-8"}};
    // Without this the database of the row before would still be counted, and the -1 of the last
    // row could not come out.
    std::remove((folder / "cave.pdb").c_str());
    const cli::Result run = runCli(args, options);
    EXPECT_EQ(run.exitCode, c.exitCode) << label;
    EXPECT_EQ(countRecords(folder / "cave.pdb"), c.bottles) << label;
    // Looks for the one line that matters to the row, wherever it stands in the log.
    EXPECT_NE(std::find(run.messages.begin(), run.messages.end(), c.told), run.messages.end()) << label;
  }
}

// A file's name is shown as the system gave it, in any locale: it is no
// text of the handheld.
TEST(Cli, FileNamesAreShownAsGiven) {
  cli::ScratchFolder folder;
  const std::string missing = folder / "absent_\xC3\xA9.csv";
  // The plain C locale has no accented letters, so a name converted by way of the locale would
  // come out changed there. The same bytes are expected in both.
  for (const char* locale : {"C.UTF-8", "C"}) {
    cli::Options options;
    options.environment = {{"LC_ALL", locale}};
    const cli::Result run = runCli({"pdb2csv", missing, folder / "out.txt"}, options);
    EXPECT_EQ(run.exitCode, 1) << locale;
    ASSERT_FALSE(run.messages.empty()) << locale;
    // The reason comes from strerror in this process, so the child has to word it in the same way
    // under both locales.
    EXPECT_EQ(run.messages[0], "Can't open " + missing + ": " + std::strerror(ENOENT)) << locale;
  }
  // An empty input name is not set, as in the windows.
  const cli::Result empty = runCli({"csv2pdb", "", folder / "out.pdb"});
  EXPECT_EQ(empty.exitCode, 1);
  EXPECT_EQ(empty.messages, Lines{"The name for the CSV file is not set"});
}

TEST(Cli, ZeroRecordDatabaseGivesTheHeaderAlone) {
  cli::ScratchFolder folder;
  writeFile(folder / "empty.csv", "Quantite\r\n");
  ASSERT_EQ(runCli({"csv2pdb", folder / "empty.csv", folder / "empty.pdb"}).exitCode, 0);
  // The size of a database with no record in it, so a stray record or trailing bytes would show
  // here.
  EXPECT_EQ(readFile(folder / "empty.pdb").size(), 80u);
  const cli::Result run = runCli({"pdb2csv", folder / "empty.pdb", folder / "out.csv"});
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.messages, (Lines{"There was '0' bottles dumped in CSV file", "OK, all right."}));
  // The export has the full set of columns although the CSV file it came from named just one: the
  // header does not depend on what was imported.
  EXPECT_EQ(readFile(folder / "out.csv"), kFrenchHeader + "\r\n");
}

TEST(Cli, FailuresExitWithOne) {
  cli::ScratchFolder folder;
  writeFile(folder / "cellar.csv", "Quantite\r\n1\r\n");
  // CSV text under a .pdb name, on purpose. Given as the input without an output, its derived name
  // is its own, which must be refused as the same file; real database bytes would be refused
  // earlier for their content.
  writeFile(folder / "cellar.pdb", "Quantite\r\n1\r\n");
  // A link to the input under another name: comparing the two paths as text would miss that they
  // are one file.
  ASSERT_EQ(symlink((folder / "cellar.csv").c_str(), (folder / "link.pdb").c_str()), 0);
  ASSERT_EQ(runCli({"csv2pdb", folder / "cellar.csv", folder / "good.pdb"}).exitCode, 0);
  std::string wrongType = readFile(folder / "good.pdb");
  // Overwrites the four bytes of the type in place. The length stays the same, so the rest of the
  // database is still well formed and the type alone is the reason for the refusal.
  wrongType.replace(60, 4, "DATA");
  writeFile(folder / "type.pdb", wrongType);
  writeFile(folder / "old.txt", "old text");
  writeFile(folder / "kept.pdb", "old text");
  ASSERT_EQ(chmod((folder / "kept.pdb").c_str(), 0444), 0);
  ASSERT_EQ(mkdir((folder / "folder").c_str(), 0755), 0);
  // Listed once everything is laid out, and compared after the last case: the failing runs
  // together must add no file and remove none.
  const Lines kFolder = filesIn(folder.path());

  const std::string kAbort = "Error while reading from PDB file! Aborting";
  // Gives the line for a path in the folder with the system's reason, as in "Can't open", the
  // path, a colon and the text for ENOENT.
  auto why = [&folder](const char* verb, const char* name, int error) {
    return std::string(verb) + " " + (folder / name) + ": " + std::strerror(error);
  };
  struct Case {
    Lines args;
    Lines messages;
    const char* err;
  };
  // Where the output is what fails, the lines about the fields and the bottles come first, because
  // the input has been read by then. Where the output is the input, the refusal is the sole line,
  // so it comes before the reading.
  const Case cases[] = {
      {{"csv2pdb", ""}, {"The name for the CSV file is not set"}, ""},
      {{"pdb2csv", "", folder / "old.txt"}, {"The name for the PDB file is not set"}, ""},
      {{"csv2pdb", folder / "missing.csv"}, {why("Can't open", "missing.csv", ENOENT)},
       "Can't open the CSV file\n"},
      {{"csv2pdb", folder / "folder", folder / "new.pdb"}, {why("Can't open", "folder", EISDIR)},
       "Can't open the CSV file\n"},
      {{"csv2pdb", folder / "cellar.pdb"}, {"The output file is the input file"}, ""},
      {{"csv2pdb", folder / "cellar.csv", folder / "link.pdb"},
       {"The output file is the input file"}, ""},
      {{"pdb2csv", folder / "good.pdb", folder / "good.pdb"},
       {"The output file is the input file"}, ""},
      {{"csv2pdb", folder / "cellar.csv", folder / "no/such/folder.pdb"},
       {"There is 1 fields in the Bottle definition", "There was '1' bottles read from the CSV file",
        why("Can't create", "no/such/folder.pdb", ENOENT), "Can't create the PDB file"}, ""},
      {{"pdb2csv", folder / "missing.pdb", folder / "old.txt"},
       {why("Can't open", "missing.pdb", ENOENT), kAbort}, ""},
      {{"pdb2csv", folder / "folder", folder / "old.txt"}, {why("Can't open", "folder", EISDIR), kAbort},
       ""},
      {{"pdb2csv", folder / "type.pdb", folder / "old.txt"},
       {"The Type is not 'BOTL'", kAbort}, ""},
      {{"pdb2csv", folder / "good.pdb", folder / "folder"},
       {why("Can't create", "folder", EISDIR), "Can't open the CSV file",
        "Error while creating CSV file! Aborting"}, ""},
      {{"csv2pdb", folder / "cellar.csv", folder / "kept.pdb"},
       {"There is 1 fields in the Bottle definition", "There was '1' bottles read from the CSV file",
        "The file " + folder / "kept.pdb" + " is read-only: nothing is written", "Can't create the PDB file"},
       ""},
  };
  for (const Case& c : cases) {
    const cli::Result run = runCli(c.args);
    // The second argument serves as the label, so every row needs at least two arguments.
    EXPECT_EQ(run.exitCode, 1) << c.args[1];
    EXPECT_TRUE(run.allPrefixed) << run.out;
    EXPECT_EQ(run.messages, c.messages) << c.args[1];
    // Standard error is filled just for a CSV file that can't be opened; for the other rows the
    // log on standard output is the whole report, and a stray message would fail here.
    EXPECT_EQ(run.err, c.err) << c.args[1];
  }
  EXPECT_EQ(readFile(folder / "cellar.csv"), "Quantite\r\n1\r\n");
  EXPECT_EQ(readFile(folder / "cellar.pdb"), "Quantite\r\n1\r\n");
  // This file was the output of several refused exports, so its old bytes show that none of them
  // had begun to write over it.
  EXPECT_EQ(readFile(folder / "old.txt"), "old text");
  EXPECT_EQ(readFile(folder / "kept.pdb"), "old text");
  EXPECT_EQ(filesIn(folder.path()), kFolder);
}

// Files that give no cellar: the conversion fails, the old database keeps
// its bytes, and the reason is the last line.
TEST(Cli, CsvFilesThatGiveNoCellarKeepTheOldDatabase) {
  cli::ScratchFolder folder;
  // Its unknown column holds a cell: done, but not all imported.
  ASSERT_EQ(runCli({"csv2pdb", TEST_DATA_DIR "/extra_column.csv", folder / "good.pdb"}).exitCode, 3);
  const std::string good = readFile(folder / "good.pdb");
  struct Case {
    const char* name;
    std::string csv;
    const char* last;
  };
  // The 64 NUL bytes are not an empty file: they make a header in which no column is known. The
  // open quote in record #1 takes in the rest of the text, so "2,x" is not a row of its own. In
  // the last case both rows have one value where the header asks for two.
  const Case cases[] = {
      {"empty", "", "The CSV file is empty: nothing is written"},
      {"NUL bytes", std::string(64, '\0'), "No column of the CSV file is known: nothing is written"},
      {"quote never closed", "Quantite,Commentaire\n1,\"open\n2,x\n",
       "The record #1 opens a quote that is never closed"},
      {"no row readable", "Quantite,Appelation\n1\n2\n",
       "No row of the CSV file could be read: nothing is written"},
  };
  for (const Case& c : cases) {
    writeFile(folder / "in.csv", c.csv);
    // The good database is put back before each run, so a case that damaged it can't make the next
    // ones fail as well.
    writeFile(folder / "cellar.pdb", good);
    const cli::Result run = runCli({"csv2pdb", folder / "in.csv", folder / "cellar.pdb"});
    EXPECT_EQ(run.exitCode, 1) << c.name;
    ASSERT_FALSE(run.messages.empty()) << c.name;
    EXPECT_EQ(run.messages.back(), c.last) << c.name;
    EXPECT_EQ(readFile(folder / "cellar.pdb"), good) << c.name;
  }
  // Names the files outright: beside the input, the old database and the good one, no temporary
  // file may remain. The order is that of the sorted listing.
  EXPECT_EQ(filesIn(folder.path()), (Lines{"cellar.pdb", "good.pdb", "in.csv"}));
}

TEST(Cli, FailedWriteLeavesTheOldOutput) {
  cli::ScratchFolder folder;
  std::string csv = "Quantite,Appelation\r\n";
  // Over 4000 bytes of text, so that either output is far beyond the limit set below. The
  // remainder keeps the quantities between 0 and 99.
  for (int i = 0; i < 200; ++i) csv += std::to_string(i % 100) + ",Bordeaux superieur\r\n";
  writeFile(folder / "big.csv", csv);
  // Runs without a limit and makes big.pdb, which the export below needs as its input.
  ASSERT_EQ(runCli({"csv2pdb", folder / "big.csv"}).exitCode, 0);
  writeFile(folder / "old.pdb", "old database");
  writeFile(folder / "old.txt", "old text");
  const Lines kFolder = filesIn(folder.path());

  cli::Options small;
  // The limit applies to regular files and not to pipes, so the child can still send its log while
  // its output file fails part of the way. The tests can thus see a real failed write, without a
  // fault built into the program.
  small.fileSizeLimit = 1000;
  const cli::Result toPdb = runCli({"csv2pdb", folder / "big.csv", folder / "old.pdb"}, small);
  EXPECT_EQ(toPdb.exitCode, 1);
  // The reading succeeds and reports its 200 bottles; the failure comes at the write, with the
  // writer's line before the command's.
  EXPECT_EQ(toPdb.messages, (Lines{"There is 2 fields in the Bottle definition",
                                   "There was '200' bottles read from the CSV file",
                                   "Error while writing the PDB file",
                                   "Can't create the PDB file"}));
  const cli::Result toCsv = runCli({"pdb2csv", folder / "big.pdb", folder / "old.txt"}, small);
  EXPECT_EQ(toCsv.exitCode, 1);
  EXPECT_EQ(toCsv.messages, (Lines{"Error while writing the CSV file",
                                   "Error while creating CSV file! Aborting"}));

  EXPECT_EQ(readFile(folder / "old.pdb"), "old database");
  EXPECT_EQ(readFile(folder / "old.txt"), "old text");
  // No temporary file is left behind.
  EXPECT_EQ(filesIn(folder.path()), kFolder);
}

TEST(Cli, RoundTripKeepsEveryByteAndEvent) {
  // The first mode exports in the default encoding, the second in UTF-8. Both must lead back to
  // the same database.
  for (const Lines& mode : {Lines{}, Lines{"--utf8"}}) {
    cli::ScratchFolder folder;
    ASSERT_EQ(runCli({"csv2pdb", TEST_DATA_DIR "/cellar_events_cp1252.csv", folder / "a.pdb"}).exitCode, 0);
    {
      // A block of its own, so that the bytes and the cellar are gone before the conversions go
      // on. It checks that the database does hold dated notes; otherwise the round trip could pass
      // without having carried one.
      std::string bytes;
      Cellar cellar;
      ASSERT_TRUE(readDatabase(folder / "a.pdb", bytes, cellar));
      ASSERT_EQ(cellar.bottles().size(), 5u);
      EXPECT_EQ(cellar.bottles()[0].eventCount, 2u);
    }
    Lines toCsv = {"pdb2csv"};
    toCsv.insert(toCsv.end(), mode.begin(), mode.end());
    toCsv.push_back(folder / "a.pdb");
    toCsv.push_back(folder / "a.csv");
    ASSERT_EQ(runCli(toCsv).exitCode, 0);
    const std::string exported = readFile(folder / "a.csv");
    // Both sides are booleans: the three bytes of the UTF-8 byte order mark must stand at the
    // start in the --utf8 mode and must be absent in the other.
    EXPECT_EQ(exported.compare(0, 3, "\xEF\xBB\xBF") == 0, !mode.empty());
    // Two pairs of columns, as many as the two events of the first bottle need, and they end the
    // header line.
    EXPECT_NE(exported.find("\"Date0\",\"Note0\",\"Date1\",\"Note1\"\r\n"), std::string::npos);

    const cli::Result back = runCli({"csv2pdb", folder / "a.csv", folder / "b.pdb"});
    EXPECT_EQ(back.exitCode, 0);
    // The 22 fields are the 18 fixed columns and two pairs of date and note. The line about the
    // encoding goes in front of these, and it differs with the mode.
    Lines expected = {"There is 22 fields in the Bottle definition",
                      "There was '5' bottles read from the CSV file", "OK, that's done."};
    expected.insert(expected.begin(), mode.empty() ? "The CSV file is read as Windows-1252"
                                                   : "The CSV file is read as UTF-8");
    EXPECT_EQ(back.messages, expected);
    // The whole files are compared, not just the bottles, so nothing in the database may depend on
    // the encoding of the CSV file or differ from one run to the next.
    EXPECT_EQ(readFile(folder / "b.pdb"), readFile(folder / "a.pdb"));
  }
}

}  // namespace
