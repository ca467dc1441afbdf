/*
 * Exercises the unpacking of a delivery, a set of plain files and zip archives, into one flat
 * working folder under an extract folder. The tests build real files and archives in a temporary
 * folder, run the unpack, and compare the names, bytes and warnings it leaves. A second unpack
 * into the same extract folder replaces what the first made, and must refuse when it finds
 * something else there. Refusals are checked for their message and for what they leave untouched.
 */
#include "importexport/rules/zipextract/delivery_unpacker.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

#include "foundation/services/files/file_errors.h"
#include "ground/dbtesting/temp_folder.h"
#include "platform/zip/zip_archive.h"

namespace {

namespace fs = std::filesystem;

class DeliveryUnpackerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Zips = Temp.Path() + "/zips/";
    Extract = Temp.Path() + "/extract/";
    fs::create_directories(Zips);
    fs::create_directories(Extract);
  }
  static void Write(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
  // A file that cannot be opened reads as an empty string, so a comparison with non-empty text
  // also proves that the file exists.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
  }
  // An archive whose entries carry the names given, folders and all.
  void Archive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    int error = 0;
    zip_t* archive = zip_open((Zips + name).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(archive, nullptr);
    for (const auto& [entry, text] : entries) {
      // The last argument 0 leaves the text with the caller: libzip neither copies nor frees it
      // and reads it as late as zip_close, so the entries must live until then.
      zip_source_t* source = zip_source_buffer(archive, text.data(), text.size(), 0);
      ASSERT_GE(zip_file_add(archive, entry.c_str(), source, ZIP_FL_ENC_RAW), 0) << entry;
    }
    ASSERT_EQ(zip_close(archive), 0);
  }
  // Folders are listed as well as files, by their path below the folder. The walk's order is
  // unspecified, hence the sort.
  std::vector<std::string> Listed(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
      names.push_back(fs::relative(entry.path(), folder).string());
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
  SplitZipLocation(" /data/import/*.zip;*.txt ", folder, mask);
  EXPECT_EQ(folder + "|" + mask, "/data/import/|*.zip;*.txt");
  // A star alone does not make the last part a mask: this location comes back whole as the folder,
  // with an empty mask.
  SplitZipLocation("/data/import*", folder, mask);
  EXPECT_EQ(folder + "|" + mask, "/data/import*|");

  for (const char* name : {"W24-U010.zip", "notes.TXT", "roll.dat", "old.zip", "TRAMST"}) Write(Zips + name, "x");
  // notes.TXT matches *.txt, so case does not count in a mask. The result is sorted as one list,
  // capitals before small letters, not mask by mask: notes.TXT stands between the two archives.
  EXPECT_EQ(DeliveryFiles(Zips, "*.zip;*.txt"), (std::vector<std::string>{"W24-U010.zip", "notes.TXT", "old.zip"}));
  EXPECT_EQ(DeliveryFiles(Zips, "").size(), 5u) << "without a mask every file, one without an extension too";

  const std::string upperZips = Temp.Path() + "/ZIPS/";
  fs::create_directories(upperZips);
  struct Case {
    std::string extract;
    std::string zip;
    const char* message;
  };
  // An empty message means that the folders pass. The case before the last gives the same folder
  // once with and once without its closing slash, which must still count as one folder.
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
  // Each entry is cut to its last name part: ../evil.txt becomes evil.txt and /abs/x.txt becomes
  // x.txt. dir/ is a folder entry and gives neither a file nor a warning, while sub/.. is skipped
  // with one.
  Archive("W24-U010.zip",
          {{"../evil.txt", "1"}, {"/abs/x.txt", "2"}, {"sub/TSUMW24.010", "tsum"}, {"dir/", ""}, {"sub/..", "3"}});
  Write(Zips + "TDETW24.010", "tdet");
  const TDeliveryUnpack unpack = UnpackDelivery(Zips, {"TDETW24.010", "W24-U010.zip"}, Extract, {});
  EXPECT_EQ(unpack.WorkFolder, Extract + "delivery/");
  EXPECT_EQ(Listed(Extract),
            (std::vector<std::string>{".qv-delivery", "delivery", "delivery/TDETW24.010", "delivery/TSUMW24.010",
                                      "delivery/evil.txt", "delivery/x.txt", "keep.txt"}));
  EXPECT_EQ(Read(unpack.WorkFolder + "TSUMW24.010"), "tsum");
  // Taken literally, ../evil.txt would land in the extract folder when joined to the working
  // folder, which the listing above would show, or here when joined to the extract folder.
  EXPECT_FALSE(fs::exists(Temp.Path() + "/evil.txt"));
  EXPECT_EQ(unpack.Warnings,
            std::vector<std::string>{"The entry \"sub/..\" of W24-U010.zip was skipped: it names no file."});

  // A second unpack replaces what the first put there, and only that.
  UnpackDelivery(Zips, {"TDETW24.010"}, Extract, {});
  EXPECT_EQ(Listed(unpack.WorkFolder), std::vector<std::string>{"TDETW24.010"});
  EXPECT_EQ(Read(Extract + "keep.txt"), "the clerk's own file");
}

