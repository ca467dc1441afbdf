/*
 * Manages the program's Firebird connection and upgrades the database schema when it is opened.
 * Open connects, clears leftovers, checks the file format version and applies the schema updates,
 * trying again after some database errors. The interpreter's events put a transaction around every
 * script statement and move the schema revision on before the commit. Close rolls back what is
 * uncommitted and resets the revisions. An optional SQL trace goes to a file, the trace window or
 * both.
 */
#include "foundation/services/database/qor_ibx_data_module.h"

#include <filesystem>
#include <optional>

#include "foundation/services/database/data_folders.h"
#include "foundation/services/database/firebird_statement_executor.h"
#include "foundation/services/database/schema_manager_exception.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/files/staging_folder.h"
#include "foundation/services/logging/trace.h"
#include "foundation/services/metadata/server_database_files.h"
#include "foundation/services/options/custom_ini_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/restore_resume.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"

TQorIbxDataModule* QorIbxDataModule = nullptr;

namespace {

constexpr const char* OldOdsMessage =
    "It has been detected this database is in need of optimization by performing a backup and restore of the "
    "database. This should be done periodically as a matter of proper database maintenance.  Please call if you "
    "need help doing this.";

void Fire(const TQorIbxDataModule::TModuleEvent& event, TQorIbxDataModule& sender) {
  if (event) event(sender);
}

// What killed backups and restores left beside a database of this computer
// (a trial copy among them) goes when the database is next opened, whoever
// opens it, and so does what they left in the temporary folder. Beside a
// database on a server, what they left is a database the engine made, which
// only its owner or an administrator may drop: it goes at the next open by
// one of them.
void RemoveLeftoversBeside(db::Database& opened, const TServerMetadata& metadata) {
  TStagingFolder::RemoveLeftovers(WindowsTempDirectory());
  const db::DatabaseLocation location = db::SplitDatabaseName(opened.DatabaseName());
  // An empty server name means a database file on this computer, whose folder can be cleaned
  // directly.
  if (!location.server.empty()) {
    DropLeftoversBeside(TServerAccess{location.server, opened.Param("user_name"), opened.Param("password"), metadata,
                                      opened.Param("sql_role_name")},
                        location.path);
    return;
  }
  TStagingFolder::RemoveLeftovers(std::filesystem::path(location.path).parent_path().string());
  RemoveStrayKeptNames(location.path);
}

}  // namespace

// Versions from 11 up pass without a word. An older one raises an error or, when raiseOnOld is
// false, shows a warning and lets the caller go on.
void CheckODSMajorVersion(int odsMajor, bool raiseOnOld) {
  if (odsMajor >= 11) return;
  if (raiseOnOld) throw std::runtime_error(OldOdsMessage);
  MsgDlg(OldOdsMessage, mtWarning, {mbOK}, 0);
}

// Members are built in the order of their declaration, not of this list. The database must
// therefore be declared before the transaction and executor, and the executor before the
// interpreter that takes its pointer.
TQorIbxDataModule::TQorIbxDataModule(TCustomIniFile& appOptions, TCustomIniFile& userOptions)
    : FAppOptions(appOptions),
      FUserOptions(userOptions),
      FTraceSettings(userOptions),
      FDatabase(std::make_unique<db::Database>()),
      FTransaction(&FDatabase->DefaultTransaction()),
      FExecutor(std::make_unique<TFirebirdStatementExecutor>(*FDatabase, FTransaction)),
      FInterpreter(FExecutor.get()),
      FScriptFolder(ProgramFolder()) {
  // With "nowait" a lock conflict is reported at once instead of waiting for the other
  // transaction.
  FTransaction->SetParams({"read_committed", "rec_version", "nowait"});
  FTransaction->SetAutoStopAction(db::TransactionAction::None);
  BindInterpreterEvents();
  FInterpreter.SetTagLineCountToFiles(GetTagLineCounts());
  // The script defaults to the program's own path with the extension ".sql".
  FInterpreter.SetFileName(std::filesystem::path(ProgramFileName()).replace_extension(".sql").string());
  FRootSchemaID = GetRootSchemaID();
  StartSqlTrace();
}

