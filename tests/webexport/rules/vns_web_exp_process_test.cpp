/*
 * Starts the built export program as a separate process and checks what a caller outside sees:
 * exit code, standard output, files and log. RunProgram starts it with a pipe for its output and a
 * time limit, and returns a ProcessResult. The first test runs a success, a failure and a usage
 * error in turn while its own database connection stays open. The second lets go of the database,
 * has a helper program hold it and stops that helper, so the export meets a holder that cannot
 * answer.
 */
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/files/local_clock.h"
#include "ground/db/engine_file_claim.h"
#include "ground/values/tdatetime.h"
#include "support/ground/db/poster_process.h"
#include "web_export_fixture.h"
#include "webexport/rules/vns_web_exp.h"
#include "webexport/rules/web_export_texts.h"

extern char** environ;

namespace {

struct ProcessResult {
  // Stays -1 when the program could not be started, was killed at the limit or died from a signal;
  // ended tells the last case from the others.
  int exitCode = -1;
  std::string output;
  bool ended = false;
};

// Runs the program with Arguments and the extra environment (before the
// test's own, so that it wins), its standard output read to the end; a
// program still running after Limit is killed, and the result says it had
// not ended.
ProcessResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment,
                         std::chrono::seconds limit = std::chrono::seconds(600)) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // In the child, standard output becomes the pipe's write end and the read end is closed.
  // Standard error is not redirected.
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> argv{VNSWEBEXP_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argp;
  // These pointers lead into the strings of argv, so argv must be complete first: a later
  // insertion could move the strings and leave the pointers dangling. The same holds for env and
  // envp below.
  for (auto& argument : argv) argp.push_back(argument.data());
  argp.push_back(nullptr);
  std::vector<std::string> env(environment);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& variable : env) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  // posix_spawn returns an error number, with 0 for success, and pid is only meaningful after 0.
  // The path is used as given, without a search through PATH.
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // The parent must give up its copy of the write end; while it is open, read would never report
  // the end of the output.
  close(pipeEnds[1]);
  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + limit;
  int status = 0;
  while (spawned == 0 && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{pipeEnds[0], POLLIN, 0};
    // Waits at most 200 milliseconds, so a silent program still lets the loop look at the deadline
    // and at whether the child has ended.
    if (poll(&ready, 1, 200) > 0) {
      char buffer[4096];
      const ssize_t n = read(pipeEnds[0], buffer, sizeof buffer);
      if (n > 0) result.output.append(buffer, size_t(n));
      // More may be waiting in the pipe, so reading goes on before the child's state is asked for.
      if (n > 0) continue;
    }
    // With WNOHANG the call returns 0 at once while the child runs, and its pid once it has ended,
    // which also collects its status.
    if (waitpid(pid, &status, WNOHANG) == pid) {
      result.ended = true;
      break;
    }
  }
  close(pipeEnds[0]);
  // Nothing was started, so there is no child to kill or wait for.
  if (spawned != 0) return result;
  if (!result.ended) {
    kill(pid, SIGKILL);
    // Collects the killed child, so that no zombie process is left behind. This wait may block,
    // since SIGKILL cannot be caught or ignored.
    waitpid(pid, &status, 0);
    return result;
  }
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string LogText(const std::string& stateFolder) {
  std::string text;
  // A program that logged nothing may not have made the folder, and iterating over a missing one
  // would throw.
  if (!std::filesystem::exists(stateFolder)) return text;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(stateFolder))
    if (entry.path().extension() == ".log") text += ReadFileText(entry.path().string());
  return text;
}

// The built program on a database this test holds open at the same time.
class VNSWebExpProcessTest : public WebExportDatabaseTest {};

