/*
 * Points the program's file name at a made-up executable in a temporary folder named after the
 * process id, then checks where the option files are looked for. The program name is process-wide
 * state, so it is saved first and put back last.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "foundation/services/files/program_info.h"
#include "taxrules/rules/lookups/program_files.h"

namespace {

TEST(ProgramFiles, OptionFilesBesideTheProgramOrShipped) {
  const std::string savedProgram = ProgramFileName();
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("program-files-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder);
  SetProgramFileName((folder / "qv").string());

  EXPECT_EQ(VNSINIPath(), folder.string() + "/");
  // No nameaddr.ini lies beside the program yet, so the answer is an existing file elsewhere. Once
  // one is written to the folder, the same call returns that one, so an earlier answer must not be
  // kept.
  const std::string shipped = ParserINIFilename();
  EXPECT_EQ(std::filesystem::path(shipped).filename(), "nameaddr.ini");
  EXPECT_TRUE(std::filesystem::exists(shipped)) << shipped;
  EXPECT_NE(shipped, folder.string() + "/nameaddr.ini");

  std::ofstream(folder / "nameaddr.ini") << "[x]\n";
  EXPECT_EQ(ParserINIFilename(), folder.string() + "/nameaddr.ini");

  // The importers' options are looked for beside the program only, never in the sources.
  EXPECT_EQ(ImporterINIFilename(), folder.string() + "/importer.ini");
  EXPECT_FALSE(std::filesystem::exists(ImporterINIFilename()));

  SetProgramFileName(savedProgram);
  std::filesystem::remove_all(folder);
}

}  // namespace
