/*
 * Tells listeners around a unit of work; afterwards the broker's subscribers hear before the
 * storage's own handler.
 */
#include "foundation/services/model/custom_model_storage.h"

void TCustomModelStorage::DoBeforeApplyUpdates() {
  if (OnBeforeApplyUpdates) OnBeforeApplyUpdates(*this);
}

void TCustomModelStorage::DoAfterApplyUpdates() {
  if (EventBroker) EventBroker->Notify(*this);
  if (OnAfterApplyUpdates) OnAfterApplyUpdates(*this);
}
