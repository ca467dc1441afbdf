#include "admin/screens/ibx_auth_user_form.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QVBoxLayout>

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/auth_data_sets.h"
#include "foundation/services/security/qor_ibx_auth_constants.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

namespace {

QLineEdit* UserFormEdit(QWidget* parent, const char* name, int maxLength) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  // The limit also cuts text set by code, not just typed text.
  edit->setMaxLength(maxLength);
  edit->setMinimumWidth(200);
  return edit;
}

// Whatever is typed into the box shows in upper case.
void TypeInUpperCase(QLineEdit* edit) {
  // textEdited comes from the user's typing and not from setText, so the handler doesn't trigger
  // itself.
  QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString& text) {
    const QString upper = text.toUpper();
    if (upper == text) return;
    // setText moves the cursor to the end, so its place is put back. Typing b inside "AC" gives
    // "AbC" with the cursor at 2; it becomes "ABC" with the cursor still at 2.
    const int position = edit->cursorPosition();
    edit->setText(upper);
    edit->setCursorPosition(position);
  });
}

void UserFormInformation(const std::string& text) {
  MsgDlg(text, mtInformation, TMsgDlgButtons{mbOK}, 0);
}

}  // namespace

// The user rows are kept by reference, so the set must outlive the dialog.
TQorIbxAuthUserForm::TQorIbxAuthUserForm(bool addMode, const TAuthDataSet<TAuthUser>& users, QWidget* parent)
    : TQorCustomDialogForm(parent), FAddMode(addMode), FUsers(users) {
  setObjectName("TQorIbxAuthUserForm");
  setWindowTitle(addMode ? "User Configuration (Add User)" : "User Configuration (Modify User)");
  SectionLabel->setText("Change User Information");
  auto* layout = new QVBoxLayout(pnlClient);
  RequiredGroupBox = new QGroupBox("Required Information", pnlClient);
  RequiredGroupBox->setObjectName("RequiredGroupBox");
  auto* required = new QFormLayout(RequiredGroupBox);
  UserNameEdit = UserFormEdit(RequiredGroupBox, "UserNameEdit", 31);
  TypeInUpperCase(UserNameEdit);
  // Passwords keep the case and length typed.
  PasswordEdit = UserFormEdit(RequiredGroupBox, "PasswordEdit", 64);
  ConfirmPasswordEdit = UserFormEdit(RequiredGroupBox, "ConfirmPasswordEdit", 64);
  for (QLineEdit* edit : {PasswordEdit, ConfirmPasswordEdit}) edit->setEchoMode(QLineEdit::Password);
  required->addRow("User Name:", UserNameEdit);
  required->addRow("Password:", PasswordEdit);
  required->addRow("Confirm Password:", ConfirmPasswordEdit);
  OptionalGroupBox = new QGroupBox("Optional Information", pnlClient);
  OptionalGroupBox->setObjectName("OptionalGroupBox");
  auto* optional = new QFormLayout(OptionalGroupBox);
  FirstNameEdit = UserFormEdit(OptionalGroupBox, "FirstNameEdit", 30);
  LastNameEdit = UserFormEdit(OptionalGroupBox, "LastNameEdit", 30);
  optional->addRow("First Name:", FirstNameEdit);
  optional->addRow("Last Name:", LastNameEdit);
  layout->addWidget(RequiredGroupBox);
  layout->addWidget(OptionalGroupBox);
  // The name identifies the user, so it can't be changed here. Both password boxes get the same
  // text, which lets an untouched pair pass the match and blank checks.
  if (!addMode) {
    UserNameEdit->setReadOnly(true);
    UserNameEdit->setEnabled(false);
    PasswordEdit->setText(KeepPasswordText);
    ConfirmPasswordEdit->setText(KeepPasswordText);
  }
  for (QLineEdit* edit : {PasswordEdit, ConfirmPasswordEdit})
    connect(edit, &QLineEdit::textChanged, this, [this] { FPasswordEdited = true; });
  FormCreate();
}

