// Tests of the output file: atomic replacement, kept permissions and links, no temporary file left behind, and failures on purpose.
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
#include "platform/path_text.h"
#include "scratch_folder.h"

namespace {

using Names = std::vector<std::string>;

// stat() follows links, so for a link this is the mode of the file it leads to. The mask 07777
// drops the file type and keeps the permission, set-id and sticky bits.
mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

// With unnamed files turned off, the temporary has a name in the folder even where O_TMPFILE
// works, so a test can list it and match it.
OutputFaults namedTemporary() {
  OutputFaults faults;
  faults.unnamedFiles = false;
  return faults;
}

class OutputFileTest : public ::testing::Test {
 protected:
  // gtest builds a new fixture for each test, so each one starts with an empty folder of its own.
  ScratchFolder folder_;
};

// Unnamed, the temporary file never shows in the folder; named (where
// O_TMPFILE is missing) it follows the documented pattern.
TEST_F(OutputFileTest, ReplacesTheOutputOnlyOnCommit) {
  for (const bool unnamed : {true, false}) {
    const std::string path = folder_.file("list.csv");
    writeWholeFile(path, "old content");
    OutputFile out(unnamed ? OutputFaults() : namedTemporary());
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("new ", 4));
    ASSERT_TRUE(out.write("!", 1));
    EXPECT_EQ(readWholeFile(path), "old content");
    const Names during = folder_.names();
    if (unnamed) {
      EXPECT_EQ(during, Names{"list.csv"});
    } else {
      // names() sorts, and '.' comes before 'l', so the temporary is during[0] and the output
      // during[1].
      ASSERT_EQ(during.size(), 2u);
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
  // The sizes sit on both sides of 64 KiB (65535 and 65536), reach into megabytes, and include an
  // empty piece. By the parity of count, the first piece is copied with write(), the second taken
  // over with take(), and so on in turn.
  for (size_t size : {1u, 65535u, 2u, 131072u, 7u, 65536u, 100000u, 3000000u, 5u, 1500000u, 0u, 9u}) {
    // The letter follows from the size, 1 giving 'b' and 65535 giving 'p' (65535 % 26 is 15).
    // Neighbouring pieces have different letters, so pieces written in the wrong order would show
    // in the comparison.
    std::string piece(size, static_cast<char>('a' + size % 26));
    // This has to come before take(), which leaves the piece empty.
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
    // The inner block ends without a commit, so it is the destructor that must discard the
    // temporary and leave the old output as it was.
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("dropped", 7));
  }
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  OutputFile out;
  ASSERT_TRUE(out.open(path.c_str()));
  // An explicit abandon() closes the output for good: write() and commit() fail until the next
  // open().
  out.abandon();
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  // The same object can be opened again after abandon(). This output did not exist before, so not
  // even an empty file may appear under its name.
  ASSERT_TRUE(out.open(folder_.file("fresh.pdb").c_str()));
  out.abandon();
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionBits) {
  // Each mode has the owner's write bit, as open() refuses a file without it. None of them is
  // 0644, the mode a new file gets under the usual umask of 022, so a mode that was not carried
  // over would be noticed there.
  for (const mode_t mode : {mode_t{0640}, mode_t{0600}, mode_t{0604}, mode_t{0755}, mode_t{0200}}) {
    const std::string path = folder_.file("kept");
    writeWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("new", 3));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(modeOf(path), mode) << std::oct << mode;
    EXPECT_EQ(readWholeFile(path), "new");
    unlink(path.c_str());
  }
}

TEST_F(OutputFileTest, NewFileGetsUmaskMode) {
  // The umask belongs to the whole process and can only be read by setting it. This call fetches
  // the old value to put back at the end; the loop sets its own masks.
  const mode_t saved = umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}, mode_t{077}}) {
    umask(mask);
    // Each mask gets a file name of its own (022 gives "new18", in decimal), so there is never an
    // older file whose mode would be kept instead.
    const std::string path = folder_.file("new" + std::to_string(mask));
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.commit());
    // For example, mask 027 gives 0640 and mask 077 gives 0600.
    EXPECT_EQ(modeOf(path), 0666 & ~mask) << "umask " << std::oct << mask;
    EXPECT_EQ(readWholeFile(path), "");
  }
  umask(saved);
}

