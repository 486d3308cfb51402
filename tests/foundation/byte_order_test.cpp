// Tests of the numbers in a set byte order: every byte of each width in its place, the high bit in each byte.
#include "foundation/byte_order.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace byte_order;

// Bytes above 0x7F in every place, so that a char taken as signed, a byte
// dropped or two swapped shows.
const std::string kBytes = "\x81\x92\xA3\xB4\xC5\xD6\xE7\xF8";

TEST(ByteOrder, BigEndianMostSignificantFirst) {
  EXPECT_EQ(loadBigEndian16(kBytes.data()), 0x8192u);
  EXPECT_EQ(loadBigEndian32(kBytes.data()), 0x8192A3B4u);
  const auto* unsignedBytes = reinterpret_cast<const unsigned char*>(kBytes.data());
  EXPECT_EQ(loadBigEndian32(unsignedBytes + 4), 0xC5D6E7F8u);

  char stored[4] = {};
  storeBigEndian16(stored, 0x8192);
  EXPECT_EQ(std::string(stored, 2), kBytes.substr(0, 2));
  storeBigEndian32(stored, 0x8192A3B4u);
  EXPECT_EQ(std::string(stored, 4), kBytes.substr(0, 4));
}

TEST(ByteOrder, LittleEndianLeastSignificantFirst) {
  const auto* p = reinterpret_cast<const unsigned char*>(kBytes.data());
  EXPECT_EQ(loadLittleEndian16(p), 0x9281u);
  EXPECT_EQ(loadLittleEndian32(p), 0xB4A39281u);
  EXPECT_EQ(loadLittleEndian64(p), 0xF8E7D6C5B4A39281u);
  EXPECT_EQ(loadLittleEndian16(kBytes.data() + 6), 0xF8E7u);

  std::string out = "x";
  appendLittleEndian16(out, 0x9281);
  appendLittleEndian32(out, 0xF8E7D6C5u);
  EXPECT_EQ(out, "x\x81\x92\xC5\xD6\xE7\xF8");
}

}  // namespace
