// Both conversions when any write of the output fails, and when a path is bad: the user's files stay as they were.
#include <dirent.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "../foundation/scratch_folder.h"
#include "../test_bytes.h"
#include "app/conversion.h"
#include "front_end_stand_ins.h"
#include "foundation/log.h"
#include "foundation/output_file.h"

namespace {

// Four bottles, two with dated notes.
constexpr char kCellarCsv[] =
    "\"Quantite\",\"Appelation\",\"Millesime\",\"Date d'achat\",\"Commentaire\",\"Date0\","
    "\"Note0\"\r\n"
    "\"6\",\"Pauillac\",\"1995\",\"12-03-1998\",\"Belle robe\",\"01-02-2003\",\"Ouverte\"\r\n"
    "\"12\",\"Saint-\xC9milion\",\"2005\",\"\",\"\",\"\",\"\"\r\n"
    "\"1\",\"Chablis\",\"2018\",\"02-05-2019\",\"Min\xE9ral, vif\",\"03-04-2021\",\"Encore jeune\"\r\n"
    "\"3\",\"Bandol\",\"2010\",\"\",\"\",\"\",\"\"\r\n";
// Laid at the output path before a run. After a run that must fail, reading the same bytes back
// shows that the file was neither truncated nor replaced.
constexpr char kOldBytes[] = "the user's former file\n";

// Gives each test a fresh scratch folder holding cellar.csv and a cellar.pdb converted from it, so
// both directions have an input that is known to be good. The log lines go to sink_ and the
// messages for the user to shown_, and the checks compare the two separately.
class WriteFailure : public ::testing::Test {
 protected:
  void SetUp() override {
    writeFile(path("cellar.csv"), kCellarCsv);
    // A PDB input made by a run that nothing disturbs.
    ASSERT_TRUE(run(Direction::CsvToPdb, path("cellar.csv"), path("cellar.pdb")));
    // The setup run has logged its own success; its lines are dropped so that they can't satisfy a
    // later check.
    sink_.lines.clear();
  }
  std::string path(const std::string& name) const { return folder_.file(name); }

  // An ASSERT returns from this helper alone: after a failed open the caller goes on, with the
  // test already marked as failed.
  static void writeFile(const std::string& file, const std::string& bytes) {
    FILE* out = std::fopen(file.c_str(), "wb");
    ASSERT_NE(out, nullptr) << file;
    EXPECT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), out), bytes.size());
    EXPECT_EQ(std::fclose(out), 0);
  }
  // Empty for a missing file.
  static std::string readFile(const std::string& file) { return readWholeFile(file); }
  // A set, because readdir gives the names in no fixed order and the checks compare the folder
  // before and after a run. Hidden names are included, but the listing does not go down into
  // subfolders. A folder that can't be opened gives an empty set.
  std::set<std::string> folderEntries() const {
    std::set<std::string> names;
    DIR* dir = opendir(folder_.path().c_str());
    if (dir == nullptr) return names;
    while (const dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name != "." && name != "..") names.insert(name);
    }
    closedir(dir);
    return names;
  }

  bool run(Direction direction, const std::string& input, const std::string& output,
           const OutputFaults& faults = {}) {
    ConversionRequest request;
    request.direction = direction;
    request.inputPath = input;
    request.outputPath = output;
    // The scope object must be alive while convertFiles works and ends with this call, so each run
    // is given its own faults. The default argument is a run without any.
    const OutputFaultScope scope(faults);
    return convertFiles(request, log_, shown_.show()).written;
  }

  std::vector<std::string> lastLines(size_t n) const {
    // Asking for more lines than there are gives the lines there are: with one line logged and n =
    // 2 the result has one entry, and the comparison with two expected lines fails instead of
    // reading before the start. The count is signed because it is subtracted from an iterator.
    const auto count = static_cast<std::ptrdiff_t>(std::min(n, sink_.lines.size()));
    return std::vector<std::string>(sink_.lines.end() - count, sink_.lines.end());
  }
  bool logged(const std::string& line) const {
    return std::find(sink_.lines.begin(), sink_.lines.end(), line) != sink_.lines.end();
  }

  // Lets the first N writes through and fails the rest, for N = 0, 1, 2...
  // until the command gets through.
  void failEveryWriteInTurn(Direction direction, const std::string& input, const std::string& output,
                            bool oldOutputExists, const std::vector<std::string>& errorLines,
                            const std::string& successLine) {
    // This undisturbed run supplies the reference bytes. Its output is then removed, so that the
    // loop starts either from no file or from the former file alone.
    ASSERT_TRUE(run(direction, input, output));
    const std::string expected = readFile(output);
    ASSERT_EQ(unlink(output.c_str()), 0);
    if (oldOutputExists) writeFile(output, kOldBytes);
    // Taken once the former file is in place, so the output's name is in this set exactly when
    // oldOutputExists.
    const std::set<std::string> before = folderEntries();

    int64_t budget = 0;
    // At the break, budget equals the number of runs that failed: when budgets 0 and 1 fail and 2
    // gets through, it is 2. The output needs no reset between turns, since a failed run has to
    // leave it as it was.
    for (;; ++budget) {
      // Ends the loop if the command keeps failing whatever the budget, which would otherwise hang
      // the test.
      ASSERT_LT(budget, 100000) << "the command never got through";
      OutputFaults faults;
      faults.writes = budget;
      const bool done = run(direction, input, output, faults);
      if (done) break;
      SCOPED_TRACE("write budget " + std::to_string(budget));
      // The undisturbed run ended with this same line, so the check holds only if a run starts
      // with a fresh log.
      EXPECT_FALSE(logged(successLine));
      // The writer's line, then the command's, last of all.
      EXPECT_EQ(lastLines(errorLines.size()), errorLines);
      if (oldOutputExists) {
        EXPECT_EQ(readFile(output), kOldBytes);
      } else {
        EXPECT_NE(access(output.c_str(), F_OK), 0) << "a failed run left an output file";
      }
      EXPECT_EQ(folderEntries(), before) << "a temporary file was left behind";
    }
    // At least the write of the output and its commit failed in turn, and
    // the run that got through wrote what an undisturbed run writes.
    EXPECT_GE(budget, 2);
    EXPECT_EQ(sink_.lines.back(), successLine);
    EXPECT_EQ(readFile(output), expected);
    std::set<std::string> after = before;
    // Cuts the folder's path and the slash after it, leaving the bare name: "out.pdb" from the
    // path of out.pdb. Where a former file existed the name is already in the set and the insert
    // changes nothing.
    after.insert(output.substr(folder_.path().size() + 1));
    EXPECT_EQ(folderEntries(), after);
  }

  RecordingSink sink_;
  Log log_{sink_};
  ShownMessages shown_;
  ScratchFolder folder_;
};

