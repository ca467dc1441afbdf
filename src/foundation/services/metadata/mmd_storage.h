#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/mmd_enumerator.h"
#include "foundation/services/metadata/mmd_mutator.h"
#include "foundation/services/metadata/mmd_table_rows.h"
#include "foundation/services/model/custom_model_storage.h"

namespace db {
class Database;
}

namespace mmd {

// The storage of the metadata database: its own connection, a working and a
// snapshot cache per table, a writer per table and a heap of the collections
// it hands out. Every read and write runs on the connection's default
// transaction. Not the tax storage: the two share nothing.
class TStorage : public TCustomModelStorage {
 public:
  // One table's caches and writer (which exist only while the storage is
  // open) and its row class.
  struct TTableBlock {
    const TMetadataTable* Table;
    std::function<std::unique_ptr<TMetadataRows>(TModelFactory)> MakeCollection;
    TModelFactory* RowClass;
    std::unique_ptr<TMetadataRows> Snapshot;
    std::unique_ptr<TMetadataRows> Working;
    std::unique_ptr<TMetadataMutator> Mutator;
  };

  TStorage();
  ~TStorage() override;

  db::Database& Database() { return *database_; }

  bool GetActive() const override;
  void SetActive(bool value) override;
  // Writes every pending change of the six tables in one transaction, then
  // clears the caches. A failure rolls back and leaves the changes pending.
  void ApplyUpdates() override;
  // The same for APP_OPTIONS and USER_OPTIONS only; only their caches clear.
  void ApplyUserAndAppOptions();
  void CancelUpdates() override { ClearModels(); }
  void ClearModels();
  void Close() override;
  void Open() override;
  // The server's current date, read in a transaction of its own.
  TDateTime CurrentDate();

  TTableBlock& Block(const TMetadataTable& table);

  // Finders. Enumerators belong to the caller; the All finders answer the
  // working cache, the ByCreateSQL finders a new collection on the model heap.
  TAppOptions& TAppOptions_All();
  std::unique_ptr<TAppOptionsEnumerator> TAppOptionsEnumerator_All();
  std::unique_ptr<TAppOptionsEnumerator> TAppOptionsEnumerator_CreateSQL(const std::string& tail);
  TAppOptions& TAppOptions_ByCreateSQL(const std::string& tail);
  TDbAliases& TDbAliases_All();
  std::unique_ptr<TDbAliasesEnumerator> TDbAliasesEnumerator_All();
  TDbAliase* TCustomDbAliase_ByPK(const std::string& suite, const std::string& name);
  std::unique_ptr<TDbAliasesEnumerator> TDbAliasesEnumerator_ByPK(const std::string& suite, const std::string& name);
  std::unique_ptr<TDbArchivesEnumerator> TDbArchivesEnumerator_CreateSQL(const std::string& tail);
  TDbArchives& TDbArchives_ByCreateSQL(const std::string& tail);
  TDbFolders& TDbFolders_All();
  std::unique_ptr<TDbFoldersEnumerator> TDbFoldersEnumerator_All();
  TOsOption* TCustomOsOption_ByPK();
  std::unique_ptr<TOsOptionsEnumerator> TOsOptionsEnumerator_ByPK();
  TUserOptions& TUserOptions_All();
  std::unique_ptr<TUserOptionsEnumerator> TUserOptionsEnumerator_All();
  std::unique_ptr<TUserOptionsEnumerator> TUserOptionsEnumerator_CreateSQL(const std::string& tail);
  TUserOptions& TUserOptions_ByCreateSQL(const std::string& tail);

  // The working caches (open storage only).
  TAppOptions& AppOptions() { return Working<TAppOptions>(AppOptionsTable()); }
  TDbAliases& DbAliases() { return Working<TDbAliases>(DbAliasesTable()); }
  TDbArchives& DbArchives() { return Working<TDbArchives>(DbArchivesTable()); }
  TDbFolders& DbFolders() { return Working<TDbFolders>(DbFoldersTable()); }
  TUserOptions& UserOptions() { return Working<TUserOptions>(UserOptionsTable()); }

  // Row classes, one per table: what the caches and heap collections make.
  TModelFactory AppOptionClass;
  TModelFactory DbAliaseClass;
  TModelFactory DbArchiveClass;
  TModelFactory DbFolderClass;
  TModelFactory OsOptionClass;
  TModelFactory UserOptionClass;

 private:
  template <class Rows>
  Rows& Working(const TMetadataTable& table) {
    return static_cast<Rows&>(*Block(table).Working);
  }
  // Reads every row of the table through an enumerator.
  void ReadAll(const TMetadataTable& table, const std::string& sql);
  // A new heap collection sharing the states of the rows the tail selects.
  TMetadataRows& ReadIntoHeap(const TMetadataTable& table, const std::string& tail);
  TMetadataRow* FirstRow(const TMetadataTable& table, const std::string& sql);
  // Runs the writers in one transaction, committed whole or rolled back;
  // on a server, through the writer's log-in.
  void ApplyInOneTransaction(const std::vector<const TMetadataTable*>& tables);
  void ApplyAsWriter(const std::vector<std::string>& texts, const std::string& serverName);

  std::unique_ptr<db::Database> database_;
  std::unique_ptr<std::vector<std::unique_ptr<TMetadataRows>>> heap_;
  std::vector<TTableBlock> blocks_;
};

// Who writes a server's metadata database, where the shared metadata log-in
// writes nothing: the log-in of the user who opened a tax database on that
// server when one is set (his own options; the rest only when he is one of
// the server's administrators), else, for the tables every program's choices
// come from (all but USER_OPTIONS), the one the administrator source answers
// for the server (its SYSDBA).
struct TMetadataWriterLogIn {
  std::string UserName;
  std::string Password;
  // The server of the tax database (as in "server:path").
  std::string Server;
};
// An empty user name forgets the log-in.
void SetMetadataWriterLogIn(const TMetadataWriterLogIn& logIn);
const TMetadataWriterLogIn& MetadataWriterLogIn();
using TMetadataAdministratorSource = std::function<TMetadataWriterLogIn(const std::string& serverName)>;
void SetMetadataAdministratorSource(TMetadataAdministratorSource source);

// The one metadata storage, made on first use; nullptr once DoneStorage ran.
TStorage* Storage();
// Closes and frees the metadata storage.
void DoneStorage();

}  // namespace mmd
