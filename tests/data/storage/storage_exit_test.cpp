// A program that ends with its tax database open: its storage is torn down
// at exit, before the dispatcher its connection's timers run on, so the
// program ends cleanly and what it wrote last reaches its reader.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <string>

#include "ground/dbtesting/test_database.h"
#include "support/process/program_process.h"

namespace {

class StorageExitTest : public db::testing::DatabaseTest {};

TEST_F(StorageExitTest, AProgramThatEndsWithItsDatabaseOpenExitsCleanlyAndItsLastWordsArrive) {
  Db().Disconnect();
  TProgramProcess program(EXIT_WITH_STORAGE_OPEN, {DatabasePath()});
  const std::string said = program.Rest();
  const int status = program.Wait();
  EXPECT_EQ(said, "open 1\n");
  ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
