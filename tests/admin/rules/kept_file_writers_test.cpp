// Every writer of a file a clerk or a peer keeps, run into a folder that is
// missing, read-only or full, and killed in the middle: the old file or set
// stays whole, no partial file stands under a name a reader uses, the next
// run leaves nothing behind, and the message says what failed and where.
// Each run is a child process: it can be killed with SIGKILL, denied the
// folder (a root child drops to "nobody"), or held to a file-size limit
// (RLIMIT_FSIZE), which fails its writes as a full disk does.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "admin/rules/backup_container.h"
#include "foundation/services/files/file_checksum.h"
#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/staged_file.h"
#include "foundation/services/files/staging_folder.h"
#include "ground/dbtesting/temp_folder.h"
#include "importexport/rules/zipextract/delivery_unpacker.h"
#include "platform/zip/zip_archive.h"

namespace {
namespace kept_file_writers {

namespace fs = std::filesystem;

// Called by a writer in its middle; a killed run is killed there.
using TMidway = std::function<void()>;

std::string RandomBytes(size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(size, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random());
  return bytes;
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Bigger than the file-size limit of a full disk.
constexpr size_t NewFileSize = 256 * 1024;
constexpr rlim_t FullDiskLimit = 64 * 1024;

// A writer of the table: what it writes into Target, and the names under
// which a reader finds its files there.
struct TWriter {
  const char* Name;
  std::vector<std::string> ReaderNames;
  // Lays down the old file or set in Target (which exists) and what the
  // runs read in Sources.
  std::function<void(const fs::path& target, const fs::path& sources)> WriteOld;
  // One run; Midway is called in its middle.
  std::function<void(const fs::path& target, const fs::path& sources, const TMidway& midway)> Run;
};

// Never asks for a disk: the folder is on a fixed disk.
class TMidwayMedium : public TBackupMedium, public TBackupPrompts {
 public:
  explicit TMidwayMedium(TMidway midway) : midway_(std::move(midway)) {}
  int64_t FreeSpace(const fs::path& file) const override {
    if (++chunks_ == 3 && midway_) midway_();
    return TBackupMedium::FreeSpace(file) > 0 ? INT64_MAX / 2 : 0;
  }
  bool InsertAnotherDisk() override { return false; }
  bool InsertNextDisk(int) override { return false; }

 private:
  TMidway midway_;
  mutable int chunks_ = 0;
};

std::vector<TWriter> Writers() {
  std::vector<TWriter> writers;
  // The writer of exports, return files, option and report files.
  writers.push_back({"staged file",
                     {"SETTLE.010"},
                     [](const fs::path& target, const fs::path&) { WriteFile(target / "SETTLE.010", "old lines\r\n"); },
                     [](const fs::path& target, const fs::path&, const TMidway& midway) {
                       TStagedFile file((target / "SETTLE.010").string());
                       const std::string bytes = RandomBytes(NewFileSize, 1);
                       file.Stream().write(bytes.data(), NewFileSize / 2);
                       if (midway) midway();
                       file.Stream().write(bytes.data() + NewFileSize / 2, NewFileSize / 2);
                       file.CheckWritten();
                       file.Commit();
                     }});
  // The web export's five files (and a report's pages) as one set.
  const std::vector<std::string> web{"PARCEL.WEB", "LEGALDSC.WEB", "TSUM.WEB", "TDET.WEB", "EXP-STAT.WEB"};
  writers.push_back({"staged set", web,
                     [web](const fs::path& target, const fs::path&) {
                       for (const std::string& name : web) WriteFile(target / name, "old " + name);
                     },
                     [web](const fs::path& target, const fs::path&, const TMidway& midway) {
                       TStagedFileSet files(target.string());
                       unsigned seed = 2;
                       for (const std::string& name : web) {
                         std::ofstream file(files.Stage(name), std::ios::binary);
                         file << RandomBytes(NewFileSize / 2, seed++);
                         file.close();
                         if (!file)
                           throw EQorFileError("Unable to write to " + (target / name).string() + ": " +
                                               std::strerror(errno));
                         if (name == "TSUM.WEB" && midway) midway();
                       }
                       files.CommitAll();
                     }});
  writers.push_back({"backup container",
                     {"county.bck", "county.bck.sha256"},
                     [](const fs::path& target, const fs::path& sources) {
                       WriteFile(sources / "old.gdk", RandomBytes(40000, 3));
                       TMidwayMedium medium({});
                       CompressFile(sources / "old.gdk", target / "county.bck", medium, medium);
                       WriteFile(sources / "county.gdk", RandomBytes(NewFileSize, 4));
                     },
                     [](const fs::path& target, const fs::path& sources, const TMidway& midway) {
                       TMidwayMedium medium(midway);
                       CompressFile(sources / "county.gdk", target / "county.bck", medium, medium);
                     }});
  writers.push_back({"delivery unpack",
                     {".qv-delivery", "delivery/TSUMW24.010", "delivery/TDETW24.010"},
                     [](const fs::path& target, const fs::path& sources) {
                       fs::create_directories(sources / "old");
                       WriteFile(sources / "old/TSUMW24.010", "last delivery");
                       UnpackDelivery((sources / "old").string(), {"TSUMW24.010"}, target.string(), {});
                       fs::create_directories(sources / "new");
                       WriteFile(sources / "TDETW24.010", RandomBytes(NewFileSize, 5));
                       TZipArchive::Create((sources / "new/W24-U010.zip").string(),
                                           {(sources / "TDETW24.010").string()});
                       WriteFile(sources / "new/TSUMW24.010", "new delivery");
                     },
                     [](const fs::path& target, const fs::path& sources, const TMidway& midway) {
                       UnpackDelivery((sources / "new").string(), {"TSUMW24.010", "W24-U010.zip"}, target.string(),
                                      [&](int position, int, const std::string&) {
                                        if (position == 2 && midway) midway();
                                        return true;
                                      });
                     }});
  return writers;
}

enum class TTrouble { MissingFolder, ReadOnlyFolder, FullDisk, Killed };

struct TChildRun {
  bool Killed = false;
  bool Succeeded = false;
  std::string Message;
};

// Runs the writer in a child process under the trouble.
TChildRun RunInChild(const TWriter& writer, const fs::path& target, const fs::path& sources, TTrouble trouble) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return {};
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    const auto say = [&](const std::string& text) {
      if (write(pipeEnds[1], text.data(), text.size()) < 0) _exit(3);
    };
    if (trouble == TTrouble::ReadOnlyFolder && geteuid() == 0 && setuid(65534) != 0) _exit(4);
    if (trouble == TTrouble::FullDisk) {
      signal(SIGXFSZ, SIG_IGN);
      const rlimit limit{FullDiskLimit, FullDiskLimit};
      setrlimit(RLIMIT_FSIZE, &limit);
    }
    const TMidway midway = [&] {
      if (trouble != TTrouble::Killed) return;
      say("P");
      pause();
    };
    try {
      writer.Run(target, sources, midway);
      say("S");
      _exit(0);
    } catch (const std::exception& error) {
      say(std::string("E") + error.what());
      _exit(1);
    }
  }
  close(pipeEnds[1]);
  TChildRun run;
  std::string said;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    said.append(buffer, static_cast<size_t>(n));
    if (said == "P") {
      kill(pid, SIGKILL);
      run.Killed = true;
    }
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  run.Succeeded = said == "S";
  if (!said.empty() && said[0] == 'E') run.Message = said.substr(1);
  return run;
}

// The reader's files of the folder and their checksums; "" for one missing.
std::map<std::string, std::string> Checksums(const fs::path& target, const std::vector<std::string>& names) {
  std::map<std::string, std::string> sums;
  for (const std::string& name : names)
    sums[name] = fs::exists(target / name) ? FileSha256((target / name).string()) : "";
  return sums;
}

// Everything in the folder (and its subfolders) but the reader's files.
std::vector<std::string> Others(const fs::path& target, const std::vector<std::string>& names) {
  std::vector<std::string> others;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(target, error)) {
    const std::string name = fs::relative(entry.path(), target).string();
    if (std::find(names.begin(), names.end(), name) != names.end()) continue;
    if (entry.is_directory() &&
        std::any_of(names.begin(), names.end(), [&](const std::string& n) { return n.starts_with(name + "/"); }))
      continue;
    others.push_back(name);
  }
  return others;
}

