/*
 * Exercises copying, moving and linking files into the public or secured image folder, and checks
 * the name handed back, the bytes on disk and the fate of the source. Each fixture test starts
 * with empty image folders, drops a source into the incoming folder and passes it to the utility,
 * which writes the stored name into the caller's string. Path generators set on the utility choose
 * the sub-folder, and the secured flag chooses the root. The later tests cover refusals: paths
 * that lead outside, sources that are not plain files, and folders that cannot be created or
 * locked.
 */
#include <sys/stat.h>

#include <cstdio>
#include <ctime>
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_semaphore.h"
#include "image_folders.h"
#include "platform/images/image_utils.h"

namespace {

namespace fs = std::filesystem;

// Moves files to "parcels/<Parcel>/" below the image folder, as the parcel
// screens do.
class ParcelMoveGenerator : public TQorImageMoveFilePathGenerator {
 public:
  ParcelMoveGenerator(const TQorImageUtils& utils, std::string parcel)
      : TQorImageMoveFilePathGenerator(utils), parcel_(std::move(parcel)) {}
  // The parcel text goes in unchecked, so "../../x" gives "parcels/../../x/", which the tests use
  // to aim a move above the image folder.
  std::string Execute() override { return "parcels/" + parcel_ + "/"; }

 private:
  std::string parcel_;
};

// Answers the text it was given as the copy sub-folder, in place of today's date, so that a test
// can name a fixed folder or a hostile one such as "../".
class FixedSubFolder : public TQorImageRelativeFilePathGenerator {
 public:
  explicit FixedSubFolder(std::string sub) : sub_(std::move(sub)) {}
  std::string Execute() override { return sub_; }

 private:
  std::string sub_;
};

class ImageAttachTest : public testing::Test {
 protected:
  // Must stay declared before utils_, whose initializer reads both paths from it; members are
  // built in declaration order.
  ImageFolders folders_;
  TQorImageUtils utils_{folders_.Public(), folders_.Secured()};
};

// The cases share one folder and build on each other, so their order matters. Numbers run per
// extension without regard to case: photo.JPG follows scan.jpg as 2.jpg, while photo.jpeg starts
// its own count at 1.jpeg. Deed.PDF follows deed.pdf as 2.PDF, keeping its capitals, whereas the
// JPG image gets a lower-case extension.
TEST_F(ImageAttachTest, CopiesTakeTheNextNumberInTodaysSubFolder) {
  const std::string today = TodaysSubFolder();
  struct Case {
    std::string source;
    std::string stored;
  };
  const Case cases[] = {
      {"scan.jpg", today + "1.jpg"},  {"photo.JPG", today + "2.jpg"}, {"photo.jpeg", today + "1.jpeg"},
      {"plan.bmp", today + "1.bmp"},  {"deed.pdf", today + "1.pdf"},  {"Deed.PDF", today + "2.PDF"},
      {"scan2.jpg", today + "3.jpg"},
  };
  for (const auto& c : cases) {
    const std::string source = folders_.Incoming(c.source, "bytes of " + c.source);
    std::string stored;
    utils_.AssignImageFile(source, stored, iamCopy);
    EXPECT_EQ(stored, c.stored) << c.source;
    EXPECT_EQ(ReadTextFile(folders_.Public() + stored), "bytes of " + c.source) << c.source;
    EXPECT_TRUE(fs::exists(source)) << "a copy keeps its source";
  }
  // No semaphore file may stay in the image folder once the copies are done.
  EXPECT_FALSE(fs::exists(folders_.Public() + "SEMFIL0.NET"));
  EXPECT_FALSE(fs::exists(folders_.Public() + "SEMFIL1.NET"));
}

TEST(ImageSubFolders, TheDefaultIsTodaysDateWithoutLeadingZeros) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char expected[32];
  // tm_year counts from 1900 and tm_mon from 0, hence the two corrections; 5 January 2024 gives
  // "2024/1/5/".
  std::snprintf(expected, sizeof expected, "%d/%d/%d/", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
  EXPECT_EQ(TodaysSubFolder(), expected);
}

// This call takes images only, although AssignImageFile accepts a pdf in the copy test above. On
// refusal the caller's name stays as it was.
TEST_F(ImageAttachTest, AnImageCopyOfAnUnsupportedTypeIsRefused) {
  std::string stored;
  EXPECT_THROW(utils_.CopyFileAndReturnNewFileName(folders_.Incoming("deed.pdf"), stored), EQorFileError);
  EXPECT_EQ(stored, "");
}

TEST_F(ImageAttachTest, ACopyNeverReplacesAFileThatAppearedUnderItsNumber) {
  // A numbered name that another program writes without the image lock.
  class RacingNumbers : public TQorImageUtils {
   public:
    using TQorImageUtils::TQorImageUtils;
    // Writes the file after the number is chosen and before the copy starts, so the copy finds
    // 1.jpg already taken. It must fail then, keeping the other program's bytes and the caller's
    // old name.
    std::string GetNewFileName(const std::string& folder, bool isBitmap) override {
      const std::string name = TQorImageUtils::GetNewFileName(folder, isBitmap);
      WriteTextFile(folder + name, "written meanwhile");
      return name;
    }
  } utils(folders_.Public(), folders_.Secured());
  std::string stored = "unchanged";
  EXPECT_THROW(utils.CopyFileAndReturnNewFileName(folders_.Incoming("scan.jpg"), stored), EQorFileError);
  EXPECT_EQ(stored, "unchanged");
  EXPECT_EQ(ReadTextFile(folders_.Public() + TodaysSubFolder() + "1.jpg"), "written meanwhile");
}

// Linking only records the name: a file below the image folder keeps its full path, and names for
// which no file was created are accepted too. The last check shows that nothing was copied.
TEST_F(ImageAttachTest, LinkingStoresTheNameGivenWhateverTheFolders) {
  for (const bool secured : {false, true}) {
    utils_.UseSecuredImagePath = secured;
    for (const std::string& fileName : {folders_.Incoming("scan.jpg"), folders_.Public() + "2024/1/5/1.jpg",
                                        folders_.Secured() + "deed.pdf", std::string("relative/x.jpg")}) {
      std::string stored = "old";
      utils_.AssignImageFile(fileName, stored, iamLink);
      EXPECT_EQ(stored, fileName);
    }
  }
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()), std::vector<std::string>{});
}

