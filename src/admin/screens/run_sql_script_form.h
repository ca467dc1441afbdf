#pragma once

#include <memory>
#include <string>

#include "admin/rules/run_sql_script_exec.h"
#include "framework/screens/page_wizards.h"
#include "framework/screens/qor_main_form_dialogs.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class TQorArchiveThread;
struct TQorDbArchive;
class TQorDbArchives;

// "Run SQL Script": a script file chosen, the open database backed up
// through the archive service, the script run with failing statements
// skipped and listed, the errors mailed, and a restore asked of the main
// window. The run is recorded when the wizard closes.
class TQorRunSQLScriptWizardForm : public TQorNoGraphicWizardForm, public IQorRunSQLScriptWizard {
 public:
  TQorRunSQLScriptWizardForm(db::Database& database, std::string aliasName, QWidget* parent = nullptr);
  ~TQorRunSQLScriptWizardForm() override;

  // The wizard never asks for an update check.
  bool ShowRunSQLScriptForm(bool& restore, bool& updateCheck) override;
  // Answered once the wizard has closed: failures recorded and the restore box checked.
  bool RestoreWanted() const { return FRestoreWanted; }
  // The run's work; null once the wizard has closed (the run recorded).
  TQorRunSQLScriptExec* Exec() const { return FExec.get(); }
  // True while the backup thread runs.
  bool BackingUp() const { return FBackupThread != nullptr; }

  QWidget* tbsBackup = nullptr;
  QWidget* tbsBackingUp = nullptr;
  QWidget* tbsRunningSQLScript = nullptr;
  QWidget* tbsSQLScriptError = nullptr;
  QWidget* tbsFinished = nullptr;
  QLineEdit* edtSQLFile = nullptr;
  QToolButton* btnSelectFile = nullptr;
  QPlainTextEdit* memSQLText = nullptr;
  QLabel* lblLastBackup = nullptr;
  QCheckBox* ckbBackupData = nullptr;
  QLabel* lblBackupOf = nullptr;
  QLabel* lblDatabasePath = nullptr;
  QLineEdit* edtBackupFile = nullptr;
  QLineEdit* edtComment = nullptr;
  QProgressBar* pbBackingUp = nullptr;
  QProgressBar* pbRunning = nullptr;
  QPlainTextEdit* memError = nullptr;
  QCheckBox* ckbRestoreDB = nullptr;
  QLabel* lblFinished = nullptr;
  QPushButton* btnEmail = nullptr;

 protected:
  bool CanSwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void AfterSwitchPage(QWidget* fromSheet, QWidget* toSheet) override;
  void FormUpdateUI() override;
  void done(int result) override;

 private:
  void SelectFile();
  void LoadSQLText();
  void ShowLastBackup();
  void StartBackup();
  void BackupTerminated(TQorArchiveThread& thread);
  void RunScript();
  void ShowPage(QWidget* page);
  void EmailErrors();

  std::string FAliasName;
  std::unique_ptr<TQorRunSQLScriptExec> FExec;
  std::unique_ptr<TQorArchiveThread> FBackupThread;
  bool FRestoreWanted = false;
};

// The newest archive of the alias (the list is newest first); null when none.
const TQorDbArchive* NewestArchiveOf(const TQorDbArchives& archives, const std::string& aliasName);
// True when the list holds the backup of the alias into BackupFile.
bool BackupRecorded(const TQorDbArchives& archives, const std::string& aliasName, const std::string& backupFile);

// The wizard over the open database, shown modally. Answers whether it
// closed with OK; Restore tells whether the database is to be restored.
bool ShowRunSQLScriptForm(bool& restore);
