/*
 * Leads the user through running an SQL script on the open database: choose the file, optionally
 * back up, run, then see the errors or the finish page. CanSwitchPage validates the file on
 * leaving the first page, and AfterSwitchPage starts the work of the page reached. The backup runs
 * on a worker thread; its end report arrives on the GUI thread and either goes on to RunScript or
 * returns to the backup page. The script itself runs on the GUI thread. FExec carries the script
 * name, backup file and errors until done frees it.
 */
#include "admin/screens/run_sql_script_form.h"

#include <QApplication>
#include <QCheckBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <filesystem>
#include <fstream>

#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/files/file_system.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/metadata/archive_threads.h"
#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/security/permits.h"
#include "ground/values/date_texts.h"
#include "platform/mail/mail_hand_off.h"
#include "ui/widgets/forms/form_classes.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_main_dispatch.h"

namespace {

// The factory dereferences QorIbxDataModule, so it relies on the permit test below, which asks for
// the module, an open connection and the right.
const TFormClassRegistration runSQLScriptRegistration(
    RunSQLScriptClassName,
    [] { return std::make_unique<TQorRunSQLScriptWizardForm>(QorIbxDataModule->IBDatabase(), QorIbxDataModule->AliasName()); },
    [] { return QorIbxDataModule && QorIbxDataModule->Connected() && Permits("sy_admin_auth"); });

constexpr const char* BackupFailedMessage =
    "Backup file did not complete successfully.  A backup must be run before you may run the sql script.";

// Returns the widget with its own type, so naming fits inside the assignment that creates it.
template <class T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QVBoxLayout* PageLayout(QWidget* page) {
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(12, 12, 12, 12);
  return layout;
}

QLabel* AddLabel(QVBoxLayout* layout, QWidget* page, const QString& text) {
  auto* label = new QLabel(text, page);
  label->setWordWrap(true);
  layout->addWidget(label);
  return label;
}

QProgressBar* MovingBar(QWidget* page, const char* name) {
  auto* bar = Named(new QProgressBar(page), name);
  bar->setTextVisible(false);
  bar->setRange(0, 1);
  return bar;
}

// A moving bar runs while the range is empty.
void SetMoving(QProgressBar* bar, bool moving) { bar->setRange(0, moving ? 0 : 1); }

QPlainTextEdit* ReadOnlyMemo(QWidget* page, const char* name) {
  auto* memo = Named(new QPlainTextEdit(page), name);
  memo->setReadOnly(true);
  // Each script or error line stays on one line and scrolls sideways.
  memo->setLineWrapMode(QPlainTextEdit::NoWrap);
  return memo;
}

QString LinesText(const TStringList& lines) {
  QStringList texts;
  for (int i = 0; i < lines.Count(); ++i) texts << ToQString(lines[i]);
  return texts.join('\n');
}

}  // namespace

const TQorDbArchive* NewestArchiveOf(const TQorDbArchives& archives, const std::string& aliasName) {
  // Takes the first match, so it counts on the list being ordered newest first. The result points
  // into the list and must not be used after the list changes.
  for (int i = 0; i < archives.Count(); ++i) {
    if (archives.GetItem(i).AliasName == aliasName) return &archives.GetItem(i);
  }
  return nullptr;
}

bool BackupRecorded(const TQorDbArchives& archives, const std::string& aliasName, const std::string& backupFile) {
  for (int i = 0; i < archives.Count(); ++i) {
    const TQorDbArchive& archive = archives.GetItem(i);
    // Both must match exactly; a backup of the same alias at another path does not count.
    if (archive.AliasName == aliasName && archive.ArchivePath == backupFile) return true;
  }
  return false;
}

