// Two processes open one database file through the embedded engine at the
// same time (the engine runs in SuperClassic mode).

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "ground/db/transaction.h"

extern char** environ;

namespace db {
namespace {

class SharedAccessTest : public testing::DatabaseTest {};

int RunSecondProcess(const std::string& database, int expectedRows) {
  std::string program = DB_SECOND_PROCESS;
  std::string rows = std::to_string(expectedRows);
  char* argv[] = {program.data(), const_cast<char*>(database.c_str()), rows.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv, environ) != 0) return -1;
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

TEST_F(SharedAccessTest, SecondProcessOpensTheDatabaseWhileTheFirstHoldsIt) {
  Db().ExecuteImmediate("create table T (N integer)");
  Db().ExecuteImmediate("insert into T (N) values (1)");

  // This process keeps its connection and an open transaction meanwhile.
  Statement count(Db(), "select count(*) from T");
  count.Execute();
  EXPECT_EQ(count.Fields(0).AsInteger(), 1);

  ASSERT_EQ(RunSecondProcess(DatabasePath(), 1), 0);

  Db().DefaultTransaction().Commit();
  count.Execute();
  EXPECT_EQ(count.Fields(0).AsInteger(), 2) << "the other process's row is visible after it committed";
}

}  // namespace
}  // namespace db
