/*
 * Lets the user edit the report mail's SMTP settings in a preference panel and hooks report mail
 * into the program. The frame pairs its controls with one settings object: LoadData fills the
 * controls from it, and saving, validating and testing first copy the controls back through
 * SaveDataFromUI. The form around the frame loads it on first show, turns validation errors into a
 * yes or no, and saves on ApplyUpdates. InstallReportMail makes the panel and the mail dialog
 * available.
 */
#include "reportframework/screens/report_email_panel.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/exception_handlers.h"
#include "ground/values/qor_exceptions.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_mail.h"
#include "reportframework/screens/report_email_dialog.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Returns the same pointer with its concrete type, so a control can be created, named and assigned
// in one expression.
template <typename T>
T* Named(T* widget, const char* name) {
  widget->setObjectName(name);
  return widget;
}

}  // namespace

// The controls stay empty until LoadData runs; the constructor only creates the settings object
// and lays out the widgets. The widgets belong to this frame as their Qt parent and are deleted
// with it.
TQorPrefsReportEmailFrame::TQorPrefsReportEmailFrame(QWidget* parent)
    : QWidget(parent), FSettings(std::make_unique<TQorPrefsReportEmailExec>()) {
  setObjectName("TQorPrefsReportEmailFrame");
  auto* heading = new QLabel("Report Email Settings", this);
  QFont bold = heading->font();
  bold.setBold(true);
  heading->setFont(bold);
  edtSmtpServer = Named(new QLineEdit(this), "edtSmtpServer");
  edtSmtpUser = Named(new QLineEdit(this), "edtSmtpUser");
  edtSmtpPassword1 = Named(new QLineEdit(this), "edtSmtpPassword1");
  edtSmtpPassword2 = Named(new QLineEdit(this), "edtSmtpPassword2");
  for (QLineEdit* password : {edtSmtpPassword1, edtSmtpPassword2}) password->setEchoMode(QLineEdit::Password);
  edtPortNumberInt = NewCountEdit(this, "edtPortNumberInt", 12);
  edtPortNumberInt->SetNoNumberMessage(PortNumberNotAPort);
  edtPortNumberInt->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  ckbUseTLSYnBool = Named(new QCheckBox("Require Login", this), "ckbUseTLSYnBool");
  ckbCCToSelf = Named(new QCheckBox("CC To Self", this), "ckbCCToSelf");
  btnTestConnection = Named(new QPushButton("Send Test Email", this), "btnTestConnection");
  auto* note = new QLabel("NOTE: Email settings assume SSL (secure socket layer)  is Yes", this);
  // The click handler throws on a bad port, a refused setting or a failed test, and an exception
  // must not escape into Qt's event loop, so it runs inside the error handler.
  connect(btnTestConnection, &QPushButton::clicked, this,
          [this] { RunHandlingErrors([this] { btnTestConnectionClick(); }); });

  auto* form = new QFormLayout;
  form->addRow("SMTP Outgoing Server Name:", edtSmtpServer);
  form->addRow("User Account:", edtSmtpUser);
  form->addRow("Password:", edtSmtpPassword1);
  form->addRow("Repeat Password:", edtSmtpPassword2);
  form->addRow("Port Number:", edtPortNumberInt);
  form->addRow("", ckbUseTLSYnBool);
  form->addRow("", ckbCCToSelf);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(heading);
  layout->addLayout(form);
  layout->addWidget(note);
  layout->addWidget(btnTestConnection, 0, Qt::AlignLeft);
  layout->addStretch(1);
}

// Both password boxes receive the one stored password, so they agree until the user edits one of
// them.
void TQorPrefsReportEmailFrame::LoadData() {
  FSettings->LoadData();
  edtSmtpServer->setText(ToQString(FSettings->ServerName));
  edtSmtpUser->setText(ToQString(FSettings->UserAccount));
  edtSmtpPassword1->setText(ToQString(FSettings->Password));
  edtSmtpPassword2->setText(ToQString(FSettings->Password));
  edtPortNumberInt->SetText(std::to_string(FSettings->PortNumber));
  ckbUseTLSYnBool->setChecked(FSettings->RequireLogin);
  ckbCCToSelf->setChecked(FSettings->CCToSelf);
}

