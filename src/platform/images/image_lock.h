#pragma once

#include <functional>
#include <string>

class TQorPooledSemaphore;

// The lock that serialises numbering and writing image files among every
// program sharing an image folder: one pooled semaphore of size 1 per thread
// (only the main thread uses it), its pool first in the common documents
// folder.
TQorPooledSemaphore& ImageLock();

// Runs Step holding the image lock with its pool in ImageFolder. A step
// nested in another runs under the lock already held. When the lock cannot be
// taken, or a semaphore error arises inside, raises EQorPooledSemaphoreError
// "Could not lock file for copy, please ensure that the default image path is
// configured to a legal path in setup."; other errors pass unchanged.
void RunUnderImageLock(const std::string& imageFolder, const std::function<void()>& step);
