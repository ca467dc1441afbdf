/*
 * Looks in one folder, without its subfolders, for update programs and picks the one with the
 * newest build number. HighestLocalUpdateAvailable scans, sorts and filters the names;
 * LatestUpdateAvailable hands it the program's base name and then weighs the candidate's build
 * number against the program's own. Empty text means that there is nothing to offer.
 */
#include "foundation/services/files/update_finder.h"

#include <algorithm>
#include <vector>

#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/directory_scanner.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/format_text.h"
#include "ground/values/qor_strings.h"

namespace {

// Sorted without regard to case, names equal but for case kept once.
std::vector<std::string> SortedWithoutDuplicates(const TStringList& list) {
  std::vector<std::string> names;
  for (int i = 0; i < list.Count(); ++i) names.push_back(list[i]);
  const auto lessNoCase = [](const std::string& a, const std::string& b) { return LowerCase(a) < LowerCase(b); };
  // Sorting must come before unique, which only drops neighbours. The stable sort keeps names
  // equal but for case in scan order, so the first one found survives.
  std::stable_sort(names.begin(), names.end(), lessNoCase);
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return SameText(a, b); }),
              names.end());
  return names;
}

}  // namespace

std::string HighestLocalUpdateAvailable(const std::string& programBaseName, const std::string& folder) {
  const std::string program = LowerCase(programBaseName);
  if (!DirectoryExists(folder) || Trim(program).empty()) return {};

  TQorDirectoryScanner scanner;
  scanner.SearchPaths = {folder};
  scanner.FileSearchMasks = {"*.exe"};
  scanner.RecurseIntoDirectories = false;
  scanner.Execute();

  std::string best;
  std::string answer;
  for (const auto& file : SortedWithoutDuplicates(scanner.ScanResults())) {
    const std::string base = LowerCase(BaseName(file));
    if (base.substr(0, base.find('-')) != program || base.size() <= program.size() || base[program.size()] != '-') {
      continue;
    }
    const std::string version = base.substr(base.rfind('-') + 1);
    // Only a result of 2 replaces the best so far; an equal version leaves the earlier name in
    // place.
    if (IsValidBuildNumber(version) && CompareBuildNumbers(best, version) == 2) {
      best = version;
      answer = Trim(file);
    }
  }
  return answer;
}

std::string LatestUpdateAvailable(const std::string& programFileName, const std::string& updatesFolder) {
  if (Trim(updatesFolder).empty()) return {};
  const std::string candidate = HighestLocalUpdateAvailable(LowerCase(BaseName(programFileName)), updatesFolder);
  if (Trim(candidate).empty()) return {};
  if (CompareBuildNumbers(FileNameBuildNumber(candidate), BuildNumber(programFileName, '.', 4)) != 0) return {};
  return candidate;
}
