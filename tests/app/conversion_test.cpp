// The conversion entry on real files, seen through its result, the log and a stand-in message box.
#include "app/conversion.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "../foundation/scratch_folder.h"
#include "../test_bytes.h"
#include "front_end_stand_ins.h"
#include "foundation/log.h"
#include "foundation/output_file.h"
#include "formats/pdb_file.h"
#include "model/cellar.h"

namespace {

using Lines = std::vector<std::string>;

// Both tables list the 18 names in the same order, and other code counts on the positions:
// sampleRow fills cells 0, 1, 4, 13 and 17, which are quantity, appellation, vintage, purchase
// date and note.
const char* const kFrench[] = {
    "Quantite",   "Appelation",   "Cru",      "Type",         "Millesime",    "Contenance",
    "Region",     "A boire des",  "A boire jusqu'a", "Appreciation", "Classe", "Producteur",
    "Cepage",     "Date d'achat", "Lieu d'achat", "Prix",     "Casier",       "Commentaire"};
const char* const kEnglish[] = {
    "Quantity", "Appelation", "Blend",  "Type",          "Vintage",  "Capacity",
    "Region",   "To drink from", "To drink to", "Rating", "Classification", "Producer",
    "Grape variety", "Purchase", "Purchase by", "Price", "Rack",     "Note"};

// Each cell between double quotes, separated by commas, ended by CR LF.
std::string csvLine(const Lines& cells) {
  // Nothing is escaped here, so a quote inside a cell must already be doubled by the caller, as
  // sampleRow does. The cells 1 and Graves give "1","Graves" and CR LF.
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += ',';
    line += '"' + cells[i] + '"';
  }
  return line + "\r\n";
}

// The parameter is a reference to an array of exactly 18 pointers, so a table that gains or loses
// a name no longer compiles here.
Lines names(const char* const (&table)[18]) { return Lines(std::begin(table), std::end(table)); }

// Takes the lines of the logs that build and read the test's databases.
class DiscardingSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// A database read back: its texts stay in its bytes.
struct LoadedPdb {
  // Declared before the cellar so that it is destroyed after it. Filling the struct through a
  // reference, as loadPdb does, also keeps the bytes in place: moving a short string would move
  // its characters.
  std::string bytes;
  Cellar cellar;

  // An index past the end throws, which the test framework reports as a failure of that one test
  // instead of reading outside the list.
  const Bottle& bottle(size_t i) const {
    if (i >= cellar.bottles().size()) throw std::out_of_range("no bottle " + std::to_string(i));
    return cellar.bottles()[i];
  }
  std::string_view text(size_t i, TextField field) const { return cellar.text(bottle(i), field); }
  // Only the bottle's index is checked. The tests assert eventCount before they ask for event j.
  const Event& event(size_t i, size_t j) const { return cellar.eventsOf(bottle(i))[j]; }
  std::string_view note(size_t i, size_t j) const { return cellar.text(event(i, j).note); }
};

// The framework builds a new fixture for each test, so the request, faults and log start from
// their defaults. Within one test they persist from one conversion to the next, and a test that
// sets a language or a fault keeps it until it changes it.
class ConversionTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) const { return folder_.file(name); }
  void write(const std::string& name, const std::string& bytes) const {
    // Binary mode keeps CR LF and high bytes as given. The stream is a temporary, so the file is
    // flushed and closed at the end of the statement, before a conversion can open it.
    std::ofstream(path(name), std::ios::binary) << bytes;
  }
  std::string read(const std::string& name) const { return readWholeFile(path(name)); }
  bool exists(const std::string& name) const {
    struct stat info {};
    return stat(path(name).c_str(), &info) == 0;
  }
  Lines filesInFolder() const {
    Lines found;
    // The -A option also lists names that start with a dot, so a leftover temporary file would
    // show up. The listing comes sorted by name, which is the order the tests expect.
    const std::string command = "ls -A '" + folder_.path() + "'";
    FILE* list = popen(command.c_str(), "r");
    char line[256];
    while (list != nullptr && std::fgets(line, sizeof line, list) != nullptr) {
      // The last character of each line is the newline, which is dropped. The buffer takes names
      // of up to 254 characters with their newline; a longer one would come back in pieces.
      found.emplace_back(line, std::strlen(line) - 1);
    }
    if (list != nullptr) pclose(list);
    return found;
  }

  bool convert(Direction direction, const std::string& inputName, const std::string& outputName) {
    request_.direction = direction;
    // An empty name must stay an empty path, because path("") would point into the scratch folder.
    // An empty output path is what makes the conversion derive its own name.
    request_.inputPath = inputName.empty() ? "" : path(inputName);
    request_.outputPath = outputName.empty() ? "" : path(outputName);
    return rerun();
  }
  bool csvToPdb(const std::string& csvName, const std::string& pdbName = "") {
    return convert(Direction::CsvToPdb, csvName, pdbName);
  }
  bool pdbToCsv(const std::string& pdbName, const std::string& csvName = "") {
    return convert(Direction::PdbToCsv, pdbName, csvName);
  }
  // The last request again.
  bool rerun() {
    // The scope object lives until the function returns, so the faults cover this conversion
    // alone. Files that the tests prepare go through write(), which is a plain stream.
    const OutputFaultScope faults(faults_);
    result_ = convertFiles(request_, log_, shown_.show());
    return result_.written;
  }

  // Every record read whole and nothing logged but what reading a sound file logs.
  void loadPdb(const std::string& name, LoadedPdb& loaded) {
    // The bytes must be in their final place before readPdb runs, since the texts of the cellar
    // stay in them.
    loaded.bytes = read(name);
    DiscardingSink discarded;
    Log log(discarded);
    PdbReadReport report;
    // A failed ASSERT leaves only this helper, and the calling test goes on. That is why callers
    // check the number of bottles before they look at one.
    ASSERT_TRUE(readPdb(loaded.bytes, loaded.cellar, log, report)) << name;
    EXPECT_EQ(report.cutRecords + report.skippedRecords, 0) << name;
  }
  // The database is built in memory and stored with write(), so neither the injected faults nor
  // the recorded log of the test see it.
  void savePdb(const std::string& name, const Cellar& cellar) {
    DiscardingSink discarded;
    Log log(discarded);
    std::string bytes;
    ASSERT_TRUE(writePdb(cellar, log, bytes)) << name;
    write(name, bytes);
  }

  ScratchFolder folder_;
  // Must stay above log_, which is constructed with a reference to it.
  RecordingSink sink_;
  ShownMessages shown_;
  Log log_{sink_};
  ConversionRequest request_;
  OutputFaults faults_;
  ConversionResult result_;
};

