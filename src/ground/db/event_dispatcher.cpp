/*
 * Runs work handed over by other threads, and timers, on the thread that calls DispatchPending().
 * Timers wait in a map until they fall due; then their ids go to a due list, moved there by the
 * timer thread on the steady clock, or by DispatchPending() itself when a time source was given.
 * One mutex guards both queues and the hook, and it is released while a task or the hook runs, so
 * these may call back into the dispatcher.
 */
#include "ground/db/event_dispatcher.h"

#include <algorithm>

namespace db {

EventDispatcher::EventDispatcher(TimeSource now) : now_(std::move(now)) {}

EventDispatcher::~EventDispatcher() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so the timer thread cannot test the flag, miss the change and then
    // sleep through the notification. Tasks still queued are dropped, not run.
    stopping_ = true;
  }
  timersChanged_.notify_all();
  if (timerThread_.joinable()) timerThread_.join();
}

void EventDispatcher::WakeLocked(std::unique_lock<std::mutex>& lock) {
  // The hook is copied because SetWakeUp() may replace it once the mutex is released. The caller
  // gets its lock back unlocked.
  Task wakeUp = wakeUp_;
  lock.unlock();
  pendingChanged_.notify_all();
  if (wakeUp) wakeUp();
}

void EventDispatcher::Post(Task task) {
  std::unique_lock lock(mutex_);
  posted_.push_back(std::move(task));
  WakeLocked(lock);
}

void EventDispatcher::SetWakeUp(Task wakeUp) {
  std::unique_lock lock(mutex_);
  wakeUp_ = std::move(wakeUp);
  // Work queued before this hook was set has had its wake-up already, so it is announced again.
  if (!posted_.empty() || !dueTimers_.empty()) WakeLocked(lock);
}

bool EventDispatcher::HasPending() const {
  std::lock_guard lock(mutex_);
  return !posted_.empty() || !dueTimers_.empty();
}

bool EventDispatcher::WaitForPending(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  return pendingChanged_.wait_for(lock, timeout, [this] { return !posted_.empty() || !dueTimers_.empty(); });
}

EventDispatcher::Clock::time_point EventDispatcher::Now() const {
  return now_ ? now_() : Clock::now();
}

size_t EventDispatcher::DispatchPending() {
  size_t ran = 0;
  for (;;) {
    Task task;
    {
      std::lock_guard lock(mutex_);
      if (now_ && posted_.empty()) QueueDueTimersLocked(now_());
      if (!posted_.empty()) {
        task = std::move(posted_.front());
        posted_.pop_front();
      } else {
        while (!task && !dueTimers_.empty()) {
          TimerId id = dueTimers_.front();
          dueTimers_.erase(dueTimers_.begin());
          auto it = timers_.find(id);
          if (it == timers_.end()) continue;  // stopped after it fell due
          task = std::move(it->second.second);
          // The entry goes before the task runs, so the timer fires once and StopTimer() from
          // inside its own task finds nothing.
          timers_.erase(it);
        }
        if (!task) return ran;
      }
    }
    task();
    ++ran;
  }
}

EventDispatcher::TimerId EventDispatcher::StartTimer(Clock::time_point due, Task task) {
  std::lock_guard lock(mutex_);
  TimerId id = nextTimerId_++;
  timers_.emplace(id, std::make_pair(due, std::move(task)));
  if (!now_ && !timerThread_.joinable()) timerThread_ = std::thread([this] { TimerLoop(); });
  // The thread is woken only for a timer due before it would look again.
  if (due < timerThreadWakes_) timersChanged_.notify_all();
  return id;
}

void EventDispatcher::StopTimer(TimerId id) {
  std::lock_guard lock(mutex_);
  timers_.erase(id);
  std::erase(dueTimers_, id);
}

EventDispatcher::Clock::time_point EventDispatcher::QueueDueTimersLocked(Clock::time_point now) {
  Clock::time_point next = Clock::time_point::max();
  std::vector<std::pair<Clock::time_point, TimerId>> due;
  for (auto& [id, timer] : timers_) {
    // A due timer stays in the map until it runs; without this test each look would queue it
    // again.
    if (std::find(dueTimers_.begin(), dueTimers_.end(), id) != dueTimers_.end()) continue;
    if (timer.first <= now) {
      due.emplace_back(timer.first, id);
    } else {
      next = std::min(next, timer.first);
    }
  }
  // Orders by due time, then by id: timers 1 and 2 due at 8 and 5, both found at 9, are queued as
  // 2, 1.
  std::sort(due.begin(), due.end());
  for (const auto& entry : due) dueTimers_.push_back(entry.second);
  return next;
}

// Moves timers that fall due to the due list and wakes the main thread.
void EventDispatcher::TimerLoop() {
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    const size_t queued = dueTimers_.size();
    const Clock::time_point next = QueueDueTimersLocked(Clock::now());
    if (dueTimers_.size() > queued) {
      WakeLocked(lock);
      // WakeLocked() left the mutex released, and timers may have changed meanwhile, so the loop
      // looks at them afresh before it sleeps.
      lock.lock();
      continue;
    }
    timerThreadWakes_ = next;
    if (next == Clock::time_point::max()) {
      timersChanged_.wait(lock);
    } else {
      timersChanged_.wait_until(lock, next);
    }
    timerThreadWakes_ = Clock::time_point::min();
  }
}

EventDispatcher& MainDispatcher() {
  static EventDispatcher dispatcher;
  return dispatcher;
}

}  // namespace db
