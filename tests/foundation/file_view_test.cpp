// Tests of the whole-file input view: regular files read whole, everything else refused at once.
#include "foundation/file_view.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <string>

#include "scratch_folder.h"

namespace {

// Opening the stream empties an existing file in place, so a second call on a path changes the
// very file a view has open.
void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

TEST(FileViewTest, ReadsARegularFileWhole) {
  ScratchFolder folder;
  // NUL bytes, bytes above 0x7F and more than one page.
  std::string bytes("a\0b\0\0\xFF\x80;\r\n", 10);
  bytes += std::string(9000, 'x');
  bytes += std::string("\0end", 4);
  struct Case {
    const char* name;
    std::string bytes;
  };
  // The empty file must open and give zero bytes, unlike a refusal. The last case has 10 + 9000 +
  // 4 = 9014 bytes with text after a NUL, so a reader that stops at the first NUL fails.
  for (const Case& c : {Case{"empty.csv", ""}, Case{"one.csv", "x"}, Case{"nul.csv", bytes}}) {
    SCOPED_TRACE(c.name);
    writeFile(folder.file(c.name), c.bytes);
    FileView view;
    ASSERT_TRUE(view.open(folder.file(c.name).c_str()));
    EXPECT_EQ(std::string(view.bytes()), c.bytes);
  }
}

TEST(FileViewTest, ReopenAndCloseLeaveOnlyTheLatestBytes) {
  ScratchFolder folder;
  writeFile(folder.file("a"), "first file");
  writeFile(folder.file("b"), "second");
  FileView view;
  ASSERT_TRUE(view.open(folder.file("a").c_str()));
  ASSERT_TRUE(view.open(folder.file("b").c_str()));
  EXPECT_EQ(view.bytes(), "second");
  // A refused open must also drop the bytes of the file opened before, or a caller would go on
  // reading "second".
  EXPECT_FALSE(view.open(folder.file("missing").c_str()));
  EXPECT_TRUE(view.bytes().empty());
  ASSERT_TRUE(view.open(folder.file("a").c_str()));
  view.close();
  EXPECT_TRUE(view.bytes().empty());
}

// Another program cuts the file short or writes to it while it is read:
// the pages past its new end read as zeros instead of killing the process
// with SIGBUS, and changed() tells.
TEST(FileViewTest, ToldWhenTheFileChangesWhileItIsRead) {
  ScratchFolder folder;
  const std::string path = folder.file("cellar.csv");
  const std::string bytes(5 * 4096 + 100, 'x');
  enum class Change { None, CutShort, CutToNothing, Rewritten, Touched };
  const struct {
    const char* label;
    Change change;
  } cases[] = {{"unchanged", Change::None},
               {"cut short", Change::CutShort},
               {"cut to nothing", Change::CutToNothing},
               {"rewritten", Change::Rewritten},
               {"touched", Change::Touched}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile(path, bytes);
    // The file's times are set back to 2001 before the view opens it, so a rewrite gets a clearly
    // different time even where the file system's clock is coarse.
    const timespec before[2] = {{1000000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), before, 0), 0);
    FileView view;
    ASSERT_TRUE(view.open(path.c_str()));
    switch (c.change) {
      case Change::None:
        break;
      case Change::CutShort:
        ASSERT_EQ(truncate(path.c_str(), 4096 + 10), 0);
        break;
      case Change::CutToNothing:
        ASSERT_EQ(truncate(path.c_str(), 0), 0);
        break;
      case Change::Rewritten:
        writeFile(path, std::string(bytes.size(), 'y'));
        break;
      case Change::Touched: {
        // Bytes and size stay the same and the time moves by one nanosecond, so comparing whole
        // seconds would miss it.
        const timespec later[2] = {{1000000000, 1}, {1000000000, 1}};
        ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), later, 0), 0);
        break;
      }
    }
    size_t zeros = 0;
    for (const char b : view.bytes()) zeros += b == '\0' ? 1 : 0;
    EXPECT_EQ(view.bytes().size(), bytes.size());
    EXPECT_EQ(view.changed(), c.change != Change::None);
    // The view keeps the length it had at opening, 5 * 4096 + 100 = 20580 bytes, and what lies
    // past the cut counts as zeros: 20580 - 4106 = 16474 when cut short, all 20580 when cut to
    // nothing. The text has no NUL of its own, so the other cases give none.
    const size_t kept = c.change == Change::CutShort ? 4096 + 10 : c.change == Change::CutToNothing ? 0 : bytes.size();
    EXPECT_EQ(zeros, bytes.size() - kept);
  }
}

class FileViewRefusalTest : public ::testing::Test {
 protected:
  // A FIFO with no writer must be refused, not waited on: the alarm ends
  // the test run if open() blocks.
  void SetUp() override { alarm(10); }
  void TearDown() override {
    // The pending alarm is cancelled so that it can't end a later test. The socket is closed here
    // because a failed ASSERT leaves the test body early; -1 means none was made.
    alarm(0);
    if (socket_ >= 0) close(socket_);
  }
  ScratchFolder folder;
  int socket_ = -1;
};

TEST_F(FileViewRefusalTest, RefusesWhatIsNotARegularFile) {
  ASSERT_EQ(mkdir(folder.file("folder").c_str(), 0700), 0);
  ASSERT_EQ(mkfifo(folder.file("fifo").c_str(), 0600), 0);

  socket_ = socket(AF_UNIX, SOCK_STREAM, 0);
  ASSERT_GE(socket_, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string socketPath = folder.file("socket");
  // The copy below takes the ending NUL too, so the path must be strictly shorter than the fixed
  // array.
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

  // If read, /dev/zero would never end and /dev/null would pass for an empty file.
  for (const std::string& path : {folder.file("missing.csv"), folder.file("folder"),
                                  folder.file("fifo"), socketPath, std::string("/dev/zero"),
                                  std::string("/dev/null"), std::string("")}) {
    SCOPED_TRACE(path);
    FileView view;
    EXPECT_FALSE(view.open(path.c_str()));
    EXPECT_TRUE(view.bytes().empty());
  }
}

TEST_F(FileViewRefusalTest, RefusesAFileItMayNotRead) {
  // Mode 0 doesn't stop root, so the open below would succeed.
  if (geteuid() == 0) GTEST_SKIP() << "root reads any file";
  writeFile(folder.file("secret.csv"), "hidden");
  ASSERT_EQ(chmod(folder.file("secret.csv").c_str(), 0), 0);
  FileView view;
  EXPECT_FALSE(view.open(folder.file("secret.csv").c_str()));
}

}  // namespace
