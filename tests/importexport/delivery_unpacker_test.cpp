/*
 * Exercises unpacking a delivery, a set of zip archives and loose files, into a working folder
 * below the extract folder. Tests write real files and archives into a temporary folder, call
 * UnpackDelivery with the names in order, and compare the folder listing and the warnings. Skipped
 * entries become warnings, while cancelling, a broken archive or a missing file ends the call with
 * an exception.
 */
#include "importexport/zipextract/delivery_unpacker.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>

#include "platform/db/testing/temp_folder.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace fs = std::filesystem;

// Gives each test its own zips and extract folders below one temporary folder. Both paths end in a
// slash, because the tests append file names directly.
class DeliveryUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Zips = Temp.Path() + "/zips/";
    Extract = Temp.Path() + "/extract/";
    fs::create_directories(Zips);
    fs::create_directories(Extract);
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // An archive whose entries carry the names given, folders and all.
  void Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open((Zips + name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // A failed ASSERT leaves only this helper; the calling test goes on.
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, text] : entries) {
      // The 0 tells libzip not to free the buffer. It does not copy it either, so the entry texts
      // must stay alive until zip_close has written the archive.
      zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
      // The raw flag keeps libzip from interpreting the name's encoding.
      ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_RAW), 0) << entry;
    }
    ASSERT_EQ(zip_close(archive), 0);
  }
  std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
    // Directory iteration has no fixed order, so the names are sorted for comparison.
    std::sort(names.begin(), names.end());
    return names;
  }

  db::testing::TempFolder Temp;
  std::string Zips;
  std::string Extract;
};

