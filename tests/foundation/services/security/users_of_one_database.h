#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"

// Several users of tax databases copied from the template: on the test run's
// Firebird server, where they log in with passwords (accounts made for the
// test, unique to its process and removed after it), or, without one, on the
// embedded engine, which applies the same privileges.
class UsersOfOneDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Accounts for the names; Name(name) is the account's.
  void GivenAccounts(const std::vector<std::string>& names);
  std::string Name(const std::string& name) const;
  // A copy of the template under File; the later connections go to it.
  void GivenDatabase(const std::string& file);
  // Notes once a test that there is no server in this run.
  void NoteEngine() const;

  std::string Owner() const;
  // A connection of User (an account's name, or the owner) asking for Role
  // when given.
  std::unique_ptr<db::Database> Connect(const std::string& user, const std::string& role = {}) const;
  // Runs statements as User, each committed.
  void Execute(const std::string& user, const std::vector<std::string>& statements, const std::string& role = {});
  // The first column of every row of Sql, read as the owner.
  std::vector<std::string> Column(const std::string& sql) const;
  // Whether User may run the statement (its changes are rolled back). The
  // connection is kept for the next question until Reconnect.
  bool CanRun(const std::string& user, const std::string& sql, const std::string& role = {});
  // The engine's answer to the statement, run and committed on User's kept
  // connection: "" when it passes.
  std::string Refusal(const std::string& user, const std::string& sql, const std::string& role = {});
  // Later questions log in again and so meet the privileges as they are now.
  void Reconnect();

  // The rights module of the connection's user, without the server's accounts.
  static std::unique_ptr<TQorIbxAuthDataModule> Module(db::Database& connection);
  void GrantAs(const std::string& user);

  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Path;
  const std::string Password = "pw1Rights";

 private:
  db::Database& Kept(const std::string& user, const std::string& role);

  std::vector<std::string> FAccounts;
  std::vector<std::string> FDatabases;
  std::map<std::string, std::unique_ptr<db::Database>> FConnections;
};
