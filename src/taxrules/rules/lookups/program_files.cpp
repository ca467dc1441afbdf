/*
 * Builds the paths of option files beside the running program; only the parser's rules have a
 * fallback folder.
 */
#include "taxrules/rules/lookups/program_files.h"

#include <filesystem>

#include "foundation/services/files/program_info.h"

std::string VNSINIPath() {
  std::string folder = ProgramFolder();
  // The empty test must come first, as back() is undefined on an empty string.
  if (folder.empty() || folder.back() != '/') folder += '/';
  return folder;
}

namespace {

std::string BesideProgramOrShipped(const std::string& name) {
  const std::string beside = VNSINIPath() + name;
  std::error_code error;
  // With the error_code form, a failed check selects the shipped file and does not throw.
  if (std::filesystem::exists(beside, error)) return beside;
  return std::string(TAX_SHIPPED_RESOURCES_DIR) + "/" + name;
}

}  // namespace

std::string ParserINIFilename() {
  return BesideProgramOrShipped("nameaddr.ini");
}

std::string ImporterINIFilename() {
  return VNSINIPath() + "importer.ini";
}
