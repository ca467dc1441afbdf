#include "foundation/services/model/event_broker_list.h"

#include <algorithm>

void TEventBrokerList::Add(TCallback callback, std::shared_ptr<void> subscriber) {
  items_.push_back({std::move(callback), std::move(subscriber)});
}

void TEventBrokerList::Remove(const std::shared_ptr<void>& subscriber) {
  std::erase_if(items_, [&](const Item& item) { return item.Subscriber == subscriber; });
}

void TEventBrokerList::Notify(TCustomModelStorage& storage) const {
  // A copy, so that a callback may change the list; it holds every
  // subscriber until the last call is done.
  const std::vector<Item> items = items_;
  for (auto item = items.rbegin(); item != items.rend(); ++item) {
    if (item->Callback) item->Callback(storage);
  }
}
