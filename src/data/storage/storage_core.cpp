/*
 * Runs the storage's work in one shared transaction and writes pending row changes through it.
 * Work is opened by StartProcedures, StartUpdates or ApplyUpdates itself and ended by CommitWork
 * or a cancel; while it is open the transaction's auto-stop action is None, which is what InWork
 * tests. ApplyUpdates wraps WriteUnitOfWork in such work, whereas WriteUpdatesInWork joins work
 * already open. Reader and writer factories are held process-wide and must be registered before a
 * table's reader or writer is asked for. Models handed out live on heap_, and ClearModels drops
 * the current ones together with the table caches.
 */
#include "data/storage/storage_core.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <map>
#include <stdexcept>

#include "data/storage/table_access/cached_table_reader.h"
#include "data/storage/work_refusal.h"
#include "foundation/services/logging/trace.h"
#include "ground/db/database_error.h"
#include "ground/values/text_basics.h"

namespace {

template <class Factory>
using FactoryMap = std::map<std::string, Factory, std::less<>>;

// A function-local static is built on first use, so registration works even during static
// initialisation elsewhere.
FactoryMap<TStorageCore::TTableWriterFactory>& WriterFactories() {
  static FactoryMap<TStorageCore::TTableWriterFactory> factories;
  return factories;
}

FactoryMap<TStorageCore::TTableReaderFactory>& ReaderFactories() {
  static FactoryMap<TStorageCore::TTableReaderFactory> factories;
  return factories;
}

template <class Factory>
void Register(FactoryMap<Factory>& factories, std::string table, Factory factory) {
  // An empty factory removes the table's entry; a second registration replaces the first.
  if (factory) {
    factories[std::move(table)] = std::move(factory);
  } else {
    factories.erase(table);
  }
}

}  // namespace

TStorageCore::~TStorageCore() {
  // Tables and heaps go before the connection; the base closes the connection.
  heap_.ClearAll();
}

void TStorageCore::RegisterTableWriter(std::string table, TTableWriterFactory factory) {
  Register(WriterFactories(), std::move(table), std::move(factory));
}

void TStorageCore::RegisterTableReader(std::string table, TTableReaderFactory factory) {
  Register(ReaderFactories(), std::move(table), std::move(factory));
}

std::unique_ptr<TTableReader> TStorageCore::CreateReader(std::string_view table, const TReaderRequest& request) {
  auto found = ReaderFactories().find(table);
  if (found == ReaderFactories().end()) throw std::logic_error("Table " + std::string(table) + " has no reader.");
  return found->second(*this, request);
}

std::unique_ptr<TCustomModelMutator> TStorageCore::CreateWriter(std::string_view table, TCustomModels& snapshot,
                                                                TCustomModels& working) {
  auto found = WriterFactories().find(table);
  // Unlike a missing reader, a missing writer is no error here: the caller gets null and must test
  // for it.
  if (found == WriterFactories().end()) return nullptr;
  return found->second(*this, snapshot, working);
}

void TStorageCore::Open() {
  TQorIbxModelsStorage::Open();
  heap_.ClearAll();
  CreateTables();
  unitTables_ = UnitOfWorkTables();
}

void TStorageCore::Close() {
  heap_.ClearAll();
  schemaRelations_.clear();
  // The list refers to the tables' row collections, so it is emptied before FreeTables and
  // HeldRows finds nothing stale.
  unitTables_.clear();
  FreeTables();
  updatesStarted_ = false;
  TQorIbxModelsStorage::Close();
}

void TStorageCore::StartWork() {
  // A transaction still active must end before Start. A failed rollback is only traced here, while
  // StartProcedures lets it through to its caller.
  RollbackQuietly();
  receiptNumbersHeld_ = false;
  // None marks the transaction as open work for InWork; EndWork sets Rollback again.
  Transaction().SetAutoStopAction(db::TransactionAction::None);
  Transaction().Start();
}

void TStorageCore::EndWork() {
  updatesStarted_ = false;
  receiptNumbersHeld_ = false;
  Transaction().SetAutoStopAction(db::TransactionAction::Rollback);
}

void TStorageCore::RollbackQuietly() {
  if (!Transaction().Active()) return;
  try {
    Transaction().Rollback();
  } catch (const std::exception& error) {
    TraceException(error);
  }
}

void TStorageCore::StartProcedures() {
  if (Transaction().Active()) Transaction().Rollback();
  updatesStarted_ = false;
  receiptNumbersHeld_ = false;
  Transaction().SetAutoStopAction(db::TransactionAction::None);
  Transaction().Start();
}

void TStorageCore::CommitWork(const std::function<void()>& beforeCommit) {
  try {
    beforeCommit();
    CommitRefusingInWords(Transaction());
  } catch (const std::exception& error) {
    Trace(error.what());
    RollbackQuietly();
    EndWork();
    // The rethrow skips what follows CommitWork in its callers, so after a failed commit
    // ApplyUpdates and ApplyProcedures leave the models uncleared.
    throw;
  }
  EndWork();
}