void TQorPrefsReportEmailFrame::SaveDataFromUI() {
  int port = 0;
  if (!ReadPortNumberText(edtPortNumberInt->Text(), port)) throw EQorDetailedException("", PortNumberNotAPort);
  const std::string server = ToLatin1(edtSmtpServer->text());
  // Compared before the assignment below, since afterwards the two names are equal. The flag is
  // only ever set here: validating and then saving copies twice, and the second copy finds no
  // difference but must not lose the change.
  if (server != FSettings->ServerName) FServerChanged = true;
  FSettings->ServerName = server;
  FSettings->UserAccount = ToLatin1(edtSmtpUser->text());
  // The two typed passwords are not compared here; a mismatch passes into the settings as it is.
  FSettings->Password = FSettings->PasswordFirst = ToLatin1(edtSmtpPassword1->text());
  FSettings->PasswordRepeat = ToLatin1(edtSmtpPassword2->text());
  FSettings->PortNumber = port;
  FSettings->RequireLogin = ckbUseTLSYnBool->isChecked();
  FSettings->CCToSelf = ckbCCToSelf->isChecked();
}

// Refuses nothing itself but a bad port, so the settings' own checks need ValidateData to be
// called first.
void TQorPrefsReportEmailFrame::SaveData() {
  SaveDataFromUI();
  FSettings->SaveData();
}

// Either returns true or throws; it does not return false. The controls have already been copied
// when a message refuses them, so the settings object then holds the refused values.
bool TQorPrefsReportEmailFrame::ValidateData() {
  SaveDataFromUI();
  TStringList messages;
  FSettings->ValidateData(messages);
  if (messages.Count() > 0) throw EQorDetailedException("", Trim(messages.Text()));
  if (FServerChanged)
    MsgDlg("Changing the SMTP Outgoing Server Name will require you to close the application and reopen it.",
           mtInformation, {mbOK}, 0);
  return true;
}

void TQorPrefsReportEmailFrame::btnTestConnectionClick() {
  // A server name that is empty or only spaces ends the click quietly, before any validation
  // message.
  if (Trim(ToLatin1(edtSmtpServer->text())).empty()) return;
  THourglassScope busy;
  // Throws when a setting is refused, so the connection is tried only with values that passed.
  // They come from the screen, and the frame's SaveData is not called for the test.
  ValidateData();
  SaveDataFromUI();
  std::string error;
  if (!FSettings->TestConnection(error)) throw EQorDetailedException(error, "");
}

TQorPrefsReportEmailForm::TQorPrefsReportEmailForm(QWidget* owner) : TQorCategoryDetailPanelForm(owner) {
  setObjectName("TQorPrefsReportEmailForm");
  setWindowTitle("Report Email Settings");
  frameReportEmail = Named(new TQorPrefsReportEmailFrame(this), "frameReportEmail");
  (new QVBoxLayout(this))->addWidget(frameReportEmail);
}

// Static, so the registration can ask it without building a form. A missing options file counts as
// shown, and the null checks come before the calls that depend on them.
bool TQorPrefsReportEmailForm::Permits() {
  const bool shown = !AppOptionsFile || AppOptionsFile->ReadBool("Reports", "ShowEmailPrefForm", true);
  // Only where the open database's security is in force (its rights module exists).
  return shown && Storage() && Storage()->GetActive() && QorIbxAuthDataModule && !Permits_SysAdmin();
}

void TQorPrefsReportEmailForm::showEvent(QShowEvent* event) {
  TQorCategoryDetailPanelForm::showEvent(event);
  // Qt sends a show event each time the panel appears again; loading a second time would overwrite
  // edits not yet applied.
  if (FLoaded) return;
  FLoaded = true;
  frameReportEmail->LoadData();
}

void TQorPrefsReportEmailForm::ApplyUpdates() {
  TQorCategoryDetailPanelForm::ApplyUpdates();
  frameReportEmail->SaveData();
}

bool TQorPrefsReportEmailForm::ValidateUpdates() {
  try {
    // ValidateData reports refusal by throwing, while the caller expects a bool: the error is
    // shown here and becomes false.
    return frameReportEmail->ValidateData();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
    return false;
  }
}

void InstallReportMail() {
  SetReportEmailDialog(ShowReportEmailDialog);
  RemoveKeptReportMailFolders();
  // The factory builds a new form for each call, and Permits is passed as a function, so the right
  // is judged when it is asked for, not at start-up.
  RegisterFormClass("TQorPrefsReportEmailForm", [] { return std::make_unique<TQorPrefsReportEmailForm>(); },
                    &TQorPrefsReportEmailForm::Permits);
}
