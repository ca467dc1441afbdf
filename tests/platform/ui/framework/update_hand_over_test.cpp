/*
 * Hands small shell scripts to the update starter as if they were downloaded updates and watches
 * whether they run. Each script touches a marker file, so the marker shows that a process really
 * started, beyond what the return value claims. The first test passes the checksum in directly;
 * the second lets the starter look through a folder and find the checksum in a file beside the
 * update. Both go through the refusals first, because the marker has to be absent until the one
 * start that is expected.
 */
#include "platform/ui/framework/update_hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "foundation/files/file_checksum.h"
#include "platform/db/testing/temp_folder.h"

namespace {

TEST(UpdateHandOverTest, OnlyAnUpdateMatchingItsPublishedChecksumIsStarted) {
  db::testing::TempFolder folder;
  const std::string marker = folder.File("started");
  const std::string program = folder.File("update.sh");
  const std::string text = "#!/bin/sh\ntouch '" + marker + "'\n";
  std::ofstream(program) << text;
  // A file made by ofstream has no execute bit. With it set here, the refusals below come from the
  // checksum or the name and not from a missing permission.
  chmod(program.c_str(), 0700);
  const std::string sha =
      QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();

  struct Case {
    std::string fileName;
    std::string sha256;
  };
  // In turn: a checksum of the right length that does not match, no checksum, a file that does not
  // exist, and an empty name.
  const Case refused[] = {{program, std::string(64, '0')}, {program, ""}, {folder.File("missing"), sha}, {"", sha}};
  for (const Case& test : refused) EXPECT_FALSE(StartVerifiedUpdate({test.fileName, test.sha256})) << test.fileName;
  EXPECT_FALSE(std::filesystem::exists(marker));

  std::string upper = sha;
  // toHex gives lower case, so this proves that the comparison ignores case. The cast to unsigned
  // char is needed because toupper is undefined for negative char values.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_TRUE(StartVerifiedUpdate({program, upper}));
  // The start does not wait for the script to end, so the marker is polled for up to 200 times 10
  // ms, two seconds, and the loop stops as soon as it appears.
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(StartedAvailableUpdate(program));
}

TEST(UpdateHandOverTest, AtStartUpTheNewestVerifiedUpdateOfTheFolderIsStarted) {
  db::testing::TempFolder folder;
  const std::string program = folder.File("QV");
  std::ofstream(program) << "program";
  const std::string marker = folder.File("started");
  // The name the update finder saves, in upper case; the program is build 0.0.0.0.
  const std::string update = folder.File("QV-1.0.14.200.EXE");
  const std::string text = "#!/bin/sh\ntouch '" + marker + "'\n";
  std::ofstream(update) << text;
  chmod(update.c_str(), 0700);
  const std::string sha =
      QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();

  // Without its checksum file, or with one that does not match, it is not run.
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  // 64 hex digits, so the checksum is well formed and is refused only because it differs.
  WriteChecksumFile(update, std::string(64, 'b'), 0644);
  EXPECT_FALSE(StartedAvailableUpdateIn(program, folder.Path()));
  EXPECT_FALSE(std::filesystem::exists(marker));

  // The right checksum has to replace the one written above; nothing else changes between the
  // refused call and the accepted one.
  WriteChecksumFile(update, sha, 0644);
  EXPECT_TRUE(StartedAvailableUpdateIn(program, folder.Path()));
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
}

}  // namespace