TEST_F(DeliveryUnpackerTest, ANameGivenTwiceIsSkippedWithAWarningNamingBoth) {
  Archive("a.zip", {{"TSUMW24.010", "first"}});
  Archive("b.zip", {{"TSUMW24.010", "second"}});
  // The order of the list decides: a.zip comes first, so its text stays and b.zip's is reported.
  const TDeliveryUnpack unpack = UnpackDelivery(Zips, {"a.zip", "b.zip"}, Extract, {});
  EXPECT_EQ(Read(unpack.WorkFolder + "TSUMW24.010"), "first");
  EXPECT_EQ(unpack.Warnings,
            std::vector<std::string>{"TSUMW24.010 of b.zip was skipped: a.zip already gave a file of that name."});
}

// A name with a line break would break the list of what the unpack made,
// and with it every later unpack: such entries and files are skipped.
TEST_F(DeliveryUnpackerTest, NamesHoldingControlCharactersAreSkippedAndTheNextUnpackWorks) {
  Archive("roll.zip", {{"TSUMW24.010", "summary"}, {"EVIL\nNAME", "x"}, {"TAB\tNAME", "y"}, {"TDETW24.010", "levies"}});
  Write(Zips + "NOTE\rTXT", "z");
  const TDeliveryUnpack first = UnpackDelivery(Zips, {"NOTE\rTXT", "roll.zip"}, Extract, {});
  EXPECT_EQ(Listed(first.WorkFolder), (std::vector<std::string>{"TDETW24.010", "TSUMW24.010"}));
  // The warnings follow the order of the files and entries, and show a question mark for the
  // control character, so each stays on one line.
  EXPECT_EQ(first.Warnings,
            (std::vector<std::string>{
                "The file \"NOTE?TXT\" was skipped: its name holds a control character.",
                "The entry \"EVIL?NAME\" of roll.zip was skipped: its name holds a control character.",
                "The entry \"TAB?NAME\" of roll.zip was skipped: its name holds a control character."}));

  // This unpack has to clear TDETW24.010 and TSUMW24.010, so it must still be able to tell what
  // the first one made.
  Archive("next.zip", {{"LEGALW24.010", "legal"}});
  const TDeliveryUnpack next = UnpackDelivery(Zips, {"next.zip"}, Extract, {});
  EXPECT_EQ(Listed(next.WorkFolder), std::vector<std::string>{"LEGALW24.010"});
  EXPECT_TRUE(next.Warnings.empty());
}

