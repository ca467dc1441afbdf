#pragma once

#include <stdexcept>
#include <string>

// Every failure of a pooled semaphore.
class EQorPooledSemaphoreError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A lock between processes, and between computers that share a folder, built
// from files in that folder: "SEMFIL0.NET" guards the pool, "SEMFIL1.NET" to
// "SEMFILn.NET" (n = PoolSize) are the semaphores. Holding a file means holding
// a write lock on it (an fcntl lock of the open file, so two objects of one
// process exclude each other as two processes do); a lock dies with its
// process, so a file left behind by a crash blocks nobody and is removed by the
// next Acquire or Relinquish.
class TQorPooledSemaphore {
 public:
  TQorPooledSemaphore() = default;
  ~TQorPooledSemaphore();
  TQorPooledSemaphore(const TQorPooledSemaphore&) = delete;
  TQorPooledSemaphore& operator=(const TQorPooledSemaphore&) = delete;

  // The folder of the semaphore files, without a trailing "/".
  const std::string& PoolFolder() const { return poolFolder_; }
  // Stores Folder less one trailing "/". A different folder first gives up
  // whatever is held (errors of the clean-up are ignored).
  void SetPoolFolder(const std::string& folder);

  int PoolSize() const { return poolSize_; }
  void SetPoolSize(int size) { poolSize_ = size; }

  // Takes the first free semaphore of the pool, after giving up the one held.
  // Raises "Acquire: Unable to acquire semaphore." at once when all are held.
  void Acquire();
  // Gives up the semaphore held, then removes every semaphore file that no one
  // holds.
  void Relinquish();

  // Takes the pool lock, trying up to 999 times (a pool held by another is
  // waited for about a second); calls nest. Raises
  // "LockPool: Unable to acquire pool semaphore." when it cannot be taken.
  void LockPool();
  // Ends one LockPool; the outermost one releases and removes the pool file.
  void UnlockPool();

  // The file of semaphore Index; 0 is the pool lock.
  std::string SemFile(int index) const;

  bool IsAcquired() const { return held_ >= 0; }

 private:
  void CloseHeld();

  std::string poolFolder_ = ".";
  int poolSize_ = 0;
  int held_ = -1;
  int poolLock_ = -1;
  int lockDepth_ = 0;
};