TEST_F(ImageAttachTest, MovingTakesTheFileUnderItsOwnNameAndDeletesTheSource) {
  // The generator answers a relative folder, so the stored name is relative as well and needs the
  // public folder in front of it to be read.
  utils_.SetImageMoveFilePathGenerator(std::make_unique<ParcelMoveGenerator>(utils_, "12-034-5"));
  const std::string source = folders_.Incoming("Front view.jpg", "front");
  std::string stored;
  utils_.AssignImageFile(source, stored, iamMove);
  EXPECT_EQ(stored, "parcels/12-034-5/Front view.jpg");
  EXPECT_EQ(ReadTextFile(folders_.Public() + stored), "front");
  EXPECT_FALSE(fs::exists(source));
}

// With no move generator set, the stored name is a full path, so it is read back without a folder
// in front. Code that uses stored names has to handle both forms.
TEST_F(ImageAttachTest, TheDefaultMoveFolderIsTheImageFolderItself) {
  const std::string source = folders_.Incoming("deed.pdf", "deed");
  std::string stored;
  utils_.AssignImageFile(source, stored, iamMove);
  EXPECT_EQ(stored, folders_.Public() + "deed.pdf");
  EXPECT_EQ(ReadTextFile(stored), "deed");
  EXPECT_FALSE(fs::exists(source));
}

// The clash is reported once through OnFileExists, with the full name of the file in the way, and
// the move then falls back to numbering. The highest numbered pdf is 4, so the document becomes
// 5.pdf; deed.pdf carries no number and does not count.
TEST_F(ImageAttachTest, MovingOntoAnExistingNameTakesANewNumberAndReplacesNothing) {
  WriteTextFile(folders_.Public() + "deed.pdf", "the first deed");
  WriteTextFile(folders_.Public() + "4.pdf", "an earlier document");
  std::vector<std::string> told;
  utils_.OnFileExists = [&](TQorImageUtils& sender, const std::string& fullFileName) {
    EXPECT_EQ(&sender, &utils_);
    told.push_back(fullFileName);
  };
  const std::string source = folders_.Incoming("deed.pdf", "the second deed");
  std::string stored;
  bool copied = false;
  utils_.CopyFileorDocumentToImageDirectory(source, stored, copied);

  EXPECT_EQ(told, std::vector<std::string>{folders_.Public() + "deed.pdf"});
  EXPECT_TRUE(copied);
  EXPECT_EQ(stored, folders_.Public() + "5.pdf");
  EXPECT_EQ(ReadTextFile(folders_.Public() + "deed.pdf"), "the first deed");
  EXPECT_EQ(ReadTextFile(folders_.Public() + "4.pdf"), "an earlier document");
  EXPECT_EQ(ReadTextFile(folders_.Public() + "5.pdf"), "the second deed");
}

