/*
 * Owns the metadata connection and, for each table, a snapshot cache, a working cache and a
 * mutator that compares them. Open connects and builds these, reads fill them through enumerators,
 * and the apply methods write the differences in one transaction before clearing the caches.
 * Collections read with a caller's SQL tail live in a separate heap, but their rows share state
 * with the working rows, so edits to them are saved too. Close writes nothing, so pending changes
 * have to be applied before it.
 */
#include "foundation/services/metadata/mmd_storage.h"

#include <chrono>
#include <stdexcept>

#include "foundation/services/logging/trace.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/db/transaction_scope.h"
#include "ground/values/qor_strings_chars.h"

namespace mmd {

namespace {

template <class Rows>
std::function<std::unique_ptr<TMetadataRows>(TModelFactory)> CollectionOf(const TMetadataTable& table) {
  // The table is captured by reference and must outlive the factory.
  return [&table](TModelFactory rowClass) { return std::make_unique<Rows>(table, std::move(rowClass)); };
}

template <class Row>
TModelFactory RowClassOf() {
  return [] { return std::make_unique<Row>(); };
}

// Keeps the default transaction open across the statements of one unit of
// work (a reading statement would otherwise end it when it closes).
class UnitOfWork {
 public:
  // Members are initialised in declaration order, so auto-stop is already suspended when work_ is
  // built on the transaction.
  explicit UnitOfWork(db::Transaction& transaction)
      : transaction_(transaction), autoStop_(SuspendAutoStop(transaction)), work_(transaction) {}
  ~UnitOfWork() { transaction_.SetAutoStopAction(autoStop_); }
  void Commit() { work_.Commit(); }

 private:
  static db::TransactionAction SuspendAutoStop(db::Transaction& transaction) {
    const db::TransactionAction action = transaction.AutoStopAction();
    transaction.SetAutoStopAction(db::TransactionAction::None);
    return action;
  }