void TStorageCore::ApplyProcedures(bool clearModels) {
  CommitWork([] {});
  if (clearModels) ClearModels();
}

void TStorageCore::CancelProcedures(bool clearModels) {
  if (clearModels) ClearModels();
  RollbackQuietly();
  EndWork();
}

void TStorageCore::StartUpdates() {
  StartProcedures();
  // Set last, because StartProcedures resets the flag.
  updatesStarted_ = true;
}

void TStorageCore::ApplyUpdates() {
  // After StartUpdates the work is already open; StartWork would roll back what was done in it.
  if (!updatesStarted_) StartWork();
  CommitWork([this] {
    DoBeforeApplyUpdates();
    WriteUnitOfWork();
    DoAfterApplyUpdates();
  });
  ClearModels();
}

void TStorageCore::WriteUpdatesInWork() {
  // Rows are written here but not committed: the caller still has to end the work, for example
  // with ApplyProcedures. DoBeforeApplyUpdates and DoAfterApplyUpdates are not run on this path.
  if (!Transaction().Active() || Transaction().AutoStopAction() != db::TransactionAction::None)
    throw std::logic_error("Pending updates can only be written inside procedure work");
  WriteUnitOfWork();
  ClearModels();
}

bool TStorageCore::ReceiptNumbersHeld() const {
  // InWork is asked again, so a flag left over from a transaction that has since stopped does not
  // count.
  return receiptNumbersHeld_ && InWork();
}

void TStorageCore::SetReceiptNumbersHeld() {
  // Called outside work, this clears the flag instead of setting it.
  receiptNumbersHeld_ = InWork();
}

bool TStorageCore::InWork() const {
  const db::Transaction& shared = const_cast<TStorageCore*>(this)->Transaction();
  return shared.Active() && shared.AutoStopAction() == db::TransactionAction::None;
}

int TStorageCore::HeldRows() {
  int rows = 0;
  for (const TUnitTable& table : unitTables_) rows += table.Working->Count() + table.Snapshot->Count();
  return rows;
}

void TStorageCore::WriteUnitOfWork() {
  const std::vector<TUnitTable> tables = UnitOfWorkTables();
  // A table without a writer may not hold rows. This pass comes before any writer is called, so
  // the writers have done nothing when it throws.
  for (const TUnitTable& table : tables) {
    if (table.Writer) continue;
    if (table.Working->Count() > 0 || table.Snapshot->Count() > 0) {
      throw std::logic_error("The rows of table " + std::string(table.Name) +
                             " cannot be saved: the table has no writer.");
    }
  }
  // Every writer is primed before the first is checked, and every one is checked before the first
  // delete, so a check that throws stops the save ahead of the deletes and inserts.
  for (const TUnitTable& table : tables) {
    if (table.Writer) table.Writer->PrimeUpdates();
  }
  for (const TUnitTable& table : tables) {
    if (table.Writer) table.Writer->CheckUpdates();
  }
  // Deletes run backwards through the list and inserts forwards: with a parent table listed before
  // its child, child rows are deleted first and parent rows are inserted first.
  for (auto table = tables.rbegin(); table != tables.rend(); ++table) {
    if (table->Writer) table->Writer->ApplyDeletes();
  }
  for (const TUnitTable& table : tables) {
    if (table.Writer) table.Writer->ApplyInsertsAndUpdates();
  }
}

void TStorageCore::CancelUpdates() {
  // Work opened by StartProcedures alone is not rolled back here; only the models go.
  if (updatesStarted_) CancelProcedures(true);
  ClearModels();
}

int32_t TStorageCore::GenID(const std::string& generatorName, int step) {
  // No user of a tax database may move a generator: its next key is drawn
  // through the schema's procedure. A database without it (none of the
  // schema's) is asked directly.
  auto query = GetNewQuery();
  bool throughProcedure = false;
  // The procedure takes no step, so any step other than 1 goes straight to gen_id.
  if (step == 1) {
    query->SetSql("select key_value from sy_key_new(:generator)");
    try {
      query->Prepare();
      throughProcedure = true;
    } catch (const db::EDatabaseError& error) {
      // Code -204 from Prepare leads to gen_id below; any other database error goes to the caller.
      if (error.SqlCode() != -204) throw;
    }
  }
  if (throughProcedure)
    query->ParamByName("generator").SetString(generatorName);
  else
    query->SetSql("select gen_id(" + generatorName + ", " + std::to_string(step) + ") \n  from rdb$database ");
  query->Execute();
  const int32_t value = query->Fields(0).AsInteger();
  query->Close();
  return value;
}

