// Opening and closing the main window's database: the log-in loop, the
// connection with its schema update and progress window, the rights check,
// and File New.
#include <QApplication>
#include <algorithm>
#include <filesystem>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/firebird_statement_executor.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/format_text.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "foundation/services/metadata/os_options_service.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/privilege_grant_run.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/qor_main_form.h"
#include "framework/screens/qor_main_form_dialogs.h"
#include "framework/screens/schema_update_confirmation.h"
#include "framework/screens/tool_windows.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/engine_watch.h"
#include "ground/db/transaction.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

constexpr const char* NoSecurityGroupMessage =
    "Your user name has not been assigned to a Security Group.\rPlease contact your System Administrator.";
constexpr const char* OnFileNewScript = "on_filenew.sql";
constexpr const char* NoDatabaseMessage =
    "There is no database to open yet.\r\rTo make one, choose File > New. To open one made before, choose "
    "File > Open and pick it in the list of databases.";
constexpr const char* DatabaseNotFoundMessage =
    "The database \"%s\" is not at %s.\r\rTo make a new one, choose File > New. To open another, choose "
    "File > Open and pick it in the list of databases.";

// What to tell a user whose log-in names no database, or a database of this
// computer whose file is not there; empty otherwise (a server's is not looked for).
std::string MissingDatabaseAdvice(const TStringList& params) {
  const std::string name = Trim(params.Values("DATABASENAME"));
  if (name.empty()) return NoDatabaseMessage;
  const std::string path = EngineDatabaseName(name);
  std::error_code error;
  if (path.find(':') != std::string::npos || std::filesystem::exists(path, error) || error) return {};
  return foundation_text::FormatText(DatabaseNotFoundMessage, params.Values("ALIASNAME").c_str(), path.c_str());
}

bool IsAdministratorName(const std::string& userName) {
  return LowerCase(Trim(userName)) == LowerCase(TQorOsOptionsService::GetFirebirdSysdba());
}

// The user-level option services of this program and of all programs.
void SetUserOptionsUserName(const std::string& userName) {
  for (auto* service : {UserINIOptionsService.get(), SuiteUserINIOptionsService.get()})
    if (service) service->SetUserName(userName);
}

}  // namespace

bool TQORMainForm::SchemaBypassKeysHeld() const {
  const Qt::KeyboardModifiers all = Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier;
  return (QApplication::queryKeyboardModifiers() & all) == all;
}

bool TQORMainForm::ShowLogInDialog(TStringList& params, bool administratorName) {
  std::unique_ptr<QDialog> form = CreateFormOfClass(ConnectDialogClassName);
  auto* dialog = dynamic_cast<IQorConnectDialog*>(form.get());
  if (!dialog) {
    NotImplementedMsg("Open");
    params.Clear();
    return false;
  }
  form->setParent(this, form->windowFlags());
  dialog->SetAdministratorLogIn(administratorName);
  return dialog->ShowForm(params);
}

void TQORMainForm::FileOpenActionExecute() {
  FileCloseActionExecute();
  OpenedByUser = true;
  FConnectionParams.Clear();
  FConnectionParams.Add("DATABASENAME=");
  for (;;) {
    ShowLogInDialog(FConnectionParams, AdministratorLogIn);
    if (FConnectionParams.Count() == 0) break;
    if (const std::string advice = MissingDatabaseAdvice(FConnectionParams); !advice.empty()) {
      MsgDlg(advice, mtInformation, TMsgDlgButtons{mbOK}, 0);
      break;
    }
    try {
      // Opening without the scripts is for the administrator only.
      const bool bypass = SchemaBypassKeysHeld() && IsAdministratorName(FConnectionParams.Values("USERNAME"));
      OpenData(!bypass);
      // A user the rights refused was told so: the log-in comes back.
      if (!DatabaseConnected()) continue;
      InternalOpen();
      break;
    } catch (const db::EDatabaseError& error) {
      HandleApplicationException(error);
      // An open given up on a program that does not answer holds this
      // process's engine: no database opens here until the program ends,
      // so it ends now, as its words say.
      if (db::AbandonedOpens() > 0) {
        QCoreApplication::exit(db::EngineStuckExitCode);
        break;
      }
    } catch (const EAbort&) {
      // A refused update: its message was shown and the log-in comes back
      // through the posted event.
      break;
    }
  }
  UpdateUIActionExecute();
}

