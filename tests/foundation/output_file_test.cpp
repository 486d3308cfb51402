// Tests of the output file: atomic replacement, kept permissions and links, no temporary file left behind, and the write budget.
#include "foundation/output_file.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <regex>
#include <string>
#include <vector>

#include "foundation/temporary_files.h"
#include "scratch_folder.h"

namespace {

using Names = std::vector<std::string>;

// stat() follows links, so for a link this is the target's mode. The mask drops the file type and
// keeps the permission and special bits.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class OutputFileTest : public ::testing::Test {
 protected:
  // Both settings outlive a single OutputFile, so they are put back here even when an assertion
  // ends the test early. A budget of -1 means no limit.
  void TearDown() override {
    setOutputWriteBudget(-1);
    setOutputUnnamedFiles(true);
  }

  ScratchFolder folder_;
};

// Unnamed, the temporary file never shows in the folder; named (where
// O_TMPFILE is missing) it follows the documented pattern.
TEST_F(OutputFileTest, ReplacesTheOutputOnlyOnCommit) {
  for (const bool unnamed : {true, false}) {
    setOutputUnnamedFiles(unnamed);
    const std::string path = folder_.file("list.csv");
    writeWholeFile(path, "old content");
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("new ", 4));
    ASSERT_TRUE(out.writeByte('!'));
    // Neither write may reach the old file before commit().
    EXPECT_EQ(readWholeFile(path), "old content");
    const Names during = folder_.names();
    if (unnamed) {
      EXPECT_EQ(during, Names{"list.csv"});
    } else {
      ASSERT_EQ(during.size(), 2u);
      // The name is a dot, the output's name, a fixed mark and six letters or digits. It comes
      // first in the list because '.' sorts before 'l'.
      EXPECT_TRUE(std::regex_match(during[0], std::regex(R"(\.list\.csv\.csv2vinorel-[A-Za-z0-9]{6})")))
          << during[0];
    }
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(readWholeFile(path), "new !");
    EXPECT_EQ(folder_.names(), Names{"list.csv"});
    EXPECT_FALSE(out.failed());
  }
}

TEST_F(OutputFileTest, WritesLargeOutputExactly) {
  const std::string path = folder_.file("big");
  std::string expected;
  OutputFile out;
  ASSERT_TRUE(out.open(path.c_str()));
  // Pieces copied and pieces taken over, mixed, past the size at which the
  // writing thread is handed a buffer.
  size_t count = 0;
  // Odd pieces go through write() and even ones through take(), so the sizes 65535, 131072 and
  // 3000000 are taken over while 100000 and the empty piece are copied. Neighbouring pieces have
  // different letters, which makes a swapped order visible.
  for (size_t size : {1u, 65535u, 2u, 131072u, 7u, 65536u, 100000u, 3000000u, 5u, 1500000u, 0u, 9u}) {
    std::string piece(size, static_cast<char>('a' + size % 26));
    // Must come before take(), which leaves the piece empty.
    expected += piece;
    if (++count % 2 == 0) {
      ASSERT_TRUE(out.take(piece));
      EXPECT_TRUE(piece.empty());
    } else {
      ASSERT_TRUE(out.write(piece.data(), piece.size()));
    }
  }
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readWholeFile(path), expected);
}

TEST_F(OutputFileTest, UncommittedOutputLeavesNothingBehind) {
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  {
    // The inner scope destroys the file without commit() or abandon(), which has to drop the new
    // bytes and keep the old file.
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("dropped", 7));
  }
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  OutputFile out;
  ASSERT_TRUE(out.open(path.c_str()));
  // After abandon() the object refuses writes and commits until the next open(), which works again
  // below.
  out.abandon();
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  // With no earlier file under this name, an abandoned output must not leave an empty one either.
  ASSERT_TRUE(out.open(folder_.file("fresh.pdb").c_str()));
  out.abandon();
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionBits) {
  // 0444 belongs here because the old file is replaced and not written to, so its own lack of
  // write permission does not stop the commit.
  for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0604}, mode_t{0755}, mode_t{0444}}) {
    const std::string path = folder_.file("kept");
    writeWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("new", 3));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(readWholeFile(path), "new");
    // Each mode starts from a newly created file.
    unlink(path.c_str());
  }
}

