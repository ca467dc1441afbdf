#pragma once

#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "foundation/services/database/ibx_sql_script_interpreter.h"
#include "foundation/services/database/sql_trace_settings.h"
#include "foundation/services/metadata/server_database_files.h"
#include "ground/values/string_list.h"

class TCustomIniFile;
class TFirebirdStatementExecutor;
namespace db {
class Database;
class Transaction;
}  // namespace db

// The logged-in user's connection to a tax database with its schema revision
// manager: Open connects and brings the schema up to the revision of the
// program's upgrade scripts, one committed statement at a time, with the
// revision count in table sy_sch_revisions.
class TQorIbxDataModule {
 public:
  using TModuleEvent = std::function<void(TQorIbxDataModule& sender)>;
  using TConfirmSchemaUpdatesEvent = std::function<void(TQorIbxDataModule& sender, bool& allow)>;
  // Work on the update's connection in the given transaction.
  using TSchemaPrivilegesEvent = std::function<void(db::Database& database, db::Transaction& transaction)>;

  // The option files are read and written while the module lives.
  TQorIbxDataModule(TCustomIniFile& appOptions, TCustomIniFile& userOptions);
  virtual ~TQorIbxDataModule();
  TQorIbxDataModule(const TQorIbxDataModule&) = delete;
  TQorIbxDataModule& operator=(const TQorIbxDataModule&) = delete;

  // Connects with USERNAME, PASSWORD, ROLE and DATABASENAME and applies the
  // schema updates. Raises on failure; the caller frees the module then.
  void Open(const TStringList& params);
  void Close();
  bool Connected() const;

  // The schema revision manager.
  void ApplySchemaUpdates(const std::string& rootSchemaID, const TStringList& params);
  // An on-disk structure older than major version 11 raises when raiseOnOld
  // is set, else shows a warning box.
  void CheckDatabaseODSVersion(bool raiseOnOld);
  void CheckSchemaPrerequisites();
  void CheckSchemaThrottle(const std::string& rootSchemaID, const TStringList& params);
  void CheckRevisionOverflow();
  void CheckAllowApplySchemaUpdates();
  // -3 when the table is missing, -1 when the schema has no row.
  int GetDataSchemaRevision(const std::string& schemaID);
  int GetLocalSchemaRevision(const std::string& schemaID, bool forceRecount, bool useHolder);
  int GetLocalSchemaPatchRevision(const std::string& schemaID, int revision, std::string& scriptName);
  std::string FindPatchFile(const std::string& section, int revision);
  void CreateSysSchemaRevisionsTable();
  void GrantSysSchemaRevisionsTableRights();
  void InsertDataSchemaRevision(const std::string& schemaID);
  void InsertDataSchemaPatchRevision(const std::string& schemaID);
  void ResetDataSchemaPatchRevision(const std::string& schemaID);
  void UpdateDataSchemaRevision(const std::string& schemaID, int increment);
  void UpdateDataSchemaPatchRevision(const std::string& schemaID, int increment);
  void CheckAndApplyPatch(const std::string& schemaID, int revision);
  void CheckAndUndoPatch(const std::string& schemaID, int revision);
  std::string GetRootSchemaID();
  bool GetTagLineCounts();

  // The database user of the connection, as the server gives it.
  std::string CurrentUser();
  std::string GetSchemaLoopStatusMsg() const { return FInterpreter.LoopStatus(); }

  std::string IBDataPath();
  std::string UNCDataPath();

  db::Database& IBDatabase() { return *FDatabase; }
  // The connection's default transaction ("read_committed", "rec_version", "nowait").
  db::Transaction& IBTransaction() { return *FTransaction; }
  TIbxSqlScriptInterpreter& Interpreter() { return FInterpreter; }

  const std::string& AliasName() const { return FAliasName; }
  void SetRootSchemaID(const std::string& schemaID) { FRootSchemaID = schemaID; }
  void SetApplySchemaUpdatesOnOpen(bool flag) { FApplySchemaUpdatesOnOpen = flag; }
  // Where a server's aliases are read when an open drops what killed
  // restores left beside the database (empty: the server's own metadata
  // database).
  void SetServerMetadata(TServerMetadata metadata) { FServerMetadata = std::move(metadata); }
  // Whether Open refuses an old on-disk structure instead of warning (off).
  bool RaiseOnOldODS() const { return FRaiseOnOldODS; }
  void SetRaiseOnOldODS(bool flag) { FRaiseOnOldODS = flag; }
  // The folder of the upgrade scripts: the program folder unless set.
  const std::string& ScriptFolder() const { return FScriptFolder; }
  void SetScriptFolder(const std::string& folder) { FScriptFolder = folder; }

