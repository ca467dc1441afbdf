#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/options/ini_file.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/foundation/services/temp_script_folder.h"

// A new empty database in a temporary folder, option files beside it, and
// upgrade scripts written by the test into the same folder.
class SchemaManagerTest : public ::testing::Test {
 protected:
  static constexpr const char* TestUser = "SYSDBA";

  SchemaManagerTest()
      : DatabasePath(Folder / "tax.fdb"), AppOptions(Folder / "app.ini"), UserOptions(Folder / "user.ini") {
    db::Database database;
    db::testing::CreateTestDatabase(database, DatabasePath);
    database.Disconnect();
    AppOptions.WriteString("Schema Manager", "RootSchema", "vns");
  }

  void Use(db::Database& database) const {
    database.SetDatabaseName(DatabasePath);
    database.SetParam("user_name", TestUser);
  }

  // Lists the root schema's scripts, in order, with their values.
  void ListScripts(const std::vector<std::pair<std::string, std::string>>& scripts) {
    AppOptions.EraseSection("vns Schema Manager");
    for (const auto& [name, value] : scripts) AppOptions.WriteString("vns Schema Manager", name, value);
  }

  // A script of Count statements inserting (Tag, n) into table RAN.
  std::string CountedScript(const std::string& tag, int count) const {
    std::string text;
    for (int n = 1; n <= count; ++n) text += "insert into ran values ('" + tag + "', " + std::to_string(n) + ")#\n";
    return text;
  }

  std::unique_ptr<TQorIbxDataModule> NewModule() {
    auto module = std::make_unique<TQorIbxDataModule>(AppOptions, UserOptions);
    module->SetScriptFolder(Folder.Path());
    return module;
  }

  TStringList Params() const {
    TStringList params;
    params.Add(std::string("USERNAME=") + TestUser);
    params.Add("DATABASENAME=" + DatabasePath);
    params.Add("ALIASNAME=Tax");
    return params;
  }

  // Runs statements on a connection of the test's own, each committed.
  void Execute(const std::vector<std::string>& statements) const {
    db::Database database;
    Use(database);
    database.Connect();
    for (const auto& sql : statements) database.ExecuteImmediate(sql);
  }

  // The first column of every row of Sql, as text.
  std::vector<std::string> Column(const std::string& sql) const {
    db::Database database;
    Use(database);
    database.Connect();
    db::Transaction transaction(database);
    db::Statement query(database, sql, &transaction);
    std::vector<std::string> values;
    for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
    return values;
  }

  // The revision row of a schema; -1 when it is missing, -3 without the table.
  int Revision(const std::string& schemaID) const {
    if (Column("select 1 from rdb$relations where rdb$relation_name = 'SY_SCH_REVISIONS'").empty()) return -3;
    const auto values = Column("select revision_value from sy_sch_revisions where revision_name = '" + schemaID + "'");
    return values.empty() ? -1 : std::stoi(values.front());
  }

  // Sets up the revision table at the given rows, as an earlier program left it.
  void GivenRevisions(const std::vector<std::pair<std::string, int>>& rows) const {
    std::vector<std::string> statements = {
        "create table sy_sch_revisions (revision_name varchar(50) not null primary key, revision_value integer "
        "not null)"};
    for (const auto& [name, value] : rows)
      statements.push_back("insert into sy_sch_revisions values ('" + name + "', " + std::to_string(value) + ")");
    Execute(statements);
  }

  TTempScriptFolder Folder;
  std::string DatabasePath;
  TIniFile AppOptions;
  TIniFile UserOptions;
};