TQorRunSQLScriptWizardForm::TQorRunSQLScriptWizardForm(db::Database& database, std::string aliasName, QWidget* parent)
    : TQorNoGraphicWizardForm(parent),
      FAliasName(std::move(aliasName)),
      FExec(std::make_unique<TQorRunSQLScriptExec>(database)) {
  setObjectName("TQorRunSQLScriptWizardForm");
  setWindowTitle("Run SQL Script");
  resize(520, 400);
  // Uses the member because the parameter was moved from in the initializer list.
  FExec->Alias = FAliasName;
  // The exec records the run as it is freed, and an exception must not leave a destructor, so
  // recording errors are reported through this hook.
  FExec->OnRecordError = [](const std::exception& error) { HandleApplicationException(error); };

  tbsMain->setWindowTitle("Run SQL Script");
  QVBoxLayout* main = PageLayout(tbsMain);
  AddLabel(main, tbsMain, "This process will run an SQL Script on your database.");
  AddLabel(main, tbsMain, "Select the SQL Script file to run and click next.");
  QLabel* fileLabel = AddLabel(main, tbsMain, "SQL Script &File:");
  auto* fileRow = new QHBoxLayout();
  edtSQLFile = Named(new QLineEdit(tbsMain), "edtSQLFile");
  btnSelectFile = Named(new QToolButton(tbsMain), "btnSelectFile");
  btnSelectFile->setText("...");
  fileLabel->setBuddy(edtSQLFile);
  fileRow->addWidget(edtSQLFile, 1);
  fileRow->addWidget(btnSelectFile);
  main->addLayout(fileRow);
  AddLabel(main, tbsMain, "SQL Text:");
  memSQLText = ReadOnlyMemo(tbsMain, "memSQLText");
  main->addWidget(memSQLText, 1);

  // The pages are added in the order they are worked through; AfterSwitchPage tells forward from
  // back by their positions.
  tbsBackup = AddPage("tbsBackup", "Backup Data");
  QVBoxLayout* backup = PageLayout(tbsBackup);
  AddLabel(backup, tbsBackup, "You should make a backup of your data prior to running an SQL Script.");
  AddLabel(backup, tbsBackup, "Click next to backup your data.");
  auto* lastRow = new QHBoxLayout();
  lastRow->addWidget(new QLabel("Date Last Backed Up:", tbsBackup));
  lblLastBackup = Named(new QLabel("<Never>", tbsBackup), "lblLastBackup");
  // Keeps the angle brackets of <Never> from being taken for markup.
  lblLastBackup->setTextFormat(Qt::PlainText);
  lastRow->addWidget(lblLastBackup, 1);
  backup->addLayout(lastRow);
  ckbBackupData = Named(new QCheckBox("Backup Data", tbsBackup), "ckbBackupData");
  ckbBackupData->setChecked(true);
  backup->addWidget(ckbBackupData);
  backup->addStretch(1);

  tbsBackingUp = AddPage("tbsBackingUp", "Backing up Data");
  QVBoxLayout* backingUp = PageLayout(tbsBackingUp);
  lblBackupOf = Named(AddLabel(backingUp, tbsBackingUp, ""), "lblBackupOf");
  lblDatabasePath = Named(AddLabel(backingUp, tbsBackingUp, ""), "lblDatabasePath");
  AddLabel(backingUp, tbsBackingUp, "Is being created at the following location, do not disturb...");
  edtBackupFile = Named(new QLineEdit(tbsBackingUp), "edtBackupFile");
  // Shown for information only; StartBackup fills in the path and the comment.
  edtBackupFile->setReadOnly(true);
  backingUp->addWidget(edtBackupFile);
  AddLabel(backingUp, tbsBackingUp, "Described as:");
  edtComment = Named(new QLineEdit(tbsBackingUp), "edtComment");
  edtComment->setReadOnly(true);
  backingUp->addWidget(edtComment);
  pbBackingUp = MovingBar(tbsBackingUp, "pbBackingUp");
  backingUp->addWidget(pbBackingUp);
  backingUp->addStretch(1);

  tbsRunningSQLScript = AddPage("tbsRunningSQLScript", "Running SQL Script");
  QVBoxLayout* running = PageLayout(tbsRunningSQLScript);
  AddLabel(running, tbsRunningSQLScript, "Running SQL Script:");
  pbRunning = MovingBar(tbsRunningSQLScript, "pbRunning");
  running->addWidget(pbRunning);
  running->addStretch(1);

  tbsSQLScriptError = AddPage("tbsSQLScriptError", "SQL Script Error");
  QVBoxLayout* error = PageLayout(tbsSQLScriptError);
  AddLabel(error, tbsSQLScriptError, "The following error(s) occured while running the sql script:");
  memError = ReadOnlyMemo(tbsSQLScriptError, "memError");
  error->addWidget(memError, 1);
  ckbRestoreDB = Named(new QCheckBox("Restore Database from backup after finished (Recommended)", tbsSQLScriptError),
                       "ckbRestoreDB");
  ckbRestoreDB->setChecked(true);
  error->addWidget(ckbRestoreDB);

  tbsFinished = AddPage("tbsFinished", "Finished");
  QVBoxLayout* finished = PageLayout(tbsFinished);
  lblFinished = Named(AddLabel(finished, tbsFinished, "SQL Script has been run."), "lblFinished");
  finished->addStretch(1);

  btnEmail = Named(new QPushButton("Email Errors", this), "btnEmail");
  // Keeps Enter from pressing this button in place of the wizard's own.
  btnEmail->setAutoDefault(false);
  // Takes the last item of the form's layout as its button row and puts the button at the left
  // end.
  if (auto* row = qobject_cast<QHBoxLayout*>(layout()->itemAt(layout()->count() - 1)->layout())) row->insertWidget(0, btnEmail);

  connect(btnSelectFile, &QToolButton::clicked, this, [this] { SelectFile(); });
  // The script name follows every keystroke, while the file is read only once editing is finished.
  // The test is needed because done frees FExec while the edit still exists.
  connect(edtSQLFile, &QLineEdit::textChanged, this,
          [this](const QString& text) { if (FExec) FExec->ScriptFileName = ToLatin1(text); });
  connect(edtSQLFile, &QLineEdit::editingFinished, this, [this] { LoadSQLText(); });
  connect(btnEmail, &QPushButton::clicked, this, [this] { EmailErrors(); });
  ControlColors()->SetScreenColor(this);
  pgcWizard->setCurrentWidget(tbsMain);
  FormUpdateUIAction();
  edtSQLFile->setFocus();
}

