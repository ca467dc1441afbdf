/*
 * Checks how the next free number in a folder is found, for pictures and for documents. Each test
 * fills a fresh folder with named files and asks the utility for a name, which is one more than
 * the highest number already used with the same extension. The calls only answer a name and create
 * no file, so repeated questions do not affect each other.
 */
#include <filesystem>

#include <gtest/gtest.h>

#include "foundation/services/files/file_errors.h"
#include "image_folders.h"
#include "platform/images/image_utils.h"

namespace {

struct NumberingCase {
  std::vector<std::string> files;  // a name ending in "/" is a folder
  bool isBitmap;
  std::string expected;
};

// GoogleTest finds this by argument type, so it must stay in the same namespace as NumberingCase;
// failures then show the expected name.
void PrintTo(const NumberingCase& c, std::ostream* out) {
  *out << c.expected;
}

class NewFileNameTest : public testing::TestWithParam<NumberingCase> {};

TEST_P(NewFileNameTest, AnswersOneMoreThanTheHighestNumber) {
  const NumberingCase& c = GetParam();
  TempFolder folder;
  for (const auto& name : c.files) {
    // Folders are made in list order, so "sub/" has to come before "sub/50.jpg".
    if (name.ends_with('/')) {
      std::filesystem::create_directories(folder / name);
    } else {
      WriteTextFile(folder / name, "x");
    }
  }
  TQorImageUtils utils(folder.Path(), "");
  EXPECT_EQ(utils.GetNewFileName(folder.Path(), c.isBitmap), c.expected);
}

// Only names made wholly of digits count, so "-4", "1e3" and " 7" are passed over while "0012"
// reads as 12 and gives 13. Folders and files in sub-folders are ignored. Numbers above 2147483647
// are skipped and not clipped: beside 2147483648 the highest usable one is 2147483646, which gives
// 2147483647.
INSTANTIATE_TEST_SUITE_P(Folders, NewFileNameTest,
                         testing::Values(NumberingCase{{}, false, "1.jpg"},                                          //
                                         NumberingCase{{}, true, "1.bmp"},                                           //
                                         NumberingCase{{"1.jpg", "7.jpg", "scan.jpg"}, false, "8.jpg"},              //
                                         NumberingCase{{"0012.jpg", "3.jpg"}, false, "13.jpg"},                      //
                                         NumberingCase{{"5.JPG", "2.Jpg"}, false, "6.jpg"},                          //
                                         NumberingCase{{"9.bmp", "2.jpg"}, true, "10.bmp"},                          //
                                         NumberingCase{{"9.bmp", "2.jpg"}, false, "3.jpg"},                          //
                                         NumberingCase{{"-4.jpg", "1e3.jpg", " 7.jpg", "4 .jpg"}, false, "1.jpg"},   //
                                         NumberingCase{{"40.jpg/", "sub/", "sub/50.jpg", "3.jpg"}, false, "4.jpg"},  //
                                         NumberingCase{{"99999999999999999999999.jpg", "6.jpg"}, false, "7.jpg"},   //
                                         NumberingCase{{"18446744073709551614.jpg", "6.jpg"}, false, "7.jpg"},      //
                                         NumberingCase{{"2147483648.jpg", "2147483646.jpg"}, false, "2147483647.jpg"}));

// 2147483647 is the last number allowed, so there is no next one; the call throws instead of
// wrapping round or reusing a name.
TEST(NewFileName, AFolderWhoseLastNumberIsTakenSaysSo) {
  TempFolder folder;
  WriteTextFile(folder / "2147483647.jpg", "x");
  TQorImageUtils utils(folder.Path(), "");
  EXPECT_THROW(utils.GetNewFileName(folder.Path(), false), EQorFileError);
}

// The extension is matched without regard to case but answered as given: 3.pdf and 4.PDF lead to
// 5.Pdf. Only the extension of the second argument matters, and a missing folder counts as empty.
TEST(NewDocumentName, KeepsTheExtensionAsWritten) {
  TempFolder folder;
  for (const char* name : {"3.pdf", "4.PDF", "10.txt", "deed.pdf"}) WriteTextFile(folder / name, "x");
  TQorImageUtils utils(folder.Path(), "");
  EXPECT_EQ(utils.GetNewDocumentName(folder.Path(), "/home/clerk/Deed.Pdf"), "5.Pdf");
  EXPECT_EQ(utils.GetNewDocumentName(folder.Path(), "notes.txt"), "11.txt");
  EXPECT_EQ(utils.GetNewDocumentName(folder.Path(), "map.dwg"), "1.dwg");
  EXPECT_EQ(utils.GetNewDocumentName(folder / "missing/", "map.dwg"), "1.dwg");
}

}  // namespace
