#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

// Carries database notifications (events, idle timers) to the main thread.
// Other threads Post() work; the main thread runs it in DispatchPending().
// The host loop learns that work is waiting through the wake-up hook, which
// may run on any thread and must only schedule a later DispatchPending():
//   Qt:      SetWakeUp([] { QMetaObject::invokeMethod(qApp, [] { MainDispatcher().DispatchPending(); },
//                                                     Qt::QueuedConnection); });
//   console: call WaitForPending(timeout) and DispatchPending() in its loop.
// Timers run their task on the main thread too, from DispatchPending().
class EventDispatcher {
 public:
  using Task = std::function<void()>;
  using Clock = std::chrono::steady_clock;
  using TimerId = uint64_t;
  // What the timers and the idle times read as now.
  using TimeSource = std::function<Clock::time_point()>;

  // Without a time source the steady clock runs the timers, and a thread of
  // the dispatcher's own wakes the host when one falls due. With one (a test
  // that moves time itself) a timer falls due when DispatchPending() finds
  // the source past it, and no thread is started.
  explicit EventDispatcher(TimeSource now = {});
  ~EventDispatcher();
  EventDispatcher(const EventDispatcher&) = delete;
  EventDispatcher& operator=(const EventDispatcher&) = delete;

  // Any thread.
  void Post(Task task);
  void SetWakeUp(Task wakeUp);

  // Main thread: runs the posted tasks and due timers (also those that they
  // post or that fall due meanwhile). Answers how many ran.
  size_t DispatchPending();
  // Blocks until work is waiting or the timeout passes; answers whether
  // work is waiting.
  bool WaitForPending(std::chrono::milliseconds timeout);
  bool HasPending() const;

  // Runs task once on the main thread at or after `due`.
  TimerId StartTimer(Clock::time_point due, Task task);
  void StopTimer(TimerId id);
  Clock::time_point Now() const;

 private:
  void TimerLoop();
  void WakeLocked(std::unique_lock<std::mutex>& lock);
  // Queues the timers due by `now` in due order; answers when the next of
  // the others falls due (max() when none).
  Clock::time_point QueueDueTimersLocked(Clock::time_point now);

  mutable std::mutex mutex_;
  std::condition_variable pendingChanged_;
  std::condition_variable timersChanged_;
  std::deque<Task> posted_;
  std::map<TimerId, std::pair<Clock::time_point, Task>> timers_;
  std::vector<TimerId> dueTimers_;
  TimerId nextTimerId_ = 1;
  // When the timer thread next looks at the timers by itself; min() while
  // it is about to look anyway.
  Clock::time_point timerThreadWakes_ = Clock::time_point::min();
  Task wakeUp_;
  TimeSource now_;
  bool stopping_ = false;
  std::thread timerThread_;
};

// The dispatcher of the program's main thread, used by default.
EventDispatcher& MainDispatcher();

}  // namespace db
