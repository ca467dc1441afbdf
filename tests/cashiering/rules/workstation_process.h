#pragma once

#include <string>
#include <vector>

#include "support/process/program_process.h"

// A workstation program (helper/workstation.cpp) started in a process of its
// own, its standard input and output piped to the test.
class TWorkstationProcess {
 public:
  // Starts the program with the words after its name; `lockTimeout` seconds,
  // when above 0, is its lock timeout.
  explicit TWorkstationProcess(const std::vector<std::string>& words, int lockTimeout = 0);

  // Waits for the program's first word, "." when it is ready or holding;
  // false when it said something else, which Outcome then gives.
  bool AwaitReady();
  // Sends one line (the word to go on).
  void Go();
  // Ends its standard input.
  void EndInput();
  // Everything it wrote after its "." once it has ended.
  std::string Outcome();
  // Kills it at once (kill -9), as a workstation switched off.
  void Kill();
  pid_t Pid() const { return FProcess.Pid(); }

 private:
  TProgramProcess FProcess;
  std::string FEarly;
};
