/*
 * Saves small pictures through the utility and checks their names, their real format and the
 * locking around the numbering. A save takes the image folder's lock, picks the next number,
 * writes the file, and hands back the relative name while LastSavedFile keeps the full one. The
 * last tests nest one locked step in another and let two processes compete for the same folder.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <QImage>
#include <QImageReader>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "foundation/services/files/file_semaphore.h"
#include "image_folders.h"
#include "platform/images/image_lock.h"
#include "platform/images/image_utils.h"

namespace {

namespace fs = std::filesystem;

QImage Picture() {
  // The sides differ so that a swapped width and height would show when the size is read back.
  QImage picture(8, 6, QImage::Format_RGB32);
  picture.fill(Qt::red);
  return picture;
}

// The format Qt reads from the file's content, and its size.
std::pair<QByteArray, QSize> ReadBack(const std::string& fileName) {
  QImageReader reader(QString::fromLatin1(fileName));
  return {reader.format(), reader.size()};
}

class ImageSaveTest : public testing::Test {
 protected:
  ImageFolders folders_;
  TQorImageUtils utils_{folders_.Public(), folders_.Secured()};
};

// JPEG and bitmap files are numbered apart, so the first bitmap is 1.bmp after two JPEGs.
TEST_F(ImageSaveTest, PicturesAreSavedUnderTheNextNumberAsJpegOrBitmap) {
  const std::string today = TodaysSubFolder();
  struct Case {
    bool isBitmap;
    std::string stored;
    QByteArray format;
  };
  const Case cases[] = {
      {false, today + "1.jpg", "jpeg"},
      {false, today + "2.jpg", "jpeg"},
      {true, today + "1.bmp", "bmp"},
  };
  for (const auto& c : cases) {
    std::string fileName;
    utils_.AutosaveImage(Picture(), c.isBitmap, fileName);
    EXPECT_EQ(fileName, c.stored);
    EXPECT_EQ(utils_.LastSavedFile(), folders_.Public() + c.stored);
    EXPECT_EQ(ReadBack(utils_.LastSavedFile()), std::make_pair(c.format, QSize(8, 6))) << c.stored;
  }
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()),
            (std::vector<std::string>{today + "1.bmp", today + "1.jpg", today + "2.jpg"}));
}

TEST_F(ImageSaveTest, ScansForLaterGoToTheTemporaryFolder) {
  TempFolder temporary;
  // Declared after the folder it points to, so the variable is restored before that folder object
  // is destroyed.
  ScopedEnvironment tmpdir("TMPDIR", temporary.Path());
  for (const bool isBitmap : {false, true}) {
    std::string fileName;
    utils_.AutosaveImageToTemp(Picture(), isBitmap, fileName);
    EXPECT_EQ(fileName, utils_.LastSavedFile());
    EXPECT_TRUE(fileName.starts_with(temporary.Path() + "scan_")) << fileName;
    EXPECT_TRUE(fileName.ends_with(isBitmap ? ".bmp" : ".jpg")) << fileName;
    EXPECT_EQ(ReadBack(fileName).first, isBitmap ? "bmp" : "jpeg");
  }
}

// An empty QImage has nothing to encode. The failure must leave no numbered file behind and change
// neither the caller's name nor LastSavedFile.
TEST_F(ImageSaveTest, APictureThatCannotBeWrittenIsReported) {
  std::string fileName = "before";
  EXPECT_THROW(utils_.AutosaveImage(QImage(), false, fileName), EQorFileError);
  EXPECT_EQ(fileName, "before");
  EXPECT_EQ(utils_.LastSavedFile(), "");
  EXPECT_EQ(ImageFolders::FilesBelow(folders_.Public()), std::vector<std::string>{});
}

// The save inside would normally take and release the lock itself. Here it has to use the one
// already held, since releasing it early would let another workstation in before the outer step
// ends.
TEST_F(ImageSaveTest, AStepInsideAnotherRunsUnderTheLockAlreadyHeld) {
  std::string inner;
  RunUnderImageLock(folders_.Public(), [&] {
    EXPECT_TRUE(ImageLock().IsAcquired());
    utils_.AutosaveImage(Picture(), false, inner);
    EXPECT_TRUE(ImageLock().IsAcquired()) << "the inner step leaves the outer lock held";
  });
  EXPECT_FALSE(ImageLock().IsAcquired());
  EXPECT_EQ(inner, TodaysSubFolder() + "1.jpg");
}

// Separate processes are needed because steps within one process can share a lock already held. A
// busy lock throws instead of waiting, so the loop counts only finished saves and retries the
// others.
TEST_F(ImageSaveTest, TwoWorkstationsSavingAtOnceNeverPickTheSameNumber) {
  constexpr int kPictures = 25;
  auto saveAll = [&] {
    TQorImageUtils utils(folders_.Public(), folders_.Secured());
    for (int saved = 0; saved < kPictures;) {
      try {
        std::string fileName;
        utils.AutosaveImage(Picture(), false, fileName);
        ++saved;
      } catch (const EQorPooledSemaphoreError&) {
        usleep(200);  // the other workstation holds the folder: try again
      }
    }
  };
  pid_t children[2];
  for (pid_t& child : children) {
    child = fork();
    if (child == 0) {
      int code = 0;
      try {
        saveAll();
      } catch (...) {
        code = 1;
      }
      // Leaves without running destructors or the rest of the test run, which belong to the
      // parent.
      _exit(code);
    }
    ASSERT_GT(child, 0);
  }
  for (const pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  std::set<std::string> names;
  // Two times 25 saves must give exactly 1.jpg to 50.jpg; a number picked twice would leave a name
  // missing.
  for (int number = 1; number <= 2 * kPictures; ++number)
    names.insert(TodaysSubFolder() + std::to_string(number) + ".jpg");
  const std::vector<std::string> files = ImageFolders::FilesBelow(folders_.Public());
  EXPECT_EQ(std::set<std::string>(files.begin(), files.end()), names);
}

}  // namespace
