/*
 * Runs either a backup or a restore, chosen in the constructor by whether a database is open.
 * OKButtonClick settles the questions first (overwriting, the administrator, the log-in, other
 * users) and then hands the work to Run. Run keeps the window serving events while the job works;
 * progress comes back as queued calls, and the job's questions go through AskOnWindowThread, which
 * waits for the answer. FRunning blocks closing during that time and makes late progress calls
 * harmless.
 */
#include "admin/screens/ibx_backup_form.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>

#include "admin/rules/backup_data.h"
#include "foundation/services/database/abort_exception.h"
#include "foundation/services/database/data_folders.h"
#include "foundation/services/database/qor_ibx_data_module.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/administrator_log_in.h"
#include "foundation/services/security/backup_restore_log_in.h"
#include "foundation/services/security/permits.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/serving_events.h"
#include "framework/screens/small_dialogs.h"
#include "ground/db/database.h"
#include "ground/db/database_location.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/fit_to_text.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

bool DatabaseOpen() {
  return QorIbxDataModule && QorIbxDataModule->Connected();
}

// With no database open only a restore is possible, which needs a security
// administrator's log-in; with one open, anyone not limited to public rights
// (on a server the engine's backup asks for a security administrator's).
bool BackupFormPermits() {
  return !DatabaseOpen() || !Permits_OnlyPublic();
}

// The permission test is registered beside the factory, so it can be asked before a form is made.
const TFormClassRegistration backupFormRegistration(
    "TQorIbxBackupForm", [] { return std::make_unique<TQorIbxBackupForm>(); }, BackupFormPermits);

std::string Typed(const QLineEdit* edit) {
  std::string name = Trim(ToLatin1(edit->text()));
  // Quotes around a pasted path are dropped: "D:\a.bck" typed with its quotes gives D:\a.bck.
  std::erase(name, '"');
  return name;
}

}  // namespace

// Medium starts out pointing at the form's own FDrive, and both jobs reach the drive through that
// pointer.
TQorIbxBackupForm::TQorIbxBackupForm(QWidget* parent) : TQorSecondaryForm(parent), Medium(&FDrive) {
  setObjectName("TQorIbxBackupForm");
  lblBackupFileName = new QLabel("Backup Path/File Name:", this);
  lblBackupFileName->setObjectName("lblBackupFileName");
  edtBackupFileName = new QLineEdit(this);
  edtBackupFileName->setObjectName("edtBackupFileName");
  lblBackupFileName->setBuddy(edtBackupFileName);
  btnBrowse = new QToolButton(this);
  btnBrowse->setObjectName("btnBrowse");
  btnBrowse->setText("...");
  btnBrowse->setToolTip("Browse");
  WaitingGradient = new QProgressBar(this);
  WaitingGradient->setObjectName("WaitingGradient");
  WaitingGradient->setTextVisible(false);
  // An empty range makes Qt show a busy bar without a percentage.
  WaitingGradient->setRange(0, 0);
  WaitingGradient->setVisible(false);
  lblProgress = new QLabel(this);
  lblProgress->setObjectName("lblProgress");
  lblProgress->setVisible(false);
  TOKCancelRowOptions row;
  row.OkName = "OKButton";
  row.CancelName = "CancelButton";
  // OK starts the work instead of closing the dialog; OKButtonClick calls accept itself once a run
  // has succeeded.
  row.OnOk = [this] { OKButtonClick(); };
  QHBoxLayout* buttons = NewOKCancelRow(*this, OKButton, CancelButton, row);

  auto* file = new QHBoxLayout;
  file->addWidget(edtBackupFileName, 1);
  file->addWidget(btnBrowse);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(lblBackupFileName);
  layout->addLayout(file);
  layout->addWidget(WaitingGradient);
  layout->addWidget(lblProgress);
  layout->addLayout(buttons);

  connect(edtBackupFileName, &QLineEdit::textChanged, this, [this] { UpdateOK(); });
  connect(btnBrowse, &QToolButton::clicked, this, [this] { BrowseClick(); });

  setWindowTitle("Restore Data");
  if (DatabaseOpen()) {
    // Decides the mode for the life of the form; the other methods test this flag and not the
    // connection.
    FBackup = true;
    setWindowTitle("Backup Data");
    FDatabaseName = QorIbxDataModule->IBDatabase().DatabaseName();
    const std::string path = db::SplitDatabaseName(FDatabaseName).path;
    // Suggests a container beside the database: a path /data/qv.fdb gives /data/qv.bck.
    edtBackupFileName->setText(ToQString(std::filesystem::path(path).replace_extension(".bck").string()));
  }
  FitPath();
  // Needed in restore mode, where the box stays empty and no textChanged arrives to turn OK off.
  UpdateOK();
}

