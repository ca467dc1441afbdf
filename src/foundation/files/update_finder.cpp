/*
 * Looks in a folder for .exe files named after a program with a build number at the end, and picks
 * the one with the highest number. LatestUpdateAvailable() runs that search and then checks the
 * winner's number against the one taken from the program's file name. An empty string means that
 * there is nothing to offer.
 */
#include "foundation/files/update_finder.h"

#include <algorithm>
#include <vector>

#include "foundation/files/build_numbers.h"
#include "foundation/files/directory_scanner.h"
#include "foundation/files/file_names.h"
#include "foundation/files/file_system.h"
#include "foundation/files/text_helpers.h"

namespace {

// Sorted without regard to case, names equal but for case kept once.
std::vector<std::string> SortedWithoutDuplicates(std::vector<std::string> names) {
  const auto lessNoCase = [](const std::string& a, const std::string& b) {
    return foundation_text::LowerCase(a) < foundation_text::LowerCase(b);
  };
  // Sorting brings names that differ only in case together, as std::unique drops only neighbours.
  // Being stable, it keeps the one scanned first.
  std::stable_sort(names.begin(), names.end(), lessNoCase);
  names.erase(std::unique(names.begin(), names.end(),
                          [](const std::string& a, const std::string& b) { return foundation_text::SameText(a, b); }),
              names.end());
  return names;
}

}  // namespace

std::string HighestLocalUpdateAvailable(const std::string& programBaseName, const std::string& folder) {
  const std::string program = foundation_text::LowerCase(programBaseName);
  if (!DirectoryExists(folder) || foundation_text::Trim(program).empty()) return {};

  TQorDirectoryScanner scanner;
  scanner.SearchPaths = {folder};
  scanner.FileSearchMasks = {"*.exe"};
  scanner.RecurseIntoDirectories = false;
  scanner.Execute();

  std::string best;
  std::string answer;
  for (const auto& file : SortedWithoutDuplicates(scanner.ScanResults())) {
    const std::string base = foundation_text::LowerCase(BaseName(file));
    if (base.substr(0, base.find('-')) != program || base.size() <= program.size() || base[program.size()] != '-') {
      continue;
    }
    const std::string version = base.substr(base.rfind('-') + 1);
    // best starts empty and moves on only when the comparison answers 2, so a version that
    // compares equal does not replace the file found earlier.
    if (IsValidBuildNumber(version) && CompareBuildNumbers(best, version) == 2) {
      best = version;
      answer = foundation_text::Trim(file);
    }
  }
  return answer;
}

std::string LatestUpdateAvailable(const std::string& programFileName, const std::string& updatesFolder) {
  if (foundation_text::Trim(updatesFolder).empty()) return {};
  const std::string candidate =
      HighestLocalUpdateAvailable(foundation_text::LowerCase(BaseName(programFileName)), updatesFolder);
  if (foundation_text::Trim(candidate).empty()) return {};
  if (CompareBuildNumbers(FileNameBuildNumber(candidate), BuildNumber(programFileName, '.', 4)) != 0) return {};
  return candidate;
}
