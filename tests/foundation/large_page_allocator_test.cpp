#include "foundation/large_page_allocator.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/memory_advice.h"

// Each block is written whole and given back the way it was taken: under the
// address sanitizer a mismatched release or a short block fails here.
TEST(LargePageAllocator, BlocksOnBothSidesOfALargePageAreWholeAndAligned) {
  const size_t page = largePageSize() != 0 ? largePageSize() : size_t{2} << 20;
  for (const size_t bytes : {size_t{1}, size_t{4096}, page - 1, page, page + 1, 3 * page + 5}) {
    void* block = allocateOnLargePages(bytes);
    ASSERT_NE(block, nullptr);
    std::memset(block, 0x5A, bytes);
    if (largePageSize() != 0 && bytes >= page) {
      EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % page, 0u) << bytes;
    }
    releaseFromLargePages(block, bytes);
  }
}

TEST(LargePageAllocator, AGrowingVectorKeepsItsValues) {
  std::vector<uint32_t, LargePageAllocator<uint32_t>> values;
  // Through every size from the heap's blocks to several large pages.
  for (uint32_t i = 0; i < 3'000'000; ++i) values.push_back(i * 7);
  for (uint32_t i = 0; i < values.size(); i += 9973) ASSERT_EQ(values[i], i * 7);
  EXPECT_EQ(values.back(), 2'999'999u * 7);
}