void TQorIbxBackupForm::FitPath() {
  // A long path widens the box, and the window is then resized to suit.
  FitEditToText(edtBackupFileName, MinimumPathWidth);
  adjustSize();
}

void TQorIbxBackupForm::showEvent(QShowEvent* event) {
  TQorSecondaryForm::showEvent(event);
  // A restore doesn't ask about other users here.
  if (!FBackup) return;
  // The 1 stands for this program itself: two other attachments make 3. An empty answer means
  // there is nothing to object to.
  const std::optional<std::string> others =
      OtherUsersMessage(1 + QorIbxDataModule->IBDatabase().OtherProgramsAttachmentCount());
  if (!others) return;
  // The zero timer puts the message off until the show event is over, so the form isn't closed
  // while it is still being shown. The text is copied, as the local is gone by then.
  QTimer::singleShot(0, this, [this, text = *others] {
    MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
    reject();
  });
}

// Esc also ends up here, so disabling the Cancel button alone would not keep the dialog open
// during a run.
void TQorIbxBackupForm::reject() {
  if (!FRunning) TQorSecondaryForm::reject();
}

void TQorIbxBackupForm::closeEvent(QCloseEvent* event) {
  // Ignoring the event keeps the window open when its close button is used during a run.
  if (FRunning) return event->ignore();
  TQorSecondaryForm::closeEvent(event);
}

void TQorIbxBackupForm::UpdateOK() {
  // Uses the cleaned name, so blanks or quotes alone leave OK off.
  OKButton->setEnabled(!Typed(edtBackupFileName).empty());
}

void TQorIbxBackupForm::BrowseClick() {
  const std::string start = AppOptionsFile ? IBDataPath(*AppOptionsFile) : DefaultDataPath();
  // The data folder is a starting point for an empty box; otherwise browsing begins at the name
  // already there.
  const QString typed = edtBackupFileName->text().isEmpty() ? ToQString(start) : edtBackupFileName->text();
  const QString filter = "Backup Files (*.bck);;All files (*)";
  // A backup may name a new file, while a restore needs one that exists.
  const QString chosen = FBackup ? QFileDialog::getSaveFileName(this, windowTitle(), typed, filter)
                                 : QFileDialog::getOpenFileName(this, windowTitle(), typed, filter);
  if (chosen.isEmpty()) return;
  edtBackupFileName->setText(chosen);
  FitPath();
}