// QDialog's accept ends up here, so a refused OK simply returns and the dialog stays open.
// Cancelling skips the checks.
void TQorIbxAuthUserForm::done(int result) {
  if (result == QDialog::Accepted && !CanCloseWithOk()) return;
  TQorCustomDialogForm::done(result);
}

// The checks run in order, and the first that fails shows its message, moves the focus to the box
// concerned and answers false.
bool TQorIbxAuthUserForm::CanCloseWithOk() {
  // Blanks at the ends are not part of a name (the server's account has none).
  const std::string userName = Trim(ToLatin1(UserNameEdit->text()));
  if (userName.empty()) {
    UserFormInformation("User Name cannot be blank. Please try again");
    UserNameEdit->setFocus();
    return false;
  }
  // After trimming, only inner blanks are left: " ANN " passes as "ANN", while "ANN LEE" is
  // refused.
  if (userName.find(' ') != std::string::npos) {
    UserFormInformation("User Name may not have a space in it.  Please try again.");
    UserNameEdit->setFocus();
    return false;
  }
  // Echoed characters are hidden, so the user can't see which box is wrong; both are emptied to be
  // typed again.
  if (PasswordEdit->text() != ConfirmPasswordEdit->text()) {
    UserFormInformation("Password and Confirm passwords do not match. Please try again");
    PasswordEdit->clear();
    ConfirmPasswordEdit->clear();
    PasswordEdit->setFocus();
    return false;
  }
  // The two boxes are known to be equal here, so testing one covers both.
  if (PasswordEdit->text().isEmpty()) {
    UserFormInformation("Password cannot be blank. Please try again");
    PasswordEdit->setFocus();
    return false;
  }
  // The server's own accounts (SYSDBA, the metadata log-in) are on every
  // server though no list shows them: adding one would replace its password.
  // A server account's name is one whatever its case: the clash names it.
  const TAuthUser* clash = nullptr;
  for (const TAuthUser& user : FUsers.Rows())
    if (SameText(Trim(user.UserCode), userName)) clash = &user;
  // Applies to new users alone, because in modify mode the user's own row would be the clash.
  if (FAddMode && (clash != nullptr || IsRestrictedUser(userName))) {
    // The message uses the stored spelling when there is one: typing "ANN" against a stored "Ann"
    // names "Ann".
    UserFormInformation("User " + (clash != nullptr ? clash->UserCode : userName) +
                        " already exists.  Please try again.");
    UserNameEdit->setFocus();
    return false;
  }
  return true;
}

bool ShowUserChangeForm(bool addMode, std::string& userCode, std::string& firstName,
                        const TAuthDataSet<TAuthUser>& users, std::string& password, std::string& lastName) {
  TQorIbxAuthUserForm form(addMode, users);
  if (!addMode) {
    form.UserNameEdit->setText(ToQString(userCode));
    form.FirstNameEdit->setText(ToQString(firstName));
    form.LastNameEdit->setText(ToQString(lastName));
  }
  (addMode ? form.UserNameEdit : form.PasswordEdit)->setFocus();
  // On cancel the caller's strings are left as they were passed in.
  if (form.exec() != QDialog::Accepted) return false;
  // Set before the names, because a blank first or last name falls back to it: user ANN with no
  // names becomes ANN ANN.
  userCode = Trim(ToLatin1(form.UserNameEdit->text()));
  const std::string first = ToLatin1(form.FirstNameEdit->text());
  const std::string last = ToLatin1(form.LastNameEdit->text());
  // Trimming serves the blank test alone; a name that isn't blank is handed back with its spaces
  // as typed.
  firstName = Trim(first).empty() ? userCode : first;
  lastName = Trim(last).empty() ? userCode : last;
  const QString typed = form.PasswordEdit->text();
  // In modify mode an empty string means the password was kept. It can't be mistaken for a typed
  // blank, which the checks refuse.
  password = !addMode && !form.PasswordEdited() ? std::string() : ToLatin1(typed);
  return true;
}
