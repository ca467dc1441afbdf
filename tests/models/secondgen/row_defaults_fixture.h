#pragma once

#include <gtest/gtest.h>

#include <string>

#include "foundation/values/tdatetime.h"

// Fixes the current user and the clock that new rows take their defaults from.
class RowDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string currentUser = "CLERK";
  TDateTime now = 45000.5;
};
