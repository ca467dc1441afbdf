#pragma once

#include <functional>
#include <memory>

#include "foundation/services/model/event_broker_list.h"

// The abstract model storage: opens and closes its data, applies or cancels a
// unit of work, and tells listeners before and after applying.
class TCustomModelStorage {
 public:
  using TNotifyEvent = std::function<void(TCustomModelStorage& sender)>;

  virtual ~TCustomModelStorage() = default;

  virtual bool GetActive() const = 0;
  virtual void SetActive(bool value) = 0;
  virtual void ApplyUpdates() = 0;
  virtual void CancelUpdates() = 0;
  virtual void Close() = 0;
  virtual void Open() = 0;

  bool Active() const { return GetActive(); }

  // Called by an implementing storage around the writing of a unit of work.
  void DoBeforeApplyUpdates();
  // Runs the event broker (when installed), then OnAfterApplyUpdates.
  void DoAfterApplyUpdates();

  TNotifyEvent OnBeforeApplyUpdates;
  TNotifyEvent OnAfterApplyUpdates;
  // Absent unless a component installs one; owned by the storage.
  std::unique_ptr<TEventBrokerList> EventBroker;
};
