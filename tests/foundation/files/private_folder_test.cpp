/*
 * Checks that a private temporary folder is open to its owner alone and goes at the end of its
 * scope unless kept, and that a failure to make one throws. Both tests first redirect TMPDIR
 * through a guard object, whose destructor puts the earlier setting back.
 */
#include "foundation/files/private_folder.h"

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/files/file_errors.h"
#include "foundation/files/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR points at a folder of the test's own while the object lives.
class TTemporaryFolderOfTheTest {
 public:
  TTemporaryFolderOfTheTest() {
    // Copied, because setenv may invalidate the pointer from getenv; an empty optional means that
    // TMPDIR was not set.
    if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
    setenv("TMPDIR", folder_.Path().c_str(), 1);
  }
  ~TTemporaryFolderOfTheTest() {
    if (previous_) setenv("TMPDIR", previous_->c_str(), 1);
    else unsetenv("TMPDIR");
  }
  const TempFolder& Folder() const { return folder_; }

 private:
  TempFolder folder_;
  std::optional<std::string> previous_;
};

TEST(PrivateTemporaryFolderTest, IsTheUsersAloneAndGoesWithItsFilesUnlessKept) {
  TTemporaryFolderOfTheTest temporary;
  std::string removed, kept;
  {
    TPrivateTemporaryFolder folder("report-mail");
    removed = folder.Path();
    EXPECT_EQ(fs::path(removed).parent_path(), fs::path(temporary.Folder().Path()).parent_path());
    EXPECT_TRUE(fs::path(removed).filename().string().starts_with("report-mail-"));
    struct stat status {};
    ASSERT_EQ(stat(removed.c_str(), &status), 0);
    // The mask drops the file type bits: 0700 leaves group and others nothing.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::ofstream(folder.File("report.pdf")) << "pdf";
    EXPECT_TRUE(fs::exists(removed + "/report.pdf"));
    TPrivateTemporaryFolder other("report-mail");
    EXPECT_NE(other.Path(), removed);
    kept = other.Path();
    other.Keep();
  }
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_TRUE(fs::is_directory(kept));
}

TEST(PrivateTemporaryFolderTest, AFolderThatCannotBeMadeIsAFileError) {
  TTemporaryFolderOfTheTest temporary;
  // The guard restores the value it saved, so this second change needs no undoing.
  setenv("TMPDIR", (temporary.Folder().Path() + "/missing").c_str(), 1);
  EXPECT_THROW(TPrivateTemporaryFolder("backup"), EQorFileError);
}

}  // namespace
