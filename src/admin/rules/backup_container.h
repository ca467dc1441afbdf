#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>

// The ".bck" backup container: one zlib stream per volume (a file of the
// same name on each removable medium) holding a 100-byte header record, the
// next source bytes in 16,384-byte chunks and a 100-byte footer record.

inline constexpr size_t BackupRecordSize = 100;
inline constexpr size_t BackupChunkSize = 16384;

class EBackupContainerError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct TBackupHeader {
  std::string SourceName;
  int64_t SourceSize = 0;
  int Volume = 1;
  // The size of the database the backup was made from, so that a restore
  // knows the room it needs; 0 when the container does not record it.
  int64_t DatabaseSize = 0;
};

struct TBackupFooter {
  std::string SourceName;
  int NextVolume = 2;
};

// Source name, 0x7F, size, 0x7F, volume, then (when known) 0x7F and the
// database's size, then 0x00 to 100 bytes.
std::string WriteHeaderRecord(const TBackupHeader& header);
// Source name, 0x7F, next volume, then 0x00 to 100 bytes.
std::string WriteFooterRecord(const TBackupFooter& footer);
// The fields of a record, its 0x00 bytes skipped; a record without its
// fields raises EBackupContainerError.
TBackupHeader GetHeaderInformation(const std::string& record);
TBackupFooter GetFooterInformation(const std::string& record);
// The name a header holds for this source: its full path, or its file name
// when the full path does not fit; raises when even that does not fit or
// when the size does not fit the header's 32-bit value.
std::string BackupHeaderSourceName(const std::filesystem::path& source, int64_t size);

// The header of the container's volume in the drive.
TBackupHeader ReadBackupHeader(const std::filesystem::path& container);

// Where the volumes go: a folder on a medium that may be swapped.
class TBackupMedium {
 public:
  virtual ~TBackupMedium() = default;
  // Free bytes where the file is written.
  virtual int64_t FreeSpace(const std::filesystem::path& file) const;
  // A medium is in: the file's folder exists and takes writing.
  virtual bool DiskPresent(const std::filesystem::path& file) const;
  // The file's folder is on a medium the clerk can swap for another (a
  // removable drive); a fixed disk out of room is not asked to be swapped.
  virtual bool Removable(const std::filesystem::path& file) const;
};

// The clerk's answers when a medium must be changed; false is Cancel.
class TBackupPrompts {
 public:
  virtual ~TBackupPrompts() = default;
  // "Disk full, please insert another blank disk to continue."
  virtual bool InsertAnotherDisk() = 0;
  // "Please insert disk #%1 to continue."
  virtual bool InsertNextDisk(int volume) = 0;
};

// Called as the source's bytes are copied: how many of how many.
using TContainerProgress = std::function<void(int64_t done, int64_t total)>;

// What a container records beside the backup, and how it is written.
struct TContainerOptions {
  // The size of the database the backup was made from (0: unknown).
  int64_t DatabaseSize = 0;
  // The permission bits of the volumes and their checksum file: the
  // database's own, for they hold all its data.
  unsigned Mode = 0600;
  TContainerProgress Progress;
  // Called once, before anything of the container is put in place and
  // before the first volume is closed for want of room (the room then asked
  // again): what raises there ends the writing with nothing put in place.
  std::function<void()> BeforePublish;
};

// Raises what CompressFile would when the destination's folder cannot take
// a backup (missing, or refusing writing), before any work is done.
void CheckBackupDestination(const std::filesystem::path& destination);

// Writes the source into the container, a new volume whenever a removable
// medium has no room for the next chunk; each volume is put in place only
// once it reads back whole. Answers the number of volumes written. Raises
// EBackupContainerError, leaving an earlier backup of that name and its
// checksum as they were, when a write fails, when a fixed disk has no room
// for the rest (in words of room: the disk, about how much the backup file
// needs and how much was free), when the backup needs another disk but the
// earlier backup stands on this one, and when the clerk cancels or puts no
// other disk in when one is asked for (the volume just written then removed
// from the disk still in the drive).
int CompressFile(const std::filesystem::path& source, const std::filesystem::path& destination, TBackupMedium& medium,
                 TBackupPrompts& prompts, const TContainerOptions& options = {});

// Reads the container back into outputFolder under the source's file name
// (replacing a file there) and answers its path. Only source bytes are
// written. A Cancel when the next medium is asked for raises
// EBackupContainerError, so no partial backup is restored.
std::filesystem::path UncompressFile(const std::filesystem::path& container, const std::filesystem::path& outputFolder,
                                     TBackupMedium& medium, TBackupPrompts& prompts,
                                     const TContainerProgress& progress = {});
