/*
 * Checks the choice of an update installer from a folder by the version in its file name, first on
 * its own and then against the version of the running program. An empty string stands for no
 * update, also when the folder is missing or not given.
 */
#include "foundation/services/files/update_finder.h"

#include <gtest/gtest.h>

#include "support/foundation/services/temp_folder.h"

namespace {

TEST(UpdateFinder, HighestVersionOfTheProgramWins) {
  TempFolder updates;
  for (const char* name :
       {"QV-4.2.0.17.exe", "qv-4.2.1.3.exe", "QVtools-5.0.exe", "QV-beta.exe", "QV-9.0.txt", "other-7.0.exe"}) {
    WriteTextFile(updates / name, "");
  }
  EXPECT_EQ(HighestLocalUpdateAvailable("QV", updates.Path()), updates / "qv-4.2.1.3.exe");
  EXPECT_EQ(HighestLocalUpdateAvailable("", updates.Path()), "");
  EXPECT_EQ(HighestLocalUpdateAvailable("QV", updates / "missing"), "");
}

TEST(UpdateFinder, LatestUpdateOnlyWhenNewerThanTheProgram) {
  ProgramSandbox program;  // version 4.2.0.17
  TempFolder updates;
  WriteTextFile(updates / "QV-4.2.0.17.exe", "");
  // An equal version is not newer, so it is not offered.
  EXPECT_EQ(LatestUpdateAvailable(program.ProgramFile(), updates.Path()), "");
  WriteTextFile(updates / "QV-4.2.0.18.exe", "");
  EXPECT_EQ(LatestUpdateAvailable(program.ProgramFile(), updates.Path()), updates / "QV-4.2.0.18.exe");
  EXPECT_EQ(LatestUpdateAvailable(program.ProgramFile(), ""), "");
}

}  // namespace
