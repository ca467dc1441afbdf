#include <filesystem>

#include <QImage>
#include <gtest/gtest.h>

#include "image_folders.h"
#include "platform/images/image_file_changes.h"
#include "platform/images/image_utils.h"

namespace {

namespace fs = std::filesystem;

// A utility that leaves its files to an edit: what the edit placed goes when
// it is cancelled, what it moved goes only when it is applied.
class ImageFileChangesTest : public testing::Test {
 protected:
  ImageFolders folders_;
  TQorImageUtils utils_{folders_.Public(), folders_.Secured()};
  TImageFileChanges changes_;
  void SetUp() override { utils_.DeferredChanges = &changes_; }
  // A moved file's stored name is a full path (the default move folder is).
  std::string Placed(const std::string& stored) const {
    return TQorImageUtils::IsRelativePath(stored) ? utils_.ImageDirIs() + stored : stored;
  }
};

TEST_F(ImageFileChangesTest, AnEditKeepsItsSourcesUntilAppliedAndDropsItsFilesWhenCancelled) {
  struct Case {
    const char* name;
    int mode;
    bool secured;  // the row is secure: a public source crosses into the secured folder
    bool apply;
  };
  const Case cases[] = {
      {"move-applied.jpg", iamMove, false, true},  {"move-cancelled.jpg", iamMove, false, false},
      {"copy-cancelled.jpg", iamCopy, false, false}, {"copy-applied.pdf", iamCopy, false, true},
      {"secure-applied.jpg", iamCopy, true, true}, {"secure-cancelled.jpg", iamCopy, true, false},
  };
  for (const Case& c : cases) {
    utils_.UseSecuredImagePath = c.secured;
    // A source in the public folder is taken into the secured one.
    const std::string source = c.secured ? folders_.Public() + c.name : folders_.Incoming(c.name);
    if (c.secured) WriteTextFile(source, "picture");
    std::string stored;
    utils_.AssignImageFile(source, stored, c.mode);
    const std::string placed = Placed(stored);
    ASSERT_TRUE(fs::exists(placed)) << c.name;
    EXPECT_TRUE(fs::exists(source)) << c.name << ": nothing is deleted before the edit ends";
    if (c.apply) {
      changes_.Apply();
    } else {
      changes_.Cancel();
    }
    const bool sourceGoes = c.apply && (c.mode == iamMove || c.secured);
    EXPECT_EQ(fs::exists(source), !sourceGoes) << c.name;
    EXPECT_EQ(fs::exists(placed), c.apply) << c.name;
    EXPECT_TRUE(changes_.PlacedFiles().empty() && changes_.MovedSources().empty()) << c.name;
  }
}

TEST_F(ImageFileChangesTest, SavedPicturesAreTheEditsAndAnEditNeverEndedIsCancelled) {
  std::string stored;
  {
    TImageFileChanges edit;
    utils_.DeferredChanges = &edit;
    QImage picture(4, 3, QImage::Format_RGB32);
    picture.fill(Qt::red);
    utils_.AutosaveImage(picture, false, stored);
    ASSERT_TRUE(fs::exists(utils_.LastSavedFile()));
    EXPECT_EQ(edit.PlacedFiles(), std::vector<std::string>{utils_.LastSavedFile()});
  }
  EXPECT_FALSE(fs::exists(folders_.Public() + stored));
  // Without an edit, a move deletes its source at once, as before.
  utils_.DeferredChanges = nullptr;
  const std::string source = folders_.Incoming("plain.jpg");
  utils_.AssignImageFile(source, stored, iamMove);
  EXPECT_FALSE(fs::exists(source));
  EXPECT_TRUE(fs::exists(Placed(stored)));
}

}  // namespace
