/*
 * Checks that a program is started with its arguments untouched, and that opening a missing file,
 * a missing program or a document without a viewer raises EQorFileError with the exact text, file
 * name included.
 */
#include "foundation/files/shell_open.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "foundation/files/file_errors.h"
#include "foundation/files/file_system.h"
#include "foundation/files/temp_folder.h"

namespace {

TEST(ShellOpen, ArgumentsReachTheProgramUninterpreted) {
  TempFolder folder;
  // Blanks, quotes and ";" in a name must not be read by a shell.
  const std::string name = folder / "report; rm -rf x 'q'.txt";
  ASSERT_EQ(SpawnDetached({"touch", name}), 0);
  // The program runs on its own after SpawnDetached returns, so the file is awaited for up to 200
  // x 10 ms, about 2 seconds.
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
  // PATH names a folder that does not exist, so no opener can be found there, whatever the machine
  // has installed.
  ScopedEnvironment emptyPath("PATH", folder / "no-programs");
  try {
    TQorShellExecute::Open(document);
    FAIL();
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "There is not an editor or viewer for this file type.  File: " + document);
  }
  // The same failure comes back as false here, not as an exception.
  EXPECT_FALSE(ShellOpen(document));
}

}  // namespace
