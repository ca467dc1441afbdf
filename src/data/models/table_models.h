#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/services/model/custom_models.h"

// The row class of a collection: makes a new row of Row.
template <class Row>
TModelFactory RowClass() {
  return [] { return std::make_unique<Row>(); };
}

// `rowClass`, checked to make rows of Row: a row of another class raises
// std::bad_cast as it is made, before it can join a collection.
template <class Row>
TModelFactory CheckedRowClass(TModelFactory rowClass) {
  return [rowClass = std::move(rowClass)] {
    std::unique_ptr<TCustomModel> row = rowClass();
    if (row != nullptr && dynamic_cast<Row*>(row.get()) == nullptr) throw std::bad_cast();
    return row;
  };
}

// Base of the typed collections of the base tables. With SyncCache set, a
// collection that is not one of the storage's caches of its table mirrors the
// rows it gains and loses into the table's working cache: an added row gets a
// twin there that shares its state and sync key, a deleted row takes its twin
// along, and a reported change re-pairs the twin with the row.
class TTableModels : public TCustomModels {
 public:
  using TCustomModels::TCustomModels;

  // The table as the database names it ("PARCELNOTES").
  virtual std::string_view TableName() const = 0;

  // Appends a row and, for tables with temporary keys, gives it the table's
  // next one (the typed Add of the collection's class).
  TCustomModel* Add() { return AddRow(); }

  // The first row whose RowKey is `key`, or null.
  TCustomModel* FindKey(const std::string& key) const;
  // The row's key values as one text (see KeyText): equal keys, and only
  // they, give equal texts.
  virtual std::string RowKey(const TCustomModel& row) const = 0;

 protected:
  virtual TCustomModel* AddRow() = 0;
  // Sets row's first key column to twin's value of it.
  virtual void CopyFirstKey(TCustomModel& row, const TCustomModel& twin) const = 0;

  // The table's next temporary key (-1, -2, ...) from the owner of the caches.
  // Raises std::logic_error when no owner is installed.
  int32_t NextTemporaryId() const;

  void Notify(TCustomModel& item, TNotification action) override;
  void Update(TCustomModel* item) override;
  void RowKeyChanged(TCustomModel& item) override;

 private:
  // The working cache this collection mirrors into, or null when it does not
  // mirror (SyncCache off, no owner, or it is one of the caches itself).
  TCustomModels* MirrorTarget() const;
  bool KeyIndexCurrent() const;
  void RebuildKeyIndex() const;

  // The rows by key, kept right row by row as rows join, leave and change
  // keys; built again only after changes it did not see (a Clear).
  struct TKeyIndex {
    void Insert(const std::string& key, TCustomModel* row);
    void Erase(const TCustomModel* row);

    std::unordered_map<std::string, std::vector<TCustomModel*>> Rows;
    std::unordered_map<const TCustomModel*, std::string> KeyOf;
    bool Built = false;
    std::uint64_t Revision = 0;
  };
  mutable TKeyIndex keyIndex_;
};
