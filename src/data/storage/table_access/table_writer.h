#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/model/custom_model_mutator.h"
#include "data/models/table_models.h"
#include "ground/db/statement.h"

class TStorageCore;

// A pending change that the unit of work must not write (a column the
// database keeps, a temporary key standing for a row that was never
// written); the unit of work rolls back.
class ETableWriteRefused : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// An UPDATE found its record no longer as it was read: another user changed
// or deleted it meanwhile. The unit of work rolls back and the edits stay in
// the caches, to be read again and retried.
class ETableWriteConflict : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Base of the generated table writers. ApplyUpdates compares the table's
// working cache with its snapshot cache and writes the difference in the
// storage's shared transaction (new rows through one prepared INSERT, the
// rest as literal statements): first a DELETE for each
// snapshot row whose working twin is gone, then, in working order, an UPDATE
// of the changed columns of each twinned row and an INSERT of each new row.
// A new row with the key of a deleted one takes the deleted row's place (an
// UPDATE), so that rows depending on it through the key are kept. An UPDATE
// matches its record as it was read (the key and the old values of the
// columns it changes); when it matches none, ETableWriteConflict is raised.
class TTableWriter : public TCustomModelMutator {
 public:
  ~TTableWriter() override;
  TTableWriter(const TTableWriter&) = delete;
  TTableWriter& operator=(const TTableWriter&) = delete;

  // ApplyDeletes, then ApplyInsertsAndUpdates. Each half first checks every
  // row and refuses before running any statement.
  void ApplyUpdates() override;
  // Works out the pending statements, refusing as ApplyUpdates would.
  void CheckUpdates() override;
  void ApplyDeletes() override;
  void ApplyInsertsAndUpdates() override;
  // Runs the text in the shared transaction unless it is blank.
  void ApplySQL(const std::string& sql);
  // Writes one new row: through the prepared INSERT where the writer has
  // one, else through its literal statement.
  void ApplyInsert(const TCustomModel& row, const std::string& sql);

  struct TStatements {
    std::vector<std::string> Deletes;
    // Updates and inserts in working-cache order; no empty ones.
    std::vector<std::string> Writes;
    // For each of Writes: the key of the record an update must match as
    // read; empty for an insert.
    std::vector<std::string> UpdatedKeys;
    // For each of Writes: the row an insert writes; null for an update.
    std::vector<const TCustomModel*> InsertedRows;
  };
  // The statements the writer would run now, each insert as its literal text.
  TStatements PendingStatements() const;

 protected:
  // A table whose rows the unit of work never writes (`writable` false)
  // refuses every pending change instead of dropping it.
  TTableWriter(TStorageCore& storage, TTableModels& snapshot, TTableModels& working, std::string table,
               bool writable);

  virtual void InsertSQL(const TCustomModel& row, std::string& sql) const = 0;
  virtual void UpdateSQL(const TCustomModel& oldRow, const TCustomModel& newRow, std::string& sql) const = 0;
  virtual void DeleteSQL(const TCustomModel& row, std::string& sql) const = 0;
  // The INSERT of a row with a "?" for each value that BindInsert binds, in
  // order; a writer without one (empty text) runs InsertSQL's literal text.
  virtual const char* InsertText() const { return ""; }
  virtual void BindInsert(const TCustomModel& row, db::Statement& insert) const {}
  // The row's key as the statements match it ("TAXROLLCODE = 'R'").
  virtual std::string KeyCondition(const TCustomModel& row) const = 0;
  // Raises ETableWriteRefused when the row must not be written; `twin` is
  // its snapshot row, null for a new row.
  virtual void CheckWritable(const TCustomModel& row, const TCustomModel* twin) const {}

  // The snapshot twin of a working row, or null.
  TCustomModel* SnapshotTwin(const TCustomModel& row) const;

  TStorageCore& storage_;
  TTableModels& snapshot_;
  TTableModels& working_;

 private:
  // PendingStatements; without insertTexts an insert the prepared INSERT
  // writes has an empty text, which is never run.
  TStatements Pending(bool insertTexts) const;
  // Each working row's snapshot row (its twin, or a deleted row of the same
  // key) into oldRows; the snapshot rows left without one into deleted.
  void PairWithRowsAsRead(std::vector<const TCustomModel*>& oldRows, std::vector<const TCustomModel*>& deleted) const;

  std::unique_ptr<db::Statement> statement_;
  // Prepared at the first insert, then bound for each new row.
  std::unique_ptr<db::Statement> insert_;
  std::string table_;
  bool writable_;
};
