#include "platform/images/image_lock.h"

#include "foundation/files/file_semaphore.h"
#include "foundation/files/system_info.h"

namespace {

constexpr const char* kCouldNotLock =
    "Could not lock file for copy, please ensure that the default image path is configured to a legal path in "
    "setup.";

struct ThreadImageLock {
  ThreadImageLock() {
    semaphore.SetPoolSize(1);
    semaphore.SetPoolFolder(CommonDocumentsFolderPath());
  }
  TQorPooledSemaphore semaphore;
};

}  // namespace

TQorPooledSemaphore& ImageLock() {
  thread_local ThreadImageLock lock;
  return lock.semaphore;
}

void RunUnderImageLock(const std::string& imageFolder, const std::function<void()>& step) {
  TQorPooledSemaphore& lock = ImageLock();
  if (lock.IsAcquired()) {
    step();
    return;
  }
  // The semaphore files lie in the shared image folder, which must be a
  // full path: a relative one would lock (and write) wherever the program runs.
  if (!imageFolder.starts_with('/')) throw EQorPooledSemaphoreError(kCouldNotLock);
  try {
    lock.SetPoolFolder(imageFolder);
    lock.Acquire();
  } catch (const EQorPooledSemaphoreError&) {
    throw EQorPooledSemaphoreError(kCouldNotLock);
  }
  // The held semaphore is always given up; a failure to remove its file
  // afterwards must not hide the step's own outcome.
  auto release = [&lock] {
    try {
      lock.Relinquish();
    } catch (const EQorPooledSemaphoreError&) {
    }
  };
  try {
    step();
  } catch (const EQorPooledSemaphoreError&) {
    release();
    throw EQorPooledSemaphoreError(kCouldNotLock);
  } catch (...) {
    release();
    throw;
  }
  release();
}
