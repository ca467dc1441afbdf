/*
 * Runs TMavrelIniFile against real files in a TempFolder and reads the results back through the
 * same object. Covered are the folder made on construction, lists packed into one value, replacing
 * a section and erasing an empty one.
 */
#include "foundation/services/options/mavrel_ini_file.h"

#include <gtest/gtest.h>
#include "ini_lists.h"

#include "support/foundation/services/temp_folder.h"

namespace {

TEST(MavrelIniFile, CreatesItsFolderAndKeepsListsInOneValue) {
  TempFolder folder;
  TMavrelIniFile ini(folder / "a/b/QV.ini", "Usr");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "a/b"));
  EXPECT_EQ(ini.SchemaName(), "Usr");

  ini.WriteStrings("Lists", "Items", TStringList{"a", "b"});
  EXPECT_EQ(ini.ReadString("Lists", "Items", ""), "a&b");
  TStringList items{"stale"};
  ini.ReadStrings("Lists", "Items", items);
  EXPECT_EQ(LinesOf(items), (std::vector<std::string>{"a", "b"}));
  // The list still holds a and b here; a missing value has to empty it, not leave the old items.
  ini.ReadStrings("Lists", "Missing", items);
  EXPECT_TRUE(items.IsEmpty());
}

TEST(MavrelIniFile, WriteSectionValuesReplacesTheSection) {
  TempFolder folder;
  TMavrelIniFile ini(folder / "QV.ini", "Usr");
  ini.WriteString("Grid", "Old", "1");
  // Two of the four lines survive: width=20 repeats Width in another case and loses to the first,
  // and a line without "=" is dropped.
  ini.WriteSectionValues("Grid", TStringList{"Width=10", "Name=first", "width=20", "no value line"});
  EXPECT_EQ(ValuesOf(ini, "Grid"), (std::vector<std::string>{"Width=10", "Name=first"}));
}

TEST(MavrelIniFile, EraseEmptySection) {
  TempFolder folder;
  // A section holding nothing but a comment counts as empty.
  WriteTextFile(folder / "QV.ini", "[Empty]\n; only a comment\n[Full]\na=1\n");
  TMavrelIniFile ini(folder / "QV.ini", "Usr");
  ini.EraseEmptySection("Empty");
  ini.EraseEmptySection("Full");
  EXPECT_EQ(SectionsOf(ini), (std::vector<std::string>{"Full"}));
}

}  // namespace
