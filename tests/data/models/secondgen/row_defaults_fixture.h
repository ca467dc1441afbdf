#pragma once

#include <gtest/gtest.h>

#include <string>

#include "data/dictionary/table_cache_owner.h"
#include "ground/values/tdatetime.h"

// A storage stand-in that gives new rows a chosen current user and clock;
// it holds no caches.
class TRowDefaultsOwner : public ITableCacheOwner {
 public:
  TCustomModels* WorkingCache(std::string_view) override { return nullptr; }
  TCustomModels* AsReadCache(std::string_view) override { return nullptr; }
  int32_t NextTemporaryId(std::string_view) override;
  std::string CurrentUser() override { return User; }
  TDateTime Now() override { return Clock; }

  std::string User = "CLERK";
  TDateTime Clock = 45000.5;
};

// Installs a TRowDefaultsOwner for each test.
class RowDefaultsTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  TRowDefaultsOwner owner;
  ITableCacheOwner* previous = nullptr;
};
