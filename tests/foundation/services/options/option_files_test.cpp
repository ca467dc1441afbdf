/*
 * Checks where the option files live and how they are opened, upgraded and closed, with
 * ProgramSandbox supplying the folders. StartOptionFiles fills the globals AppOptionsFile,
 * MachineOptionsFile and UserOptionsFile and reports errors through a callback; StopOptionFiles
 * empties them again. As these are globals, a test that starts the files also has to stop them.
 */
#include "foundation/services/options/option_files.h"

#include <gtest/gtest.h>
#include "ini_lists.h"

#include "foundation/services/logging/log_file.h"
#include "foundation/services/options/option_file_places.h"
#include "support/foundation/services/temp_folder.h"

namespace {

// The folder must end in a separator, since each name is appended to it directly.
void CopyShippedScripts(const std::string& programFolder) {
  for (const char* name : {"App.ism", "Mac.ism", "Usr.ism"}) {
    WriteTextFile(programFolder + name, ReadTextFile(std::string(TAX_SOURCE_DIR) + "/schema/options/" + name));
  }
}

TEST(OptionFiles, PlacesFollowTheXdgFolders) {
  ProgramSandbox program;
  const auto& root = program.Root();
  EXPECT_EQ(ProductID(), "QV");
  EXPECT_EQ(DefaultAppPath(), root / "data/mavrel/QV/4_2_0/QV.INI");
  EXPECT_EQ(DefaultMachinePath(), root / "config/mavrel/machine/QV.INI");
  EXPECT_EQ(DefaultUserFolder(), root / "config/mavrel/");
  EXPECT_EQ(DefaultUserPath(), root / "config/mavrel/QV.INI");
  EXPECT_EQ(RevisionedUserFileName("QV.ini"), root / "config/mavrel/QV/4_2_0/QV.ini");
}

TEST(OptionFiles, StartOpensAndUpgradesTheThreeFilesWithTheShippedScripts) {
  ProgramSandbox program;
  CopyShippedScripts(program.ProgramFolder());
  std::vector<std::string> errors;
  StartOptionFiles([&](const std::string& message) { errors.push_back(message); });

  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(LogFileName, program.Root() / "config/mavrel/QV.log");
  ASSERT_TRUE(AppOptionsFile && MachineOptionsFile && UserOptionsFile);
  EXPECT_EQ(AppOptionsFile->FileName(), DefaultAppPath());
  EXPECT_EQ(AppOptionsFolder, program.Root() / "data/mavrel/QV/4_2_0/");
  for (TMavrelIniFile* file : {AppOptionsFile.get(), MachineOptionsFile.get(), UserOptionsFile.get()}) {
    // The default of -1 makes a missing counter fail, so this shows that an upgrade ran on each of
    // the three files.
    EXPECT_GE(file->ReadInteger("INI Schema Manager", "HighestStatementNumber", -1), 0) << file->FileName();
  }

  // Swaps the open user file for the one in the folder of the program's version; the new file must
  // exist on disk straight away.
  InitUserOptions(RevisionedUserFileName(ProductID() + ".ini"));
  EXPECT_EQ(UserOptionsFile->FileName(), program.Root() / "config/mavrel/QV/4_2_0/QV.ini");
  EXPECT_TRUE(std::filesystem::exists(UserOptionsFile->FileName()));

  StopOptionFiles();
  EXPECT_FALSE(AppOptionsFile || MachineOptionsFile || UserOptionsFile);
  EXPECT_TRUE(AppOptionsFolder.empty());
}

TEST(OptionFiles, AppFileInTheProgramFolderOnRequest) {
  ProgramSandbox program;
  SetProgramArguments({program.ProgramFile(), "-INIINPROGRAMDIR"});
  EXPECT_EQ(DefaultAppPath(), program.ProgramFolder() + "QV.INI");
}

TEST(OptionFiles, OneFaultyFileDoesNotKeepTheOthersClosed) {
  ProgramSandbox program;
  // Only the App script is present and its verb is unknown, so exactly one error is expected while
  // the machine and user files still open.
  WriteTextFile(program.ProgramFolder() + "App.ism", "unknownverb x\n");
  std::vector<std::string> errors;
  StartOptionFiles([&](const std::string& message) { errors.push_back(message); });
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(MachineOptionsFile && UserOptionsFile);
  StopOptionFiles();
}

}  // namespace
