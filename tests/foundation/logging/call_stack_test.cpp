#include "foundation/logging/call_stack.h"

#include <gtest/gtest.h>

namespace {

TEST(CallStack, MaximumZeroKeepsAllLines) {
  const auto all = CallerStackTrace(0);
  ASSERT_GT(all.size(), 2u);
  EXPECT_EQ(CallerStackTrace(2).size(), 2u);
  for (const auto& line : all) EXPECT_FALSE(line.empty());
}

}  // namespace
