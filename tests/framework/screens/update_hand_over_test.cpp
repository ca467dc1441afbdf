#include "framework/screens/update_hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/services/files/file_checksum.h"
#include "ground/dbtesting/temp_folder.h"

namespace {

// Writes an update program that creates Marker; answers its SHA-256.
std::string WriteMarkingUpdate(const std::string& program, const std::string& marker) {
  const std::string text = "#!/bin/sh\ntouch '" + marker + "'\n";
  std::ofstream(program) << text;
  chmod(program.c_str(), 0700);
  return QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();
}

// Waits a little while for the started update to create Marker.
bool Marked(const std::string& marker) {
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return std::filesystem::exists(marker);
}

TEST(UpdateHandOverTest, OnlyAnUpdateMatchingItsPublishedChecksumIsStarted) {
  db::testing::TempFolder folder;
  const std::string marker = folder.File("started");
  const std::string program = folder.File("update.sh");
  const std::string sha = WriteMarkingUpdate(program, marker);

  struct Case {
    std::string fileName;
    std::string sha256;
  };
  const Case refused[] = {{program, std::string(64, '0')}, {program, ""}, {folder.File("missing"), sha}, {"", sha}};
  for (const Case& test : refused) EXPECT_FALSE(StartVerifiedUpdate({test.fileName, test.sha256})) << test.fileName;
  EXPECT_FALSE(std::filesystem::exists(marker));

  std::string upper = sha;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(StartVerifiedUpdate({program, upper}));
  EXPECT_TRUE(Marked(marker));
  EXPECT_FALSE(StartedAvailableUpdate(program));
}

TEST(UpdateHandOverTest, AtStartUpTheNewestVerifiedUpdateOfTheFolderIsStarted) {
  db::testing::TempFolder folder;
  const std::string program = folder.File("QV");
  std::ofstream(program) << "program";
  const std::string marker = folder.File("started");
  // The name the update finder saves, in upper case; the program is build 0.0.0.0.
  const std::string update = folder.File("QV-1.0.14.200.EXE");
  const std::string sha = WriteMarkingUpdate(update, marker);

  // Without its checksum file, or with one that does not match, it is not run.
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  WriteChecksumFile(update, std::string(64, 'b'), 0644);
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  EXPECT_FALSE(std::filesystem::exists(marker));

  WriteChecksumFile(update, sha, 0644);
  EXPECT_TRUE(StartedAvailableUpdateIn(program, folder.Path()));
  EXPECT_TRUE(Marked(marker));
}

}  // namespace
