/*
 * Runs a dialog that backs up a database alias: it proposes a description and a target file, then
 * hands the work to a backup thread. The constructor builds the controls, FormStartupActionExecute
 * fills in what depends on the alias and the server, and OKButtonClick locks the inputs and starts
 * the thread. The thread's end arrives in ThreadTerminate, which reports the outcome and closes
 * the dialog.
 */
#include "platform/ui/metadata/metadata_backup_form.h"

#include <QFormLayout>

#include "foundation/database/abort_exception.h"
#include "foundation/dialogs/cursor_stack.h"
#include "foundation/dialogs/message_dialogs.h"
#include "foundation/files/local_clock.h"
#include "foundation/metadata/metadata_services.h"
#include "foundation/values/date_texts.h"
#include "platform/ui/forms/form_classes.h"

namespace {

const TFormClassRegistration registration("TQorMavrelMetadataBackupForm",
                                          [] { return std::make_unique<TQorMavrelMetadataBackupForm>(); });

QLabel* NamedLabel(const char* name, const QString& caption, QWidget* parent) {
  auto* label = new QLabel(caption, parent);
  label->setObjectName(name);
  return label;
}

QLineEdit* NamedEdit(const char* name, QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  return edit;
}

}  // namespace

TQorMavrelMetadataBackupForm::TQorMavrelMetadataBackupForm(QWidget* parent) : TQorArchiveForm(parent) {
  setObjectName("TQorMavrelMetadataBackupForm");
  setWindowTitle("Backup");
  QWidget* body = Body()->parentWidget();
  Label1 = NamedLabel("Label1", "Described as:", body);
  BackupCommentEdit = NamedEdit("BackupCommentEdit", body);
  AliasBackupLabel = NamedLabel("AliasBackupLabel", "", body);
  FileLocationLabel = NamedLabel("FileLocationLabel", "", body);
  Label2 = NamedLabel("Label2", "Will be created as follows:", body);
  BackupLocationEdit = NamedEdit("BackupLocationEdit", body);
  // The order of this list is the order in the layout, with the progress display last; the stretch
  // added afterwards takes up the spare room below it.
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label1, BackupCommentEdit, AliasBackupLabel, FileLocationLabel, Label2,
                                       BackupLocationEdit, ProgressGradient})
    Body()->addWidget(control);
  Body()->addStretch(1);
  BackupCommentEdit->setText(QString::fromLatin1("Backed up on " + DateTimeToStr(foundation_clock::LocalNow())));
  ControlColors()->SetScreenColor(this);
  OKButton->setFocus();
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

// Both services get the server name before they are asked about the alias. One try covers both
// texts, so when AliasPath raises, the proposed backup file is not filled in either.
void TQorMavrelMetadataBackupForm::FormStartupActionExecute() {
  TQorArchiveForm::FormStartupActionExecute();
  AliasBackupLabel->setText(QString::fromLatin1("A backup of '" + AliasName + "' at:"));
  try {
    DbAliasService->SetServerName(ServerName);
    DbArchiveService->SetServerName(ServerName);
    FileLocationLabel->setText(QString::fromLatin1(DbAliasService->AliasPath(AliasName)));
    BackupLocationEdit->setText(QString::fromLatin1(DbArchiveService->DefaultBackupFile(AliasName, "")));
  } catch (const std::exception& error) {
    ShowError(error);
  }
}

void TQorMavrelMetadataBackupForm::OKButtonClick() {
  THourglassScope busy;
  const std::initializer_list<QWidget*> controls{OKButton, CancelButton, BackupCommentEdit, BackupLocationEdit};
  try {
    DbArchiveService->SetServerName(ServerName);
    for (QWidget* control : controls) control->setEnabled(false);
    DbArchiveService->SetServerName(DbAliasService->GetServerName());
  } catch (const std::exception& error) {
    // No thread has started yet, so the user gets the controls back and can try again. After a
    // successful start they stay disabled, because ThreadTerminate closes the dialog.
    for (QWidget* control : controls) control->setEnabled(true);
    ShowError(error);
    return;
  }
  const std::string comment = BackupCommentEdit->text().toLatin1().toStdString();
  const std::string location = BackupLocationEdit->text().toLatin1().toStdString();
  // The factory holds comment and location by reference, so StartThread has to call it before this
  // method returns.
  StartThread([&] {
    return std::make_unique<TQORBackupThread>(*DbArchiveService, AliasName, comment, location,
                                              [this](TQorArchiveThread& thread) { ThreadTerminate(thread); });
  });
}

void TQorMavrelMetadataBackupForm::ThreadTerminate(TQorArchiveThread& thread) {
  StopProgress();
  const std::string error = thread.ErrorMessage();
  // A fatal end without an error text shows no message. The dialog closes with mrOk in all three
  // cases, so its result does not tell whether the backup was made.
  if (!thread.FatalException())
    MsgDlg(BackupFinishedMessage, mtInformation, {mbOK}, 0);
  else if (!error.empty())
    MsgDlg(std::string(BackupNotMadeMessage) + "\n\n" + error, mtError, {mbOK}, 0);
  done(mrOk);
}
