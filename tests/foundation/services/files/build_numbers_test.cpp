/*
 * Checks the comparison, validation and extraction of build numbers from plain text, from file
 * names and from the version data of a program file. The text functions are tested with tables of
 * cases, while the last test needs a sandbox that supplies a program file with the version
 * 4.2.0.17.
 */
#include "foundation/services/files/build_numbers.h"

#include <gtest/gtest.h>

#include "support/foundation/services/temp_folder.h"

namespace {

struct BuildComparison {
  const char* a;
  const char* b;
  // 0 when a is higher, 1 when both are equal and 2 when b is higher: 4.10 against 4.9 gives 0,
  // because 10 exceeds 9.
  int expected;
};

TEST(BuildNumbers, CompareBuildNumbersReadsPartsAsNumbers) {
  const BuildComparison cases[] = {
      {"4.10", "4.9", 0},  // numbers, not text
      {"4.9", "4.10", 2},  //
      {"4.2.0.17", "4.2.0.17", 1},
      {"4.2", "4.2.0", 2},     // the longer list is higher when the rest is equal
      {"4.2.0", "4.2", 0},     //
      {"", "1", 2},            // an empty text is lower than any build number
      {"", "", 1},             //
      {"4.x.1", "4.0.1", 2},   // an unreadable part counts as -1
      {"5", "4.99.99.99", 0},  //
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CompareBuildNumbers(c.a, c.b), c.expected) << c.a << " vs " << c.b;
  }
}

TEST(BuildNumbers, IsValidBuildNumber) {
  const std::pair<const char*, bool> cases[] = {
      {"4.2.0.17", true}, {"4", true}, {"", false}, {"4.x.1", false}, {"4.-1", false}, {"beta", false},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(IsValidBuildNumber(text), expected) << text;
}

TEST(BuildNumbers, FileNameBuildNumberTakesTheTextAfterTheLastDash) {
  EXPECT_EQ(FileNameBuildNumber("/updates/qv-4.2.1.3.exe"), "4.2.1.3");
  // The extension is dropped and underscores become dots, so "4_2_0" reads as "4.2.0".
  EXPECT_EQ(FileNameBuildNumber("/backups/QV-4_2_0.log"), "4.2.0");
  EXPECT_EQ(FileNameBuildNumber("  "), "");
}

TEST(BuildNumbers, VersionOfTheProgramFileAndOfOtherFiles) {
  ProgramSandbox program;
  EXPECT_EQ(BuildNumber(program.ProgramFile(), '.', 4), "4.2.0.17");
  EXPECT_EQ(RevisionNumber(program.ProgramFile(), '_'), "4_2_0");
  // The count of parts is limited at both ends: 7 gives the four that exist, and 0 still gives the
  // first.
  EXPECT_EQ(BuildNumber(program.ProgramFile(), '.', 7), "4.2.0.17");
  EXPECT_EQ(BuildNumber(program.ProgramFile(), '.', 0), "4");
  // A file without version data yields zeros, as many as parts were asked for.
  EXPECT_EQ(BuildNumber("/etc/hostname", '_', 3), "0_0_0");
  // The revision comes from the running program, here the sandbox, and not from the log file,
  // which need not exist.
  EXPECT_EQ(RevisionedFile("/logs/QV.log"), "/logs/QV-4_2_0.log");
  EXPECT_EQ(FileDescription(program.ProgramFile()), "Tax collection");
  EXPECT_EQ(FileDescription("/etc/hostname"), "<No description available>");
  EXPECT_EQ(ResourcePropertyValue(program.ProgramFile(), "CompanyName"), "");
}

}  // namespace
