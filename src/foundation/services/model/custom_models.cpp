/*
 * Owns the rows and brings each one in through Join, which sets its back pointer and item ID
 * before a hook or event sees it. Rows leave one at a time through Delete, with an event and a
 * notification, or all together through RemoveAll, which is silent. Both ways clear the back
 * pointer before the row is destroyed, so a dying row no longer reaches the collection.
 */
#include "foundation/services/model/custom_models.h"

#include <algorithm>
#include <stdexcept>
#include <string>

TCustomModels::TCustomModels(TModelFactory itemFactory) : itemFactory_(std::move(itemFactory)) {}

TCustomModels::~TCustomModels() {
  RemoveAll();
}

TCustomModel* TCustomModels::Join(std::unique_ptr<TCustomModel> row, int index) {
  if (index < 0 || index > Count()) throw std::out_of_range(ListIndexOutOfBounds(index));
  TCustomModel* item = row.get();
  item->collection_ = this;
  item->id_ = nextId_++;
  // Inserting at 0 before IDs 0 and 1 gives 2, 0, 1, which a binary search cannot use. The flag
  // stays false until RemoveAll empties the list, even if the inserted row is deleted.
  if (index < Count()) inIdOrder_ = false;
  items_.insert(items_.begin() + index, std::move(row));
  ++revision_;
  Notify(*item, TNotification::Added);
  return item;
}

std::unique_ptr<TCustomModel> TCustomModels::NewEmptyItem() const {
  std::unique_ptr<TCustomModel> row = itemFactory_();
  row->ClearColumnValues();
  return row;
}

TCustomModel* TCustomModels::Add() {
  TCustomModel* item = Join(NewEmptyItem(), Count());
  item->SetDefaults();
  DoNewItem(item);
  return item;
}

TCustomModel* TCustomModels::Insert(int index) {
  TCustomModel* item = Join(NewEmptyItem(), index);
  item->SetDefaults();
  DoNewItem(item);
  return item;
}

TCustomModel* TCustomModels::Append(std::unique_ptr<TCustomModel> row) {
  if (!row) throw std::invalid_argument("No row to append.");
  TCustomModel* item = Join(std::move(row), Count());
  DoNewItem(item);
  return item;
}

void TCustomModels::Delete(int index) {
  TCustomModel* item = GetItem(index);
  // The event and the notification both run while the row is still listed, so handlers can read
  // its index and values.
  DoDeleteItem(item);
  Notify(*item, TNotification::Deleting);
  // The handlers may have moved the row; find it again before freeing it.
  auto position = std::find_if(items_.begin(), items_.end(), [&](const auto& row) { return row.get() == item; });
  if (position == items_.end()) return;
  std::unique_ptr<TCustomModel> row = std::move(*position);
  items_.erase(position);
  ++revision_;
  row->collection_ = nullptr;
}

void TCustomModels::Delete(const TPredicate& predicate) {
  if (!predicate) {
    Clear();
    return;
  }
  DeleteFromLast(predicate);
}

void TCustomModels::Clear() {
  DoDeleteItem(nullptr);
  // With two rows and SyncCache set, OnDeleteItem fires three times: with null, then row 1, then
  // row 0. RemoveAll frees what is left, such as rows a handler added meanwhile.
  if (SyncCache) DeleteFromLast([](const TCustomModel&) { return true; });
  RemoveAll();
}

void TCustomModels::DeleteFromLast(const TPredicate& predicate) {
  // A handler may delete other rows; indexes past the end are passed over.
  for (int index = Count() - 1; index >= 0; --index) {
    // A deletion here shifts only the rows already visited, so going downwards skips none.
    if (index < Count() && predicate(*items_[index])) Delete(index);
  }
}

void TCustomModels::RemoveAll() {
  // Freed without notifications, last row first.
  if (!items_.empty()) ++revision_;
  // An empty list is in order again, and it stays so as rows are appended because nextId_ is not
  // reset.
  inIdOrder_ = true;
  while (!items_.empty()) {
    std::unique_ptr<TCustomModel> row = std::move(items_.back());
    items_.pop_back();
    row->collection_ = nullptr;
  }
}

TCustomModel* TCustomModels::GetItem(int index) const {
  if (index < 0 || index >= Count())
    throw std::out_of_range(ListIndexOutOfBounds(index));
  return items_[index].get();
}

TCustomModel* TCustomModels::FindItemID(int id) const {
  if (inIdOrder_) {
    // With IDs 0, 2, 5 and a wanted 3 the search stops at 5, so the ID must still be compared
    // before answering.
    auto place = std::lower_bound(items_.begin(), items_.end(), id,
                                  [](const auto& row, int wanted) { return row->ID() < wanted; });
    return place != items_.end() && (*place)->ID() == id ? place->get() : nullptr;
  }
  for (const auto& row : items_) {
    if (row->ID() == id) return row.get();
  }
  return nullptr;
}

TCustomModel* TCustomModels::FindSyncKeyId(int32_t key) const {
  for (const auto& row : items_) {
    if (row->SyncKeyId == key) return row.get();
  }
  return nullptr;
}

void TCustomModels::DeleteWithSyncKeyId(int32_t key) {
  if (const TCustomModel* row = FindSyncKeyId(key)) Delete(IndexOf(row));
}

int TCustomModels::IndexOf(const TCustomModel* row) const {
  for (int index = 0; index < Count(); ++index) {
    if (items_[index].get() == row) return index;
  }
  return -1;
}

void TCustomModels::Assign(const TCustomModels& source) {
  // Otherwise RemoveAll would empty the source before it is copied.
  if (&source == this) return;
  RemoveAll();
  // Copies go on with the item IDs: after rows 0 to 2 the first copy gets 3. Each joins before it
  // takes its values, so Notify sees it unfilled, and OnNewItem does not fire.
  for (const auto& sourceRow : source.items_) Join(itemFactory_(), Count())->Assign(*sourceRow);
  DoChangeItem(nullptr);
}

bool TCustomModels::Equals(const TCustomModels& other) const {
  if (Count() != other.Count()) return false;
  for (int index = 0; index < Count(); ++index) {
    if (!items_[index]->Equals(*other.items_[index])) return false;
  }
  return true;
}

bool TCustomModels::Validate(TStringList* messages) {
  if (messages) messages->Clear();
  // A row's Validate may clear the list it is given, as the base does, so the rows write to a list
  // of their own.
  TStringList rowMessages;
  bool valid = true;
  for (const auto& row : items_) {
    if (!row->Validate(&rowMessages)) {
      valid = false;
      break;
    }
  }
  if (messages) {
    for (int line = 0; line < rowMessages.Count(); ++line) {
      messages->AddObject(rowMessages[line], rowMessages.Objects(line));
    }
  }
  return valid;
}

void TCustomModels::DoChangeItem(TCustomModel* item) {
  if (OnChangeItem) OnChangeItem(*this, item);
}

void TCustomModels::DoDeleteItem(TCustomModel* item) {
  if (OnDeleteItem) OnDeleteItem(*this, item);
}

void TCustomModels::DoNewItem(TCustomModel* item) {
  if (OnNewItem) OnNewItem(*this, item);
}
