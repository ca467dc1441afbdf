#include "platform/images/image_lock.h"

#include "foundation/services/files/file_semaphore.h"
#include "foundation/services/files/system_info.h"
#include "ground/values/qor_constants.h"

namespace {

struct ThreadImageLock {
  ThreadImageLock() {
    semaphore.SetPoolSize(1);
    semaphore.SetPoolFolder(CommonDocumentsFolderPath());
  }
  TQorPooledSemaphore semaphore;
};

// Gives the acquired semaphore up however the step ends; a failure to remove
// its file must not hide the step's own outcome.
struct HeldImageLock {
  TQorPooledSemaphore& lock;
  ~HeldImageLock() {
    try {
      lock.Relinquish();
    } catch (...) {
    }
  }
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
  if (!imageFolder.starts_with('/')) throw EQorPooledSemaphoreError(SImageCopyLockFailed);
  try {
    lock.SetPoolFolder(imageFolder);
    lock.Acquire();
    const HeldImageLock held{lock};
    step();
  } catch (const EQorPooledSemaphoreError&) {
    throw EQorPooledSemaphoreError(SImageCopyLockFailed);
  }
}
