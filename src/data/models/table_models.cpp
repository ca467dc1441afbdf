/*
 * Gives table collections a lookup by key text and mirrors their rows into the working cache. The
 * key index counts as current while its stored revision equals the collection's: Notify and
 * RowKeyChanged keep it in step, and FindKey rebuilds it once it has fallen behind. Mirroring
 * starts from MirrorTarget and pairs a row with its twin by sync key.
 */
#include "data/models/table_models.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "data/dictionary/table_cache_owner.h"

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
  // Adding a twin to the working cache notifies that cache in turn; this test ends the chain
  // there.
  if (working == this || owner->AsReadCache(TableName()) == this) return nullptr;
  return working;
}

void TTableModels::TKeyIndex::Insert(const std::string& key, TCustomModel* row) {
  Rows[key].push_back(row);
  KeyOf[row] = key;
}

// KeyOf remembers the key a row was filed under, so the old entry is found even after the row's
// own key has changed.
void TTableModels::TKeyIndex::Erase(const TCustomModel* row) {
  auto key = KeyOf.find(row);
  if (key == KeyOf.end()) return;
  auto rows = Rows.find(key->second);
  if (rows != Rows.end()) {
    std::erase(rows->second, row);
    // FindKey takes a row from a found list without testing for emptiness, so an emptied list must
    // go.
    if (rows->second.empty()) Rows.erase(rows);
  }
  KeyOf.erase(key);
}

bool TTableModels::KeyIndexCurrent() const {
  return keyIndex_.Built && keyIndex_.Revision == Revision();
}

void TTableModels::RebuildKeyIndex() const {
  keyIndex_.Rows.clear();
  keyIndex_.KeyOf.clear();
  keyIndex_.Rows.reserve(static_cast<std::size_t>(Count()));
  keyIndex_.KeyOf.reserve(static_cast<std::size_t>(Count()));
  for (int index = 0; index < Count(); ++index) {
    TCustomModel* row = GetItem(index);
    keyIndex_.Insert(RowKey(*row), row);
  }
  keyIndex_.Built = true;
  keyIndex_.Revision = Revision();
}

TCustomModel* TTableModels::FindKey(const std::string& key) const {
  if (!KeyIndexCurrent()) RebuildKeyIndex();
  auto found = keyIndex_.Rows.find(key);
  if (found == keyIndex_.Rows.end()) return nullptr;
  const std::vector<TCustomModel*>& rows = found->second;
  if (rows.size() == 1) return rows.front();
  // Rows sharing a key: the first in the collection's order.
  return *std::min_element(rows.begin(), rows.end(),
                           [](const TCustomModel* a, const TCustomModel* b) { return a->Index() < b->Index(); });
}

void TTableModels::RowKeyChanged(TCustomModel& item) {
  if (!KeyIndexCurrent()) return;
  keyIndex_.Erase(&item);
  keyIndex_.Insert(RowKey(item), &item);
}

void TTableModels::Notify(TCustomModel& item, TNotification action) {
  TCustomModels::Notify(item, action);
  // The index follows a row that joins or leaves when it saw every change
  // before; otherwise it is built again on the next lookup.
  if (action == TNotification::Added && keyIndex_.Built && keyIndex_.Revision + 1 == Revision()) {
    // Added arrives with the revision already raised: an index at 7 and a collection at 8 are in
    // step, while at 9 a change was missed and the index waits for a rebuild.
    keyIndex_.Insert(RowKey(item), &item);
    keyIndex_.Revision = Revision();
  } else if (action == TNotification::Deleting && KeyIndexCurrent()) {
    // The row leaves right after this notification, which counts one revision.
    keyIndex_.Erase(&item);
    keyIndex_.Revision = Revision() + 1;
  }
  TCustomModels* working = MirrorTarget();
  if (working == nullptr) return;
  switch (action) {
    case TNotification::Added: {
      // A row that already has a twin under its sync key gets no second one.
      if (working->FindSyncKeyId(item) != nullptr) return;
      auto* typedWorking = dynamic_cast<TTableModels*>(working);
      TCustomModel* twin = typedWorking != nullptr ? typedWorking->AddRow() : working->Add();
      // The twin's key goes to the row before Assign passes the row's state back; in the other
      // order the key the twin got on being added would be lost.
      CopyFirstKey(item, *twin);
      item.SyncKeyId = twin->SyncKeyId;
      twin->Assign(item);
      break;
    }
    case TNotification::Deleting:
      working->DeleteWithSyncKeyId(item);
      break;
    // An extracted row leaves its twin in the working cache.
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
