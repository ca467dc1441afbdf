/*
 * Keeps plain observer pointers, without nulls or duplicates, and dispatches an event name by
 * walking a copy of that list.
 */
#include "foundation/services/observers/vns_table_alerter.h"

#include <algorithm>

#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"

void TVNSTableAlerter::RegisterObserver(TVNSObserver* observer) {
  if (observer && !IsRegistered(observer)) FObservers.push_back(observer);
}

void TVNSTableAlerter::UnRegisterObserver(TVNSObserver* observer) {
  FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), observer), FObservers.end());
}

bool TVNSTableAlerter::IsRegistered(const TVNSObserver* observer) const {
  return std::find(FObservers.begin(), FObservers.end(), observer) != FObservers.end();
}

void TVNSTableAlerter::Change(const std::string& eventName) {
  const std::string name = LowerCase(Trim(eventName));
  // An observer's handler may register or unregister observers meanwhile.
  const std::vector<TVNSObserver*> observers = FObservers;
  for (TVNSObserver* observer : observers) {
    // The lookup in the live list comes first, so an observer that an earlier handler
    // unregistered, and perhaps destroyed, is not dereferenced. One registered during the walk
    // waits for the next event.
    if (IsRegistered(observer) && observer->Active && observer->EventName == name) observer->Change();
  }
}