// A bottle that exercises every kind of field, with n events.
void addSampleBottle(Cellar& cellar, const char* appellation, int events) {
  // Fields that are not set here keep their defaults and come out as empty cells, as sampleRow
  // expects. Changing a value here means changing it there too.
  Bottle& bottle = cellar.addBottle();
  bottle.quantity = 6;
  bottle.texts[static_cast<size_t>(TextField::Appellation)] = cellar.storeText(appellation);
  bottle.vintage = 1998;
  bottle.purchaseDate.parse("25.12.1998");
  // The note holds quotes, a comma and a byte above 127, so one text tests the doubling of quotes,
  // the quoting of cells and the character encoding.
  bottle.texts[static_cast<size_t>(TextField::Note)] = cellar.storeText("fin \"bois\xE9\", long");
  for (int i = 0; i < events; ++i) {
    // Only event 0 gets a date. Later ones keep the zero date, which is exported as an empty cell
    // and read back as zero.
    PackedDate date;
    if (i == 0) date.parse("2.3.2004");
    // The call names no bottle, so the events are added right after their own bottle and before
    // the next addBottle.
    cellar.addEvent(date, cellar.storeText(i == 0 ? "Ouverte" : "Note \"x\""));
  }
}

// The 18 CSV cells of that bottle, quotes doubled, without its events.
Lines sampleRow(const char* appellation) {
  // Starts from 18 empty cells and fills those that addSampleBottle sets. The date 25.12.1998 goes
  // in with dots and comes out as 25-12-1998.
  Lines row(18, "");
  row[0] = "6";
  row[1] = appellation;
  row[4] = "1998";
  row[13] = "25-12-1998";
  row[17] = "fin \"\"bois\xE9\"\", long";
  return row;
}

TEST_F(ConversionTest, HeaderAloneGivesAnEmptyDatabaseAtTheDerivedPath) {
  write("cellar.csv", "Quantite\r\n");
  EXPECT_TRUE(csvToPdb("cellar.csv"));
  EXPECT_EQ(sink_.lines, (Lines{"There is 1 fields in the Bottle definition",
                                "There was '0' bottles read from the CSV file", "OK, that's done."}));
  EXPECT_EQ(result_.outputPath, path("cellar.pdb"));
  // The record list of a PDB file starts at byte 78. With no records in it, two more bytes make
  // the 80.
  EXPECT_EQ(read("cellar.pdb").size(), 80u);
  EXPECT_TRUE(shown_.texts.empty());
}

// Another program writes to the input while it is read: whatever its
// bytes gave, that is what the run tells, and nothing is written.
TEST_F(ConversionTest, AnInputChangedWhileReadIsToldAsSuchAndNothingWritten) {
  // The database is built in an inner scope and only its bytes are kept. Writing them again for
  // its case gives a sound input.
  std::string pdb;
  {
    Cellar cellar;
    addSampleBottle(cellar, "Pauillac", 1);
    DiscardingSink discarded;
    Log log(discarded);
    ASSERT_TRUE(writePdb(cellar, log, pdb));
  }
  // Rows enough that the reading tells its progress before it fails.
  std::string refused = "Quantite\r\n";
  // Each row has three values under a header of one column, so all 600 are refused. This checks
  // that the change of the file is reported rather than the refused rows.
  for (int i = 0; i < 600; ++i) refused += "1,2,3\r\n";
  const struct {
    const char* label;
    Direction direction;
    std::string input;
  } cases[] = {
      {"a sound CSV file", Direction::CsvToPdb, "Quantite,Appelation\r\n1,Pauillac\r\n"},
      {"a CSV file of no row that could be read", Direction::CsvToPdb, refused},
      {"a sound database", Direction::PdbToCsv, pdb},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    write("input", c.input);
    write("output", "old bytes");
    bool appended = false;
    // The callback runs while the input is being read and appends to it once. It refers to this
    // round's flag, so it has to be set again for each case.
    request_.progress = [&](Progress) {
      if (appended) return;
      appended = true;
      // The temporary stream closes at once, so the file has already grown when the conversion
      // goes on reading.
      std::ofstream(path("input"), std::ios::binary | std::ios::app) << "more\r\n";
    };
    EXPECT_FALSE(convert(c.direction, "input", "output"));
    // Shows that the progress callback really ran. Without it the input would not have changed and
    // the case would prove nothing.
    EXPECT_TRUE(appended);
    // The whole log is compared, so lines about what was read before the change was noticed must
    // not remain.
    EXPECT_EQ(sink_.lines, Lines{"The input file changed while it was read: nothing is written"});
    EXPECT_EQ(result_.exitStatus(), 1);
    EXPECT_EQ(read("output"), "old bytes");
  }
}

