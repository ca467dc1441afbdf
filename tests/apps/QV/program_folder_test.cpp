// QV's folder as the build leaves it: the option files QV reads from its own
// folder lie there, so a program folder used without the sources has them.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/services/files/program_info.h"
#include "foundation/services/options/ini_file.h"
#include "taxrules/rules/lookups/program_files.h"

namespace {

TEST(QVProgramFolder, HoldsTheOptionFilesQVReadsFromIt) {
  const std::string saved = ProgramFileName();
  SetProgramFileName(QV_PROGRAM);
  const std::string folder = std::filesystem::path(QV_PROGRAM).parent_path().string() + "/";
  EXPECT_EQ(VNSINIPath(), folder);
  for (const char* name : {"importer.ini", "nameaddr.ini", "App.ism"})
    EXPECT_TRUE(std::filesystem::is_regular_file(folder + name)) << name;
  EXPECT_EQ(ImporterINIFilename(), folder + "importer.ini");
  EXPECT_EQ(ParserINIFilename(), folder + "nameaddr.ini");
  TIniFile importerOptions(ImporterINIFilename());
  EXPECT_TRUE(importerOptions.SectionExists("Options"));
  EXPECT_EQ(importerOptions.ReadInteger("Options", "ParseNames", -1), 0);
  SetProgramFileName(saved);
}

}  // namespace
