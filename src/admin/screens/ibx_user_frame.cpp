/*
 * Shows a list of users and edits the tables behind it, which are reached through the pointers
 * FUsers, FUserGroups and FPasswords and checked for null before use. Groups and passwords are
 * name=value lines keyed by the user code in the first column. Each edit changes the tables first,
 * then rebuilds the list from them and emits Changed. A change of selection refreshes the groups
 * text and the buttons.
 */
#include "admin/screens/ibx_user_frame.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "admin/screens/panel_helpers.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/qor_strings_chars.h"
#include "ui/widgets/latin1_text.h"

namespace {

QPushButton* UserFrameButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(caption, parent);
  button->setObjectName(name);
  return button;
}

}  // namespace

TQorIbxUserFrame::TQorIbxUserFrame(QWidget* parent) : QWidget(parent) {
  setObjectName("frameUsers");
  UserListView = new QTreeWidget(this);
  UserListView->setObjectName("UserListView");
  UserListView->setHeaderLabels({"User Name", "First Name", "Last Name"});
  UserListView->setRootIsDecorated(false);
  UserListView->setAlternatingRowColors(true);
  GroupsMemo = new QPlainTextEdit(this);
  GroupsMemo->setObjectName("GroupsMemo");
  GroupsMemo->setReadOnly(true);
  GroupsMemo->setMaximumHeight(60);
  FirstButton = UserFrameButton(this, "FirstButton", "|<");
  PriorButton = UserFrameButton(this, "PriorButton", "<");
  NextButton = UserFrameButton(this, "NextButton", ">");
  LastButton = UserFrameButton(this, "LastButton", ">|");
  InsertButton = UserFrameButton(this, "InsertButton", "&Add");
  EditButton = UserFrameButton(this, "EditButton", "&Edit");
  DeleteButton = UserFrameButton(this, "DeleteButton", "&Delete");
  GroupsButton = UserFrameButton(this, "GroupsButton", "&Groups");
  auto* buttons = new QHBoxLayout;
  for (QPushButton* button : {FirstButton, PriorButton, NextButton, LastButton}) {
    // Clicking a navigation button leaves the keyboard focus where it was, so the arrow keys go on
    // working in the list.
    button->setFocusPolicy(Qt::NoFocus);
    buttons->addWidget(button);
  }
  buttons->addStretch();
  for (QPushButton* button : {InsertButton, EditButton, DeleteButton, GroupsButton}) buttons->addWidget(button);
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(UserListView, 0, 0);
  layout->addWidget(GroupsMemo, 1, 0);
  layout->addLayout(buttons, 2, 0);

  connect(UserListView, &QTreeWidget::currentItemChanged, this, [this] {
    ShowGroups();
    UpdateButtons();
  });
  // Navigation goes through MoveTo, which checks the row against the list before selecting it.
  ConnectListNavigation(UserListView, FirstButton, PriorButton, NextButton, LastButton,
                        [this](int row) { MoveTo(row); });
  connect(InsertButton, &QPushButton::clicked, this, [this] { InsertUser(); });
  connect(EditButton, &QPushButton::clicked, this, [this] { EditUser(); });
  connect(DeleteButton, &QPushButton::clicked, this, [this] { DeleteUser(); });
  connect(GroupsButton, &QPushButton::clicked, this, [this] { AssignGroups(); });
  // No selection signal has come yet, so this call gives the buttons their first state: with an
  // empty list only Add is enabled.
  UpdateButtons();
}

// Keeps the pointer, so the table must outlive its use here. Null is accepted and shows no groups.
void TQorIbxUserFrame::SetUserGroupsTable(TStringList* userGroups) {
  FUserGroups = userGroups;
  ReloadUserListView();
}

// Empties the display only; the tables keep their rows, and a reload brings them back.
void TQorIbxUserFrame::ClearUserListView() {
  UserListView->clear();
  GroupsMemo->clear();
  UpdateButtons();
}

// Rebuilds the list and selects the user with the given code, or the first row when that code is
// not found.
void TQorIbxUserFrame::ReloadUserListView(const std::string& selectCode) {
  UserListView->clear();
  if (FUsers) {
    for (const TAuthUser& user : FUsers->Rows()) {
      auto* item = new QTreeWidgetItem(UserListView, {ToQString(user.UserCode), ToQString(user.FirstName),
                                                      ToQString(user.LastName)});
      // Selecting here fires currentItemChanged while rows are still missing: with the third of
      // five users just added, UpdateButtons sees row 2 of 3 and disables Next. The call after the
      // loop corrects this.
      if (user.UserCode == selectCode) UserListView->setCurrentItem(item);
    }
  }
  // With no users at all, MoveTo finds row 0 out of range and selects nothing.
  if (!UserListView->currentItem()) MoveTo(0);
  // Called directly because the groups may have changed while the selection did not, and an empty
  // list may raise no signal.
  ShowGroups();
  UpdateButtons();
}

std::string TQorIbxUserFrame::SelectedUser() const {
  const QTreeWidgetItem* item = UserListView->currentItem();
  return item ? ToLatin1(item->text(0)) : std::string();
}

