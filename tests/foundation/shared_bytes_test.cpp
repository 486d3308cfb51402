// Tests of the shared bytes: copies keep them alive, a handle moved from holds none.
#include "foundation/shared_bytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>

namespace {

TEST(SharedBytes, CopiesKeepTheBytesAliveAndAMovedHandleHoldsNone) {
  SharedBytes kept;
  {
    SharedBytes first = SharedBytes::adopt(std::string(100, 'x') + "Pauillac");
    const char* data = first.view().data();
    SharedBytes moved = std::move(first);
    EXPECT_TRUE(first.view().empty());  // NOLINT: the moved-from state is the point
    EXPECT_EQ(moved.view().data(), data) << "adopted, not copied";
    kept = moved;
    SharedBytes assigned;
    assigned = std::move(moved);
    EXPECT_TRUE(moved.view().empty());  // NOLINT
  }
  EXPECT_EQ(kept.view(), std::string(100, 'x') + "Pauillac");

  const std::string original = "Margaux";
  const SharedBytes copy = SharedBytes::copyOf(original);
  EXPECT_EQ(copy.view(), "Margaux");
  EXPECT_NE(copy.view().data(), original.data());

  const auto owner = std::make_shared<const std::string>("held elsewhere");
  const SharedBytes held = SharedBytes::heldBy(owner, std::string_view(*owner).substr(5));
  EXPECT_EQ(held.view(), "elsewhere");
  EXPECT_EQ(held.view().data(), owner->data() + 5);
}

}  // namespace
