/*
 * Keeps callbacks together with their subscribers and calls them with a storage, the latest added
 * first.
 */
#include "foundation/model/event_broker_list.h"

#include <algorithm>

void TEventBrokerList::Add(TCallback callback, std::shared_ptr<void> subscriber) {
  items_.push_back({std::move(callback), std::move(subscriber)});
}

// Drops every entry of that subscriber, matched by pointer and not by content.
void TEventBrokerList::Remove(const std::shared_ptr<void>& subscriber) {
  std::erase_if(items_, [&](const Item& item) { return item.Subscriber == subscriber; });
}

void TEventBrokerList::Notify(TCustomModelStorage& storage) const {
  // A copy, so that a callback may change the list.
  const std::vector<Item> items = items_;
  // The round runs over the copy, so a callback removed meanwhile is still called.
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    std::shared_ptr<void> held = item->Subscriber;
    if (item->Callback) item->Callback(storage);
  }
}