// A link is kept and the file it leads to replaced, or made when missing;
// where it leads nowhere, nothing is written and the system says why.
TEST_F(OutputFileTest, WritesThroughLinks) {
  struct Case {
    const char* label;
    std::vector<std::pair<const char*, const char*>> links;  // name, text
    // Null in the cases that fail, where no file is written; the loop moves on before it would use
    // it.
    const char* target;   // the file written, made old first unless dangling
    bool dangling;
    int error;            // 0: written
  };
  const Case cases[] = {
      {"to a file", {{"link.pdb", "real/list.pdb"}}, "real/list.pdb", false, 0},
      {"through a second link", {{"link.pdb", "hop"}, {"hop", "real/list.pdb"}}, "real/list.pdb", false, 0},
      {"from a link's own folder", {{"real/link", "list.pdb"}, {"link.pdb", "real/link"}}, "real/list.pdb",
       false, 0},
      {"dangling", {{"link.pdb", "real/new.pdb"}}, "real/new.pdb", true, 0},
      {"dangling into a missing folder", {{"link.pdb", "gone/new.pdb"}}, nullptr, true, ENOENT},
      {"in a loop", {{"link.pdb", "hop"}, {"hop", "link.pdb"}}, nullptr, true, ELOOP},
      {"to itself", {{"link.pdb", "link.pdb"}}, nullptr, true, ELOOP},
  };
  // The umask is read by setting it to 0, then put back at once. It is needed below for the mode
  // of a file made through a dangling link.
  const mode_t mask = umask(0);
  umask(mask);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // Each case has its own folder, since they all use the name link.pdb.
    ScratchFolder folder;
    ASSERT_EQ(mkdir(folder.file("real").c_str(), 0700), 0);
    if (c.target != nullptr && !c.dangling) {
      writeWholeFile(folder.file(c.target), "old");
      // 0640 differs from the 0644 that a new file gets under a umask of 022, so the check at the
      // end can tell a kept mode from a fresh one.
      ASSERT_EQ(chmod(folder.file(c.target).c_str(), 0640), 0);
    }
    for (const auto& [name, text] : c.links) ASSERT_EQ(symlink(text, folder.file(name).c_str()), 0);
    const Names before = folder.names();
    Names inReal = folder.names("real");

    // A named temporary would show in the listings below if it were left behind, either beside the
    // link or beside its target.
    OutputFile out(namedTemporary());
    const bool opened = out.open(folder.file("link.pdb").c_str());
    EXPECT_EQ(opened, c.error == 0);
    if (c.error != 0) {
      EXPECT_EQ(out.problem(), OutputProblem::LinkUnusable);
      EXPECT_EQ(out.systemError(), c.error);
      EXPECT_EQ(folder.names(), before);
      continue;
    }
    ASSERT_TRUE(out.write("through", 7));
    ASSERT_TRUE(out.commit());
    EXPECT_EQ(out.problem(), OutputProblem::None);
    for (const auto& [name, text] : c.links) {
      // readlink() does not end the text with a NUL. The zeroed array and the byte held back from
      // the size do that.
      char pointed[64] = {};
      ASSERT_GT(readlink(folder.file(name).c_str(), pointed, sizeof pointed - 1), 0) << name << " is no link";
      EXPECT_STREQ(pointed, text);
    }
    EXPECT_EQ(readWholeFile(folder.file(c.target)), "through");
    // A file made through a dangling link has no earlier mode, so it follows the umask; a replaced
    // one keeps the 0640 set above.
    EXPECT_EQ(modeOf(folder.file(c.target)), c.dangling ? 0666 & ~mask : 0640u);
    EXPECT_EQ(folder.names(), before);
    // Only a dangling link adds a name to the real folder. It is appended at the end, hence the
    // sort before comparing with the sorted listing.
    if (c.dangling) inReal.push_back(nameOf(c.target));
    std::sort(inReal.begin(), inReal.end());
    EXPECT_EQ(folder.names("real"), inReal);
  }
}

