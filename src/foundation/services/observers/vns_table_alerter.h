#pragma once

#include <string>
#include <vector>

#include "foundation/services/observers/vns_observer.h"

// Hands each database event to the observers registered under its name.
// The alerter does not own its observers; an observer must leave it
// (UnRegisterObserver, or the alerter being destroyed first) before it is
// destroyed.
class TVNSTableAlerter {
 public:
  // Adds the observer unless it is registered already.
  void RegisterObserver(TVNSObserver* observer);
  void UnRegisterObserver(TVNSObserver* observer);
  bool IsRegistered(const TVNSObserver* observer) const;
  int ObserverCount() const { return static_cast<int>(FObservers.size()); }

  // Tells every active observer whose event name equals the given name,
  // trimmed and lower-cased, in registration order. A name that no observer
  // has is ignored.
  void Change(const std::string& eventName);

 private:
  std::vector<TVNSObserver*> FObservers;
};
