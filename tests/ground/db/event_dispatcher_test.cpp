/*
 * Checks that callbacks, whether posted from another thread or due from a timer, run inside
 * DispatchPending on the thread that calls it. The callbacks write to plain locals without a lock,
 * which works only because of that rule. The timer tests pump the dispatcher through
 * DispatchUntil, with a limit that fails a lost timer instead of hanging.
 */
#include "ground/db/event_dispatcher.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "ground/dbtesting/dispatch_until.h"

namespace db {
namespace {

using namespace std::chrono_literals;

TEST(EventDispatcherTest, WorkPostedOnAnyThreadRunsOnlyWhenTheMainThreadDispatches) {
  EventDispatcher dispatcher;
  std::atomic<int> wakeUps{0};
  // The counter is atomic because the wake-up may run on the posting thread, unlike the posted
  // work.
  dispatcher.SetWakeUp([&] { ++wakeUps; });
  std::thread::id ranOn;
  std::thread poster([&] { dispatcher.Post([&] { ranOn = std::this_thread::get_id(); }); });
  poster.join();
  EXPECT_EQ(wakeUps, 1);
  EXPECT_TRUE(dispatcher.HasPending());
  EXPECT_EQ(dispatcher.DispatchPending(), 1u);
  EXPECT_EQ(ranOn, std::this_thread::get_id());
  EXPECT_FALSE(dispatcher.HasPending());

  // Work posted while dispatching runs in the same call, in order.
  std::vector<int> order;
  dispatcher.Post([&] {
    order.push_back(1);
    dispatcher.Post([&] { order.push_back(3); });
  });
  dispatcher.Post([&] { order.push_back(2); });
  // The first callback queues its own behind the second, so the queue runs 1, 2, 3 and the count
  // includes the nested one.
  EXPECT_EQ(dispatcher.DispatchPending(), 3u);
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
}

TEST(EventDispatcherTest, TimersFireOnceWhenDueUnlessStopped) {
  EventDispatcher dispatcher;
  std::vector<int> fired;
  auto now = EventDispatcher::Clock::now();
  // Started in the reverse of their due order, so the result {1, 2} shows that the due time
  // decides.
  dispatcher.StartTimer(now + 60ms, [&] { fired.push_back(2); });
  dispatcher.StartTimer(now + 20ms, [&] { fired.push_back(1); });
  auto stopped = dispatcher.StartTimer(now + 40ms, [&] { fired.push_back(99); });
  dispatcher.StopTimer(stopped);

  EXPECT_EQ(dispatcher.DispatchPending(), 0u) << "nothing is due yet";
  testing::DispatchUntil(dispatcher, 2s, [&] { return fired.size() >= 2; });
  EXPECT_EQ(fired, (std::vector<int>{1, 2}));
  // The stopped timer's 40ms have passed by now; the extra wait would also reveal a timer firing
  // twice.
  std::this_thread::sleep_for(50ms);
  EXPECT_EQ(dispatcher.DispatchPending(), 0u);
}

// The timer thread sleeps until its earliest timer: a timer started while it
// sleeps fires when due, whether due before or after the one it waits for,
// and a stopped timer's place is taken by the next one started.
TEST(EventDispatcherTest, ATimerStartedWhileTheTimerThreadSleepsFiresWhenDue) {
  EventDispatcher dispatcher;
  std::vector<int> fired;
  auto now = EventDispatcher::Clock::now();
  // Due beyond the 2s limit below, so the test passes only if the sleeping thread takes up the
  // 20ms timer first.
  dispatcher.StartTimer(now + 3s, [&] { fired.push_back(3); });
  std::this_thread::sleep_for(20ms);
  dispatcher.StartTimer(EventDispatcher::Clock::now() + 20ms, [&] { fired.push_back(1); });
  testing::DispatchUntil(dispatcher, 2s, [&] { return !fired.empty(); });
  EXPECT_EQ(fired, (std::vector<int>{1})) << "the earlier timer fires first, alone";

  // The list still holds the 1 from above, so the wait for two entries needs one more; nothing
  // pumps the first dispatcher again, so its 3 cannot get in.
  EventDispatcher alone;
  auto stopped = alone.StartTimer(EventDispatcher::Clock::now() + 30ms, [&] { fired.push_back(99); });
  std::this_thread::sleep_for(10ms);
  alone.StopTimer(stopped);
  alone.StartTimer(EventDispatcher::Clock::now() + 60ms, [&] { fired.push_back(2); });
  testing::DispatchUntil(alone, 2s, [&] { return fired.size() >= 2; });
  EXPECT_EQ(fired, (std::vector<int>{1, 2})) << "a timer due after the stopped one still fires";
}

}  // namespace
}  // namespace db