// Past PATH_MAX, a path from the root can't name the link's target: each
// step is taken from the folder before.
TEST_F(OutputFileTest, WritesThroughALinkInAFolderOfAVeryLongPath) {
  // The working directory belongs to the process, so the descent takes place in a child and the
  // parent stays where it was. The child leaves by _exit(), which runs no destructors, so folder_
  // is not removed under the parent. Its exit code tells which step failed.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (chdir(folder_.path().c_str()) != 0) _exit(10);
    const std::string step(200, 'd');
    // 25 steps of 200 letters and a slash make 5025 bytes, more than Linux's PATH_MAX of 4096.
    // Each mkdir() and chdir() gets only the one short name, so the limit does not stop them.
    for (int depth = 0; depth < 25; ++depth) {
      if (mkdir(step.c_str(), 0700) != 0 || chdir(step.c_str()) != 0) _exit(11);
    }
    writeWholeFile("list.pdb", "old");
    if (symlink("list.pdb", "link.pdb") != 0) _exit(12);
    OutputFile out;
    if (!out.open("link.pdb") || !out.write("new", 3) || !out.commit()) _exit(13);
    struct stat info {};
    // lstat() looks at the link itself. stat() would follow it, and could not tell a kept link
    // from a regular file put in its place.
    if (lstat("link.pdb", &info) != 0 || !S_ISLNK(info.st_mode)) _exit(14);
    _exit(readWholeFile("list.pdb") == "new" ? 0 : 15);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// Read-only files are left alone; a file system that keeps no modes takes
// a new file, and a replaced one says that its mode was lost.
TEST_F(OutputFileTest, ReadOnlyFilesAndModesThatCanNotBeSet) {
  const std::string path = folder_.file("list.csv");
  // None of these modes has the owner's write bit. Root is not skipped here, although permissions
  // would not stop root from writing: the refusal is expected for every user.
  for (const mode_t mode : {mode_t{0444}, mode_t{0400}, mode_t{0000}}) {
    writeWholeFile(path, "old");
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    OutputFile out;
    EXPECT_FALSE(out.open(path.c_str())) << std::oct << mode;
    EXPECT_EQ(out.problem(), OutputProblem::ReadOnly);
    EXPECT_EQ(readWholeFile(path), "old");
    EXPECT_EQ(folder_.names(), Names{"list.csv"});
    // Removing a file takes write permission on the folder, not on the file, so this works for
    // read-only files too.
    unlink(path.c_str());
  }

  OutputFaults fat;
  fat.modesRefused = true;
  // The order matters: the first round makes the file, and the second finds it there and replaces
  // it.
  for (const bool existed : {false, true}) {
    if (existed) writeWholeFile(path, "old");
    OutputFile out(fat);
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("new", 3));
    ASSERT_TRUE(out.commit()) << existed;
    // ModeNotKept comes with a commit that succeeded, so problem() can carry a warning as well as
    // the cause of a failure. A new file had no mode to lose and reports None.
    EXPECT_EQ(out.problem(), existed ? OutputProblem::ModeNotKept : OutputProblem::None);
    EXPECT_EQ(readWholeFile(path), "new");
    EXPECT_EQ(folder_.names(), Names{"list.csv"});
  }
}

// The temporary's name is twenty bytes longer than the output's: it is cut
// to the file system's limit of 255, on a character's boundary.
TEST_F(OutputFileTest, OutputNamesUpToTheLongestTheSystemTakes) {
  // The temporary adds a dot, ".csv2vinorel-" and six characters, 20 bytes in all. A name of 200
  // gives 220 and fits whole; 236 is the first length that doesn't, with 256.
  for (const size_t length : {size_t{200}, size_t{236}, size_t{254}, size_t{255}}) {
    std::string name(length, 'n');
    name.replace(length - 7, 6, "\xC3\xA9\xC3\xA9\xC3\xA9");  // accents where the cut may fall
    const std::string path = folder_.file(name);
    for (const bool unnamed : {true, false}) {
      OutputFile out(unnamed ? OutputFaults() : namedTemporary());
      ASSERT_TRUE(out.open(path.c_str())) << length;
      ASSERT_TRUE(out.write("x", 1));
      if (!unnamed) {
        const Names during = folder_.names();
        ASSERT_EQ(during.size(), 2u);
        const std::string& temporary = during[0] == name ? during[1] : during[0];
        EXPECT_LE(temporary.size(), 255u);
        EXPECT_TRUE(isTemporaryName(temporary.c_str())) << temporary;
        // Skips the leading dot and compares what is left of the name with the start of the
        // output's name. All but 20 bytes of the temporary's name come from there.
        EXPECT_EQ(temporary.compare(1, temporary.size() - 20, name, 0, temporary.size() - 20), 0);
        const size_t kept = temporary.size() - 20;
        if (kept < name.size()) {
          // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte dropped is one of
          // these, its lead byte was kept and the character is split: 0xA9 & 0xC0 is 0x80, while a
          // lead byte such as 0xC3 gives 0xC0.
          EXPECT_NE(static_cast<unsigned char>(name[kept]) & 0xC0, 0x80) << "a character cut in two";
        }
      }
      ASSERT_TRUE(out.commit()) << length;
      EXPECT_EQ(folder_.names(), Names{name});
    }
    unlink(path.c_str());
  }
}

