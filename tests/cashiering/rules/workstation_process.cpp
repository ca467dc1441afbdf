#include "workstation_process.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>

TWorkstationProcess::TWorkstationProcess(const std::vector<std::string>& words, int lockTimeout) {
  std::vector<std::string> argvWords{WORKSTATION_PROGRAM};
  argvWords.insert(argvWords.end(), words.begin(), words.end());
  std::vector<char*> argv;
  for (std::string& word : argvWords) argv.push_back(word.data());
  argv.push_back(nullptr);
  const std::string timeout = std::to_string(lockTimeout);
  int input[2], output[2];
  if (pipe(input) != 0 || pipe(output) != 0) return;
  FPid = fork();
  if (FPid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close_range(STDERR_FILENO + 1, ~0U, 0);
    if (lockTimeout > 0) setenv("TAX_TEST_LOCK_TIMEOUT", timeout.c_str(), 1);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(input[0]);
  close(output[1]);
  FIn = input[1];
  FOut = output[0];
}

TWorkstationProcess::~TWorkstationProcess() {
  EndInput();
  if (FOut >= 0) close(FOut);
  if (FPid > 0) {
    int status = 0;
    waitpid(FPid, &status, 0);
  }
}

bool TWorkstationProcess::AwaitReady() {
  char said = 0;
  if (read(FOut, &said, 1) != 1) return false;
  if (said == '.') return true;
  FEarly.push_back(said);
  return false;
}

void TWorkstationProcess::Go() {
  if (FIn >= 0 && write(FIn, "go\n", 3) != 3) EndInput();
}

void TWorkstationProcess::EndInput() {
  if (FIn < 0) return;
  close(FIn);
  FIn = -1;
}

std::string TWorkstationProcess::Outcome() {
  EndInput();
  std::string said = FEarly;
  char buffer[512];
  for (ssize_t n; FOut >= 0 && (n = read(FOut, buffer, sizeof buffer)) > 0;)
    said.append(buffer, static_cast<size_t>(n));
  if (FOut >= 0) close(FOut);
  FOut = -1;
  if (FPid > 0) {
    int status = 0;
    waitpid(FPid, &status, 0);
    FPid = 0;
  }
  return said;
}

void TWorkstationProcess::Kill() {
  if (FPid <= 0) return;
  kill(FPid, SIGKILL);
  int status = 0;
  waitpid(FPid, &status, 0);
  FPid = 0;
  EndInput();
}
