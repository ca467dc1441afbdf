// Two processes open one database file through the embedded engine at the
// same time (the engine runs in SuperClassic mode).

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <vector>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"

extern char** environ;

namespace db {
namespace {

class SharedAccessTest : public testing::DatabaseTest {};

// Runs the second process; with `lockFolder` its engine keeps its locks
// there, and what it says on error goes to `said`.
int RunSecondProcess(const std::string& database, int expectedRows, const std::string& lockFolder = {},
                     const std::string& said = "/dev/null") {
  std::string program = DB_SECOND_PROCESS;
  std::string rows = std::to_string(expectedRows);
  char* argv[] = {program.data(), const_cast<char*>(database.c_str()), rows.data(), nullptr};
  std::vector<std::string> variables;
  for (char** variable = environ; *variable; ++variable)
    if (lockFolder.empty() || !std::string(*variable).starts_with("FIREBIRD_LOCK=")) variables.push_back(*variable);
  if (!lockFolder.empty()) variables.push_back("FIREBIRD_LOCK=" + lockFolder);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, said.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv, envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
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

// An engine keeping its locks in another folder does not see the one that
// has the file open: both on one file would damage it. It is refused the
// file while another engine has it open, this program's (which took its
// claim) or a Firebird server's (which took none, known by its lock on the
// file), and given it once that one has let go.
TEST_F(SharedAccessTest, AnEngineWithAnotherLockFolderIsRefusedAFileAnotherEngineHasOpen) {
  Db().ExecuteImmediate("create table T (N integer)");
  Db().ExecuteImmediate("insert into T (N) values (1)");
  if (Db().DefaultTransaction().Active()) Db().DefaultTransaction().Commit();
  Db().Disconnect();
  testing::TempFolder folder;
  const std::string otherLocks = folder.File("other-locks");
  std::filesystem::create_directories(otherLocks);
  const std::string said = folder.File("said.txt");
  const std::optional<testing::TestServer> server = testing::FindTestServer();

  struct THolder {
    const char* name;
    bool server;
    const char* words;
  };
  int rows = 1;
  for (const THolder& holder : {THolder{"this program", false,
                                        "is open in another program whose database engine "
                                        "keeps its locks in"},
                                THolder{"the test server", true, "is open in another database engine (process "}}) {
    SCOPED_TRACE(holder.name);
    if (holder.server && !server) {
      std::fprintf(stderr, "Note: no Firebird server in this test run; its row is left out.\n");
      continue;
    }
    std::unique_ptr<Database> open = holder.server
                                         ? server->Connect(DatabasePath(), server->login.user, server->login.password)
                                         : std::make_unique<Database>();
    if (!holder.server) {
      open->SetDatabaseName(DatabasePath());
      open->SetParam("user_name", "SYSDBA");
      open->Connect();
    }
    EXPECT_EQ(RunSecondProcess(DatabasePath(), rows, otherLocks, said), 1);
    std::ifstream in(said);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_NE(text.str().find(holder.words), std::string::npos) << text.str();
    EXPECT_NE(text.str().find("other-locks"), std::string::npos) << "names this program's folder: " << text.str();

    Statement count(*open, "select count(*) from T");
    count.Execute();
    EXPECT_EQ(count.Fields(0).AsInteger(), rows) << "the refused process wrote nothing";
    count.Close();
    open->DefaultTransaction().Commit();
    open->Disconnect();
    EXPECT_EQ(RunSecondProcess(DatabasePath(), rows, otherLocks), 0) << "the file is free once the other let go";
    ++rows;
  }
  std::filesystem::remove_all(otherLocks);
}

}  // namespace
}  // namespace db
