/*
 * Checks how option files keep lists, whole sections and empty sections, each test on a file in
 * its own temporary folder.
 */
#include "foundation/options/mavrel_ini_file.h"

#include <gtest/gtest.h>

#include "foundation/files/temp_folder.h"

namespace {

TEST(MavrelIniFile, CreatesItsFolderAndKeepsListsInOneValue) {
  TempFolder folder;
  TMavrelIniFile ini(folder / "a/b/QV.ini", "Usr");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b"));
  EXPECT_EQ(ini.SchemaName(), "Usr");

  ini.WriteStrings("Lists", "Items", {"a", "b"});
  EXPECT_EQ(ini.ReadString("Lists", "Items", ""), "a&b");
  EXPECT_EQ(ini.ReadStrings("Lists", "Items"), (std::vector<std::string>{"a", "b"}));
  EXPECT_TRUE(ini.ReadStrings("Lists", "Missing").empty());
}

TEST(MavrelIniFile, WriteSectionValuesReplacesTheSection) {
  TempFolder folder;
  TMavrelIniFile ini(folder / "QV.ini", "Usr");
  ini.WriteString("Grid", "Old", "1");
  // Old goes with the section, width=20 loses to the earlier Width because names ignore case, and
  // the line without an equals sign is dropped.
  ini.WriteSectionValues("Grid", {"Width=10", "Name=first", "width=20", "no value line"});
  EXPECT_EQ(ini.ReadSectionValues("Grid"), (std::vector<std::string>{"Width=10", "Name=first"}));
}

TEST(MavrelIniFile, EraseEmptySection) {
  TempFolder folder;
  WriteTextFile(folder / "QV.ini", "[Empty]\n; only a comment\n[Full]\na=1\n");
  TMavrelIniFile ini(folder / "QV.ini", "Usr");
  // A section holding only a comment counts as empty; Full has a value and must survive the same
  // call.
  ini.EraseEmptySection("Empty");
  ini.EraseEmptySection("Full");
  EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Full"}));
}

}  // namespace
