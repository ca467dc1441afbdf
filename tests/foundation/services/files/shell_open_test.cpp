/*
 * Covers starting programs and opening documents through the desktop, including the exact error
 * texts callers see. Programs are started detached, so the tests learn the outcome from files
 * those programs leave behind and have to wait for them. PATH is replaced where the lookup of a
 * program matters, which keeps the results independent of what the machine has installed.
 */
#include "foundation/services/files/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_system.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(ShellOpen, ArgumentsReachTheProgramUninterpreted) {
  TempFolder folder;
  // Blanks, quotes and ";" in a name must not be read by a shell.
  const std::string name = folder / "report; rm -rf x 'q'.txt";
  // A result of 0 tells only that the program was started, not that it has finished.
  ASSERT_EQ(SpawnDetached({"touch", name}), 0);
  // Polls up to 200 times 10 ms, about two seconds, and leaves early once the file is there.
  for (int i = 0; i < 200 && !PathExists(name); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_TRUE(PathExists(name));
}

TEST(ShellOpen, MissingDocumentOrProgramGivesTheShellMessages) {
  TempFolder folder;
  const std::string missing = folder / "missing.pdf";
  try {
    TQorShellExecute::Open(missing);
    FAIL();
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The file could not be found. File not found error from windows.  File: " + missing);
  }
  const std::string program = folder / "no-such-program";
  try {
    // With an argument the path is a program to run, yet a missing one gives the same message as a
    // missing document.
    TQorShellExecute::Open(program, "-x");
    FAIL();
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()),
              "The file could not be found. File not found error from windows.  File: " + program);
  }
}

TEST(ShellOpen, NoDesktopOpenerMeansNoViewerForTheFile) {
  TempFolder folder;
  const std::string document = folder / "bill.pdf";
  WriteTextFile(document, "%PDF");
  // The document exists this time, but PATH names a folder that was never made, so no opener can
  // be found and the message differs from the one for a missing file.
  ScopedEnvironment emptyPath("PATH", folder / "no-programs");
  try {
    TQorShellExecute::Open(document);
    FAIL();
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "There is not an editor or viewer for this file type.  File: " + document);
  }
  // The same failure comes back as false here instead of an exception.
  EXPECT_FALSE(ShellOpen(document));
}

TEST(ShellOpen, TheFirstInstalledCandidateIsFoundOnPathWithItsArguments) {
  TempFolder early, late;
  WriteRecordingProgram(late, "settings");
  WriteRecordingProgram(late, "editor");
  WriteRecordingProgram(early, "editor");
  WriteTextFile(early / "viewer", "not a program");        // not executable
  std::filesystem::create_directories(early / "browser");  // a folder
  // Splits into an empty entry, early, another empty entry and late. The search must get past the
  // empty ones and keep the order of the rest.
  const ScopedEnvironment path("PATH", ":" + early.Path() + "::" + late.Path());
  struct Case {
    std::vector<std::vector<std::string>> Candidates;
    std::vector<std::string> Found;
  };
  // The first case finds a program present only in the later folder; the second skips a missing
  // candidate and takes the editor of the earlier folder, though both have one. A plain file
  // without execute permission and a folder do not count as programs.
  const Case cases[] = {
      {{{"settings", "network"}, {"editor"}}, {late / "settings", "network"}},
      {{{"missing"}, {"editor", "-x"}}, {early / "editor", "-x"}},
      {{{"viewer"}, {"browser"}, {"missing"}}, {}},
      {{{early / "editor"}}, {}},  // only bare names are looked up
      {{}, {}},
  };
  for (const Case& test : cases) {
    EXPECT_EQ(FirstInstalledProgram(test.Candidates), test.Found)
        << (test.Candidates.empty() ? "none" : test.Candidates[0][0]);
  }
  // This copy now stands before the one in late, so the lookup must pick it and the record appears
  // in early.
  const std::string record = WriteRecordingProgram(early, "settings");
  ASSERT_EQ(SpawnDetached(FirstInstalledProgram({{"settings", "a b", "c"}})), 0);
  ASSERT_TRUE(WaitForFile(record));
  // One line per argument shows that the blank inside "a b" did not split it.
  EXPECT_EQ(ReadTextFile(record), "a b\nc\n");
}

}  // namespace
