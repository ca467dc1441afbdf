#pragma once

#include <functional>
#include <memory>
#include <vector>

class TCustomModelStorage;

// Subscribers told after a storage applied a unit of work. Each item keeps
// its subscriber alive for as long as it is listed.
class TEventBrokerList {
 public:
  using TCallback = std::function<void(TCustomModelStorage& storage)>;

  struct Item {
    TCallback Callback;
    std::shared_ptr<void> Subscriber;
  };

  void Add(TCallback callback, std::shared_ptr<void> subscriber);
  // Drops every item of the subscriber.
  void Remove(const std::shared_ptr<void>& subscriber);
  int Count() const { return static_cast<int>(items_.size()); }

  // Calls the items from the last to the first, each subscriber held for the
  // duration of its call.
  void Notify(TCustomModelStorage& storage) const;

 private:
  std::vector<Item> items_;
};