// A rename over /dev/null, which root could do, would put a regular file where the device was. So
// a device must be written directly, with no temporary.
TEST_F(OutputFileTest, WritesADeviceInPlace) {
  OutputFile out;
  ASSERT_TRUE(out.open("/dev/null"));
  ASSERT_TRUE(out.write("gone", 4));
  ASSERT_TRUE(out.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null must stay a device";
}

// The answer comes from the name alone: the test opens neither 17 nor 250. A result of -1 means
// that the path names no stream of this process, as for trailing characters, a missing number, one
// too large for an int, a relative path or another process's folder in /proc.
TEST(StreamDescriptor, NamesOfOpenStreams) {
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
  // O_APPEND is how a shell opens the target of >>, so each write lands at the end of the journal.
  const int fd = ::open(journal.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  // Two spellings of the same descriptor, each adding one line, which makes the two lines expected
  // below.
  for (const std::string& path : {"/dev/fd/" + std::to_string(fd), "/proc/self/fd/" + std::to_string(fd)}) {
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str())) << path;
    ASSERT_TRUE(out.write("line\n", 5));
    ASSERT_TRUE(out.commit()) << path;
  }
  // Both OutputFile objects are gone by now. F_GETFD fails on a closed descriptor, so this shows
  // that neither commit() nor the destructor closed one they did not open.
  EXPECT_GE(fcntl(fd, F_GETFD), 0) << "the caller's descriptor stays open";
  close(fd);
  EXPECT_EQ(readWholeFile(journal), "earlier\nline\nline\n");
  struct stat after {};
  ASSERT_EQ(stat(journal.c_str(), &after), 0);
  // A replacement by rename would give the path a new inode, and the caller's descriptor would
  // still point to the old file.
  EXPECT_EQ(after.st_ino, before.st_ino);
  EXPECT_EQ(folder_.names(), Names{"journal.txt"});

  OutputFile out;
  EXPECT_FALSE(out.open("/dev/fd/987")) << "a stream that is not open";
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsOwnerAndGroup) {
  if (geteuid() != 0) GTEST_SKIP() << "only root may give a file to another user";
  const std::string path = folder_.file("theirs.csv");
  writeWholeFile(path, "old");
  // The numbers need not belong to any known user or group. They only have to differ from those of
  // the process, so that an owner that was not carried over shows.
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
  // The second name belongs to another output, so the sweep covers the whole folder, and at 3661
  // seconds it is just past the hour. The names that stay each miss one condition: too recent, no
  // marker, no leading dot, or five characters at the end instead of six.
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
    // Sets the access and modification times. The status change time can't be set this way and
    // stays at the present.
    const timespec times[2] = {{now - f.age, 0}, {now - f.age, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
  }
  ASSERT_EQ(mkdir(folder_.file(".dir.csv2vinorel-aaaaaa").c_str(), 0700), 0);
  const timespec old[2] = {{now - 7200, 0}, {now - 7200, 0}};
  // The folder has a matching name and is two hours old, so only its being a folder can spare it.
  ASSERT_EQ(utimensat(AT_FDCWD, folder_.file(".dir.csv2vinorel-aaaaaa").c_str(), old, 0), 0);

  // What isn't ours or is too recent must outlast a run of either kind.
  for (const bool unnamed : {true, false}) {
    OutputFile out(unnamed ? OutputFaults() : namedTemporary());
    ASSERT_TRUE(out.open(folder_.file("list.csv").c_str()));
    ASSERT_TRUE(out.commit());
  }
  Names expected = {"list.csv", ".dir.csv2vinorel-aaaaaa"};
  for (const auto& f : files) {
    if (!f.swept) expected.push_back(f.name);
  }
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(folder_.names(), expected);
}

// Handed over as the afterNaming hook, it stops the process at the exact point between naming the
// temporary and the rename, which a signal from outside could not hit reliably.
void stopHere() { raise(SIGTERM); }

// The signals that stop a run remove the temporary file whenever they
// come: while a named one is written, and in the instant after an unnamed
// one got its name, before it replaces the output.
TEST_F(OutputFileTest, TemporaryIsRemovedWhenTheProcessIsStopped) {
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  struct Case {
    const char* label;
    bool unnamed;
    bool atNaming;
    int signalNumber;
  };
  const Case cases[] = {
      {"named, while written", false, false, SIGINT},
      {"named, while written", false, false, SIGTERM},
      {"named, while written", false, false, SIGHUP},
      {"named, before the rename", false, true, SIGTERM},
      {"unnamed, once named", true, true, SIGTERM},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Called in the child only, so the test process keeps its own signal handling.
      removeTemporariesOnSignals();
      OutputFaults faults;
      faults.unnamedFiles = c.unnamed;
      if (c.atNaming) faults.afterNaming = stopHere;
      OutputFile out(faults);
      if (!out.open(path.c_str()) || !out.write("half", 4)) _exit(10);
      if (c.atNaming) {
        out.commit();
        // Reached only if commit() returned, that is if the hook did not run or the signal did not
        // end the process.
        _exit(11);
      }
      // The output and its temporary must both be there before the signal. Otherwise the empty
      // result afterwards would prove nothing about the removal.
      if (folder_.names().size() != 2) _exit(12);
      raise(c.signalNumber);
      _exit(13);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // The child must die of the signal itself, so that whoever started it sees why it ended.
    // Cleaning up and then leaving through a normal exit would fail here.
    ASSERT_TRUE(WIFSIGNALED(status)) << c.signalNumber << " exit " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), c.signalNumber);
    EXPECT_EQ(folder_.names(), Names{"list.pdb"});
    EXPECT_EQ(readWholeFile(path), "old");
  }
}

