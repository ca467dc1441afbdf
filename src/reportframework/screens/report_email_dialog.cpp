/*
 * Lets the user edit the message a report is mailed with, and hands it back only when Send passes
 * the checks. ShowReportEmailDialog copies the message into the controls, runs the dialog and
 * copies the values back on acceptance; nothing is mailed here. BuildDialog lays out the rows and
 * ties the optional ones to checkable menu actions, each of which keeps a flag and its widgets in
 * step. The log-in has no controls in the main dialog: it lives in FHost, FUserName and FPassword
 * and is edited in a small dialog of its own.
 */
#include "reportframework/screens/report_email_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/services/dialogs/dialog_service.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The message goes through DialogService, not a message box opened directly, so the installed
// service decides how it is shown.
void EmailError(const std::string& message) {
  TMessageDialogRequest request;
  request.Message = message;
  request.Caption = "Email Error";
  request.DialogType = mtError;
  request.Buttons = {mbOK};
  DialogService().ShowMessageDialog(request);
}

// The log-in of the mail server, edited; true on OK.
bool EditLogin(QWidget* parent, std::string& host, std::string& userName, std::string& password) {
  TQorSecondaryForm dialog(parent);
  dialog.setObjectName("TQorEmailLoginForm");
  dialog.setWindowTitle("Login");
  auto* edtHost = new QLineEdit(ToQString(host), &dialog);
  edtHost->setObjectName("edtHost");
  auto* edtUserName = new QLineEdit(ToQString(userName), &dialog);
  edtUserName->setObjectName("edtUserName");
  auto* edtPassword = new QLineEdit(ToQString(password), &dialog);
  edtPassword->setObjectName("edtPassword");
  edtPassword->setEchoMode(QLineEdit::Password);
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  auto* form = new QFormLayout(&dialog);
  form->addRow("Host:", edtHost);
  form->addRow("User Name:", edtUserName);
  form->addRow("Password:", edtPassword);
  form->addRow(buttons);
  // The three references are written only after OK, so a cancelled log-in leaves the caller's
  // values as they were.
  if (dialog.exec() != QDialog::Accepted) return false;
  // The host alone is trimmed; spaces in the user name and password are kept as typed.
  host = Trim(ToLatin1(edtHost->text()));
  userName = ToLatin1(edtUserName->text());
  password = ToLatin1(edtPassword->text());
  return true;
}

}  // namespace

TQorEmailDialogForm::TQorEmailDialogForm(const std::vector<std::string>& formats, QWidget* parent)
    : TQorSecondaryForm(parent) {
  // Must run first: the toggle and the focus call below use actions and edits it creates.
  BuildDialog(formats);
  resize(536, 368);
  // The dialog opens with the advanced panel shown.
  ehAdvancedClick();
  edtTo->setFocus();
  FormCreate();
}

