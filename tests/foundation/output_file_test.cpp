// Tests of the output file: atomic replacement, kept permissions and links, no temporary file left behind, and the write budget.
#include "foundation/output_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <regex>
#include <string>
#include <vector>

#include "scratch_folder.h"

namespace {

using Names = std::vector<std::string>;

mode_t modeOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

class OutputFileTest : public ::testing::Test {
 protected:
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
    EXPECT_EQ(readWholeFile(path), "old content");
    const Names during = folder_.names();
    if (unnamed) {
      EXPECT_EQ(during, Names{"list.csv"});
    } else {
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
  for (size_t size : {1u, 65535u, 2u, 131072u, 7u, 65536u, 100000u}) {
    const std::string piece(size, static_cast<char>('a' + size % 26));
    ASSERT_TRUE(out.write(piece.data(), piece.size()));
    expected += piece;
  }
  ASSERT_TRUE(out.commit());
  EXPECT_EQ(readWholeFile(path), expected);
}

TEST_F(OutputFileTest, UncommittedOutputLeavesNothingBehind) {
  const std::string path = folder_.file("list.pdb");
  writeWholeFile(path, "old");
  {
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.write("dropped", 7));
  }
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  OutputFile out;
  ASSERT_TRUE(out.open(path.c_str()));
  out.abandon();
  EXPECT_FALSE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});

  ASSERT_TRUE(out.open(folder_.file("fresh.pdb").c_str()));
  out.abandon();
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

TEST_F(OutputFileTest, ReplacedFileKeepsItsPermissionBits) {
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
    unlink(path.c_str());
  }
}

TEST_F(OutputFileTest, NewFileGetsUmaskMode) {
  const mode_t saved = umask(022);
  for (const mode_t mask : {mode_t{022}, mode_t{027}, mode_t{0}, mode_t{077}}) {
    umask(mask);
    const std::string path = folder_.file("new" + std::to_string(mask));
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    ASSERT_TRUE(out.commit());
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
  ASSERT_EQ(symlink("real/list.pdb", link.c_str()), 0);

  OutputFile out;
  ASSERT_TRUE(out.open(link.c_str()));
  ASSERT_TRUE(out.write("through", 7));
  ASSERT_TRUE(out.commit());

  struct stat info {};
  ASSERT_EQ(lstat(link.c_str(), &info), 0);
  EXPECT_TRUE(S_ISLNK(info.st_mode));
  char pointed[64] = {};
  ASSERT_GT(readlink(link.c_str(), pointed, sizeof pointed - 1), 0);
  EXPECT_STREQ(pointed, "real/list.pdb");
  EXPECT_EQ(readWholeFile(target), "through");
  EXPECT_EQ(modeOf(target), 0640u);
  EXPECT_EQ(folder_.names(), (Names{"link.pdb", "real"}));
  EXPECT_EQ(folder_.names("real"), Names{"list.pdb"});
}

TEST_F(OutputFileTest, WritesADeviceInPlace) {
  OutputFile out;
  ASSERT_TRUE(out.open("/dev/null"));
  ASSERT_TRUE(out.write("gone", 4));
  ASSERT_TRUE(out.commit());
  struct stat info {};
  ASSERT_EQ(stat("/dev/null", &info), 0);
  EXPECT_TRUE(S_ISCHR(info.st_mode)) << "/dev/null must stay a device";
}

TEST_F(OutputFileTest, RefusesFoldersAndMissingFolders) {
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
  ASSERT_EQ(chmod(folder_.path().c_str(), 0555), 0);
  OutputFile out;
  EXPECT_FALSE(out.open(path.c_str()));
  chmod(folder_.path().c_str(), 0700);
  EXPECT_EQ(readWholeFile(path), "old");
  EXPECT_EQ(folder_.names(), Names{"list.pdb"});
}

// The budget counts write() and commit() calls; each failure point in turn.
TEST_F(OutputFileTest, WriteBudgetFailsLaterCalls) {
  const std::string path = folder_.file("list.csv");
  writeWholeFile(path, "old");
  for (int64_t budget = 0; budget <= 4; ++budget) {
    OutputFile out;
    ASSERT_TRUE(out.open(path.c_str()));
    setOutputWriteBudget(budget);
    const bool wrote = out.write("a", 1) && out.write("b", 1) && out.write("c", 1);
    const bool committed = wrote && out.commit();
    EXPECT_EQ(wrote, budget >= 3) << budget;
    EXPECT_EQ(committed, budget >= 4) << budget;
    EXPECT_EQ(out.failed(), budget < 4) << budget;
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
  ASSERT_TRUE(out.open(path.c_str()));
  EXPECT_FALSE(out.failed()) << "open starts afresh";
  EXPECT_TRUE(out.write("y", 1));
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(readWholeFile(path), "y");
}

TEST_F(OutputFileTest, MemoryTarget) {
  std::string memory = "stale";
  OutputFile out;
  out.openMemory(&memory);
  EXPECT_TRUE(memory.empty());
  ASSERT_TRUE(out.write("ab", 2));
  ASSERT_TRUE(out.writeByte('\0'));
  EXPECT_TRUE(out.commit());
  EXPECT_EQ(memory, std::string("ab\0", 3));

  out.openMemory(&memory);
  setOutputWriteBudget(1);
  EXPECT_TRUE(out.write("x", 1));
  EXPECT_FALSE(out.commit());
  EXPECT_TRUE(out.failed());
  EXPECT_TRUE(folder_.names().empty());
}

}  // namespace
