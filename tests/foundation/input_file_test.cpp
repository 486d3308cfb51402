// Tests of the buffered input file: what it refuses to open, reads across its buffer, and moving the read position.
#include "foundation/input_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "scratch_folder.h"

namespace {

// Longer than the read buffer, with no period that lines up with it.
std::string patternBytes(size_t n) {
  // i * 7 alone would repeat every 256 bytes, and i / 251 shifts it by one every 251. Byte 0 is 0
  // but byte 65536 is (458752 + 261) % 256 = 5, so bytes taken from a wrong place in the file show
  // up.
  std::string bytes(n, '\0');
  for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 7 + i / 251) % 256);
  return bytes;
}

TEST(InputFile, RefusesWhatIsNotAReadableFile) {
  ScratchFolder folder;
  InputFile in;
  EXPECT_FALSE(in.open(folder.file("missing").c_str()));
  // The system lets a folder be opened for reading, so open() has to look at the type to refuse
  // it.
  EXPECT_FALSE(in.open(folder.path().c_str()));
  EXPECT_FALSE(in.open(""));
  EXPECT_TRUE(isFolder(folder.path().c_str()));
  writeWholeFile(folder.file("plain"), "x");
  EXPECT_FALSE(isFolder(folder.file("plain").c_str()));
  EXPECT_FALSE(isFolder(folder.file("missing").c_str()));
  uint8_t byte = 0;
  // After refused opens the object acts as an empty input: nothing to read and length 0.
  EXPECT_FALSE(in.readByte(byte));
  EXPECT_EQ(in.length(), 0u);
}

