/*
 * Small helpers for paths, file names, a database error text and facts about the running process.
 * The two that ask the system, for the program's own path and for the host name, answer a failed
 * call with the empty text.
 */
#include "ground/values/qor_sys_utils.h"

#include <unistd.h>

#include <system_error>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

namespace {

constexpr std::string_view InvalidPathCharacters = "<>:\"/\\|?*";
constexpr char LowDiskSpaceMessage[] = "Your hard disk may be out of space.";

}  // namespace

bool IsUNCPath(std::string_view path) {
  return path.size() >= 2 && ((path[0] == '\\' && path[1] == '\\') || (path[0] == '/' && path[1] == '/'));
}

std::string ConvertToValidPathName(std::string_view name) {
  std::string valid;
  for (char c : name) {
    const unsigned char code = static_cast<unsigned char>(c);
    if ((code >= 1 && code <= 31) || InvalidPathCharacters.find(c) != std::string_view::npos) continue;
    valid += c;
  }
  return valid;
}

std::string TestForLowHardDriveSpace(std::string_view errorMessage) {
  // Lower-casing first lets both phrases match in any case; both must occur, so an I/O error on
  // some other file gives the empty text.
  const std::string lower = LowerCase(errorMessage);
  const bool sortFileFailed =
      lower.find("i/o error for file") != std::string::npos && lower.find("fb_sort") != std::string::npos;
  return sortFileFailed ? LowDiskSpaceMessage : "";
}

std::string GetAppCodeFromExeName(const std::filesystem::path& programFile) {
  return LowerCase(Trim(programFile.stem().string()));
}

std::string GetAppCodeFromExeName() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? "" : GetAppCodeFromExeName(program);
}

std::string CopyrightTextIs() {
  return "Copyright (c) Mavrel. All rights reserved.";
}

std::string WorkstationName() {
  char name[256] = {};
  // Offering one byte less than the zero-filled buffer keeps a terminator even when the name is
  // cut.
  if (gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}
