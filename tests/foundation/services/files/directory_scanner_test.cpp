/*
 * Checks the search for files by mask through a folder tree, with the scanner object and with the
 * ScanDirectories shortcut. The fixture builds a small tree with hidden, nested and mixed-case
 * names. Results are read from the collected list or from the events, which are called during
 * Execute().
 */
#include "foundation/services/files/directory_scanner.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/foundation/services/list_lines.h"
#include "support/foundation/services/temp_folder.h"

namespace {

class DirectoryScannerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name :
         {"b.txt", "a.TXT", "c.csv", ".hidden.txt", "sub/d.txt", "sub/deeper/e.txt", ".secret/f.txt"}) {
      WriteTextFile(root_ / name, "");
    }
  }
  std::string Root() const { return root_.Path(); }
  TempFolder root_;
};

TEST_F(DirectoryScannerTest, FindsMatchingFilesDepthFirstInNameOrder) {
  TQorDirectoryScanner scanner;
  scanner.SearchPaths = {Root()};
  scanner.FileSearchMasks = {"*.txt"};
  std::vector<std::string> folders;
  scanner.OnDirectory = [&](TQorDirectoryScanner&, const std::string& folder) { folders.push_back(folder); };
  scanner.Execute();
  // The mask ignores case, so a.TXT is found. Hidden files are included, but the hidden folder
  // .secret is not entered, so f.txt is missing. A folder's own files come before those of its
  // subfolders.
  EXPECT_EQ(LinesOf(scanner.ScanResults()),
            (std::vector<std::string>{Root() + ".hidden.txt", Root() + "a.TXT", Root() + "b.txt", Root() + "sub/d.txt",
                                      Root() + "sub/deeper/e.txt"}));
  EXPECT_EQ(folders, (std::vector<std::string>{Root(), Root() + "sub/", Root() + "sub/deeper/"}));
}

TEST_F(DirectoryScannerTest, AttributesMasksAndRecursion) {
  TStringList found{"stale"};
  // The list is cleared first, which removes "stale". Results follow the order of the masks, so
  // c.csv comes before b.txt, and the read-only attribute does not shut out the writable files.
  ScanDirectories(Root(), "*.csv;b.*", {TQorFileAttribute::rfaReadOnly}, false, found);
  EXPECT_EQ(LinesOf(found), (std::vector<std::string>{Root() + "c.csv", Root() + "b.txt"}));

  chmod((root_ / "c.csv").c_str(), 0444);
  TQorDirectoryScanner scanner;
  scanner.SearchPaths = {Root()};
  scanner.FileSearchMasks = {"c.csv"};
  // Without caching, the names reach the caller through OnFileName alone and ScanResults() stays
  // empty.
  scanner.CacheScanResults = false;
  TQorFileAttributes reported;
  scanner.OnFileName = [&](TQorDirectoryScanner&, const std::string&, TQorFileAttributes attributes) {
    reported = attributes;
  };
  scanner.Execute();
  EXPECT_TRUE(scanner.ScanResults().IsEmpty());
  EXPECT_EQ(reported, TQorFileAttributes{TQorFileAttribute::rfaReadOnly});
}

TEST_F(DirectoryScannerTest, MissingPathCallsNothing) {
  TQorDirectoryScanner scanner;
  // A path that does not exist is passed over without an exception and without an OnDirectory
  // call.
  scanner.SearchPaths = {root_ / "missing"};
  int events = 0;
  scanner.OnDirectory = [&](TQorDirectoryScanner&, const std::string&) { ++events; };
  scanner.Execute();
  EXPECT_EQ(events, 0);
  EXPECT_TRUE(scanner.ScanResults().IsEmpty());
}

}  // namespace
