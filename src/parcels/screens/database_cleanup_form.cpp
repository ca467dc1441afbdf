/*
 * Runs the data clean-up from one dialog: the OK button starts RunCleanup, which checks the backup
 * folder, locks the controls, has the main window write a backup and only then calls the clean-up
 * procedure with the three check boxes as Y/N flags. Progress goes through ProgressMsg, which
 * processes events so that each step is painted. The database work sits in a unit of work that is
 * applied at the end, and the form closes as accepted after that.
 */
#include "parcels/screens/database_cleanup_form.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/metadata/metadata_services.h"
#include "framework/screens/small_dialogs.h"
#include "framework/screens/small_frames.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

const char* const BackupFolderMissing =
    "An existing folder in which you may create files must be selected for making a database backup.";

namespace {

// Registers the form under its class name while the program starts, so that it can be created by
// name.
const TFormClassRegistration gDatabaseCleanupFormClass(TVNSDatabaseCleanupForm::ClassName,
                                                       [] { return std::make_unique<TVNSDatabaseCleanupForm>(); });

QCheckBox* CheckedBox(QWidget* parent, const char* name, const char* caption) {
  auto* box = new QCheckBox(QString::fromLatin1(caption), parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setChecked(true);
  return box;
}

std::string YN(const QCheckBox* box) {
  return box->isChecked() ? "Y" : "N";
}

// Gives an empty path when there is no folder service or no suite folder. The dialog then opens
// with no folder, and RunCleanup asks for one.
std::string SuiteArchivesFolder() {
  if (!DbFolderService) return {};
  const TQorDbFolder* folder = DbFolderService->GetSuiteFolder();
  return folder != nullptr ? folder->DefaultArchivesFolder : std::string();
}

}  // namespace

TVNSDatabaseCleanupForm::TVNSDatabaseCleanupForm(QWidget* parent) : TQorSecondaryForm(parent) {
  setObjectName(QStringLiteral("VNSDatabaseCleanupForm"));
  setWindowTitle(QStringLiteral("Optimize Data"));
  auto* folderLabel = new QLabel(QStringLiteral("Database backup folder:"), this);
  frameBackupPath = new TQORPathSelectFrame(this);
  frameBackupPath->setObjectName(QStringLiteral("frameBackupPath"));
  frameBackupPath->SetPathName(SuiteArchivesFolder());
  ckRemoveOrphans = CheckedBox(this, "ckRemoveOrphans", "Remove contacts not associated with parcels");
  ckConsolidateDups = CheckedBox(this, "ckConsolidateDups", "Consolidate duplicate contacts");
  ckClearTemp = CheckedBox(this, "ckClearTemp", "Clear temporary data");
  pnlProgress = new QLabel(this);
  pnlProgress->setObjectName(QStringLiteral("pnlProgress"));
  pnlProgress->setFrameShape(QFrame::StyledPanel);
  pnlProgress->setMinimumHeight(pnlProgress->fontMetrics().height() + 8);
  TOKCancelRowOptions row;
  row.OkName = "OKButton";
  row.CancelName = "CancelButton";
  // The row's OK handler runs the work instead of closing the dialog; RunCleanup itself calls
  // accept when it is through.
  row.OnOk = [this] { RunCleanup(); };
  QHBoxLayout* buttons = NewOKCancelRow(*this, OKButton, CancelButton, row);
  // As an auto-default button, Cancel would become the button that Enter presses once it had the
  // focus.
  CancelButton->setAutoDefault(false);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(folderLabel);
  layout->addWidget(frameBackupPath);
  layout->addWidget(ckRemoveOrphans);
  layout->addWidget(ckConsolidateDups);
  layout->addWidget(ckClearTemp);
  layout->addWidget(pnlProgress);
  layout->addLayout(buttons);
  resize(480, sizeHint().height());
}

void TVNSDatabaseCleanupForm::ProgressMsg(const std::string& text) {
  pnlProgress->setText(ToQString(text));
  // Setting the text only schedules a repaint; processing events paints it now. It also lets user
  // input through, which is why RunCleanup switches the controls off before its first message.
  QCoreApplication::processEvents();
}

void TVNSDatabaseCleanupForm::SetControlsEnabled(bool enabled) {
  for (QWidget* control : std::initializer_list<QWidget*>{frameBackupPath, ckRemoveOrphans, ckConsolidateDups,
                                                          ckClearTemp, OKButton, CancelButton})
    control->setEnabled(enabled);
}

void TVNSDatabaseCleanupForm::RunCleanup() {
  const std::string folder = Trim(frameBackupPath->GetPathName());
  // An empty or unwritable folder stops here, before anything is locked or written, and the path
  // is selected so that it can be retyped.
  if (folder.empty() || !frameBackupPath->GetPathWritable()) {
    frameBackupPath->edtPath->selectAll();
    frameBackupPath->edtPath->setFocus();
    MsgDlg(BackupFolderMissing, mtError, {mbOK}, 0);
    return;
  }
  // The controls stay off after an error: the window frame closes the form.
  SetControlsEnabled(false);
  ProgressMsg("Backing up current database");
  // SetVNSMainForm must have been called before OK is pressed, as the backup is the main window's
  // task.
  if (FMainForm == nullptr) throw std::logic_error("The clean-up needs the main window for its backup.");
  // The backup comes before the unit of work opens; an exception from it leaves the clean-up
  // unstarted.
  FMainForm->UnattendedBackup(folder, "Pre-Cleanup backup");

  ProgressMsg("Cleaning up data");
  {
    // The block ends the busy cursor and the unit of work before accept closes the form. An
    // exception inside it skips Apply.
    THourglassScope busy;
    TStorage& storage = *Storage();
    TUnitOfWork work(storage);
    const TJxCleanupContactsResultSet* rows =
        storage.JxCleanupContacts("N", YN(ckRemoveOrphans), YN(ckConsolidateDups), YN(ckClearTemp), 0, 0);
    for (int index = 0; index < rows->Count(); ++index) {
      // Only rows 0, 10, 20 and so on are reported, so 25 rows give three messages. A row with 30
      // updates and 12 deletions shows "Processing (42 records)".
      if (index % 10 != 0) continue;
      const TJxCleanupContactsResult& row = *rows->GetItem(index);
      ProgressMsg("Processing (" + std::to_string(row.UPDATECOUNT + row.DELETECOUNT) + " records)");
    }
    work.Apply();
  }
  accept();
}