TEST_F(ConversionTest, EmptyCsvKeepsTheOldDatabase) {
  write("cellar.csv", "");
  write("cellar.pdb", "old bytes");
  EXPECT_FALSE(csvToPdb("cellar.csv"));
  EXPECT_EQ(sink_.lines, (Lines{"The CSV file is empty: nothing is written"}));
  EXPECT_EQ(read("cellar.pdb"), "old bytes");
}

TEST_F(ConversionTest, UnknownHeaderCellsAndRowsLeftOutAreToldInOrder) {
  Lines header = names(kFrench);
  // The second position is counted after the first insertion. Vide lands at 5, after Millesime,
  // and Autre at 10, before Appreciation, so "dropped" and "dropped too" in the row below sit
  // under them.
  header.insert(header.begin() + 5, "Vide");
  header.insert(header.begin() + 10, "Autre");
  ASSERT_EQ(header.size(), 20u);
  const Lines accepted = {"6",  "Pauillac", "Grand cru", "Rouge",  "1998",       "dropped",
                          "75cl", "Medoc", "2005",      "2020",   "dropped too", "****",
                          "1er", "Latour", "Cabernet",  "25.12.1998", "Cave", "100", "A1", "fine"};
  // The unknown columns stand in the middle, so 18 cells end before Casier and Commentaire, at
  // positions 18 and 19. The row is therefore refused, whereas missing cells after the last named
  // column are accepted in the next test.
  const Lines eighteen(accepted.begin(), accepted.begin() + 18);
  // The bare CR LF is a blank line. It is neither a bottle nor a row left out, so the result is
  // two bottles and one refused row.
  write("cellar.csv", csvLine(header) + csvLine(accepted) + csvLine(eighteen) + "\r\n" +
                          csvLine(accepted));

  EXPECT_TRUE(csvToPdb("cellar.csv", "out.pdb"));
  // The 4 cells are two unknown columns times two accepted rows; the refused row adds none. Its
  // number, #2, counts rows after the header.
  EXPECT_EQ(sink_.lines, (Lines{"The column 'Vide' can not be found. Ignoring.",
                                "The column 'Autre' can not be found. Ignoring.",
                                "There is 18 fields in the Bottle definition",
                                "There is 18 values for the records #2 while waiting for 20",
                                "There was '2' bottles read from the CSV file",
                                "1 rows of the CSV file were left out",
                                "4 cells of unknown or repeated columns were not imported",
                                "OK, that's done."}));
  // A refused row does not fail the conversion: it returned true above and the loss shows only in
  // this count and in the log.
  EXPECT_EQ(result_.leftOut, 1);

  LoadedPdb out;
  loadPdb("out.pdb", out);
  ASSERT_EQ(out.cellar.bottles().size(), 2u);
  const Bottle& b = out.bottle(0);
  EXPECT_EQ(b.quantity, 6);
  EXPECT_EQ(out.text(0, TextField::Appellation), "Pauillac");
  EXPECT_EQ(out.text(0, TextField::Blend), "Grand cru");
  EXPECT_EQ(out.text(0, TextField::WineType), "Rouge");
  EXPECT_EQ(b.vintage, 1998);
  EXPECT_EQ(out.text(0, TextField::Capacity), "75cl");
  EXPECT_EQ(out.text(0, TextField::Region), "Medoc");
  EXPECT_EQ(b.drinkFrom, 2005);
  EXPECT_EQ(b.drinkTo, 2020);
  EXPECT_EQ(out.text(0, TextField::Rating), "****");
  EXPECT_EQ(out.text(0, TextField::Classification), "1er");
  EXPECT_EQ(out.text(0, TextField::Producer), "Latour");
  EXPECT_EQ(out.text(0, TextField::GrapeVariety), "Cabernet");
  EXPECT_EQ(b.purchaseDate.day(), 25);
  EXPECT_EQ(out.text(0, TextField::PurchasePlace), "Cave");
  EXPECT_EQ(out.text(0, TextField::Price), "100");
  EXPECT_EQ(out.text(0, TextField::Rack), "A1");
  EXPECT_EQ(out.text(0, TextField::Note), "fine");
}