void TQorIbxUserFrame::MoveTo(int row) {
  if (row >= 0 && row < UserListView->topLevelItemCount()) UserListView->setCurrentItem(UserListView->topLevelItem(row));
  // A list not shown (its wizard page not reached yet) takes no focus from the box the clerk is in.
  if (UserListView->isVisible()) UserListView->setFocus();
}

// Joins the user's groups in table order: "ann=clerks", "bob=staff" and "ann=audit" show
// "CLERKS,AUDIT" for ann. The capitals are for display and do not touch the table.
void TQorIbxUserFrame::ShowGroups() {
  std::string text;
  const std::string user = SelectedUser();
  if (FUserGroups && !user.empty())
    for (int i = 0; i < FUserGroups->Count(); ++i)
      if (FUserGroups->Names(i) == user) text += (text.empty() ? "" : ",") + UpperCase(FUserGroups->ValueFromIndex(i));
  GroupsMemo->setPlainText(ToQString(text));
}

void TQorIbxUserFrame::UpdateButtons() {
  const int count = UserListView->topLevelItemCount();
  // Gives -1 when there is no current item, which disables everything but Add. With 3 rows and row
  // 2 selected, First and Prior are enabled while Next and Last are not.
  const int row = UserListView->indexOfTopLevelItem(UserListView->currentItem());
  const bool selected = row >= 0;
  FirstButton->setEnabled(selected && row > 0);
  PriorButton->setEnabled(selected && row > 0);
  NextButton->setEnabled(selected && row < count - 1);
  LastButton->setEnabled(selected && row < count - 1);
  EditButton->setEnabled(selected);
  DeleteButton->setEnabled(selected);
  GroupsButton->setEnabled(selected);
}

// Keeps at most one pending password per call's user by removing the entry found before adding the
// new one. An empty password only removes, which DeleteUser relies on.
void TQorIbxUserFrame::SetPassword(const std::string& userCode, const std::string& password) {
  if (!FPasswords) return;
  const int index = FPasswords->IndexOfName(userCode);
  if (index >= 0) FPasswords->Delete(index);
  if (!password.empty()) FPasswords->Add(userCode + "=" + password);
}

void TQorIbxUserFrame::InsertUser() {
  if (!FUsers) return;
  std::string code, first, last, password;
  // The form fills the local variables, so cancelling leaves the tables untouched.
  if (!ShowUserChangeForm(true, code, first, *FUsers, password, last)) return;
  TAuthUser user;
  user.UserCode = code;
  user.FirstName = first;
  user.LastName = last;
  user.IsChanged = true;
  // Sets a new user apart from an edited one, for which EditUser sets IsChanged alone.
  user.IsNew = true;
  FUsers->Append(user);
  SetPassword(code, password);
  ReloadUserListView(code);
  emit Changed();
}

void TQorIbxUserFrame::EditUser() {
  const std::string selected = SelectedUser();
  TAuthUser* user = FUsers ? FUsers->Locate(selected) : nullptr;
  // Covers both a missing table and a selection that is not in it.
  if (!user) return;
  // The form works on copies, and the row is written only after OK. The code is not copied back,
  // so a user keeps the code that the groups and passwords are keyed by.
  std::string code = user->UserCode, first = user->FirstName, last = user->LastName, password;
  if (!ShowUserChangeForm(false, code, first, *FUsers, password, last)) return;
  user->FirstName = first;
  user->LastName = last;
  user->IsChanged = true;
  // A kept password leaves one typed since the last save in place.
  if (!password.empty()) SetPassword(code, password);
  ReloadUserListView(code);
  emit Changed();
}

void TQorIbxUserFrame::DeleteUser() {
  const std::string selected = SelectedUser();
  if (selected.empty() || !FUsers) return;
  if (MsgDlg("Are you sure you want to delete the user " + selected + "?", mtConfirmation,
             TMsgDlgButtons{mbYes, mbNo}, 0) != mrYes)
    return;
  FUsers->Delete(selected);
  if (FUserGroups)
    for (int i = FUserGroups->Count() - 1; i >= 0; --i)
      if (FUserGroups->Names(i) == selected) FUserGroups->Delete(i);
  // Drops a password still waiting under this code, so it cannot pass to a new user added with the
  // same code.
  SetPassword(selected, "");
  // Without a code to look for, the selection falls to the first remaining user.
  ReloadUserListView();
  emit Changed();
}

void TQorIbxUserFrame::AssignGroups() {
  const std::string selected = SelectedUser();
  if (selected.empty() || !FUserGroups) return;
  // The dialog gets a copy of the user's groups, so cancelling keeps the table as it was.
  TStringList groups;
  for (int i = 0; i < FUserGroups->Count(); ++i)
    if (FUserGroups->Names(i) == selected) groups.Add(FUserGroups->ValueFromIndex(i));
  if (!ShowQorDualDialogForm(selected, "Groups", "Users", groups, AllGroups)) return;
  for (int i = FUserGroups->Count() - 1; i >= 0; --i)
    if (FUserGroups->Names(i) == selected) FUserGroups->Delete(i);
  for (int i = 0; i < groups.Count(); ++i) FUserGroups->Add(groups[i]);
  // Group membership lives outside the user's row, so the row has to be marked as changed by hand.
  if (TAuthUser* user = FUsers ? FUsers->Locate(selected) : nullptr) user->IsChanged = true;
  ReloadUserListView(selected);
  emit Changed();
}
