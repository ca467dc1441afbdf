#pragma once

namespace db::detail {

// While one of these lives, the process's standard input reads from
// /dev/null. The embedded engine runs its services inside this process, and
// its restore asks on standard input for another file when a backup ends
// early: with a terminal there it would wait for an answer for ever. The
// first of several at once detaches standard input, the last puts it back.
class DetachedStandardInput {
 public:
  DetachedStandardInput();
  ~DetachedStandardInput();
  DetachedStandardInput(const DetachedStandardInput&) = delete;
  DetachedStandardInput& operator=(const DetachedStandardInput&) = delete;
};

}  // namespace db::detail
