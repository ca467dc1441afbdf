/*
 * Checks a pool of numbered semaphore files that limits how many holders, in one or several
 * processes, can work at once. Acquire() takes a free number from 1 up to the pool size, and
 * SEMFIL0.NET serves as the lock on the pool itself. Several objects over one temporary folder
 * play the competing users, and forked child processes show that the limit holds between processes
 * too. The files left in the folder are checked as well, since they should disappear when nobody
 * holds them.
 */
#include "foundation/services/files/file_semaphore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/foundation/services/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The semaphore files present in Folder, in name order.
std::vector<std::string> SemaphoreFiles(const TempFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder.Path())) {
    const std::string name = entry.path().filename().string();
    // The prefix keeps other files in the pool folder, such as turns.log, out of the comparison.
    if (name.starts_with("SEMFIL")) names.push_back(name);
  }
  // directory_iterator promises no order, so the names are sorted before they are compared with
  // fixed lists.
  std::sort(names.begin(), names.end());
  return names;
}

class PooledSemaphoreTest : public testing::Test {
 protected:
  // A semaphore over the test folder with a pool of Size.
  void Prepare(TQorPooledSemaphore& semaphore, int size) const {
    semaphore.SetPoolFolder(pool_.Path());
    semaphore.SetPoolSize(size);
  }

  TempFolder pool_;
};

// Runs Body in a child process and answers its id; the child ends with exit
// code 0 when Body returns normally and 1 when it raises.
pid_t RunChild(const std::function<void()>& body) {
  const pid_t pid = fork();
  if (pid == 0) {
    // The child runs this branch and never returns to the test. Exceptions are caught here because
    // they must not unwind into the child's copy of the test runner.
    int code = 0;
    try {
      body();
    } catch (...) {
      code = 1;
    }
    // _exit skips exit handlers and the flushing of stdio buffers copied from the parent. The
    // body's own objects are already destroyed by then, so a semaphore it held has been given up.
    _exit(code);
  }
  // A failed fork gives -1, which is why callers check that the id is above 0 before they use it.
  return pid;
}

// Answers -1 when waiting fails or the child was ended by a signal, so that neither is mistaken
// for a real exit code.
int WaitForExitCode(pid_t pid) {
  int status = 0;
  if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
  return WEXITSTATUS(status);
}

