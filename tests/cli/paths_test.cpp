// End to end: exit status 3, streams as outputs, inputs that would block, log lines on a UTF-8 terminal, and runs killed over an existing output.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <string>

#include "cli_runner.h"
#include "foundation/log.h"
#include "foundation/temporary_files.h"
#include "formats/csv_export.h"
#include "formats/pdb_file.h"
#include "model/cellar.h"
#include "tools/cellar_generator.h"

namespace {

using cli::Lines;
using cli::readFile;
using cli::runCli;
using cli::writeFile;

// Runs the command line tool as a separate process and checks what a caller sees of it: exit
// status, the two streams, and the files left in the folder. The CliPaths fixture first converts
// this small CSV into a database and back, and its tests compare later runs with those two
// results. The interruption test stands apart: it generates a large cellar, starts the tool itself
// with fork and exec, and signals it after growing delays. Folder listings matter as much as
// contents, since a stray temporary file is a failure too.
const std::string kCsv =
    "Quantite,Appelation,Commentaire\r\n"
    "6,Margaux,d\xE9" "c.\r\n"
    "3,Pauillac,boire vite\r\n";

// The -A option lists hidden names as well, so temporary files that start with a dot show up. ls
// writes one sorted name per line into a pipe, and the loop relies on the newline after each name
// to move on.
Lines namesIn(const std::string& folder) {
  const cli::Result listing = cli::runProgram("ls", {"-A", folder});
  Lines names;
  for (size_t start = 0; start < listing.out.size();) {
    const size_t end = listing.out.find('\n', start);
    names.push_back(listing.out.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// The log lines of a stream, without their "HH:MM:SS: " prefix.
Lines messagesOf(const std::string& stream) {
  Lines lines;
  for (size_t start = 0; start < stream.size();) {
    const size_t end = stream.find('\n', start);
    // The prefix is 10 characters long, so "09:30:00: OK, all right." gives "OK, all right."; a
    // line must have at least that length.
    lines.push_back(stream.substr(start + 10, end - start - 10));
    start = end + 1;
  }
  return lines;
}

// Each test gets a new fixture object, so a test may damage or add files in its folder without
// touching the others.
class CliPaths : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running, so the tests can count on both
  // reference results being filled.
  void SetUp() override {
    writeFile(folder_ / "cellar.csv", kCsv);
    ASSERT_EQ(runCli({"csv2pdb", folder_ / "cellar.csv", folder_ / "cellar.pdb"}).exitCode, 0);
    pdb_ = readFile(folder_ / "cellar.pdb");
    const cli::Result csv = runCli({"pdb2csv", folder_ / "cellar.pdb", folder_ / "cellar.txt"});
    ASSERT_EQ(csv.exitCode, 0);
    exported_ = readFile(folder_ / "cellar.txt");
  }

  cli::ScratchFolder folder_;
  // The bytes of the database made from kCsv, with two records; also the raw material for the
  // damaged copies.
  std::string pdb_;
  // The CSV that pdb2csv writes for that database, the reference for the other ways to name an
  // output.
  std::string exported_;
};

TEST_F(CliPaths, LeftOutRecordsExitWithThree) {
  const std::string kNothing = "No record of the PDB file could be read: nothing is written";
  std::string otherVersion = pdb_;
  size_t second = 0;  // the second record's offset
  // A PDB header takes 78 bytes and each record entry 8, so the second entry starts at 86 with a
  // big-endian offset: 00 00 00 C8 gives 200. The cast to uint8_t matters where char is signed, as
  // a byte from 80 up would otherwise set all the higher bits.
  for (size_t at = 86; at < 90; ++at) second = second << 8 | static_cast<uint8_t>(pdb_[at]);
  otherVersion[second] = '\x02';
  std::string noneReadable = otherVersion;
  // The first record starts after the header, two entries and a gap of 2 bytes: 78 + 2 * 8 + 2 =
  // 96. This copy already has the second record changed, so none is left to read.
  noneReadable[80 + 2 * 8] = '\x00';  // the first record's version
  struct Case {
    const char* label;
    std::string file;
    int exitCode;
    std::string lastLine;
  };
  // The cut takes its 10 bytes from the end, where the last record lies, so one record is lost and
  // the other still written. Exit 3 keeps the success line as its last message; only exit 1 ends
  // with another.
  const Case cases[] = {
      {"whole", pdb_, 0, "OK, all right."},
      {"cut by 10 bytes", pdb_.substr(0, pdb_.size() - 10), 3, "OK, all right."},
      {"a record of another version", otherVersion, 3, "OK, all right."},
      {"no record readable", noneReadable, 1, kNothing},
  };
  for (const Case& c : cases) {
    writeFile(folder_ / "damaged.pdb", c.file);
    // The old content lets the case with exit 1 show that a refused run leaves the existing output
    // alone.
    writeFile(folder_ / "out.txt", "old");
    const cli::Result run = runCli({"pdb2csv", folder_ / "damaged.pdb", folder_ / "out.txt"});
    EXPECT_EQ(run.exitCode, c.exitCode) << c.label;
    ASSERT_FALSE(run.messages.empty()) << c.label;
    EXPECT_EQ(run.messages.back(), c.lastLine) << c.label;
    if (c.exitCode == 1) {
      EXPECT_EQ(readFile(folder_ / "out.txt"), "old") << c.label;
    }
  }
  EXPECT_NE(runCli({"--help"}).out.find("3 when the file was written but rows or records were left out"),
            std::string::npos);
}

TEST_F(CliPaths, DashIsTheStandardOutputAndTheLogMovesToStandardError) {
  const cli::Result csv = runCli({"pdb2csv", folder_ / "cellar.pdb", "-"});
  EXPECT_EQ(csv.exitCode, 0);
  // Comparing the whole stream shows that no log line is mixed into the data.
  EXPECT_EQ(csv.out, exported_);
  EXPECT_EQ(messagesOf(csv.err), (Lines{"There was '2' bottles dumped in CSV file", "OK, all right."}));
  const cli::Result pdb = runCli({"csv2pdb", folder_ / "cellar.csv", "-"});
  EXPECT_EQ(pdb.exitCode, 0);
  EXPECT_EQ(pdb.out, pdb_);
  EXPECT_FALSE(cli::exists(folder_ / "-"));
}

// The shell opens journal.txt for appending; reopening /dev/stdout by name
// and renaming over it would destroy what it held. Whatever the name, the
// file that the standard output is gets written in place, and the log moves
// to the standard error.
TEST_F(CliPaths, StreamNamesAppendToWhatTheShellOpened) {
  ASSERT_EQ(symlink("/dev/stdout", (folder_ / "out-link").c_str()), 0);
  // exec: $$ is then the tool's own process.
  for (const std::string name : {"/dev/stdout", "/proc/self/fd/1", "/dev/fd/1", "/dev//stdout", "//dev/stdout",
                                 "/dev/./stdout", "/proc/thread-self/fd/1", "/proc/$$/fd/1",
                                 "\"$3\"", "\"$2\""}) {
    // Written anew for each name, since every run appends and the expected text holds a single
    // export.
    writeFile(folder_ / "journal.txt", "earlier lines\n");
    // In the script $0 is the tool, $1 the database, $2 the journal and $3 the symbolic link. The
    // name is pasted in unquoted so that the shell expands $$, and the last two cases pass the
    // link and the journal's own path.
    const cli::Result run = cli::runProgram(
        "sh", {"-c", "exec \"$0\" pdb2csv \"$1\" " + name + " >> \"$2\"", cli::kCli, folder_ / "cellar.pdb",
               folder_ / "journal.txt", folder_ / "out-link"});
    EXPECT_EQ(run.exitCode, 0) << name;
    EXPECT_EQ(readFile(folder_ / "journal.txt"), "earlier lines\n" + exported_) << name;
    ASSERT_FALSE(run.err.empty()) << name;
    EXPECT_EQ(messagesOf(run.err).back(), "OK, all right.") << name;
  }
  // The link and the journal are still there and nothing was added, so no run left a temporary
  // file behind.
  EXPECT_EQ(namesIn(folder_.path()), (Lines{"cellar.csv", "cellar.pdb", "cellar.txt", "journal.txt", "out-link"}));
}

TEST_F(CliPaths, FifoInputIsRefusedAtOnce) {
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here; the tool has
  // to refuse it without waiting.
  ASSERT_EQ(mkfifo((folder_ / "f.csv").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((folder_ / "f.pdb").c_str(), 0600), 0);
  // timeout's 124 would tell a hang.
  const cli::Result csv =
      cli::runProgram("timeout", {"10", cli::kCli, "csv2pdb", folder_ / "f.csv", folder_ / "x.pdb"});
  EXPECT_EQ(csv.exitCode, 1);
  EXPECT_EQ(csv.err, "Can't open the CSV file\n");
  const cli::Result pdb =
      cli::runProgram("timeout", {"10", cli::kCli, "pdb2csv", folder_ / "f.pdb", folder_ / "x.txt"});
  EXPECT_EQ(pdb.exitCode, 1);
  // strerror supplies the text because its wording depends on the platform. This refusal comes
  // through the log, while the CSV one above is a bare line on the standard error.
  EXPECT_EQ(pdb.messages, (Lines{"Can't open " + (folder_ / "f.pdb") + ": " + std::strerror(ENODEV),
                                 "Error while reading from PDB file! Aborting"}));
  EXPECT_FALSE(cli::exists(folder_ / "x.pdb"));
  EXPECT_FALSE(cli::exists(folder_ / "x.txt"));
}

TEST_F(CliPaths, LogLinesFollowTheTerminalsCharacterSet) {
  writeFile(folder_ / "odd.csv", "Quantite,d\xE9" "c.\r\n6,\r\n");
  // The same heading is shown in two ways: E9 becomes C3 A9 for a UTF-8 locale and stays one byte
  // in the C locale. The ignored column does not count as a loss, so the exit status stays 0.
  const struct {
    const char* locale;
    std::string shown;
  } cases[] = {
      {"C.UTF-8", "The column 'd\xC3\xA9" "c.' can not be found. Ignoring."},
      {"C", "The column 'd\xE9" "c.' can not be found. Ignoring."},
  };
  for (const auto& c : cases) {
    cli::Options options;
    options.environment = {{"LC_ALL", c.locale}};
    const cli::Result run = runCli({"csv2pdb", folder_ / "odd.csv", folder_ / "odd.pdb"}, options);
    EXPECT_EQ(run.exitCode, 0) << c.locale;
    ASSERT_GE(run.messages.size(), 2u);
    EXPECT_EQ(run.messages[0], "The CSV file is read as Windows-1252") << c.locale;
    EXPECT_EQ(run.messages[1], c.shown) << c.locale;

    const cli::Result csv =
        runCli({"pdb2csv", folder_ / "cellar.pdb", folder_ / "again.txt"}, options);
    EXPECT_EQ(csv.exitCode, 0);
    EXPECT_EQ(readFile(folder_ / "again.txt"), exported_) << "files keep the handheld's bytes";
  }
}

class DiscardingSink : public LogSink {
 public:
  void add(const LogEntry&) override {}
  void clear() override {}
};

// A run killed at any moment leaves the old output or the whole new one, and
// nothing else but what SIGKILL in the instant before the rename must leave.
TEST(CliInterrupted, KilledRunsLeaveTheOldOutputAndNoLeftover) {
  cli::ScratchFolder folder;
  {
    Cellar cellar;
    // A cellar of kMaxRecords makes the runs long enough for some of the signals to land before
    // the output is replaced.
    makeCellar(cellar, kMaxRecords, 11);
    DiscardingSink discarded;
    Log log(discarded);
    std::string pdb;
    ASSERT_TRUE(writePdb(cellar, log, pdb));
    writeFile(folder / "big.pdb", pdb);
    std::string csv;
    exportCsv(cellar, CsvExportOptions(), csv);
    writeFile(folder / "big.csv", csv);
  }
  const struct {
    const char* command;
    const char* input;
    const char* output;
  } directions[] = {{"pdb2csv", "big.pdb", "out.txt"}, {"csv2pdb", "big.csv", "out.pdb"}};
  const std::string old = "the output as it was before";
  for (const auto& d : directions) {
    // An undisturbed run gives the reference for the finished output. Its file is removed at once,
    // as the listings below allow three names only.
    ASSERT_EQ(runCli({d.command, folder / d.input, folder / "whole"}).exitCode, 0);
    const std::string whole = readFile(folder / "whole");
    unlink((folder / "whole").c_str());
    for (const int signalNumber : {SIGKILL, SIGTERM}) {
      int killedBeforeTheEnd = 0;
      for (const useconds_t delay : {0u, 2000u, 5000u, 10000u, 20000u, 40000u, 80000u, 160000u}) {
        writeFile(folder / d.output, old);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
          // The child's log is silenced to keep the test's own output readable. On failure the
          // child leaves with _exit, which skips the exit handlers and buffered output it
          // inherited from the test process.
          if (freopen("/dev/null", "w", stdout) == nullptr) _exit(126);
          execl(cli::kCli, cli::kCli, d.command, (folder / d.input).c_str(),
                (folder / d.output).c_str(), static_cast<char*>(nullptr));
          // Reached only when exec fails. Such a child exits normally, so it is not counted as
          // killed, and the check after the delays fails if no run ever starts.
          _exit(127);
        }
        usleep(delay);
        // The child may have finished already, but until waitpid collects it its process number
        // can not be reused, so the signal can not hit another process.
        kill(child, signalNumber);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        const std::string now = readFile(folder / d.output);
        EXPECT_TRUE(now == old || now == whole) << d.command << " signal " << signalNumber
                                                << " after " << delay << " us";
        // Counts the runs that a signal really cut short; one that finished earlier exits
        // normally, and one killed after the rename shows the new output.
        if (WIFSIGNALED(status) && now == old) ++killedBeforeTheEnd;
        Lines names = namesIn(folder.path());
        // SIGKILL between the link of the whole temporary and its rename
        // leaves it under its marked name, for a later run to sweep; the
        // output is then still the old one.
        const auto leftover = std::find_if(names.begin(), names.end(), [&](const std::string& name) {
          return isTemporaryName(name.c_str()) && name.starts_with("." + std::string(d.output) + ".");
        });
        // Only SIGKILL is excused, as a process can not catch it. After SIGTERM a leftover stays
        // in the list and fails the comparison of names.
        if (signalNumber == SIGKILL && leftover != names.end()) {
          EXPECT_EQ(readFile(folder / *leftover), whole) << d.command << " after " << delay << " us";
          EXPECT_EQ(now, old) << d.command << " after " << delay << " us";
          // Removed from disk and list, so that the names below can be compared exactly and the
          // next delay starts from a clean folder.
          unlink((folder / *leftover).c_str());
          names.erase(leftover);
        }
        EXPECT_EQ(names, (Lines{"big.csv", "big.pdb", d.output}))
            << d.command << " signal " << signalNumber << " after " << delay << " us";
      }
      // Without this check the loop could pass with every run finishing before its signal, or
      // surviving it, which would prove nothing.
      EXPECT_GT(killedBeforeTheEnd, 0) << d.command << " signal " << signalNumber;
    }
    // The next direction writes another output name, and its listings would fail if this one were
    // still there.
    unlink((folder / d.output).c_str());
  }
}

}  // namespace
