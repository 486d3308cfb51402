// Tests of the writing thread: bytes in the order they were handed over, and failures told to the caller.
#include "foundation/background_writer.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "scratch_folder.h"

namespace {

// On a thread of its own, and in the caller's where none can be had.
class BackgroundWriterTest : public ::testing::TestWithParam<bool> {};

TEST_P(BackgroundWriterTest, WritesEveryBufferInOrder) {
  ScratchFolder folder;
  const std::string path = folder.file("out");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  std::string expected;
  {
    BackgroundWriter writer(fd, true, GetParam());
    // Buffers of many sizes, past the step at which the disk is asked to
    // start, and an empty one that must change nothing.
    for (int i = 0; i < 40; ++i) {
      const std::string piece(static_cast<size_t>(i) * 37'000, static_cast<char>('a' + i % 26));
      writer.buffer() += piece;
      expected += piece;
      ASSERT_TRUE(writer.submit()) << i;
      EXPECT_TRUE(writer.buffer().empty());
    }
    ASSERT_TRUE(writer.finish());
  }
  ASSERT_EQ(close(fd), 0);
  EXPECT_EQ(readWholeFile(path), expected);
}

TEST_P(BackgroundWriterTest, FailedWriteIsToldAtTheNextHandOverAtTheLatest) {
  ScratchFolder folder;
  const std::string path = folder.file("read-only");
  writeWholeFile(path, "old");
  const int fd = open(path.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  {
    BackgroundWriter writer(fd, false, GetParam());
    writer.buffer() = "new bytes";
    // On the thread the write fails after submit() returned: the next
    // hand-over waits for it and says so. In the caller's thread at once.
    EXPECT_EQ(writer.submit(), GetParam());
    writer.buffer() = "more";
    EXPECT_FALSE(writer.submit());
    EXPECT_FALSE(writer.finish());
    EXPECT_FALSE(writer.submit()) << "a failure stays";
  }
  close(fd);
  EXPECT_EQ(readWholeFile(path), "old");
}

INSTANTIATE_TEST_SUITE_P(Threads, BackgroundWriterTest, ::testing::Bool(),
                         [](const auto& test) { return test.param ? "OwnThread" : "CallersThread"; });

TEST(BackgroundWriter, DestroyedWithoutFinishWaitsForTheWriteUnderWay) {
  ScratchFolder folder;
  const std::string path = folder.file("out");
  const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  ASSERT_GE(fd, 0);
  {
    BackgroundWriter writer(fd, false);
    writer.buffer() = std::string(3'000'000, 'x');
    ASSERT_TRUE(writer.submit());
  }
  // The descriptor is still the caller's, and the bytes handed over are in.
  EXPECT_EQ(lseek(fd, 0, SEEK_CUR), 3'000'000);
  close(fd);
}

}  // namespace
