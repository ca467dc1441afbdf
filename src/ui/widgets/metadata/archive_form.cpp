/*
 * Lays out the frame of the archive dialogs, with a header, a stretching body and a footer, and
 * sees one worker thread through from start to end. A derived dialog fills the body, connects OK
 * itself and passes StartThread a function that makes the thread. EndThread is for the derived
 * ThreadTerminate: it reports the outcome and closes the dialog.
 */
#include "ui/widgets/metadata/archive_form.h"

#include <QGuiApplication>
#include <QHBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/qt_main_dispatch.h"

std::string ProductTitle() {
  QString title = QGuiApplication::applicationDisplayName();
  // Every occurrence of the word goes, matched by case; trimming then drops the space left at
  // either end.
  return ToLatin1(title.remove("Mavrel").trimmed());
}

TQorArchiveForm::TQorArchiveForm(QWidget* parent) : TQorSecondaryForm(parent) {
  FormCreate();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  auto* header = new TQorGradient(this);
  header->setObjectName("HeaderGradient");
  auto* headerLayout = new QHBoxLayout(header);
  lblMavrel = new QLabel(ToQString(ProductTitle()), header);
  lblMavrel->setObjectName("lblMavrel");
  QFont titleFont = lblMavrel->font();
  titleFont.setBold(true);
  titleFont.setPointSize(titleFont.pointSize() + 4);
  lblMavrel->setFont(titleFont);
  headerLayout->addWidget(lblMavrel);
  layout->addWidget(header);

  auto* background = new TQorGradient(this);
  background->setObjectName("BackgroundGradient");
  FBody = new QVBoxLayout(background);
  layout->addWidget(background, 1);

  // Given a parent but no place in a layout: the derived dialog adds it where it wants it.
  ProgressGradient = new TQorWaitingGradient(background);
  ProgressGradient->setObjectName("ProgressGradient");
  ProgressGradient->hide();

  pnlBottomGradient = new TQorGradient(this);
  pnlBottomGradient->setObjectName("pnlBottomGradient");
  auto* footer = new QHBoxLayout(pnlBottomGradient);
  footer->addStretch(1);
  OKButton = new QPushButton("OK", pnlBottomGradient);
  OKButton->setObjectName("OKButton");
  OKButton->setDefault(true);
  CancelButton = new QPushButton("Cancel", pnlBottomGradient);
  CancelButton->setObjectName("CancelButton");
  footer->addWidget(OKButton);
  footer->addWidget(CancelButton);
  layout->addWidget(pnlBottomGradient);
  connect(CancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

TQorArchiveForm::~TQorArchiveForm() {
  // Waits for a thread still running: its connections are its own.
  FThread.reset();
  FormDestroy();
}

void TQorArchiveForm::reject() {
  // Cancel, Escape and the close box all end up here, so none of them closes the dialog while the
  // thread works.
  if (!ThreadRunning()) QDialog::reject();
}

void TQorArchiveForm::StartThread(const std::function<std::unique_ptr<TQorArchiveThread>()>& makeThread) {
  DeliverMainDispatchOnQtLoop();
  ProgressGradient->show();
  ProgressGradient->Start();
  // The maker is called at once and not kept, so it may capture the caller's locals by reference.
  FThread = makeThread();
}

void TQorArchiveForm::EndThread(const TQorArchiveThread& thread, const std::string& finishedMessage,
                                const std::string& failureMessage) {
  ProgressGradient->Stop();
  ProgressGradient->hide();
  // A failure with an empty message shows nothing, yet the dialog still closes with mrOk, as it
  // does in the other two cases.
  if (!thread.FatalException())
    MsgDlg(finishedMessage, mtInformation, {mbOK}, 0);
  else if (!thread.ErrorMessage().empty())
    MsgDlg(failureMessage, mtError, {mbOK}, 0);
  done(mrOk);
}

void TQorArchiveForm::ShowError(const std::exception& error) {
  MsgDlg(error.what(), mtError, TMsgDlgButtons{mbOK}, 0);
}