TQorRunSQLScriptWizardForm::~TQorRunSQLScriptWizardForm() {
  // A backup still running is waited for before the wizard goes.
  FBackupThread.reset();
}

bool TQorRunSQLScriptWizardForm::ShowRunSQLScriptForm(bool& restore, bool& updateCheck) {
  const bool accepted = exec() == QDialog::Accepted;
  // Taken from the member that done filled, since FExec is already gone when exec returns.
  restore = FRestoreWanted;
  updateCheck = false;
  return accepted;
}

void TQorRunSQLScriptWizardForm::done(int result) {
  // Cancel, Escape and the window's close button all end up in done, so this one test keeps the
  // wizard open while a backup runs.
  if (BackingUp()) return;
  if (FExec) {
    // Must be read before FExec is freed. The box is ticked from the start, so the error test is
    // what keeps a run without errors from asking for a restore.
    FRestoreWanted = ckbRestoreDB->isChecked() && FExec->GetAnySQLErrors();
    // Freeing the exec records the run.
    FExec.reset();
  }
  TQorNoGraphicWizardForm::done(result);
}

void TQorRunSQLScriptWizardForm::FormUpdateUI() {
  TQorNoGraphicWizardForm::FormUpdateUI();
  // Pages are still being added.
  if (btnEmail == nullptr) return;
  QWidget* page = pgcWizard->currentWidget();
  const bool busy = BackingUp();
  btnEmail->setVisible(page == tbsSQLScriptError);
  // The base class has just set the buttons by page position; this only narrows that. From the
  // error and finish pages there is no way back, as the script has already been run.
  btnBack->setEnabled(btnBack->isEnabled() && !busy && page != tbsSQLScriptError && page != tbsFinished);
  btnNext->setEnabled(btnNext->isEnabled() && !busy);
  btnCancel->setEnabled(!busy);
  // The actions follow the buttons, so a shortcut cannot do what a disabled button refuses.
  actBack->setEnabled(btnBack->isEnabled());
  actNext->setEnabled(btnNext->isEnabled());
}

