/*
 * Turns the report templates on disk into the "path=file" lines of the selection tree, and works
 * out names and folders for clones. Loading scans the standard folder, then the custom one, sorts
 * each list by its own rules and joins them into All. Adding a custom line sorts and joins again.
 * The clone functions only compute captions, file names and the target folder; copying the
 * template is left to the caller.
 */
#include "reportframework/rules/report_selection_lists.h"

#include <algorithm>
#include <filesystem>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_names.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/report_order.h"
#include "reportframework/rules/template_scans.h"

namespace fs = std::filesystem;

namespace {

const std::string Delimiter(1, ReportTreeDelimiter);

// Every template below Root, as lines with Prefix before each folder caption.
void ScanTemplates(const std::string& root, const std::string& prefix, const std::string& skipBelow,
                   TStringList& lines) {
  std::error_code error;
  // A failure here is not reported: the iterator below then fails on the missing root and the list
  // stays empty.
  fs::create_directories(root, error);
  std::vector<fs::path> files;
  // An error during the walk ends it, and the templates found up to then are still listed.
  for (auto it = fs::recursive_directory_iterator(root, fs::directory_options::skip_permission_denied, error);
       !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
    if (it->is_regular_file() && UpperCase(it->path().extension().string()) == ".RTM") files.push_back(it->path());
  }
  for (const fs::path& file : files) {
    const std::string name = file.string();
    // Keeps a custom folder that lies inside the standard one from being listed twice; the custom
    // scan passes an empty text and skips nothing.
    if (!skipBelow.empty() && name.rfind(skipBelow, 0) == 0) continue;
    std::string folder = fs::path(name).parent_path().lexically_relative(fs::path(root)).generic_string();
    // A template directly in the root has the relative folder ".", which must not become a tree
    // node.
    if (folder == ".") folder.clear();
    std::replace(folder.begin(), folder.end(), '/', ReportTreeDelimiter);
    if (prefix.empty() && folder.empty()) folder = "Reports";
    std::string caption = prefix + folder;
    // With the prefix "Custom\" and no subfolder the caption is "Custom\"; it is cut to "Custom"
    // for the alias lookup, and the delimiter is put back afterwards.
    if (!caption.empty() && caption.back() == ReportTreeDelimiter) caption.pop_back();
    caption = GetDirectoryAlias(caption, ReportTreeDelimiter) + Delimiter;
    lines.Add(caption + Trim(GetReportCaption(name, true)) + "=" + name);
  }
}

bool NamesCustomLine(const TStringList& custom, const std::string& path) {
  for (int i = 0; i < custom.Count(); ++i)
    if (UpperCase(custom.Names(i)) == UpperCase(path)) return true;
  return false;
}

void SortLines(TStringList& lines) {
  lines.SetSorted(true);
  lines.SetSorted(false);
}

void JoinAll(TReportSelectionLists& lists) {
  // All is rebuilt from nothing, so an index into it may point to another line after a report is
  // added.
  lists.All.Clear();
  for (const TStringList* part : {&lists.Standard, &lists.Custom})
    for (int i = 0; i < part->Count(); ++i) lists.All.Add((*part)[i]);
}

}  // namespace

TReportSelectionLists LoadReportSelectionLists(const std::string& standardFolder, const std::string& customFolder) {
  TReportSelectionLists lists;
  ScanTemplates(standardFolder, "", customFolder, lists.Standard);
  if (!SortReportDirectories(lists.Standard)) SortLines(lists.Standard);
  SortReportFiles(lists.Standard, true);
  ScanTemplates(customFolder, std::string(CustomReportsNode) + Delimiter, "", lists.Custom);
  SortLines(lists.Custom);
  JoinAll(lists);
  return lists;
}

void AddCustomReportLine(TReportSelectionLists& lists, const std::string& path, const std::string& fileName) {
  lists.Custom.Add(path + "=" + fileName);
  SortLines(lists.Custom);
  JoinAll(lists);
}

int FindReportLine(const TStringList& all, int from, const std::string& text) {
  const std::string wanted = UpperCase(Trim(text));
  if (wanted.empty()) return -1;
  // A negative start counts as 0, and a search for the next hit passes the last index plus one.
  // Captions are read from the template files during the search, so lines whose file is gone are
  // passed over first.
  for (int i = std::max(from, 0); i < all.Count(); ++i) {
    const std::string file = all.ValueFromIndex(i);
    if (!ReportFileExists(file)) continue;
    if (UpperCase(Trim(GetReportCaption(file, true))).find(wanted) != std::string::npos) return i;
  }
  return -1;
}

void AddFindHistory(std::vector<std::string>& history, const std::string& text) {
  // The comparison is exact, case included, and a text already present keeps its old place.
  if (Trim(text).empty() || std::find(history.begin(), history.end(), text) != history.end()) return;
  history.insert(history.begin(), text);
  if (history.size() > 5) history.resize(5);
}

std::string UniqueCopyCaption(const TStringList& custom, const std::string& parentPath, const std::string& caption) {
  const std::string prefix = parentPath.empty() ? std::string() : parentPath + Delimiter;
  std::string name = "Copy of " + caption;
  // Names are tested with the parent path but returned without it. If "Custom\Tax\Copy of A"
  // exists, the result for parent "Custom\Tax" is "Copy (2) of A".
  for (int number = 2; NamesCustomLine(custom, prefix + name); ++number)
    name = "Copy (" + std::to_string(number) + ") of " + caption;
  return name;
}

std::string CloneSourceCaption(const std::string& caption) {
  std::string text = Trim(caption);
  if (UpperCase(text).rfind("COPY OF", 0) == 0) text = Trim(text.substr(7));
  const size_t of = UpperCase(text).find(") OF");
  // "Copy (2) of Balance" has ") of" at 7, so the text from 12 on, "Balance", remains. The min
  // keeps substr in range when nothing follows "of".
  if (of != std::string::npos) text = Trim(text.substr(std::min(text.size(), of + 5)));
  return text;
}

std::string CloneFolder(const std::string& file, const std::string& standardFolder, const std::string& customFolder) {
  std::string folder = ExtractFilePath(file);
  // With standard folder "/r/std/" and custom folder "/r/own/", a file in "/r/std/tax/" goes to
  // "/r/own/tax/".
  if (folder.rfind(standardFolder, 0) == 0)
    folder = customFolder + folder.substr(standardFolder.size());
  else
    folder = customFolder + folder;
  EnsurePathForwardslash(folder);
  std::error_code error;
  fs::create_directories(folder, error);
  // A folder that already exists is no error.
  if (error) throw EQorFileError(FormatStringMessage("Unable to create %1", {folder}) + ": " + error.message());
  return folder;
}

std::string NewCloneFileName(const std::string& folder, const std::string& oldFile) {
  const std::string base = fs::path(oldFile).stem().string();
  for (int number = 1;; ++number) {
    // The folder is joined as it is, so it must end in a separator. "balance.rtm" gives
    // "balance_1.rtm", then "balance_2.rtm". The name is not reserved: create the file before
    // asking for another.
    const std::string name = folder + base + "_" + std::to_string(number) + ".rtm";
    if (!fs::exists(name)) return name;
  }
}
