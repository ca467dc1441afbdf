#include "admin/rules/backup_container.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "foundation/services/files/disk_room.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/staged_file.h"

namespace {

constexpr char FieldMark = '\x7F';
// Bytes kept free on a medium beyond the next chunk.
constexpr int64_t VolumeReserve = 200;
// A new medium must have more than this free.
constexpr int64_t NewDiskMinimum = 10000;

std::string Record(std::string text) {
  text.resize(BackupRecordSize, '\0');
  return text;
}

std::vector<std::string> Fields(const std::string& record) {
  std::vector<std::string> fields(1);
  for (char c : record) {
    if (c == '\0') continue;
    if (c == FieldMark) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  return fields;
}

int64_t Number(const std::string& text, const char* what) {
  try {
    size_t used = 0;
    const long long value = std::stoll(text, &used);
    if (used == text.size() && value >= 0) return value;
  } catch (const std::exception&) {
  }
  throw EBackupContainerError(std::string("The backup file's ") + what + " is not readable: \"" + text + "\".");
}

// Which file a name showed: a volume put in place is known again only
// while the same disk is in the drive.
struct TFileIdentity {
  dev_t Device = 0;
  ino_t Inode = 0;
  bool operator==(const TFileIdentity&) const = default;
};

TFileIdentity IdentityOf(const std::filesystem::path& file) {
  struct stat info {};
  if (stat(file.c_str(), &info) != 0) return {};
  return {info.st_dev, info.st_ino};
}

// One volume's zlib stream, staged beside its file and put in its place
// only when finished whole: a failed or killed backup leaves the earlier
// backup of that name as it was.
class TVolumeWriter {
 public:
  TVolumeWriter(const std::filesystem::path& file, unsigned mode)
      : name_(file.string()), mode_(mode & 07777), out_(Staged(name_)) {
    out_->SetMode(mode_);
    if (deflateInit(&stream_, Z_BEST_COMPRESSION) != Z_OK)
      throw EBackupContainerError("The compression could not be started.");
  }
  ~TVolumeWriter() { deflateEnd(&stream_); }
  TVolumeWriter(const TVolumeWriter&) = delete;
  TVolumeWriter& operator=(const TVolumeWriter&) = delete;

  void Write(const char* data, size_t size) { Deflate(data, size, Z_NO_FLUSH); }
  // The compressed bytes written so far.
  int64_t Written() const { return static_cast<int64_t>(stream_.total_out); }
  void Write(const std::string& bytes) { Write(bytes.data(), bytes.size()); }
  // A chunk written through to the disk, nothing of it held back by the
  // compressor or the file's buffer: the disk's free room is then the truth
  // for the next chunk's check.
  void WriteThrough(const char* data, size_t size) {
    Deflate(data, size, Z_SYNC_FLUSH);
    if (!out_->Stream().flush())
      throw EBackupContainerError("The backup file " + name_ +
                                  " could not be written: " + std::strerror(errno ? errno : EIO) + ".");
  }
  // Puts the volume in place once it reads back whole and BeforePublish
  // has returned. A container of one volume gets its checksum file; a
  // volume of several loses an earlier one's. Answers the file put in place.
  TFileIdentity Finish(bool withChecksum, const std::function<void()>& beforePublish) {
    Deflate(nullptr, 0, Z_FINISH);
    try {
      out_->Complete();
      CheckReadsBack(out_->TemporaryName(), stream_.total_in);
      const std::string digest = withChecksum ? FileSha256(out_->TemporaryName()) : std::string();
      beforePublish();
      // An old checksum must never stand beside the new volume.
      std::filesystem::remove(ChecksumFileName(name_));
      out_->Publish();
      if (withChecksum) WriteChecksumFile(name_, digest, mode_);
    } catch (const std::filesystem::filesystem_error& error) {
      throw EBackupContainerError(std::string("The backup file could not be written: ") + error.what());
    } catch (const EQorFileError& error) {
      throw EBackupContainerError(std::string("The backup file could not be written: ") + error.what());
    }
    return IdentityOf(name_);
  }

 private:
  static std::unique_ptr<TStagedFile> Staged(const std::string& name) {
    try {
      return std::make_unique<TStagedFile>(name);
    } catch (const EQorFileError& error) {
      throw EBackupContainerError("Unable to create the backup file " + name + ". " + error.what() + ".");
    }
  }
  // The volume on the disk inflates to its end (zlib's own check of every
  // byte) and to as many bytes as went in.
  void CheckReadsBack(const std::string& file, uLong written) {
    std::ifstream in(file, std::ios::binary);
    z_stream check{};
    if (!in || inflateInit(&check) != Z_OK)
      throw EBackupContainerError("The backup file " + name_ + " could not be read back.");
    char input[BackupChunkSize];
    char output[BackupChunkSize];
    int result = Z_OK;
    while (result == Z_OK) {
      if (check.avail_in == 0) {
        in.read(input, sizeof input);
        check.next_in = reinterpret_cast<Bytef*>(input);
        check.avail_in = static_cast<uInt>(in.gcount());
        if (check.avail_in == 0) break;
      }
      check.next_out = reinterpret_cast<Bytef*>(output);
      check.avail_out = sizeof output;
      result = inflate(&check, Z_NO_FLUSH);
      if (result == Z_BUF_ERROR) result = Z_OK;
    }
    const bool whole = result == Z_STREAM_END && check.total_out == written;
    inflateEnd(&check);
    if (!whole) throw EBackupContainerError("The backup file " + name_ + " does not read back whole.");
  }
  void Deflate(const char* data, size_t size, int flush) {
    stream_.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    stream_.avail_in = static_cast<uInt>(size);
    char buffer[BackupChunkSize];
    int result = Z_OK;
    do {
      stream_.next_out = reinterpret_cast<Bytef*>(buffer);
      stream_.avail_out = sizeof buffer;
      result = deflate(&stream_, flush);
      if (result == Z_STREAM_ERROR) throw EBackupContainerError("The backup could not be compressed.");
      out_->Stream().write(buffer, static_cast<std::streamsize>(sizeof buffer - stream_.avail_out));
      if (!out_->Stream())
        throw EBackupContainerError("The backup file " + name_ + " could not be written: " +
                                    std::strerror(errno ? errno : EIO) + ".");
    } while (stream_.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
  }

  std::string name_;
  unsigned mode_;
  std::unique_ptr<TStagedFile> out_;
  z_stream stream_{};
};

// One volume's zlib stream read back: its header, then its data with the
// last 100 bytes held back, which are the footer once the stream ends.
class TVolumeReader {
 public:
  explicit TVolumeReader(const std::filesystem::path& file) : in_(file, std::ios::binary) {
    if (!in_) throw EBackupContainerError("Unable to find the backup file entered.");
    CheckChecksum(file.string());
    if (inflateInit(&stream_) != Z_OK) throw EBackupContainerError("The decompression could not be started.");
    while (pending_.size() < BackupRecordSize && Fill()) {
    }
    if (pending_.size() < BackupRecordSize) throw EBackupContainerError("The backup file has no header.");
    Header = GetHeaderInformation(pending_.substr(0, BackupRecordSize));
    pending_.erase(0, BackupRecordSize);
  }
  ~TVolumeReader() { inflateEnd(&stream_); }
  TVolumeReader(const TVolumeReader&) = delete;
  TVolumeReader& operator=(const TVolumeReader&) = delete;

  // The next source bytes of this volume; empty at its end.
  std::string Next() {
    while (pending_.size() <= BackupRecordSize && Fill()) {
    }
    if (pending_.size() <= BackupRecordSize) return {};
    const size_t take = pending_.size() - BackupRecordSize;
    std::string data = pending_.substr(0, take);
    pending_.erase(0, take);
    return data;
  }
  TBackupFooter Footer() const {
    if (pending_.size() != BackupRecordSize) throw EBackupContainerError("The backup file has no footer.");
    return GetFooterInformation(pending_);
  }

  TBackupHeader Header;

 private:
  // A volume whose bytes differ from those its checksum file records.
  static void CheckChecksum(const std::string& file) {
    try {
      const std::string expected = ReadChecksumFile(file);
      if (!expected.empty() && FileSha256(file) != expected)
        throw EBackupContainerError("The backup file " + file + " is damaged: it changed after it was made.");
    } catch (const EQorFileError& error) {
      throw EBackupContainerError(error.what());
    }
  }

  // Inflates more of the file; false once the stream has ended.
  bool Fill() {
    if (ended_) return false;
    char output[BackupChunkSize];
    if (stream_.avail_in == 0) {
      in_.read(input_, sizeof input_);
      stream_.next_in = reinterpret_cast<Bytef*>(input_);
      stream_.avail_in = static_cast<uInt>(in_.gcount());
      if (stream_.avail_in == 0) throw EBackupContainerError("The backup file ends before its data.");
    }
    stream_.next_out = reinterpret_cast<Bytef*>(output);
    stream_.avail_out = sizeof output;
    const int result = inflate(&stream_, Z_NO_FLUSH);
    if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR)
      throw EBackupContainerError("The backup file is damaged.");
    pending_.append(output, sizeof output - stream_.avail_out);
    ended_ = result == Z_STREAM_END;
    return true;
  }

  std::ifstream in_;
  z_stream stream_{};
  char input_[BackupChunkSize];
  std::string pending_;
  bool ended_ = false;
};

}  // namespace

std::string WriteHeaderRecord(const TBackupHeader& header) {
  std::string text =
      header.SourceName + FieldMark + std::to_string(header.SourceSize) + FieldMark + std::to_string(header.Volume);
  if (header.DatabaseSize > 0) text += FieldMark + std::to_string(header.DatabaseSize);
  return Record(text);
}

std::string WriteFooterRecord(const TBackupFooter& footer) {
  return Record(footer.SourceName + FieldMark + std::to_string(footer.NextVolume));
}

TBackupHeader GetHeaderInformation(const std::string& record) {
  const std::vector<std::string> fields = Fields(record);
  if (fields.size() < 3) throw EBackupContainerError("The backup file's header record is not readable.");
  TBackupHeader header{fields[0], Number(fields[1], "source size"),
                       static_cast<int>(Number(fields[2], "volume number"))};
  if (fields.size() > 3 && !fields[3].empty()) header.DatabaseSize = Number(fields[3], "database size");
  return header;
}

TBackupFooter GetFooterInformation(const std::string& record) {
  const std::vector<std::string> fields = Fields(record);
  if (fields.size() < 2) throw EBackupContainerError("The backup file's footer record is not readable.");
  return {fields[0], static_cast<int>(Number(fields[1], "next volume number"))};
}

std::string BackupHeaderSourceName(const std::filesystem::path& source, int64_t size) {
  if (size > INT32_MAX) throw EBackupContainerError("The backup is 2 GB or larger and does not fit the backup file.");
  // Room for the widest size, volume number and database size the header may hold.
  const size_t room = BackupRecordSize - 3 - std::to_string(INT32_MAX).size() - 4 - std::to_string(INT64_MAX).size();
  if (source.string().size() <= room) return source.string();
  if (source.filename().string().size() <= room) return source.filename().string();
  throw EBackupContainerError("The backup's file name " + source.filename().string() +
                              " is too long for the backup file.");
}

TBackupHeader ReadBackupHeader(const std::filesystem::path& container) { return TVolumeReader(container).Header; }

int64_t TBackupMedium::FreeSpace(const std::filesystem::path& file) const {
  std::error_code error;
  const std::filesystem::space_info space = std::filesystem::space(file.parent_path(), error);
  return error ? 0 : static_cast<int64_t>(std::min<std::uintmax_t>(space.available, INT64_MAX));
}

bool TBackupMedium::Removable(const std::filesystem::path& file) const {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path folder = fs::weakly_canonical(file.parent_path().empty() ? "." : file.parent_path(), error);
  // Where the desktop mounts the drives a user plugs in.
  for (const char* media : {"/media/", "/run/media/"})
    if (folder.string().starts_with(media)) return true;
  struct stat info {};
  if (stat(folder.c_str(), &info) != 0) return false;
  // The block device of the folder's file system, and the disk that holds it.
  fs::path device = fs::canonical(
      "/sys/dev/block/" + std::to_string(major(info.st_dev)) + ":" + std::to_string(minor(info.st_dev)), error);
  for (int level = 0; !error && level < 2; ++level, device = device.parent_path()) {
    std::ifstream flag(device / "removable");
    char value = '0';
    if (flag >> value) return value == '1';
  }
  return false;
}

bool TBackupMedium::DiskPresent(const std::filesystem::path& file) const {
  const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
  std::error_code error;
  return std::filesystem::is_directory(folder, error) && access(folder.c_str(), W_OK) == 0;
}

void CheckBackupDestination(const std::filesystem::path& destination) {
  TVolumeWriter probe(destination, 0600);
}

int CompressFile(const std::filesystem::path& source, const std::filesystem::path& destination, TBackupMedium& medium,
                 TBackupPrompts& prompts, const TContainerOptions& options) {
  std::ifstream in(source, std::ios::binary);
  if (!in) throw EBackupContainerError("Unable to read the backup " + source.string() + ".");
  const int64_t size = static_cast<int64_t>(std::filesystem::file_size(source));
  const std::string name = BackupHeaderSourceName(source, size);
  int volume = 1;
  const auto header = [&] { return WriteHeaderRecord({name, size, volume, options.DatabaseSize}); };
  bool settled = !options.BeforePublish;
  const auto settle = [&] {
    if (settled) return false;
    settled = true;
    options.BeforePublish();
    return true;
  };
  auto writer = std::make_unique<TVolumeWriter>(destination, options.Mode);
  writer->Write(header());
  int64_t done = 0;
  std::vector<char> chunk(BackupChunkSize);
  while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
    const auto length = static_cast<int64_t>(in.gcount());
    const auto full = [&] { return medium.FreeSpace(destination) - length - VolumeReserve <= 0; };
    if (full() && !(settle() && !full())) {
      if (!medium.Removable(destination)) {
        // A fixed disk is not swapped. The whole file needs about as much
        // room as what was written so far took for its share of the backup;
        // the room it had is what is free and what it took.
        const int64_t needed =
            done > 0 ? writer->Written() * size / done + 2 * static_cast<int64_t>(BackupRecordSize) : size;
        const int64_t free = std::max<int64_t>(0, medium.FreeSpace(destination)) + writer->Written();
        std::string text = NoRoomText(destination.parent_path().empty() ? "." : destination.parent_path().string(),
                                      "the backup file", needed, free);
        if (std::filesystem::exists(destination)) text += "  The backup already there is kept.";
        throw EBackupContainerError(text + "  Make room on the disk or back up to another place.");
      }
      // A volume of several goes in place before its disk is taken out, so
      // it may replace no earlier backup.
      if (std::filesystem::exists(destination))
        throw EBackupContainerError("The backup does not fit on the disk of " + destination.string() +
                                    " beside the backup already there, which is kept.  Make room on the disk or "
                                    "back up to another place.");
      writer->Write(WriteFooterRecord({name, volume + 1}));
      const TFileIdentity written = writer->Finish(false, settle);
      writer.reset();
      // The volume just written, when its disk was never taken out: half a
      // backup, which must not stand.
      const auto notComplete = [&](const std::string& why) {
        if (IdentityOf(destination) == written) std::filesystem::remove(destination);
        return EBackupContainerError(why + "; the backup is not complete and was not kept.");
      };
      for (;;) {
        if (!prompts.InsertAnotherDisk())
          throw notComplete("The backup was cancelled after disk #" + std::to_string(volume));
        if (!medium.DiskPresent(destination) || medium.FreeSpace(destination) <= NewDiskMinimum) continue;
        if (IdentityOf(destination) == written)
          throw notComplete("The disk in the drive is disk #" + std::to_string(volume) +
                            " of this backup, not another blank disk, and has no room for more");
        break;
      }
      ++volume;
      writer = std::make_unique<TVolumeWriter>(destination, options.Mode);
      writer->Write(header());
    }
    writer->WriteThrough(chunk.data(), static_cast<size_t>(length));
    done += length;
    if (options.Progress) options.Progress(done, size);
  }
  writer->Write(WriteFooterRecord({name, volume + 1}));
  writer->Finish(volume == 1, settle);
  return volume;
}