TEST_F(WriteFailure, PdbWriterKeepsTheOldFileAtEveryFailedWrite) {
  // The second pass finds the out.pdb that the first one left. That does no harm: the helper
  // overwrites it with its undisturbed run and deletes it before the loop of failures.
  for (const bool oldOutputExists : {true, false}) {
    SCOPED_TRACE(oldOutputExists ? "over a former file" : "no former file");
    failEveryWriteInTurn(Direction::CsvToPdb, path("cellar.csv"), path("out.pdb"), oldOutputExists,
                         {"Error while writing the PDB file", "Can't create the PDB file"},
                         "OK, that's done.");
  }
}

TEST_F(WriteFailure, CsvWriterKeepsTheOldFileAtEveryFailedWrite) {
  for (const bool oldOutputExists : {true, false}) {
    SCOPED_TRACE(oldOutputExists ? "over a former file" : "no former file");
    // Takes the cellar.pdb of SetUp as its input, so this direction depends on the other one
    // working when nothing disturbs it.
    failEveryWriteInTurn(Direction::PdbToCsv, path("cellar.pdb"), path("out.csv"), oldOutputExists,
                         {"Error while writing the CSV file", "Error while creating CSV file! Aborting"},
                         "OK, all right.");
  }
}

// What a case makes before its run, named by its `made`.
enum class Made { Folder, ReadOnlyFile, LinkLoop };

// One refused conversion: what to put in the folder, the run to make and what must be told. The
// kind comes last with a default, so that the rows which make a folder, or nothing, can leave it
// out.
struct BadPathCase {
  const char* what;
  Direction direction;
  const char* made;    // made for the case (a folder unless said), or null
  const char* input;   // relative to the test folder
  const char* output;  // relative to the test folder
  std::vector<std::string> logTail;  // the last lines of the log
  const char* message;               // shown to the user, or null
  Made kind = Made::Folder;
};

