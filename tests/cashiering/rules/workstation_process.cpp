/*
 * Talks to the child over its pipes: AwaitReady takes one character, Go sends the line that lets a
 * holding program continue, and Outcome gathers the rest.
 */
#include "workstation_process.h"

namespace {

TProgramProcess::TVariables LockTimeoutVariable(int seconds) {
  if (seconds <= 0) return {};
  return {{"TAX_TEST_LOCK_TIMEOUT", std::to_string(seconds)}};
}

}  // namespace

TWorkstationProcess::TWorkstationProcess(const std::vector<std::string>& words, int lockTimeout)
    : FProcess(WORKSTATION_PROGRAM, words, LockTimeoutVariable(lockTimeout)) {}

bool TWorkstationProcess::AwaitReady() {
  const std::optional<char> said = FProcess.Char();
  if (said == '.') return true;
  // An "R" read here is kept, so Outcome still gives the answer from its first letter.
  if (said) FEarly.push_back(*said);
  return false;
}

void TWorkstationProcess::Go() {
  if (!FProcess.Write("go\n")) FProcess.EndInput();
}

void TWorkstationProcess::EndInput() {
  FProcess.EndInput();
}

std::string TWorkstationProcess::Outcome() {
  // Read before waiting, since a child blocked on a full pipe would not end.
  std::string said = FEarly + FProcess.Rest();
  FProcess.Wait();
  return said;
}

void TWorkstationProcess::Kill() {
  FProcess.Kill();
}