TEST_F(OutputFileTest, RefusesFoldersAndMissingFolders) {
  // One object goes through all three failed opens. None of them may leave it writable or make the
  // missing folder.
  OutputFile out;
  EXPECT_FALSE(out.open(folder_.path().c_str()));
  EXPECT_FALSE(out.open(folder_.file("missing/list.pdb").c_str()));
  EXPECT_FALSE(out.open(""));
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_TRUE(folder_.names().empty());
}

TEST_F(OutputFileTest, RefusesUnwritableFolder) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root";
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  // Without write permission on the folder, no temporary can be made there and no name replaced,
  // even though the old file itself is writable.
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  OutputFile out;
  EXPECT_FALSE(out.open(path.c_str()));
  // Restored before the checks, so that the folder can be used and emptied again.
  chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

// The budget counts write() and commit() calls; each failure point in turn.
TEST_F(OutputFileTest, WriteBudgetFailsLaterCalls) {
  const std::string path = folder_.file("list.csv");
  writeWholeFile(path, "old");
  // Three writes and a commit need a budget of 4. With 2, the third write fails and commit() is
  // not tried; with 3, the writes pass and the commit fails. The successful round comes last, so
  // each one before it still finds "old", and "abc" remains for the check at the end.
  for (int64_t budget = 0; budget <= 4; ++budget) {
    OutputFaults faults;
    faults.writes = budget;
    OutputFile out(faults);
    ASSERT_TRUE(out.open(path.c_str())) << "opening spends nothing";
    const bool wrote = out.write("a", 1) && out.write("b", 1) && out.write("c", 1);
    const bool committed = wrote && out.commit();
    EXPECT_EQ(wrote, budget >= 3) << budget;
    EXPECT_EQ(committed, budget >= 4) << budget;
    EXPECT_EQ(out.failed(), budget < 4) << budget;
    if (!committed) {
      EXPECT_FALSE(out.write("d", 1)) << "failure is sticky, budget " << budget;
      EXPECT_FALSE(out.commit()) << budget;
    }
    EXPECT_EQ(readWholeFile(path), committed ? "abc" : "old") << budget;
    EXPECT_EQ(folder_.names(), Names{"list.csv"}) << budget;
  }

  OutputFaults one;
  // The write of "x" spends the whole budget, so the commit fails. Opening again clears the
  // failure but does not refill the budget, and "y" fails at once.
  one.writes = 1;
  OutputFile out(one);
  ASSERT_TRUE(out.open(path.c_str()));
  EXPECT_TRUE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  ASSERT_TRUE(out.open(path.c_str()));
  EXPECT_FALSE(out.failed()) << "open starts afresh";
  EXPECT_FALSE(out.write("y", 1)) << "the budget is the object's, spent across opens";
  EXPECT_EQ(readWholeFile(path), "abc");
}

}  // namespace
