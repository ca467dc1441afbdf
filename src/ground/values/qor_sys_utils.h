#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// Small shared services of the program.

// whenTrue when condition holds, else whenFalse (both already evaluated).
inline std::string IIf(bool condition, const std::string& whenTrue, const std::string& whenFalse) {
  return condition ? whenTrue : whenFalse;
}
inline int32_t IIf(bool condition, int32_t whenTrue, int32_t whenFalse) {
  return condition ? whenTrue : whenFalse;
}
inline double IIf(bool condition, double whenTrue, double whenFalse) {
  return condition ? whenTrue : whenFalse;
}

// True when the path starts with two backslashes or two slashes.
bool IsUNCPath(std::string_view path);

// The name without the characters < > : " / \ | ? * and control characters
// 1 to 31, so that it can name a file.
std::string ConvertToValidPathName(std::string_view name);

// "Your hard disk may be out of space." when a database error says the server
// could not write its sort file; otherwise the empty text.
std::string TestForLowHardDriveSpace(std::string_view errorMessage);

// The program file's name without folder and extension, trimmed and
// lower-cased ("qv"): the program's application code.
std::string GetAppCodeFromExeName();
std::string GetAppCodeFromExeName(const std::filesystem::path& programFile);

// The ownership notice of the splash screen, the main window and the About box.
std::string CopyrightTextIs();

// This computer's network name; empty when it cannot be read.
std::string WorkstationName();