void TQorRunSQLScriptWizardForm::SelectFile() {
  // A file dialog may change the process's current folder. It is remembered here and put back
  // below, so relative paths elsewhere keep their meaning.
  const std::filesystem::path folder = std::filesystem::current_path();
  const QString chosen = QFileDialog::getOpenFileName(this, "Open", edtSQLFile->text(),
                                                      "SQL Patch Files (*.sqlpatch);;All files (*)");
  std::error_code ignored;
  std::filesystem::current_path(folder, ignored);
  if (chosen.isEmpty()) return;
  edtSQLFile->setText(chosen);
  // Setting the text emits textChanged, which updates the script name, but not editingFinished, so
  // the file is loaded here.
  LoadSQLText();
}

void TQorRunSQLScriptWizardForm::LoadSQLText() {
  TStringList lines;
  TQorRunSQLScriptExec::LoadSQLFile(ToLatin1(edtSQLFile->text()), lines);
  memSQLText->setPlainText(LinesText(lines));
}

bool TQorRunSQLScriptWizardForm::CanSwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  if (fromSheet != tbsMain) return true;
  try {
    // Validate refuses by throwing; the error is shown and the wizard stays on the first page.
    FExec->Validate();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return false;
  }
  // Read again so that the memo shows the file as it is when the page is left.
  LoadSQLText();
  return true;
}

void TQorRunSQLScriptWizardForm::AfterSwitchPage(QWidget* fromSheet, QWidget* toSheet) {
  // Work starts only on a forward move to a page that is still showing. Going back from tbsBackup
  // to tbsMain, a lower position, starts nothing, and neither does the first showing, which has no
  // page before it.
  if (pgcWizard->currentWidget() != toSheet || fromSheet == nullptr ||
      pgcWizard->indexOf(toSheet) < pgcWizard->indexOf(fromSheet))
    return;
  if (toSheet == tbsBackup) {
    ShowLastBackup();
  } else if (toSheet == tbsBackingUp) {
    // With the box cleared, the backup page is passed over and the script runs at once.
    if (ckbBackupData->isChecked())
      StartBackup();
    else
      RunScript();
  } else if (toSheet == tbsRunningSQLScript) {
    RunScript();
  }
}

