#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/db/testing/temp_folder.h"

// Every metadata test runs with its own data and config folders, so the local
// server's metadata database is made afresh in a temporary folder and nothing
// touches the real home. The metadata services and the User option file are
// made new for each test.
class MetadataTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::string DataFolder() const { return data_->Path() + "/mavrel/"; }
  std::string ConfigFolder() const { return config_->Path() + "/"; }
  // Starts the services on the local server for the suite "vns" and the program "qv".
  void AssignLocalDefaults();

 private:
  std::unique_ptr<db::testing::TempFolder> data_;
  std::unique_ptr<db::testing::TempFolder> config_;
};
