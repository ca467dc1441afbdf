#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

// What the running program knows about itself: its file, its command line and
// the version stamped into it at build time. A program sets these once at
// start; tests set them to fixed values.

// The program file's full name (default: the running executable).
std::string ProgramFileName();
void SetProgramFileName(const std::string& fileName);

// The program file's folder with a trailing "/".
std::string ProgramFolder();

// The command line, the program name first.
const std::vector<std::string>& ProgramArguments();
void SetProgramArguments(const std::vector<std::string>& arguments);
void SetProgramArguments(int argc, const char* const* argv);

// The version information of a file: the four numbers (major, minor, release,
// build) and named values such as "FileDescription".
struct TFileVersionInfo {
  std::array<int, 4> Numbers{0, 0, 0, 0};
  std::map<std::string, std::string> Values;
};

// Gives the program file its version: a build number of up to four parts
// ("4.2.0.17"), and optional named values.
void SetProgramVersion(const std::string& buildNumber, const std::map<std::string, std::string>& values = {});

// The version information of FileName. Only the program file carries one.
std::optional<TFileVersionInfo> FileVersionInfo(const std::string& fileName);
