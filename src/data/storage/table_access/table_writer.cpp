/*
 * Works out how a table's working cache differs from its rows as read, and runs that difference as
 * SQL. Every public entry goes through Pending, which pairs the rows, lets the derived writer
 * check them, and collects its statement texts without touching the database or the caches. The
 * apply methods then run those texts, deletions before inserts and updates, and do not commit, so
 * whoever owns the transaction decides whether they last.
 */
#include "data/storage/table_access/table_writer.h"

#include <unordered_map>
#include <unordered_set>

#include "ground/values/text_basics.h"
#include "data/storage/storage_core.h"

TTableWriter::TTableWriter(TStorageCore& storage, TTableModels& snapshot, TTableModels& working, std::string table,
                           bool writable)
    : storage_(storage),
      snapshot_(snapshot),
      working_(working),
      statement_(storage.GetNewIBSQL()),
      table_(std::move(table)),
      writable_(writable) {}

TTableWriter::~TTableWriter() = default;

TCustomModel* TTableWriter::SnapshotTwin(const TCustomModel& row) const {
  return snapshot_.FindItemID(row.TwinItemID);
}

TTableWriter::TStatements TTableWriter::PendingStatements() const {
  return Pending(true);
}

// The caller passes oldRows with one null for each working row, and deleted empty. An entry still
// null on return marks a new row, which gets an INSERT.
void TTableWriter::PairWithRowsAsRead(std::vector<const TCustomModel*>& oldRows,
                                      std::vector<const TCustomModel*>& deleted) const {
  // Rows by item ID, so that pairing twins costs one pass over each cache.
  std::unordered_map<int, const TCustomModel*> snapshotRows;
  std::unordered_set<int> workingIds;
  for (int i = 0; i < snapshot_.Count(); ++i) snapshotRows.emplace(snapshot_.GetItem(i)->ID(), snapshot_.GetItem(i));
  for (int i = 0; i < working_.Count(); ++i) workingIds.insert(working_.GetItem(i)->ID());

  // Each working row's snapshot row: its twin, or a deleted row of the same key.
  for (int w = 0; w < working_.Count(); ++w) {
    auto twin = snapshotRows.find(working_.GetItem(w)->TwinItemID);
    if (twin != snapshotRows.end()) oldRows[w] = twin->second;
  }
  for (int i = 0; i < snapshot_.Count(); ++i) {
    // A snapshot row counts as deleted when the working row it links to is gone. A changed key
    // does not matter here, since item IDs decide.
    if (!workingIds.count(snapshot_.GetItem(i)->TwinItemID)) deleted.push_back(snapshot_.GetItem(i));
  }
  // A deleted row passes its place to the first new row of its key, in
  // working order: the new rows of each key are chained by index.
  if (!deleted.empty()) {
    struct TChain {
      int First = -1;
      int Last = -1;
    };
    std::unordered_map<std::string, TChain> newRows;
    std::vector<int> nextOfKey(working_.Count(), -1);
    for (int w = 0; w < working_.Count(); ++w) {
      if (oldRows[w]) continue;
      // Example: new rows of one key at working places 2 and 5 give First 2, Last 5 and
      // nextOfKey[2] = 5. The first deleted row of that key takes place 2, a second takes 5, and a
      // third stays deleted.
      TChain& chain = newRows[working_.RowKey(*working_.GetItem(w))];
      (chain.Last < 0 ? chain.First : nextOfKey[chain.Last]) = w;
      chain.Last = w;
    }
    std::vector<const TCustomModel*> stillDeleted;
    for (const TCustomModel* asRead : deleted) {
      auto sameKey = newRows.find(snapshot_.RowKey(*asRead));
      if (sameKey == newRows.end() || sameKey->second.First < 0) {
        stillDeleted.push_back(asRead);
        continue;
      }
      oldRows[sameKey->second.First] = asRead;
      // Moves the chain on so that no new row is given two old ones; after the last row First
      // becomes -1 and the chain is used up.
      sameKey->second.First = nextOfKey[sameKey->second.First];
    }
    deleted = std::move(stillDeleted);
  }
}

