#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// The clerk cancelled an unpack.
class EUnpackCancelled : public std::runtime_error {
 public:
  EUnpackCancelled() : std::runtime_error("Operation cancelled") {}
};

// The file location a clerk types: a folder, optionally followed by "/" and
// masks ("import/*.zip;*.txt"). A "*" followed by at least one character
// makes the part after the last "/" the mask.
void SplitZipLocation(const std::string& text, std::string& folder, std::string& mask);

// The files of the folder (no subfolders) matching the ";"-separated masks
// ("*.*" when empty), without regard to case, in name order.
std::vector<std::string> DeliveryFiles(const std::string& folder, const std::string& mask);

// The first failing check of an extract folder and the zip folder, in the
// clerk's words; empty when both will do. A zip folder that is, or lies
// inside, the working subfolder is refused: an unpack replaces that folder.
std::string CheckDeliveryFolders(const std::string& extractFolder, const std::string& zipFolder);

// The working subfolder an unpack fills inside the chosen extract folder;
// only this folder is ever replaced.
std::string DeliveryWorkFolder(const std::string& extractFolder);
// The list, kept in the extract folder, of the files the last unpack put
// into the working subfolder: only those are ever removed.
std::string DeliveryManifestName(const std::string& extractFolder);

// The bounds on what a delivery may unpack to; beyond them it is refused
// with a message before anything is written.
struct TUnpackLimits {
  uint64_t MaxBytes = uint64_t(4) << 30;
  size_t MaxFiles = 10000;
  // An archive unpacking to more than ExpansionFloor bytes may be at most
  // MaxExpansion times its own size (a zip bomb is thousands of times).
  uint64_t ExpansionFloor = uint64_t(64) << 20;
  uint64_t MaxExpansion = 100;
  // Kept free on the extract folder's disk beyond the delivery.
  uint64_t DiskReserve = uint64_t(64) << 20;
  // The free bytes of the disk that holds the folder.
  std::function<uint64_t(const std::string& folder)> FreeSpace;
};

// What an unpack did: the folder the importer reads, and what was skipped.
struct TDeliveryUnpack {
  std::string WorkFolder;
  std::vector<std::string> Warnings;
};

// Fills a new working subfolder: copies each plain file into it and
// extracts every entry of each ".zip" file into it under the entry's base
// name. Entries without a usable name, names holding a control character
// (a line break, say) and names the delivery already gave are skipped with
// a warning. `progress` (position, maximum, text) is called before each
// file; answering false ends the unpack with EUnpackCancelled. A file that
// cannot be copied or extracted stops the unpack with its name. The new
// folder is filled in a staging folder and replaces the old one only when
// complete; a cancelled, failed or killed unpack leaves the old one as it was. Refused (EQorFileError) before
// anything is touched: a zip folder in the working subfolder, a working
// subfolder that is a link or holds anything the last unpack did not put
// there, and a delivery beyond the limits.
using TUnpackProgress = std::function<bool(int position, int maximum, const std::string& text)>;
TDeliveryUnpack UnpackDelivery(const std::string& zipFolder, const std::vector<std::string>& files,
                               const std::string& extractFolder, const TUnpackProgress& progress,
                               const TUnpackLimits& limits = {});