TEST_F(OutputFileTest, NewFileGetsUmaskMode) {
  // The mask belongs to the whole process and can only be read by setting it, so the first call
  // serves to save the value restored at the end.
  const mode_t saved = umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}, mode_t{077}}) {
    umask(mask);
    const std::string path = folder_.file("new" + std::to_string(mask));
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.commit());
    // For example, 0666 & ~027 is 0640. A temporary file made with tighter permissions must not
    // pass them on to the new output.
    EXPECT_EQ(modeOf(path), 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(readWholeFile(path), "");
  }
  umask(saved);
}

TEST_F(OutputFileTest, WritesThroughALink) {
  ASSERT_EQ(mkdir(folder_.file("real").c_str(), 0700), 0);
  const std::string target = folder_.file("real/list.pdb");
  writeWholeFile(target, "old");
  ASSERT_EQ(chmod(target.c_str(), 0640), 0);
  const std::string link = folder_.file("link.pdb");
  // The link's text is relative to the folder the link is in, not to the working directory, so
  // open() has to resolve it from there.
  ASSERT_EQ(symlink("real/list.pdb", link.c_str()), 0);

  OutputFile out;
  ASSERT_TRUE(out.open(link.c_str()));
  ASSERT_TRUE(out.write("through", 7));
  ASSERT_TRUE(out.commit());

  struct stat info {};
  // lstat() looks at the link itself; stat() would report the target and hide a link that had been
  // replaced by a file.
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  char pointed[64] = {};
  // readlink() writes no terminating NUL, so one byte of the zeroed array is kept free for it.
  ASSERT_GT(readlink(link.c_str(), pointed, sizeof pointed - 1), 0);
  EXPECT_STREQ(pointed, "real/list.pdb");
  EXPECT_EQ(readWholeFile(target), "through");
  EXPECT_EQ(modeOf(target), 0640u);
  // Both folders are checked, since a temporary file could be left beside the link or beside the
  // target.
  EXPECT_EQ(folder_.names(), (Names{"link.pdb", "real"}));
  EXPECT_EQ(folder_.names("real"), Names{"list.pdb"});
}

// A device has no content to replace, and renaming a file over it would destroy it for the whole
// system when run as root.
TEST_F(OutputFileTest, WritesADeviceInPlace) {
  OutputFile out;
  ASSERT_TRUE(out.open("/dev/null"));
  ASSERT_TRUE(out.write("gone", 4));
  ASSERT_TRUE(out.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null must stay a device";
}

TEST(StreamDescriptor, NamesOfOpenStreams) {
  // Here -1 means that the path names no stream. The number must be present, end the path and fit
  // an int, which rules out "/dev/fd/", "1x" and 99999999999. /proc/1 is refused because it names
  // a given process and not the caller's own.
  const struct {
    const char* path;
    int fd;
  } cases[] = {
      {"/dev/stdout", 1}, {"/dev/stderr", 2},     {"/dev/fd/0", 0},       {"/dev/fd/17", 17},
      {"/proc/self/fd/1", 1}, {"/proc/self/fd/250", 250}, {"/dev/fd/", -1}, {"/dev/fd/1x", -1},
      {"/dev/fd/99999999999", -1}, {"/dev/null", -1}, {"-", -1}, {"dev/stdout", -1},
      {"/proc/1/fd/1", -1},   {"out.csv", -1},
  };
  for (const auto& c : cases) EXPECT_EQ(streamDescriptor(c.path), c.fd) << c.path;
}

// `pdb2csv x.pdb /dev/stdout >> journal.txt`: the stream is written where it
// stands, so the journal keeps its earlier lines and stays the same file.
TEST_F(OutputFileTest, StreamPathsAreWrittenThroughTheOpenStream) {
  const std::string journal = folder_.file("journal.txt");
  writeWholeFile(journal, "earlier\n");
  struct stat before {};
  ASSERT_EQ(stat(journal.c_str(), &before), 0);
  // O_APPEND matches the shell's >>, so each line goes to the end of the journal.
  const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Both names lead to the same descriptor, so the second turn also shows that the first one left
  // it open.
  for (const std::string& path : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str())) << path;
    ASSERT_TRUE(out.write("line\n", 5));
    ASSERT_TRUE(out.commit()) << path;
  }
  EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the caller's descriptor stays open";
  close(fd);
  EXPECT_EQ(readWholeFile(journal), "earlier\nline\nline\n");
  struct stat after {};
  ASSERT_EQ(stat(journal.c_str(), &after), 0);
  // An unchanged inode number shows that the journal was written in place; a renamed temporary
  // file would have brought a new one.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder_.names(), Names{"journal.txt"});

  OutputFile out;
  EXPECT_FALSE(out.open("/dev/fd/987")) << "a stream that is not open";
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string path = folder_.file("theirs.csv");
  writeWholeFile(path, "old");
  // The ids differ from root's own, so a new file that simply belonged to the process would fail
  // the checks below.
  ASSERT_EQ(chown(path.c_str(), 4321, 4322), 0);
  ASSERT_EQ(chmod(path.c_str(), 0600), 0);
  OutputFile out;
  ASSERT_TRUE(out.open(path.c_str()));
  ASSERT_TRUE(out.write("new", 3));
  ASSERT_TRUE(out.commit());
  struct stat info {};
  ASSERT_EQ(stat(path.c_str(), &info), 0);
  EXPECT_EQ(info.st_uid, 4321u);
  EXPECT_EQ(info.st_gid, 4322u);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
  EXPECT_EQ(readWholeFile(path), "new");
}

