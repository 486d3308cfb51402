// Tests of the record buffer: its growth rule and its reads, which never pass the end of the block.
#include "formats/record_buffer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "foundation/text_string.h"

namespace {

// The block passes to the buffer with the text's length as its size; the extra byte at the end
// stays outside that size.
void attachBytes(RecordBuffer& buffer, const std::string& bytes) {
  auto block = std::make_unique<uint8_t[]>(bytes.size() + 1);
  std::memcpy(block.get(), bytes.data(), bytes.size());
  buffer.attach(std::move(block), static_cast<int32_t>(bytes.size()));
}

// A request up to the present size changes nothing. One that is less than 128 bytes over it gets
// 128 on top, and a larger one gets exactly what it asks: from 100, 227 is 127 over and gives 227
// + 128 = 355, while 228 is 128 over and gives 228.
TEST(RecordBuffer, GrowsByAtLeast128Bytes) {
  struct Case {
    int32_t start;  // attached block size, 0 for a new buffer
    int32_t asked;
    int32_t grown;
  };
  const Case cases[] = {
      {0, 1, 129}, {100, 150, 278}, {100, 227, 355}, {100, 228, 228},
      {100, 100, 100}, {100, 50, 100}, {0, 500, 500},
  };
  for (const Case& c : cases) {
    RecordBuffer buffer;
    if (c.start > 0) attachBytes(buffer, std::string(static_cast<size_t>(c.start), 'x'));
    buffer.reserve(c.asked);
    EXPECT_EQ(buffer.blockSize(), c.grown) << c.start << " asked for " << c.asked;
  }
}

TEST(RecordBuffer, GrowthKeepsBytesAndPosition) {
  RecordBuffer buffer;
  attachBytes(buffer, "abcdef");
  char two[2];
  buffer.readBytes(two, 2);
  // One byte more than the 6 held, so the block becomes 7 + 128 = 135.
  buffer.reserve(7);
  EXPECT_EQ(buffer.blockSize(), 135);
  EXPECT_EQ(buffer.position(), 2);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block()), 6), "abcdef");

  // Reads and appends share one position, so after two bytes read the append overwrites "cd" and
  // leaves "ef".
  buffer.append("XY", 2);
  EXPECT_EQ(buffer.position(), 4);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block()), 6), "abXYef");
}

TEST(RecordBuffer, AppendToNewBuffer) {
  RecordBuffer buffer;
  EXPECT_EQ(buffer.blockSize(), 0);
  EXPECT_EQ(buffer.block(), nullptr);
  const std::string bytes(200, 'z');
  buffer.append("a", 1);
  EXPECT_EQ(buffer.blockSize(), 129);
  // The position is 1, so 201 bytes are needed, 72 over the 129 held.
  buffer.append(bytes.data(), 200);
  EXPECT_EQ(buffer.blockSize(), 201 + 128);
  EXPECT_EQ(buffer.position(), 201);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer.block()), 201), "a" + bytes);
}

TEST(RecordBuffer, ReadBytesNeverPassesTheEnd) {
  RecordBuffer buffer;
  attachBytes(buffer, "\xAA");
  uint8_t two[2] = {1, 2};
  // A read that does not fit is refused whole: neither the target nor the position changes,
  // although one byte was left.
  buffer.readBytes(two, 2);
  EXPECT_EQ(two[0], 1);
  EXPECT_EQ(two[1], 2);
  EXPECT_EQ(buffer.position(), 0);
  buffer.readBytes(two, 1);
  EXPECT_EQ(two[0], 0xAA);
  EXPECT_EQ(buffer.position(), 1);
  buffer.readBytes(two, 1);
  EXPECT_EQ(two[0], 0xAA);
  EXPECT_EQ(buffer.position(), 1);
}

TEST(RecordBuffer, ReadTextStopsAtNulOrEnd) {
  RecordBuffer buffer;
  // The length is given because the literal holds NULs.
  attachBytes(buffer, std::string("ab\0\0cd", 6));
  struct Step {
    const char* text;
    int32_t position;
  };
  // A NUL is consumed with its text, so "ab" ends at 3 and the second NUL alone gives an empty
  // text at 4. "cd" has no NUL and stops at the block's end, 6.
  const Step steps[] = {{"ab", 3}, {"", 4}, {"cd", 6}, {"", 6}, {"", 6}};
  for (const Step& step : steps) {
    TextString text("old");
    buffer.readText(text);
    EXPECT_EQ(text.str(), step.text) << "at " << step.position;
    EXPECT_EQ(buffer.position(), step.position);
  }
}

TEST(RecordBuffer, AttachReplacesBlockAndKeepsPosition) {
  RecordBuffer buffer;
  attachBytes(buffer, "xyz");
  char one;
  buffer.readBytes(&one, 1);
  // The position 1 carries over into the new block, so the next read gives 'q' and not 'p';
  // reading from the start takes a rewind().
  attachBytes(buffer, "pq");
  EXPECT_EQ(buffer.blockSize(), 2);
  EXPECT_EQ(buffer.position(), 1);
  buffer.readBytes(&one, 1);
  EXPECT_EQ(one, 'q');
  buffer.rewind();
  EXPECT_EQ(buffer.position(), 0);
}

}  // namespace