TEST_F(WriteFailure, BadPathsAreRefusedWithAMessageAndNothingWritten) {
  // The file's name and the system's reason; the box says the rest.
  auto notOpened = [this](const char* name, int error) {
    return std::vector<std::string>{"Can't open " + path(name) + ": " + std::strerror(error)};
  };
  const std::vector<std::string> pdbNotRead = {"Error while reading from PDB file! Aborting"};
  const std::vector<std::string> pdbNotCreated = {"Can't create the PDB file"};
  // The order counts: the line about opening the file is logged before the command's own closing
  // line.
  const std::vector<std::string> csvNotCreated = {"Can't open the CSV file",
                                                  "Error while creating CSV file! Aborting"};
  const std::vector<std::string> sameFile = {"The output file is the input file"};
  const std::string loop = "can not be followed: " + std::string(std::strerror(ELOOP));
  // The rows share one scratch folder. Names such as folder.csv can serve twice because a made
  // folder is removed at the end of its case; the read-only files and the links stay, so their
  // names must differ from row to row.
  const BadPathCase cases[] = {
      {"CSV input missing", Direction::CsvToPdb, nullptr, "missing.csv", "out.pdb",
       notOpened("missing.csv", ENOENT), "Can't open the CSV file"},
      {"CSV input is a folder", Direction::CsvToPdb, "folder.csv", "folder.csv",
       "out.pdb", notOpened("folder.csv", EISDIR), "Can't open the CSV file"},
      {"PDB output folder missing", Direction::CsvToPdb, nullptr, "cellar.csv", "nowhere/out.pdb",
       pdbNotCreated, nullptr},
      {"PDB output is a folder", Direction::CsvToPdb, "folder.pdb", "cellar.csv",
       "folder.pdb", pdbNotCreated, nullptr},
      {"PDB output is the input", Direction::CsvToPdb, nullptr, "cellar.csv", "cellar.csv", sameFile,
       nullptr},
      {"PDB input missing", Direction::PdbToCsv, nullptr, "missing.pdb", "out.csv", pdbNotRead, nullptr},
      {"PDB input is a folder", Direction::PdbToCsv, "folder.pdb", "folder.pdb",
       "out.csv", pdbNotRead, nullptr},
      {"CSV output folder missing", Direction::PdbToCsv, nullptr, "cellar.pdb", "nowhere/out.csv",
       csvNotCreated, nullptr},
      {"CSV output is a folder", Direction::PdbToCsv, "folder.csv", "cellar.pdb",
       "folder.csv", csvNotCreated, nullptr},
      {"CSV output is the input", Direction::PdbToCsv, nullptr, "cellar.pdb", "cellar.pdb", sameFile,
       nullptr},
      {"PDB output read-only", Direction::CsvToPdb, "old.pdb", "cellar.csv", "old.pdb",
       {"The file " + path("old.pdb") + " is read-only: nothing is written", "Can't create the PDB file"},
       nullptr, Made::ReadOnlyFile},
      {"CSV output read-only", Direction::PdbToCsv, "old.csv", "cellar.pdb", "old.csv",
       {"The file " + path("old.csv") + " is read-only: nothing is written", "Can't open the CSV file",
        "Error while creating CSV file! Aborting"},
       nullptr, Made::ReadOnlyFile},
      {"PDB output a loop of links", Direction::CsvToPdb, "loop.pdb", "cellar.csv", "loop.pdb",
       {"The link " + path("loop.pdb") + " " + loop, "Can't create the PDB file"}, nullptr, Made::LinkLoop},
      {"CSV output a loop of links", Direction::PdbToCsv, "loop.csv", "cellar.pdb", "loop.csv",
       {"The link " + path("loop.csv") + " " + loop, "Can't open the CSV file",
        "Error while creating CSV file! Aborting"},
       nullptr, Made::LinkLoop},
  };
  const std::string csvBytes = readFile(path("cellar.csv"));
  const std::string pdbBytes = readFile(path("cellar.pdb"));
  for (const BadPathCase& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.made != nullptr) {
      switch (c.kind) {
        case Made::Folder:
          ASSERT_EQ(mkdir(path(c.made).c_str(), 0755), 0);
          break;
        case Made::ReadOnlyFile:
          writeFile(path(c.made), kOldBytes);
          // The mode is changed after the bytes are written, as the file could not be opened for
          // writing by an ordinary user once it is read-only.
          ASSERT_EQ(chmod(path(c.made).c_str(), 0444), 0);
          break;
        case Made::LinkLoop:
          // The target is the link's own name, and a relative target is looked up in the folder of
          // the link: loop.pdb points to loop.pdb, so following it ends in ELOOP.
          ASSERT_EQ(symlink(c.made, path(c.made).c_str()), 0);
          break;
      }
    }
    // Taken after the case's folder, file or link is made, so that it counts as already there.
    const std::set<std::string> before = folderEntries();
    // The messages are compared as a whole list below, so those of the case before must go.
    shown_.texts.clear();

    EXPECT_FALSE(run(c.direction, path(c.input), path(c.output)));

    if (c.logTail.empty()) {
      EXPECT_TRUE(sink_.lines.empty());
    } else {
      EXPECT_EQ(lastLines(c.logTail.size()), c.logTail);
    }
    if (c.message != nullptr) {
      EXPECT_EQ(shown_.texts, std::vector<std::string>{c.message});
    } else {
      EXPECT_TRUE(shown_.texts.empty());
    }
    EXPECT_EQ(folderEntries(), before);
    // Both inputs are read back after every case. This matters most where the output is the input:
    // opening it for writing would have emptied the user's only copy.
    EXPECT_EQ(readFile(path("cellar.csv")), csvBytes);
    EXPECT_EQ(readFile(path("cellar.pdb")), pdbBytes);
    if (c.made != nullptr && c.kind == Made::Folder) {
      // rmdir refuses a folder that is not empty, which catches a file left inside it that
      // folderEntries does not see. It also frees the name for a later row.
      EXPECT_EQ(rmdir(path(c.made).c_str()), 0) << "something was written into the folder";
    }
    if (c.kind == Made::ReadOnlyFile) {
      EXPECT_EQ(readFile(path(c.made)), kOldBytes);
    }
  }
}

