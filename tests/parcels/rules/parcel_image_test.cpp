/*
 * Checks where a parcel's image and document files end up and which name is stored for them. The
 * first test covers the folder rules alone; the others use a parcel image row over real files in a
 * temporary folder, with the paths and copy modes written to the system options. AssignImageFile
 * does the work: it picks the folder, copies, moves or links the file and records the name. The
 * parcel number and the secure flag must be set before it, since they decide the folder.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "parcels/rules/parcel_image.h"
#include "platform/images/image_file_changes.h"
#include "support/foundation/services/temp_folder.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"

namespace {

namespace fs = std::filesystem;

TEST(ParcelImageFolders, AParcelsFilesGoToItsCleanedSubFolderOrToTheDefaultOnes) {
  struct Case {
    const char* parcel;
    const char* sub;
  };
  // Slashes, colons, stars and question marks are dropped and outer blanks trimmed, while a hyphen
  // stays: "12/34" becomes "1234". Names of dots alone are refused after this cleaning, which is
  // why "/.." gives no sub folder either; otherwise it would lead out of the parcels folder.
  const Case cases[] = {
      {"12/34", "parcels/1234/"}, {" 10-001 ", "parcels/10-001/"}, {"a:b*c?", "parcels/abc/"},
      {"", ""},                   {"   ", ""},                     {"..", ""},
      {".", ""},                  {"/..", ""},                     {"..\\", ""},
  };
  TQorImageUtils utils("/images/", "/secured/");
  for (const Case& c : cases) {
    EXPECT_EQ(ParcelImageSubFolder(c.parcel), c.sub) << c.parcel;
    const std::string copyFolder = TVNSParcelImageCopyRelativeFilePathGenerator(c.parcel).Execute();
    const std::string moveFolder = TVNSParcelImageMoveFilePathGenerator(utils, c.parcel).Execute();
    // An empty expected sub folder stands for the fallback, which differs by mode: copying uses
    // the default relative folder, moving uses the image folder itself.
    EXPECT_EQ(copyFolder, *c.sub ? c.sub : TQorImageRelativeFilePathGenerator().Execute()) << c.parcel;
    EXPECT_EQ(moveFolder, *c.sub ? c.sub : "/images/") << c.parcel;
  }
}

// A parcel image row over a temporary image folder and secured folder, the
// copy modes set through the system options.
class ParcelImageRowTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    fs::create_directories(Public());
    fs::create_directories(Secured());
    fs::create_directories(FFolder / "incoming");
    Option("SYS.IMAGE_PATH", Public());
    Option("SYS.SECURED.IMAGE.PATH", Secured());
  }
  void Option(const std::string& name, const std::string& value) {
    Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + name + "', '" + value +
           "') matching (OPTIONNAME)");
    // The options are cached, so without this call a case could still run with the copy mode of
    // the case before it.
    gCachedSysOptionsTable.SysOptionsTableChanged();
  }
  // The trailing slash matters: file names and relative paths are appended to this text directly.
  std::string Public() const { return FFolder / "public/"; }
  std::string Secured() const { return FFolder / "secured/"; }
  // Writes the source file anew on each call and returns its full path, so a file moved away by
  // one case is not missed by another.
  std::string Incoming(const std::string& name) const {
    const std::string fileName = FFolder / ("incoming/" + name);
    WriteTextFile(fileName, "bytes of " + name);
    return fileName;
  }
  TempFolder FFolder;
};

TEST_F(ParcelImageRowTest, EachCopyModePlacesTheFileAsItShould) {
  struct Case {
    const char* imageMode;
    const char* documentMode;
    const char* parcel;
    bool secure;
    const char* file;
    std::string stored;  // empty: the incoming path as given
    bool sourceKept;
  };
  const std::string today = TQorImageRelativeFilePathGenerator().Execute();
  // The cases share their folders, so their order sets the numbers. a.jpg takes 1.jpg, b.JPG then
  // gets 2.jpg with its extension in lower case, and deed.txt starts again at 1.txt because each
  // extension counts separately. secret.jpg is 1.jpg once more, since the secured folder holds no
  // such file yet.
  const Case cases[] = {
      {"C", "C", "12/34", false, "a.jpg", "parcels/1234/1.jpg", true},
      {"C", "C", "12/34", false, "b.JPG", "parcels/1234/2.jpg", true},
      {"C", "C", "12/34", false, "deed.txt", "parcels/1234/1.txt", true},
      {"C", "C", "", false, "blank.jpg", today + "1.jpg", true},
      {"C", "C", "..", false, "dots.bmp", today + "1.bmp", true},
      // Taken into the secured folder, it leaves no public copy behind.
      {"C", "C", "12/34", true, "secret.jpg", "parcels/1234/1.jpg", false},
      {"M", "M", "12/34", false, "scan.jpg", "parcels/1234/scan.jpg", false},
      // No parcel: into the image folder itself, named by its full path.
      {"M", "M", "", false, "loose.pdf", Public() + "loose.pdf", false},
      {"L", "L", "12/34", false, "linked.jpg", "", true},
      {"C", "L", "12/34", false, "linked.doc", "", true},
  };
  for (const Case& c : cases) {
    Option("SYS.IMAGE_COPYMODE", c.imageMode);
    // Images and documents follow separate options: in the last case a .doc is linked although
    // images are set to be copied.
    Option("SYS.DOC_COPYMODE", c.documentMode);
    const std::string source = Incoming(c.file);
    TTblParcelImage row;
    row.SetParcelnbr(c.parcel);
    row.SetIsSecureYnBool(c.secure);
    row.AssignImageFile(source);
    const std::string stored = c.stored.empty() ? source : c.stored;
    EXPECT_EQ(row.GetImagefilename(), stored) << c.file;
    const std::string folder = c.secure ? Secured() : Public();
    if (!c.stored.empty()) {
      // A relative name is looked up under the folder that matches the secure flag; a full path,
      // as for loose.pdf, is used as it stands.
      EXPECT_TRUE(fs::exists(TQorImageUtils::IsRelativePath(stored) ? folder + stored : stored)) << c.file;
    }
    EXPECT_EQ(fs::exists(source), c.sourceKept) << c.file;
  }
}

TEST_F(ParcelImageRowTest, AMovedFileWhoseNameIsTakenIsReportedAndNumbered) {
  Option("SYS.IMAGE_COPYMODE", "M");
  fs::create_directories(Public() + "parcels/7/");
  WriteTextFile(Public() + "parcels/7/map.jpg", "the first map");
  std::vector<std::string> reported;
  TImageFileChanges changes;
  TTblParcelImage row;
  row.SetParcelnbr("7");
  row.OnFileExists = [&](TQorImageUtils&, const std::string& existing) { reported.push_back(existing); };
  // With a change list attached, the source is not removed during the assignment but waits for
  // Apply. Without one, as in the test above, a moved file is gone at once.
  row.FileChanges = &changes;
  const std::string source = Incoming("map.jpg");
  row.AssignImageFile(source);
  // The handler is told the path already in use. The existing file keeps its content, and the new
  // one falls back to a number, here 1.jpg, instead of its own name.
  EXPECT_EQ(reported, std::vector<std::string>{Public() + "parcels/7/map.jpg"});
  EXPECT_EQ(ReadTextFile(Public() + "parcels/7/map.jpg"), "the first map");
  EXPECT_EQ(row.GetImagefilename(), "parcels/7/1.jpg");
  // The edit decides the source's fate.
  EXPECT_TRUE(fs::exists(source));
  changes.Apply();
  EXPECT_FALSE(fs::exists(source));
}

TEST_F(ParcelImageRowTest, StoredNamesReadWithForwardSlashesAndTheImageFolderInFront) {
  TTblParcelImage row;
  // An empty name stays empty and does not turn into the bare image folder, backslashes are
  // converted, and a path that is already absolute gets nothing in front.
  const std::pair<const char*, std::string> cases[] = {
      {"", ""},
      {"parcels\\12\\1.jpg", Public() + "parcels/12/1.jpg"},
      {"2024/1/5/3.jpg", Public() + "2024/1/5/3.jpg"},
      {"/mnt/maps/a.jpg", "/mnt/maps/a.jpg"},
  };
  for (const auto& [stored, full] : cases) {
    row.SetImageFile(stored);
    // A secure row's trace name still puts the image folder in front.
    row.SetIsSecureYnBool(true);
    EXPECT_EQ(row.GetImageFile(), full) << stored;
  }
  // "Y" and "yes" both count as secure, whatever their case.
  for (const char* yes : {"Y", "yes", "YES", "y"}) {
    row.SetIssecureyn(yes);
    EXPECT_TRUE(row.GetIsSecureYnBool()) << yes;
  }
  row.SetIssecureyn("N");
  EXPECT_FALSE(row.GetIsSecureYnBool());
}

}  // namespace
