/*
 * Checks the functions that take file names apart, add a time stamp to them and adjust their
 * slashes, all by working on the text.
 */
#include "foundation/services/files/file_names.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

TEST(FileNames, BaseNameDropsFolderAndExtension) {
  EXPECT_EQ(BaseName("/opt/tax/QV.exe"), "QV");
  EXPECT_EQ(BaseName("qv-4.2.1.3.exe"), "qv-4.2.1.3");
  EXPECT_EQ(ExtractFileBaseName("/home/u/.config"), ".config");
  // The dot belongs to the folder, so it does not start an extension.
  EXPECT_EQ(BaseName("/data.d/QV"), "QV");
}

TEST(FileNames, TimeStampedFileName) {
  // Single digits are padded: 5 January, 9:07:03 becomes 20040105-090703.
  const TDateTime stamp = EncodeDateTime(2004, 1, 5, 9, 7, 3, 0);
  EXPECT_EQ(TimeStampedFileName("/backups/tax.fbk", stamp), "/backups/tax-20040105-090703.fbk");
  EXPECT_EQ(TimeStampedFileName("/backups/tax", stamp), "/backups/tax-20040105-090703");
  // Without a stamp the current time is used, so just the shape can be checked.
  EXPECT_TRUE(
      std::regex_match(TimeStampedFileName("/backups/tax.fbk"), std::regex(R"(/backups/tax-\d{8}-\d{6}\.fbk)")));
}

TEST(FileNames, PathSlashes) {
  const std::pair<std::string, std::string> backslash[] = {
      {"", "\\"}, {"C:\\Temp", "C:\\Temp\\"}, {"C:\\Temp\\", "C:\\Temp\\"}};
  // path is a copy because the function changes its argument in place.
  for (auto [path, expected] : backslash) {
    EnsurePathBackslash(path);
    EXPECT_EQ(path, expected);
  }
  const std::pair<std::string, std::string> forward[] = {{"", "/"}, {"/tmp", "/tmp/"}, {"/tmp/", "/tmp/"}};
  for (auto [path, expected] : forward) {
    EnsurePathForwardslash(path);
    EXPECT_EQ(path, expected);
  }
  // One leading slash is removed, not both.
  std::string path = "//a/b";
  StripPathLeadingForwardslash(path);
  EXPECT_EQ(path, "/a/b");
}

}  // namespace