// Only what is ours for sure goes: our pattern, a regular file of this
// user, untouched for more than an hour.
TEST_F(OutputFileTest, StaleTemporariesOfOursAreSwept) {
  const time_t now = time(nullptr);
  // The first two names fit the pattern and are older than an hour, the second by just 61 seconds.
  // The others each miss one condition: too fresh, no mark of ours, no leading dot, or five
  // characters at the end instead of six.
  const struct {
    const char* name;
    time_t age;
    bool swept;
  } files[] = {
      {".list.csv.csv2vinorel-a1B2c3", 2 * 3600, true},
      {".other.pdb.csv2vinorel-ZZZZZZ", 3601 + 60, true},
      {".list.csv.csv2vinorel-fresh1", 60, false},
      {".list.csv.Ab12Cd", 2 * 3600, false},
      {"list.csv.csv2vinorel-a1B2c3", 2 * 3600, false},
      {".list.csv.csv2vinorel-a1B2c", 2 * 3600, false},
  };
  for (const auto& f : files) {
    const std::string path = folder_.file(f.name);
    writeWholeFile(path, "left over");
    const timespec times[2] = {{now - f.age, 0}, {now - f.age, 0}};
    // The age is set after writing, because the write itself would make the file look new.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  // Its name and age both fit, so only its being a folder keeps it from the sweep.
  ASSERT_EQ(mkdir(folder_.file(".dir.csv2vinorel-aaaaaa").c_str(), 0700), 0);
  const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder_.file(".dir.csv2vinorel-aaaaaa").c_str(), old, 0), 0);

  for (const bool unnamed : {true, false}) {
    setOutputUnnamedFiles(unnamed);
    OutputFile out;
    ASSERT_TRUE(out.open(folder_.file("list.csv").c_str()));
    ASSERT_TRUE(out.commit());
  }
  Names expected = {"list.csv", ".dir.csv2vinorel-aaaaaa"};
  for (const auto& f : files) {
    if (!f.swept) expected.push_back(f.name);
  }
  // names() is compared element by element, so the expected names need the same order.
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.names(), expected);
}

// Where the temporary file has a name, the signals that stop a run remove it.
TEST_F(OutputFileTest, NamedTemporaryIsRemovedWhenTheProcessIsStopped) {
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  for (const int signalNumber : {SIGINT, SIGTERM, SIGHUP}) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child leaves by _exit(), never by returning, so that the test runner's exit handlers and
    // the destructors of the copied objects do not run a second time.
    if (child == 0) {
      setOutputUnnamedFiles(false);
      removeTemporariesOnSignals();
      OutputFile out;
      if (!out.open(path.c_str()) || !out.write("half", 4)) _exit(10);
      // Two names prove that the temporary file is there, so its absence later is due to the
      // signal.
      if (folder_.names().size() != 2) _exit(11);
      // The process has to die of the signal itself, as a shell or a calling script expects. The
      // exit below is reached only if it survives.
      raise(signalNumber);
      _exit(12);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // If the child exited instead, its code tells which step went wrong: 10 for opening or
    // writing, 11 for the names, 12 for surviving the signal.
    ASSERT_TRUE(WIFSIGNALED(status)) << signalNumber << " exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signalNumber);
    EXPECT_EQ(folder_.names(), Names{"list.pdb"}) << signalNumber;
    EXPECT_EQ(readWholeFile(path), "old") << signalNumber;
  }
}