void TQorEmailDialogForm::BuildDialog(const std::vector<std::string>& formats) {
  setObjectName("TQorEmailDialogForm");
  setWindowTitle("Mavrel Software Email");
  auto* menuBar = new QMenuBar(this);
  QMenu* file = menuBar->addMenu("&File");
  QMenu* options = menuBar->addMenu("&Options");
  QMenu* connection = menuBar->addMenu("&Connection");
  actLogin = connection->addAction("&Login");
  actLogin->setObjectName("actLogin");
  connect(actLogin, &QAction::triggered, this, [this] { ehLoginClick(); });
  auto* toolBar = new QToolBar(this);
  toolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
  actSend = toolBar->addAction("&Send");
  actSend->setObjectName("actSend");
  connect(actSend, &QAction::triggered, this, [this] { ehSendClick(); });

  auto* grid = new QGridLayout;
  btnAttach = new QPushButton("Attach...", this);
  btnAttach->setObjectName("btnAttach");
  btnReport = new QPushButton("Report...", this);
  btnReport->setObjectName("btnReport");
  // The order of these calls fixes the grid rows: From 0, To 1, CC 2, BCC 3, Subject 4,
  // Attachments 5, Reply To 6, File Name 7. The itemAtPosition calls below rely on rows 0, 3 and
  // 6, so adding or moving a row means changing them as well.
  edtFrom = AddRow(grid, "edtFrom", "From:");
  edtTo = AddRow(grid, "edtTo", "To:");
  edtCC = AddRow(grid, "edtCC", "CC:");
  edtBCC = AddRow(grid, "edtBCC", "BCC:");
  edtSubject = AddRow(grid, "edtSubject", "Subject:");
  // A null caption leaves the first column to the button, which stands where the label would be.
  edtAttachments = AddRow(grid, "edtAttachments", nullptr, btnAttach);
  edtReplyTo = AddRow(grid, "edtReplyTo", "Reply To:");
  edtFileName = AddRow(grid, "edtFileName", nullptr, btnReport);
  connect(btnAttach, &QPushButton::clicked, this, [this] { AttachButtonClick(); });
  connect(btnReport, &QPushButton::clicked, this, [this] { ReportButtonClick(); });

  pnlAdvanced = new QWidget(this);
  pnlAdvanced->setObjectName("pnlAdvanced");
  cbFileType = new QComboBox(pnlAdvanced);
  cbFileType->setObjectName("cbFileType");
  for (const std::string& format : formats) cbFileType->addItem(ToQString(format));
  ckbDeleteFile = new QCheckBox("Delete File", pnlAdvanced);
  ckbDeleteFile->setObjectName("ckbDeleteFile");
  auto* advanced = new QHBoxLayout(pnlAdvanced);
  advanced->setContentsMargins(0, 0, 0, 0);
  advanced->addWidget(new QLabel("File Type:", pnlAdvanced));
  advanced->addWidget(cbFileType, 1);
  advanced->addWidget(ckbDeleteFile);
  grid->addWidget(pnlAdvanced, FRows++, 1);

  memBody = new QPlainTextEdit(this);
  memBody->setObjectName("memBody");

  connect(file->addAction("&New"), &QAction::triggered, this, [this] { ehNewClick(); });
  file->addSeparator();
  connect(file->addAction("&Close"), &QAction::triggered, this, [this] { ehCloseClick(); });
  QMenu* reportMenu = options->addMenu("&Report");
  // Each list names what one toggle hides, so the edit goes together with its button or label.
  actFileName = AddToggle(reportMenu, "&File Name", FShowFileName, {edtFileName, btnReport});
  actAdvanced = AddToggle(reportMenu, "&Advanced", FShowAdvanced, {pnlAdvanced});
  options->addSeparator();
  actAttach = AddToggle(options, "&Attach", FShowAttachments, {edtAttachments, btnAttach});
  // AddRow returns only the edit, so the label is fetched from the first column of its grid row.
  actBCC = AddToggle(options, "&BCC", FShowBCC, {edtBCC, grid->itemAtPosition(3, 0)->widget()});
  actFrom = AddToggle(options, "&From", FShowFrom, {edtFrom, grid->itemAtPosition(0, 0)->widget()});
  actReplyTo = AddToggle(options, "Reply &To", FShowReplyTo, {edtReplyTo, grid->itemAtPosition(6, 0)->widget()});
  options->addSeparator();
  // Preview hides no widget, so it is a plain checkable action whose state is read in
  // UpdateEmailSettings.
  actPreview = options->addAction("&Preview");
  actPreview->setCheckable(true);

  auto* layout = new QVBoxLayout(this);
  layout->setMenuBar(menuBar);
  layout->addWidget(toolBar);
  layout->addLayout(grid);
  layout->addWidget(memBody, 1);
  // Tab goes from To through CC and Subject to the body, passing over the BCC row between them.
  setTabOrder(edtTo, edtCC);
  setTabOrder(edtCC, edtSubject);
  setTabOrder(edtSubject, memBody);
}

QLineEdit* TQorEmailDialogForm::AddRow(QGridLayout* grid, const char* name, const char* caption, QWidget* extra) {
  auto* edit = new QLineEdit(this);
  edit->setObjectName(name);
  if (caption) grid->addWidget(new QLabel(caption, this), FRows, 0);
  if (extra) grid->addWidget(extra, FRows, 0);
  // FRows moves on only here, after the label or button has taken the first column of the same
  // row.
  grid->addWidget(edit, FRows++, 1);
  return edit;
}

QAction* TQorEmailDialogForm::AddToggle(QMenu* menu, const char* caption, bool& flag,
                                        const std::vector<QWidget*>& row) {
  QAction* toggle = menu->addAction(caption);
  toggle->setCheckable(true);
  toggle->setChecked(flag);
  // The widget list is copied because the caller's list is temporary. The flag is held by
  // reference and written on each toggle, so it must live as long as the action; the callers pass
  // members of the form.
  connect(toggle, &QAction::toggled, this, [row, &flag](bool shown) {
    flag = shown;
    for (QWidget* widget : row) widget->setVisible(shown);
  });
  // The signal was connected after setChecked, so it has not fired yet and the starting visibility
  // is set directly.
  for (QWidget* widget : row) widget->setVisible(flag);
  return toggle;
}

// These handlers toggle the action and leave the widgets alone, so that the check mark, the flag
// and the visibility change together in AddToggle's handler.
void TQorEmailDialogForm::ehFromClick() {
  actFrom->toggle();
}

void TQorEmailDialogForm::ehAttachClick() {
  actAttach->toggle();
}

void TQorEmailDialogForm::ehReplyToClick() {
  actReplyTo->toggle();
}

void TQorEmailDialogForm::ehBCCClick() {
  actBCC->toggle();
}

void TQorEmailDialogForm::ehFileNameClick() {
  actFileName->toggle();
}

void TQorEmailDialogForm::ehAdvancedClick() {
  actAdvanced->toggle();
}

void TQorEmailDialogForm::ehPreviewClick() {
  actPreview->toggle();
}

