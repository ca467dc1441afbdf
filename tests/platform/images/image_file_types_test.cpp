/*
 * Checks the decisions made from a file's name, path or mode before anything is stored: whether it
 * is an image and in which format, whether it may be attached, whether a folder can serve as image
 * folder, and how a full name is shortened. Most of these are static calls that run through a
 * table of cases; only the last test builds a utility, because shortening depends on which of its
 * two folders is in use.
 */
#include <sys/stat.h>

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "image_folders.h"
#include "platform/images/image_utils.h"

namespace {

// Case does not matter, and a dot in a folder name such as "a.b/" is not taken for the extension.
// A .jpeg file has the Jpeg format yet does not count as an image, so the two answers cannot stand
// in for each other.
TEST(ImageFileTypes, ImagesAndTheirFormatsGoByExtension) {
  struct Case {
    std::string fileName;
    bool isImage;
    TQorImageFileFormat format;
  };
  const Case cases[] = {
      {"/scans/1.jpg", true, TQorImageFileFormat::Jpeg}, {"SCAN.BMP", true, TQorImageFileFormat::Bitmap},
      {"photo.JPEG", false, TQorImageFileFormat::Jpeg},  {"photo.jpeg", false, TQorImageFileFormat::Jpeg},
      {"a.b/Scan.Jpg", true, TQorImageFileFormat::Jpeg},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQorImageUtils::IsImage(c.fileName), c.isImage) << c.fileName;
    EXPECT_EQ(TQorImageUtils::GetFileFormat(c.fileName), c.format) << c.fileName;
  }
}

// Only the last extension counts, so "archive.jpg.zip" is a .zip. A name without one is refused as
// well, with nothing after the colon in the message.
TEST(ImageFileTypes, OtherExtensionsHaveNoImageFormat) {
  const std::pair<std::string, std::string> cases[] = {
      {"deed.pdf", ".pdf"}, {"scan.png", ".png"}, {"photo", ""}, {"archive.jpg.zip", ".zip"}};
  for (const auto& [fileName, extension] : cases) {
    EXPECT_FALSE(TQorImageUtils::IsImage(fileName)) << fileName;
    try {
      TQorImageUtils::GetFileFormat(fileName);
      ADD_FAILURE() << fileName << " has a format";
    } catch (const EQorFileError& error) {
      EXPECT_EQ(
          std::string(error.what()),
          "Cannot use image with this file extension, only JPG and BMP are supported.  File extension: " + extension)
          << fileName;
    }
  }
}

TEST(ImageFileTypes, ProgramsAreRefusedAsAttachments) {
  TempFolder folder;
  const std::string marked = folder / "convert";
  WriteTextFile(marked, "#!/bin/sh\n");
  // The marked file has no extension, so its execute permission alone must get it refused; its
  // neighbour with mode 0644 passes.
  chmod(marked.c_str(), 0755);
  const std::string plain = folder / "convert.txt";
  WriteTextFile(plain, "text");
  chmod(plain.c_str(), 0644);

  struct Case {
    std::string fileName;
    bool refused;
  };
  // Apart from the two files written above, these names are judged by extension alone, in either
  // case. The bare name "exe" has no dot and is accepted.
  const Case cases[] = {
      {"setup.Exe", true},      {"run.cmd", true},   {"start.BAT", true}, {"command.com", true}, {"install.sh", true},
      {"Viewer.desktop", true}, {"setup.run", true}, {marked, true},      {"notes.txt", false},  {plain, false},
      {"deed.pdf", false},      {"exe", false},      {"scan.jpg", false},
  };
  for (const auto& c : cases) {
    try {
      TQorImageUtils::ValidateAttachmentType(c.fileName);
      EXPECT_FALSE(c.refused) << c.fileName << " was accepted";
    } catch (const EQorFileError& error) {
      EXPECT_TRUE(c.refused) << c.fileName << " was refused";
      EXPECT_STREQ(error.what(), "For security reasons, executable files may not be attached");
    }
  }
}

// Existing is not enough: "." is present but relative, so it is no valid image folder. A full path
// to a missing folder fails too.
TEST(ImageFileTypes, FoldersAreValidWhenFullAndPresent) {
  TempFolder folder;
  struct Case {
    std::string path;
    bool relative;
    bool validImageFolder;
  };
  const Case cases[] = {
      {folder.Path(), false, true},
      {folder / "missing/", false, false},
      {"scans/1.jpg", true, false},
      {".", true, false},
      {"", true, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TQorImageUtils::IsRelativePath(c.path), c.relative) << c.path;
    EXPECT_EQ(TQorImageUtils::IsValidImageFolder(c.path), c.validImageFolder) << c.path;
  }
}

TEST(ImageFileTypes, NamesBelowTheImageFolderAreMadeRelative) {
  // One path is given without its closing slash and one with it; both come back with exactly one.
  TQorImageUtils utils("/srv/images", "/srv/secured/");
  EXPECT_EQ(utils.ImagePath(), "/srv/images/");
  EXPECT_EQ(utils.SecuredImagePath(), "/srv/secured/");
  struct Case {
    bool secured;
    std::string fileName;
    std::string expected;
  };
  // Only the folder in use is cut off, and the comparison respects case, so "/SRV/images/3.jpg"
  // stays whole. A file in the other folder keeps its full path.
  const Case cases[] = {
      {false, "/srv/images/2024/1/5/3.jpg", "2024/1/5/3.jpg"}, {false, "/srv/secured/3.jpg", "/srv/secured/3.jpg"},
      {false, "/SRV/images/3.jpg", "/SRV/images/3.jpg"},       {true, "/srv/secured/3.jpg", "3.jpg"},
      {true, "/srv/images/3.jpg", "/srv/images/3.jpg"},
  };
  for (const auto& c : cases) {
    utils.UseSecuredImagePath = c.secured;
    EXPECT_EQ(utils.ImageDirIs(), c.secured ? "/srv/secured/" : "/srv/images/");
    EXPECT_EQ(utils.FileNameWithoutDefaultImagePath(c.fileName), c.expected) << c.fileName;
  }
}

}  // namespace
