/*
 * Builds readable folder captions and puts report lists in order. SortReportDirectories arranges
 * whole folders as the option file lists them, while SortReportFiles arranges the reports inside
 * each folder by the tag read from the template. Both take each line apart at its first "=" and
 * build a new list that replaces the caller's at the end, so a line that no step picks up is
 * dropped.
 */
#include "reportframework/rules/report_order.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "foundation/services/options/option_files.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/template_scans.h"

namespace {

// The folder caption of a report line: up to and including its last "\"
// before the "=" (empty when there is none). A "/" belongs to the report's
// caption ("A/R Aging").
std::string FolderOf(const std::string& reportLine) {
  // The line is cut at "=" first, as the file name may hold backslashes of its own: "Tax\A/R
  // Aging=c:\x.rpt" gives "Tax\".
  const std::string caption = reportLine.substr(0, reportLine.find('='));
  const size_t slash = caption.rfind('\\');
  return slash == std::string::npos ? std::string() : caption.substr(0, slash + 1);
}

// The text after the first "=" of a line: a report's file, a section line's value.
std::string FileOf(const std::string& reportLine) {
  const size_t equals = reportLine.find('=');
  return equals == std::string::npos ? std::string() : reportLine.substr(equals + 1);
}

bool FileExists(const std::string& fileName) {
  std::error_code error;
  return !fileName.empty() && std::filesystem::is_regular_file(fileName, error);
}

bool CaseInsensitiveLess(const std::string& a, const std::string& b) { return UpperCase(a) < UpperCase(b); }

// Lines of an order section in the order of their text, the key first:
// keys 1 to 9 in order, and key 10 between 1 and 2.
bool SectionLineLess(const std::string& a, const std::string& b) {
  // Keys are compared apart from their values because "0" sorts before "=": as whole lines "10=B"
  // would come before "1=A", while the key "1" comes before "10".
  const std::string keyA = a.substr(0, a.find('='));
  const std::string keyB = b.substr(0, b.find('='));
  if (!SameText(keyA, keyB)) return CaseInsensitiveLess(keyA, keyB);
  return CaseInsensitiveLess(a, b);
}

}  // namespace

std::string ProperCase(const std::string& text) {
  std::string result = text;
  bool wordStart = true;
  for (char& ch : result) {
    if (ch == ' ') {
      wordStart = true;
    } else {
      // Only a blank starts a new word, so "a/r aging" becomes "A/r Aging".
      if (wordStart) ch = AsciiUpper(ch);
      wordStart = false;
    }
  }
  return result;
}

std::string GetDirectoryAlias(const std::string& path, char delimiter, const std::string& aliasSection) {
  TStringList parts;
  Split(path, std::string(1, delimiter), parts);
  std::string alias;
  for (int i = 0; i < parts.Count(); ++i) {
    const std::string part = ProperCase(parts[i]);
    if (i > 0) alias += delimiter;
    // The proper-cased part is both the key and the default, so a part without an entry keeps its
    // own name.
    alias += AppOptionsFile ? AppOptionsFile->ReadString(aliasSection, part, part) : part;
  }
  return alias;
}

bool SortReportDirectories(TStringList& reports, const std::string& section) {
  TStringList lines;
  if (AppOptionsFile) AppOptionsFile->ReadSectionValues(section, lines);
  if (lines.IsEmpty()) return false;
  std::vector<std::string> order;
  for (int i = 0; i < lines.Count(); ++i) {
    // Identical lines count once; otherwise the loop below would add that folder's reports twice.
    if (std::find(order.begin(), order.end(), lines[i]) == order.end()) order.push_back(lines[i]);
  }
  std::stable_sort(order.begin(), order.end(), SectionLineLess);
  TStringList sorted;
  for (const std::string& line : order) {
    const std::string folder = Trim(FileOf(line));
    for (int r = 0; r < reports.Count(); ++r) {
      const std::string caption = FolderOf(reports[r]);
      // The trailing backslash is cut off to match the section's value. The size test keeps an
      // empty caption from wrapping around to a huge length.
      if (Trim(caption.substr(0, caption.empty() ? 0 : caption.size() - 1)) == folder)
        sorted.AddObject(reports[r], reports.Objects(r));
    }
  }
  reports = sorted;
  return true;
}

void SortReportFiles(TStringList& reports, bool padTags) {
  std::vector<std::string> folders;
  for (int i = 0; i < reports.Count(); ++i) {
    const std::string folder = FolderOf(reports[i]);
    if (std::find(folders.begin(), folders.end(), folder) == folders.end()) folders.push_back(folder);
  }
  TStringList sorted;
  for (const std::string& folder : folders) {
    std::vector<std::pair<std::string, std::string>> tagged;  // sort text, line
    std::vector<std::string> untagged;
    for (int i = 0; i < reports.Count(); ++i) {
      const std::string& line = reports[i];
      if (FolderOf(line) != folder || !FileExists(FileOf(line))) continue;
      const int tag = GetReportTag(FileOf(line));
      if (tag < 1) {
        untagged.push_back(line);
        continue;
      }
      std::string tagText = std::to_string(tag);
      // As text, "10=" sorts before both "1=" and "2="; padded, tag 2 becomes "02" and comes
      // before "10".
      if (padTags && tagText.size() < 2) tagText.insert(0, 2 - tagText.size(), '0');
      // The line follows the tag in the sort text, so reports with equal tags fall into
      // alphabetical order.
      tagged.emplace_back(tagText + "=" + line, line);
    }
    std::stable_sort(tagged.begin(), tagged.end(),
                     [](const auto& a, const auto& b) { return CaseInsensitiveLess(a.first, b.first); });
    std::stable_sort(untagged.begin(), untagged.end(), CaseInsensitiveLess);
    for (const auto& entry : tagged) sorted.Add(entry.second);
    for (const std::string& line : untagged) sorted.Add(line);
  }
  reports = sorted;
}
