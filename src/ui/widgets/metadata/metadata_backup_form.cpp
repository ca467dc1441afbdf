/*
 * Asks for a comment and a target file, then backs up one alias on a worker thread. The opener
 * sets the public names after construction, and the startup action turns them into the texts and
 * default path shown. OK locks the controls, reads the edits and starts the thread; when it ends,
 * ThreadTerminate composes the failure text and lets the base class report and close.
 */
#include "ui/widgets/metadata/metadata_backup_form.h"

#include <QFormLayout>
#include <algorithm>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/metadata/backup_restore.h"
#include "foundation/services/metadata/metadata_services.h"
#include "ground/values/date_texts.h"
#include "ui/widgets/forms/fit_to_text.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration backupFormRegistration("TQorMavrelMetadataBackupForm",
                                          [] { return std::make_unique<TQorMavrelMetadataBackupForm>(); });

}  // namespace

TQorMavrelMetadataBackupForm::TQorMavrelMetadataBackupForm(QWidget* parent) : TQorArchiveForm(parent) {
  setObjectName("TQorMavrelMetadataBackupForm");
  setWindowTitle("Backup");
  QWidget* body = Body()->parentWidget();
  Label1 = Named(new QLabel("Described as:", body), "Label1");
  BackupCommentEdit = Named(new QLineEdit(body), "BackupCommentEdit");
  // The archive's comment column.
  BackupCommentEdit->setMaxLength(255);
  AliasBackupLabel = Named(new QLabel("", body), "AliasBackupLabel");
  FileLocationLabel = Named(new QLabel("", body), "FileLocationLabel");
  Label2 = Named(new QLabel("Will be created as follows:", body), "Label2");
  BackupLocationEdit = Named(new QLineEdit(body), "BackupLocationEdit");
  // The order here is the order from top to bottom; the hidden progress gradient gets its place
  // below the location edit.
  for (QWidget* control :
       std::initializer_list<QWidget*>{Label1, BackupCommentEdit, AliasBackupLabel, FileLocationLabel, Label2,
                                       BackupLocationEdit, ProgressGradient})
    Body()->addWidget(control);
  Body()->addStretch(1);
  BackupCommentEdit->setText(ToQString("Backed up on " + DateTimeToStr(foundation_clock::LocalNow())));
  ControlColors()->SetScreenColor(this);
  OKButton->setFocus();
  connect(OKButton, &QPushButton::clicked, this, [this] { OKButtonClick(); });
}

// The alias and server are not known yet in the constructor, so everything that depends on them is
// filled in here.
void TQorMavrelMetadataBackupForm::FormStartupActionExecute() {
  TQorArchiveForm::FormStartupActionExecute();
  AliasBackupLabel->setText(ToQString("A backup of '" + AliasName + "' at:"));
  try {
    // Both services need the server before they are asked for paths. If a call throws, the error
    // is shown and the dialog stays open with the remaining paths blank.
    DbAliasService->SetServerName(ServerName);
    DbArchiveService->SetServerName(ServerName);
    FileLocationLabel->setText(ToQString(DbAliasService->AliasPath(AliasName)));
    BackupLocationEdit->setText(ToQString(DbArchiveService->DefaultBackupFile(AliasName, "")));
  } catch (const std::exception& error) {
    ShowError(error);
  }
  // The paths, the comment and the title whole.
  FitEditToText(BackupLocationEdit, MinimumPathWidth);
  FitEditToText(BackupCommentEdit, MinimumPathWidth);
  // With an edit minimum of 420, a path 300 wide gets a 300 minimum and stays on one line; one 600
  // wide gets 420 and wraps.
  FileLocationLabel->setMinimumWidth(
      std::min(FileLocationLabel->sizeHint().width(), BackupLocationEdit->minimumWidth()));
  FileLocationLabel->setWordWrap(FileLocationLabel->sizeHint().width() > BackupLocationEdit->minimumWidth());
  adjustSize();
}

void TQorMavrelMetadataBackupForm::OKButtonClick() {
  // Lasts until this function returns, not until the backup ends; from then on the gradient shows
  // the progress.
  THourglassScope busy;
  const std::initializer_list<QWidget*> controls{OKButton, CancelButton, BackupCommentEdit, BackupLocationEdit};
  try {
    DbArchiveService->SetServerName(ServerName);
    for (QWidget* control : controls) control->setEnabled(false);
    DbArchiveService->SetServerName(DbAliasService->GetServerName());
  } catch (const std::exception& error) {
    // The dialog stays open after this error, so the controls must work again for another try. On
    // success they stay disabled until the dialog closes.
    for (QWidget* control : controls) control->setEnabled(true);
    ShowError(error);
    return;
  }
  // Read before the thread starts, because widgets may be used only on the main thread.
  const std::string comment = ToLatin1(BackupCommentEdit->text());
  const std::string location = ToLatin1(BackupLocationEdit->text());
  StartThread([&] {
    return std::make_unique<TQORBackupThread>(*DbArchiveService, AliasName, comment, location,
                                              [this](TQorArchiveThread& thread) { ThreadTerminate(thread); });
  });
}

void TQorMavrelMetadataBackupForm::ThreadTerminate(TQorArchiveThread& thread) {
  // The reason once: a disk without room says so in place of the rights.
  const auto [shortMessage, detail] = thread.ErrorParts();
  const std::string lead = shortMessage == BackupNoRoomMessage ? shortMessage : std::string(BackupNotMadeMessage);
  // The failure text is built even after a success, when EndThread ignores it. A detail follows
  // the lead after a blank line; without one the lead stands alone.
  EndThread(thread, BackupFinishedMessage, detail.empty() ? lead : lead + "\n\n" + detail);
}
