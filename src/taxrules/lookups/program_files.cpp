/*
 * Finds the program's folder and the name and address parser's INI file, preferring a copy beside
 * the program to the shipped one.
 */
#include "taxrules/lookups/program_files.h"

#include <filesystem>

#include "foundation/files/program_info.h"

std::string VNSINIPath() {
  std::string folder = ProgramFolder();
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

std::string ParserINIFilename() {
  const std::string beside = VNSINIPath() + "nameaddr.ini";
  // With an error code passed, exists returns false on a failed check instead of throwing, so the
  // shipped path is used.
  std::error_code error;
  if (std::filesystem::exists(beside, error)) return beside;
  return std::string(TAX_SHIPPED_RESOURCES_DIR) + "/nameaddr.ini";
}
