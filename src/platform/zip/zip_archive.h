#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

// An archive that cannot be made, opened or read; the message is for the user.
class EZipError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A zip archive: packing files into a new one, reading and extracting the
// entries of an existing one.
class TZipArchive {
 public:
  // Called while an entry is extracted with the bytes written so far and the
  // entry's size; it may raise to cancel (the target file stays as it was).
  using TProgress = std::function<void(uint64_t done, uint64_t total)>;

  // Called while an archive is written with the percent done (0 to 100).
  using TPackProgress = std::function<void(int percent)>;

  // Packs the files into a new archive at compression level 9, each entry
  // named by its file name without folders. An existing archive is replaced
  // only when the new one is complete. Two files of one name raise EZipError.
  static void Create(const std::string& archiveName, const std::vector<std::string>& fileNames,
                     const TPackProgress& progress = {});

  // Opens an archive for reading; raises EZipError when it cannot be read.
  explicit TZipArchive(const std::string& archiveName);
  ~TZipArchive();
  TZipArchive(const TZipArchive&) = delete;
  TZipArchive& operator=(const TZipArchive&) = delete;

  size_t Count() const;
  // The entry's name as stored, folders included.
  std::string EntryName(size_t index) const;
  // The name without folders; empty for a folder entry.
  std::string EntryFileName(size_t index) const;
  bool IsFolder(size_t index) const;
  uint64_t EntrySize(size_t index) const;
  // The index of the entry whose file name (without folders) matches Name
  // without regard to case; -1 when there is none.
  int IndexOfFile(const std::string& name) const;

  std::string ReadEntry(size_t index) const;
  // Writes the entry to FileName (under a temporary name, put in place when complete).
  void ExtractEntry(size_t index, const std::string& fileName, const TProgress& progress = {}) const;
  // Writes the entry into Folder under its file name without folders (never
  // outside Folder) and answers the file's full name.
  std::string ExtractEntryTo(size_t index, const std::string& folder, const TProgress& progress = {}) const;

 private:
  void ReadEntryChunks(size_t index, const std::function<void(const char*, size_t)>& chunk,
                       const TProgress& progress) const;

  std::string archiveName_;
  struct zip* archive_ = nullptr;
};