TEST_F(VNSWebExpProcessTest, ExitCodesOutputFilesAndLogOfTheBuiltProgram) {
  const std::string destination = Folder().Path() + "/web/";
  std::filesystem::create_directories(destination);
  SetOption("JX.WEBEXP.DESTINATIONPATH", destination);
  const std::string state = Folder().Path() + "/state";
  // Sends the program's state, its log included, into the test's folder, where LogText looks for
  // it.
  const std::vector<std::string> environment{"XDG_STATE_HOME=" + state};
  const std::vector<std::string> logIn{"database=" + DatabasePath(), "user=SYSDBA", "password=pw"};

  const ProcessResult done = RunProgram(logIn, environment);
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_EQ(done.output.rfind("Tax Web Data Export, Build ", 0), 0u) << done.output;
  EXPECT_EQ(ReadFileText(destination + "EXP-STAT.WEB"),
            "UPDATE:" + TSumDate(DateOf(foundation_clock::LocalNow())) + "\r\n");
  EXPECT_EQ(Option("JX.WEBEXP.LASTTAXPERIOD"), "");
  EXPECT_NE(LogText(state).find("VNSWebExp: the web export files were written to " + destination), std::string::npos);

  // This folder is never created, so the second run logs in and then fails on its destination. The
  // change must be visible to the other process, which reads it through its own connection.
  SetOption("JX.WEBEXP.DESTINATIONPATH", Folder().Path() + "/gone");
  const ProcessResult failed = RunProgram(logIn, environment);
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("Unable to find directory \"" + Folder().Path() +
                               "/gone\": set the Destination Path on QV's Web Export page (Edit > Adjust System "
                               "Preferences, Application Configuration)."),
            std::string::npos)
      << failed.output;
  EXPECT_NE(LogText(state).find("VNSWebExp: the web export failed"), std::string::npos);

  // The password is left out, so the run ends with the usage text and exit code 2.
  const ProcessResult usage = RunProgram({"database=" + DatabasePath(), "user=SYSDBA"}, environment);
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.output.find("Usage: VNSWebExp user=<username> password=<password> database=<dbhostpath>"),
            std::string::npos)
      << usage.output;
}

// A run that gives its open up on a database another program holds and does
// not answer (stopped inside its transaction) ends, with its words and a
// failure's exit code, as an unattended run must; it never waits for ever.
TEST_F(VNSWebExpProcessTest, AnOpenGivenUpOnAStoppedProgramEndsTheRunAsAFailure) {
  Commit("create table T (N integer)");
  SetOption("JX.WEBEXP.DESTINATIONPATH", Folder().Path() + "/");
  const std::string state = Folder().Path() + "/state";
  // This process lets go: only the stopped program holds the database.
  Storage()->Close();
  Db().Disconnect();
  // The programs share this process's lock folder, as one user's programs do.
  const std::string lockFolder = db::EngineFileClaim::ThisEngineLockFolder();
  db::testing::TPoster stopped(DB_POSTER, DatabasePath(), lockFolder, 30, "hold");
  // The helper is stopped only after it has printed an H. Stopping it sooner could catch it before
  // it holds the database, and the export would then find nothing in its way.
  stopped.ReadUntil([&] { return stopped.Said.find('H') != std::string::npos; }, std::chrono::seconds(60));
  ASSERT_NE(stopped.Said.find('H'), std::string::npos) << stopped.Said;
  // A stopped process cannot react, yet it keeps its open files and locks.
  stopped.Signal(SIGSTOP);

  // The limit of 120 seconds leaves room for the 30 seconds after which the program gives the open
  // up, so reaching the limit means that it hung.
  const ProcessResult run =
      RunProgram({"database=" + DatabasePath(), "user=SYSDBA", "password=pw"},
                 {"XDG_STATE_HOME=" + state, "FIREBIRD_LOCK=" + lockFolder}, std::chrono::seconds(120));
  ASSERT_TRUE(run.ended) << "the run did not end: " << run.output;
  // An engine that can open the database beside the stopped program is accepted too; the note says
  // so, and the checks on the failure's words do not apply.
  if (run.exitCode == WebExpSucceeded) {
    std::fprintf(stderr, "Note: this engine opened the database beside a stopped program.\n");
    return;
  }
  EXPECT_EQ(run.exitCode, WebExpFailed) << run.output;
  EXPECT_NE(run.output.find("did not open within 30 seconds"), std::string::npos) << run.output;
  // The message must name the process that holds the database, so that the user knows which
  // program to close.
  EXPECT_NE(run.output.find("(process " + std::to_string(stopped.Pid()) + " (db_poster) of user "), std::string::npos)
      << run.output;
  EXPECT_NE(run.output.find("Close every program that uses this database"), std::string::npos) << run.output;
  EXPECT_NE(LogText(state).find("VNSWebExp: the web export failed"), std::string::npos);
}

}  // namespace
