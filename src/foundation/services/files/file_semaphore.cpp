#include "foundation/services/files/file_semaphore.h"

#include <fcntl.h>
#include <sched.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kPoolLockTries = 999;
constexpr useconds_t kBusyPoolWaitMicroseconds = 1000;

// Opens File and takes a write lock on the whole of it without waiting.
// Answers the open descriptor, or -1 when the file cannot be opened or another
// holder has it (then Busy, when given, is set). A file that was removed (or
// replaced) between the open and the lock is not taken: its holder deleted it
// while still holding it.
int TakeFile(const std::string& file, bool create, bool* busy = nullptr) {
  const int flags = O_RDWR | O_CLOEXEC | (create ? O_CREAT : 0);
  const int fd = open(file.c_str(), flags, 0666);
  if (fd < 0) return -1;
  struct flock lock {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  struct stat opened {};
  struct stat named {};
  if (fcntl(fd, F_OFD_SETLK, &lock) != 0 || fstat(fd, &opened) != 0 || stat(file.c_str(), &named) != 0 ||
      opened.st_dev != named.st_dev || opened.st_ino != named.st_ino) {
    close(fd);
    if (busy) *busy = true;
    return -1;
  }
  // Whoever uses the shared folder must be able to take the file after us,
  // also when we leave it behind; a file of someone else's stays as it is.
  fchmod(fd, 0666);
  return fd;
}

// Removes a file taken with TakeFile. It is unlinked while still locked, so
// that no one can take the old file in between.
void DeleteTakenFile(const std::string& file, int fd) {
  unlink(file.c_str());
  close(fd);
}

// Unlocks the pool when the scope ends, also on an error.
class PoolLockScope {
 public:
  explicit PoolLockScope(TQorPooledSemaphore& semaphore) : semaphore_(semaphore) { semaphore_.LockPool(); }
  ~PoolLockScope() { semaphore_.UnlockPool(); }
  PoolLockScope(const PoolLockScope&) = delete;
  PoolLockScope& operator=(const PoolLockScope&) = delete;

 private:
  TQorPooledSemaphore& semaphore_;
};

}  // namespace

TQorPooledSemaphore::~TQorPooledSemaphore() {
  try {
    Relinquish();
  } catch (const EQorPooledSemaphoreError&) {
    // The semaphore itself is given up already; only the clean-up failed.
  }
  while (lockDepth_ > 0) UnlockPool();
}

void TQorPooledSemaphore::SetPoolFolder(const std::string& folder) {
  std::string stripped = folder;
  if (!stripped.empty() && stripped.back() == '/') stripped.pop_back();
  if (stripped == poolFolder_) return;
  try {
    Relinquish();
  } catch (const EQorPooledSemaphoreError&) {
    // The held semaphore is given up even when the pool cannot be cleaned.
  }
  poolFolder_ = stripped;
}

std::string TQorPooledSemaphore::SemFile(int index) const {
  return poolFolder_ + "/SEMFIL" + std::to_string(index) + ".NET";
}

void TQorPooledSemaphore::LockPool() {
  for (int tries = 0; poolLock_ < 0 && tries < kPoolLockTries; ++tries) {
    bool busy = false;
    poolLock_ = TakeFile(SemFile(0), true, &busy);
    if (poolLock_ >= 0) break;
    // A try costs microseconds here, so a pool held by a process that lost the
    // processor would outlast the tries of mere yields: a held pool is waited
    // for a millisecond a try (a second in all); a folder that cannot be used
    // is given up after the tries alone.
    if (busy) {
      usleep(kBusyPoolWaitMicroseconds);
    } else {
      sched_yield();
    }
  }
  if (poolLock_ < 0) throw EQorPooledSemaphoreError("LockPool: Unable to acquire pool semaphore.");
  ++lockDepth_;
}

void TQorPooledSemaphore::UnlockPool() {
  if (lockDepth_ <= 0) return;
  --lockDepth_;
  if (lockDepth_ == 0 && poolLock_ >= 0) {
    DeleteTakenFile(SemFile(0), poolLock_);
    poolLock_ = -1;
  }
}

void TQorPooledSemaphore::CloseHeld() {
  if (held_ < 0) return;
  close(held_);
  held_ = -1;
}

void TQorPooledSemaphore::Relinquish() {
  // Our own semaphore needs no pool lock to be given up; giving it up first
  // means a pool that cannot be locked never leaves it held.
  CloseHeld();
  PoolLockScope pool(*this);
  for (int index = 1; index <= poolSize_; ++index) {
    const std::string file = SemFile(index);
    const int fd = TakeFile(file, false);
    if (fd >= 0) DeleteTakenFile(file, fd);
  }
}

void TQorPooledSemaphore::Acquire() {
  PoolLockScope pool(*this);
  Relinquish();
  for (int index = 1; index <= poolSize_ && held_ < 0; ++index) held_ = TakeFile(SemFile(index), true);
  if (held_ < 0) throw EQorPooledSemaphoreError("Acquire: Unable to acquire semaphore.");
}
