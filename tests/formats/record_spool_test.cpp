// Tests of the records set aside: a table imported and written through the spool gives the bytes and messages of one cellar holding all.
#include "formats/record_spool.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>

#include <algorithm>
#include <string>
#include <vector>

#include "captured_log.h"
#include "foundation/byte_output.h"
#include "formats/pdb_file.h"
#include "formats/table_import.h"
#include "platform/scratch_file.h"

namespace {

// Dates with slashes whose order only the last row tells (day first), texts
// that are decoded (so copied) and texts that stay in the bytes, events, and
// rows without a bottle between the others.
std::vector<std::vector<std::string>> table() {
  std::vector<std::vector<std::string>> rows = {
      {"Quantite", "Appelation", "Date d'achat", "Date0", "Note0", "Date1", "Note1", "Commentaire"}};
  for (int i = 0; i < 40; ++i) {
    const std::string n = std::to_string(i);
    rows.push_back({n, "Ch\xC3\xA2teau " + n, "0" + std::to_string(1 + i % 9) + "/03/2001",
                    "2002-05-0" + std::to_string(1 + i % 9), "ouvert " + n, "04/0" + std::to_string(1 + i % 9) + "/2003",
                    i % 3 == 0 ? "" : "bu", i % 5 == 0 ? "" : "note " + n});
    if (i % 7 == 0) rows.push_back({});
    if (i % 11 == 0) rows.push_back({"", "", "", ""});
  }
  rows.push_back({"1", "last", "25/12/2004"});
  return rows;
}

std::string csvOf(const std::vector<std::vector<std::string>>& rows) {
  std::string csv;
  for (const auto& row : rows) {
    for (size_t i = 0; i < row.size(); ++i) csv += (i > 0 ? "," : "") + row[i];
    csv += "\n";
  }
  return csv;
}

struct Written {
  bool ok = false;
  std::vector<std::string> lines;
  std::string pdb;
  uint32_t setAside = 0;
};

// Imports the table as CSV or as a sheet, through spool when given, and writes its database.
Written convert(bool asSheet, RecordSpool* spool) {
  CapturedLog log;
  Cellar cellar;
  TableImportReport report;
  const std::vector<std::vector<std::string>> rows = table();
  Written written;
  if (asSheet) {
    written.ok = importSheet(rows, French, cellar, log.log, report, nullptr, spool);
  } else {
    written.ok = importCsv(SharedBytes::copyOf(csvOf(rows)), French, cellar, log.log, report, nullptr, spool);
  }
  if (!written.ok) return written;
  ByteOutput out(written.pdb);
  written.ok = spool != nullptr ? writePdb(*spool, cellar, log.log, out) : writePdb(cellar, log.log, out);
  written.lines = log.lines();
  written.setAside = spool != nullptr ? spool->bottles() : 0;
  return written;
}

TEST(RecordSpool, ATableSetAsideGivesTheSameDatabaseAndMessages) {
  struct Case {
    const char* label;
    size_t bound;
    RecordSpool::Backing backing;
    SpoolFaults faults;
  };
  const Case cases[] = {
      {"every bottle aside, on a file", 0, RecordSpool::Backing::TemporaryFile, {}},
      {"every bottle aside, in memory", 0, RecordSpool::Backing::Memory, {}},
      {"a few bottles at a time", 300, RecordSpool::Backing::TemporaryFile, {}},
      {"the first folder refused", 300, RecordSpool::Backing::TemporaryFile, {1, -1}},
  };
  for (const bool asSheet : {false, true}) {
    const Written whole = convert(asSheet, nullptr);
    ASSERT_TRUE(whole.ok);
    // The slash dates wait for the end of the table, when bottles are already aside.
    ASSERT_NE(std::find(whole.lines.begin(), whole.lines.end(), "Dates written with slashes are read day first"),
              whole.lines.end());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.label) + (asSheet ? ", sheet" : ", CSV"));
      RecordSpool spool(c.bound, c.backing, {testing::TempDir(), testing::TempDir()}, c.faults);
      const Written aside = convert(asSheet, &spool);
      ASSERT_TRUE(aside.ok);
      EXPECT_GT(aside.setAside, 10u);
      EXPECT_EQ(aside.pdb, whole.pdb);
      EXPECT_EQ(aside.lines, whole.lines);
    }
  }
}

TEST(RecordSpool, AFailureLateInTheTableLeavesNothingAside) {
  std::string csv = csvOf(table());
  csv += "2,\"never closed\n";
  CapturedLog log;
  Cellar cellar;
  TableImportReport report;
  RecordSpool spool(0);
  EXPECT_FALSE(importCsv(SharedBytes::copyOf(csv), French, cellar, log.log, report, nullptr, &spool));
  EXPECT_EQ(spool.bottles(), 0u);
  EXPECT_TRUE(cellar.bottles().empty());
}

// No folder takes the file, or the one that does is full: the import stops,
// nothing waits in memory in its place.
TEST(RecordSpool, NoRoomForTheFileStopsTheImport) {
  const SpoolFaults faults[] = {{2, -1}, {0, 0}, {0, 2000}};
  for (const SpoolFaults& fault : faults) {
    SCOPED_TRACE(testing::Message() << "refused " << fault.refusedFolders << ", room " << fault.room);
    CapturedLog log;
    Cellar cellar;
    TableImportReport report;
    RecordSpool spool(300, RecordSpool::Backing::TemporaryFile, {testing::TempDir(), testing::TempDir()}, fault);
    EXPECT_FALSE(importCsv(SharedBytes::copyOf(csvOf(table())), French, cellar, log.log, report, nullptr, &spool));
    ASSERT_FALSE(log.lines().empty());
    EXPECT_EQ(log.lines().back(), "There is no room to set the records aside: nothing is written");
    EXPECT_EQ(spool.bottles(), 0u);
    EXPECT_TRUE(cellar.bottles().empty());
  }
}

TEST(SpoolFolders, TheOutputsFolderFirstUnlessTheOutputIsNoFileOfAFolder) {
  const std::string temporary = systemTemporaryFolder();
  const std::string folder = testing::TempDir() + "spool-folders";
  mkdir(folder.c_str(), 0700);
  const struct {
    std::string output;
    std::vector<std::string> folders;
  } cases[] = {
      {folder + "/out.pdb", {folder, temporary}},
      {"out.pdb", {".", temporary}},
      {folder + "/missing/out.pdb", {temporary}},
      {"", {temporary}},
      {"/dev/stdout", {temporary}},
      {"/dev/null", {temporary}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    EXPECT_EQ(spoolFolders(c.output), c.folders);
  }
  setenv("TMPDIR", folder.c_str(), 1);
  EXPECT_EQ(spoolFolders(""), std::vector<std::string>{folder});
  unsetenv("TMPDIR");
  EXPECT_EQ(spoolFolders(""), std::vector<std::string>{"/tmp"});
  rmdir(folder.c_str());
}

}  // namespace
