#include <gtest/gtest.h>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/services/files/local_clock.h"
#include "ground/values/tdatetime.h"
#include "web_export_fixture.h"
#include "webexport/rules/web_export_texts.h"

extern char** environ;

namespace {

struct ProcessResult {
  int exitCode = -1;
  std::string output;
};

// Runs the program with Arguments and the extra environment, its standard
// output read to the end.
ProcessResult RunProgram(const std::vector<std::string>& arguments, const std::vector<std::string>& environment) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
  std::vector<std::string> argv{VNSWEBEXP_PROGRAM};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> argp;
  for (auto& argument : argv) argp.push_back(argument.data());
  argp.push_back(nullptr);
  std::vector<std::string> env(environment);
  for (char** e = environ; *e; ++e) env.emplace_back(*e);
  std::vector<char*> envp;
  for (auto& variable : env) envp.push_back(variable.data());
  envp.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, argp[0], &actions, nullptr, argp.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(pipeEnds[1]);
  ProcessResult result;
  char buffer[4096];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) result.output.append(buffer, size_t(n));
  close(pipeEnds[0]);
  if (spawned != 0) return result;
  int status = 0;
  waitpid(pid, &status, 0);
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string LogText(const std::string& stateFolder) {
  std::string text;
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
  const std::vector<std::string> environment{"XDG_STATE_HOME=" + state};
  const std::vector<std::string> logIn{"database=" + DatabasePath(), "user=SYSDBA", "password=pw"};

  const ProcessResult done = RunProgram(logIn, environment);
  EXPECT_EQ(done.exitCode, 0) << done.output;
  EXPECT_EQ(done.output.rfind("Tax Web Data Export, Build ", 0), 0u) << done.output;
  EXPECT_EQ(ReadFileText(destination + "EXP-STAT.WEB"),
            "UPDATE:" + TSumDate(DateOf(foundation_clock::LocalNow())) + "\r\n");
  EXPECT_EQ(Option("JX.WEBEXP.LASTTAXPERIOD"), "");
  EXPECT_NE(LogText(state).find("VNSWebExp: the web export files were written to " + destination), std::string::npos);

  SetOption("JX.WEBEXP.DESTINATIONPATH", Folder().Path() + "/gone");
  const ProcessResult failed = RunProgram(logIn, environment);
  EXPECT_EQ(failed.exitCode, 1) << failed.output;
  EXPECT_NE(failed.output.find("Unable to find directory \"" + Folder().Path() +
                               "/gone\": set the Destination Path on QV's Web Export page (Edit > Adjust System "
                               "Preferences, Application Configuration)."),
            std::string::npos)
      << failed.output;
  EXPECT_NE(LogText(state).find("VNSWebExp: the web export failed"), std::string::npos);

  const ProcessResult usage = RunProgram({"database=" + DatabasePath(), "user=SYSDBA"}, environment);
  EXPECT_EQ(usage.exitCode, 2);
  EXPECT_NE(usage.output.find("Usage: VNSWebExp user=<username> password=<password> database=<dbhostpath>"),
            std::string::npos)
      << usage.output;
}

}  // namespace