void TQorEmailDialogForm::ehCloseClick() {
  // Closing counts as a cancel: ShowReportEmailDialog answers false and leaves the caller's
  // message untouched.
  reject();
}

void TQorEmailDialogForm::AttachButtonClick() {
  const QStringList files = QFileDialog::getOpenFileNames(this, "Insert Attachment");
  if (files.isEmpty()) return;
  const QString joined = files.join(",");
  // New files are added behind those already entered. With a.txt in the edit, picking b.txt and
  // c.txt gives a.txt,b.txt,c.txt.
  edtAttachments->setText(edtAttachments->text().isEmpty() ? joined : edtAttachments->text() + "," + joined);
}

void TQorEmailDialogForm::ReportButtonClick() {
  // A save dialog is used because the name may be that of a file that does not exist yet;
  // cancelling keeps the present name.
  const QString name = QFileDialog::getSaveFileName(this, "File Name", edtFileName->text());
  if (!name.isEmpty()) edtFileName->setText(name);
}

void TQorEmailDialogForm::ehNewClick() {
  for (QLineEdit* edit : {edtFrom, edtTo, edtCC, edtBCC, edtSubject, edtAttachments, edtReplyTo, edtFileName})
    edit->clear();
  memBody->clear();
  // A new message also forgets the log-in. The file type, Delete File and Preview keep their
  // settings.
  FHost.clear();
  FUserName.clear();
  FPassword.clear();
}

void TQorEmailDialogForm::ehLoginClick() {
  // The answer can be ignored, since EditLogin changes the fields only on OK.
  EditLogin(this, FHost, FUserName, FPassword);
}

void TQorEmailDialogForm::SetEmailSettings(const TReportEmailMessage& message) {
  edtFrom->setText(ToQString(message.From));
  edtTo->setText(ToQString(message.To));
  edtCC->setText(ToQString(message.CC));
  edtBCC->setText(ToQString(message.BCC));
  edtSubject->setText(ToQString(message.Subject));
  edtAttachments->setText(ToQString(message.Attachments));
  edtReplyTo->setText(ToQString(message.ReplyTo));
  edtFileName->setText(ToQString(message.FileName));
  memBody->setPlainText(ToQString(message.Body));
  ckbDeleteFile->setChecked(message.DeleteFile);
  actPreview->setChecked(message.Preview);
  // Kept aside for ehLoginClick and handed back by UpdateEmailSettings.
  FHost = message.Host;
  FUserName = message.UserName;
  FPassword = message.Password;
  // A format not in the list falls back to the first entry containing PDF. With "Text" and "PDF
  // File" listed, an unknown format gives index 1. With no such entry the index stays -1, nothing
  // is chosen and the format later reads back empty.
  int index = cbFileType->findText(ToQString(message.Format));
  for (int i = 0; index < 0 && i < cbFileType->count(); ++i)
    if (cbFileType->itemText(i).contains("PDF")) index = i;
  cbFileType->setCurrentIndex(index);
}

// The counterpart of SetEmailSettings: a field added to one has to be added to the other, or it is
// lost between opening and sending.
void TQorEmailDialogForm::UpdateEmailSettings(TReportEmailMessage& message) const {
  message.From = ToLatin1(edtFrom->text());
  message.To = ToLatin1(edtTo->text());
  message.CC = ToLatin1(edtCC->text());
  message.BCC = ToLatin1(edtBCC->text());
  message.Subject = ToLatin1(edtSubject->text());
  message.Attachments = ToLatin1(edtAttachments->text());
  message.ReplyTo = ToLatin1(edtReplyTo->text());
  message.FileName = ToLatin1(edtFileName->text());
  message.Body = ToLatin1(memBody->toPlainText());
  message.Format = ToLatin1(cbFileType->currentText());
  message.DeleteFile = ckbDeleteFile->isChecked();
  message.Preview = actPreview->isChecked();
  message.Host = FHost;
  message.UserName = FUserName;
  message.Password = FPassword;
}

bool TQorEmailDialogForm::ValidateEmail() const {
  // CC or BCC alone is not enough, and blanks count as empty. The checks stop at the first
  // failure, so one message appears at a time.
  if (Trim(ToLatin1(edtTo->text())).empty()) {
    EmailError("At least one recipient required.");
    return false;
  }
  if (Trim(ToLatin1(edtFileName->text())).empty()) {
    EmailError("Please choose a file name.");
    return false;
  }
  return true;
}

void TQorEmailDialogForm::ehSendClick() {
  // A failed check leaves the dialog open with its entries intact.
  if (ValidateEmail()) accept();
}

bool ShowReportEmailDialog(TReportEmailMessage& message, const std::vector<std::string>& formats) {
  TQorEmailDialogForm dialog(formats);
  dialog.SetEmailSettings(message);
  // The message is written to only past this point, so a cancelled dialog drops the edits, a
  // changed log-in included.
  if (dialog.exec() != QDialog::Accepted) return false;
  dialog.UpdateEmailSettings(message);
  return true;
}
