/*
 * Ties the data module to the opening and closing of a database and runs unattended backups.
 * InternalBeforeOpen creates the module and hands it the log-in lines, InternalOpen connects it,
 * and closing, shutting down or destroying the window frees it. The form owns the module; the
 * global VNSDataModule only points to it and is kept in step by FreeDataModule.
 */
#include "program/screens/vns_main_form.h"

#include <QApplication>
#include <QCloseEvent>

#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/build_numbers.h"
#include "foundation/services/files/file_names.h"
#include "foundation/services/files/program_info.h"
#include "foundation/services/metadata/archive_jobs.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/security/permits.h"
#include "ground/values/text_basics.h"
#include "framework/screens/serving_events.h"
#include "program/screens/business_class_chain.h"
#include "program/screens/vns_data_module.h"
#include "data/storage/storage.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

TVNSMainForm::TVNSMainForm(QWidget* parent) : TQORMainForm(parent) {
  JoinProgramDAOClasses();
}

TVNSMainForm::~TVNSMainForm() {
  FreeDataModule();
}

// May be called repeatedly, as happens when a close is followed by shut-down and destruction; with
// no module it changes nothing.
void TVNSMainForm::FreeDataModule() {
  // The global is cleared first, so code running during the module's teardown finds null instead
  // of a half-destroyed object.
  if (VNSDataModule == FDataModule.get()) VNSDataModule = nullptr;
  FDataModule.reset();
}

void TVNSMainForm::InternalBeforeOpen() {
  TQORMainForm::InternalBeforeOpen();
  // The old module has to go before the new one is set up: its CloseData closes the storage that
  // both work on, and would otherwise shut it under the new module.
  FreeDataModule();
  FDataModule = std::make_unique<TVNSDataModule>();
  VNSDataModule = FDataModule.get();
  TStringList params = ConnectionParams();
  // The storage opens the same database as the log-in connection.
  if (Connection()) params.SetValue("DATABASENAME", Connection()->IBDatabase().DatabaseName());
  FDataModule->AssignConnectionString(params);
}

void TVNSMainForm::InternalOpen() {
  TQORMainForm::InternalOpen();
  if (!FDataModule) return;
  FDataModule->ConnectToData();
  // Read after ConnectToData, since the alert comes from the system options of the database just
  // opened; a blank alert shows no message.
  const std::string alert = Trim(TCustomSysOption().GetVNSSysAlert());
  if (!alert.empty()) MsgDlg(alert, mtInformation, {mbOK}, 0);
}

void TVNSMainForm::InternalClose() {
  // The framework closes first, while the data module still exists for whatever its closing steps
  // use.
  TQORMainForm::InternalClose();
  FreeDataModule();
}

void TVNSMainForm::InternalShutDown() {
  TQORMainForm::InternalShutDown();
  FreeDataModule();
}

void TVNSMainForm::closeEvent(QCloseEvent* event) {
  // A pending edit leaves its control first.
  if (QWidget* focused = QApplication::focusWidget(); focused && isAncestorOf(focused)) focused->clearFocus();
  TQORMainForm::closeEvent(event);
}

bool TVNSMainForm::CanRunSQLScript() {
  // The rights are asked only when the framework already allows scripts, so this can narrow its
  // answer but not widen it.
  return TQORMainForm::CanRunSQLScript() && VNSAuthenticationRights().Permits_SysAdmin();
}

std::string TVNSMainForm::InLineHelpVerInfo() {
  return "vns/" + BuildNumber(ProgramFileName(), '_', 3) + "/";
}

std::string UnattendedBackupFile(const std::string& folder, const std::string& aliasName,
                                 const std::string& defaultFile) {
  std::string target = Trim(folder);
  if (target.empty()) return defaultFile;
  EnsurePathForwardslash(target);
  // Folder " D:/bk " and alias TAX hand "D:/bk/TAX.fbk" to the time stamp.
  return TimeStampedFileName(target + aliasName + ".fbk");
}

std::string UnattendedBackupComment(const std::string& comment) {
  // Only the test is trimmed; a comment with text keeps its outer spaces.
  return Trim(comment).empty() ? "Automatic backup" : comment;
}

void TVNSMainForm::UnattendedBackup(const std::string& folder, const std::string& comment) {
  if (!DbArchiveService) throw std::logic_error("Backups need the archive service");
  const std::string alias = ConnectionParams().Values("ALIASNAME");
  // The server is set before the service is asked for its default file and the backup job, so both
  // requests find the open alias's host in place.
  DbArchiveService->SetServerName(ConnectionParams().Values("ALIASHOST"));
  const std::string target = UnattendedBackupFile(folder, alias, DbArchiveService->DefaultBackupFile(alias, ""));
  THourglassScope hourglass;
  // The engine's backup takes a while: the windows keep painting meanwhile.
  const TQorBackupJob job = DbArchiveService->PrepareBackup(alias, UnattendedBackupComment(comment), target);
  // The job is captured by reference and lives in this method, so RunServingEvents must not return
  // before the backup has ended.
  RunServingEvents([&job] { RunBackupJob(job); });
  DbArchiveService->Refresh();
}
