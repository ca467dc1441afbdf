#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

// File attributes as the scanner reports them. On this system a file is
// read-only when its owner may not write it, hidden when its name begins with
// "." and a system file when it is no regular file (device, pipe, socket);
// the archive attribute is never set.
enum class TQorFileAttribute : uint8_t { rfaReadOnly, rfaHidden, rfaSysFile, rfaArchive };

class TQorFileAttributes {
 public:
  constexpr TQorFileAttributes() = default;
  constexpr TQorFileAttributes(std::initializer_list<TQorFileAttribute> attributes) {
    for (auto attribute : attributes) Include(attribute);
  }
  static constexpr TQorFileAttributes All() {
    return {TQorFileAttribute::rfaReadOnly, TQorFileAttribute::rfaHidden, TQorFileAttribute::rfaSysFile,
            TQorFileAttribute::rfaArchive};
  }
  constexpr bool Contains(TQorFileAttribute attribute) const { return (bits_ & Bit(attribute)) != 0; }
  constexpr void Include(TQorFileAttribute attribute) { bits_ = static_cast<uint8_t>(bits_ | Bit(attribute)); }
  constexpr bool operator==(const TQorFileAttributes&) const = default;

 private:
  static constexpr uint8_t Bit(TQorFileAttribute attribute) {
    return static_cast<uint8_t>(1u << static_cast<unsigned>(attribute));
  }
  uint8_t bits_ = 0;
};

class TQorDirectoryScanner;
using TQorDirectoryEvent = std::function<void(TQorDirectoryScanner& sender, const std::string& directory)>;
using TQorFileNameEvent =
    std::function<void(TQorDirectoryScanner& sender, const std::string& fileName, TQorFileAttributes attributes)>;

// Walks folders for files that match masks and attributes. Folders and files
// are visited in name order; hidden folders are not entered, nor are links to
// folders.
class TQorDirectoryScanner {
 public:
  bool CacheScanResults = true;
  TStringList FileSearchMasks{"*.*"};
  TQorFileAttributes FileSearchAttributes = TQorFileAttributes::All();
  bool RecurseIntoDirectories = true;
  TStringList SearchPaths{"."};
  TQorDirectoryEvent OnDirectory;
  TQorFileNameEvent OnFileName;

  const TStringList& ScanResults() const { return scanResults_; }

  // Clears ScanResults and scans every search path in list order. A path that
  // is no folder is passed over without an event.
  void Execute();

 private:
  void ScanDir(const std::string& folder);
  TStringList scanResults_;
};

// Scans Paths and Masks (each a list split at ";"); Results receives the files found.
void ScanDirectories(const std::string& paths, const std::string& masks, TQorFileAttributes attributes, bool recurse,
                     TStringList& results);
