#pragma once

#include <string>
#include <vector>

// Opening documents, addresses and programs. Everything is started from an
// argument vector, never through a shell command line; documents and addresses
// go to the desktop's "xdg-open".

// Asks the desktop to open FileName; answers whether the opener started.
bool ShellOpen(const std::string& fileName);

// Asks the desktop to carry out the default action on Target (a web address,
// a mailto address or a file); raises RaiseUnableToLaunchBrowser's error when
// the opener cannot start.
void URLExecute(const std::string& target);

// Raises EQorFileError "Unable to start your web browser. \r" + LastErrorMessage.
[[noreturn]] void RaiseUnableToLaunchBrowser();

class TQorShellExecute {
 public:
  // Opens the document with its desktop program. Raises EQorFileError with the
  // shell's messages when the file is missing or no program can open it.
  static void Open(const std::string& document);
  // Starts Program with Parameters (split at blanks, double quotes grouping).
  static void Open(const std::string& program, const std::string& parameters);
};

// Starts Arguments[0] (looked up on PATH when it holds no "/") with the
// arguments, without waiting for it; the child is reaped in the background.
// Answers 0 on success or the errno of the failure.
int SpawnDetached(const std::vector<std::string>& arguments);

// The first of Candidates (each a program's name and its arguments) whose
// program is an executable file in a folder of PATH, with the program's full
// name in front; empty when none is installed.
std::vector<std::string> FirstInstalledProgram(const std::vector<std::vector<std::string>>& candidates);

// Starts Arguments[0] as SpawnDetached does and waits up to Seconds for it
// to end. Answers 0 when it ended well or still runs then (it is reaped in
// the background), the errno when it cannot start, or minus its exit status
// (128 + the signal's number when a signal ended it).
int RunAndWait(const std::vector<std::string>& arguments, int seconds);
