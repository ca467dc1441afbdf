/*
 * Exercises private temporary folders on the real file system: their mode, their unique names,
 * their removal at the end of a scope, and the later sweep of kept ones by prefix and age. Each
 * test first builds the object that redirects TMPDIR, so that the folder class works with a place
 * the test controls. That object must outlive the folders made under it, which its position as the
 * first local ensures.
 */
#include "foundation/services/files/private_folder.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "support/foundation/services/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// TMPDIR points at a folder of the test's own while the object lives.
class TTemporaryFolderOfTheTest {
 public:
  TTemporaryFolderOfTheTest() {
    // The old value is copied into a string before setenv runs, because the pointer getenv gives
    // may no longer be valid once the variable changes.
    if (const char* previous = std::getenv("TMPDIR")) previous_ = previous;
    setenv("TMPDIR", folder_.Path().c_str(), 1);
  }
  ~TTemporaryFolderOfTheTest() {
    // An empty optional means TMPDIR was not set at all, which differs from set but empty, so it
    // is unset again. This body runs before folder_ is destroyed.
    if (previous_)
      setenv("TMPDIR", previous_->c_str(), 1);
    else
      unsetenv("TMPDIR");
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
    // The mask drops the file type bits that st_mode also carries, leaving only the permissions to
    // compare.
    EXPECT_EQ(status.st_mode & 0777, 0700u);
    std::ofstream(folder.File("report.pdf")) << "pdf";
    EXPECT_TRUE(fs::exists(removed + "/report.pdf"));
    // The same prefix is used while the first folder still exists, so only the generated ending
    // can tell the two apart.
    TPrivateTemporaryFolder other("report-mail");
    EXPECT_NE(other.Path(), removed);
    kept = other.Path();
    other.Keep();
  }
  EXPECT_FALSE(fs::exists(removed));
  EXPECT_TRUE(fs::is_directory(kept));
}

// Kept folders (a report handed to the mail program) go once a day old; a
// link of such a name is not followed, and other folders stay.
TEST(PrivateTemporaryFolderTest, KeptFoldersGoOnceADayOld) {
  TTemporaryFolderOfTheTest temporary;
  const auto keep = [](const std::string& prefix) {
    TPrivateTemporaryFolder folder(prefix);
    folder.Keep();
    // The file is written after Keep, as a kept folder must still be usable until its object goes.
    // Writing into a folder also renews its modification time, so ageing has to come afterwards.
    std::ofstream(folder.File("report.pdf")) << "pdf";
    return folder.Path();
  };
  // Sets the access and modification times back by whole days of 86400 seconds. With
  // AT_SYMLINK_NOFOLLOW a link is aged itself, not the folder it points to.
  const auto age = [](const std::string& path, int days) {
    const timespec times[2] = {{time(nullptr) - days * 86400, 0}, {time(nullptr) - days * 86400, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  };
  const std::string old = keep("report-mail");
  const std::string fresh = keep("report-mail");
  const std::string otherKind = keep("backup");
  age(old, 2);
  age(otherKind, 2);
  const std::string outside = temporary.Folder().Path() + "/outside";
  fs::create_directories(outside);
  std::ofstream(outside + "/precious.txt") << "kept";
  const std::string link = fs::path(old).parent_path().string() + "/report-mail-LINKED";
  fs::create_directory_symlink(outside, link);
  age(link, 2);

  // Only one of four candidates qualifies: two days exceed the limit of 86400 seconds for the old
  // folder, while the fresh one is too young, the backup one has another prefix and the last is a
  // link.
  EXPECT_EQ(TPrivateTemporaryFolder::RemoveKept("report-mail", 86400), 1);
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(fresh + "/report.pdf"));
  EXPECT_TRUE(fs::exists(otherKind + "/report.pdf"));
  EXPECT_TRUE(fs::exists(outside + "/precious.txt"));
  // Removes the link alone; its target stays.
  fs::remove(link);
  fs::remove_all(fresh);
  fs::remove_all(otherKind);
}

TEST(PrivateTemporaryFolderTest, AFolderThatCannotBeMadeIsAFileError) {
  TTemporaryFolderOfTheTest temporary;
  // Replaces the value set by the constructor; the destructor still puts back the one saved before
  // it.
  setenv("TMPDIR", (temporary.Folder().Path() + "/missing").c_str(), 1);
  EXPECT_THROW(TPrivateTemporaryFolder("backup"), EQorFileError);
}

}  // namespace