int32_t TStorageCore::NewWorkListID(char kind) {
  auto query = GetNewQuery();
  query->SetSql("select work_id from sy_work_list_new(:kind)");
  query->ParamByName("kind").SetString(std::string(1, kind));
  query->Execute();
  const int32_t value = query->Fields(0).AsInteger();
  query->Close();
  return value;
}

int32_t TStorageCore::CountRows(std::string_view table, const std::string& where, bool existsOnly) {
  // Checked before it is joined into the SQL text, where the caller's part can no longer be told
  // apart.
  CheckFilterFragment(where, FragmentNames(table));
  // rdb$database has a single row, so the exists form yields one row holding 1 or no row at all,
  // which the Eof test turns into 0.
  std::string sql = existsOnly ? "select 1 from rdb$database where exists (select 1\n" : "       select count(*)\n";
  sql += "         from " + std::string(table) + "\n";
  sql += "        where " + where;
  if (existsOnly) sql += "\n)";
  auto query = GetNewQuery();
  query->SetSql(sql);
  query->Execute();
  const int32_t count = query->Eof() ? 0 : query->Fields(0).AsInteger();
  query->Close();
  return count;
}

TSqlFragmentNames TStorageCore::FragmentNames(std::string_view table) {
  TSqlFragmentNames names = TableFragmentNames(table);
  names.IsSchemaRelation = [this](std::string_view name) { return IsSchemaRelation(name); };
  names.IsReadingProcedure = [](std::string_view name) { return IsReadingProcedure(name); };
  return names;
}

bool TStorageCore::IsReadingProcedure(std::string_view upperName) {
  // Selectable procedures that only read, which the program's conditions select from.
  static constexpr std::string_view kReadingProcedures[] = {
      "TAX_LEVY_REACH.JX_TBILL_TAX_CODES", "TAX_LEVY_REACH.JX_TBILL_TAX_DOESTAXAPPLY", "JX_PARCELVALUES_ASOFYEARMBOR"};
  return std::find(std::begin(kReadingProcedures), std::end(kReadingProcedures), upperName) !=
         std::end(kReadingProcedures);
}

bool TStorageCore::IsSchemaRelation(std::string_view upperName) {
  if (IsReadingProcedure(upperName)) return true;
  // Loaded on first need and kept until Close, so a relation created in between is not seen. The
  // trim removes the padding of the fixed-length name column.
  if (schemaRelations_.empty()) {
    auto query = GetNewQuery();
    query->SetSql("select trim(rdb$relation_name) from rdb$relations where coalesce(rdb$system_flag, 0) = 0");
    for (query->Execute(); !query->Eof(); query->Next()) schemaRelations_.insert(query->Fields(0).AsString());
    query->Close();
  }
  return schemaRelations_.find(upperName) != schemaRelations_.end();
}

void TStorageCore::ClearModels() {
  heap_.Clear();
  ClearTableCaches();
}

bool TStorageCore::ClearSpecificModel(const void* collection) {
  return heap_.Release(collection);
}

std::shared_ptr<void> TStorageCore::TakeModel(const void* collection) {
  return heap_.Take(collection);
}

void TStorageCore::PushModels() {
  heap_.Push();
}

void TStorageCore::PopModels() {
  heap_.Pop();
}

int32_t TStorageCore::NextTemporaryKey(int32_t& counter) {
  // Temporary keys run downwards: a counter at 0 gives -1, then -2. Decrementing the smallest
  // int32_t would overflow, so it throws instead.
  if (counter == std::numeric_limits<int32_t>::min()) throw std::overflow_error("Integer overflow");
  return --counter;
}

void TStorageCore::CascadeKey(TCustomModel* snapshotTwin, TCustomModel& working,
                              const std::function<int32_t(const TCustomModel&)>& getKey,
                              const std::function<void(TCustomModel&, int32_t)>& setKey, const std::string& generator,
                              const std::vector<TCascadeChild>& children) {
  const int32_t temporaryKey = getKey(working);
  // Only negative keys are temporary; a row that already has its final key draws nothing from the
  // generator.
  if (temporaryKey >= 0) return;
  const int32_t finalKey = GenID(generator, 1);
  setKey(working, finalKey);
  // With temporary key -3 and final key 120, a child row holding -3 gets 120 and other rows keep
  // their value. A null collection is skipped.
  auto rewrite = [&](TCustomModels* rows, const TCascadeChild& child) {
    if (!rows) return;
    for (int i = 0; i < rows->Count(); ++i) {
      TCustomModel& row = *rows->GetItem(i);
      if (child.Get(row) == temporaryKey) child.Set(row, finalKey);
    }
  };
  for (const TCascadeChild& child : children) rewrite(child.Working, child);
  // Without a snapshot twin the snapshot children are left alone too; otherwise both sides get the
  // same final key.
  if (!snapshotTwin) return;
  setKey(*snapshotTwin, finalKey);
  for (const TCascadeChild& child : children) rewrite(child.Snapshot, child);
}
