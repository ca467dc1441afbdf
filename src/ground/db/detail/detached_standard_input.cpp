/*
 * Counts the live holders under a mutex and redirects descriptor 0 only for the first, restoring
 * it after the last, so overlapping holders in several threads share one redirection.
 */
#include "ground/db/detail/detached_standard_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <mutex>

namespace db::detail {

namespace {

std::mutex detachedInputMutex;
int detachedInputHolders = 0;
int savedStandardInput = -1;  // -1: standard input was closed or is not ours to put back

}  // namespace

DetachedStandardInput::DetachedStandardInput() {
  std::lock_guard lock(detachedInputMutex);
  if (detachedInputHolders++ > 0) return;
  // The copy gets a number of at least 3, clear of the standard descriptors, and is not inherited
  // by programs this process executes.
  savedStandardInput = fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 3);
  const int empty = open("/dev/null", O_RDONLY | O_CLOEXEC);
  if (empty < 0) return;
  dup2(empty, STDIN_FILENO);
  close(empty);
}

DetachedStandardInput::~DetachedStandardInput() {
  std::lock_guard lock(detachedInputMutex);
  if (--detachedInputHolders > 0) return;
  if (savedStandardInput < 0) return;
  dup2(savedStandardInput, STDIN_FILENO);
  close(savedStandardInput);
  savedStandardInput = -1;
}

}  // namespace db::detail