TEST_F(ConversionTest, HeaderCellsBeyondTheNamesDoNotHinderShortRows) {
  Lines header = names(kFrench);
  // Date without a number and Note00 with a padded one are not taken for event columns and are
  // reported like any unknown name.
  for (const char* extra : {"A", "B", "Date", "Note00"}) header.emplace_back(extra);
  Lines row(18, "");
  row[0] = "2";
  // The rows stop after the 18 named columns. They have no cells under the four extra ones, so no
  // line about cells that were not imported appears.
  write("cellar.csv", csvLine(header) + csvLine(row) + csvLine(row));
  EXPECT_TRUE(csvToPdb("cellar.csv"));
  EXPECT_EQ(sink_.lines, (Lines{"The column 'A' can not be found. Ignoring.",
                                "The column 'B' can not be found. Ignoring.",
                                "The column 'Date' can not be found. Ignoring.",
                                "The column 'Note00' can not be found. Ignoring.",
                                "There is 18 fields in the Bottle definition",
                                "There was '2' bottles read from the CSV file", "OK, that's done."}));
  LoadedPdb pdb;
  loadPdb("cellar.pdb", pdb);
  EXPECT_EQ(pdb.cellar.bottles().size(), 2u);
}

TEST_F(ConversionTest, PressingTwiceGivesTheSameLines) {
  write("cellar.csv", "Quantite,Vide\r\n1\r\n");
  ASSERT_TRUE(csvToPdb("cellar.csv"));
  const Lines first = sink_.lines;
  // One line for Vide, one for the number of fields, one for the bottles and the closing one. A
  // refused row would add to them, so this also shows that the row of one cell was accepted.
  ASSERT_EQ(first.size(), 4u);
  ASSERT_TRUE(rerun());
  EXPECT_EQ(sink_.lines, first);
  // Each run clears the log once, which is why the second run repeats the lines instead of adding
  // to them.
  EXPECT_EQ(sink_.clears, 2);
}

TEST_F(ConversionTest, DatabaseToCsvWritesHeaderAndRowsInEachLanguage) {
  struct Case {
    Language language;
    const char* const (&names)[18];
  };
  for (const Case& c : {Case{French, kFrench}, Case{English, kEnglish}}) {
    savePdb("empty.pdb", Cellar());
    request_.language = c.language;
    EXPECT_TRUE(pdbToCsv("empty.pdb"));
    EXPECT_EQ(sink_.lines, (Lines{"There was '0' bottles dumped in CSV file", "OK, all right."}));
    // Without events the header ends after the 18 names, with no Date or Note columns. The file
    // name is derived by changing .pdb to .txt.
    EXPECT_EQ(read("empty.txt"), csvLine(names(c.names)));

    Cellar three;
    for (const char* name : {"Margaux", "Pauillac", "Graves"}) addSampleBottle(three, name, 0);
    savePdb("three.pdb", three);
    const std::string before = read("three.pdb");
    EXPECT_TRUE(pdbToCsv("three.pdb"));
    EXPECT_EQ(sink_.lines, (Lines{"There was '3' bottles dumped in CSV file", "OK, all right."}));
    const Lines row = sampleRow("Margaux");
    // Compares only the header and the first row. Taking a substring from position 0 cannot throw,
    // so a file that is too short fails the comparison instead.
    EXPECT_EQ(read("three.txt").substr(0, csvLine(names(c.names)).size() + csvLine(row).size()),
              csvLine(names(c.names)) + csvLine(row));
    EXPECT_EQ(read("three.pdb"), before);
  }
}

TEST_F(ConversionTest, EventsTravelThroughTheCsvFile) {
  Cellar bottles;
  addSampleBottle(bottles, "Margaux", 2);
  addSampleBottle(bottles, "Graves", 0);
  savePdb("events.pdb", bottles);
  ASSERT_TRUE(pdbToCsv("events.pdb", "events.csv"));

  Lines header = names(kFrench);
  // The bottle with the most events decides how many column pairs there are. Margaux has 2, so
  // Date0 to Note1 are added, and Graves is padded with 4 empty cells.
  for (const char* cell : {"Date0", "Note0", "Date1", "Note1"}) header.emplace_back(cell);
  Lines first = sampleRow("Margaux");
  Lines second = sampleRow("Graves");
  for (const char* cell : {"02-03-2004", "Ouverte", "", "Note \"\"x\"\""}) first.emplace_back(cell);
  for (int i = 0; i < 4; ++i) second.emplace_back("");
  EXPECT_EQ(read("events.csv"), csvLine(header) + csvLine(first) + csvLine(second));

  // Back in: rows with all event cells, some of them, or none (18 cells).
  std::string csv = read("events.csv");
  // Exactly 18 cells: the row stops where the event columns begin, which is allowed.
  csv += csvLine({"1", "Sauternes", "", "", "2001", "", "", "", "", "", "", "", "", "", "", "",
                  "", ""});
  // Two cells stop short of the 18 named columns, so this fourth row is the one left out.
  csv += csvLine({"2", "Cahors"});
  write("events.csv", csv);
  ASSERT_TRUE(csvToPdb("events.csv", "back.pdb"));
  // The byte E9 in the sample note, followed by a quote, is not valid UTF-8, so the file is taken
  // as Windows-1252. The 22 fields are the 18 names and 4 event columns.
  EXPECT_EQ(sink_.lines, (Lines{"The CSV file is read as Windows-1252",
                                "There is 22 fields in the Bottle definition",
                                "There is 2 values for the records #4 while waiting for 22",
                                "There was '3' bottles read from the CSV file",
                                "1 rows of the CSV file were left out", "OK, that's done."}));
  LoadedPdb back;
  loadPdb("back.pdb", back);
  ASSERT_EQ(back.cellar.bottles().size(), 3u);
  ASSERT_EQ(back.bottle(0).eventCount, 2u);
  EXPECT_EQ(back.note(0, 0), "Ouverte");
  // The packed bits are compared with those of the source cellar, so the date must survive being
  // written as 02-03-2004 and parsed again.
  EXPECT_EQ(back.event(0, 0).date.bits(), bottles.eventsOf(bottles.bottles()[0])[0].date.bits());
  EXPECT_EQ(back.note(0, 1), "Note \"x\"");
  EXPECT_TRUE(back.event(0, 1).date.isZero());
  // Four empty event cells give no event at all, not two empty ones.
  EXPECT_EQ(back.bottle(1).eventCount, 0u);
  EXPECT_EQ(back.text(2, TextField::Appellation), "Sauternes");
}