TQorIbxDataModule::~TQorIbxDataModule() {
  try {
    Close();
  } catch (const std::exception&) {
    // A connection that cannot be closed cleanly is dropped with the module.
  }
  // The monitor callback holds a pointer to this module, so it must be removed before the module
  // is gone. Closing comes first and can still be traced.
  if (FTracing) db::SetSqlMonitor(db::NoTrace, nullptr);
}

bool TQorIbxDataModule::Connected() const {
  return FDatabase->Connected();
}

// Errors from connecting, cleaning up or the version check go straight to the caller; only
// failures of the schema updates are tried again.
void TQorIbxDataModule::Open(const TStringList& params) {
  Close();
  FAliasName = params.Values("ALIASNAME");
  SetConnectionParams(params);
  FSchemaUpdatesAllowed = false;
  int failedStatement = 0;
  // A database on a server whose restore was killed before the aliases moved
  // is still what they name: the open undoes the restore's pending mark.
  const db::DatabaseLocation location = db::SplitDatabaseName(FDatabase->DatabaseName());
  // The location is captured by copy because it is a local of this call. The user, password and
  // role are read from the connection when the check runs.
  db::SetRestoreResumeCheck(*FDatabase, [this, location] {
    const std::optional<int> aliases =
        AliasesNaming(TServerAccess{location.server, FDatabase->Param("user_name"), FDatabase->Param("password"),
                                    FServerMetadata, FDatabase->Param("sql_role_name")},
                      location.path);
    // When the aliases cannot be determined, the answer is no.
    return aliases && *aliases > 0;
  });
  for (;;) {
    FDatabase->Connect();
    RemoveLeftoversBeside(*FDatabase, FServerMetadata);
    CheckDatabaseODSVersion(FRaiseOnOldODS);
    try {
      FDataSchemaRevision = 0;
      FLocalSchemaRevision = 0;
      if (FApplySchemaUpdatesOnOpen) ApplySchemaUpdates(FRootSchemaID, params);
      return;
    } catch (const std::exception& error) {
      // Counts failures in a row at the same statement. If statement 42 fails, the count is 1,
      // then 2, and both times the database is reopened; the third failure makes it 3 and the
      // error is thrown. A failure at another statement sets the count back to 1.
      if (FCurrentStatement == failedStatement) {
        ++FStatementFailures;
      } else {
        FStatementFailures = 1;
        failedStatement = FCurrentStatement;
      }
      try {
        // Closing rolls back the failed statement, so the next attempt begins on a new connection
        // without its partial work.
        Close();
      } catch (const std::exception&) {
        // The error that ended the upgrade is the one to report.
      }
      const bool databaseError = dynamic_cast<const db::EDatabaseError*>(&error) != nullptr;
      // Errors that do not come from the database are not repeated.
      if (!databaseError || FStatementFailures > 2) throw;
    }
  }
}

std::string ConnectionPassword(const TStringList& params) {
  return params.Values("PASSWORD");
}

void TQorIbxDataModule::SetConnectionParams(const TStringList& params) {
  const std::string user = Trim(params.Values("USERNAME"));
  // The password is not trimmed, unlike the user and role, so blanks at its ends count.
  const std::string password = ConnectionPassword(params);
  const std::string role = Trim(params.Values("ROLE"));
  // Clearing first keeps a role or password of the previous connection from reaching this one when
  // the new parameters name none.
  FDatabase->ClearParams();
  if (!user.empty()) FDatabase->SetParam("user_name", user);
  if (!password.empty()) FDatabase->SetParam("password", password);
  if (!role.empty()) FDatabase->SetParam("sql_role_name", role);
  FDatabase->SetDatabaseName(Trim(params.Values("DATABASENAME")));
}

// May be called with nothing open, as Open does at its start. The order matters: the interpreter's
// query is released first, then the transaction is rolled back, and the connection goes last.
void TQorIbxDataModule::Close() {
  // Rights answers are cached per open database.
  if (QorIbxAuthDataModule) QorIbxAuthDataModule->FlushCaches();
  FDataSchemaRevision = 0;
  FLocalSchemaRevision = 0;
  FInterpreter.Close();
  if (FTransaction->Active()) FTransaction->Rollback();
  if (FDatabase->Connected()) FDatabase->Disconnect();
}

void TQorIbxDataModule::CheckDatabaseODSVersion(bool raiseOnOld) {
  CheckODSMajorVersion(FDatabase->GetOdsVersion().major, raiseOnOld);
}

