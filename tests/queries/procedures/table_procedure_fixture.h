#pragma once

#include <string>

#include "platform/db/statement.h"
#include "procedure_test_fixture.h"

// Set-up rows written and committed state read on the second connection.
class TableProcedureTest : public ProcedureDatabaseTest {
 protected:
  void Sql(const std::string& text) {
    db::Statement statement(Db());
    statement.ExecuteText(text);
    Db().DefaultTransaction().Commit();
  }
  // The first column of the first row, as text ("" without a row).
  std::string Text(const std::string& query) {
    db::Statement q(Db(), query);
    q.Execute();
    std::string value = q.Eof() ? "" : q.Fields(0).AsString();
    q.Close();
    Db().DefaultTransaction().Commit();
    return value;
  }
  int Count(const std::string& from) { return std::stoi(Text("select count(*) from " + from)); }
};