TEST_F(ConversionTest, EventCellsFillEventsInAscendingOrder) {
  // Event 1 before event 0 in the header, event 2 given twice, event 3 empty.
  write("cellar.csv",
        "Appelation,Note1,Date1,Note0,Date2,Note2,Date3,Note3,Note2\r\n"
        "Cahors,second,1.2.2003,first,,lost,,,kept\r\n");
  ASSERT_TRUE(csvToPdb("cellar.csv"));
  // The 9 fields include both Note2 columns. The cell not imported is "lost": the second Note2,
  // holding "kept", wins.
  EXPECT_EQ(sink_.lines, (Lines{"The column 'Note2' is given twice; its rightmost cells are read",
                                "There is 9 fields in the Bottle definition",
                                "There was '1' bottles read from the CSV file",
                                "1 cells of unknown or repeated columns were not imported",
                                "OK, that's done."}));
  LoadedPdb pdb;
  loadPdb("cellar.pdb", pdb);
  ASSERT_EQ(pdb.cellar.bottles().size(), 1u);
  // Events 0, 1 and 2 are stored by number, whatever the order of their columns. Event 3 has
  // neither a date nor a note and is not created.
  ASSERT_EQ(pdb.bottle(0).eventCount, 3u);
  EXPECT_EQ(pdb.note(0, 0), "first");
  EXPECT_TRUE(pdb.event(0, 0).date.isZero());
  EXPECT_EQ(pdb.note(0, 1), "second");
  // Dates with dots put the day first: 1.2.2003 is the first of February.
  EXPECT_EQ(pdb.event(0, 1).date.day(), 1);
  EXPECT_EQ(pdb.event(0, 1).date.month(), 2);
  EXPECT_EQ(pdb.note(0, 2), "kept");
}

TEST_F(ConversionTest, ValuesTheRecordCannotHoldAreWarnedAbout) {
  write("cellar.csv",
        "Quantite,Date d'achat,Appelation,Date0,Note0,Date1,Note1\r\n"
        "200,garbage,Graves,1.13.2000,a,0.5.2000,b\r\n"
        "-129,1.1.2030,Cahors,31.12.2027,c,,\r\n"
        "127,2003-01-02,Buzet,1-2-03,d,,\r\n");
  ASSERT_TRUE(csvToPdb("cellar.csv"));
  // A quantity keeps its low 8 bits as a signed number: 200 - 256 = -56 and -129 + 256 = 127. The
  // third row's 127 fits and gives no line.
  EXPECT_EQ(sink_.lines,
            (Lines{"There is 7 fields in the Bottle definition",
                   "The quantity '200' in the record #1 does not fit; -56 is stored",
                   "The date 'garbage' in the record #1 is not a valid date",
                   "The date '1.13.2000' in the record #1 is not a valid date",
                   "The date '0.5.2000' in the record #1 is not a valid date",
                   "The quantity '-129' in the record #2 does not fit; 127 is stored",
                   "The date '1.1.2030' in the record #2 is not a valid date",
                   "There was '3' bottles read from the CSV file",
                   "6 values were changed or left empty", "OK, that's done."}));
  // Two quantities and four dates. The two-digit year in 1-2-03 is accepted and does not count.
  EXPECT_EQ(result_.valuesChanged, 6);
  // Status 3 means the file was written but something in it was changed or lost; 1 means nothing
  // was written.
  EXPECT_EQ(result_.exitStatus(), 3);
  LoadedPdb pdb;
  loadPdb("cellar.pdb", pdb);
  ASSERT_EQ(pdb.cellar.bottles().size(), 3u);
  EXPECT_EQ(pdb.bottle(0).quantity, -56);
  EXPECT_TRUE(pdb.bottle(0).purchaseDate.isZero());
  const PackedDate& yearFirst = pdb.bottle(2).purchaseDate;
  // Years count from 1900, so 2003 gives 103. In the second row 31.12.2027, at 127, is accepted,
  // while 1.1.2030 would need 130 and is refused.
  EXPECT_EQ(yearFirst.yearOffset(), 103);
  EXPECT_EQ(yearFirst.month(), 1);
  EXPECT_EQ(yearFirst.day(), 2);
}