void TQORMainForm::OpenData(bool applySchemaUpdates) {
  THourglassScope hourglass;
  repaint();
  AdministratorLogIn = false;
  ConnectionLossOver();
  try {
    FConnection = std::make_unique<TQorIbxDataModule>(*AppOptionsFile, *UserOptionsFile);
    QorIbxDataModule = FConnection.get();
    if (!ScriptFolder.empty()) FConnection->SetScriptFolder(ScriptFolder);
    // The suite's upgrade scripts are the root schema's.
    FConnection->SetRootSchemaID(SuiteCodeOverride.empty() ? std::string(SuiteCode) : SuiteCodeOverride);
    FConnection->OnConfirmSchemaUpdates = [this](TQorIbxDataModule& connection, bool& confirm) {
      ConfirmSchemaUpdates(connection, confirm);
    };
    FConnection->SetApplySchemaUpdatesOnOpen(applySchemaUpdates);
    FConnection->BeforeExecutionAction = [this](TQorIbxDataModule& connection) { SchemaBeforeExecute(connection); };
    FConnection->AfterExecutionAction = [this](TQorIbxDataModule& connection) { SchemaAfterExecute(connection); };
    FConnection->BeforeStatementAction = [](TQorIbxDataModule&) {};
    FConnection->AfterStatementAction = [this](TQorIbxDataModule& connection) { SchemaAfterStatement(connection); };
    FConnection->AfterLoopIteration = [this](TQorIbxDataModule& connection) { SchemaAfterLoopIteration(connection); };
    // The update's new objects get the rights the security tables give, in
    // the update's last transaction: a grant run that fails leaves the data
    // not updated, and says why.
    if (SecurityEnabled) {
      FConnection->OnCheckSchemaPrivileges = CheckSchemaUpdatePrivilegeGrants;
      FConnection->OnApplySchemaPrivileges = ApplySchemaUpdatePrivilegeGrants;
      FConnection->OnSchemaPrivilegesCommitted = NoteSchemaUpdateSessionsAfterCommit;
    }

    TStringList params = FConnectionParams;
    params.SetValue("DATABASENAME", EngineDatabaseName(FConnectionParams.Values("DATABASENAME")));
    FConnection->Open(params);
    FinishSchemaUpdate();
    InternalBeforeOpen();
    CheckRights();
  } catch (const std::exception& error) {
    if (!dynamic_cast<const EAbort*>(&error)) LogException(error);
    FSchemaProgress.reset();
    SetUserInformationProvider({});
    QorIbxAuthDataModule = nullptr;
    FAuthModule.reset();
    QorIbxDataModule = nullptr;
    FConnection.reset();
    throw;
  }
}

void TQORMainForm::CheckRights() {
  const std::string caption = FConnectionParams.Values("ALIASHOSTNAME") + " - " + FSavedCaption;
  if (!SecurityEnabled) {
    setWindowTitle(ToQString(caption));
    return;
  }
  FAuthModule = std::make_unique<TQorIbxAuthDataModule>(FConnection->IBDatabase(), AppCode);
  QorIbxAuthDataModule = FAuthModule.get();
  SetUserInformationProvider([this]() -> std::optional<std::string> {
    if (!DatabaseConnected() || !FAuthModule) return std::nullopt;
    const std::string user = FConnection->CurrentUser();
    TStringList rights;
    std::string text;
    FAuthModule->GetRightsForUser(user, rights, text);
    return user + " = " + text;
  });
  if (FAuthModule->Permits(SecurityAdminRight)) RollBackAbandonedPreparedTransactions(FConnection->IBDatabase());
  if (FAuthModule->Permits(SecurityAdminRight) || FAuthModule->IsAppMember(AppCode)) {
    setWindowTitle(ToQString(caption));
  } else {
    MsgDlg(NoSecurityGroupMessage, mtError, TMsgDlgButtons{mbOK}, 0);
    FileCloseActionExecute();
  }
}

void TQORMainForm::ConfirmSchemaUpdates(TQorIbxDataModule& connection, bool& confirm) {
  ScreenLock().ForceUnlock();
  TSchemaUpdateRevisions revisions;
  revisions.Current = connection.DataSchemaRevision();
  revisions.New = connection.LocalSchemaRevision();
  revisions.CurrentPatch = connection.DataSchemaPatchRevision();
  revisions.NewPatch = connection.LocalSchemaPatchRevision();
  bool askAdministrator = false;
  confirm = ConfirmSchemaUpdate(connection.CurrentUser(), revisions, OpenedByUser, askAdministrator);
  if (askAdministrator) PostSchemaUpdateRefused(0);
}

