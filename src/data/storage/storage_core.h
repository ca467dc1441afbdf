#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary/sql_fragment_check.h"
#include "foundation/services/model/custom_model_mutator.h"
#include "foundation/services/model/custom_models.h"
#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "data/storage/model_heap.h"
#include "data/storage/table_reader.h"

// The tax storage without its tables: the procedure bracket, the unit of
// work, generator values, temporary keys, key cascades and the model heap.
// The generated TStorage adds the 63 tables' caches, writers, row classes and
// finders through the hooks below.
//
// One shared transaction serves every read, write and procedure call. In
// reading mode it rolls back as soon as no statement uses it; in work mode
// (from StartProcedures, StartUpdates or an unprepared ApplyUpdates) it stays
// open until the work is applied or cancelled, and an idle timeout never
// ends it.
class TStorageCore : public TQorIbxModelsStorage {
 public:
  // A writer of one table over the table's as-read (snapshot) and working caches.
  using TTableWriterFactory = std::function<std::unique_ptr<TCustomModelMutator>(
      TStorageCore& storage, TCustomModels& snapshot, TCustomModels& working)>;

  ~TStorageCore() override;

  // Connects, then creates the heap and every table's caches and writer.
  void Open() override;
  // Frees the heaps (saved ones too) and the tables, then disconnects.
  void Close() override;

  // Procedure work: StartProcedures discards whatever the transaction held
  // and starts work mode. ApplyProcedures commits (on failure it rolls back
  // and raises; the models are kept). CancelProcedures rolls back at once.
  void StartProcedures();
  void ApplyProcedures(bool clearModels);
  void CancelProcedures(bool clearModels);

  // The unit of work: StartUpdates, then table edits in the caches, then
  // ApplyUpdates writes them all in one transaction (deletions child first,
  // then inserts and updates parent first) and clears the models. A failed
  // ApplyUpdates rolls back and keeps every cached edit and every generator
  // key already drawn, so that it can be applied again or cancelled.
  // CancelUpdates drops every edit.
  void StartUpdates();
  void ApplyUpdates() override;
  void CancelUpdates() override;
  bool UpdatesStarted() const { return updatesStarted_; }
  // Inside procedure work: writes the cached edits in the open transaction
  // without committing, and clears the models; the work's apply or cancel
  // decides their fate. Raises std::logic_error outside work.
  void WriteUpdatesInWork();
  // The rows every table's caches hold (edits to write, or rows read).
  int HeldRows();

  // Whether the open procedure work holds the receipt counter already (taken
  // before its first call that writes receipts); false outside work.
  bool ReceiptNumbersHeld() const;
  // Marks the open procedure work as holding it; nothing outside work.
  void SetReceiptNumbersHeld();

  // The generator advanced by `step`, whether or not the work commits.
  int32_t GenID(const std::string& generatorName, int step);
  // The key of a new work list of the kind ('T' a temporary list, 'P' a
  // report's parameters, 'F' a saved report filter), the current session's
  // from now on whether or not the work commits: no other user may write to it.
  int32_t NewWorkListID(char kind);

  // Frees the current heap's collections and empties both caches of every table.
  void ClearModels();
  // Frees one collection of the current heap; false when it is not there.
  bool ClearSpecificModel(const void* collection);
  // Hands one collection of the current heap over to the caller, so that
  // clearing the heap no longer frees it; empty when it is not there.
  std::shared_ptr<void> TakeModel(const void* collection);
  void PushModels();
  void PopModels();
  TModelHeap& ModelHeap() { return heap_; }

  // "select count(*)" (or, with existsOnly, an existence test answering 0 or
  // 1) over the table with the given condition, in the shared transaction.
  // The condition is program text; screen input reaches it only as literals
  // rendered by the domain functions. It may name only the table's columns
  // (data/dictionary/sql_fragment_check.h): anything else raises ESqlFragmentRefused.
  int32_t CountRows(std::string_view table, const std::string& where, bool existsOnly);
  // The names a condition on the table may use; by default the catalogue's,
  // with the database's own tables and views for its sub-selects.
  virtual TSqlFragmentNames FragmentNames(std::string_view table);
  // Whether the upper-case name is a table or view of the open database (not
  // a system table), read once per connection, or one of the few selectable
  // procedures that only read.
  bool IsSchemaRelation(std::string_view upperName);
  // Those procedures: "PACKAGE.PROCEDURE", or the schema's own name.
  static bool IsReadingProcedure(std::string_view upperName);

