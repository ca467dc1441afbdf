/*
 * Reads version numbers out of files and file names, and checks and compares them as text.
 * BuildNumber is the base of the revision functions, which ask it for three numbers. Checking and
 * comparing both go through ReadParts, which splits a text at "." and turns each piece into an
 * int. Missing version information is no error here: it becomes zeros, an empty text or a fixed
 * phrase.
 */
#include "foundation/services/files/build_numbers.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <vector>

#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings.h"

namespace {

constexpr int UnreadablePart = -1;

// A whole number (blanks around it allowed), or -1.
int ReadPart(const std::string& part) {
  // Parsed in 64 bits first, so that a number too large for int is caught by the range test
  // instead of being cut: "3000000000" gives -1.
  int64_t value = 0;
  if (!TryParseInteger(part, value) || value < INT_MIN || value > INT_MAX) return UnreadablePart;
  return static_cast<int>(value);
}

// Keeps one entry for each part, readable or not, so positions stay aligned: "4.x.2" gives 4, -1,
// 2.
std::vector<int> ReadParts(const std::string& text) {
  std::vector<int> numbers;
  TStringList parts;
  Split(text, ".", parts);
  for (int i = 0; i < parts.Count(); ++i) numbers.push_back(ReadPart(parts[i]));
  return numbers;
}

// The named value of the file's version information, when it has one.
std::optional<std::string> VersionValue(const std::string& fileName, const std::string& name) {
  const auto version = FileVersionInfo(fileName);
  if (!version) return std::nullopt;
  const auto found = version->Values.find(name);
  if (found == version->Values.end()) return std::nullopt;
  return found->second;
}

}  // namespace

std::string BuildNumber(const std::string& fileName, char separator, int parts) {
  // A count outside the range is pulled in rather than refused: 0 gives one number and 9 gives
  // four.
  const int count = std::clamp(parts, 1, 4);
  const auto version = FileVersionInfo(fileName);
  std::string result;
  for (int i = 0; i < count; ++i) {
    if (i > 0) result += separator;
    result += std::to_string(version ? version->Numbers[static_cast<size_t>(i)] : 0);
  }
  return result;
}

std::string RevisionNumber(const std::string& fileName, char separator) {
  return BuildNumber(fileName, separator, 3);
}

// The revision comes from the program's own file; fileName supplies just the folder, base name and
// extension.
std::string RevisionedFile(const std::string& fileName) {
  return ExtractFilePath(fileName) + BaseName(fileName) + "-" + RevisionNumber(ProgramFileName(), '_') +
         ExtractFileExt(fileName);
}

bool IsValidBuildNumber(const std::string& text) {
  if (text.empty()) return false;
  const auto numbers = ReadParts(text);
  return std::none_of(numbers.begin(), numbers.end(), [](int n) { return n == UnreadablePart; });
}

// The first differing part decides, by number and not as text: "4.10" against "4.9" gives 0. When
// all common parts agree the longer text is higher, so "4.2" against "4.2.0" gives 2. An
// unreadable part takes part as -1 and ranks below 0.
int CompareBuildNumbers(const std::string& a, const std::string& b) {
  const auto left = ReadParts(a);
  const auto right = ReadParts(b);
  const size_t common = std::min(left.size(), right.size());
  for (size_t i = 0; i < common; ++i) {
    if (left[i] > right[i]) return 0;
    if (left[i] < right[i]) return 2;
  }
  if (left.size() > right.size()) return 0;
  if (left.size() < right.size()) return 2;
  return 1;
}

std::string FileNameBuildNumber(const std::string& fileName) {
  if (Trim(fileName).empty()) return {};
  const std::string withoutExtension = ChangeFileExt(fileName, "");
  const size_t dash = withoutExtension.rfind('-');
  // With "QV-4_2_0.log" the tail is "4_2_0" and the answer "4.2.0"; without a "-" the whole name
  // less its extension is used.
  const std::string tail = dash == std::string::npos ? withoutExtension : withoutExtension.substr(dash + 1);
  return Replace(tail, "_", ".");
}

std::string FileDescription(const std::string& fileName) {
  return VersionValue(fileName, "FileDescription").value_or("<No description available>");
}

std::string ResourcePropertyValue(const std::string& fileName, const std::string& name) {
  return VersionValue(fileName, name).value_or(std::string());
}
