/*
 * Alternates short waits with dispatching on the calling thread until the condition holds or time
 * runs out.
 */
#include "ground/dbtesting/dispatch_until.h"

namespace db::testing {

bool DispatchUntil(EventDispatcher& dispatcher, std::chrono::milliseconds limit, const std::function<bool()>& done) {
  const auto until = EventDispatcher::Clock::now() + limit;
  while (!done() && EventDispatcher::Clock::now() < until) {
    dispatcher.WaitForPending(std::chrono::milliseconds(20));
    dispatcher.DispatchPending();
  }
  // Asked once more, since the last dispatch may have met it just as the limit passed.
  return done();
}

}  // namespace db::testing
