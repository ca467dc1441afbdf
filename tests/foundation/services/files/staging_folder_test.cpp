#include "foundation/services/files/staging_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "foundation/services/files/staged_file.h"
#include "support/foundation/services/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// A staging folder is private, outlives no run, and is removed by the next
// run when its own run was killed, but never while its run lasts; nothing
// that merely looks like one is touched.
TEST(StagingFolderTest, OnlyTheFoldersOfEndedRunsAreRemoved) {
  TempFolder place;
  const std::string folder = place.Path() + "/";
  std::string path;
  {
    TStagingFolder running(folder);
    path = running.Path();
    struct stat info {};
    ASSERT_EQ(stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    std::ofstream(running.File("TSUM.WEB")) << "partial";
    // Another run beside it leaves it alone.
    TStagingFolder other(folder);
    EXPECT_TRUE(fs::exists(path + "TSUM.WEB"));
    EXPECT_EQ(TStagingFolder::RemoveLeftovers(folder), 0);
  }
  EXPECT_FALSE(fs::exists(path));

  // A killed run's folder holds no lock.
  fs::create_directory(folder + ".qv-staging-abcdef");
  std::ofstream(folder + ".qv-staging-abcdef/TDET.WEB") << "partial";
  // Names a staging folder never has, and a link, stay.
  fs::create_directory(folder + ".qv-staging-abc");
  fs::create_directories(folder + "outside");
  std::ofstream(folder + "outside/keep.txt") << "kept";
  fs::create_directory_symlink(folder + "outside", folder + ".qv-staging-linked");
  EXPECT_EQ(TStagingFolder::RemoveLeftovers(folder), 1);
  EXPECT_FALSE(fs::exists(folder + ".qv-staging-abcdef"));
  EXPECT_TRUE(fs::exists(folder + ".qv-staging-abc"));
  EXPECT_TRUE(fs::exists(folder + "outside/keep.txt"));
}

// A staged file keeps the target's mode, or the one set; the set is put in
// place only by CommitAll, and a set not committed changes nothing.
TEST(StagingFolderTest, StagedFilesTakeTheirModeAndASetGoesWholeOrNotAtAll) {
  TempFolder place;
  const std::string target = place.Path() + "/EXP-STAT.WEB";
  std::ofstream(target) << "old";
  fs::permissions(target, fs::perms(0640));
  {
    TStagedFile file(target);
    file.Stream() << "new";
    file.Commit();
  }
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms(0640));
  {
    TStagedFile file(target);
    file.SetMode(0600);
    file.Commit();
  }
  EXPECT_EQ(fs::status(target).permissions() & fs::perms::mask, fs::perms(0600));

  {
    TStagedFileSet set(place.Path());
    std::ofstream(set.Stage("TSUM.WEB")) << "never";
  }
  EXPECT_FALSE(fs::exists(place.Path() + "/TSUM.WEB"));
  TStagedFileSet set(place.Path());
  std::ofstream(set.Stage("TSUM.WEB")) << "tsum";
  std::ofstream(set.Stage("TDET.WEB")) << "tdet";
  EXPECT_FALSE(fs::exists(place.Path() + "/TSUM.WEB"));
  set.CommitAll();
  std::ifstream tdet(place.Path() + "/TDET.WEB");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(tdet), {}), "tdet");
}

// Runs that stage in the same place at once (threads or programs) each
// remove leftovers first: none removes a folder another has just made.
TEST(StagingFolderTest, RunsStagingAtOnceKeepEachOthersFolders) {
  TempFolder place;
  const std::string folder = place.Path() + "/";
  std::vector<int> lost(8, 0);
  std::vector<std::thread> runs;
  for (size_t run = 0; run < lost.size(); ++run)
    runs.emplace_back([&folder, &lost, run] {
      for (int round = 0; round < 200; ++round) {
        TStagingFolder staging(folder);
        std::ofstream file(staging.File("container"));
        if (!(file << "written")) ++lost[run];
      }
    });
  for (std::thread& run : runs) run.join();
  EXPECT_EQ(lost, std::vector<int>(lost.size(), 0));
  EXPECT_TRUE(fs::is_empty(folder));
}

}  // namespace
