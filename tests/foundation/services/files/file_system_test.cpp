/*
 * Checks the helpers that read, change, delete and create files and folders, using real files in a
 * temporary folder or a string stream. Failures are reported in different ways, and the tests pin
 * down which function does what: some throw EQorFileError, some answer false, and
 * AskCreateDirectory answers a message that is empty when the folder is ready for use.
 */
#include "foundation/services/files/file_system.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "foundation/services/files/file_errors.h"
#include "support/foundation/services/temp_folder.h"

namespace {

TEST(FileSystem, GetLastLineAnswersTheLastCompleteLine) {
  const std::pair<std::string, std::string> cases[] = {
      {"line 1\nline 2\n", "line 2"},
      {"line 1\r\nline 2\r\n\r\n", "line 2"},
      {"line 1\nline 2", "line 1"},  // an unfinished last line is ignored
      {"", ""},
      {"no break at all", ""},
      {"--++QORSCMLC+12-345\n", "--++QORSCMLC+12-345"},
  };
  for (const auto& [text, expected] : cases) {
    std::istringstream file(text);
    EXPECT_EQ(GetLastLine(file), expected) << text;
  }
  // Only the last 2046 bytes are read.
  std::istringstream longLine("first\n" + std::string(3000, 'x') + "\n");
  // The last byte read is the line break, which leaves 2045 characters. The start of the line lies
  // outside the part read, so a long line comes back without its beginning.
  EXPECT_EQ(GetLastLine(longLine), std::string(2045, 'x'));
}

TEST(FileSystem, RemoveByteOrderMark) {
  TempFolder folder;
  const std::string marked = folder / "marked.txt";
  // The hex escape ends at "n" because that is not a hex digit. Text starting with a letter from a
  // to f would be taken into the escape.
  WriteTextFile(marked, "\xEF\xBB\xBFname=value\n");
  Remove_Byte_Order_Mark(marked);
  EXPECT_EQ(ReadTextFile(marked), "name=value\n");

  const std::string plain = folder / "plain.txt";
  WriteTextFile(plain, "name=value\n");
  Remove_Byte_Order_Mark(plain);
  EXPECT_EQ(ReadTextFile(plain), "name=value\n");

  const std::string tiny = folder / "tiny.txt";
  WriteTextFile(tiny, "ab");
  // Two bytes cannot hold the three-byte mark, and such a short file raises an error instead of
  // being left as it is.
  EXPECT_THROW(Remove_Byte_Order_Mark(tiny), EQorFileError);
}

TEST(FileSystem, ForceDeleteAndEraseDirectory) {
  TempFolder folder;
  const std::string readOnly = folder / "work/read-only.txt";
  WriteTextFile(readOnly, "x");
  WriteTextFile(folder / "work/.hidden", "x");
  WriteTextFile(folder / "work/sub/kept.txt", "x");
  // Removes the write permission, which must not keep EraseDirectory from deleting the file.
  chmod(readOnly.c_str(), 0444);

  EXPECT_TRUE(EraseDirectory(folder / "work"));
  EXPECT_FALSE(PathExists(readOnly));
  EXPECT_FALSE(PathExists(folder / "work/.hidden"));
  // Files directly in the folder are removed, hidden ones included, but the subfolder with its
  // content and the folder itself remain.
  EXPECT_TRUE(PathExists(folder / "work/sub/kept.txt"));
  EXPECT_TRUE(DirectoryExists(folder / "work"));
  // A file that does not exist counts as deleted.
  EXPECT_TRUE(ForceDelete(folder / "never-was.txt"));
}

TEST(FileSystem, AskCreateDirectory) {
  TempFolder folder;
  std::string asked;
  const auto yes = [&](const std::string& question) {
    asked = question;
    return true;
  };
  const auto no = [](const std::string&) { return false; };

  // The folder exists, so the answer "no" has no effect and the result is empty.
  EXPECT_EQ(AskCreateDirectory(folder.Path(), no), "");
  EXPECT_EQ(AskCreateDirectory(folder / "a/b", no), "Unable to continue, directory not created.");
  EXPECT_FALSE(DirectoryExists(folder / "a/b"));
  EXPECT_EQ(AskCreateDirectory(folder / "a/b", yes), "");
  EXPECT_EQ(asked, "Directory " + (folder / "a/b") + " does not exist.  Do you wish to create it?");
  EXPECT_TRUE(DirectoryExists(folder / "a/b"));

  WriteTextFile(folder / "file", "x");
  // "file" is a regular file, so no folder can be made below it even though the user agrees.
  EXPECT_EQ(AskCreateDirectory(folder / "file/sub", yes), "Unable to create directory " + (folder / "file/sub") + ".");
}

TEST(FileSystem, ChecksTemporaryFilesAndWritableFolders) {
  TempFolder folder;
  EXPECT_THROW(CheckFileExists(folder / "missing.txt"), EQorFileError);
  EXPECT_THROW(CheckDirectoryExists(folder / "missing"), EQorFileError);
  EXPECT_TRUE(CheckDirectoryExists(folder.Path()));
  // Needs no FAIL() for a missing exception, as the same call was already shown to throw above.
  // This block looks at the text alone.
  try {
    CheckFileExists(folder / "missing.txt");
  } catch (const EQorFileError& error) {
    EXPECT_EQ(std::string(error.what()), "Unable to find \"" + (folder / "missing.txt") + "\"");
  }

  EXPECT_TRUE(IsPathWritable(folder.Path()));
  EXPECT_FALSE(IsPathWritable(folder / "missing"));
  // The test for writing leaves nothing behind in the folder. It has to be checked before the
  // temporary file is created there.
  EXPECT_TRUE(std::filesystem::is_empty(folder.Path()));

  // Points the temporary directory at the test folder, so the file lands where it can be checked.
  ScopedEnvironment tmp("TMPDIR", folder.Path());
  const std::string temporary = WindowsTempFile();
  // rfind with position 0 tries a match at the start alone, so a result of 0 means that the path
  // begins with this prefix.
  EXPECT_EQ(temporary.rfind(folder / "___", 0), 0u);
  EXPECT_TRUE(PathExists(temporary));
}

}  // namespace
