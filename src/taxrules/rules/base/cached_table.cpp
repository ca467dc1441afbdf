/*
 * Links a cached table to its change event, which marks the copy as due for a new read.
 */
#include "taxrules/rules/base/cached_table.h"

#include "foundation/services/observers/vns_table_alerter.h"

TCachedTable::TCachedTable(const std::string& eventName) {
  FObserver.EventName = eventName;
  // The handler holds this object's address, so the object must stay where it is; copying is
  // disabled in the class.
  FObserver.OnChange = [this](TVNSObserver&) { TableChanged(); };
}

void TCachedTable::RegisterObserver(TVNSTableAlerter* alerter, bool enable) {
  if (!alerter) {
    Enabled = false;
    return;
  }
  if (enable)
    alerter->RegisterObserver(&FObserver);
  else
    alerter->UnRegisterObserver(&FObserver);
  Enabled = enable;
  Changed = enable;
}