void AppendLine(const std::string& file, const std::string& line) {
  // O_APPEND places each write at the current end of the file, so two processes can share one log
  // without overwriting each other. The line and its break go out in a single write.
  const int fd = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
  const std::string text = line + "\n";
  if (fd < 0 || write(fd, text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    throw std::runtime_error("cannot write " + file);
  }
  close(fd);
}

std::vector<std::string> ReadLines(const std::string& file) {
  std::vector<std::string> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(PooledSemaphoreFolder, KeepsTheFolderWithoutOneTrailingSlash) {
  struct Case {
    std::string folder;
    std::string poolFolder;
    std::string poolLockFile;
  };
  const Case cases[] = {
      {"/srv/images", "/srv/images", "/srv/images/SEMFIL0.NET"},
      {"/srv/images/", "/srv/images", "/srv/images/SEMFIL0.NET"},
      {"images", "images", "images/SEMFIL0.NET"},
  };
  for (const auto& c : cases) {
    TQorPooledSemaphore semaphore;
    semaphore.SetPoolFolder(c.folder);
    EXPECT_EQ(semaphore.PoolFolder(), c.poolFolder) << c.folder;
    // Number 0 is the pool lock; its path shows that the folder and the file name are joined by
    // exactly one slash.
    EXPECT_EQ(semaphore.SemFile(0), c.poolLockFile) << c.folder;
  }
  TQorPooledSemaphore fresh;
  EXPECT_EQ(fresh.PoolFolder(), ".");
  EXPECT_EQ(fresh.PoolSize(), 0);
  EXPECT_EQ(fresh.SemFile(3), "./SEMFIL3.NET");
  EXPECT_FALSE(fresh.IsAcquired());
}

TEST_F(PooledSemaphoreTest, HandsOutEachSemaphoreOfThePoolOnce) {
  TQorPooledSemaphore first, second, third;
  Prepare(first, 2);
  Prepare(second, 2);
  Prepare(third, 2);

  first.Acquire();
  second.Acquire();
  EXPECT_TRUE(first.IsAcquired());
  EXPECT_TRUE(second.IsAcquired());
  // Two holders, two files: the numbers are given out from 1, and SEMFIL0.NET is gone again once
  // Acquire() has finished.
  EXPECT_EQ(SemaphoreFiles(pool_), (std::vector<std::string>{"SEMFIL1.NET", "SEMFIL2.NET"}));
  try {
    third.Acquire();
    FAIL() << "a third semaphore from a pool of two";
  } catch (const EQorPooledSemaphoreError& error) {
    EXPECT_STREQ(error.what(), "Acquire: Unable to acquire semaphore.");
  }
  EXPECT_FALSE(third.IsAcquired());

  // Giving one back is enough for the third object, whose earlier failure leaves it usable.
  first.Relinquish();
  EXPECT_FALSE(first.IsAcquired());
  third.Acquire();
  EXPECT_TRUE(third.IsAcquired());

  second.Relinquish();
  third.Relinquish();
  EXPECT_TRUE(SemaphoreFiles(pool_).empty()) << "every file is removed once nobody holds it";
}

TEST_F(PooledSemaphoreTest, EveryUserOfTheFolderCanTakeTheFilesLater) {
  // A mask of 077 would reduce a file created with 0666 to 0600. The check for 0666 therefore
  // shows that the mode does not depend on the mask of whoever creates the file.
  const mode_t oldMask = umask(077);
  TQorPooledSemaphore semaphore;
  Prepare(semaphore, 1);
  semaphore.Acquire();
  // Put back before the assertions, since a failing ASSERT leaves the test at once and would pass
  // the strict mask on to later tests.
  umask(oldMask);
  struct stat info {};
  ASSERT_EQ(stat(semaphore.SemFile(1).c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0666u);
}

TEST_F(PooledSemaphoreTest, AnEmptyPoolOrAMissingFolderCannotBeAcquired) {
  TQorPooledSemaphore empty;
  // With a size of 0 there is no number to hand out, although the folder itself is usable.
  Prepare(empty, 0);
  EXPECT_THROW(empty.Acquire(), EQorPooledSemaphoreError);

  TQorPooledSemaphore missing;
  missing.SetPoolFolder(pool_ / "no/such/folder");
  missing.SetPoolSize(1);
  try {
    missing.Acquire();
    FAIL() << "a pool in a missing folder";
  } catch (const EQorPooledSemaphoreError& error) {
    // The message names LockPool: in a missing folder Acquire() already fails at the pool lock,
    // before it tries a semaphore.
    EXPECT_STREQ(error.what(), "LockPool: Unable to acquire pool semaphore.");
  }
  EXPECT_FALSE(missing.IsAcquired());
}

TEST_F(PooledSemaphoreTest, FilesLeftBehindBlockNobodyAndAreRemoved) {
  // A file alone does not count as a held semaphore. These two have no holder, as after a program
  // that ended without cleaning up.
  WriteTextFile(pool_ / "SEMFIL1.NET", "");
  WriteTextFile(pool_ / "SEMFIL2.NET", "");
  TQorPooledSemaphore semaphore;
  Prepare(semaphore, 2);

  semaphore.Acquire();
  // Acquire() takes over the first leftover file and removes the second, which nobody holds.
  EXPECT_EQ(SemaphoreFiles(pool_), (std::vector<std::string>{"SEMFIL1.NET"}));
  semaphore.Relinquish();
  EXPECT_TRUE(SemaphoreFiles(pool_).empty());
}

TEST_F(PooledSemaphoreTest, PoolLocksNestAndTheOutermostUnlockReleases) {
  TQorPooledSemaphore owner, other;
  Prepare(owner, 1);
  Prepare(other, 1);

  owner.LockPool();
  // The same object may lock again. That adds a level but no second file, and each lock needs its
  // own UnlockPool().
  owner.LockPool();
  EXPECT_EQ(SemaphoreFiles(pool_), (std::vector<std::string>{"SEMFIL0.NET"}));
  try {
    other.LockPool();
    FAIL() << "the pool lock taken twice";
  } catch (const EQorPooledSemaphoreError& error) {
    EXPECT_STREQ(error.what(), "LockPool: Unable to acquire pool semaphore.");
  }
  // Semaphore 1 is free, yet Acquire() fails because it needs the pool lock, which owner still
  // holds.
  EXPECT_THROW(other.Acquire(), EQorPooledSemaphoreError);

  owner.UnlockPool();
  EXPECT_THROW(other.LockPool(), EQorPooledSemaphoreError) << "still held by the outer lock";
  owner.UnlockPool();
  EXPECT_TRUE(SemaphoreFiles(pool_).empty());
  other.Acquire();
  EXPECT_TRUE(other.IsAcquired());
}

TEST_F(PooledSemaphoreTest, AnotherFolderGivesUpTheSemaphoreAndTheSameFolderKeepsIt) {
  TempFolder elsewhere;
  TQorPooledSemaphore semaphore;
  Prepare(semaphore, 1);
  semaphore.Acquire();

  // The path without its trailing slash and the path with it name the same folder, so neither call
  // counts as a change and the semaphore is kept.
  semaphore.SetPoolFolder(pool_.Path().substr(0, pool_.Path().size() - 1));
  semaphore.SetPoolFolder(pool_.Path());
  EXPECT_TRUE(semaphore.IsAcquired());

  // A real change gives the semaphore up first; otherwise its file would stay behind in a folder
  // the object no longer knows.
  semaphore.SetPoolFolder(elsewhere.Path());
  EXPECT_FALSE(semaphore.IsAcquired());
  EXPECT_TRUE(SemaphoreFiles(pool_).empty());
  EXPECT_EQ(semaphore.PoolFolder() + "/", elsewhere.Path());
}

TEST_F(PooledSemaphoreTest, DestroyingTheObjectGivesUpItsSemaphore) {
  {
    TQorPooledSemaphore semaphore;
    Prepare(semaphore, 1);
    semaphore.Acquire();
    // The pool lock is held as well, so the destructor has two files to clear away: SEMFIL1.NET
    // and SEMFIL0.NET.
    semaphore.LockPool();
  }
  EXPECT_TRUE(SemaphoreFiles(pool_).empty());
  TQorPooledSemaphore next;
  Prepare(next, 1);
  EXPECT_NO_THROW(next.Acquire());
}

TEST_F(PooledSemaphoreTest, ASemaphoreOfAnotherProcessIsFreedWhenThatProcessDies) {
  int ready[2];
  // The pipe lets the child report that it holds the semaphore. Without it the parent might try
  // first, succeed, and make the check below fail.
  ASSERT_EQ(pipe(ready), 0);
  const pid_t holder = RunChild([&] {
    TQorPooledSemaphore semaphore;
    Prepare(semaphore, 1);
    semaphore.Acquire();
    if (write(ready[1], "1", 1) != 1) throw std::runtime_error("pipe");
    // Keeps the child alive and holding until it is killed.
    pause();
  });
  ASSERT_GT(holder, 0);
  char signal = 0;
  ASSERT_EQ(read(ready[0], &signal, 1), 1);

  TQorPooledSemaphore semaphore;
  Prepare(semaphore, 1);
  EXPECT_THROW(semaphore.Acquire(), EQorPooledSemaphoreError) << "held by the other process";

  // SIGKILL cannot be caught, so no destructor runs in the child and the hold can end only with
  // the process itself.
  kill(holder, SIGKILL);
  // Waiting makes sure that the child is really gone before the next Acquire().
  waitpid(holder, nullptr, 0);
  close(ready[0]);
  close(ready[1]);
  semaphore.Acquire();
  EXPECT_TRUE(semaphore.IsAcquired());
}

TEST_F(PooledSemaphoreTest, TwoProcessesContendingForOneSemaphoreTakeTurns) {
  constexpr int kRounds = 40;
  const std::string log = pool_ / "turns.log";
  // Run by both children with their own semaphore object. Acquire() does not wait but throws when
  // the semaphore is taken, so the inner loop tries again every 100 microseconds.
  auto contend = [&](const std::string& name) {
    TQorPooledSemaphore semaphore;
    Prepare(semaphore, 1);
    for (int round = 0; round < kRounds; ++round) {
      for (int attempt = 0;; ++attempt) {
        try {
          semaphore.Acquire();
          break;
        } catch (const EQorPooledSemaphoreError&) {
          // After some 100,000 tries, at least ten seconds of sleeping, the error is passed on.
          // The child then ends with code 1 and the test fails instead of hanging.
          if (attempt > 100000) throw;
          usleep(100);
        }
      }
      AppendLine(log, "enter " + name);
      // Holding for a millisecond gives the other process time to get in if the exclusion did not
      // work, which would show as two "enter" lines in a row.
      usleep(1000);
      AppendLine(log, "leave " + name);
      semaphore.Relinquish();
      // Longer than the other side's pause between tries, which gives it a chance to get the
      // semaphore.
      usleep(300);
    }
  };
  const pid_t first = RunChild([&] { contend("A"); });
  const pid_t second = RunChild([&] { contend("B"); });
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(WaitForExitCode(first), 0);
  EXPECT_EQ(WaitForExitCode(second), 0);

  const std::vector<std::string> lines = ReadLines(log);
  // Two processes, 40 rounds and two lines a round make 160 lines.
  ASSERT_EQ(lines.size(), 4u * kRounds);
  int turnsChanged = 0;
  for (size_t i = 0; i < lines.size(); i += 2) {
    // "enter " has six characters, so the rest of the line is the name.
    const std::string name = lines[i].substr(6);
    ASSERT_EQ(lines[i], "enter " + name) << "line " << i;
    ASSERT_EQ(lines[i + 1], "leave " + name) << "nobody enters while another holds the semaphore (line " << i << ")";
    // Compares with the "leave" line of the previous turn. If A finished its rounds before B
    // began, there would be one change; two need at least A, B, A.
    if (i > 0 && lines[i - 1] != "leave " + name) ++turnsChanged;
  }
  EXPECT_GE(turnsChanged, 2) << "the processes take turns rather than one running to its end first";
  EXPECT_TRUE(SemaphoreFiles(pool_).empty());
}

}  // namespace
