/*
 * Answers a table's rows from memory while observed: a change event only marks the list stale, and
 * the next GetDataSet does the reading. Fetched rows are copied into a collection the list owns,
 * and the fetched one is given back whether or not the copying succeeds.
 */
#include "foundation/services/observers/cached_custom_model.h"

#include <utility>

#include "foundation/services/observers/vns_table_alerter.h"

TCachedCustomModel::TCachedCustomModel(const std::string& eventName, TCachedTableLoader loader)
    : FLoader(std::move(loader)) {
  FObserver.EventName = eventName;
  FObserver.Active = true;
  FObserver.OnChange = [this](TVNSObserver&) { TableChanged(); };
}

void TCachedCustomModel::RegisterObserver(TVNSTableAlerter* alerter, bool value) {
  if (!alerter) {
    FObserved = false;
    return;
  }
  if (value) {
    alerter->RegisterObserver(&FObserver);
  } else {
    alerter->UnRegisterObserver(&FObserver);
  }
  FObserved = value;
  FStale = value;
}

TCustomModels* TCachedCustomModel::GetDataSet() {
  if (!FObserved) return FLoader.FetchTable();
  if (FStale) ReadRows();
  return FRows.get();
}

void TCachedCustomModel::ReadRows() {
  // The old rows go before the fetch, so pointers from an earlier GetDataSet end here even when
  // the read fails.
  FRows.reset();
  TCustomModels* fetched = FLoader.FetchTable();
  try {
    std::unique_ptr<TCustomModels> rows = FLoader.NewRows();
    for (int i = 0; i < fetched->Count(); ++i) rows->Add()->Assign(*fetched->GetItem(i));
    FRows = std::move(rows);
  } catch (...) {
    FLoader.ClearSpecificModel(fetched);
    throw;
  }
  FLoader.ClearSpecificModel(fetched);
  FStale = false;
}