TEST_F(DeliveryUnpackerTest, LocationsMasksAndFolderChecks) {
  std::string folder;
  std::string mask;
  // Outer blanks are trimmed and the folder keeps its final slash.
  SplitZipLocation(" /data/import/*.zip;*.txt ", folder, mask);
  EXPECT_EQ(folder + "|" + mask, "/data/import/|*.zip;*.txt");
  // Here the whole text is taken as the folder and the mask stays empty.
  SplitZipLocation("/data/import*", folder, mask);
  EXPECT_EQ(folder + "|" + mask, "/data/import*|");

  for (const char* name : {"W24-U010.zip", "notes.TXT", "roll.dat", "old.zip"}) Write(Zips + name, "x");
  // The masks ignore case, so notes.TXT matches *.txt. The order goes by character code, capitals
  // first. An empty mask lists all four files.
  EXPECT_EQ(DeliveryFiles(Zips, "*.zip;*.txt"), (std::vector<std::string>{"W24-U010.zip", "notes.TXT", "old.zip"}));
  EXPECT_EQ(DeliveryFiles(Zips, "").size(), 4u);

  const std::string upperZips = Temp.Path() + "/ZIPS/";
  fs::create_directories(upperZips);
  struct Case {
    std::string extract;
    std::string zip;
    const char* message;
  };
  // A bare root counts as no extract folder. The same folder is recognised with or without its
  // final slash, and empty text means both folders will do.
  const Case cases[] = {
      {"", Zips, "An extract folder must be specified"},
      {"/", Zips, "An extract folder must be specified"},
      {"c:/", Zips, "An extract folder must be specified"},
      {Temp.Path() + "/missing/", Zips, "Extract folder does not exist."},
      {Extract, Temp.Path() + "/nozips/", "ZIP folder does not exist."},
      {Zips, Zips.substr(0, Zips.size() - 1), "Zip Files and Extract locations must be different."},
      {Extract, Zips, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(CheckDeliveryFolders(c.extract, c.zip), c.message) << c.extract;
}

TEST_F(DeliveryUnpackerTest, EntriesLandFlatInTheWorkingFolderAndNothingElseIsTouched) {
  Write(Extract + "keep.txt", "the clerk's own file");
  // Only the last part of an entry's name is used, so ../evil.txt lands as delivery/evil.txt. The
  // folder entry dir/ passes without a warning, but sub/.. ends in no usable file name and gets
  // one.
  Archive("W24-U010.zip", {{"../evil.txt", "1"}, {"/abs/x.txt", "2"}, {"sub/TSUMW24.010", "tsum"}, {"dir/", ""},
                           {"sub/..", "3"}});
  Write(Zips + "TDETW24.010", "tdet");
  // The loose file is copied beside the unpacked entries. The empty last argument leaves out the
  // progress callback.
  const TDeliveryUnpack unpack = UnpackDelivery(Zips, {"TDETW24.010", "W24-U010.zip"}, Extract, {});
  EXPECT_EQ(unpack.WorkFolder, Extract + "delivery/");
  EXPECT_EQ(Listed(Extract), (std::vector<std::string>{"delivery", "delivery/TDETW24.010", "delivery/TSUMW24.010",
                                                       "delivery/evil.txt", "delivery/x.txt", "keep.txt"}));
  EXPECT_EQ(Read(unpack.WorkFolder + "TSUMW24.010"), "tsum");
  // This is where ../evil.txt would land if it were resolved against the extract folder.
  EXPECT_FALSE(fs::exists(Temp.Path() + "/evil.txt"));
  EXPECT_EQ(unpack.Warnings, std::vector<std::string>{"The entry \"sub/..\" of W24-U010.zip was skipped: it names no file."});

  // A second unpack starts from an empty working folder.
  Write(unpack.WorkFolder + "stale.txt", "old");
  UnpackDelivery(Zips, {"TDETW24.010"}, Extract, {});
  EXPECT_EQ(Listed(unpack.WorkFolder), std::vector<std::string>{"TDETW24.010"});
  // Emptying is limited to the working folder; the clerk's file beside it survives.
  EXPECT_EQ(Read(Extract + "keep.txt"), "the clerk's own file");
}

TEST_F(DeliveryUnpackerTest, ANameGivenTwiceIsSkippedWithAWarningNamingBoth) {
  Archive("a.zip", {{"TSUMW24.010", "first"}});
  Archive("b.zip", {{"TSUMW24.010", "second"}});
  // Files are handled in the order given, so the entry from a.zip stays and the later one is
  // skipped, not written over it.
  const TDeliveryUnpack unpack = UnpackDelivery(Zips, {"a.zip", "b.zip"}, Extract, {});
  EXPECT_EQ(Read(unpack.WorkFolder + "TSUMW24.010"), "first");
  EXPECT_EQ(unpack.Warnings,
            std::vector<std::string>{"TSUMW24.010 of b.zip was skipped: a.zip already gave a file of that name."});
}

TEST_F(DeliveryUnpackerTest, CancelAndFailuresStopTheUnpack) {
  Write(Zips + "a.txt", "a");
  Write(Zips + "b.txt", "b");
  std::vector<std::string> shown;
  try {
    UnpackDelivery(Zips, {"a.txt", "b.txt"}, Extract, [&](int position, int maximum, const std::string& text) {
      shown.push_back(std::to_string(position) + "/" + std::to_string(maximum) + " " + text);
      // Returning false cancels. Positions start at 1, so the first file goes through and the call
      // for the second one stops the unpack.
      return position < 2;
    });
    ADD_FAILURE() << "not cancelled";
  } catch (const EUnpackCancelled& cancelled) {
    EXPECT_STREQ(cancelled.what(), "Operation cancelled");
  }
  // The second text is present because the callback runs before the cancel takes effect.
  EXPECT_EQ(shown, (std::vector<std::string>{"1/2 Copying a.txt", "2/2 Copying b.txt"}));

  Write(Zips + "broken.zip", "not an archive");
  try {
    UnpackDelivery(Zips, {"broken.zip"}, Extract, {});
    ADD_FAILURE() << "a broken archive unpacked";
  } catch (const EZipError& error) {
    // The message must name the archive, so that the user can tell which file of a delivery is
    // broken.
    EXPECT_NE(std::string(error.what()).find("broken.zip"), std::string::npos) << error.what();
  }
  EXPECT_ANY_THROW(UnpackDelivery(Zips, {"missing.txt"}, Extract, {}));
}

}  // namespace