  // The writer of a table is made by the factory registered under its name
  // (upper case, as in the database) when the storage opens; a null
  // factory removes the table's.
  static void RegisterTableWriter(std::string table, TTableWriterFactory factory);

  // A reader of one table for a finder's request.
  using TTableReaderFactory =
      std::function<std::unique_ptr<TTableReader>(TStorageCore& storage, const TReaderRequest& request)>;
  // The finders of a table ask the factory registered under its name; a
  // null factory removes the table's.
  static void RegisterTableReader(std::string table, TTableReaderFactory factory);
  // Raises std::logic_error when the table has no reader.
  std::unique_ptr<TTableReader> CreateReader(std::string_view table, const TReaderRequest& request);

 protected:
  // What the unit of work needs of one table, in the parent-first table order.
  struct TUnitTable {
    std::string_view Name;
    TCustomModels* Snapshot;
    TCustomModels* Working;
    TCustomModelMutator* Writer;
  };

  TStorageCore() = default;

  // Open: the caches and writers of every table; Close: free them.
  virtual void CreateTables() = 0;
  virtual void FreeTables() = 0;
  // Empties the snapshot cache, then the working cache, of every table.
  virtual void ClearTableCaches() = 0;
  // The tables whose writers the unit of work runs, parents before children.
  virtual std::vector<TUnitTable> UnitOfWorkTables() = 0;

  // The registered writer of a table over its caches; null when none is registered.
  std::unique_ptr<TCustomModelMutator> CreateWriter(std::string_view table, TCustomModels& snapshot,
                                                    TCustomModels& working);

  // Lowers a temporary-key counter and answers it: -1, -2, ... Raises
  // std::overflow_error (leaving the counter as it was) past the smallest integer.
  static int32_t NextTemporaryKey(int32_t& counter);

  // One child column that takes a parent's new key.
  struct TCascadeChild {
    TCustomModels* Working;
    TCustomModels* Snapshot;
    std::function<int32_t(const TCustomModel&)> Get;
    std::function<void(TCustomModel&, int32_t)> Set;
  };
  // When the working row's key is negative, draws the generator's next value
  // as its key and gives it to every child (working cache, and with a
  // snapshot twin, the twin and the snapshot cache) holding the old key.
  void CascadeKey(TCustomModel* snapshotTwin, TCustomModel& working,
                  const std::function<int32_t(const TCustomModel&)>& getKey,
                  const std::function<void(TCustomModel&, int32_t)>& setKey, const std::string& generator,
                  const std::vector<TCascadeChild>& children);

  // Where the rows a reader yields go in a finder's collection.
  enum class TRowPlacement { Append, Prepend };

  // Fills a finder's collection (already on the heap) from the reader: each
  // row shares the state and sync key of the reader's cached working row
  // (taking the state initialises the row, once).
  // Prepending turns a descending read into ascending order. An error leaves
  // the collection as far as it was filled.
  template <class Reader>
  static void FillFromReader(TCustomModels& rows, Reader& reader, TRowPlacement placement, bool firstRowOnly = false) {
    // The untyped Add and Insert: the row takes the cached row's state, so it
    // needs no temporary key of its own.
    while (reader.MoveNext()) {
      TCustomModel* row = placement == TRowPlacement::Append ? rows.Add() : rows.Insert(0);
      row->Assign(*reader.Current());
      if (firstRowOnly) break;
    }
  }

 private:
  void StartWork();
  // The shared transaction is open in work mode.
  bool InWork() const;
  // Back to reading mode with no unit open.
  void EndWork();
  void RollbackQuietly();
  // Runs `beforeCommit` and commits; on failure traces, rolls back and raises
  // again. The work ends either way.
  void CommitWork(const std::function<void()>& beforeCommit);
  void WriteUnitOfWork();

  TModelHeap heap_;
  // The unit of work's tables from Open to Close, for counting held rows (an
  // import asks at every line); their caches live as long.
  std::vector<TUnitTable> unitTables_;
  bool updatesStarted_ = false;
  bool receiptNumbersHeld_ = false;
  std::set<std::string, std::less<>> schemaRelations_;
};
