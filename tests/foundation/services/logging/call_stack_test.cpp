/*
 * Checks the stack of the current call and the stack remembered for a thrown exception. Capturing
 * has to be switched on before the throw, because the stack is already unwound when a handler
 * runs.
 */
#include "foundation/services/logging/call_stack.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(CallStack, MaximumZeroKeepsAllLines) {
  const auto all = CallerStackTrace(0);
  ASSERT_GT(all.Count(), 2);
  EXPECT_EQ(CallerStackTrace(2).Count(), 2);
  for (int i = 0; i < all.Count(); ++i) EXPECT_FALSE(all[i].empty());
}

}  // namespace

namespace {

// Kept out of line so that the throw has a stack frame of its own.
[[gnu::noinline]] void FailDeepDown() {
  throw std::runtime_error("deep down");
}

TEST(CallStack, StackOfAThrownExceptionIsKept) {
  EnableExceptionStackCapture();
  try {
    FailDeepDown();
  } catch (const std::runtime_error& error) {
    const TStringList stack = ExceptionStackTrace(error);
    ASSERT_GT(stack.Count(), 2);
    EXPECT_EQ(stack[0].rfind("foundation_services_tests", 0), 0u) << stack[0];
  }
  // An exception object that was only constructed has no stack on record.
  const std::logic_error neverThrown("never thrown");
  EXPECT_TRUE(ExceptionStackTrace(neverThrown).IsEmpty());
}

}  // namespace
