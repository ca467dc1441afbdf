/*
 * Checks that a limit of zero returns the whole stack while a positive limit cuts it.
 */
#include "foundation/logging/call_stack.h"

#include <gtest/gtest.h>

namespace {

TEST(CallStack, MaximumZeroKeepsAllLines) {
  const auto all = CallerStackTrace(0);
  ASSERT_GT(all.Count(), 2);
  EXPECT_EQ(CallerStackTrace(2).Count(), 2);
  for (int i = 0; i < all.Count(); ++i) EXPECT_FALSE(all[i].empty());
}

}  // namespace