// Where the file system keeps no modes (FAT), the file is still written;
// replacing one says that its mode was lost, and still succeeds.
TEST_F(WriteFailure, AModeThatCanNotBeKeptIsTold) {
  OutputFaults fat;
  fat.modesRefused = true;
  const struct {
    Direction direction;
    const char* input;
    const char* output;
    const char* successLine;
  } cases[] = {{Direction::CsvToPdb, "cellar.csv", "out.pdb", "OK, that's done."},
               {Direction::PdbToCsv, "cellar.pdb", "out.csv", "OK, all right."}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.output);
    // The first run makes a new file, which has no earlier mode to lose, so the line must be
    // absent. Former bytes are then put in its place, and the same run, now a replacement, must
    // log it.
    ASSERT_TRUE(run(c.direction, path(c.input), path(c.output), fat));
    EXPECT_FALSE(logged("The mode of " + path(c.output) + " could not be kept")) << "a new file";
    const std::string written = readFile(path(c.output));
    writeFile(path(c.output), kOldBytes);
    ASSERT_TRUE(run(c.direction, path(c.input), path(c.output), fat));
    EXPECT_TRUE(logged("The mode of " + path(c.output) + " could not be kept"));
    EXPECT_EQ(sink_.lines.back(), c.successLine);
    // The lost mode must not affect the content: the replacement has the same bytes as the new
    // file had.
    EXPECT_EQ(readFile(path(c.output)), written);
  }
}

TEST_F(WriteFailure, UnreadableInputIsRefusedWithAMessageAndNothingWritten) {
  // Permission bits do not stop root from reading, so under root the runs would succeed and the
  // test would prove nothing.
  if (geteuid() == 0) GTEST_SKIP() << "root reads every file";
  ASSERT_EQ(std::rename(path("cellar.csv").c_str(), path("locked.csv").c_str()), 0);
  ASSERT_EQ(chmod(path("locked.csv").c_str(), 0), 0);
  ASSERT_EQ(std::rename(path("cellar.pdb").c_str(), path("locked.pdb").c_str()), 0);
  ASSERT_EQ(chmod(path("locked.pdb").c_str(), 0), 0);
  // Listed after the renames and the mode changes: the two locked files are the whole content that
  // must remain after both runs.
  const std::set<std::string> before = folderEntries();

  EXPECT_FALSE(run(Direction::CsvToPdb, path("locked.csv"), path("out.pdb")));
  EXPECT_TRUE(sink_.lines.empty());
  EXPECT_EQ(shown_.texts, std::vector<std::string>{"Can't open the CSV file"});

  EXPECT_FALSE(run(Direction::PdbToCsv, path("locked.pdb"), path("out.csv")));
  // Stops the test here if nothing was logged, since back() on an empty vector is undefined.
  ASSERT_FALSE(sink_.lines.empty());
  EXPECT_EQ(sink_.lines.back(), "Error while reading from PDB file! Aborting");
  EXPECT_EQ(folderEntries(), before);
}

}  // namespace
