#include "ground/db/engine_file_claim.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The kernel's list of locks with a database (inode 100 on device fe:00)
// open in this process (42), in a program sharing this engine's lock folder
// (4000, its lock table inode 501 there) and in a server (6874, whose lock
// table 900 lies in its own folder).
constexpr const char* Locks =
    "1: FLOCK  ADVISORY  READ 6874 fe:00:100 0 EOF\n"
    "2: FLOCK  ADVISORY  READ 6874 fe:00:900 0 EOF\n"
    "3: FLOCK  ADVISORY  READ 4000 fe:00:100 0 EOF\n"
    "4: FLOCK  ADVISORY  READ 4000 fe:00:501 0 EOF\n"
    "5: POSIX  ADVISORY  READ 4000 fe:00:777 1 1\n"
    "6: FLOCK  ADVISORY  READ 42 fe:00:100 0 EOF\n"
    "7: FLOCK  ADVISORY  WRITE 5000 8:1:100 0 EOF\n"
    "8: -> FLOCK  ADVISORY  WRITE 5100 fe:00:100 0 EOF\n"
    "9: OFDLCK ADVISORY  READ 5200 fe:00:100 0 EOF\n"
    "10: FLOCK  ADVISORY  READ 5200 fe:00:501 0 EOF\n";

TEST(EngineFileClaimTest, AnEngineWithTheDatabaseOpenAndNoLockInThisLockFolderIsAnother) {
  struct Case {
    const char* name;
    unsigned long long database;
    std::set<unsigned long long> lockFolder;
    std::vector<int> others;
  };
  const Case cases[] = {
      {"the server's engine; the sharing programs, this one, the waiter and the other disk's file are not",
       100,
       {501},
       {6874}},
      {"no lock folder file known: every other holder", 100, {}, {4000, 5200, 6874}},
      {"a server sharing this lock folder", 100, {501, 900}, {}},
      {"a database nobody else has open", 101, {501}, {}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(db::OtherEngineProcesses(Locks, {0xfe, 0, c.database}, c.lockFolder, 42), c.others) << c.name;
}

}  // namespace
