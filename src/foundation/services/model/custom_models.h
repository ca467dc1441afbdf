#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/services/model/custom_model.h"
#include "ground/values/string_list.h"

// Creates a new row of a collection's row class (which a business subclass
// may replace).
using TModelFactory = std::function<std::unique_ptr<TCustomModel>()>;

// An owned collection of rows with new, changed and deleted events. Rows get
// item IDs 0, 1, 2, ... in the order they arrive, never reused.
class TCustomModels {
 public:
  // Sender and row; the row is null when the event concerns the whole collection.
  using TCustomModelsEvent = std::function<void(TCustomModels& sender, TCustomModel* item)>;
  using TPredicate = std::function<bool(const TCustomModel& item)>;
  enum class TNotification { Added, Extracting, Deleting };

  explicit TCustomModels(TModelFactory itemFactory);
  virtual ~TCustomModels();
  TCustomModels(const TCustomModels&) = delete;
  TCustomModels& operator=(const TCustomModels&) = delete;

  // A new row of the row class, appended (Add) or placed at an index (Insert):
  // the row joins (Notify Added), takes its defaults, then OnNewItem fires.
  TCustomModel* Add();
  TCustomModel* Insert(int index);
  // A new row of the row class that belongs to no collection yet, for a
  // caller that fills it before it joins through Append.
  std::unique_ptr<TCustomModel> CreateItem() const { return itemFactory_(); }
  // Appends a row made by CreateItem as it is (no defaults are set): the row
  // joins (Notify Added), then OnNewItem fires. Raises std::invalid_argument
  // for no row.
  TCustomModel* Append(std::unique_ptr<TCustomModel> row);
  // Fires OnDeleteItem with the row, then removes and frees it.
  void Delete(int index);
  // Deletes, from the last row to the first, every row the predicate accepts;
  // no predicate clears the collection.
  void Delete(const TPredicate& predicate);
  // Fires OnDeleteItem with null once; with SyncCache set each row is then
  // deleted one by one (last first, each firing OnDeleteItem); the rest are freed.
  void Clear();

  int Count() const { return static_cast<int>(items_.size()); }
  // Raises std::out_of_range for an index outside the collection.
  TCustomModel* GetItem(int index) const;
  TCustomModel* FindItemID(int id) const;
  TCustomModel* FindSyncKeyId(int32_t key) const;
  TCustomModel* FindSyncKeyId(const TCustomModel& row) const { return FindSyncKeyId(row.SyncKeyId); }
  void DeleteWithSyncKeyId(int32_t key);
  void DeleteWithSyncKeyId(const TCustomModel& row) { DeleteWithSyncKeyId(row.SyncKeyId); }
  int IndexOf(const TCustomModel* row) const;
  // Changes whenever a row joins or leaves the collection.
  std::uint64_t Revision() const { return revision_; }

  // Replaces the rows with copies of the source's rows (each made through the
  // row's Assign), then fires OnChangeItem with null. Assigning to itself does nothing.
  virtual void Assign(const TCustomModels& source);
  // Same row count and every row Equals the row at the same index.
  virtual bool Equals(const TCustomModels& other) const;
  // Validates the rows in order up to the first invalid one; `messages`
  // (when given) receives that row's lines only.
  virtual bool Validate(TStringList* messages);

  virtual void DoChangeItem(TCustomModel* item);
  virtual void DoDeleteItem(TCustomModel* item);
  virtual void DoNewItem(TCustomModel* item);

  TCustomModelsEvent OnChangeItem;
  TCustomModelsEvent OnDeleteItem;
  TCustomModelsEvent OnNewItem;
  // Set on collections whose rows are mirrored into the storage's working cache.
  bool SyncCache = false;

 protected:
  // A row joined (Added) or is about to leave (Deleting) the collection.
  virtual void Notify(TCustomModel& item, TNotification action) {}
  // A row (or, when null, the whole collection) was reported changed.
  virtual void Update(TCustomModel* item) {}
  // A key column of a row of the collection changed.
  virtual void RowKeyChanged(TCustomModel& item) {}

 private:
  friend class TCustomModel;

  TCustomModel* Join(std::unique_ptr<TCustomModel> row, int index);
  // A row of the row class with every column empty, for Add and Insert.
  std::unique_ptr<TCustomModel> NewEmptyItem() const;
  // Deletes, from the last row to the first, every row the predicate accepts.
  void DeleteFromLast(const TPredicate& predicate);
  void RemoveAll();

  TModelFactory itemFactory_;
  std::vector<std::unique_ptr<TCustomModel>> items_;
  int nextId_ = 0;
  std::uint64_t revision_ = 0;
  // Rows stand in ascending item ID order until one is inserted before the
  // last; FindItemID searches by halves while they do.
  bool inIdOrder_ = true;
};
