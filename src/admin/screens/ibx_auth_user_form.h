#pragma once

#include <string>

#include "framework/screens/small_dialogs.h"

class QLineEdit;
class QGroupBox;
struct TAuthUser;
template <typename TRow>
class TAuthDataSet;

// "User Configuration": a user's name, password (typed twice) and names, in
// add or modify mode. OK checks the entries and keeps the dialog open with a
// message while one is wrong.
class TQorIbxAuthUserForm : public TQorCustomDialogForm {
 public:
  // The text the password boxes hold in modify mode. Unless a box is edited,
  // the password stays as it is (typing this text sets it).
  static constexpr const char* KeepPasswordText = "QrzqVkzy";

  TQorIbxAuthUserForm(bool addMode, const TAuthDataSet<TAuthUser>& users, QWidget* parent = nullptr);

  void done(int result) override;
  // Whether either password box was changed since the dialog was made.
  bool PasswordEdited() const { return FPasswordEdited; }

  QGroupBox* RequiredGroupBox;
  QLineEdit* UserNameEdit;
  QLineEdit* PasswordEdit;
  QLineEdit* ConfirmPasswordEdit;
  QGroupBox* OptionalGroupBox;
  QLineEdit* FirstNameEdit;
  QLineEdit* LastNameEdit;

 private:
  bool CanCloseWithOk();

  bool FAddMode;
  bool FPasswordEdited = false;
  const TAuthDataSet<TAuthUser>& FUsers;
};

// Shows the user dialog; on OK the codes, names (a blank one becomes the user
// name) and password (empty when it was kept) come back and the answer is true.
bool ShowUserChangeForm(bool addMode, std::string& userCode, std::string& firstName,
                        const TAuthDataSet<TAuthUser>& users, std::string& password, std::string& lastName);
