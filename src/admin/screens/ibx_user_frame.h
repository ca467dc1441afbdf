#pragma once

#include <QWidget>
#include <string>

#include "foundation/services/security/auth_data_sets.h"
#include "ground/values/string_list.h"

class QPlainTextEdit;
class QPushButton;
class QTreeWidget;

// The user list of the new-database wizard: users with their names, the
// selected user's groups, and buttons to move, add, edit and delete users and
// to assign their groups, over the data sets of its host.
class TQorIbxUserFrame : public QWidget {
  Q_OBJECT

 public:
  explicit TQorIbxUserFrame(QWidget* parent = nullptr);

  void SetUserTable(TAuthUsersDataSet* users) { FUsers = users; }
  // USER_CODE=GROUP_CODE lines; fills the list and selects the first user.
  void SetUserGroupsTable(TStringList* userGroups);
  void SetPasswordSH(TStringList* passwords) { FPasswords = passwords; }
  // Lines GROUP=anything: the groups a user may be given.
  TStringList AllGroups;

  void ClearUserListView();
  void ReloadUserListView(const std::string& selectCode = {});
  std::string SelectedUser() const;

  void InsertUser();
  void EditUser();
  void DeleteUser();
  void AssignGroups();

  QTreeWidget* UserListView;
  QPlainTextEdit* GroupsMemo;
  QPushButton* FirstButton;
  QPushButton* PriorButton;
  QPushButton* NextButton;
  QPushButton* LastButton;
  QPushButton* InsertButton;
  QPushButton* EditButton;
  QPushButton* DeleteButton;
  QPushButton* GroupsButton;

 signals:
  // The users or their groups changed.
  void Changed();

 private:
  void ShowGroups();
  void UpdateButtons();
  void MoveTo(int row);
  void SetPassword(const std::string& userCode, const std::string& password);

  TAuthUsersDataSet* FUsers = nullptr;
  TStringList* FUserGroups = nullptr;
  TStringList* FPasswords = nullptr;
};
