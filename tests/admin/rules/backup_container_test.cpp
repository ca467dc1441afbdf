/*
 * Tests the backup container by writing real files, inflating the volumes with zlib and restoring
 * them. A volume holds a 100-byte header, part of the source and a 100-byte footer, compressed
 * together. TFakeDrive plays both the medium and the clerk: it limits the room on a disk, moves
 * full disks aside while writing and puts chosen ones back while reading. The later tests use it
 * to check volume numbering, wrong disks, cancelled questions and the check made before a backup
 * is put in place.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "admin/rules/backup_container.h"
#include "ground/dbtesting/temp_folder.h"

namespace {

namespace fs = std::filesystem;

std::string Bytes(size_t size) {
  std::string bytes(size, '\0');
  // Because 251 is prime, the bytes run through all values from 0 to 250 before repeating: 0, 138,
  // 25 and so on. Zero bytes are among them, so the content cannot be handled as C strings.
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7919) % 251);
  return bytes;
}

void WriteFile(const fs::path& file, const std::string& bytes) {
  std::ofstream(file, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The decompressed content of one volume file.
std::string Inflated(const fs::path& file) {
  std::string packed = ReadFile(file);
  z_stream stream{};
  inflateInit(&stream);
  stream.next_in = reinterpret_cast<Bytef*>(packed.data());
  stream.avail_in = static_cast<uInt>(packed.size());
  std::string out;
  int result = Z_OK;
  // A complete stream ends the loop with Z_STREAM_END. One cut short stops making progress and
  // returns an error instead, which ends the loop too and fails the expectation below.
  while (result == Z_OK) {
    char buffer[4096];
    stream.next_out = reinterpret_cast<Bytef*>(buffer);
    stream.avail_out = sizeof buffer;
    result = inflate(&stream, Z_NO_FLUSH);
    // Only the part of the buffer that inflate filled is added; the last round rarely fills it.
    out.append(buffer, sizeof buffer - stream.avail_out);
  }
  inflateEnd(&stream);
  EXPECT_EQ(result, Z_STREAM_END);
  return out;
}

// A removable drive at one folder with room for a number of chunks per disk
// (asking whether a new disk has room takes one of them), the disks kept
// beside it as disk1.bck, disk2.bck, ...
class TFakeDrive : public TBackupMedium, public TBackupPrompts {
 public:
  TFakeDrive(fs::path folder, int chunksPerDisk) : Folder(std::move(folder)), ChunksPerDisk(chunksPerDisk) {
    fs::create_directories(Folder / "drive");
  }
  fs::path Container() const { return Folder / "drive" / "tax.bck"; }
  fs::path Disk(int number) const { return Folder / ("disk" + std::to_string(number) + ".bck"); }

  int64_t FreeSpace(const fs::path&) const override {
    // With two chunks per disk the first question reports two chunks plus 201 bytes, the second
    // one chunk plus 201, and the third 0. The extra bytes cover the 200 of header and footer.
    if (Used >= ChunksPerDisk) return 0;
    return (ChunksPerDisk - Used++) * static_cast<int64_t>(BackupChunkSize) + 201;
  }
  bool DiskPresent(const fs::path&) const override { return true; }
  bool Removable(const fs::path&) const override { return true; }

  // Writing: the full disk is taken out and a blank one put in.
  bool InsertAnotherDisk() override {
    // A cancel returns before anything is moved, so DisksWritten and the container stay as they
    // were.
    if (CancelWriting) return false;
    fs::rename(Container(), Disk(++DisksWritten));
    Used = 0;
    return true;
  }
  // No further disk is asked for after the last volume, so a test has to move that one aside
  // itself.
  void TakeLastDiskOut() { fs::rename(Container(), Disk(++DisksWritten)); }

  // Reading: the disk the clerk puts in next, from Answers.
  bool InsertNextDisk(int volume) override {
    // The question is recorded before it is answered, so a cancelled one shows in Asked too.
    Asked.push_back(volume);
    if (Answers.empty()) return false;
    // Copying keeps the numbered disk, so the same one can be put in more than once.
    fs::copy_file(Disk(Answers.front()), Container(), fs::copy_options::overwrite_existing);
    Answers.pop_front();
    return true;
  }

  fs::path Folder;
  int ChunksPerDisk;
  // Questions asked of the current disk, each counted as a chunk; mutable because FreeSpace is
  // const.
  mutable int Used = 0;
  int DisksWritten = 0;
  bool CancelWriting = false;
  // Numbers of the disks to put in, in order; once it is empty the next question is cancelled.
  std::deque<int> Answers;
  std::vector<int> Asked;
};

TEST(BackupContainer, RecordsHoldTheirFieldsBetweenMarksPaddedWithZeros) {
  const std::string header = WriteHeaderRecord({"/srv/data/TAX.gdk", 40000, 1});
  EXPECT_EQ(header.size(), 100u);
  // The literal is split after \x7F because the digits that follow would otherwise be read as part
  // of the hex escape. The path takes 17 characters, the marks 2, the size 5 and the volume 1, 25
  // in all.
  EXPECT_EQ(header.substr(0, 25), std::string("/srv/data/TAX.gdk\x7F"
                                              "40000\x7F"
                                              "1"));
  EXPECT_EQ(header.find_first_not_of('\0', 25), std::string::npos);
  const TBackupHeader read = GetHeaderInformation(header);
  EXPECT_EQ(read.SourceName, "/srv/data/TAX.gdk");
  EXPECT_EQ(read.SourceSize, 40000);
  EXPECT_EQ(read.Volume, 1);

  const std::string footer = WriteFooterRecord({"/srv/data/TAX.gdk", 4});
  EXPECT_EQ(footer.substr(0, 19), std::string("/srv/data/TAX.gdk\x7F"
                                              "4"));
  EXPECT_EQ(GetFooterInformation(footer).NextVolume, 4);
  // A record of zeros has no marks to divide its fields and is refused. So is a footer of the
  // right length, 100 bytes, whose volume is not a number.
  EXPECT_THROW(GetHeaderInformation(std::string(100, '\0')), EBackupContainerError);
  EXPECT_THROW(GetFooterInformation(std::string("TAX.gdk\x7F"
                                                "x") +
                                    std::string(91, '\0')),
               EBackupContainerError);
}

TEST(BackupContainer, TheHeaderNamesTheFullPathOrTheFileNameAndRefusesWhatCannotBeRead) {
  EXPECT_EQ(BackupHeaderSourceName("/srv/data/TAX.gdk", 10), "/srv/data/TAX.gdk");
  // This path has 103 characters, more than a whole record, so only the file name is kept. The
  // 94-character file name below has no shorter form and is refused.
  const std::string deep = "/srv/" + std::string(90, 'd') + "/TAX.gdk";
  EXPECT_EQ(BackupHeaderSourceName(deep, 10), "TAX.gdk");
  EXPECT_THROW(BackupHeaderSourceName("/srv/" + std::string(90, 'n') + ".gdk", 10), EBackupContainerError);
  // The size is 2147483648, one more than a signed 32-bit number can hold.
  EXPECT_THROW(BackupHeaderSourceName("/srv/TAX.gdk", int64_t{1} << 31), EBackupContainerError);
}

TEST(BackupContainer, OneVolumeHoldsHeaderSourceAndFooterAndReadsBackExactly) {
  // The sizes cover a source that ends exactly on a chunk, one with 77 bytes left over and one
  // smaller than a chunk.
  for (const size_t size : {BackupChunkSize * 3, BackupChunkSize * 2 + 77, size_t{5}}) {
    db::testing::TempFolder folder;
    const fs::path source = fs::path(folder.Path()) / "TAX.gdk";
    const std::string bytes = Bytes(size);
    WriteFile(source, bytes);
    TFakeDrive drive(folder.Path(), 1000);
    EXPECT_EQ(CompressFile(source, drive.Container(), drive, drive), 1);

    const std::string content = Inflated(drive.Container());
    ASSERT_EQ(content.size(), size + 200) << size;
    EXPECT_EQ(GetHeaderInformation(content.substr(0, 100)).SourceSize, static_cast<int64_t>(size));
    EXPECT_EQ(content.substr(100, size), bytes);
    // The footer names volume 2 even though there is none. Asked, checked below, shows that the
    // reader still asks for no second disk.
    EXPECT_EQ(GetFooterInformation(content.substr(100 + size)).NextVolume, 2);

    fs::create_directories(fs::path(folder.Path()) / "restored");
    const fs::path restored = UncompressFile(drive.Container(), fs::path(folder.Path()) / "restored", drive, drive);
    // The restored file takes the source's name, not that of the container.
    EXPECT_EQ(restored, fs::path(folder.Path()) / "restored" / "TAX.gdk");
    EXPECT_EQ(ReadFile(restored), bytes) << size;
    EXPECT_TRUE(drive.Asked.empty());
  }
}

TEST(BackupContainer, ABackupOverThreeDisksIsNumberedAndReadBackAskingForEachNextDisk) {
  db::testing::TempFolder folder;
  const fs::path source = fs::path(folder.Path()) / "TAX.gdk";
  const std::string bytes = Bytes(BackupChunkSize * 4 + 100);
  WriteFile(source, bytes);
  TFakeDrive drive(folder.Path(), 2);
  EXPECT_EQ(CompressFile(source, drive.Container(), drive, drive), 3);
  // This also empties the drive, which the copy of disk 1 below needs, as it does not overwrite.
  drive.TakeLastDiskOut();

  // Two chunks fit on a disk, so four chunks and 100 bytes split into two, two and the 100 bytes.
  const std::vector<size_t> sources{BackupChunkSize * 2, BackupChunkSize * 2, 100};
  for (int disk = 1; disk <= 3; ++disk) {
    const std::string content = Inflated(drive.Disk(disk));
    EXPECT_EQ(GetHeaderInformation(content.substr(0, 100)).Volume, disk);
    EXPECT_EQ(content.size(), sources[disk - 1] + 200) << disk;
    EXPECT_EQ(GetFooterInformation(content.substr(content.size() - 100)).NextVolume, disk + 1);
  }

  // Disk 3 put in when 2 is asked for: the question comes again.
  fs::copy_file(drive.Disk(1), drive.Container());
  drive.Answers = {3, 2, 3};
  fs::create_directories(fs::path(folder.Path()) / "restored");
  const fs::path restored = UncompressFile(drive.Container(), fs::path(folder.Path()) / "restored", drive, drive);
  // Disk 3 does not answer the question for volume 2, so 2 is asked for again; disks 2 and 3 then
  // follow in order.
  EXPECT_EQ(drive.Asked, (std::vector<int>{2, 2, 3}));
  EXPECT_EQ(ReadFile(restored), bytes);
}

TEST(BackupContainer, ACancelWhenADiskIsAskedForIsAnErrorNotAFinishedBackup) {
  db::testing::TempFolder folder;
  const fs::path source = fs::path(folder.Path()) / "TAX.gdk";
  // Three chunks on disks of two force a question for a second disk, which is the one cancelled.
  WriteFile(source, Bytes(BackupChunkSize * 3));
  TFakeDrive drive(folder.Path(), 2);
  drive.CancelWriting = true;
  EXPECT_THROW(CompressFile(source, drive.Container(), drive, drive), EBackupContainerError);

  drive.CancelWriting = false;
  // The first attempt used up the disk's room. DisksWritten needs no reset, because the cancelled
  // question moved no disk.
  drive.Used = 0;
  ASSERT_EQ(CompressFile(source, drive.Container(), drive, drive), 2);
  drive.TakeLastDiskOut();
  fs::copy_file(drive.Disk(1), drive.Container(), fs::copy_options::overwrite_existing);
  // With no answers left, the question for volume 2 is cancelled, and the restore must raise an
  // error rather than return a partial file.
  drive.Answers.clear();
  EXPECT_THROW(UncompressFile(drive.Container(), folder.Path(), drive, drive), EBackupContainerError);
  EXPECT_EQ(drive.Asked, (std::vector<int>{2}));
}

// Nothing of a container is put in place before BeforePublish (the check of
// the backup) has returned: asked once, after a one-volume backup is
// written whole and before the first disk of a larger one is closed. What
// it raises ends the writing with an earlier backup and its checksum as
// they were, no disk asked for and nothing else in the drive.
TEST(BackupContainer, NothingIsPutInPlaceBeforeTheCheckPassesAndAFailedCheckLeavesTheOldBackup) {
  struct TCase {
    const char* Name;
    int ChunksPerDisk;
    bool OldBackup;
    // Chunks counted on the current disk when the check runs: all 5 for the single volume, the
    // last holding 100 bytes, but only the 2 of the first disk when there are three.
    int ChunksAtCheck;
    int Volumes;
  };
  const std::vector<TCase> cases{{"one volume over an earlier backup", 1000, true, 5, 1},
                                 {"three disks", 2, false, 2, 3}};
  for (const TCase& trouble : cases) {
    // The passing run shows that the same set-up does finish, so the failing run is stopped by the
    // check alone.
    for (const bool checkFails : {true, false}) {
      SCOPED_TRACE(std::string(trouble.Name) + (checkFails ? ", the check fails" : ", the check passes"));
      db::testing::TempFolder folder;
      const fs::path source = fs::path(folder.Path()) / "TAX.gdk";
      WriteFile(source, Bytes(BackupChunkSize * 4 + 100));
      TFakeDrive drive(folder.Path(), trouble.ChunksPerDisk);
      const fs::path checksum = drive.Container().string() + ".sha256";
      if (trouble.OldBackup) {
        WriteFile(drive.Container(), "last week's backup");
        WriteFile(checksum, "last week's checksum");
      }
      // The files in the drive; with placedOnly, without the staging folder
      // a volume is written in.
      const auto drivesFiles = [&](bool placedOnly = false) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(drive.Container().parent_path()))
          if (!placedOnly || !entry.path().filename().string().starts_with(".qv-staging-"))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
      };
      // Taken before writing starts, this list holds the old backup and its checksum, or nothing.
      const std::vector<std::string> before = drivesFiles();
      int checks = 0;
      TContainerOptions options;
      // The function captures the locals by reference; it is called within CompressFile, while
      // they all still exist.
      options.BeforePublish = [&] {
        ++checks;
        EXPECT_EQ(drive.Used, trouble.ChunksAtCheck) << "chunks written when the check is awaited";
        // The staging folder is left out here, since the new volume is waiting in it while the
        // check runs.
        EXPECT_EQ(drivesFiles(true), before);
        if (trouble.OldBackup) {
          EXPECT_EQ(ReadFile(drive.Container()), "last week's backup");
        }
        EXPECT_EQ(drive.DisksWritten, 0);
        if (checkFails) throw std::runtime_error("The trial restore failed.");
      };
      if (checkFails) {
        EXPECT_THROW(CompressFile(source, drive.Container(), drive, drive, options), std::runtime_error);
        // Here the staging folder is counted, so a failed check must also have removed it.
        EXPECT_EQ(drivesFiles(), before) << "nothing new in the drive";
        EXPECT_EQ(drive.DisksWritten, 0) << "no disk asked for";
        if (trouble.OldBackup) {
          EXPECT_EQ(ReadFile(drive.Container()), "last week's backup");
          EXPECT_EQ(ReadFile(checksum), "last week's checksum");
        }
      } else {
        EXPECT_EQ(CompressFile(source, drive.Container(), drive, drive, options), trouble.Volumes);
      }
      // The check runs once for the whole backup, not once for each of the three disks.
      EXPECT_EQ(checks, 1);
    }
  }
}

}  // namespace
