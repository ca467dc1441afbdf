/*
 * Walks folder trees and reports the files that pass the masks and attributes. Execute turns each
 * search path into an absolute folder name and hands it to ScanDir, which announces the folder,
 * lists it, filters its files and then calls itself for the subfolders. Matches go to the cached
 * results, to the OnFileName event, or to both. ScanDirectories wraps one such run for callers
 * that need no events.
 */
#include "foundation/services/files/directory_scanner.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>

#include "foundation/services/files/format_text.h"
#include "ground/values/qor_strings.h"

namespace fs = std::filesystem;

namespace {

bool MaskMatches(const std::string& mask, const std::string& name) {
  // Handled apart because fnmatch would demand a "." for "*.*" and so leave out a name such as
  // "README". Other masks ignore case: "*.LOG" matches "qv.log".
  if (mask == "*.*" || mask == "*") return true;
  return fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD) == 0;
}

TQorFileAttributes AttributesOf(const std::string& name, const struct stat& info) {
  TQorFileAttributes attributes;
  if ((info.st_mode & S_IWUSR) == 0) attributes.Include(TQorFileAttribute::rfaReadOnly);
  if (name.starts_with('.')) attributes.Include(TQorFileAttribute::rfaHidden);
  if (!S_ISREG(info.st_mode)) attributes.Include(TQorFileAttribute::rfaSysFile);
  return attributes;
}

struct FolderEntries {
  std::vector<std::string> files;
  std::vector<std::string> folders;
};

FolderEntries ListFolder(const std::string& folder) {
  FolderEntries entries;
  std::error_code error;
  // The error code keeps an unreadable folder from raising an exception: the loop ends and the
  // names read so far are used.
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = it->path().filename().string();
    std::error_code typeError;
    if (it->is_directory(typeError)) {
      // is_directory follows links, so a link to a folder arrives here and is dropped. This keeps
      // a link that points back up the tree from causing endless recursion.
      if (!it->is_symlink(typeError) && !name.starts_with('.')) entries.folders.push_back(name);
    } else {
      entries.files.push_back(name);
    }
  }
  // The directory iterator promises no order; sorting gives the same visiting order on each run.
  std::sort(entries.files.begin(), entries.files.end());
  std::sort(entries.folders.begin(), entries.folders.end());
  return entries;
}

}  // namespace

void TQorDirectoryScanner::Execute() {
  scanResults_.Clear();
  for (int i = 0; i < SearchPaths.Count(); ++i) {
    const std::string& path = SearchPaths[i];
    std::error_code error;
    const fs::path full = fs::absolute(path.empty() ? "." : path, error).lexically_normal();
    if (error || !fs::is_directory(full, error)) continue;
    std::string folder = full.string();
    // ScanDir joins folder and name without a separator, so the folder it gets must end in "/".
    if (folder.back() != '/') folder += '/';
    ScanDir(folder);
  }
}

void TQorDirectoryScanner::ScanDir(const std::string& folder) {
  if (OnDirectory) OnDirectory(*this, folder);
  const FolderEntries entries = ListFolder(folder);
  // Masks form the outer loop, so results are grouped by mask. A file that matches two masks is
  // reported for each of them.
  for (int m = 0; m < FileSearchMasks.Count(); ++m) {
    const std::string& mask = FileSearchMasks[m];
    for (const auto& name : entries.files) {
      if (!MaskMatches(mask, name)) continue;
      const std::string fullName = folder + name;
      struct stat info {};
      // stat follows links, so the attributes are those of the target. A dangling link, or a file
      // removed since the listing, is passed over.
      if (stat(fullName.c_str(), &info) != 0) continue;
      const TQorFileAttributes attributes = AttributesOf(name, info);
      // Hidden and system are the two attributes that can exclude a file; a read-only file is
      // reported whatever FileSearchAttributes holds.
      if (attributes.Contains(TQorFileAttribute::rfaHidden) &&
          !FileSearchAttributes.Contains(TQorFileAttribute::rfaHidden)) {
        continue;
      }
      if (attributes.Contains(TQorFileAttribute::rfaSysFile) &&
          !FileSearchAttributes.Contains(TQorFileAttribute::rfaSysFile)) {
        continue;
      }
      if (CacheScanResults) scanResults_.Add(fullName);
      if (OnFileName) OnFileName(*this, fullName, attributes);
    }
  }
  if (!RecurseIntoDirectories) return;
  for (const auto& sub : entries.folders) ScanDir(folder + sub + "/");
}

void ScanDirectories(const std::string& paths, const std::string& masks, TQorFileAttributes attributes, bool recurse,
                     TStringList& results) {
  TQorDirectoryScanner scanner;
  Split(paths, ";", scanner.SearchPaths);
  Split(masks, ";", scanner.FileSearchMasks);
  scanner.FileSearchAttributes = attributes;
  scanner.RecurseIntoDirectories = recurse;
  scanner.Execute();
  // Replaces what the caller had in results; it does not append.
  results = scanner.ScanResults();
}