// Source and target are the same file here, so deleting the source after the move would destroy
// the only copy.
TEST_F(ImageAttachTest, MovingAFileThatIsAlreadyThereKeepsIt) {
  const std::string inPlace = folders_.Public() + "deed.pdf";
  WriteTextFile(inPlace, "the deed");
  std::string stored;
  utils_.AssignImageFile(inPlace, stored, iamMove);
  EXPECT_EQ(stored, inPlace);
  EXPECT_EQ(ReadTextFile(inPlace), "the deed");
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()), std::vector<std::string>{"deed.pdf"});
}

// The row already holds this file's relative name. Neither mode may number a second copy, and a
// move may not delete the file as its source.
TEST_F(ImageAttachTest, AFileAlreadyStoredIsLeftAlone) {
  const std::string stored = "2024/1/5/3.jpg";
  WriteTextFile(folders_.Public() + stored, "stored");
  for (const int mode : {iamCopy, iamMove}) {
    std::string storedName = stored;
    utils_.AssignImageFile(folders_.Public() + stored, storedName, mode);
    EXPECT_EQ(storedName, stored);
  }
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()), std::vector<std::string>{stored});
}

// Attaching in copy mode still removes the source when it lies in the other image folder, because
// a secured picture must not remain readable in the public one. The number comes from the target
// folder, which is empty each time, so the file is 1.jpg in both directions.
TEST_F(ImageAttachTest, SecuringAPublicImageMovesItToTheSecuredFolder) {
  const std::string publicFile = folders_.Public() + "2024/1/5/3.jpg";
  WriteTextFile(publicFile, "private");
  utils_.UseSecuredImagePath = true;
  utils_.SetImageRelativeFilePathGenerator(std::make_unique<FixedSubFolder>("parcels/7/"));
  std::string stored = "2024/1/5/3.jpg";
  utils_.AssignImageFile(publicFile, stored, iamCopy);
  EXPECT_EQ(stored, "parcels/7/1.jpg");
  EXPECT_EQ(ReadTextFile(folders_.Secured() + stored), "private");
  EXPECT_FALSE(fs::exists(publicFile)) << "no public copy stays";

  // And back: a public image taken from the secured folder.
  utils_.UseSecuredImagePath = false;
  // The first argument is a new string built from the old stored name, so the call can overwrite
  // stored without changing its own source.
  utils_.AssignImageFile(folders_.Secured() + stored, stored, iamCopy);
  EXPECT_EQ(stored, "parcels/7/1.jpg");
  EXPECT_EQ(ReadTextFile(folders_.Public() + stored), "private");
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Secured()), std::vector<std::string>{});
}

// Each sub-folder climbs above the image folder once its ".." parts are resolved: "parcels/../../"
// goes down one level and up two. Copies and moves must both refuse.
TEST_F(ImageAttachTest, SubFoldersCannotLeadOutOfTheImageFolder) {
  for (const char* sub : {"../", "parcels/../../", "a/../../outside/"}) {
    utils_.SetImageRelativeFilePathGenerator(std::make_unique<FixedSubFolder>(sub));
    std::string stored;
    EXPECT_THROW(utils_.CopyFileAndReturnNewFileName(folders_.Incoming("scan.jpg"), stored), EQorFileError) << sub;
    utils_.SetImageMoveFilePathGenerator(std::make_unique<ParcelMoveGenerator>(utils_, "../../x"));
    bool copied = true;
    EXPECT_THROW(utils_.CopyFileorDocumentToImageDirectory(folders_.Incoming("deed.pdf"), stored, copied),
                 EQorFileError);
  }
  // Listing from the root would show a file written anywhere beside the image folders. The sources
  // survive the refused moves, and each pass rewrites the same two names, so two files remain.
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Root()),
            (std::vector<std::string>{"incoming/deed.pdf", "incoming/scan.jpg"}));
}

