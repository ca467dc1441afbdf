/*
 * Packs, lists and extracts real zip files in a temporary folder, and checks what is left on disk
 * when an operation fails. Archives come from two sources: TZipArchive::Create for the packing
 * tests, and libzip directly where the entry names must be ones such as "../../escape.txt". The
 * failure tests start with a good file already in place and then compare its content and count the
 * folder's entries, so both a damaged target and a leftover temporary file show up.
 */
#include "platform/zip/zip_archive.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/dbtesting/temp_folder.h"

namespace {

class ZipArchiveTest : public ::testing::Test {
 protected:
  // The name may contain folders, which are made on the way. Binary mode keeps CR LF as written.
  std::string Write(const std::string& name, const std::string& bytes) {
    const std::string path = folder_.File(name);
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Opens the archive afresh from disk on each call, so it reports the saved state and not that of
  // an open object.
  std::vector<std::string> Entries(const std::string& archive) {
    TZipArchive zip(archive);
    std::vector<std::string> names;
    for (size_t i = 0; i < zip.Count(); ++i) names.push_back(zip.EntryName(i));
    return names;
  }
  // An archive made by libzip directly, with entry names of our choosing.
  std::string RawArchive(const std::string& name, const std::vector<std::pair<std::string, std::string>>& entries) {
    const std::string path = folder_.File(name);
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // Must iterate by reference: libzip reads the bytes only in zip_close, so they have to outlive
    // this loop. A copy made for each round would be gone by then.
    for (const auto& [entry, bytes] : entries) {
      // A name ending in a slash becomes a folder entry, and its bytes are ignored. Names must not
      // be empty, as back() is undefined on an empty string.
      if (entry.back() == '/') {
        zip_dir_add(archive, entry.c_str(), 0);
        continue;
      }
      // The final 0 tells libzip not to free the buffer, which belongs to the caller's strings.
      zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
      zip_file_add(archive, entry.c_str(), source, 0);
    }
    zip_close(archive);
    return path;
  }

  db::testing::TempFolder folder_;
};

TEST_F(ZipArchiveTest, PacksFilesAtTheRootAtLevelNineAndReadsThemBack) {
  const std::string summary = Write("work/a/TSUMW24.010", std::string(5000, 'S') + "\r\n");
  const std::string detail = Write("work/b/TDETW24.010", "D\r\n");
  const std::string archive = folder_.File("out/W24-U010.zip");
  std::filesystem::create_directories(folder_.File("out"));
  std::vector<int> percents;
  TZipArchive::Create(archive, {summary, detail}, [&percents](int percent) { percents.push_back(percent); });
  ASSERT_FALSE(percents.empty());
  // The number of progress calls is left open; they may repeat a value but not go back.
  EXPECT_TRUE(std::is_sorted(percents.begin(), percents.end()));
  EXPECT_EQ(percents.back(), 100) << "the progress ends complete";

  EXPECT_EQ(Entries(archive), (std::vector<std::string>{"TSUMW24.010", "TDETW24.010"}));
  TZipArchive zip(archive);
  EXPECT_EQ(zip.ReadEntry(0), Read(summary));
  // "D\r\n" is three bytes, so the line end was not converted.
  EXPECT_EQ(zip.EntrySize(1), 3u);
  // The lookup ignores case and gives -1 for a name not found.
  EXPECT_EQ(zip.IndexOfFile("tdetw24.010"), 1);
  EXPECT_EQ(zip.IndexOfFile("LEGAL.010"), -1);
  zip_stat_t stat;
  zip_stat_index(zip_open(archive.c_str(), ZIP_RDONLY, nullptr), 0, 0, &stat);
  EXPECT_EQ(stat.comp_method, ZIP_CM_DEFLATE);
  // The entry holds 5002 bytes, 5000 of them the same letter, so a size under 100 shows that it
  // was really compressed.
  EXPECT_LT(stat.comp_size, 100u);
}

TEST_F(ZipArchiveTest, AFailedPackingKeepsTheEarlierArchive) {
  const std::string archive = folder_.File("W24-U010.zip");
  const std::string one = Write("one/NAMES.010", "first");
  TZipArchive::Create(archive, {one});
  struct Case {
    const char* name;
    std::vector<std::string> files;
  };
  // NAMES.010 and names.010 differ only in case and still count as one name. Both lists begin with
  // a good file, so the fault lies in the second one.
  const Case cases[] = {
      {"two files of one name", {one, Write("two/names.010", "second")}},
      {"a missing file", {one, folder_.File("missing.txt")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_THROW(TZipArchive::Create(archive, c.files), EZipError);
    EXPECT_EQ(Entries(archive), std::vector<std::string>{"NAMES.010"});
  }
  // The three are the archive and the folders "one" and "two".
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 3);  // no temporary left
}

TEST_F(ZipArchiveTest, ExtractsEntriesIntoTheFolderOnly) {
  const std::string archive = RawArchive(
      "roll.zip", {{"inner/", ""}, {"inner/TSUM.010", "summary"}, {"../../escape.txt", "x"}, {"/abs/LEGAL.010", "l"}});
  TZipArchive zip(archive);
  const std::string target = folder_.File("unpacked");
  std::filesystem::create_directories(target);
  EXPECT_TRUE(zip.IsFolder(0));
  EXPECT_THROW(zip.ExtractEntryTo(0, target), EZipError);
  // The entry's own folder "inner" is dropped: only the last part of the name is joined to the
  // target folder. The same rule turns "/abs/LEGAL.010" into LEGAL.010 below.
  EXPECT_EQ(zip.ExtractEntryTo(1, target), target + "/TSUM.010");
  EXPECT_EQ(Read(target + "/TSUM.010"), "summary");
  EXPECT_EQ(zip.ExtractEntryTo(2, target), target + "/escape.txt");
  EXPECT_EQ(zip.ExtractEntryTo(3, target), target + "/LEGAL.010");
  EXPECT_FALSE(std::filesystem::exists(folder_.File("escape.txt")));
}

TEST_F(ZipArchiveTest, ACancelledExtractionLeavesNoFile) {
  const std::string archive = RawArchive("roll.zip", {{"TDET.010", std::string(200000, 'd')}});
  TZipArchive zip(archive);
  const std::string target = Write("TDET.010", "earlier");
  std::vector<uint64_t> seen;
  EXPECT_THROW(zip.ExtractEntry(0, target,
                                [&](uint64_t done, uint64_t total) {
                                  seen.push_back(total);
                                  // Throwing from the progress callback is how a caller cancels.
                                  // The first call comes before all 200000 bytes are done, so it
                                  // throws there and no second call follows, which is why seen
                                  // holds one total.
                                  if (done < total) throw std::runtime_error("Operation cancelled");
                                }),
               std::runtime_error);
  EXPECT_EQ(seen, std::vector<uint64_t>{200000});
  // The target existed before, so the cancelled extraction must not have touched it. The two files
  // counted next are the archive and this one.
  EXPECT_EQ(Read(target), "earlier");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.Path()), {}), 2);
}

TEST_F(ZipArchiveTest, ANonArchiveIsRefused) {
  EXPECT_THROW(TZipArchive(Write("plain.zip", "not a zip")), EZipError);
  EXPECT_THROW(TZipArchive(folder_.File("missing.zip")), EZipError);
}

}  // namespace
