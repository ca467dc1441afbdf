/*
 * Shows the progress of a patch check and download, and passes on the user's wish to cancel.
 * CheckForPatchHTTP shows the window and hands the form itself to the free function as its
 * IPatchStatus, through which texts and progress come back. Cancel only sets a flag; the running
 * work learns of it by asking Cancelled.
 */
#include "admin/screens/patch_status_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

const TFormClassRegistration patchStatusRegistration(UpdateFinderClassName,
                                                     [] { return std::make_unique<TQORPatchStatusForm>(); });

}  // namespace

// With these flags the title bar carries no close button, which leaves Cancel as the visible way
// to stop.
TQORPatchStatusForm::TQORPatchStatusForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint) {
  setObjectName("TQORPatchStatusForm");
  setWindowTitle(tr("Downloading Patches"));
  StatusLabel = new QLabel(tr("Initializing"), this);
  StatusLabel->setObjectName("StatusLabel");
  StatusLabel->setMinimumWidth(480);
  PctDoneLabel = new QLabel(this);
  PctDoneLabel->setObjectName("PctDoneLabel");
  DownloadProgressBar = new QProgressBar(this);
  DownloadProgressBar->setObjectName("DownloadProgressBar");
  DownloadProgressBar->setRange(0, 100);
  DownloadProgressBar->setValue(0);
  CancelButton = new QPushButton(tr("Cancel"), this);
  CancelButton->setObjectName("CancelButton");
  connect(CancelButton, &QPushButton::clicked, this, [this] { FCancelled = true; });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(StatusLabel);
  layout->addWidget(DownloadProgressBar);
  layout->addWidget(PctDoneLabel);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(CancelButton);
  layout->addLayout(buttons);
  // The size is fixed while the status text is still short; the label's minimum width of 480 keeps
  // room for longer ones.
  setFixedSize(sizeHint());
}

void TQORPatchStatusForm::SetStatus(const std::string& text) {
  StatusLabel->setText(ToQString(text));
}

void TQORPatchStatusForm::SetProgressDisplay(bool on) {
  FProgressDisplay = on;
}

// Ignored until SetProgressDisplay turns it on. A negative total means the size is not known, and
// the percentage text is then cleared; with a known total and percent 40 it reads "40 Percent
// done."
void TQORPatchStatusForm::ShowProgress(int percent, std::int64_t received, std::int64_t total) {
  if (!FProgressDisplay) return;
  DownloadProgressBar->setValue(percent);
  StatusLabel->setText(ToQString(PatchProgressText(received, total)));
  PctDoneLabel->setText(total < 0 ? QString() : tr("%1 Percent done.").arg(percent));
}

bool TQORPatchStatusForm::Cancelled() {
  // Pending events are handled here so that a click on Cancel can reach its handler while the
  // caller is busy on this thread.
  QApplication::processEvents();
  return FCancelled;
}

std::string TQORPatchStatusForm::CheckForPatchHTTP() {
  show();
  // The leading :: is needed: without it the name would find this member, not the free function.
  return ::CheckForPatchHTTP(*this);
}

std::string TQORPatchStatusForm::SavePatchFile(const std::string& patchFileName) {
  return TQORPatchFinderDataModule::SavePatchFile(patchFileName, SuiteUpdatesFolder());
}
