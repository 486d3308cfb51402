// Tests of PointerList: slot growth, out-of-range reads and release through the callback.
#include "foundation/pointer_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

// Exercises PointerList with small integers cast to pointers, so the items are only compared and
// never dereferenced. Lists built with recordRelease report each pointer they let go of into the
// shared vector released, which the fixture empties before each test. The tests then check either
// the list's own count, slots and items, or what arrived in released and in which order.
void* item(intptr_t value) { return reinterpret_cast<void*>(value); }

std::vector<intptr_t> released;
void recordRelease(void* p) { released.push_back(reinterpret_cast<intptr_t>(p)); }

class PointerListTest : public ::testing::Test {
 protected:
  // released outlives a single test, so without this a test would also see the pointers recorded
  // by earlier ones.
  void SetUp() override { released.clear(); }
};

TEST_F(PointerListTest, GrowsByTwentyWhenTheLastFreeSlotIsTaken) {
  PointerList list(releaseNothing, nullptr);
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.allocated(), 20);
  for (int32_t i = 0; i < 45; ++i) {
    EXPECT_EQ(list.add(item(1000 + i)), i);
    const int32_t added = i + 1;
    // Growth comes as the last free slot fills, not when an item fails to fit: 19 items leave 20
    // slots, the 20th already gives 40 and the 40th gives 60.
    const int32_t expected = added < 20 ? 20 : added < 40 ? 40 : 60;
    EXPECT_EQ(list.allocated(), expected) << "after item " << added;
  }
  EXPECT_EQ(list.count(), 45);
  for (int32_t i = 0; i < 45; ++i) EXPECT_EQ(list.get(i), item(1000 + i)) << i;
}

TEST_F(PointerListTest, ReserveGrowsByTwentyOrToTheWantedNumber) {
  // Each pair starts from a fresh list of 20 slots. 19 changes nothing, 20 and 29 add a step of
  // 20, and 30 and 100 give exactly that number, so reserving 30 ends with fewer slots than
  // reserving 29.
  const std::vector<std::pair<int32_t, int32_t>> cases = {
      {0, 20}, {19, 20}, {20, 40}, {29, 40}, {30, 30}, {100, 100}};
  for (const auto& [wanted, allocated] : cases) {
    PointerList list(releaseNothing, nullptr);
    list.reserve(wanted);
    EXPECT_EQ(list.allocated(), allocated) << "reserve(" << wanted << ")";
  }
}

TEST_F(PointerListTest, OutOfRangeGivesTheDefaultItem) {
  void* const fallback = item(-7);
  PointerList list(releaseNothing, fallback);
  EXPECT_EQ(list.get(0), fallback);
  EXPECT_EQ(list.get(-1), fallback);
  list.add(nullptr);
  list.add(item(5));
  EXPECT_EQ(list.get(0), nullptr);  // a stored null is an item, not the default
  EXPECT_EQ(list.get(1), item(5));
  EXPECT_EQ(list.get(-1), fallback);
  EXPECT_EQ(list.get(2), fallback);
  EXPECT_EQ(list.get(INT32_MIN), fallback);
  EXPECT_EQ(list.get(INT32_MAX), fallback);
}

TEST_F(PointerListTest, ClearReleasesNonNullItemsInIndexOrder) {
  PointerList list(recordRelease, nullptr);
  // The zeros become null pointers, which take up indexes 1 and 3 but are not handed to the
  // callback.
  for (intptr_t value : {3, 0, 1, 0, 2}) list.add(item(value));
  list.clear();
  EXPECT_EQ(released, (std::vector<intptr_t>{3, 1, 2}));
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get(0), nullptr);
  EXPECT_EQ(list.allocated(), 20);

  list.clear();
  EXPECT_EQ(released.size(), 3u);  // nothing is released twice

  EXPECT_EQ(list.add(item(9)), 0);
  EXPECT_EQ(list.get(0), item(9));
  EXPECT_EQ(list.get(1), nullptr);
}

TEST_F(PointerListTest, ResetForgetsWithoutReleasing) {
  PointerList list(recordRelease, nullptr);
  // 25 items push the list past its first 20 slots, so the 40 checked below shows that reset keeps
  // the grown size.
  for (intptr_t value = 1; value <= 25; ++value) list.add(item(value));
  list.reset();
  EXPECT_TRUE(released.empty());
  EXPECT_EQ(list.count(), 0);
  EXPECT_EQ(list.get(0), nullptr);
  EXPECT_EQ(list.allocated(), 40);
}

TEST_F(PointerListTest, DestructionReleasesEachItemOnce) {
  {
    // The inner block destroys the list before released is compared. 22 items also cross one
    // growth step, so items carried over to the larger size must still be released just once.
    PointerList list(recordRelease, nullptr);
    for (intptr_t value = 1; value <= 22; ++value) list.add(item(value));
  }
  std::vector<intptr_t> expected;
  for (intptr_t value = 1; value <= 22; ++value) expected.push_back(value);
  EXPECT_EQ(released, expected);
}

}  // namespace
