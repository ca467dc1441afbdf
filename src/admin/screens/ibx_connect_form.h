#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <string>

#include "ground/values/string_list.h"
#include "ui/widgets/forms/secondary_form.h"
#include "framework/screens/qor_main_form_dialogs.h"

// "Open": the log-in dialog. The user picks a server, one of its database
// aliases, and gives a user name and password; on OK the dialog fills the
// connection parameter lines (connection_parameters.h) and remembers the
// choices in the User option file.
class TQorIbxConnectForm : public TQorSecondaryForm, public IQorConnectDialog {
 public:
  explicit TQorIbxConnectForm(QWidget* parent = nullptr);

  // Fills and shows the dialog modally. Parameters is cleared and, on OK,
  // filled; answers whether the dialog closed with OK.
  bool ShowForm(TStringList& parameters) override;
  void SetAdministratorLogIn(bool value) override { UseAdministratorName = value; }
  // Appends the parameter lines of the dialog's choices.
  void SaveParameters(TStringList& parameters) const;

  // Set by the opener: the user-name box starts with the administrator's name.
  bool UseAdministratorName = false;

  void done(int result) override;

 protected:
  void FormStartupActionExecute() override;
  void FormUpdateUI() override;
  void showEvent(QShowEvent* event) override;

 private:
  void LoadMRUListsAndValues();
  void SaveMRUListsAndValues();
  void RefreshListBox(bool force);
  void RefreshShowingErrors(bool force);
  void LoadSelectedServerAlias();
  void LoadSelectedServerAliasPath();
  bool DBPathModified() const;
  void ServersComboBoxExit();
  void ServerBrowseButtonClick();
  void IbGdbListBoxClick();
  void DropButtonClick();
  // Checks before an OK close; false keeps the dialog open.
  bool CanCloseWithOk();

  std::string ServerText() const;
  std::string SelectedAlias() const;
  TStringList AliasNames() const;
  TStringList ServerNames() const;

  bool FMaintenance = false;

  QLabel* ServerLabel;
  QComboBox* ServersComboBox;
  QPushButton* ServerBrowseButton;
  QLabel* DatabaseLabel;
  QListWidget* IbGdbListBox;
  QLabel* LocationLabel;
  QLineEdit* FdbServerLocationEdit;
  QLabel* NameLabel;
  QLineEdit* UsernameEdit;
  QLabel* PasswordLabel;
  QLineEdit* PasswordEdit;
  QPushButton* OkButton;
  QPushButton* CancelButton;
  QPushButton* DropButton;
};

inline constexpr const char* SysdbaPasswordNeededMessage = "You must enter the SYSDBA password before continuing.";