TEST_F(ConversionTest, Utf8CsvIsStoredInTheHandheldsBytes) {
  write("cellar.csv",
        "Quantite,Appelation,Producteur\r\n"
        "1,Ch\xC3\xA2teau,\xC5\x93uvre \xE2\x82\xAC\r\n"
        "2,\xC5\x81\xC3\xB3" "d\xC5\xBA,\xE5\xB1\xB1\xE7\x94\xB0\r\n"
        "3,Cahors,\r\n");
  ASSERT_TRUE(csvToPdb("cellar.csv"));
  // The line about characters comes once for the record, although it holds four of them in two
  // cells.
  EXPECT_EQ(sink_.lines, (Lines{"The CSV file is read as UTF-8",
                                "There is 3 fields in the Bottle definition",
                                "The record #2 holds characters that the handheld can not "
                                "show; they are stored as '?'",
                                "There was '3' bottles read from the CSV file",
                                "2 values were changed or left empty", "OK, that's done."}));
  // Counts cells, not characters: the appellation and the producer of record #2.
  EXPECT_EQ(result_.valuesChanged, 2);
  LoadedPdb pdb;
  loadPdb("cellar.pdb", pdb);
  ASSERT_EQ(pdb.cellar.bottles().size(), 3u);
  EXPECT_EQ(pdb.text(0, TextField::Appellation), "Ch\xE2teau");
  // Characters that Windows-1252 has become single bytes, so the two bytes C5 93 become 9C and the
  // three bytes E2 82 AC become 80.
  EXPECT_EQ(pdb.text(0, TextField::Producer), "\x9C" "uvre \x80");
  // The literal is split because d is a hexadecimal digit and would otherwise be read as part of
  // the escape before it.
  EXPECT_EQ(pdb.text(1, TextField::Appellation), "?\xF3" "d?");
  // One question mark stands for each character, not for each byte: six bytes of UTF-8 give two.
  EXPECT_EQ(pdb.text(1, TextField::Producer), "??");
}

TEST_F(ConversionTest, Utf8ExportStartsWithTheByteOrderMark) {
  Cellar bottles;
  addSampleBottle(bottles, "Ch\xE2teau \x80", 0);
  savePdb("cellar.pdb", bottles);
  request_.utf8Csv = true;
  ASSERT_TRUE(pdbToCsv("cellar.pdb"));
  // The row is written in UTF-8 here, so the note, which sampleRow gives with the single byte E9,
  // has to be replaced as well.
  Lines row = sampleRow("Ch\xC3\xA2teau \xE2\x82\xAC");
  row[17] = "fin \"\"bois\xC3\xA9\"\", long";
  EXPECT_EQ(read("cellar.txt"), "\xEF\xBB\xBF" + csvLine(names(kFrench)) + csvLine(row));
}

TEST_F(ConversionTest, OutputThatIsTheInputIsRefused) {
  write("cellar.pdb", "Quantite\r\n1\r\n");
  write("real.csv", "Quantite\r\n1\r\n");
  // The link gives the same file a second name, so comparing the paths as text would not be enough
  // to see that input and output are one.
  ASSERT_EQ(symlink(path("real.csv").c_str(), path("link.csv").c_str()), 0);
  const Lines kRefused = {"The output file is the input file"};

  // A CSV file named .pdb derives its own name.
  EXPECT_FALSE(csvToPdb("cellar.pdb"));
  EXPECT_EQ(sink_.lines, kRefused);
  EXPECT_FALSE(csvToPdb("real.csv", "link.csv"));
  EXPECT_EQ(sink_.lines, kRefused);
  EXPECT_FALSE(pdbToCsv("link.csv", "real.csv"));
  EXPECT_EQ(sink_.lines, kRefused);
  // Nothing is read: a missing input gives no message box.
  EXPECT_FALSE(csvToPdb("missing.pdb"));
  EXPECT_EQ(sink_.lines, kRefused);
  // Export derives a .txt name, so an input that already ends in .txt is its own output.
  EXPECT_FALSE(pdbToCsv("missing.txt"));
  EXPECT_EQ(sink_.lines, kRefused);

  EXPECT_TRUE(shown_.texts.empty());
  EXPECT_EQ(read("cellar.pdb"), "Quantite\r\n1\r\n");
  EXPECT_EQ(read("real.csv"), "Quantite\r\n1\r\n");
  // The folder holds just what the test put there, so a refusal leaves no temporary file behind.
  EXPECT_EQ(filesInFolder(), (Lines{"cellar.pdb", "link.csv", "real.csv"}));
}