void TQorRunSQLScriptWizardForm::ShowLastBackup() {
  // Set first, so that missing services, an error or an alias without archives all leave <Never>
  // rather than an older date.
  lblLastBackup->setText("<Never>");
  if (DbArchiveService == nullptr || DbAliasService == nullptr) return;
  try {
    // The list is the open database's server's.
    DbArchiveService->SetServerName(DbAliasService->GetServerName());
    if (const TQorDbArchive* newest = NewestArchiveOf(DbArchiveService->Archives(), FAliasName))
      lblLastBackup->setText(ToQString(DateTimeToStr(newest->ArchiveStamp)));
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

void TQorRunSQLScriptWizardForm::StartBackup() {
  // Covers only the preparation; the cursor goes back once the worker is started, and the moving
  // bar shows the rest.
  THourglassScope busy;
  try {
    // Missing services take the same way out as a failed start: the bar stops, the backup page
    // returns and the error is shown.
    if (DbArchiveService == nullptr || DbAliasService == nullptr)
      throw std::runtime_error("The archive service is not available.");
    const std::string comment = "Backed up on " + DateTimeToStr(foundation_clock::LocalNow());
    DbArchiveService->SetServerName(DbAliasService->GetServerName());
    // Kept in FExec because BackupTerminated later looks for exactly this path in the archive
    // list.
    FExec->BackupFile = DbArchiveService->DefaultBackupFile(FAliasName, "");
    lblBackupOf->setText(ToQString("A backup of '" + FAliasName + "' at:"));
    lblDatabasePath->setText(ToQString(DbAliasService->AliasPath(FAliasName)));
    edtBackupFile->setText(ToQString(FExec->BackupFile));
    edtComment->setText(ToQString(comment));
    SetMoving(pbBackingUp, true);
    // The end handler is attached before the worker starts and runs on
    // this thread's event loop.
    DeliverMainDispatchOnQtLoop();
    FBackupThread = std::make_unique<TQORBackupThread>(*DbArchiveService, FAliasName, comment, FExec->BackupFile,
                                                       [this](TQorArchiveThread& thread) { BackupTerminated(thread); });
    // Locks the buttons now that the thread object exists.
    FormUpdateUIAction();
  } catch (const std::exception& error) {
    SetMoving(pbBackingUp, false);
    ShowPage(tbsBackup);
    HandleApplicationException(error);
  }
}

void TQorRunSQLScriptWizardForm::BackupTerminated(TQorArchiveThread& thread) {
  SetMoving(pbBackingUp, false);
  const std::string failure = thread.ErrorMessage();
  bool recorded = false;
  try {
    // The list was read before this backup, so it is fetched again before looking for the new
    // entry.
    DbArchiveService->Refresh();
    // Two things are needed: no error from the worker, and an entry for this alias and file. A
    // backup that ended quietly but is not listed counts as failed.
    recorded = failure.empty() && BackupRecorded(DbArchiveService->Archives(), FAliasName, FExec->BackupFile);
  } catch (const std::exception&) {
    // If the list cannot be read the backup is not proven, so the script does not run.
    recorded = false;
  }
  // The thread object goes once its end report has returned.
  QMetaObject::invokeMethod(this, [this] { FBackupThread.reset(); FormUpdateUIAction(); }, Qt::QueuedConnection);
  if (recorded) {
    RunScript();
    return;
  }
  // Back on the backup page the user can try again, or clear the box and go on without a backup.
  ShowPage(tbsBackup);
  HandleApplicationException(
      std::runtime_error(failure.empty() ? BackupFailedMessage : std::string(BackupFailedMessage) + "\n\n" + failure));
}

void TQorRunSQLScriptWizardForm::RunScript() {
  ShowPage(tbsRunningSQLScript);
  SetMoving(pbRunning, true);
  // Execute blocks this thread, so the page and bar are painted first. User input is left out, so
  // no click can act in between.
  QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  {
    // The inner block puts the cursor back before the result page appears.
    THourglassScope busy;
    FExec->Execute();
  }
  SetMoving(pbRunning, false);
  if (FExec->GetAnySQLErrors()) {
    TStringList lines;
    FExec->LoadErrors(lines);
    memError->setPlainText(LinesText(lines));
    // Set now because Next from the error page leads to tbsFinished, which shows this label.
    lblFinished->setText("SQL Script has not been run.");
    ShowPage(tbsSQLScriptError);
  } else {
    lblFinished->setText("SQL Script has been run.");
    ShowPage(tbsFinished);
  }
}

void TQorRunSQLScriptWizardForm::ShowPage(QWidget* page) {
  pgcWizard->setCurrentWidget(page);
  // The buttons depend on the current page, so each jump made in code must refresh them.
  FormUpdateUIAction();
}

void TQorRunSQLScriptWizardForm::EmailErrors() {
  try {
    const std::string file = WindowsTempFile();
    {
      // The inner block closes and flushes the file before the mail call reads it.
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << ToLatin1(memError->toPlainText()) << '\n';
    }
    // Deletes the temporary file on every way out, exceptions included, so the mail call must be
    // finished with the file when it returns.
    struct Remove {
      std::string name;
      // The error_code form does not throw, as a destructor must not.
      ~Remove() { std::error_code ignored; std::filesystem::remove(name, ignored); }
    } remove{file};
    MailAttachmentViaEml("", file, "Run SQL Script Error");
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

bool ShowRunSQLScriptForm(bool& restore) {
  // QorIbxDataModule must already be set up by the caller, as it is dereferenced at once.
  TQorRunSQLScriptWizardForm form(QorIbxDataModule->IBDatabase(), QorIbxDataModule->AliasName());
  // Needed only for the call: the wizard sets it to false, and it is not passed on.
  bool updateCheck = false;
  return form.ShowRunSQLScriptForm(restore, updateCheck);
}
