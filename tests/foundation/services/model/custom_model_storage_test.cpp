#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/model/custom_model_storage.h"

namespace {

// Only the events and the active flag do anything; a real storage would write its changes between
// the two calls in ApplyUpdates.
class TMemoryStorage : public TCustomModelStorage {
 public:
  bool GetActive() const override { return active; }
  void SetActive(bool value) override { active = value; }
  void ApplyUpdates() override {
    DoBeforeApplyUpdates();
    DoAfterApplyUpdates();
  }
  void CancelUpdates() override {}
  void Close() override { active = false; }
  void Open() override { active = true; }

  bool active = false;
};

TEST(CustomModelStorage, TellsBeforeThenBrokerLastFirstThenAfter) {
  TMemoryStorage storage;
  std::vector<std::string> log;
  storage.OnBeforeApplyUpdates = [&](TCustomModelStorage& sender) {
    EXPECT_EQ(&sender, &storage);
    log.push_back("before");
  };
  storage.OnAfterApplyUpdates = [&](TCustomModelStorage&) { log.push_back("after"); };
  storage.ApplyUpdates();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "after"}));

  log.clear();
  storage.EventBroker = std::make_unique<TEventBrokerList>();
  // Watches the second subscriber without keeping it alive, so its end can be observed after the
  // apply.
  std::weak_ptr<int> watched;
  {
    auto first = std::make_shared<int>(1);
    auto second = std::make_shared<int>(2);
    watched = second;
    storage.EventBroker->Add([&](TCustomModelStorage&) { log.push_back("first"); }, first);
    storage.EventBroker->Add(
        [&](TCustomModelStorage&) {
          // The subscriber stays alive while its callback runs, even once unlisted.
          storage.EventBroker->Remove(watched.lock());
          EXPECT_FALSE(watched.expired());
          log.push_back("second");
        },
        second);
  }
  storage.EventBroker->Add(nullptr, nullptr);  // an item without a callback is skipped
  storage.ApplyUpdates();
  EXPECT_EQ(log, (std::vector<std::string>{"before", "second", "first", "after"}));
  EXPECT_TRUE(watched.expired());
  // The first subscriber and the item without a callback remain; only the one that removed itself
  // is gone.
  EXPECT_EQ(storage.EventBroker->Count(), 2);
}

TEST(CustomModelStorage, ActiveReadsTheImplementation) {
  TMemoryStorage storage;
  EXPECT_FALSE(storage.Active());
  storage.Open();
  EXPECT_TRUE(storage.Active());
}

}  // namespace
