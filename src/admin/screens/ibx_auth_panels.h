#pragma once

#include <string>
#include <vector>

#include "framework/screens/category_detail_form.h"

class QBoxLayout;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class TQorIbxAuthDataModule;
class TStringList;

// The base of the security pages: a list over the security data module's
// copies with First, Prior, Next and Last, memos of what the selected row
// is linked to, and the page's buttons. Apply saves the definitions and
// drops the user's cached rights answers; Cancel reloads them. Print (shown
// with the page) prints the user rights report.
// What the security pages say on a database of this computer's embedded
// engine.
inline constexpr const char* EmbeddedLogInText =
    "This database is opened by this computer's own engine, which checks no password: whoever may open its file "
    "logs in under any name, SYSDBA's included. The users, groups and rights set here hold only among people who "
    "log in under their own names; where several clerks share the desks, keep the database on a database server.";

class TQorIbxAuthPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQorIbxAuthPanelForm(const char* className, const QStringList& columns);

  // The holder of "sy_admin_auth"; false without a rights module.
  static bool Permits();

  void ApplyUpdates() override;
  void CancelUpdates() override;
  void SetupAsPreferenceForm() override;
  bool SetFocustoFirstControl() override;
  void PrintButtonClick() override;

  // The code of the selected row; empty when none.
  std::string SelectedCode() const;
  // Refills the list from the module's copy, selecting the row of
  // selectCode (else the first), and shows the links of the selected row.
  virtual void FillList(const std::string& selectCode) = 0;

  QTreeWidget* ListView;
  QPushButton* FirstButton;
  QPushButton* PriorButton;
  QPushButton* NextButton;
  QPushButton* LastButton;

 protected:
  TQorIbxAuthDataModule& Module() const;
  virtual void ShowLinks() = 0;
  // Empties the list and adds one row per entry, selecting the row of
  // selectCode, else the first (none with selectFirst false).
  void SetRows(const std::vector<QStringList>& rows, const std::string& selectCode, bool selectFirst = true);
  QPlainTextEdit* AddMemo(const char* name, const char* caption);
  QPushButton* AddButton(const char* name, const char* caption);
  // The assignment dialog for the selected owner: owned comes in as codes and
  // goes out as lines owner=item on OK.
  bool Assign(const std::string& owner, const char* itemWord, const char* ownerWord, TStringList& owned,
              const TStringList& all) const;
  virtual void UpdateButtons();

 private:
  void MoveTo(int row);
  QBoxLayout* FMemos;
  QBoxLayout* FButtons;
};

// Users: "&New User", "E&dit User", "Dele&te User" and "&Groups".
class TQorIbxAuthUserPanelForm : public TQorIbxAuthPanelForm {
 public:
  TQorIbxAuthUserPanelForm();

  void NewUser();
  void EditUser();
  void DeleteUser();
  void AssignGroups();

  QPlainTextEdit* GroupsMemo;
  QPushButton* NewUserButton;
  QPushButton* EditUserButton;
  QPushButton* DeleteUserButton;
  QPushButton* GroupsButton;

 public:
  void FillList(const std::string& selectCode) override;

 protected:
  void ShowLinks() override;
  void UpdateButtons() override;
};

// Groups: "&New Group", "E&dit Group", "Dele&te Group", "&Users" and "&Rights".
class TQorIbxAuthGroupPanelForm : public TQorIbxAuthPanelForm {
 public:
  TQorIbxAuthGroupPanelForm();

  void NewGroup();
  void EditGroup();
  void DeleteGroup();
  void AssignUsers();
  void AssignRights();
  // The group "&Users" and "&Rights" work on: the selected one, or after a
  // delete, the last of the list.
  const std::string& CurrentGroup() const { return FCurrentGroup; }

  QPlainTextEdit* UsersMemo;
  QPlainTextEdit* RightsMemo;
  QPushButton* NewGroupButton;
  QPushButton* EditGroupButton;
  QPushButton* DeleteGroupButton;
  QPushButton* UsersButton;
  QPushButton* RightsButton;

 public:
  void FillList(const std::string& selectCode) override;

 protected:
  void ShowLinks() override;
  void UpdateButtons() override;

 private:
  std::vector<std::string> GroupCodes() const;
  std::string FCurrentGroup;
};

// Rights: the groups holding each right, changed with "&Groups".
class TQorIbxAuthRightPanelForm : public TQorIbxAuthPanelForm {
 public:
  TQorIbxAuthRightPanelForm();

  void AssignGroups();

  QPlainTextEdit* GroupsMemo;
  QPushButton* GroupsButton;

 public:
  void FillList(const std::string& selectCode) override;

 protected:
  void ShowLinks() override;
  void UpdateButtons() override;
};