std::string TQorIbxDataModule::CurrentUser() {
  return FDatabase->CurrentUser();
}

std::string TQorIbxDataModule::IBDataPath() {
  return ::IBDataPath(FAppOptions);
}

std::string TQorIbxDataModule::UNCDataPath() {
  return ::UNCDataPath(FAppOptions);
}

std::string TQorIbxDataModule::GetRootSchemaID() {
  const std::string programName = std::filesystem::path(ProgramFileName()).stem().string();
  // Without the option, a program file "ledger.exe" gives the schema "LEDGER".
  return FAppOptions.ReadString("Schema Manager", "RootSchema", UpperCase(programName));
}

bool TQorIbxDataModule::GetTagLineCounts() {
  return FAppOptions.ReadInteger("Schema Manager", "TagLineCount", 0) != 0;
}

void TQorIbxDataModule::StartTransactionIfInactive() {
  if (!FTransaction->Active()) FTransaction->Start();
}

void TQorIbxDataModule::CommitIfActive() {
  if (FTransaction->Active()) FTransaction->Commit();
}

void TQorIbxDataModule::BindInterpreterEvents() {
  FInterpreter.BeforeExecution = [this](auto&) { Fire(BeforeExecutionAction, *this); };
  FInterpreter.AfterExecution = [this](auto&) { Fire(AfterExecutionAction, *this); };
  FInterpreter.BeforeStatement = [this](auto&) {
    // After a loop iteration a transaction is already running, so one is started only when none is
    // active.
    StartTransactionIfInactive();
    // Open compares this number to recognise a repeated failure. At revision 40 with patch
    // revision 3 it is 43 inside a patch and 40 outside.
    FCurrentStatement = FDataSchemaRevision + (FInPatch ? FDataSchemaPatchRevision : 0);
    Fire(BeforeStatementAction, *this);
  };
  FInterpreter.AfterStatement = [this](auto&) {
    // The revision moves on before the commit. If anything up to the commit throws, the
    // transaction is still open and Close rolls it back.
    if (FInPatch)
      UpdateDataSchemaPatchRevision(FApplyingSchemaID, FPatchIncrement);
    else
      UpdateDataSchemaRevision(FApplyingSchemaID, 1);
    // True when this statement brought the data up to the local revision, so privileges are
    // applied once the last ordinary update is in. The answer is kept because it is needed again
    // after the commit.
    const bool privileges = !FInPatch && FDataSchemaRevision == FLocalSchemaRevision;
    if (privileges) ApplySchemaPrivileges();
    Fire(AfterStatementAction, *this);
    CommitIfActive();
    // Listeners hear of the privileges only after the commit, when other connections can see them.
    if (privileges && OnApplySchemaPrivileges && OnSchemaPrivilegesCommitted) OnSchemaPrivilegesCommitted(*FDatabase);
  };
  FInterpreter.InterLoopIteration = [this](auto&) {
    // Each iteration is committed by itself, so a later failure keeps the finished ones. The event
    // fires between the two transactions.
    CommitIfActive();
    Fire(AfterLoopIteration, *this);
    StartTransactionIfInactive();
  };
}

void TQorIbxDataModule::StartSqlTrace() {
  if (!FTraceSettings.EnableSQLTrace()) return;
  // Opening truncates the file, so a trace covers one run of the module.
  FTraceFile.open(FTraceSettings.SQLTracePathFileName(), std::ios::out | std::ios::trunc);
  // Set before the monitor is installed, because WriteMonitorText drops text while it is false.
  FTracing = true;
  // The SQL monitor of the process: this connection, the model storage's and
  // any other that shows its activity to it.
  FDatabase->SetMonitorFlags(db::AllTrace);
  db::SetSqlMonitor(FTraceSettings.TraceCategories(),
                    [this](db::TraceFlag kind, const std::string& text) { WriteMonitorText(kind, text); });
}

void TQorIbxDataModule::WriteMonitorText(db::TraceFlag, const std::string& text) {
  if (!FTracing) return;
  // Flushing after each text keeps the trace complete up to a crash. A file that could not be
  // opened is passed over without an error.
  if (FTraceSettings.SendOutputtoFile() && FTraceFile.is_open()) FTraceFile << text << '\n' << std::flush;
  if (FTraceSettings.SendOutputtoTraceWindow()) Trace(text);
}