  db::Transaction& transaction_;
  db::TransactionAction autoStop_;
  db::TransactionScope work_;  // rolls back before the auto-stop action returns
};

// Made on first use and freed only by DoneStorage: the engine's own shutdown
// at exit must not race a connection closing in a static destructor.
TStorage* storageInstance = nullptr;
// Once set, Storage() answers nullptr instead of making a second instance during shutdown.
bool storageDone = false;

}  // namespace

TStorage::TStorage()
    : AppOptionClass(RowClassOf<TAppOption>()),
      DbAliaseClass(RowClassOf<TDbAliase>()),
      DbArchiveClass(RowClassOf<TDbArchive>()),
      DbFolderClass(RowClassOf<TDbFolder>()),
      OsOptionClass(RowClassOf<TOsOption>()),
      UserOptionClass(RowClassOf<TUserOption>()),
      database_(std::make_unique<db::Database>()) {
  database_->SetTrace(db::AllTrace, [](db::TraceFlag, const std::string& text) { Trace(text); });
  db::Transaction& transaction = database_->DefaultTransaction();
  // A reading statement that closes thus ends the transaction with a rollback, which is why writes
  // on it go through UnitOfWork.
  transaction.SetAutoStopAction(db::TransactionAction::Rollback);
  transaction.SetDefaultAction(db::TransactionAction::Rollback);
  // 300000 ms is five minutes.
  transaction.SetIdleTimer(std::chrono::milliseconds(300000));

  // Each block keeps a pointer to its row class member, not a copy, so a factory replaced later is
  // used the next time a collection is made.
  blocks_.push_back({&AppOptionsTable(), CollectionOf<TAppOptions>(AppOptionsTable()), &AppOptionClass, {}, {}, {}});
  blocks_.push_back({&DbAliasesTable(), CollectionOf<TDbAliases>(DbAliasesTable()), &DbAliaseClass, {}, {}, {}});
  blocks_.push_back({&DbArchivesTable(), CollectionOf<TDbArchives>(DbArchivesTable()), &DbArchiveClass, {}, {}, {}});
  blocks_.push_back({&DbFoldersTable(), CollectionOf<TDbFolders>(DbFoldersTable()), &DbFolderClass, {}, {}, {}});
  blocks_.push_back({&OsOptionsTable(), CollectionOf<TOsOptions>(OsOptionsTable()), &OsOptionClass, {}, {}, {}});
  blocks_.push_back(
      {&UserOptionsTable(), CollectionOf<TUserOptions>(UserOptionsTable()), &UserOptionClass, {}, {}, {}});
}

TStorage::~TStorage() {
  Close();
  database_->DefaultTransaction().SetIdleTimer(std::chrono::milliseconds(0));
}

bool TStorage::GetActive() const {
  return database_->Connected();
}

void TStorage::SetActive(bool value) {
  if (value == GetActive()) return;
  if (value)
    Open();
  else
    Close();
}

// Tables are matched by address, so callers must pass the object that the table functions return,
// not a copy. A closed storage has no working cache and throws here, which guards the methods that
// go through a block.
TStorage::TTableBlock& TStorage::Block(const TMetadataTable& table) {
  for (TTableBlock& block : blocks_)
    if (block.Table == &table) {
      if (!block.Working) throw std::logic_error("The metadata storage is not open.");
      return block;
    }
  throw std::logic_error("Unknown metadata table " + table.Name);
}

void TStorage::Open() {
  if (GetActive()) Close();
  heap_ = std::make_unique<std::vector<std::unique_ptr<TMetadataRows>>>();
  try {
    database_->Connect();
  } catch (...) {
    // Undoes the one thing built so far, so a failed connect leaves the storage closed with no
    // caches.
    heap_.reset();
    throw;
  }
  for (TTableBlock& block : blocks_) {
    block.Snapshot = block.MakeCollection(*block.RowClass);
    block.Working = block.MakeCollection(*block.RowClass);
    // Made last, because the mutator keeps references to both collections.
    block.Mutator = std::make_unique<TMetadataMutator>(*this, *block.Snapshot, *block.Working);
  }
}

void TStorage::Close() {
  if (!database_->Connected()) return;
  // The writers' statements go before the connection does.
  for (TTableBlock& block : blocks_) block.Mutator.reset();
  try {
    database_->Disconnect();
  } catch (const std::exception& error) {
    // A failed disconnect is only traced, so the caches below are still released and the
    // destructor, which calls Close, does not throw because of it.
    TraceException(error);
  }
  ClearModels();
  heap_.reset();
  for (TTableBlock& block : blocks_) {
    block.Working.reset();
    block.Snapshot.reset();
  }
}

// Empties the caches but keeps the blocks' collections and mutators, so the storage stays usable.
// Collections handed out from the heap are destroyed, and references to them must not be used
// afterwards.
void TStorage::ClearModels() {
  if (heap_) heap_->clear();
  for (TTableBlock& block : blocks_) {
    if (block.Snapshot) block.Snapshot->Clear();
    if (block.Working) block.Working->Clear();
  }
}

namespace {

// A function-local static is built on first use, so it is ready whenever the setter is first
// called.
TMetadataWriterLogIn& WriterLogIn() {
  static TMetadataWriterLogIn logIn;
  return logIn;
}

TMetadataAdministratorSource& AdministratorSource() {
  static TMetadataAdministratorSource source;
  return source;
}

}  // namespace

void SetMetadataWriterLogIn(const TMetadataWriterLogIn& logIn) {
  // Without a user name the whole log-in is reset, so no server or password is left behind on its
  // own.
  WriterLogIn() = logIn.UserName.empty() ? TMetadataWriterLogIn{} : logIn;
}

const TMetadataWriterLogIn& MetadataWriterLogIn() {
  return WriterLogIn();
}

void SetMetadataAdministratorSource(TMetadataAdministratorSource source) {
  AdministratorSource() = std::move(source);
}

// Runs the texts over a second connection to the same database, in a single transaction. The
// remembered log-in is used when its server matches, ignoring case; otherwise the administrator
// source is asked, if one is set.
void TStorage::ApplyAsWriter(const std::vector<std::string>& texts, const std::string& serverName) {
  TMetadataWriterLogIn logIn = WriterLogIn();
  // A log-in remembered for one server must not be offered to another.
  if (LowerCase(logIn.Server) != LowerCase(serverName)) logIn = {};
  if (logIn.UserName.empty() && AdministratorSource()) logIn = AdministratorSource()(serverName);
  db::Database writer;
  writer.SetDatabaseName(database_->DatabaseName());
  writer.SetParam("user_name", logIn.UserName);
  writer.SetParam("password", logIn.Password);
  writer.Connect();
  // Declared after the writer, so it is destroyed before the connection it belongs to.
  db::Transaction transaction(writer);
  transaction.Start();
  try {
    // Lives inside the try block, so it is gone before the transaction is rolled back or
    // committed.
    db::Statement statement(writer, &transaction);
    for (const std::string& text : texts) {
      Trace(text);
      statement.ExecuteText(text);
    }
  } catch (...) {
    transaction.Rollback();
    throw;
  }
  transaction.Commit();
  writer.Disconnect();
}

// Writes the tables' differences in the given order, and either all of them are committed or none.
// It leaves the caches alone; the callers clear them after it returns.
void TStorage::ApplyInOneTransaction(const std::vector<const TMetadataTable*>& tables) {
  // On a server the shared log-in writes nothing: a user's own options go
  // with his own log-in, the rest with an administrator's.
  const std::string server = db::SplitDatabaseName(database_->DatabaseName()).server;
  // A database name without a server part skips this block and is written through the default
  // transaction.
  if (!server.empty()) {
    std::vector<std::string> texts;
    bool guarded = false;
    for (const TMetadataTable* table : tables) {
      const std::vector<std::string> pending = Block(*table).Mutator->PendingStatements();
      // Becomes true with the first pending change outside the user options and stays true. With
      // one changed alias and two changed user options, all three texts go to ApplyAsWriter
      // together.
      guarded = guarded || (!pending.empty() && table != &UserOptionsTable());
      texts.insert(texts.end(), pending.begin(), pending.end());
    }
    const bool ownLogIn = LowerCase(WriterLogIn().Server) == LowerCase(server) && !WriterLogIn().UserName.empty();
    if (guarded || (!texts.empty() && ownLogIn)) {
      ApplyAsWriter(texts, server);
      return;
    }
  }
  UnitOfWork unit(database_->DefaultTransaction());
  for (const TMetadataTable* table : tables) Block(*table).Mutator->ApplyUpdates();
  unit.Commit();
}

void TStorage::ApplyUpdates() {
  ApplyInOneTransaction({&DbAliasesTable(), &DbArchivesTable(), &DbFoldersTable(), &OsOptionsTable(),
                         &AppOptionsTable(), &UserOptionsTable()});
  // Reached only after a successful commit. If applying throws, the caches keep their differences
  // and the call can be repeated.
  ClearModels();
}

void TStorage::ApplyUserAndAppOptions() {
  ApplyInOneTransaction({&AppOptionsTable(), &UserOptionsTable()});
  for (const TMetadataTable* table : {&AppOptionsTable(), &UserOptionsTable()}) {
    // Both caches must be emptied together: with only the working one cleared, every snapshot row
    // would look deleted, and with only the snapshot cleared, every working row would look new.
    // Heap collections stay, and their rows keep the states they share.
    Block(*table).Snapshot->Clear();
    Block(*table).Working->Clear();
  }
}

// Asks the server for its date through rdb$database, Firebird's one-row system table. A
// transaction of its own leaves the default one untouched.
TDateTime TStorage::CurrentDate() {
  db::Transaction transaction(*database_);
  transaction.Start();
  TDateTime date = 0;
  {
    db::Statement query(*database_, "select current_date\n  from rdb$database ", &transaction);
    try {
      query.Execute();
      date = query.Fields(0).AsDateTime();
    } catch (...) {
      // The query is closed before its transaction ends, on this path as on the normal one.
      // Nothing was written, so committing is harmless even after an error.
      query.Close();
      transaction.Commit();
      throw;
    }
    query.Close();
  }
  transaction.Commit();
  return date;
}

void TStorage::ReadAll(const TMetadataTable& table, const std::string& sql) {
  TMetadataEnumerator enumerator(*this, table, sql);
  // The body is empty because MoveNext itself fills the caches.
  while (enumerator.MoveNext()) {
  }
}

TMetadataRows& TStorage::ReadIntoHeap(const TMetadataTable& table, const std::string& tail) {
  // Comes first because Block throws when the storage is closed, before heap_ is used.
  TTableBlock& block = Block(table);
  heap_->push_back(block.MakeCollection(*block.RowClass));
  // Refers to the collection, not to the heap's pointer to it, so it stays valid when the heap
  // vector grows.
  TMetadataRows& rows = *heap_->back();
  TMetadataEnumerator enumerator(*this, table, TMetadataEnumerator::TailSql(table, tail));
  while (enumerator.MoveNext()) rows.AddRow()->SetObjectState(enumerator.Current()->GetObjectState());
  return rows;
}

// The row belongs to the working cache, so it outlives the enumerator. The answer is nullptr when
// the query finds no record.
TMetadataRow* TStorage::FirstRow(const TMetadataTable& table, const std::string& sql) {
  TMetadataEnumerator enumerator(*this, table, sql);
  return enumerator.MoveNext() ? enumerator.Current() : nullptr;
}

TAppOptions& TStorage::TAppOptions_All() {
  ReadAll(AppOptionsTable(), TMetadataEnumerator::AllSql(AppOptionsTable()));
  return AppOptions();
}

// The query has already run when the enumerator is returned. It refers to this storage, so the
// caller must drop it before the storage is destroyed.
std::unique_ptr<TAppOptionsEnumerator> TStorage::TAppOptionsEnumerator_All() {
  return std::make_unique<TAppOptionsEnumerator>(*this, AppOptionsTable(),
                                                 TMetadataEnumerator::AllSql(AppOptionsTable()));
}

std::unique_ptr<TAppOptionsEnumerator> TStorage::TAppOptionsEnumerator_CreateSQL(const std::string& tail) {
  return std::make_unique<TAppOptionsEnumerator>(*this, AppOptionsTable(),
                                                 TMetadataEnumerator::TailSql(AppOptionsTable(), tail));
}

TAppOptions& TStorage::TAppOptions_ByCreateSQL(const std::string& tail) {
  // The cast holds because this table's block makes its collections as TAppOptions; the other
  // tables follow the same pattern.
  return static_cast<TAppOptions&>(ReadIntoHeap(AppOptionsTable(), tail));
}

TDbAliases& TStorage::TDbAliases_All() {
  ReadAll(DbAliasesTable(), TMetadataEnumerator::AllSql(DbAliasesTable()));
  return DbAliases();
}

std::unique_ptr<TDbAliasesEnumerator> TStorage::TDbAliasesEnumerator_All() {
  return std::make_unique<TDbAliasesEnumerator>(*this, DbAliasesTable(), TMetadataEnumerator::AllSql(DbAliasesTable()));
}

std::unique_ptr<TDbAliasesEnumerator> TStorage::TDbAliasesEnumerator_ByPK(const std::string& suite,
                                                                          const std::string& name) {
  return std::make_unique<TDbAliasesEnumerator>(*this, DbAliasesTable(),
                                                TMetadataEnumerator::KeySql(DbAliasesTable(), {{suite}, {name}}));
}

// Both texts are cut to their domain widths first, so the literals can match what the columns
// hold. They stand in key order, suite before name, because KeySql pairs them by position.
TDbAliase* TStorage::TCustomDbAliase_ByPK(const std::string& suite, const std::string& name) {
  return static_cast<TDbAliase*>(FirstRow(
      DbAliasesTable(), TMetadataEnumerator::KeySql(DbAliasesTable(), {{CutToWidth(TSyAppSuiteDomainInfo, suite)},
                                                                       {CutToWidth(TDbAliasNameDomainInfo, name)}})));
}

std::unique_ptr<TDbArchivesEnumerator> TStorage::TDbArchivesEnumerator_CreateSQL(const std::string& tail) {
  return std::make_unique<TDbArchivesEnumerator>(*this, DbArchivesTable(),
                                                 TMetadataEnumerator::TailSql(DbArchivesTable(), tail));
}

TDbArchives& TStorage::TDbArchives_ByCreateSQL(const std::string& tail) {
  return static_cast<TDbArchives&>(ReadIntoHeap(DbArchivesTable(), tail));
}

TDbFolders& TStorage::TDbFolders_All() {
  ReadAll(DbFoldersTable(), TMetadataEnumerator::AllSql(DbFoldersTable()));
  return DbFolders();
}

std::unique_ptr<TDbFoldersEnumerator> TStorage::TDbFoldersEnumerator_All() {
  return std::make_unique<TDbFoldersEnumerator>(*this, DbFoldersTable(), TMetadataEnumerator::AllSql(DbFoldersTable()));
}

// The empty key makes KeySql select the whole table, and the first record is the answer.
TOsOption* TStorage::TCustomOsOption_ByPK() {
  return static_cast<TOsOption*>(FirstRow(OsOptionsTable(), TMetadataEnumerator::KeySql(OsOptionsTable(), {})));
}

std::unique_ptr<TOsOptionsEnumerator> TStorage::TOsOptionsEnumerator_ByPK() {
  return std::make_unique<TOsOptionsEnumerator>(*this, OsOptionsTable(),
                                                TMetadataEnumerator::KeySql(OsOptionsTable(), {}));
}

TUserOptions& TStorage::TUserOptions_All() {
  ReadAll(UserOptionsTable(), TMetadataEnumerator::AllSql(UserOptionsTable()));
  return UserOptions();
}

std::unique_ptr<TUserOptionsEnumerator> TStorage::TUserOptionsEnumerator_All() {
  return std::make_unique<TUserOptionsEnumerator>(*this, UserOptionsTable(),
                                                  TMetadataEnumerator::AllSql(UserOptionsTable()));
}

std::unique_ptr<TUserOptionsEnumerator> TStorage::TUserOptionsEnumerator_CreateSQL(const std::string& tail) {
  return std::make_unique<TUserOptionsEnumerator>(*this, UserOptionsTable(),
                                                  TMetadataEnumerator::TailSql(UserOptionsTable(), tail));
}

// The collection belongs to the heap and lasts until ClearModels or Close; the caller must not
// delete it.
TUserOptions& TStorage::TUserOptions_ByCreateSQL(const std::string& tail) {
  return static_cast<TUserOptions&>(ReadIntoHeap(UserOptionsTable(), tail));
}

// A new storage is not connected yet, so it must be opened before tables are read. After
// DoneStorage the answer is nullptr.
TStorage* Storage() {
  if (!storageInstance && !storageDone) storageInstance = new TStorage();
  return storageInstance;
}

void DoneStorage() {
  // The destructor closes the connection without saving. Deleting a null pointer does nothing, so
  // a call without an instance, or a second call, is harmless.
  delete storageInstance;
  storageInstance = nullptr;
  storageDone = true;
}

}  // namespace mmd
