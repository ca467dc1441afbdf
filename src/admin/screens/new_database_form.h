#pragma once

#include <memory>
#include <string>

#include "admin/screens/new_database_users.h"
#include "framework/screens/page_wizards.h"
#include "framework/screens/qor_main_form_dialogs.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TQorIbxUserFrame;

// "Create a New Database": the server and name of a new tax database, then
// its first users and their groups. File New creates the database after OK
// (OpenData), opens it, and has the wizard save the users (SaveUsers).
class TQORNewDatabaseForm : public TQorWizardForm, public IQorNewDatabaseWizard {
 public:
  explicit TQORNewDatabaseForm(QWidget* parent = nullptr,
                               TQorNewDatabaseDataModule::TServerAccountsFor serverAccounts =
                                   TQorNewDatabaseDataModule::AdministratorServerAccounts);
  ~TQORNewDatabaseForm() override;

  void SelectCreateNew() override;
  bool OpenData(TStringList& params) override;
  void SaveUsers() override;
  // Stores the organisation's name; nothing here.
  virtual void SaveOrganizationName(const std::string& name) {}

  // The first page's check before Next; false keeps the page.
  bool CanGoToNextPage();
  void RefreshUserList();

  TQorNewDatabaseDataModule& DataModule() { return FDataModule; }
  // The server typed or chosen, "<local>" as "localhost".
  std::string ServerText() const;

  QWidget* CreatePage = nullptr;
  QWidget* UserPage = nullptr;
  QRadioButton* rbCreateNew = nullptr;
  QComboBox* ServersComboBox = nullptr;
  QPushButton* btnBrowseForServer = nullptr;
  QLineEdit* edtDataBaseName = nullptr;
  QLineEdit* edtOrganization = nullptr;
  TQorIbxUserFrame* frameUsers = nullptr;

 protected:
  void FormUpdateUI() override;

 private:
  void BrowseForServer();
  void ServersComboBoxExit();

  TQorNewDatabaseDataModule FDataModule;
};

inline constexpr const char* DatabaseNameCharactersMessage =
    "You may only use letters, numbers, spaces or underscores in your database name.";
