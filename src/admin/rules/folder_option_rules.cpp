/*
 * Prepares folder and account-format options for storing, creating a missing folder on the way.
 */
#include "admin/rules/folder_option_rules.h"

#include <filesystem>
#include <system_error>

#include "ground/values/text_basics.h"

const char* const BlankFolderRefusal = "You may not leave the directory blank.";

std::string EnsureFolderRefusal(const std::string& folder) {
  const std::string path = Trim(folder);
  if (path.empty() || path == "\\" || path == "/") return {};
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return {};
  if (std::filesystem::create_directories(path, error) && !error) return {};
  // create_directories returns false when it made nothing new, so the folder is looked for once
  // more before refusing.
  if (std::filesystem::is_directory(path, error)) return {};
  return "Unable to create " + path + ".  Make sure you have sufficient rights to create directories.";
}

std::string CompleteAccountFormat(const std::string& format) {
  const std::string trimmed = Trim(format);
  // Trimming serves the test alone; the format is returned with its outer blanks.
  if (trimmed.size() >= 3 && trimmed.compare(trimmed.size() - 3, 3, ";1;") == 0) return format;
  return format + ";1; ";
}
