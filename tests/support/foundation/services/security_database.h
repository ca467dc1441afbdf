#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"

// Whether the connection's user may run the statement; its changes are
// rolled back.
bool MayRun(db::Database& connection, const std::string& sql);

// A tax database built from the schema scripts once per test program and
// copied for every test, with helpers that act as its owner (SYSDBA).
class SecurityDatabaseTest : public ::testing::Test {
 protected:
  SecurityDatabaseTest();

  // Runs statements as the owner, each committed.
  void Execute(const std::vector<std::string>& statements) const;
  // The first column of every row of Sql, read as the owner (or as User).
  std::vector<std::string> Column(const std::string& sql, const std::string& user = "SYSDBA") const;

  // A connection of the given user to the test's database.
  std::unique_ptr<db::Database> Connect(const std::string& user) const;
  // The rights module of User on its own connection; errors are collected.
  std::unique_ptr<TQorIbxAuthDataModule> Module(db::Database& connection,
                                                TServerAccountsFactory accounts = ConnectionServerAccounts);

  // A group of the program with one right and one member.
  void GivenClerks() const;

  db::testing::TempFolder Folder;
  std::string DatabasePath;
  std::vector<std::string> ReportedErrors;
};
