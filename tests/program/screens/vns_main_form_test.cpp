/*
 * Checks the file name and comment chosen for an unattended backup and the form of the help
 * version path.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "program/screens/vns_main_form.h"

namespace {

// A blank folder yields the default name alone; otherwise the name is the prefix, eight digits and
// six digits. Matching the whole string means a folder ending in a slash must not produce a second
// one.
TEST(UnattendedBackupTest, TargetAndCommentOfAnUnattendedBackup) {
  struct Case {
    const char* folder;
    const char* pattern;
  } cases[] = {
      {"", "default\\.fbk"},
      {"   ", "default\\.fbk"},
      {"/backups", "/backups/TAX-\\d{8}-\\d{6}\\.fbk"},
      {"/backups/", "/backups/TAX-\\d{8}-\\d{6}\\.fbk"},
  };
  for (const Case& c : cases) {
    const std::string file = UnattendedBackupFile(c.folder, "TAX", "default.fbk");
    EXPECT_TRUE(std::regex_match(file, std::regex(c.pattern))) << c.folder << " -> " << file;
  }
  EXPECT_EQ(UnattendedBackupComment(""), "Automatic backup");
  EXPECT_EQ(UnattendedBackupComment("  "), "Automatic backup");
  EXPECT_EQ(UnattendedBackupComment("Before the roll load"), "Before the roll load");
}

TEST(UnattendedBackupTest, TheHelpVersionPathHasThreeNumbers) {
  EXPECT_TRUE(std::regex_match(TVNSMainForm::InLineHelpVerInfo(), std::regex("vns/\\d+_\\d+_\\d+/")))
      << TVNSMainForm::InLineHelpVerInfo();
}

}  // namespace
