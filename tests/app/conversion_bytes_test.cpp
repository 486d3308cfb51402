// The conversion entry on bytes: the whole output and every message, and the exit status they give.
#include "app/conversion.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "front_end_stand_ins.h"
#include "foundation/log.h"

namespace {

using Lines = std::vector<std::string>;

// Keeps the low eight bits of each value, so -1 becomes FF. Values are given as integers because a
// literal with NULs in it would end at the first one when made a string.
std::string bytes(std::initializer_list<int> values) {
  std::string out;
  for (int v : values) out += static_cast<char>(v);
  return out;
}

// The header of every written database, for count records, and its record list.
std::string writtenHeader(int count, std::initializer_list<int> offsets) {
  // The name fills 32 bytes. With the rest the header takes 78 bytes, then 8 for each record and 2
  // at the end: a first record starts at 88 for one record, at 96 for two.
  std::string out = std::string("vinorelBottlesDB") + std::string(16, '\0');
  out += bytes({0x80, 0x00, 0x00, 0x00, 0x35, 0x22, 0x34, 0x91, 0x35, 0x22, 0x6E, 0x89});
  out += std::string(4, '\0') + bytes({0x00, 0x00, 0x00, 0x3C}) + std::string(8, '\0');
  // The count is stored high byte first, as are the offsets below.
  out += "BOTLVNRL" + std::string(8, '\0') + bytes({count >> 8, count & 0xFF});
  for (int offset : offsets) {
    // Only the two low bytes of the offset are filled in, so these databases must stay under 65536
    // bytes.
    out += bytes({0, 0, offset >> 8, offset & 0xFF, 0x40, 0, 0, 0});
  }
  return out + std::string(2, '\0');
}

// A bottle of quantity and appellation only: vintage 1900, every other text
// empty, no dates, no events.
std::string record(int quantity, const std::string& appellation) {
  // 0x076C is 1900. The 4 bytes here and the 20 NULs around the appellation make a record of 32
  // bytes for "Pauillac", whose 8 letters are the only part that varies in length.
  return bytes({1, quantity, 0x07, 0x6C}) + appellation + std::string(7, '\0') +
         std::string(4, '\0') + std::string(2, '\0') + std::string(2, '\0') +
         std::string(4, '\0') + std::string(1, '\0');
}

// 88 is the header's 78 bytes, one list entry of 8 and the 2 bytes after the list.
const std::string kPauillacPdb = writtenHeader(1, {88}) + record(2, "Pauillac");
// The second record starts at 128: 96 for the header and a list of two, and 32 for the first
// record.
const std::string kTwoPdb =
    writtenHeader(2, {96, 128}) + record(2, "Pauillac") + record(-1, "Saint-\xC9milion");

// Puts every cell in quotes, empty ones too, but doubles no quote inside a cell, so the cells
// given must hold none.
std::string csvLine(const Lines& cells, char separator = ',') {
  std::string line;
  for (size_t i = 0; i < cells.size(); ++i) {
    if (i > 0) line += separator;
    line += '"' + cells[i] + '"';
  }
  return line + "\r\n";
}
// These 18 names are in the order the export writes them. They hold no accents, so the same bytes
// are expected in Windows-1252 and in UTF-8.
const Lines kFrench = {"Quantite",     "Appelation",  "Cru",          "Type",
                       "Millesime",    "Contenance",  "Region",       "A boire des",
                       "A boire jusqu'a", "Appreciation", "Classe",   "Producteur",
                       "Cepage",       "Date d'achat", "Lieu d'achat", "Prix",
                       "Casier",       "Commentaire"};
const Lines kEnglish = {"Quantity",      "Appelation", "Blend",          "Type",
                        "Vintage",       "Capacity",   "Region",         "To drink from",
                        "To drink to",   "Rating",     "Classification", "Producer",
                        "Grape variety", "Purchase",   "Purchase by",    "Price",
                        "Rack",          "Note"};
// The 18 cells stand under the 18 header names. The vintage stays empty although record stores
// 1900: the export is expected to write that year as an empty cell.
Lines row(const std::string& quantity, const std::string& appellation) {
  Lines cells(18, "");
  cells[0] = quantity;
  cells[1] = appellation;
  return cells;
}

// The exit status is 0 for a complete run, 3 when the output is written but something was left out
// or changed, and 1 when nothing is written.
struct Case {
  const char* label;
  Direction direction;
  std::string input;
  ConversionRequest options;
  std::string output;  // what the output holds after the call
  Lines lines;
  int exitStatus;
};

TEST(Conversions, GiveTheWholeOutputAndEveryMessage) {
  const std::string kFormer = "former bytes";
  // Left at its defaults, which the cases below expect to give a French header, commas and
  // Windows-1252.
  const ConversionRequest french;
  ConversionRequest english;
  english.language = English;
  ConversionRequest utf8Semicolons;
  utf8Semicolons.utf8Csv = true;
  utf8Semicolons.csvSeparator = ';';
  const std::string kDumped = "OK, all right.";
  const std::string kDone = "OK, that's done.";
  const std::string kNoRecord = "No record of the PDB file could be read: nothing is written";
  std::string damaged = kPauillacPdb;
  // Byte 88 is the first of the only record, its version. With 2 in place of 1 the record is
  // refused, and no other is left to write.
  damaged[88] = '\x02';

  // Inputs are made so that the expected bytes can be reused. The row with 3 values for 2 fields
  // is dropped, which leaves kPauillacPdb; 255 does not fit and is stored as -1, which gives
  // kTwoPdb. Cutting 3 bytes removes only closing NULs, so the bottle still exports whole, while a
  // cut at 70 falls inside the 78-byte header.
  const Case cases[] = {
      {"CSV to PDB", Direction::CsvToPdb, "Quantite,Appelation\r\n2,Pauillac\r\n", french,
       kPauillacPdb,
       {"There is 2 fields in the Bottle definition",
        "There was '1' bottles read from the CSV file", kDone},
       0},
      {"header alone", Direction::CsvToPdb, "Quantite\r\n", french, writtenHeader(0, {}),
       {"There is 1 fields in the Bottle definition",
        "There was '0' bottles read from the CSV file", kDone},
       0},
      {"row left out", Direction::CsvToPdb,
       "Quantite,Appelation\r\n2,Pauillac\r\n3,Cahors,x\r\n", french, kPauillacPdb,
       {"There is 2 fields in the Bottle definition",
        "There is 3 values for the records #2 while waiting for 2",
        "There was '1' bottles read from the CSV file", "1 rows of the CSV file were left out",
        kDone},
       3},
      {"quantity changed", Direction::CsvToPdb,
       "Quantite,Appelation\r\n2,Pauillac\r\n255,Saint-\xC9milion\r\n", french, kTwoPdb,
       {"The CSV file is read as Windows-1252", "There is 2 fields in the Bottle definition",
        "The quantity '255' in the record #2 does not fit; -1 is stored",
        "There was '2' bottles read from the CSV file", "1 values were changed or left empty", kDone},
       3},
      {"empty CSV", Direction::CsvToPdb, "", french, kFormer,
       {"The CSV file is empty: nothing is written"}, 1},
      {"PDB to French CSV", Direction::PdbToCsv, kTwoPdb, french,
       csvLine(kFrench) + csvLine(row("2", "Pauillac")) + csvLine(row("-1", "Saint-\xC9milion")),
       {"There was '2' bottles dumped in CSV file", kDumped}, 0},
      {"PDB to English CSV", Direction::PdbToCsv, kPauillacPdb, english,
       csvLine(kEnglish) + csvLine(row("2", "Pauillac")),
       {"There was '1' bottles dumped in CSV file", kDumped}, 0},
      {"PDB to UTF-8 CSV with semicolons", Direction::PdbToCsv, kTwoPdb, utf8Semicolons,
       "\xEF\xBB\xBF" + csvLine(kFrench, ';') + csvLine(row("2", "Pauillac"), ';') +
           csvLine(row("-1", "Saint-\xC3\x89milion"), ';'),
       {"There was '2' bottles dumped in CSV file", kDumped}, 0},
      {"last record cut short", Direction::PdbToCsv, kTwoPdb.substr(0, kTwoPdb.size() - 3),
       french,
       csvLine(kFrench) + csvLine(row("2", "Pauillac")) + csvLine(row("-1", "Saint-\xC9milion")),
       {"The record #2 is cut short", "There was '2' bottles dumped in CSV file", kDumped}, 3},
      {"a record count of 0 before a record", Direction::PdbToCsv,
       writtenHeader(0, {}) + record(2, "Pauillac"), french, csvLine(kFrench),
       {"The PDB file holds 32 bytes after its record list; they are not read",
        "There was '0' bottles dumped in CSV file", kDumped},
       3},
      {"bytes after the last bottle", Direction::PdbToCsv, kTwoPdb + "xyz", french,
       csvLine(kFrench) + csvLine(row("2", "Pauillac")) + csvLine(row("-1", "Saint-\xC9milion")),
       {"The record #2 holds 3 bytes after its bottle; they are not read",
        "There was '2' bottles dumped in CSV file", kDumped},
       3},
      {"database cut short", Direction::PdbToCsv, kTwoPdb.substr(0, 70), french, kFormer,
       {"The PDB file is cut short: nothing is written", "Error while reading from PDB file! Aborting"}, 1},
      {"not a database", Direction::PdbToCsv, "Quantite\r\n", french, kFormer,
       {"The PDB file is cut short: nothing is written", "Error while reading from PDB file! Aborting"}, 1},
      {"no record readable", Direction::PdbToCsv, damaged, french, kFormer,
       {"The record #1 has version 2; it is left out", kNoRecord}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    RecordingSink sink;
    Log log(sink);
    // Status 3 is not a failure here: its output is written and compared like that of a complete
    // run.
    const bool fails = c.exitStatus == 1;
    // Output is appended to; a failure leaves what was there.
    std::string output = fails ? kFormer : "";
    // The cases are const and share their options, so the direction is set on a copy.
    ConversionRequest request = c.options;
    request.direction = c.direction;
    const ConversionResult result =
        convertBytes(request, SharedBytes::copyOf(c.input), log, output);
    EXPECT_EQ(output, c.output);
    // The whole list is compared, so an extra message, a missing one or a changed order fails the
    // case.
    EXPECT_EQ(sink.lines, c.lines);
    EXPECT_EQ(result.written, !fails);
    EXPECT_EQ(result.incomplete(), c.exitStatus == 3);
    EXPECT_EQ(result.exitStatus(), c.exitStatus);
  }
}

// Enough rows that every step reports on its way, not only at its end.
std::string manyRowsCsv(int rows) {
  std::string csv = "Quantite,Appelation\r\n";
  // The quantity stays between 0 and 89, which fits its byte, so no row gives a message about a
  // changed value. The number after the appellation makes the rows differ.
  for (int i = 0; i < rows; ++i) csv += std::to_string(i % 90) + ",Pauillac " + std::to_string(i) + "\r\n";
  return csv;
}

// What a run told its progress callback.
std::vector<Progress> progressOf(ConversionRequest request, const std::string& input,
                                 std::string& output) {
  // The callback holds a reference to this list, so it must outlive the conversion. The request is
  // taken by value, so the caller's own keeps no callback to it.
  std::vector<Progress> told;
  request.progress = [&told](Progress progress) { told.push_back(progress); };
  RecordingSink sink;
  Log log(sink);
  convertBytes(request, SharedBytes::copyOf(input), log, output);
  return told;
}

TEST(ConversionBytes, ProgressGrowsStepByStepToTheTotalOfEachDirection) {
  ConversionRequest toPdb;
  std::string pdb;
  const std::vector<Progress> imported = progressOf(toPdb, manyRowsCsv(20000), pdb);
  ConversionRequest toCsv;
  toCsv.direction = Direction::PdbToCsv;
  std::string csv;
  // The database just written is the input here, so the import has to run first; both directions
  // then work on the same 20000 bottles.
  const std::vector<Progress> exported = progressOf(toCsv, pdb, csv);
  for (const std::vector<Progress>* told : {&imported, &exported}) {
    SCOPED_TRACE(told == &imported ? "CSV to PDB" : "PDB to CSV");
    // Some steps on the way, not one call a row.
    ASSERT_GE(told->size(), 16u);
    // The bound comes from the meter and not from the rows, so reporting once a row would break it
    // when the rows are many.
    EXPECT_LE(told->size(), 2u * ProgressMeter::kCalls + 2);
    for (size_t i = 0; i < told->size(); ++i) {
      EXPECT_EQ((*told)[i].total, ProgressMeter::kTotal);
      if (i > 0) {
        // Strictly greater: a call that repeats the last value is a failure too.
        EXPECT_GT((*told)[i].done, (*told)[i - 1].done) << i;
      }
    }
    // The last call must be the total itself, so that a progress bar ends full.
    EXPECT_EQ(told->back().done, ProgressMeter::kTotal);
    // Told all the way, not jumping from early to the end.
    EXPECT_GE((*told)[told->size() - 2].done, ProgressMeter::kTotal * 9 / 10);
  }
}

TEST(ConversionBytes, ProgressOfAFailedRunNeverReachesTheTotal) {
  // The open quote is in the last row, so the run fails only after 20000 good rows, when much
  // progress may already have been told.
  std::string csv = manyRowsCsv(20000) + "1,\"never closed\r\n";
  std::string output;
  const std::vector<Progress> told = progressOf(ConversionRequest(), csv, output);
  // Without this, a run that told nothing would pass the loop below unchecked.
  EXPECT_FALSE(told.empty());
  for (const Progress& progress : told) EXPECT_LT(progress.done, progress.total);
}

}  // namespace
