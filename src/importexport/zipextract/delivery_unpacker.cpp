/*
 * Finds the delivered files that match a set of masks, checks the folders involved, and gathers
 * the files into one flat working folder for the importer. UnpackDelivery empties that folder
 * first, then takes the files in the order given, copying plain ones and extracting zip entries
 * under their base names. A map of lower-case names spans the whole run, so the first file to give
 * a name keeps it and later ones become warnings. CheckDeliveryFolders is separate and is not
 * called by the unpack, so the caller has to run it beforehand.
 */
#include "importexport/zipextract/delivery_unpacker.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <stdexcept>
#include <system_error>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_system.h"
#include "foundation/values/text_basics.h"
#include "importexport/importer/file_masks.h"
#include "platform/zip/zip_archive.h"

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
  // Empty text stays empty; adding a slash would turn it into the root folder.
  if (!folder.empty() && folder.back() != '/') folder += '/';
  return folder;
}

std::string Lower(std::string text) {
  for (char& ch : text) ch = AsciiLower(ch);
  return text;
}

bool EndsWithZip(const std::string& name) {
  return name.size() >= 4 && Lower(name.substr(name.size() - 4)) == ".zip";
}

// The base name an entry lands under; empty when it has none usable.
std::string EntryBaseName(const std::string& stored) {
  std::string name = stored;
  // Archives may store either kind of slash. Cutting after the last one drops all folder parts,
  // ".." included, so "docs\a.txt" becomes "a.txt" and lands directly in the work folder. A name
  // ending in a slash comes out empty.
  std::replace(name.begin(), name.end(), '\\', '/');
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name == "." || name == ".." ? std::string() : name;
}

}  // namespace

void SplitZipLocation(const std::string& text, std::string& folder, std::string& mask) {
  const std::string trimmed = Trim(text);
  const size_t star = trimmed.find('*');
  if (star != std::string::npos && star + 1 < trimmed.size()) {
    const size_t slash = trimmed.rfind('/');
    mask = slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
    folder = slash == std::string::npos ? std::string() : trimmed.substr(0, slash + 1);
  } else {
    folder = trimmed;
    mask.clear();
  }
}

std::vector<std::string> DeliveryFiles(const std::string& folder, const std::string& mask) {
  std::vector<std::string> masks;
  if (Trim(mask).empty()) {
    masks.push_back("*.*");
  } else {
    size_t start = 0;
    for (;;) {
      const size_t semicolon = mask.find(';', start);
      const std::string part = Trim(mask.substr(start, semicolon == std::string::npos ? semicolon : semicolon - start));
      // Blank parts are dropped, so "*.zip; ;*.txt" gives two masks. A mask of semicolons alone
      // leaves none, and no file matches.
      if (!part.empty()) masks.push_back(part);
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
  }
  std::vector<std::string> files;
  std::error_code error;
  // With the error code passed in, a folder that cannot be opened gives an empty list instead of
  // an exception.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchesFileMask(m, name); }))
      files.push_back(name);
  }
  // Directory order is unspecified. Sorting makes the list repeatable, and with it which file wins
  // when two give the same name. The order is by byte, so capitals come before small letters.
  std::sort(files.begin(), files.end());
  return files;
}

std::string CheckDeliveryFolders(const std::string& extractFolder, const std::string& zipFolder) {
  const std::string extract = Trim(extractFolder);
  const std::string bare = extract.size() > 1 && extract.back() == '/' ? extract.substr(0, extract.size() - 1) : extract;
  // Anything under three characters, a bare drive such as "c:" and a drive root such as "c:/" are
  // refused before the disk is looked at.
  if (extract.size() < 3 || bare.empty() || bare == "/" || (!extract.empty() && extract.back() == ':') ||
      (extract.size() >= 2 && extract.compare(extract.size() - 2, 2, ":/") == 0))
    return "An extract folder must be specified";
  if (!DirectoryExists(extract)) return "Extract folder does not exist.";
  if (!DirectoryExists(Trim(zipFolder))) return "ZIP folder does not exist.";
  // Both sides are compared in lower case with a closing slash, so "/Data/In" and "/data/in/"
  // count as the same folder.
  if (Lower(WithSlash(extract)) == Lower(WithSlash(Trim(zipFolder))))
    return "Zip Files and Extract locations must be different.";
  return {};
}

std::string DeliveryWorkFolder(const std::string& extractFolder) {
  return WithSlash(Trim(extractFolder)) + "delivery/";
}

TDeliveryUnpack UnpackDelivery(const std::string& zipFolder, const std::vector<std::string>& files,
                               const std::string& extractFolder, const TUnpackProgress& progress) {
  TDeliveryUnpack result;
  result.WorkFolder = DeliveryWorkFolder(extractFolder);
  std::error_code error;
  // Leftovers of an earlier run would otherwise be read as part of this delivery. A folder that
  // does not exist yet is no error for remove_all, so a first run passes.
  fs::remove_all(result.WorkFolder, error);
  if (error || !ForceDirectories(result.WorkFolder))
    throw EQorFileError("The directory " + result.WorkFolder +
                        " could not be completely erased. Please check that you have full rights to access this "
                        "directory and that there are no other applications currently using a file within this "
                        "directory, or erase the contents manually before proceeding.");
  const std::string source = WithSlash(zipFolder);
  std::map<std::string, std::string> givenBy;  // lower-case name -> the file that gave it
  auto claim = [&](const std::string& name, const std::string& from) {
    // emplace leaves an existing entry alone, so the first giver stays on record. If a.zip gave
    // "Tax.txt", "TAX.TXT" from b.zip is refused and the warning names a.zip.
    const auto [given, isNew] = givenBy.emplace(Lower(name), from);
    if (!isNew)
      result.Warnings.push_back(name + " of " + from + " was skipped: " + given->second + " already gave a file of "
                                "that name.");
    return isNew;
  };
  const int count = static_cast<int>(files.size());
  for (int i = 0; i < count; ++i) {
    const std::string& file = files[static_cast<size_t>(i)];
    if (!EndsWithZip(file)) {
      // Positions run from 1 to count. Cancelling leaves the files already delivered in the work
      // folder.
      if (progress && !progress(i + 1, count, "Copying " + file)) throw EUnpackCancelled();
      if (!claim(file, file)) continue;
      fs::copy_file(source + file, result.WorkFolder + file, fs::copy_options::overwrite_existing, error);
      if (error) throw EQorFileError("Unable to copy " + file + ": " + error.message());
      continue;
    }
    if (progress && !progress(i + 1, count, "Unzipping " + file)) throw EUnpackCancelled();
    try {
      TZipArchive archive(source + file);
      for (size_t entry = 0; entry < archive.Count(); ++entry) {
        if (archive.IsFolder(entry)) continue;
        const std::string name = EntryBaseName(archive.EntryName(entry));
        if (name.empty()) {
          result.Warnings.push_back("The entry \"" + archive.EntryName(entry) + "\" of " + file +
                                    " was skipped: it names no file.");
          continue;
        }
        // The name is claimed before extraction, so a refused entry never overwrites the file
        // already there.
        if (!claim(name, file)) continue;
        archive.ExtractEntry(entry, result.WorkFolder + name);
      }
    } catch (const EZipError& failure) {
      // The archive's own message need not say which file failed, so the name is added and the
      // type kept for callers that catch EZipError.
      throw EZipError("Unable to unzip " + file + ": " + failure.what());
    }
  }
  return result;
}