std::filesystem::path UncompressFile(const std::filesystem::path& container, const std::filesystem::path& outputFolder,
                                     TBackupMedium& medium, TBackupPrompts& prompts,
                                     const TContainerProgress& progress) {
  auto reader = std::make_unique<TVolumeReader>(container);
  const TBackupHeader header = reader->Header;
  const std::filesystem::path output = outputFolder / std::filesystem::path(header.SourceName).filename();
  std::ofstream out(output, std::ios::binary | std::ios::trunc);
  if (!out) throw EBackupContainerError("Unable to write the restored backup " + output.string() + ".");
  int64_t written = 0;
  for (;;) {
    for (std::string data = reader->Next(); !data.empty(); data = reader->Next()) {
      const auto take = static_cast<size_t>(std::min<int64_t>(static_cast<int64_t>(data.size()), header.SourceSize - written));
      out.write(data.data(), static_cast<std::streamsize>(take));
      written += static_cast<int64_t>(take);
      if (progress) progress(written, header.SourceSize);
    }
    if (written >= header.SourceSize) break;
    const int next = reader->Footer().NextVolume;
    reader.reset();
    for (;;) {
      if (!prompts.InsertNextDisk(next)) {
        out.close();
        throw EBackupContainerError("The restore was cancelled before disk #" + std::to_string(next) +
                                    "; the backup was not read whole.");
      }
      if (!medium.DiskPresent(container) || !std::filesystem::exists(container)) continue;
      auto candidate = std::make_unique<TVolumeReader>(container);
      if (candidate->Header.Volume == next) {
        reader = std::move(candidate);
        break;
      }
    }
  }
  out.close();
  if (!out) throw EBackupContainerError("Unable to write the restored backup " + output.string() + ".");
  return output;
}
