#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/mmd_table.h"
#include "foundation/services/model/custom_model.h"
#include "foundation/services/model/custom_model_state.h"

namespace mmd {

// The column values of one metadata row, in column order. Rows read from
// the database share it with the heap rows handed out for them.
class TMetadataRowState : public TCustomModelState {
 public:
  explicit TMetadataRowState(const TMetadataTable& table) : Values(table.Columns.size()) {}
  std::vector<TMetadataValue> Values;
};

// A row of a metadata table. The typed row classes add one getter and setter
// per column over the indexed access below; everything else is driven by
// the table's description.
class TMetadataRow : public TCustomModel {
 public:
  explicit TMetadataRow(const TMetadataTable& table);

  const TMetadataTable& Table() const { return *table_; }

  const TMetadataValue& Value(int column) const { return state_->Values.at(column); }
  // Cuts a text to the column's width and stores it only when it differs
  // (text exactly, a date-time by exact equality); a change calls DoChanged.
  void SetValue(int column, TMetadataValue value);
  const std::string& Text(int column) const { return Value(column).Text; }
  void SetText(int column, const std::string& text) { SetValue(column, TMetadataValue{text, 0}); }
  TDateTime Stamp(int column) const { return Value(column).Stamp; }
  void SetStamp(int column, TDateTime stamp) { SetValue(column, TMetadataValue{{}, stamp}); }

  // The key values in key order (empty for a table without a key).
  std::vector<TMetadataValue> KeyValues() const;
  bool HasKey(const std::vector<TMetadataValue>& key) const;

  // The shared state, made empty first when the row has none.
  const std::shared_ptr<TMetadataRowState>& GetObjectState();
  // Installs a state (shared with whoever holds it too), then DataInitialized.
  void SetObjectState(std::shared_ptr<TMetadataRowState> state);

  // A row of the same table: take its state, so both share it (the sync key stays).
  void Assign(const TCustomModel& source) override;
  // A row of the same table: copy every value through the setters.
  void Clone(const TCustomModel& source) override;
  // Same class and every column equal, compared in column order.
  bool Equals(const TCustomModel& other) const override;
  // Each column's validator, captioned with its property name.
  bool Validate(TStringList* messages) override;

 private:
  const TMetadataTable* table_;
  std::shared_ptr<TMetadataRowState> state_;
};

}  // namespace mmd