// The revision manager runs one script after another; one progress window
// spans them all, each script starting it again at the revision reached.
void TQORMainForm::SchemaBeforeExecute(TQorIbxDataModule& connection) {
  if (!FSchemaProgress) {
    // A row left in limbo would stop the update's scripts.
    if (SecurityEnabled) RollBackAbandonedPreparedTransactions(connection.IBDatabase());
    FSchemaProgress = std::make_unique<TQorProgressForm>(this);
    FSchemaProgress->setObjectName("SchemaProgressForm");
  }
  if (connection.DataSchemaRevision() == connection.LocalSchemaRevision())
    FSchemaProgress->InitStatus(connection.DataSchemaPatchRevision(), connection.LocalSchemaPatchRevision());
  else
    FSchemaProgress->InitStatus(std::max(0, connection.DataSchemaRevision()), connection.LocalSchemaRevision());
  FSchemaProgress->show();
  FSchemaProgress->repaint();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQORMainForm::SchemaAfterStatement(TQorIbxDataModule&) {
  if (!FSchemaProgress) return;
  FSchemaProgress->UpdateStatus();
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQORMainForm::SchemaAfterLoopIteration(TQorIbxDataModule& connection) {
  if (!FSchemaProgress) return;
  FSchemaProgress->SetSubMsg(ToQString(connection.GetSchemaLoopStatusMsg()));
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQORMainForm::SchemaAfterExecute(TQorIbxDataModule&) {
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TQORMainForm::FinishSchemaUpdate() {
  FSchemaProgress.reset();
}

std::string TQORMainForm::ScriptFolderOrProgramFolder() const {
  return ScriptFolder.empty() ? ProgramFolder() : ScriptFolder;
}

void TQORMainForm::RunOnFileNewScript() {
  // Only the script installed with the program runs, never one that happens
  // to lie in the current folder.
  const std::filesystem::path script = std::filesystem::path(ScriptFolderOrProgramFolder()) / OnFileNewScript;
  if (!std::filesystem::exists(script)) return;
  db::Transaction& transaction = FConnection->IBTransaction();
  if (!transaction.Active()) transaction.Start();
  ExecuteSqlScript(FConnection->IBDatabase(), script.string());
  if (transaction.Active()) transaction.Commit();
}

void TQORMainForm::InternalOpen() {
  if (!OpenedByUser) RunOnFileNewScript();
  SetUserOptionsUserName(FConnection->CurrentUser());
  // The metadata the administrator pages change is written with his own
  // log-in: the server lets its administrators alone.
  mmd::SetMetadataWriterLogIn(
      {FConnectionParams.Values("USERNAME"), FConnectionParams.Values("PASSWORD"),
       db::SplitDatabaseName(EngineDatabaseName(FConnectionParams.Values("DATABASENAME"))).server});
  if (OptionsSynchroniser) OptionsSynchroniser->Execute();
}

void TQORMainForm::InternalClose() {
  if (!FConnection) return;
  CloseIbxDataModule();
  setWindowTitle(ToQString(FSavedCaption));
  SetUserOptionsUserName("");
}

void TQORMainForm::InternalShutDown() {
  CloseIbxDataModule();
}

void TQORMainForm::CloseIbxDataModule() {
  SetUserInformationProvider({});
  mmd::SetMetadataWriterLogIn({});
  if (FConnection) {
    SaveLastDatabase(FConnection->IBDatabase().DatabaseName());
    try {
      FConnection->Close();
    } catch (const db::EDatabaseError& error) {
      // A connection the server has ended closes all the same.
      if (!error.IsConnectionLost()) throw;
      Log(std::string("Closed after the connection was lost: ") + error.what());
    }
    QorIbxDataModule = nullptr;
    FConnection.reset();
  }
  try {
    QorIbxAuthDataModule = nullptr;
    FAuthModule.reset();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void TQORMainForm::FileNewActionExecute() {
  FileCloseActionExecute();
  std::unique_ptr<QDialog> form = CreateFormOfClass(ToLatin1(FileNewFormClassLabel->text()));
  auto* wizard = dynamic_cast<IQorNewDatabaseWizard*>(form.get());
  if (!wizard) {
    NotImplementedMsg("Create a New Database");
    CreateNew = true;
    UpdateUIActionExecute();
    return;
  }
  form->setParent(this, form->windowFlags());
  if (CreateNew) wizard->SelectCreateNew();
  CreateNew = true;
  // A step that fails is said and undone, and the wizard comes back with
  // everything typed, to be corrected and finished again, or cancelled.
  while (form->exec() == QDialog::Accepted) {
    bool made = false;
    try {
      if (wizard->OpenData(FConnectionParams)) {
        OpenedByUser = false;
        OpenData(true);
        if (DatabaseConnected()) InternalOpen();
        repaint();
        wizard->SaveUsers();
      }
      made = true;
    } catch (const EAbort&) {
      // A question cancelled: nothing more to say.
    } catch (const std::exception& error) {
      HandleApplicationException(error);
    }
    OpenedByUser = true;
    FileCloseActionExecute();
    if (made) break;
    try {
      wizard->UndoCreate();
    } catch (const std::exception& error) {
      HandleApplicationException(error);
    }
  }
  form.reset();
  UpdateUIActionExecute();
  FileOpenActionExecute();
}