class KeptFileWriters : public ::testing::TestWithParam<TTrouble> {};

TEST_P(KeptFileWriters, TheOldFileOrSetStaysWholeAndTheNextRunLeavesNothingBehind) {
  const TTrouble trouble = GetParam();
  for (const TWriter& writer : Writers()) {
    SCOPED_TRACE(writer.Name);
    db::testing::TempFolder root;
    // A child that drops to "nobody" must reach the sources.
    fs::permissions(root.Path(), fs::perms(0755));
    const fs::path sources = fs::path(root.Path()) / "sources";
    const fs::path target = fs::path(root.Path()) / "target";
    fs::create_directories(sources);
    fs::create_directories(target);
    writer.WriteOld(target, sources);
    const auto old = Checksums(target, writer.ReaderNames);
    if (trouble == TTrouble::MissingFolder) fs::remove_all(target);
    if (trouble == TTrouble::ReadOnlyFolder) fs::permissions(target, fs::perms(0555));

    const TChildRun run = RunInChild(writer, target, sources, trouble);
    EXPECT_FALSE(run.Succeeded);
    if (trouble == TTrouble::Killed) {
      EXPECT_TRUE(run.Killed);
    } else {
      const std::string reason = trouble == TTrouble::MissingFolder    ? "No such file or directory"
                                 : trouble == TTrouble::ReadOnlyFolder ? "Permission denied"
                                                                       : "File too large";
      EXPECT_NE(run.Message.find(target.string()), std::string::npos) << run.Message;
      EXPECT_NE(run.Message.find(reason), std::string::npos) << run.Message;
    }
    if (trouble == TTrouble::MissingFolder) {
      EXPECT_FALSE(fs::exists(target)) << "nothing made in its place";
      continue;
    }
    fs::permissions(target, fs::perms(0755));
    EXPECT_EQ(Checksums(target, writer.ReaderNames), old);
    if (trouble != TTrouble::Killed) {
      EXPECT_EQ(Others(target, writer.ReaderNames), std::vector<std::string>{});
    }

    // The next run puts its files in place and removes what a killed run left.
    writer.Run(target, sources, {});
    EXPECT_NE(Checksums(target, writer.ReaderNames), old);
    EXPECT_EQ(Others(target, writer.ReaderNames), std::vector<std::string>{});
  }
}

std::string TroubleName(const ::testing::TestParamInfo<TTrouble>& info) {
  static const char* const names[] = {"MissingFolder", "ReadOnlyFolder", "FullDisk", "KilledMidway"};
  return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Troubles, KeptFileWriters,
                         ::testing::Values(TTrouble::MissingFolder, TTrouble::ReadOnlyFolder, TTrouble::FullDisk,
                                           TTrouble::Killed),
                         TroubleName);

}  // namespace kept_file_writers
}  // namespace
