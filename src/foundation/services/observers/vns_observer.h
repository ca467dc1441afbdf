#pragma once

#include <functional>
#include <string>

// Waits for one database event (a table's change event, named in lower
// case) and reports it through OnChange while Active.
class TVNSObserver {
 public:
  using TNotifyEvent = std::function<void(TVNSObserver& sender)>;

  virtual ~TVNSObserver() = default;

  // Fires OnChange when set.
  virtual void Change();

  std::string EventName;
  bool Active = true;
  TNotifyEvent OnChange;
};