// These paths contain no "..", so checking their text is not enough; the link has to be followed
// to see where it leads. The move aims at "parcels/7/deeper/", a folder below the link that does
// not exist yet.
TEST_F(ImageAttachTest, ALinkedSubFolderCannotLeadOutOfTheImageFolder) {
  const std::string outside = folders_.Root() + "outside";
  fs::create_directories(outside);
  fs::create_directories(folders_.Public() + "parcels");
  fs::create_directory_symlink(outside, folders_.Public() + "parcels/7");
  utils_.SetImageRelativeFilePathGenerator(std::make_unique<FixedSubFolder>("parcels/7/"));
  utils_.SetImageMoveFilePathGenerator(std::make_unique<ParcelMoveGenerator>(utils_, "7/deeper"));
  std::string stored;
  EXPECT_THROW(utils_.CopyFileAndReturnNewFileName(folders_.Incoming("scan.jpg"), stored), EQorFileError);
  bool copied = true;
  EXPECT_THROW(utils_.CopyFileorDocumentToImageDirectory(folders_.Incoming("deed.pdf"), stored, copied),
               EQorFileError);
  EXPECT_EQ(ImageFolders::FilesBelow(outside), std::vector<std::string>{});

  // A link that stays inside the image folder is a folder like any other.
  fs::create_directories(folders_.Public() + "archive");
  fs::create_directory_symlink(folders_.Public() + "archive", folders_.Public() + "parcels/8");
  utils_.SetImageRelativeFilePathGenerator(std::make_unique<FixedSubFolder>("parcels/8/"));
  utils_.CopyFileAndReturnNewFileName(folders_.Incoming("scan.jpg"), stored);
  EXPECT_EQ(stored, "parcels/8/1.jpg");
}

// The pipe has an accepted extension, so it must be refused for its kind and not its name. Opening
// a pipe that has no writer blocks, so a check made only after opening would hang the test.
TEST_F(ImageAttachTest, OnlyAPlainFileCanBeAttached) {
  const std::string pipe = folders_.Root() + "incoming/pipe.jpg";
  fs::create_directories(folders_.Root() + "incoming");
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  for (const std::string& source : {pipe, folders_.Root() + "incoming", std::string("/dev/null")}) {
    std::string stored;
    EXPECT_THROW(utils_.AssignImageFile(source, stored, iamCopy), EQorFileError) << source;
    bool copied = true;
    EXPECT_THROW(utils_.CopyFileorDocumentToImageDirectory(source, stored, copied), EQorFileError) << source;
  }
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()), std::vector<std::string>{});
}

// A missing folder is created with its parents, as "new/images" shows. Below a plain file no
// folder can be made, and the copy has to report that.
TEST_F(ImageAttachTest, AMissingImageFolderIsCreatedOrReported) {
  TQorImageUtils created(folders_.Root() + "new/images", "");
  created.DoImagePathsExist();
  EXPECT_TRUE(fs::is_directory(folders_.Root() + "new/images"));

  WriteTextFile(folders_.Root() + "plain-file", "");
  TQorImageUtils blocked(folders_.Root() + "plain-file/images", "");
  try {
    std::string stored;
    blocked.AssignImageFile(folders_.Incoming("scan.jpg"), stored, iamCopy);
    FAIL() << "an image folder below a file";
  } catch (const EQorFileError& error) {
    // Compares just the first 62 characters, which leaves the rest of the message free to vary.
    EXPECT_EQ(std::string(error.what()).substr(0, 62),
              "The default image path was not found, and could not be automat");
  }
}

TEST_F(ImageAttachTest, AnImageFolderThatCannotBeLockedIsReported) {
  TQorPooledSemaphore otherWorkstation;
  otherWorkstation.SetPoolFolder(folders_.Public());
  // With a pool of one, this single holder uses up the folder's only place and the copy below
  // cannot get in.
  otherWorkstation.SetPoolSize(1);
  otherWorkstation.Acquire();

  const std::string message =
      "Could not lock file for copy, please ensure that the default image path is configured to a legal path in "
      "setup.";
  std::string stored;
  try {
    utils_.AssignImageFile(folders_.Incoming("scan.jpg"), stored, iamCopy);
    FAIL() << "copied while another workstation holds the folder";
  } catch (const EQorPooledSemaphoreError& error) {
    EXPECT_EQ(error.what(), message);
  }
  // A relative image folder cannot be locked either and gives the same message, even though nobody
  // holds it.
  TQorImageUtils relative("relative-image-folder", "");
  try {
    relative.CopyDocumentAndReturnNewDocumentName(folders_.Incoming("deed.pdf"), stored);
    FAIL() << "copied into a relative image folder";
  } catch (const EQorPooledSemaphoreError& error) {
    EXPECT_EQ(error.what(), message);
  }
  // The relative path lies below the working directory, outside the temporary folder, so anything
  // the attempt created there is removed by hand.
  fs::remove_all("relative-image-folder");

  otherWorkstation.Relinquish();
  // The same copy succeeds once the place is free, and its number 1 shows that the refused attempt
  // used none up.
  utils_.AssignImageFile(folders_.Incoming("scan.jpg"), stored, iamCopy);
  EXPECT_EQ(stored, TodaysSubFolder() + "1.jpg");
}

}  // namespace