TEST_F(ConversionTest, CsvToPdbFailures) {
  write("cellar.csv", "Quantite\r\n1\r\n");
  write("old.pdb", "old bytes");
  // Folders with file names make opening and creating fail with EISDIR, a failure that does not
  // depend on the rights of the user running the test.
  ASSERT_EQ(mkdir(path("folder.csv").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("folder.pdb").c_str(), 0755), 0);
  struct Case {
    const char* csv;
    const char* pdb;
    // How many output steps succeed before one fails; -1 sets no limit. For a database, 0 fails
    // the write itself and 1 lets it through and fails the commit.
    int64_t writeBudget;
    Lines lines;
    Lines shown;
  };
  // The input is read completely before the output is created, so failures of the output come
  // after these two lines.
  const Lines kRead = {"There is 1 fields in the Bottle definition",
                       "There was '1' bottles read from the CSV file"};
  auto then = [&](std::initializer_list<std::string> more) {
    Lines lines = kRead;
    lines.insert(lines.end(), more);
    return lines;
  };
  // The file's name and the system's reason, for an input as for an output.
  auto why = [this](const char* verb, const char* name, int error) {
    // The reason is taken from strerror when the test runs, so the expected text follows the
    // system's own wording.
    return std::string(verb) + " " + path(name) + ": " + std::strerror(error);
  };
  const Case cases[] = {
      {"", "", -1, {"The name for the CSV file is not set"}, {}},
      {"", "old.pdb", -1, {"The name for the CSV file is not set"}, {}},
      {"missing.csv", "new.pdb", -1, {why("Can't open", "missing.csv", ENOENT)},
       {"Can't open the CSV file"}},
      {"folder.csv", "new.pdb", -1, {why("Can't open", "folder.csv", EISDIR)},
       {"Can't open the CSV file"}},
      {"cellar.csv", "no/such/folder.pdb", -1,
       then({why("Can't create", "no/such/folder.pdb", ENOENT), "Can't create the PDB file"}), {}},
      {"cellar.csv", "folder.pdb", -1,
       then({why("Can't create", "folder.pdb", EISDIR), "Can't create the PDB file"}), {}},
      // The whole database is one write, then the commit.
      {"cellar.csv", "old.pdb", 0, then({"Error while writing the PDB file",
                                         "Can't create the PDB file"}), {}},
      {"cellar.csv", "old.pdb", 1, then({"Error while writing the PDB file",
                                         "Can't create the PDB file"}), {}},
  };
  for (const Case& c : cases) {
    // A run clears the log but not the recorded message boxes, so boxes from an earlier case would
    // be compared again.
    shown_.texts.clear();
    faults_.writes = c.writeBudget;
    EXPECT_FALSE(csvToPdb(c.csv, c.pdb)) << c.csv << " -> " << c.pdb;
    faults_ = OutputFaults();
    EXPECT_EQ(sink_.lines, c.lines) << c.csv << " -> " << c.pdb;
    EXPECT_EQ(shown_.texts, c.shown) << c.csv << " -> " << c.pdb;
    EXPECT_EQ(result_.exitStatus(), 1) << c.csv << " -> " << c.pdb;
  }
  // The old database survives a failure at the commit too, not only one at the write.
  EXPECT_EQ(read("old.pdb"), "old bytes");
  // Neither new.pdb nor a temporary file is left after any of the failures.
  EXPECT_EQ(filesInFolder(), (Lines{"cellar.csv", "folder.csv", "folder.pdb", "old.pdb"}));
}

TEST_F(ConversionTest, TooManyBottlesForOneDatabase) {
  std::string csv = "Quantite\r\n";
  // One more than 32767, the largest signed 16-bit number. A count of 32768 would read back as
  // -32768, which the export refuses in the count.pdb case below.
  for (int i = 0; i < 32768; ++i) csv += "1\r\n";
  write("cellar.csv", csv);
  EXPECT_FALSE(csvToPdb("cellar.csv"));
  EXPECT_EQ(sink_.lines, (Lines{"There is 1 fields in the Bottle definition",
                                "Too many bottles (32768) for a PDB file: at most 32767"}));
  EXPECT_FALSE(exists("cellar.pdb"));
}

TEST_F(ConversionTest, PdbToCsvFailures) {
  Cellar one;
  addSampleBottle(one, "Margaux", 1);
  savePdb("good.pdb", one);
  const std::string good = read("good.pdb");
  // Overwrites as many bytes as it is given, so the length and the later offsets stay the same and
  // only the patched field is wrong.
  auto patched = [&](size_t at, const std::string& bytes) {
    std::string copy = good;
    copy.replace(at, bytes.size(), bytes);
    return copy;
  };
  // The type is at byte 60, the creator at 64, the number of records at 76 and the offset of the
  // first record at 78.
  write("type.pdb", patched(60, "DATA"));
  write("creator.pdb", patched(64, "XXXX"));
  // The length is given because the text holds a zero byte, where a plain literal would end. The
  // bytes 80 00, high byte first, are -32768 as a signed 16-bit number.
  write("count.pdb", patched(76, std::string("\x80\x00", 2)));
  // The bytes 00 00 10 00 are 4096, which lies beyond the end of this small file.
  write("offset.pdb", patched(78, std::string("\x00\x00\x10\x00", 4)));
  // 40 bytes end inside the header, before the type could be checked.
  write("short.pdb", good.substr(0, 40));
  write("old.txt", "old text");
  ASSERT_EQ(mkdir(path("folder.pdb").c_str(), 0755), 0);
  ASSERT_EQ(mkdir(path("folder.txt").c_str(), 0755), 0);

  const std::string kAbort = "Error while reading from PDB file! Aborting";
  const std::string kCreate = "Error while creating CSV file! Aborting";
  auto why = [this](const char* verb, const char* name, int error) {
    return std::string(verb) + " " + path(name) + ": " + std::strerror(error);
  };
  struct Case {
    const char* pdb;
    const char* csv;
    int64_t writeBudget;
    Lines lines;
  };
  const Case cases[] = {
      {"", "old.txt", -1, {"The name for the PDB file is not set"}},
      {"missing.pdb", "old.txt", -1, {why("Can't open", "missing.pdb", ENOENT), kAbort}},
      {"folder.pdb", "old.txt", -1, {why("Can't open", "folder.pdb", EISDIR), kAbort}},
      {"short.pdb", "old.txt", -1, {"The PDB file is cut short: nothing is written", kAbort}},
      {"type.pdb", "old.txt", -1, {"The Type is not 'BOTL'", kAbort}},
      {"creator.pdb", "old.txt", -1, {"The creator ID is not 'VNRL'", kAbort}},
      {"count.pdb", "old.txt", -1, {"The number of records (-32768) is not right.", kAbort}},
      {"offset.pdb", "old.txt", -1, {"The offset of the record #1 (4096) is not right.", kAbort}},
      {"good.pdb", "folder.txt", -1,
       {why("Can't create", "folder.txt", EISDIR), "Can't open the CSV file", kCreate}},
      {"good.pdb", "no/such/folder.txt", -1,
       {why("Can't create", "no/such/folder.txt", ENOENT), "Can't open the CSV file", kCreate}},
      {"good.pdb", "old.txt", 0, {"Error while writing the CSV file", kCreate}},
      {"good.pdb", "old.txt", 1, {"Error while writing the CSV file", kCreate}},
  };
  for (const Case& c : cases) {
    faults_.writes = c.writeBudget;
    EXPECT_FALSE(pdbToCsv(c.pdb, c.csv)) << c.pdb << " -> " << c.csv;
    faults_ = OutputFaults();
    EXPECT_EQ(sink_.lines, c.lines) << c.pdb << " -> " << c.csv;
  }
  // All the cases that could open old.txt fail, so its text must be unchanged, including where a
  // write or the final step fails.
  EXPECT_EQ(read("old.txt"), "old text");
  // In this direction failures are only logged; a CSV file that can't be opened for import also
  // shows a box.
  EXPECT_TRUE(shown_.texts.empty());
  EXPECT_FALSE(exists("missing.txt"));
}

