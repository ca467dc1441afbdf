#include "models/table_models.h"

#include <stdexcept>
#include <string>

#include "data/table_cache_owner.h"

int32_t TTableModels::NextTemporaryId() const {
  ITableCacheOwner* owner = TableCacheOwner();
  if (owner == nullptr)
    throw std::logic_error("No storage is open to number new rows of " + std::string(TableName()) + ".");
  return owner->NextTemporaryId(TableName());
}

TCustomModels* TTableModels::MirrorTarget() const {
  if (!SyncCache) return nullptr;
  ITableCacheOwner* owner = TableCacheOwner();
  if (owner == nullptr) return nullptr;
  TCustomModels* working = owner->WorkingCache(TableName());
  if (working == this || owner->AsReadCache(TableName()) == this) return nullptr;
  return working;
}

void TTableModels::Notify(TCustomModel& item, TNotification action) {
  TCustomModels::Notify(item, action);
  TCustomModels* working = MirrorTarget();
  if (working == nullptr) return;
  switch (action) {
    case TNotification::Added: {
      if (working->FindSyncKeyId(item) != nullptr) return;
      auto* typedWorking = dynamic_cast<TTableModels*>(working);
      TCustomModel* twin = typedWorking != nullptr ? typedWorking->AddRow() : working->Add();
      CopyFirstKey(item, *twin);
      item.SyncKeyId = twin->SyncKeyId;
      twin->Assign(item);
      break;
    }
    case TNotification::Deleting:
      working->DeleteWithSyncKeyId(item);
      break;
    case TNotification::Extracting:
      break;
  }
}

void TTableModels::Update(TCustomModel* item) {
  TCustomModels::Update(item);
  if (item == nullptr) return;
  TCustomModels* working = MirrorTarget();
  if (working == nullptr) return;
  if (TCustomModel* twin = working->FindSyncKeyId(*item)) twin->Assign(*item);
}