TTableWriter::TStatements TTableWriter::Pending(bool insertTexts) const {
  if (snapshot_.Count() == 0 && working_.Count() == 0) return {};
  std::vector<const TCustomModel*> oldRows(working_.Count(), nullptr);
  std::vector<const TCustomModel*> deleted;
  // With no rows as read, every working row is new.
  if (snapshot_.Count() > 0) PairWithRowsAsRead(oldRows, deleted);
  // All working rows are checked before any text is built, so one refusal stops the whole batch.
  // Deleted rows do not pass through this check.
  for (int w = 0; w < working_.Count(); ++w) CheckWritable(*working_.GetItem(w), oldRows[w]);

  TStatements statements;
  std::string sql;
  for (const TCustomModel* row : deleted) {
    DeleteSQL(*row, sql);
    statements.Deletes.push_back(sql);
  }
  for (int w = 0; w < working_.Count(); ++w) {
    if (oldRows[w]) {
      UpdateSQL(*oldRows[w], *working_.GetItem(w), sql);
      // An empty text from UpdateSQL means that no column changed, so an unedited row causes no
      // statement.
      if (sql.empty()) continue;
    } else if (insertTexts || !*InsertText()) {
      InsertSQL(*working_.GetItem(w), sql);
    } else {
      sql.clear();  // the prepared INSERT writes it
    }
    // The three lists grow together, so one index finds a statement's text, its key and its row.
    statements.Writes.push_back(sql);
    statements.UpdatedKeys.push_back(oldRows[w] ? KeyCondition(*oldRows[w]) : std::string());
    statements.InsertedRows.push_back(oldRows[w] ? nullptr : working_.GetItem(w));
  }
  // A table that is not writable passes as long as nothing in it changed; the first pending change
  // raises.
  if (!writable_ && !(statements.Deletes.empty() && statements.Writes.empty())) {
    throw ETableWriteRefused("Changes to " + table_ + " cannot be saved here: the table is maintained elsewhere.");
  }
  return statements;
}

void TTableWriter::ApplyUpdates() {
  ApplyDeletes();
  ApplyInsertsAndUpdates();
}

void TTableWriter::CheckUpdates() {
  // The statements are dropped; only the exceptions raised while building them matter.
  Pending(false);
}

void TTableWriter::ApplyDeletes() {
  for (const std::string& sql : Pending(false).Deletes) ApplySQL(sql);
}

void TTableWriter::ApplyInsertsAndUpdates() {
  // Worked out afresh from the caches, which running the deletes did not alter, so the pairing is
  // the same as in ApplyDeletes. The row pointers lead into the working cache, which must not
  // change during the loop.
  const TStatements statements = Pending(false);
  for (std::size_t i = 0; i < statements.Writes.size(); ++i) {
    if (statements.InsertedRows[i]) {
      ApplyInsert(*statements.InsertedRows[i], statements.Writes[i]);
      continue;
    }
    ApplySQL(statements.Writes[i]);
    // The count belongs to the statement just run, so it must be read before statement_ runs
    // another. Zero means that no record still has the key and the old values.
    if (statement_->RowsAffected() == 0) {
      throw ETableWriteConflict("The " + table_ + " row where " + statements.UpdatedKeys[i] +
                                " was changed by another user since you read it. Nothing was saved; read it "
                                "again and repeat your changes.");
    }
  }
}

void TTableWriter::ApplySQL(const std::string& sql) {
  if (Trim(sql).empty()) return;
  statement_->ExecuteText(sql);
}

void TTableWriter::ApplyInsert(const TCustomModel& row, const std::string& sql) {
  const std::string_view text = InsertText();
  if (text.empty()) {
    ApplySQL(sql);
    return;
  }
  // Preparing waits for the first insert, so a writer that only updates or deletes never pays for
  // it. Later rows reuse the statement, so InsertText must not vary from row to row.
  if (!insert_) {
    insert_ = storage_.GetNewIBSQL();
    insert_->SetSql(text);
    insert_->Prepare();
  }
  BindInsert(row, *insert_);
  insert_->Execute();
  // Closed after each row, which leaves the prepared statement ready to be bound and run for the
  // next one.
  insert_->Close();
}