  int DataSchemaRevision() const { return FDataSchemaRevision; }
  int LocalSchemaRevision() const { return FLocalSchemaRevision; }
  int DataSchemaPatchRevision() const { return FDataSchemaPatchRevision; }
  int LocalSchemaPatchRevision() const { return FLocalSchemaPatchRevision; }
  int StatementFailures() const { return FStatementFailures; }
  int CurrentStatement() const { return FCurrentStatement; }
  const std::string& RootSchemaID() const { return FRootSchemaID; }
  bool ApplySchemaUpdatesOnOpen() const { return FApplySchemaUpdatesOnOpen; }
  // The answer of OnConfirmSchemaUpdates within the current Open.
  bool SchemaUpdatesAllowed() const { return FSchemaUpdatesAllowed; }
  // A patch script is being applied or undone.
  bool InPatch() const { return FInPatch; }

  TConfirmSchemaUpdatesEvent OnConfirmSchemaUpdates;
  // The privileges of the updated schema: OnCheckSchemaPrivileges raises,
  // before the update changes anything, when they could not be applied;
  // OnApplySchemaPrivileges applies them in the transaction of the statement
  // that completes the update, so that the database reaches the program's
  // revision only with them. A failure of either fails the update in words
  // (TQorIbxSchemaManagerException), that statement rolled back.
  TSchemaPrivilegesEvent OnCheckSchemaPrivileges;
  TSchemaPrivilegesEvent OnApplySchemaPrivileges;
  // Once the transaction OnApplySchemaPrivileges ran in has committed.
  std::function<void(db::Database& database)> OnSchemaPrivilegesCommitted;
  TModuleEvent BeforeStatementAction;
  TModuleEvent AfterStatementAction;
  TModuleEvent BeforeExecutionAction;
  TModuleEvent AfterExecutionAction;
  TModuleEvent AfterLoopIteration;

 private:
  void SetConnectionParams(const TStringList& params);
  void StartTransactionIfInactive();
  void CommitIfActive();
  // Runs one of the module's own statements in its own committed transaction.
  void RunCommitted(const std::string& sql, const std::string& schemaID);
  // Reads every upgrade script that is still to run, so that a missing or
  // malformed one stops the upgrade before the first change.
  void CheckPendingScriptsReadable();
  void RunScript(const std::string& scriptName, int startStatement);
  // The two privilege events, their failures raised in words.
  void CheckSchemaPrivileges();
  void ApplySchemaPrivileges();
  std::string ScriptPath(const std::string& scriptName) const;
  void BindInterpreterEvents();
  void StartSqlTrace();
  void WriteMonitorText(db::TraceFlag kind, const std::string& text);

  TCustomIniFile& FAppOptions;
  TCustomIniFile& FUserOptions;
  TSqlTraceSettings FTraceSettings;
  std::unique_ptr<db::Database> FDatabase;
  db::Transaction* FTransaction;  // the connection's default transaction
  std::unique_ptr<TFirebirdStatementExecutor> FExecutor;
  TIbxSqlScriptInterpreter FInterpreter;
  TStringList FSchemaFiles;
  std::ofstream FTraceFile;
  bool FTracing = false;

  std::string FAliasName;
  std::string FRootSchemaID;
  std::string FApplyingSchemaID;
  std::string FScriptFolder;
  int FStatementFailures = 0;
  int FCurrentStatement = 0;
  int FDataSchemaRevision = 0;
  int FLocalSchemaRevision = 0;
  int FDataSchemaPatchRevision = 0;
  int FLocalSchemaPatchRevision = 0;
  bool FSchemaUpdatesAllowed = false;
  bool FApplySchemaUpdatesOnOpen = true;
  TServerMetadata FServerMetadata;
  bool FRaiseOnOldODS = false;
  bool FInPatch = false;
  int FPatchIncrement = 0;
};

// The module of the open database; nullptr when none is open.
extern TQorIbxDataModule* QorIbxDataModule;

// The structure check of Open: on-disk structure major versions below 11 ask
// for a backup and restore, raised or shown as a warning box.
void CheckODSMajorVersion(int odsMajor, bool raiseOnOld);

// The PASSWORD of log-in lines as typed: blanks at its ends are part of it.
// Every connection made from log-in lines takes it from here.
std::string ConnectionPassword(const TStringList& params);
