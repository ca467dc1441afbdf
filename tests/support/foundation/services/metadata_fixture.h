#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ground/dbtesting/temp_folder.h"

// Every metadata test runs with its own data and config folders, so nothing
// touches the real home. The local server's metadata database starts as a
// copy of one made once per test program (making it takes seconds), unless
// the fixture wants the program to make it. The metadata services and the
// User option file are made new for each test.
// The port the tests take for this computer's Firebird server: nothing
// listens there, so that the local server is this computer's embedded engine
// whatever server the host runs.
constexpr int NoLocalServer = 1;

class MetadataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  virtual bool StartsWithMetadataDatabase() const { return true; }

  std::string DataFolder() const { return data_->Path() + "/mavrel/"; }
  std::string ConfigFolder() const { return config_->Path() + "/"; }
  // Starts the services on the local server for the suite "vns" and the program "qv".
  void AssignLocalDefaults();

 private:
  std::unique_ptr<db::testing::TempFolder> data_;
  std::unique_ptr<db::testing::TempFolder> config_;
};