TEST_F(DeliveryUnpackerTest, CancelAndFailuresStopTheUnpack) {
  Write(Zips + "a.txt", "a");
  Write(Zips + "b.txt", "b");
  std::vector<std::string> shown;
  try {
    UnpackDelivery(Zips, {"a.txt", "b.txt"}, Extract, [&](int position, int maximum, const std::string& text) {
      shown.push_back(std::to_string(position) + "/" + std::to_string(maximum) + " " + text);
      // False cancels: position counts from 1, so the call for a.txt gives 1 < 2 and goes on, and
      // the call for b.txt gives 2 < 2 and stops. The text is stored first, so the cancelled step
      // is still in the list.
      return position < 2;
    });
    ADD_FAILURE() << "not cancelled";
  } catch (const EUnpackCancelled& cancelled) {
    EXPECT_STREQ(cancelled.what(), "Operation cancelled");
  }
  EXPECT_EQ(shown, (std::vector<std::string>{"1/2 Copying a.txt", "2/2 Copying b.txt"}));

  Write(Zips + "broken.zip", "not an archive");
  try {
    UnpackDelivery(Zips, {"broken.zip"}, Extract, {});
    ADD_FAILURE() << "a broken archive unpacked";
  } catch (const EZipError& error) {
    EXPECT_NE(std::string(error.what()).find("broken.zip"), std::string::npos) << error.what();
  }
  EXPECT_ANY_THROW(UnpackDelivery(Zips, {"missing.txt"}, Extract, {}));
}

}  // namespace

namespace {

// A folder's files and their bytes, to show that nothing in it changed.
std::map<std::string, std::string> Contents(const std::string& folder) {
  std::map<std::string, std::string> files;
  std::error_code error;
  for (const auto& entry : fs::recursive_directory_iterator(folder, error)) {
    // The walk does not enter links to folders, and such a link is no regular file, so linked
    // files appear just under their real path. Empty folders leave no trace in the map.
    if (!entry.is_regular_file()) continue;
    std::ifstream file(entry.path(), std::ios::binary);
    files[fs::relative(entry.path(), folder).string()] = std::string(std::istreambuf_iterator<char>(file), {});
  }
  return files;
}

// Each way an unpack could remove what it did not make is refused before
// anything is touched, with its message: the clerk's files stay, and so
// does the folder a link points to.
TEST_F(DeliveryUnpackerTest, WhatTheUnpackDidNotMakeIsNeverRemoved) {
  const std::string work = DeliveryWorkFolder(Extract);
  const std::string outside = Temp.Path() + "/outside/";
  struct Case {
    const char* name;
    std::function<void()> arrange;
    std::string zipFolder;
    std::string message;
  };
  const std::string inWork = "The File Location lies in the folder " + work + ", which every unpack replaces.";
  const Case cases[] = {
      {"the File Location is last run's folder",
       [&] {
         fs::create_directories(work);
         Write(work + "TSUMW24.010", "tsum");
         Archive("good.zip", {{"TDETW24.010", "tdet"}});
         fs::copy_file(Zips + "good.zip", work + "good.zip");
       },
       work, inWork},
      {"the File Location lies inside it",
       [&] {
         fs::create_directories(work + "sub");
         Write(work + "sub/TSUMW24.010", "tsum");
       },
       work + "sub/", inWork},
      {"the clerk's own file in the working folder",
       [&] {
         fs::create_directories(work);
         Write(work + "mine.txt", "the clerk's");
       },
       Zips, "The folder " + work + " holds mine.txt, which an unpack did not put there"},
      {"the working folder is a link",
       [&] {
         fs::create_directories(outside);
         Write(outside + "precious.txt", "kept");
         // The closing slash is cut off because the link itself is to carry the working folder's
         // name.
         fs::create_directory_symlink(outside, work.substr(0, work.size() - 1));
       },
       Zips, "The unpack's folder " + work + " is not a folder the unpack made"},
  };
  Write(Zips + "a.txt", "a");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Extract);
    fs::remove_all(outside);
    fs::create_directories(Extract);
    c.arrange();
    // Taken after the case is arranged and over the whole temporary folder, so changes in the zip
    // folder or behind the link would show too.
    const auto before = Contents(Temp.Path());
    // The case's name selects this check: a case whose name lacks "File Location" skips it. The
    // message is compared up to the length expected, so it may go on after that.
    if (std::string(c.name).find("File Location") != std::string::npos) {
      EXPECT_EQ(CheckDeliveryFolders(Extract, c.zipFolder).substr(0, inWork.size()), inWork);
    }
    try {
      // For the first two cases a.txt is not in the location given, so the refusal must come
      // before the missing file is noticed.
      UnpackDelivery(c.zipFolder, {"a.txt"}, Extract, {});
      ADD_FAILURE() << "unpacked";
    } catch (const EQorFileError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
    }
    EXPECT_EQ(Contents(Temp.Path()), before);
  }
}

