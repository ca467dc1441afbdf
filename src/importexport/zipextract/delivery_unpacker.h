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
// clerk's words; empty when both will do.
std::string CheckDeliveryFolders(const std::string& extractFolder, const std::string& zipFolder);

// The working subfolder an unpack fills inside the chosen extract folder;
// only this folder is ever emptied.
std::string DeliveryWorkFolder(const std::string& extractFolder);

// What an unpack did: the folder the importer reads, and what was skipped.
struct TDeliveryUnpack {
  std::string WorkFolder;
  std::vector<std::string> Warnings;
};

// Empties the working subfolder, then copies each plain file into it and
// extracts every entry of each ".zip" file into it under the entry's base
// name. Entries without a usable name, and names the delivery already gave,
// are skipped with a warning. `progress` (position, maximum, text) is
// called before each file; answering false ends the unpack with
// EUnpackCancelled. A file that cannot be copied or extracted stops the
// unpack with its name.
using TUnpackProgress = std::function<bool(int position, int maximum, const std::string& text)>;
TDeliveryUnpack UnpackDelivery(const std::string& zipFolder, const std::vector<std::string>& files,
                               const std::string& extractFolder, const TUnpackProgress& progress);
