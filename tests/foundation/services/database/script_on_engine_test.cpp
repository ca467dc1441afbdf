/*
 * Runs SQL scripts on a real test database and checks what the engine did with them. RunScript
 * writes each text to a temporary file, executes it on the fixture's connection and commits, and
 * Values reads table t back as one comma-separated string. Statements end with # and a line break,
 * which leaves semicolons free for routine bodies.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/services/database/firebird_statement_executor.h"
#include "foundation/services/database/ibx_sql_script_interpreter.h"
#include "ground/db/database_error.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "support/foundation/services/temp_script_folder.h"

namespace {

class ScriptOnEngineTest : public db::testing::DatabaseTest {
 protected:
  // An exception from ExecuteSqlScript skips the commit, so a test that expects a refusal must end
  // the default transaction itself before it reads the table.
  void RunScript(const std::string& text) {
    ExecuteSqlScript(Db(), scripts_.Write("script.sql", text));
    Db().DefaultTransaction().Commit();
  }
  // LIST leaves NULL out, so coalesce turns it into the text 'null'; a row wiped by mistake then
  // shows up in the result.
  std::string Values() {
    db::Statement query(Db(), "select list(coalesce(a, 'null'), ',') from t");
    query.Execute();
    return query.Fields(0).AsString();
  }

  TTempScriptFolder scripts_;
};

TEST_F(ScriptOnEngineTest, AColonOutsideARoutineReachesTheEngineAndIsRefused) {
  RunScript("create table t (a varchar(10))#\n");
  RunScript("insert into t values ('x')#\n");
  try {
    RunScript("update t set a = :v#\n");
    FAIL() << "the engine must refuse the unknown name";
  } catch (const db::EDatabaseError& error) {
    EXPECT_NE(std::string(error.what()).find("Column unknown"), std::string::npos) << error.what();
  }
  Db().DefaultTransaction().Rollback();
  EXPECT_EQ(Values(), "x") << "no row may be set to NULL";
}

TEST_F(ScriptOnEngineTest, ATriggerBodyKeepsItsVariables) {
  RunScript("create table t (a varchar(10))#\n");
  RunScript(
      "create trigger t_bi for t before insert as\n"
      "declare variable v varchar(10);\n"
      "begin\n"
      "  v = upper(new.a);\n"
      "  new.a = :v;\n"
      "end#\n");
  RunScript("insert into t values ('low')#\n");
  EXPECT_EQ(Values(), "LOW");
}

// The loop query answers 1 while rows wait; a procedure marks one at a time,
// so the engine reports no affected rows for the body.
TEST_F(ScriptOnEngineTest, ALoopOfTheSameValueRunsWhileItsBodyWorksAndStopsWhenItCannotEnd) {
  RunScript("create table t (a varchar(10), done integer)#\n");
  RunScript(
      "insert into t values ('1', 0)#\ninsert into t values ('2', 0)#\ninsert into t values ('3', 0)#\n"
      "create procedure mark_one as begin\n"
      "  update t set done = 1 where a = (select min(a) from t where done = 0);\n"
      "end#\n");
  // With three waiting rows the body runs for '1', '2' and '3', and then the query finds nothing
  // and the loop ends.
  const std::string loop = "?select 1 from rdb$database where exists (select * from t where done = 0)#\n";
  RunScript(loop + "execute procedure mark_one#\n");
  EXPECT_EQ(Values(), "1,2,3");
  db::Statement left(Db(), "select count(*) from t where done = 0");
  left.Execute();
  EXPECT_EQ(left.Fields(0).AsInteger(), 0);
  left.Close();

  RunScript("update t set done = 0#\n");
  // This body matches no row, so the query would answer 1 forever; the interpreter has to give up
  // with an error.
  EXPECT_THROW(RunScript(loop + "update t set done = 1 where a = 'none'#\n"), ESqlScriptError);
}

}  // namespace
