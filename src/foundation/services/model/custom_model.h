#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ground/values/persistent.h"
#include "ground/values/string_list.h"

class TCustomModels;

// One row of a table, view or procedure result. Its column values live in a
// shared state object held by the generated subclass. Every row takes a
// process-wide sync key when created; a collection gives it an item ID when
// it joins. Generated row classes publish their columns by name through
// PropTable().
class TCustomModel : public TPersistent {
 public:
  // Sender, question, answer (starts at 0).
  using TAskQuestionEvent = std::function<void(TCustomModel& sender, const std::string& question, int& answer)>;

  struct ReadOnlyProp {
    std::string Name;
    std::string Reason;
  };

  TCustomModel();
  ~TCustomModel() override = default;
  TCustomModel(const TCustomModel&) = delete;
  TCustomModel& operator=(const TCustomModel&) = delete;

  // Generated classes share the state and sync key of a source of their own
  // class; the base copies nothing.
  virtual void Assign(const TCustomModel& source);
  // Copies every column value of a row of the same class through the setters.
  virtual void Clone(const TCustomModel& source) = 0;
  // The base answers whether both rows are of exactly the same class.
  virtual bool Equals(const TCustomModel& other) const;
  // Validation lines carry the row as their object (a const TCustomModel*).
  // The base clears `messages` (when given) and answers true.
  virtual bool Validate(TStringList* messages);
  // Sets the column defaults through the setters. Generated rows take their
  // own defaults when made; TCustomModels::Add and Insert call it again once
  // the row has joined the collection, so that a business class's defaults
  // reach a state it may already share with a mirrored twin.
  virtual void SetDefaults() {}
  // Called after a reader filled the row or it took over another row's state.
  virtual void DataInitialized() {}
  // Empties every column (defaults too): TCustomModels::Add and Insert start
  // from empty columns so that the defaults they set are reported as changes.
  virtual void ClearColumnValues() {}
  // Called by every generated setter after a real change.
  virtual void DoChanged();
  virtual void SetModelReadOnly(bool value) { modelReadOnly_ = value; }
  // Asks the row's owner through OnAskQuestion; 0 when nobody answers.
  virtual int DoAskQuestion(const std::string& question);

  // The item-changed notification of the collection (TCustomModels::Update).
  void Changed();
  // Tells the collection that the row's key columns changed (its key index
  // follows); the row's state calls it for every row that holds it.
  void NoteKeyChanged();

  bool GetModelReadOnly() const { return modelReadOnly_; }
  const std::vector<ReadOnlyProp>& GetReadOnlyProps() const { return readOnlyProps_; }
  // Editable false lists the property (names ignore case) with the reason,
  // replacing an earlier reason; Editable true removes it.
  void SetPropState(const std::string& propName, bool editable, const std::string& reason);
  // As above, but a property already listed keeps its reason.
  void SetPropState(const std::string& propName, bool editable);
  // Sets `reason` only when the property is listed.
  bool IsPropReadOnly(const std::string& propName, std::string& reason) const;
  bool IsPropReadOnly(const std::string& propName) const;

  TCustomModels* Collection() const { return collection_; }
  // The item ID the collection gave the row (-1 while it belongs to none).
  int ID() const { return id_; }
  // Position in the collection, -1 while it belongs to none.
  int Index() const;

  TAskQuestionEvent OnAskQuestion;
  // Item ID of this row's counterpart in the other cache of its table.
  int TwinItemID = -1;
  int32_t SyncKeyId;

 private:
  friend class TCustomModels;

  // Index of the property's line (names ignore case), -1 when unlisted.
  int ReadOnlyPropIndex(const std::string& propName) const;

  TCustomModels* collection_ = nullptr;
  int id_ = -1;
  bool modelReadOnly_ = false;
  std::vector<ReadOnlyProp> readOnlyProps_;
};