// A FIFO with no writer would block open() and read() for ever; the alarm
// ends the test if it does.
TEST(InputFile, RefusesFifosSocketsAndDevicesAtOnce) {
  ScratchFolder folder;
  const std::string fifo = folder.file("cellar.csv");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::string socketPath = folder.file("cellar.sock");
  const int listening = socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  ASSERT_LT(socketPath.size(), sizeof address.sun_path);
  std::memcpy(address.sun_path, socketPath.c_str(), socketPath.size() + 1);
  ASSERT_EQ(bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
  // A listening socket is there so that the refusal can't be put down to a dead socket name.
  ASSERT_EQ(listen(listening, 1), 0);

  alarm(10);
  InputFile in;
  for (const std::string& path : {fifo, socketPath, std::string("/dev/zero"), std::string("/dev/null")}) {
    EXPECT_FALSE(in.open(path.c_str())) << path;
  }
  // Cancelled as soon as the opens are done, or the alarm would end a later test in the same
  // process.
  alarm(0);
  close(listening);

  writeWholeFile(folder.file("plain"), "abc");
  // The same object is used again, so the refusals must have left nothing behind that stops a good
  // open.
  ASSERT_TRUE(in.open(folder.file("plain").c_str()));
  char bytes[4] = {};
  // Four bytes are asked for and three exist. The untouched fourth stays 0 and ends the string for
  // the comparison below.
  EXPECT_EQ(in.read(bytes, 4), 3u) << "a regular file reads as before";
  EXPECT_STREQ(bytes, "abc");
}

TEST(InputFile, RefusesUnreadableFile) {
  if (geteuid() == 0) GTEST_SKIP() << "permissions do not stop root from reading";
  ScratchFolder folder;
  const std::string path = folder.file("locked");
  writeWholeFile(path, "secret");
  ASSERT_EQ(chmod(path.c_str(), 0), 0);
  InputFile in;
  EXPECT_FALSE(in.open(path.c_str()));
}

// Single bytes and blocks are mixed so that both kinds of read have to share one position. If each
// block is filled, 1000 + 2 * 70001 = 141002 bytes are read before the last block, which gets the
// remaining 58998.
TEST(InputFile, ReadsEveryByteAcrossTheBuffer) {
  ScratchFolder folder;
  const std::string bytes = patternBytes(200000);
  writeWholeFile(folder.file("data"), bytes);
  InputFile in;
  ASSERT_TRUE(in.open(folder.file("data").c_str()));
  EXPECT_EQ(in.length(), bytes.size());

  std::string got;
  uint8_t byte;
  for (size_t i = 0; i < 1000 && in.readByte(byte); ++i) got.push_back(static_cast<char>(byte));
  std::string chunk(70000, '\0');
  // The loop ends on a read of 0 and accepts short reads, since n counts what arrived. The single
  // byte after each block moves the next block's start.
  while (size_t n = in.read(chunk.data(), chunk.size())) {
    got.append(chunk.data(), n);
    if (in.readByte(byte)) got.push_back(static_cast<char>(byte));
  }
  EXPECT_EQ(got, bytes);
  EXPECT_EQ(in.position(), bytes.size());
  // Reaching the end gives false or 0 but does not count as a failure; failed() is what tells the
  // two apart.
  EXPECT_FALSE(in.readByte(byte));
  EXPECT_EQ(in.read(chunk.data(), 1), 0u);
  EXPECT_FALSE(in.failed());
}

// Each step moves to an offset (or rewinds) and then reads one byte there.
void checkPositioning(InputFile& in, const std::string& bytes) {
  struct Step {
    int64_t offset;  // -1: rewind
    bool moved;
  };
  // The offsets go forward and back, near and far, with 65536 and 65535 next to each other around
  // a power of two. 200001 is one past the length of 200000 and must be refused.
  const Step steps[] = {{10, true},      {5, true},      {150000, true}, {70000, true},
                        {-1, true},      {199999, true}, {3, true},      {200001, false},
                        {65536, true},   {65535, true},  {-1, true}};
  for (const Step& step : steps) {
    const uint64_t before = in.position();
    const bool moved = step.offset < 0 ? in.rewind() : in.skipTo(static_cast<uint64_t>(step.offset));
    ASSERT_EQ(moved, step.moved) << step.offset;
    // A refused move leaves the position alone. After offset 3 and one byte read it is 4, so the
    // refused 200001 is followed by a read of byte 4.
    const uint64_t at = !moved ? before : step.offset < 0 ? 0 : static_cast<uint64_t>(step.offset);
    EXPECT_EQ(in.position(), at) << step.offset;
    uint8_t byte = 0;
    ASSERT_TRUE(in.readByte(byte)) << step.offset;
    EXPECT_EQ(byte, static_cast<uint8_t>(bytes[at])) << step.offset;
  }
  // The length itself is a valid offset: the move succeeds and the next read finds the end.
  EXPECT_TRUE(in.skipTo(bytes.size()));
  uint8_t byte;
  EXPECT_FALSE(in.readByte(byte));
  EXPECT_FALSE(in.failed());
}

TEST(InputFile, SkipToAndRewindOnFile) {
  ScratchFolder folder;
  const std::string bytes = patternBytes(200000);
  writeWholeFile(folder.file("data"), bytes);
  InputFile in;
  ASSERT_TRUE(in.open(folder.file("data").c_str()));
  checkPositioning(in, bytes);
}

// Memory input has to keep the same rules as a file, so the same steps run on it.
TEST(InputFile, SkipToAndRewindOnMemory) {
  const std::string bytes = patternBytes(200000);
  InputFile in;
  in.openMemory(bytes.data(), bytes.size());
  EXPECT_EQ(in.length(), bytes.size());
  checkPositioning(in, bytes);
}

TEST(InputFile, MemoryReadsStopAtTheEnd) {
  const char data[] = {'a', 'b', 'c'};
  InputFile in;
  in.openMemory(data, 3);
  char out[8] = {};
  EXPECT_EQ(in.read(out, 8), 3u);
  EXPECT_EQ(std::string(out, 3), "abc");
  EXPECT_EQ(in.read(out, 1), 0u);

  // Opening again without close() replaces the input. With no bytes, offset 0 is both start and
  // end, so moving there succeeds and moving to 1 does not.
  in.openMemory(data, 0);
  uint8_t byte;
  EXPECT_FALSE(in.readByte(byte));
  EXPECT_EQ(in.length(), 0u);
  EXPECT_TRUE(in.skipTo(0));
  EXPECT_FALSE(in.skipTo(1));
}

TEST(InputFile, ReopeningStartsAfresh) {
  ScratchFolder folder;
  writeWholeFile(folder.file("one"), "first file");
  writeWholeFile(folder.file("two"), "2nd");
  InputFile in;
  ASSERT_TRUE(in.open(folder.file("one").c_str()));
  // Offset 6 lies past the end of the second file's 3 bytes, so a position carried over could not
  // go unseen.
  ASSERT_TRUE(in.skipTo(6));
  ASSERT_TRUE(in.open(folder.file("two").c_str()));
  EXPECT_EQ(in.position(), 0u);
  EXPECT_EQ(in.length(), 3u);
  char out[4] = {};
  EXPECT_EQ(in.read(out, 4), 3u);
  EXPECT_STREQ(out, "2nd");

  // Changing from a file to memory starts afresh too, again without a close() in between.
  in.openMemory("mem", 3);
  EXPECT_EQ(in.position(), 0u);
  EXPECT_EQ(in.read(out, 4), 3u);
  EXPECT_EQ(std::string(out, 3), "mem");
  in.close();
  uint8_t byte;
  EXPECT_FALSE(in.readByte(byte));
}

}  // namespace
