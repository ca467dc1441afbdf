#include "platform/ui/framework/update_hand_over.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QCryptographicHash>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/db/testing/temp_folder.h"

namespace {

TEST(UpdateHandOverTest, OnlyAnUpdateMatchingItsPublishedChecksumIsStarted) {
  db::testing::TempFolder folder;
  const std::string marker = folder.File("started");
  const std::string program = folder.File("update.sh");
  const std::string text = "#!/bin/sh\ntouch '" + marker + "'\n";
  std::ofstream(program) << text;
  chmod(program.c_str(), 0700);
  const std::string sha =
      QCryptographicHash::hash(QByteArray::fromStdString(text), QCryptographicHash::Sha256).toHex().toStdString();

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
  for (int i = 0; i < 200 && !std::filesystem::exists(marker); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(StartedAvailableUpdate(program));
}

}  // namespace