// What became of the records is counted for the exit status; records that
// were there but gave no bottle at all make the export fail.
TEST_F(ConversionTest, DamagedDatabasesTellWhatWasLeftOut) {
  Cellar two;
  addSampleBottle(two, "Margaux", 1);
  addSampleBottle(two, "Pauillac", 2);
  savePdb("good.pdb", two);
  const std::string good = read("good.pdb");
  auto offset = [&](size_t record) {
    size_t value = 0;
    // Entries in the record list take 8 bytes and start with the offset, high byte first: 00 00 01
    // 02 gives 258. The cast keeps a byte above 127 from turning negative and spoiling the sum.
    for (size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<uint8_t>(good[78 + 8 * record + i]);
    return value;
  };
  auto damaged = [&](std::initializer_list<std::pair<size_t, char>> bytes) {
    std::string copy = good;
    // Bytes are replaced in place. The first byte of a record is its version, and the fifth byte
    // of its list entry holds the flags, where the top bit marks it deleted; 80 and C0 both have
    // that bit.
    for (const auto& [at, byte] : bytes) copy[at] = byte;
    return copy;
  };
  const std::string kDone = "OK, all right.";
  const std::string kNothing = "No record of the PDB file could be read: nothing is written";
  struct Case {
    const char* label;
    std::string file;
    bool done;
    int32_t leftOut;
    Lines lines;
  };
  // A record cut short still gives its bottle but counts as left out. Deleted records do not
  // count, so a file of only deleted ones is exported as a header alone, while one unreadable
  // record and no bottle make the export fail.
  const Case cases[] = {
      {"second of another version", damaged({{offset(1), '\x02'}}), true, 1,
       {"The record #2 has version 2; it is left out", "There was '1' bottles dumped in CSV file",
        kDone}},
      {"last cut short", good.substr(0, good.size() - 3), true, 1,
       {"The record #2 is cut short", "There was '2' bottles dumped in CSV file", kDone}},
      {"every record unreadable", damaged({{offset(0), '\0'}, {offset(1), '\x07'}}), false, 2,
       {"The record #1 has version 0; it is left out",
        "The record #2 has version 7; it is left out", kNothing}},
      {"deleted and unreadable", damaged({{78 + 4, '\x80'}, {offset(1), '\0'}}), false, 1,
       {"The record #1 is marked deleted. Ignoring.",
        "The record #2 has version 0; it is left out", kNothing}},
      {"every record deleted", damaged({{78 + 4, '\x80'}, {78 + 8 + 4, '\xC0'}}), true, 0,
       {"The record #1 is marked deleted. Ignoring.", "The record #2 is marked deleted. Ignoring.",
        "There was '0' bottles dumped in CSV file", kDone}},
  };
  for (const Case& c : cases) {
    write("damaged.pdb", c.file);
    // Written again for each case, because a case that succeeds replaces it and a failing one must
    // find the old text to keep.
    write("old.txt", "old text");
    EXPECT_EQ(pdbToCsv("damaged.pdb", "old.txt"), c.done) << c.label;
    EXPECT_EQ(sink_.lines, c.lines) << c.label;
    EXPECT_EQ(result_.leftOut, c.leftOut) << c.label;
    EXPECT_EQ(result_.incomplete(), c.done && c.leftOut > 0) << c.label;
    EXPECT_EQ(result_.exitStatus(), !c.done ? 1 : c.leftOut > 0 ? 3 : 0) << c.label;
    if (!c.done) {
      EXPECT_EQ(read("old.txt"), "old text") << c.label;
    }
  }
  // Relies on the last case being the one where all records are deleted: its export succeeds, and
  // the first CR LF is also the end of the file.
  EXPECT_EQ(read("old.txt").find("\r\n"), read("old.txt").size() - 2) << "header only";
  // A sound file after the damaged ones shows that the counts start afresh with each run.
  ASSERT_TRUE(pdbToCsv("good.pdb", "old.txt"));
  EXPECT_FALSE(result_.incomplete());
  EXPECT_EQ(result_.exitStatus(), 0);
}

}  // namespace
