/*
 * Gives a table's row collection a fast lookup by key and mirrors its changes into the storage's
 * working cache. The key index is built on the first FindKey and rebuilt when the collection's
 * revision or key-edit count has moved on. Notify and Update pass additions, deletions and edits
 * to a twin row, paired through SyncKeyId.
 */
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
  // The working cache must not mirror into itself, and changes to the as-read cache stay out of
  // it.
  if (working == this || owner->AsReadCache(TableName()) == this) return nullptr;
  return working;
}

bool TTableModels::KeyIndexCurrent() const {
  return keyIndex_.Built && keyIndex_.Revision == Revision() && keyIndex_.KeyEdits == KeyEdits();
}

void TTableModels::RebuildKeyIndex() const {
  keyIndex_.Rows.clear();
  keyIndex_.Rows.reserve(static_cast<std::size_t>(Count()));
  for (int index = 0; index < Count(); ++index) {
    TCustomModel* row = GetItem(index);
    // emplace ignores a key already present, so among rows with equal keys the first in the
    // collection is found.
    keyIndex_.Rows.emplace(RowKey(*row), row);
  }
  keyIndex_.Built = true;
  keyIndex_.Revision = Revision();
  keyIndex_.KeyEdits = KeyEdits();
}

TCustomModel* TTableModels::FindKey(const std::string& key) const {
  if (!KeyIndexCurrent()) RebuildKeyIndex();
  auto found = keyIndex_.Rows.find(key);
  return found != keyIndex_.Rows.end() ? found->second : nullptr;
}

void TTableModels::Notify(TCustomModel& item, TNotification action) {
  TCustomModels::Notify(item, action);
  // A row appended to an indexed collection with no other change since
  // joins the index; anything else leaves it to be built again.
  if (action == TNotification::Added && keyIndex_.Built && keyIndex_.Revision + 1 == Revision() &&
      keyIndex_.KeyEdits == KeyEdits() && GetItem(Count() - 1) == &item) {
    keyIndex_.Rows.emplace(RowKey(item), &item);
    keyIndex_.Revision = Revision();
  }
  TCustomModels* working = MirrorTarget();
  if (working == nullptr) return;
  switch (action) {
    case TNotification::Added: {
      // A row that already has its twin is not added a second time.
      if (working->FindSyncKeyId(item) != nullptr) return;
      auto* typedWorking = dynamic_cast<TTableModels*>(working);
      TCustomModel* twin = typedWorking != nullptr ? typedWorking->AddRow() : working->Add();
      CopyFirstKey(item, *twin);
      // Sharing the twin's SyncKeyId is what lets later updates and deletions find it.
      item.SyncKeyId = twin->SyncKeyId;
      twin->Assign(item);
      break;
    }
    case TNotification::Deleting:
      working->DeleteWithSyncKeyId(item);
      break;
    case TNotification::Extracting:
      // An extracted row leaves its twin in the working cache.
      break;
  }
}

void TTableModels::Update(TCustomModel* item) {
  TCustomModels::Update(item);
  if (item == nullptr) return;
  TCustomModels* working = MirrorTarget();
  if (working == nullptr) return;
  // A row without a twin is passed over; Update does not create one.
  if (TCustomModel* twin = working->FindSyncKeyId(*item)) twin->Assign(*item);
}