TEST_F(OutputFileTest, RefusesFoldersAndMissingFolders) {
  OutputFile out;
  EXPECT_FALSE(out.open(folder_.path().c_str()));
  EXPECT_FALSE(out.open(folder_.file("missing/list.pdb").c_str()));
  EXPECT_FALSE(out.open(""));
  // With no output open, write() and commit() report failure, so a caller who checks only the last
  // result still learns of it.
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_TRUE(folder_.names().empty());
}

TEST_F(OutputFileTest, RefusesUnwritableFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  // The old file could still be written to; it is the folder that no longer takes a new name, and
  // open() must report that before any output is made.
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  OutputFile out;
  EXPECT_FALSE(out.open(path.c_str()));
  // Given back before the checks so that the folder can be emptied again.
  chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

// The budget counts write() and commit() calls; each failure point in turn.
TEST_F(OutputFileTest, WriteBudgetFailsLaterCalls) {
  const std::string path = folder_.file("list.csv");
  writeWholeFile(path, "old");
  // Three writes and a commit make four calls. A budget of 2 fails the third write, 3 lets all
  // writes pass and fails the commit, and 4 is the first to succeed. It comes last, so the file
  // still holds "old" in every turn before it.
  for (int64_t budget = 0; budget <= 4; ++budget) {
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    setOutputWriteBudget(budget);
    const bool wrote = out.write("a", 1) && out.write("b", 1) && out.write("c", 1);
    const bool committed = wrote && out.commit();
    EXPECT_EQ(wrote, budget >= 3) << budget;
    EXPECT_EQ(committed, budget >= 4) << budget;
    EXPECT_EQ(out.failed(), budget < 4) << budget;
    // With the limit lifted, any further failure must come from the object's own state.
    setOutputWriteBudget(-1);
    if (!committed) {
      EXPECT_FALSE(out.write("d", 1)) << "failure is sticky, budget " << budget;
      EXPECT_FALSE(out.commit()) << budget;
    }
    EXPECT_EQ(readWholeFile(path), committed ? "abc" : "old") << budget;
    EXPECT_EQ(folder_.names(), Names{"list.csv"}) << budget;
  }

  OutputFile out;
  setOutputWriteBudget(0);
  ASSERT_TRUE(out.open(path.c_str())) << "opening spends nothing";
  EXPECT_FALSE(out.write("x", 1));
  setOutputWriteBudget(-1);
  // The new open() clears the failure left by the refused write, without a new object.
  ASSERT_TRUE(out.open(path.c_str()));
  EXPECT_FALSE(out.failed()) << "open starts afresh";
  EXPECT_TRUE(out.write("y", 1));
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(readWholeFile(path), "y");
}

TEST_F(OutputFileTest, MemoryTarget) {
  std::string memory = "stale";
  OutputFile out;
  // The string is emptied on opening, not on commit, so its earlier content is gone at once.
  out.openMemory(&memory);
  EXPECT_TRUE(memory.empty());
  ASSERT_TRUE(out.write("ab", 2));
  ASSERT_TRUE(out.writeByte('\0'));
  EXPECT_TRUE(out.commit());
  // The length is given so that the NUL written last is compared too.
  EXPECT_EQ(memory, std::string("ab\0", 3));

  out.openMemory(&memory);
  // The budget holds for memory as well: the write uses it up and the commit fails. TearDown()
  // lifts it again.
  setOutputWriteBudget(1);
  EXPECT_TRUE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_TRUE(out.failed());
  EXPECT_TRUE(folder_.names().empty());
}

}  // namespace
