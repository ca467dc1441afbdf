#pragma once

#include <memory>
#include <optional>
#include <string>

#include "admin/screens/new_database_users.h"
#include "foundation/services/metadata/os_options_service.h"
#include "framework/screens/page_wizards.h"
#include "framework/screens/qor_main_form_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQorIbxUserFrame;

// "Create a New Database": the server and name of a new tax database, then
// its first users and their groups. File New creates the database after OK
// (OpenData), opens it, and has the wizard save the users (SaveUsers). The
// server administrator's password is asked for once in a run; a step that
// fails is undone (UndoCreate) and the wizard shown again as it was.
class TQORNewDatabaseForm : public TQorWizardForm, public IQorNewDatabaseWizard {
 public:
  explicit TQORNewDatabaseForm(QWidget* parent = nullptr,
                               TQorNewDatabaseDataModule::TServerAccountsFor serverAccounts =
                                   TQorNewDatabaseDataModule::AdministratorServerAccounts);
  ~TQORNewDatabaseForm() override;

  void SelectCreateNew() override;
  bool OpenData(TStringList& params) override;
  void SaveUsers() override;
  void UndoCreate() override;
  // Stores the organisation's name; nothing here.
  virtual void SaveOrganizationName(const std::string& name) {}

  // The first page's check before Next; false keeps the page.
  bool CanGoToNextPage();
  void RefreshUserList();

  TQorNewDatabaseDataModule& DataModule() { return FDataModule; }
  // The server typed or chosen; "<local>" and an empty box as "localhost",
  // this computer.
  std::string ServerText() const;

  QWidget* CreatePage = nullptr;
  QWidget* UserPage = nullptr;
  QRadioButton* rbCreateNew = nullptr;
  QComboBox* ServersComboBox = nullptr;
  QPushButton* btnBrowseForServer = nullptr;
  QLineEdit* edtDataBaseName = nullptr;
  QLineEdit* edtOrganization = nullptr;
  // Where the database will be made: on a database server, or a file of
  // this computer's own engine.
  QLabel* lblWhere = nullptr;
  std::string WhereText() const;
  TQorIbxUserFrame* frameUsers = nullptr;

 protected:
  void FormUpdateUI() override;
  // Finish: a user row that cannot be saved is said, naming the user, and
  // the wizard stays.
  void accept() override;
  // Enter in the server box takes the server typed and goes on to the name.
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The user page's first focus: the list, or Add while the list is empty.
  void FocusUserPage();
  void BrowseForServer();
  void ServersComboBoxExit();
  // A server chosen in the box or typed and left: its users are read, unless
  // they were the last read.
  void ServerChosen();
  // A refused administrator's password is asked for again.
  void ForgetRefusedPassword(const std::exception& error) const;

  TAdministratorPasswordRun FPasswordRun;
  TQorNewDatabaseDataModule FDataModule;
  // What OpenData made: the alias written, and the database created.
  std::string FMadeAlias;
  bool FMadeDatabase = false;
  // The server whose users were read last; none after a failed read.
  std::optional<std::string> FReadServer;
};

inline constexpr const char* DatabaseNameCharactersMessage =
    "You may only use letters, numbers, spaces or underscores in your database name.";
// %1 the name, %2 the server.
inline constexpr const char* DatabaseNameTakenMessage =
    "A database named \"%s\" already exists on the server %s.  Please enter another name for your database.";