// Each way out before the run must either enable the controls again or close the dialog, since
// they are switched off at the start.
void TQorIbxBackupForm::OKButtonClick() {
  const std::string name = Typed(edtBackupFileName);
  if (name.empty()) return;
  const auto enable = [this](bool enabled) {
    for (QWidget* control : std::initializer_list<QWidget*>{edtBackupFileName, lblBackupFileName, OKButton, btnBrowse})
      control->setEnabled(enabled);
  };
  enable(false);
  // The data folder of the installation, whether or not a database is open:
  // a restore goes where the database lives, never into the folder the
  // program was started from.
  const std::string dataFolder = AppOptionsFile ? IBDataPath(*AppOptionsFile) : DefaultDataPath();
  // What the run would replace: the container, or the database the alias of
  // the container's database opens (on a server, one an alias names).
  std::string replaced = name;
  std::string target;
  bool overwrite = false;
  if (!FBackup) {
    try {
      // Finding the target can fail, for instance on a container that can't be read; the error is
      // shown and the form can be used again.
      const TRestoreDataPlace place = RestoreDataPlace(name, dataFolder);
      target = place.Target;
      overwrite = place.Replaces;
    } catch (const std::exception& error) {
      HandleApplicationException(error);
      return enable(true);
    }
    replaced = target;
  } else {
    overwrite = std::filesystem::exists(replaced);
  }
  if (overwrite && MsgDlg("The file " + replaced + " already exists, do you wish to overwrite it?", mtConfirmation,
                          TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return enable(true);
  // Over a database that is there, only a security administrator of it may
  // restore; on a server the engine's work runs with his own log-in.
  std::optional<db::ServiceLogin> administrator;
  // An empty answer means the restore isn't allowed. When nothing is replaced, no administrator is
  // asked for at this step and the optional stays empty.
  if (!FBackup && overwrite && !(administrator = AdministratorAllowsRestore(target))) return enable(true);
  db::ServiceLogin login;
  try {
    // Lives for the log-in call alone, so the administrator's log-in, if there is one, is offered
    // no longer than that.
    const TBackupRestoreLogInScope given(administrator);
    login = FBackup ? BackupLogIn(FDatabaseName) : RestoreLogIn(target);
  } catch (const EAbort&) {
    // EAbort ends the attempt without a message and leaves the typed name in place.
    return enable(true);
  }
  // Counted again with the backup's log-in, which sees every workstation:
  // what others post once the backup has begun is not in it.
  if (FBackup) {
    std::optional<std::string> others;
    try {
      others = OtherUsersMessage(1 + OtherProgramsIn(FDatabaseName, login));
    } catch (const std::exception& error) {
      HandleApplicationException(error);
      // If the others can't be counted, the backup doesn't start.
      return enable(true);
    }
    if (others) {
      MsgDlg(*others, mtInformation, TMsgDlgButtons{mbOK}, 0);
      // Closes the dialog as the check on showing does; FRunning is still false, so reject goes
      // through.
      return reject();
    }
  }
  // From here on the dialog can't be cancelled; the questions above come before this point.
  CancelButton->setEnabled(false);
  bool done = false;
  if (FBackup) {
    // The form passes itself along as the one to ask when a disk has to be changed.
    done =
        Run([&](const TBackupProgress& progress) { BackupData(FDatabaseName, name, login, *Medium, *this, progress); });
    if (done) MsgDlg("The backup of the requested data is done.", mtInformation, TMsgDlgButtons{mbOK}, 0);
  } else {
    TRestoreDataSettings settings;
    // Asked on this window's thread while the run waits.
    settings.ConfirmShutOut = [this](const std::string& question) {
      return AskOnWindowThread([&question] {
        return MsgDlg(question, mtConfirmation, TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
      });
    };
    // The three confirmations are all plain yes or no questions, so one function serves them.
    settings.ConfirmLeftBehind = settings.ConfirmShutOut;
    settings.ConfirmDropKept = settings.ConfirmShutOut;
    settings.AskLastReceiptNumber = [this](const std::string& question) {
      std::optional<int64_t> number;
      // AskOnWindowThread carries back a bool only, so the number travels through the captured
      // variable. It stays empty when no number is given.
      AskOnWindowThread([&] { return (number = AskLastReceiptNumber(question)).has_value(); });
      return number;
    };
    // Filled inside the job and read only if the run succeeded.
    TRestoreOutcome outcome;
    done = Run([&](const TBackupProgress& progress) {
      outcome = RestoreData(name, dataFolder, overwrite, login, *Medium, *this, progress, settings);
    });
    if (done) MsgDlg(RestoreDataClosingWords(outcome), mtInformation, TMsgDlgButtons{mbOK}, 0);
  }
  // A failed run was told in words; the name stays for the clerk to mend or
  // to try again.
  CancelButton->setEnabled(true);
  if (!done) return enable(true);
  // Reached after a successful run alone, so an accepted dialog means the work was done.
  accept();
}

// Answers whether the job ended without an exception. A failure has already been shown by then, so
// the caller need not report it.
bool TQorIbxBackupForm::Run(const std::function<void(const TBackupProgress& progress)>& job) {
  // The step a failed run before left is cleared before the bar shows.
  FRunning = true;
  // Has an effect only because FRunning is already set; -1 asks for the busy bar.
  ShowProgress("", -1);
  WaitingGradient->setVisible(true);
  lblProgress->setVisible(true);
  // Lets the bar and label be painted before the work begins.
  QApplication::processEvents();
  THourglassScope hourglass;
  // Queued progress may arrive after the form is gone; the pointer is null by then and the call
  // does nothing.
  const QPointer<TQorIbxBackupForm> self(this);
  const TBackupProgress progress = [self](const std::string& step, int percent) {
    // Posted to the application object, so the widgets are touched on its thread and the job
    // doesn't wait for the display.
    QMetaObject::invokeMethod(
        qApp,
        [self, step, percent] {
          if (self) self->ShowProgress(step, percent);
        },
        Qt::QueuedConnection);
  };
  bool done = true;
  try {
    RunServingEvents([&] { job(progress); });
  } catch (const std::exception& error) {
    done = false;
    // Cleared before the error is shown: the message serves events too, and a progress call still
    // queued would otherwise change the label and bar behind it.
    FRunning = false;
    WaitingGradient->setVisible(false);
    lblProgress->setVisible(false);
    HandleApplicationException(error);
  }
  FRunning = false;
  WaitingGradient->setVisible(false);
  lblProgress->setVisible(false);
  return done;
}

void TQorIbxBackupForm::ShowProgress(const std::string& step, int percent) {
  // Drops steps that were queued during a run and delivered after its end.
  if (!FRunning) return;
  lblProgress->setText(ToQString(step));
  // A negative percentage means the length is unknown and gives the busy bar; 40 gives a bar
  // filled to 40 of 100.
  if (percent < 0) {
    WaitingGradient->setRange(0, 0);
  } else {
    WaitingGradient->setRange(0, 100);
    WaitingGradient->setValue(percent);
  }
}

bool TQorIbxBackupForm::AskOnWindowThread(const std::function<bool()>& ask) {
  // A blocking queued call to one's own thread would wait for itself for good, so the question is
  // asked directly there.
  if (QThread::currentThread() == thread()) return ask();
  bool answer = false;
  // The caller sleeps until the answer is in, so the references to its locals stay valid. The
  // window's thread must be serving events meanwhile, as it does in Run.
  QMetaObject::invokeMethod(
      this, [&] { answer = ask(); }, Qt::BlockingQueuedConnection);
  return answer;
}

bool TQorIbxBackupForm::InsertAnotherDisk() {
  // True means the clerk pressed OK; Cancel or closing the message gives false.
  return AskOnWindowThread([] {
    return MsgDlg("Disk full, please insert another blank disk to continue.", mtInformation,
                  TMsgDlgButtons{mbOK, mbCancel}, 0) == mrOk;
  });
}

bool TQorIbxBackupForm::InsertNextDisk(int volume) {
  // The number is copied into the message: volume 2 asks for disk #2. The answer works as in
  // InsertAnotherDisk.
  return AskOnWindowThread([volume] {
    return MsgDlg("Please insert disk #" + std::to_string(volume) + " to continue.", mtInformation,
                  TMsgDlgButtons{mbOK, mbCancel}, 0) == mrOk;
  });
}
