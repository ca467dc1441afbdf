/*
 * Runs SQL script files through TQorRunSQLScriptExec and checks the record this leaves in
 * SY_SQL_SCRIPTS. A test writes its script into the fixture's folder, sets ScriptFileName and lets
 * the exec object go out of scope. After that it reads the record back.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "admin/rules/run_sql_script_exec.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

class RunSQLScriptExecTest : public TaxRulesDatabaseTest {
 protected:
  std::string Script(const std::string& name, const std::string& text) {
    const std::string file = Folder().File(name);
    std::ofstream(file) << text;
    return file;
  }
  std::string Recorded(const std::string& column) {
    // A missing record reads as "<no row>", so it cannot be mistaken for an empty column.
    return Lookup("select " + column + " from SY_SQL_SCRIPTS").value_or("<no row>");
  }
};

TEST_F(RunSQLScriptExecTest, AFailingStatementIsSkippedListedAndRecorded) {
  Commit("create table PATCHED (N integer)");
  std::string text;
  // Each statement ends in # and a line break. The fifth names a table that does not exist, so
  // nine rows arrive: 1 to 4 and 6 to 10.
  for (int n = 1; n <= 10; ++n) {
    text += n == 5 ? std::string("insert into NO_SUCH_TABLE values (1)#\n")
                   : "insert into PATCHED values (" + std::to_string(n) + ")#\n";
  }
  const std::string file = Script("it's.sqlpatch", text);
  {
    TQorRunSQLScriptExec exec(Db());
    exec.ScriptFileName = file;
    exec.Validate();
    exec.Execute();
    ASSERT_EQ(exec.Errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(exec.Statements.front().rfind("insert into NO_SUCH_TABLE values (1)", 0), 0u);
    TStringList lines;
    exec.LoadErrors(lines);
    ASSERT_EQ(lines.Count(), 2);
    EXPECT_EQ(lines[1].substr(0, 6), "Error:");
    EXPECT_EQ(Lookup("select count(*) from PATCHED"), "9");
  }
  EXPECT_EQ(Recorded("SQL_FILENAME"), file) << "the apostrophe of the path is kept";
  EXPECT_EQ(Recorded("SQL_SUCCESSFUL_YN"), "n");
  EXPECT_EQ(Recorded("SQL_STATEMENT"), text);
  EXPECT_NE(Recorded("SQL_ERROR_TEXT").find("NO_SUCH_TABLE"), std::string::npos);
  EXPECT_EQ(Recorded("RUN_BY"), "SYSDBA");
}

TEST_F(RunSQLScriptExecTest, AScriptChosenButNotRunIsRecordedAsSuccessfulAndNamesAreChecked) {
  {
    TQorRunSQLScriptExec exec(Db());
    EXPECT_THROW(exec.Validate(), ERunSQLScriptError);
    exec.ScriptFileName = Folder().File("missing.sqlpatch");
    try {
      exec.Validate();
      // Reached only if Validate returns without throwing.
      ADD_FAILURE();
    } catch (const ERunSQLScriptError& error) {
      EXPECT_STREQ(error.what(), "You must enter a valid SQL Script File name before you may continue.");
    }
  }
  EXPECT_EQ(Lookup("select count(*) from SY_SQL_SCRIPTS"), "0") << "no file, no record";
  {
    TQorRunSQLScriptExec exec(Db());
    exec.ScriptFileName = Script("cancelled.sqlpatch", "update RDB$DATABASE set RDB$DESCRIPTION = null#\n");
  }
  EXPECT_EQ(Recorded("SQL_SUCCESSFUL_YN"), "y");
  EXPECT_EQ(Recorded("coalesce(SQL_ERROR_TEXT, '')"), "");
}

}  // namespace
