/*
 * Gathers a delivery of plain files and zip archives into one flat working folder that replaces
 * the folder of the last unpack. UnpackDelivery first runs the checks that can refuse the
 * delivery: where the zip folder lies, what the old working folder holds, and how large the
 * delivery would become. It then fills a staging folder, and only after the last file does it
 * remove the old files and move the new folder into place. A manifest beside the working folder
 * links one run to the next, since it tells which files may be removed. SplitZipLocation,
 * DeliveryFiles and CheckDeliveryFolders prepare and check the input for such a run.
 */
#include "importexport/rules/zipextract/delivery_unpacker.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <stdexcept>
#include <system_error>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/staged_file.h"
#include "foundation/services/files/staging_folder.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/importer/file_masks.h"
#include "platform/zip/zip_archive.h"

namespace fs = std::filesystem;

namespace {

std::string WithSlash(std::string folder) {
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
  // Backslashes count as separators too, so "data\2024/TRAMST.TXT" gives "TRAMST.TXT". Dropping
  // the folder part, "." and ".." keeps an entry from naming a place outside the folder it is
  // extracted to. A stored name that ends in a slash comes out empty.
  std::string name = stored;
  std::replace(name.begin(), name.end(), '\\', '/');
  const size_t slash = name.rfind('/');
  if (slash != std::string::npos) name.erase(0, slash + 1);
  return name == "." || name == ".." ? std::string() : name;
}

// The list of what an unpack made holds one name a line: a name with a
// line break, or any other control character, is never unpacked.
bool IsControlCharacter(char ch) {
  // Where char is signed, an accented Latin-1 letter is negative and would pass the test against
  // 0x20; the cast prevents that.
  const auto byte = static_cast<unsigned char>(ch);
  return byte < 0x20 || byte == 0x7F;
}

bool HoldsControlCharacter(const std::string& name) {
  return std::any_of(name.begin(), name.end(), IsControlCharacter);
}

// A name as a warning shows it: control characters as "?".
std::string Shown(std::string name) {
  std::replace_if(name.begin(), name.end(), IsControlCharacter, '?');
  return name;
}

constexpr const char* kControlCharacterSkipped = " was skipped: its name holds a control character.";

// The folder as the system finds it (links resolved), for comparing.
fs::path Resolved(const std::string& folder) {
  std::error_code error;
  // weakly_canonical resolves links in the part of the path that exists and keeps the rest, so
  // this also works for a working folder not made yet. When resolving fails, the path is only
  // tidied as text.
  const fs::path path = fs::weakly_canonical(fs::absolute(Trim(folder)), error);
  return error ? fs::path(Trim(folder)).lexically_normal() : path;
}

// Compares path components, not characters: "/data/delivery/in" lies inside "/data/delivery", but
// "/data/delivery2" does not, although its text begins the same.
bool IsSameOrInside(const fs::path& inner, const fs::path& outer) {
  auto i = inner.begin();
  for (auto o = outer.begin(); o != outer.end(); ++o, ++i) {
    if (o->empty()) continue;  // the trailing "/"
    if (i == inner.end() || *i != *o) return false;
  }
  return true;
}

std::string ZipFolderInWorkMessage(const std::string& workFolder) {
  return "The File Location lies in the folder " + workFolder +
         ", which every unpack replaces. Choose a File Location outside it.";
}

std::string Megabytes(uint64_t bytes) {
  if (bytes < (uint64_t(1) << 20)) return std::to_string(bytes) + " bytes";
  // The shift rounds down, so 1,572,864 bytes show as "1 MB".
  return std::to_string(bytes >> 20) + " MB";
}

// The names the last unpack put into the working folder.
std::set<std::string> ReadManifest(const std::string& manifest) {
  // A manifest that cannot be opened gives an empty set. OldDeliveryFiles then refuses a working
  // folder that holds anything, since nothing proves the files came from an unpack.
  std::set<std::string> names;
  std::ifstream file(manifest);
  for (std::string line; std::getline(file, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

void WriteManifest(const std::string& manifest, const std::set<std::string>& names) {
  TStagedFile file(manifest);
  for (const std::string& name : names) file.Stream() << name << '\n';
  file.CheckWritten();
  file.Commit();
}

// The files of the old working folder, all of which the last unpack put
// there; raises, touching nothing, when the folder is a link or holds
// anything else.
std::set<std::string> OldDeliveryFiles(const std::string& workFolder, const std::set<std::string>& made) {
  // The working folder's name ends in "/", so parent_path only drops that slash: "/data/delivery/"
  // becomes "/data/delivery".
  const fs::path folder = fs::path(workFolder).parent_path();
  std::error_code error;
  // symlink_status looks at the link itself, not at its target, so a link in place of the folder
  // is recognised below and its target's files are not taken for an old delivery.
  const fs::file_status status = fs::symlink_status(folder, error);
  if (!fs::exists(status)) return {};
  const auto refuse = [&](const std::string& what) {
    throw EQorFileError("The folder " + workFolder + " holds " + what +
                        ", which an unpack did not put there; nothing was removed. Move it elsewhere or choose "
                        "another extract folder.");
  };
  if (fs::is_symlink(status) || !fs::is_directory(status))
    throw EQorFileError("The unpack's folder " + workFolder +
                        " is not a folder the unpack made (it is a link or a file); nothing was removed. Remove it "
                        "or choose another extract folder.");
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    const std::string name = entry.path().filename().string();
    std::error_code entryError;
    // Subfolders, links and files missing from the manifest all end in refuse, which throws.
    // Nothing has been deleted at this point, so one foreign file stops the unpack with the folder
    // intact.
    if (!entry.is_symlink(entryError) && entry.is_regular_file(entryError) && made.count(name)) {
      names.insert(name);
    } else {
      refuse(name);
    }
  }
  // A folder that cannot be opened gives an iterator already at its end, so the loop is passed
  // over and the cause is reported here.
  if (error) throw EQorFileError("Unable to read the folder " + workFolder + ": " + error.message());
  return names;
}

// What the files would unpack to, checked against the limits before
// anything is written.
void CheckDeliverySize(const std::string& source, const std::vector<std::string>& files,
                       const std::string& extract, const TUnpackLimits& limits) {
  uint64_t total = 0;
  size_t count = 0;
  for (const std::string& file : files) {
    std::error_code error;
    if (!EndsWithZip(file)) {
      total += fs::file_size(source + file, error);
      ++count;
      continue;
    }
    uint64_t unpacked = 0;
    try {
      const TZipArchive archive(source + file);
      for (size_t entry = 0; entry < archive.Count(); ++entry) {
        // Folder entries write no data and are left out of both the size and the file count, as
        // UnpackDelivery leaves them out of the extraction.
        if (archive.IsFolder(entry)) continue;
        unpacked += archive.EntrySize(entry);
        ++count;
      }
    } catch (const EZipError& failure) {
      throw EZipError("Unable to unzip " + file + ": " + failure.what());
    }
    // An empty file counts as one byte, so the division below cannot be by zero.
    const uint64_t packed = std::max<uint64_t>(fs::file_size(source + file, error), 1);
    // Both conditions must hold. With the default limits, a 1 MB archive unpacking to 100 MB
    // passes, because the ratio is not above 100, while 101 MB is refused. An archive that unpacks
    // to 50 MB stays under the floor and passes whatever its ratio. The limit is applied to one
    // archive at a time; the totals of the whole delivery are checked after the loop.
    if (unpacked > limits.ExpansionFloor && unpacked / packed > limits.MaxExpansion)
      throw EQorFileError("Unable to unzip " + file + ": it would unpack to " + Megabytes(unpacked) + ", " +
                          std::to_string(unpacked / packed) + " times its own size; a delivery may be at most " +
                          std::to_string(limits.MaxExpansion) + " times. Nothing was unpacked.");
    total += unpacked;
  }
  if (count > limits.MaxFiles)
    throw EQorFileError("The delivery holds " + std::to_string(count) + " files, more than the " +
                        std::to_string(limits.MaxFiles) + " an unpack takes. Nothing was unpacked.");
  if (total > limits.MaxBytes)
    throw EQorFileError("The delivery would unpack to " + Megabytes(total) + ", more than the " +
                        Megabytes(limits.MaxBytes) + " an unpack takes. Nothing was unpacked.");
  uint64_t free = 0;
  // A caller can supply its own measure of free space; otherwise the file system is asked. If that
  // query fails, the disk check is left out and the unpack goes on.
  if (limits.FreeSpace) {
    free = limits.FreeSpace(extract);
  } else {
    std::error_code error;
    free = fs::space(extract, error).available;
    if (error) return;
  }
  // The reserve comes on top of the delivery: with the default 64 MB, a delivery of 1000 MB needs
  // 1064 MB free.
  if (free < total + limits.DiskReserve)
    throw EQorFileError("The delivery would unpack to " + Megabytes(total) + ", but the disk of " + extract +
                        " has only " + Megabytes(free) + " free. Nothing was unpacked.");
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
    // Every file, a name without an extension ("TRAMST") among them.
    masks.push_back("*");
  } else {
    size_t start = 0;
    for (;;) {
      const size_t semicolon = mask.find(';', start);
      // Without a further semicolon the length is npos, which takes the rest of the text. Blank
      // parts are dropped, so "*.zip; ;*.txt" gives two masks, and a mask of just ";" gives none
      // and therefore matches no file.
      const std::string part = Trim(mask.substr(start, semicolon == std::string::npos ? semicolon : semicolon - start));
      if (!part.empty()) masks.push_back(part);
      if (semicolon == std::string::npos) break;
      start = semicolon + 1;
    }
  }
  std::vector<std::string> files;
  std::error_code error;
  // A folder that cannot be opened yields an empty list here, not an exception.
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    if (!entry.is_regular_file(error)) continue;
    const std::string name = entry.path().filename().string();
    if (std::any_of(masks.begin(), masks.end(), [&](const std::string& m) { return MatchesFileMask(m, name); }))
      files.push_back(name);
  }
  // Directory order is unspecified. Sorting gives a fixed order, which matters because
  // UnpackDelivery lets the first file that brings a name keep it.
  std::sort(files.begin(), files.end());
  return files;
}

std::string CheckDeliveryFolders(const std::string& extractFolder, const std::string& zipFolder) {
  const std::string extract = Trim(extractFolder);
  const std::string bare = extract.size() > 1 && extract.back() == '/' ? extract.substr(0, extract.size() - 1) : extract;
  // Refuses texts under three characters and roots such as "/", "C:" and "C:/". An extract folder
  // must be a real folder below the root, because the working folder and the manifest are created
  // in it.
  if (extract.size() < 3 || bare.empty() || bare == "/" || (!extract.empty() && extract.back() == ':') ||
      (extract.size() >= 2 && extract.compare(extract.size() - 2, 2, ":/") == 0))
    return "An extract folder must be specified";
  if (!DirectoryExists(extract)) return "Extract folder does not exist.";
  if (!DirectoryExists(Trim(zipFolder))) return "ZIP folder does not exist.";
  // This compares the typed text without regard to case or a final slash. The check further down
  // works on resolved paths, so it also finds a zip folder that reaches the working folder through
  // a link.
  if (Lower(WithSlash(extract)) == Lower(WithSlash(Trim(zipFolder))))
    return "Zip Files and Extract locations must be different.";
  const std::string work = DeliveryWorkFolder(extract);
  if (IsSameOrInside(Resolved(zipFolder), Resolved(work))) return ZipFolderInWorkMessage(work);
  return {};
}

std::string DeliveryWorkFolder(const std::string& extractFolder) {
  // WithSlash adds a slash only where one is lacking, so "/data/x" and "/data/x/" both give
  // "/data/x/delivery/".
  return WithSlash(Trim(extractFolder)) + "delivery/";
}

std::string DeliveryManifestName(const std::string& extractFolder) {
  return WithSlash(Trim(extractFolder)) + ".qv-delivery";
}

TDeliveryUnpack UnpackDelivery(const std::string& zipFolder, const std::vector<std::string>& files,
                               const std::string& extractFolder, const TUnpackProgress& progress,
                               const TUnpackLimits& limits) {
  TDeliveryUnpack result;
  const std::string extract = WithSlash(Trim(extractFolder));
  result.WorkFolder = DeliveryWorkFolder(extract);
  // Repeats the test of CheckDeliveryFolders, since this function does not rely on its caller
  // having made it: the files to read would be among those the unpack replaces.
  if (IsSameOrInside(Resolved(zipFolder), Resolved(result.WorkFolder)))
    throw EQorFileError(ZipFolderInWorkMessage(result.WorkFolder));
  const std::string manifest = DeliveryManifestName(extract);
  // This and the size check come before the staging folder is made, so a refusal leaves nothing
  // behind.
  const std::set<std::string> old = OldDeliveryFiles(result.WorkFolder, ReadManifest(manifest));
  const std::string source = WithSlash(zipFolder);
  CheckDeliverySize(source, files, extract, limits);

  // Files are written here until the swap at the end. An exception or a cancel during the loop
  // therefore leaves the old working folder as it was.
  TStagingFolder staging(extract);
  std::map<std::string, std::string> givenBy;  // lower-case name -> the file that gave it
  std::set<std::string> made;
  // Takes a name for the file that brings it first and answers whether it was free. The key is in
  // lower case: if a.zip holds "TRAMST.TXT" and b.zip holds "tramst.txt", the second is skipped
  // with a warning that names a.zip. Without this, files from different archive folders that share
  // a base name would overwrite each other. Accepted names go into made with their own spelling,
  // for the manifest.
  auto claim = [&](const std::string& name, const std::string& from) {
    const auto [given, isNew] = givenBy.emplace(Lower(name), from);
    if (!isNew)
      result.Warnings.push_back(name + " of " + from + " was skipped: " + given->second + " already gave a file of "
                                "that name.");
    else
      made.insert(name);
    return isNew;
  };
  std::error_code error;
  const int count = static_cast<int>(files.size());
  for (int i = 0; i < count; ++i) {
    const std::string& file = files[static_cast<size_t>(i)];
    if (!EndsWithZip(file)) {
      // Progress is reported before the name is checked, so a skipped file still counts as a step
      // and the position runs up to count.
      if (progress && !progress(i + 1, count, "Copying " + Shown(file))) throw EUnpackCancelled();
      if (HoldsControlCharacter(file)) {
        result.Warnings.push_back("The file \"" + Shown(file) + "\"" + kControlCharacterSkipped);
        continue;
      }
      if (!claim(file, file)) continue;
      fs::copy_file(source + file, staging.File(file), fs::copy_options::overwrite_existing, error);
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
        if (HoldsControlCharacter(name)) {
          result.Warnings.push_back("The entry \"" + Shown(archive.EntryName(entry)) + "\" of " + file +
                                    kControlCharacterSkipped);
          continue;
        }
        if (!claim(name, file)) continue;
        // An entry holding more than it declares is not unpacked on.
        const uint64_t declared = archive.EntrySize(entry);
        archive.ExtractEntry(entry, staging.File(name), [&](uint64_t done, uint64_t) {
          if (done > declared) throw EZipError("the entry " + name + " holds more than it declares");
        });
      }
    } catch (const EZipError& failure) {
      throw EZipError("Unable to unzip " + file + ": " + failure.what());
    }
  }

  // The new folder takes the old one's place; the list always names at
  // least what the working folder holds, so a killed run removes nothing
  // it should not on the next.
  std::set<std::string> both = old;
  // With old files a and b and new files b and c, the list now holds a, b and c. Wherever the run
  // stops after this, the working folder holds no name outside the list, and the next
  // OldDeliveryFiles accepts it.
  both.insert(made.begin(), made.end());
  WriteManifest(manifest, both);
  const fs::path work = fs::path(result.WorkFolder).parent_path();
  // Errors of single removals are not looked at here. A file that stays makes the folder
  // non-empty, so removing the folder fails and its error is the one reported. A folder that does
  // not exist gives no error, which is the case on a first unpack.
  for (const std::string& name : old) fs::remove(work / name, error);
  fs::remove(work, error);
  if (error)
    throw EQorFileError("The directory " + result.WorkFolder +
                        " could not be completely erased. Please check that you have full rights to access this "
                        "directory and that there are no other applications currently using a file within this "
                        "directory, or erase the contents manually before proceeding.");
  staging.MoveTo(work.string());
  // Only after the move is the list cut down to the new files; doing it earlier would leave old
  // files in the folder that the list no longer names.
  WriteManifest(manifest, made);
  return result;
}
