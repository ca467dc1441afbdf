/*
 * Keeps one record of the running program's file, arguments and version for the whole process. The
 * setters overwrite parts of that record and the getters read it, so setters belong at the start,
 * before other code or threads read. FileVersionInfo answers from the same record after checking
 * that the name asked about is the program's own file.
 */
#include "foundation/services/files/program_info.h"

#include <filesystem>

#include "foundation/services/files/file_names.h"
#include "ground/values/qor_strings.h"

namespace {

struct ProgramInfo {
  std::string fileName;
  std::vector<std::string> arguments;
  std::optional<TFileVersionInfo> version;
};

// Built on the first call, when the link to the running executable is read; if that fails the name
// starts empty.
ProgramInfo& Info() {
  static ProgramInfo info = [] {
    ProgramInfo initial;
    std::error_code error;
    const auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    initial.fileName = error ? std::string() : self.string();
    return initial;
  }();
  return info;
}

// Different spellings or links can lead to one file, so unequal names are compared on disk. A file
// that cannot be examined counts as different.
bool SameFile(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code error;
  return std::filesystem::equivalent(a, b, error) && !error;
}

}  // namespace

std::string ProgramFileName() {
  return Info().fileName;
}

void SetProgramFileName(const std::string& fileName) {
  Info().fileName = fileName;
}

std::string ProgramFolder() {
  const std::string folder = ExtractFilePath(Info().fileName);
  return folder.empty() ? std::string("./") : folder;
}

// The reference is to the shared record, so a later SetProgramArguments changes what its holder
// sees.
const std::vector<std::string>& ProgramArguments() {
  return Info().arguments;
}

void SetProgramArguments(const std::vector<std::string>& arguments) {
  Info().arguments = arguments;
}

void SetProgramArguments(int argc, const char* const* argv) {
  std::vector<std::string> arguments;
  for (int i = 0; i < argc; ++i) arguments.emplace_back(argv[i] ? argv[i] : "");
  SetProgramArguments(arguments);
}

void SetProgramVersion(const std::string& buildNumber, const std::map<std::string, std::string>& values) {
  TFileVersionInfo version;
  TStringList parts;
  Split(buildNumber, ".", parts);
  // Missing parts stay 0 and parts past the fourth are dropped: "4.2" gives 4, 2, 0, 0.
  for (int i = 0; i < parts.Count() && i < static_cast<int>(version.Numbers.size()); ++i) {
    try {
      version.Numbers[static_cast<size_t>(i)] = std::stoi(parts[i]);
    } catch (const std::exception&) {
      // A part that is no number or is too large for int becomes 0, and the later parts are still
      // read.
      version.Numbers[static_cast<size_t>(i)] = 0;
    }
  }
  version.Values = values;
  Info().version = version;
}

std::optional<TFileVersionInfo> FileVersionInfo(const std::string& fileName) {
  const ProgramInfo& info = Info();
  if (!info.version || fileName.empty() || !SameFile(fileName, info.fileName)) return std::nullopt;
  return info.version;
}
