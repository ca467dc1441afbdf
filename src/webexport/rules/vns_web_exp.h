#pragma once

#include <ostream>
#include <string>
#include <vector>

// Exit codes of VNSWebExp.
enum TWebExpExitCode : int {
  WebExpSucceeded = 0,
  // Connecting, loading or storing the configuration, or writing a file failed.
  WebExpFailed = 1,
  // database, user or password missing, or an "@" file unreadable.
  WebExpBadOptions = 2
};

// The line after the usage line: the options a run may add.
inline constexpr const char* OptionalUsage =
    "Optional: ini=<inifile> (the settings kept in that file) test=1 (the files written, the settings not "
    "stored) @<optionsfile> (the options, one a line: give the password there, in a file only you may read, "
    "chmod 600; on the command line every local account sees it in the process list)";

// The program: the banner, then one export with the options of Arguments
// (the command line without the program's name); messages go to Out, the
// outcome and any error to the log file as well. The data-access layer must
// be started (StartStorageUnit); the storage is closed at the end.
int RunWebExport(const std::vector<std::string>& arguments, std::ostream& out);

// The whole program as main runs it: the program's identity and version,
// its log file, the data-access layer, RunWebExport on the command line
// with standard output.
int VNSWebExpMain(int argc, char* argv[]);