// A delivery beyond a limit is refused with its message before anything is
// written; the last delivery stays.
TEST_F(DeliveryUnpackerTest, ADeliveryBeyondTheLimitsIsRefusedAndTheLastOneStays) {
  Write(Zips + "TSUMW24.010", "last delivery");
  UnpackDelivery(Zips, {"TSUMW24.010"}, Extract, {});
  // 300 MB of zeros pack into about 300 KB.
  const std::string zeros = Temp.Path() + "/TDETW24.010";
  // The comma makes the stream first, which creates the empty file resize_file needs, and then
  // passes the path. The size is 300 times 2^20 bytes.
  fs::resize_file((std::ofstream(zeros), zeros), uint64_t(300) << 20);
  TZipArchive::Create(Zips + "bomb.zip", {zeros});
  fs::remove(zeros);
  // The archive itself stays under 1 MB, so a check of its packed size would not be what refuses
  // it below.
  ASSERT_LT(fs::file_size(Zips + "bomb.zip"), uint64_t(1) << 20);
  Archive("two.zip", {{"a", "1"}, {"b", "2"}});

  TUnpackLimits fewFiles;
  fewFiles.MaxFiles = 2;
  TUnpackLimits small;
  small.MaxBytes = 4;
  TUnpackLimits fullDisk;
  // Answers 10 MB for whatever path is asked, so the result does not depend on the machine's disk.
  fullDisk.FreeSpace = [](const std::string&) { return uint64_t(10) << 20; };
  struct Case {
    std::vector<std::string> files;
    TUnpackLimits limits;
    std::string message;
  };
  // Two entries of two.zip and one plain file make 3, over the limit of 2. "last delivery" has 13
  // bytes, over the limit of 4. Those 13 bytes would fit in 10 MB, so the disk check must ask for
  // room beyond the files themselves.
  const Case cases[] = {
      {{"bomb.zip"}, {}, "Unable to unzip bomb.zip: it would unpack to 300 MB, "},
      {{"two.zip", "TSUMW24.010"}, fewFiles, "The delivery holds 3 files, more than the 2 an unpack takes."},
      {{"TSUMW24.010"}, small, "The delivery would unpack to 13 bytes, more than the 4 bytes an unpack takes."},
      {{"TSUMW24.010"},
       fullDisk,
       "The delivery would unpack to 13 bytes, but the disk of " + Extract + " has only 10 MB free."},
  };
  for (const Case& c : cases) {
    try {
      UnpackDelivery(Zips, c.files, Extract, {}, c.limits);
      ADD_FAILURE() << c.message;
    } catch (const EQorFileError& error) {
      EXPECT_EQ(std::string(error.what()).substr(0, c.message.size()), c.message);
    }
    // Checked after each case, so a refusal that had already cleared or half filled the working
    // folder would fail here.
    EXPECT_EQ(Listed(Extract), (std::vector<std::string>{".qv-delivery", "delivery", "delivery/TSUMW24.010"}));
  }
}

}  // namespace
