/*
 * Builds the pages for users, groups and rights, each a list over rows that the security data
 * module holds in memory. FillList turns those rows into list lines through SetRows, and each
 * change of selection runs ShowLinks and UpdateButtons, which query the module for the memos and
 * set the buttons. The New, Edit, Delete and assignment handlers change the module's data and then
 * redraw from it, so the widgets hold no data of their own. ApplyUpdates has the module save its
 * definitions, and CancelUpdates has it load them again. The handlers take their row from
 * SelectedCode, except the group page's assignments, which work on FCurrentGroup.
 */
#include "admin/screens/ibx_auth_panels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <stdexcept>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_group_form.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "admin/screens/panel_helpers.h"
#include "admin/screens/text_panels.h"
#include "admin/screens/user_rights_printing.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/list_view_columns.h"

namespace {

// Auto-default is off because Qt would otherwise let Enter in the surrounding dialog press one of
// these buttons. The parent owns the button.
QPushButton* NamedButton(QWidget* parent, const char* name, const char* caption) {
  auto* button = new QPushButton(QString::fromLatin1(caption), parent);
  button->setObjectName(name);
  button->setAutoDefault(false);
  return button;
}

// Yes alone counts as consent; any other way out of the message leaves the record alone.
bool AskToDelete(const std::string& what, const std::string& code) {
  return MsgDlg("Are you sure you want to delete the " + what + " " + code + "?", mtConfirmation,
                TMsgDlgButtons{mbYes, mbNo}, 0) == mrYes;
}

// Lines "code=name" of the module's groups.
TStringList GroupLines(const TQorIbxAuthDataModule& module) {
  TStringList lines;
  // A group QV1 named Desk gives the line "QV1=Desk". The module's rights list has the same shape,
  // so Assign can take either as its full list.
  for (const TAuthGroup& group : module.GroupsCDS.Rows()) lines.Add(group.GroupCode + "=" + group.GroupName);
  return lines;
}

// Building these objects is what registers the pages under their class names, so the array matters
// although no code here reads it.
const TFormClassRegistration SecurityPanelRegistrations[] = {
    PanelRegistration<TQorIbxAuthUserPanelForm>("TQorIbxAuthUserPanelForm"),
    PanelRegistration<TQorIbxAuthGroupPanelForm>("TQorIbxAuthGroupPanelForm"),
    PanelRegistration<TQorIbxAuthRightPanelForm>("TQorIbxAuthRightPanelForm"),
};

}  // namespace

// The base.

TQorIbxAuthPanelForm::TQorIbxAuthPanelForm(const char* className, const QStringList& columns) {
  // The list stays empty here: FillList is pure virtual and can't be reached from the base
  // constructor. SetupAsPreferenceForm fills it later.
  setObjectName(className);
  ListView = new QTreeWidget(this);
  ListView->setObjectName("ListView");
  ListView->setHeaderLabels(columns);
  ListView->setRootIsDecorated(false);
  ListView->setColumnWidth(0, 150);
  FirstButton = NamedButton(this, "FirstButton", "|<");
  PriorButton = NamedButton(this, "PriorButton", "<");
  NextButton = NamedButton(this, "NextButton", ">");
  LastButton = NamedButton(this, "LastButton", ">|");
  auto* navigation = new QHBoxLayout;
  for (QPushButton* button : {FirstButton, PriorButton, NextButton, LastButton}) {
    // Without focus of their own, the buttons leave the keyboard in the list when clicked.
    button->setFocusPolicy(Qt::NoFocus);
    button->setFixedWidth(36);
    navigation->addWidget(button);
  }
  navigation->addStretch(1);
  // Both layouts start out without page content; the derived constructors fill them through
  // AddMemo and AddButton, so they must exist before those run.
  FMemos = new QVBoxLayout;
  FButtons = new QHBoxLayout;
  // The leading stretch pushes the page's buttons to the right edge.
  FButtons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  // The stretch factor gives the list the spare height when the page grows.
  layout->addWidget(ListView, 1);
  layout->addLayout(navigation);
  layout->addLayout(FMemos);
  layout->addLayout(FButtons);
  // Both calls are virtual and reach the page's own versions, which use widgets made in the
  // derived constructors. No row exists before FillList, so no selection signal comes too early.
  const auto followSelection = [this] {
    ShowLinks();
    UpdateButtons();
  };
  // A click makes the row current before it selects it: follow both.
  connect(ListView, &QTreeWidget::currentItemChanged, this, followSelection);
  connect(ListView, &QTreeWidget::itemSelectionChanged, this, followSelection);
  ConnectListNavigation(ListView, FirstButton, PriorButton, NextButton, LastButton, [this](int row) { MoveTo(row); });
}

bool TQorIbxAuthPanelForm::Permits() {
  return PermitsSecurityAdmin();
}

// Callers get a reference they need not test, since a missing module ends in an exception. The
// method is const, yet the module it hands out can be changed.
TQorIbxAuthDataModule& TQorIbxAuthPanelForm::Module() const {
  if (QorIbxAuthDataModule == nullptr) throw std::runtime_error("No database is open.");
  return *QorIbxAuthDataModule;
}

void TQorIbxAuthPanelForm::ApplyUpdates() {
  // Saving comes first: if it throws, the caches are not flushed and the exception goes on to the
  // caller.
  Module().SaveAuthDefs();
  // A right taken away stops working at once.
  Module().FlushCaches();
}

void TQorIbxAuthPanelForm::CancelUpdates() {
  Module().OpenData();
}

void TQorIbxAuthPanelForm::SetupAsPreferenceForm() {
  // The page may stand outside a dialog, in which case there is no print button to show.
  if (TQorCategoryDetailForm* dialog = Dialog()) dialog->SetShowPrintButton(true);
  // The module is tested directly because Module() would throw without one. Looking for the label
  // by name keeps a second setup from adding the notice again.
  if (QorIbxAuthDataModule != nullptr && QorIbxAuthDataModule->OnEmbeddedEngine() &&
      findChild<QLabel*>("EmbeddedLogInLabel") == nullptr) {
    auto* label = new QLabel(QString::fromLatin1(EmbeddedLogInText), this);
    label->setObjectName("EmbeddedLogInLabel");
    label->setWordWrap(true);
    // The cast holds because the constructor installed a QVBoxLayout. Index 0 puts the notice
    // above the list.
    static_cast<QVBoxLayout*>(layout())->insertWidget(0, label);
  }
  if (TQorSetControlColors* colors = ControlColors()) colors->SetStandardColors(this);
  // Passing the present code keeps the selection when the page is set up again. The first time it
  // is empty, and SetRows takes the first row.
  FillList(SelectedCode());
}

bool TQorIbxAuthPanelForm::SetFocustoFirstControl() {
  ListView->setFocus();
  return true;
}

void TQorIbxAuthPanelForm::PrintButtonClick() {
  // A failed report goes to the application's handler here, so the exception doesn't reach the
  // caller.
  try {
    PrintUserRightsReport();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

// The row must be both current and selected, as Qt can have a current row that is not selected,
// for instance halfway through a click. The code is read back from column 0, so each page must put
// its code there.
std::string TQorIbxAuthPanelForm::SelectedCode() const {
  const QTreeWidgetItem* item = ListView->currentItem();
  return item != nullptr && item->isSelected() ? ToLatin1(item->text(0)) : std::string();
}

void TQorIbxAuthPanelForm::SetRows(const std::vector<QStringList>& rows, const std::string& selectCode,
                                   bool selectFirst) {
  // Clearing and adding rows would otherwise run the selection handlers on a half-filled list.
  // With the signals blocked, ShowLinks and UpdateButtons have to be called by hand at the end.
  const QSignalBlocker blocker(ListView);
  ListView->clear();
  QTreeWidgetItem* selected = nullptr;
  for (const QStringList& row : rows) {
    auto* item = new QTreeWidgetItem(ListView, row);
    // An empty selectCode matches no row. Should two rows carry the same code, the later one wins.
    if (!selectCode.empty() && ToLatin1(row.front()) == selectCode) selected = item;
  }
  // On an empty list topLevelItem gives null, so the branch that clears the selection is taken.
  if (selected == nullptr && selectFirst) selected = ListView->topLevelItem(0);
  if (selected != nullptr) {
    // In the tree's default single selection mode this selects the row as well, which SelectedCode
    // depends on.
    ListView->setCurrentItem(selected);
  } else {
    // The current row and the selection are separate states in Qt, so both are cleared.
    ListView->setCurrentItem(nullptr);
    ListView->clearSelection();
  }
  for (int i = 0; i < ListView->topLevelItemCount(); ++i) ControlColors()->SetGridRowColors(ListView->topLevelItem(i));
  WidenColumnsToText(*ListView);
  ShowLinks();
  UpdateButtons();
}

// Each call adds its label and memo below the earlier ones, so the order of calls is the order on
// the page. The height limit leaves the room to the list.
QPlainTextEdit* TQorIbxAuthPanelForm::AddMemo(const char* name, const char* caption) {
  auto* label = new QLabel(QString::fromLatin1(caption), this);
  auto* memo = new QPlainTextEdit(this);
  memo->setObjectName(name);
  memo->setReadOnly(true);
  memo->setMaximumHeight(54);
  label->setBuddy(memo);
  FMemos->addWidget(label);
  FMemos->addWidget(memo);
  return memo;
}

// Buttons line up from left to right in the order of the calls.
QPushButton* TQorIbxAuthPanelForm::AddButton(const char* name, const char* caption) {
  QPushButton* button = NamedButton(this, name, caption);
  FButtons->addWidget(button);
  return button;
}

bool TQorIbxAuthPanelForm::Assign(const std::string& owner, const char* itemWord, const char* ownerWord,
                                  TStringList& owned, const TStringList& all) const {
  // An empty owner opens no dialog and answers false, just as a cancelled one does, so callers
  // have one test for both.
  return !owner.empty() && ShowQorDualDialogForm(owner, itemWord, ownerWord, owned, all);
}

// With three rows, row 0 enables Next and Last, row 1 all four, and row 2 First and Prior. A
// single row, or none selected (row -1), leaves all four off.
void TQorIbxAuthPanelForm::UpdateButtons() {
  const int count = ListView->topLevelItemCount();
  const int row = SelectedCode().empty() ? -1 : ListView->indexOfTopLevelItem(ListView->currentItem());
  FirstButton->setEnabled(row > 0);
  PriorButton->setEnabled(row > 0);
  NextButton->setEnabled(row >= 0 && row < count - 1);
  LastButton->setEnabled(row >= 0 && row < count - 1);
}

void TQorIbxAuthPanelForm::MoveTo(int row) {
  // A row outside the list changes no selection, but the focus still goes back to the list.
  if (row >= 0 && row < ListView->topLevelItemCount()) {
    ListView->setCurrentItem(ListView->topLevelItem(row));
    // Selected explicitly as well, because SelectedCode ignores a row that is merely current.
    ListView->topLevelItem(row)->setSelected(true);
  }
  ListView->setFocus();
}

// Users.

TQorIbxAuthUserPanelForm::TQorIbxAuthUserPanelForm()
    : TQorIbxAuthPanelForm("TQorIbxAuthUserPanelForm", {"User Name", "First Name", "Last Name"}) {
  GroupsMemo = AddMemo("GroupsMemo", "Groups:");
  NewUserButton = AddButton("NewUserButton", "&New User");
  EditUserButton = AddButton("EditUserButton", "E&dit User");
  DeleteUserButton = AddButton("DeleteUserButton", "Dele&te User");
  GroupsButton = AddButton("GroupsButton", "&Groups");
  connect(NewUserButton, &QPushButton::clicked, this, [this] { NewUser(); });
  connect(EditUserButton, &QPushButton::clicked, this, [this] { EditUser(); });
  connect(DeleteUserButton, &QPushButton::clicked, this, [this] { DeleteUser(); });
  connect(GroupsButton, &QPushButton::clicked, this, [this] { AssignGroups(); });
  // No row exists yet, so this turns off the buttons that need one. It must follow the AddButton
  // calls, since the override uses those pointers.
  UpdateButtons();
}

void TQorIbxAuthUserPanelForm::FillList(const std::string& selectCode) {
  std::vector<QStringList> rows;
  // The code goes into the first column, from which SelectedCode reads it back.
  for (const TAuthUser& user : Module().UsersCDS.Rows())
    rows.push_back({ToQString(user.UserCode), ToQString(user.FirstName), ToQString(user.LastName)});
  SetRows(rows, selectCode);
}

void TQorIbxAuthUserPanelForm::ShowLinks() {
  TStringList groups;
  std::string text;
  // Without a selection the module isn't asked and the memo goes blank. The text is what is shown;
  // the list that comes with it is not used here.
  if (const std::string user = SelectedCode(); !user.empty()) Module().GetGroupsforUser(user, groups, text);
  GroupsMemo->setPlainText(ToQString(text));
}

// Adds the user buttons to the base's navigation. New User is left alone, as it needs no selected
// row.
void TQorIbxAuthUserPanelForm::UpdateButtons() {
  TQorIbxAuthPanelForm::UpdateButtons();
  const bool selected = !SelectedCode().empty();
  EditUserButton->setEnabled(selected);
  DeleteUserButton->setEnabled(selected);
  GroupsButton->setEnabled(selected);
}

void TQorIbxAuthUserPanelForm::NewUser() {
  TQorIbxAuthDataModule& module = Module();
  std::string code, first, last, password;
  // Leaving on cancel comes before any change, so the module's rows stay as they were.
  if (!ShowUserChangeForm(true, code, first, module.UsersCDS, password, last)) return;
  TAuthUser user;
  user.UserCode = code;
  user.FirstName = first;
  user.LastName = last;
  // A new row carries both marks, while EditUser sets IsChanged alone.
  user.IsChanged = true;
  user.IsNew = true;
  module.UsersCDS.Append(user);
  // The password is not part of the user row; it waits in a separate list under the user's code.
  module.PasswordSH.GetStrings().SetValue(code, password);
  FillList(code);
}

void TQorIbxAuthUserPanelForm::EditUser() {
  TQorIbxAuthDataModule& module = Module();
  // The pointer leads to the module's own row, so the assignments below change that copy directly.
  // The dialog works on local strings, and a cancel leaves the row untouched.
  TAuthUser* user = module.UsersCDS.Locate(SelectedCode());
  if (user == nullptr) return;
  std::string code = user->UserCode, first = user->FirstName, last = user->LastName, password;
  if (!ShowUserChangeForm(false, code, first, module.UsersCDS, password, last)) return;
  user->FirstName = first;
  user->LastName = last;
  user->IsChanged = true;
  // A kept password leaves one typed since the last save in place.
  if (!password.empty()) module.PasswordSH.GetStrings().SetValue(code, password);
  FillList(code);
}

// The code is copied first because the selected row is gone once the list is refilled.
void TQorIbxAuthUserPanelForm::DeleteUser() {
  const std::string user = SelectedCode();
  if (user.empty() || !AskToDelete("user", user)) return;
  Module().DeleteUser(user);
  TStringList& passwords = Module().PasswordSH.GetStrings();
  // A password typed for this user since the last save must not outlive the user. The index is
  // negative when none was typed.
  if (const int index = passwords.IndexOfName(user); index >= 0) passwords.Delete(index);
  // The empty code matches no row, so the first remaining user is selected.
  FillList({});
}

void TQorIbxAuthUserPanelForm::AssignGroups() {
  const std::string user = SelectedCode();
  TStringList groups;
  std::string text;
  // The present groups are fetched so that the dialog opens with them as the owned side.
  Module().GetGroupsforUser(user, groups, text);
  if (!Assign(user, "Groups", "Users", groups, GroupLines(Module()))) return;
  // By now Assign has turned the codes into lines of the form owner=item, the form handed on here.
  // The user rows show no groups, so redrawing the memo is enough.
  Module().SetUserGroupsByUser(user, groups);
  ShowLinks();
}

// Groups.

TQorIbxAuthGroupPanelForm::TQorIbxAuthGroupPanelForm()
    : TQorIbxAuthPanelForm("TQorIbxAuthGroupPanelForm", {"Group Code", "Group Name"}) {
  UsersMemo = AddMemo("UsersMemo", "Users:");
  RightsMemo = AddMemo("RightsMemo", "Rights:");
  NewGroupButton = AddButton("NewGroupButton", "&New Group");
  EditGroupButton = AddButton("EditGroupButton", "E&dit Group");
  DeleteGroupButton = AddButton("DeleteGroupButton", "Dele&te Group");
  UsersButton = AddButton("UsersButton", "&Users");
  RightsButton = AddButton("RightsButton", "&Rights");
  connect(NewGroupButton, &QPushButton::clicked, this, [this] { NewGroup(); });
  connect(EditGroupButton, &QPushButton::clicked, this, [this] { EditGroup(); });
  connect(DeleteGroupButton, &QPushButton::clicked, this, [this] { DeleteGroup(); });
  connect(UsersButton, &QPushButton::clicked, this, [this] { AssignUsers(); });
  connect(RightsButton, &QPushButton::clicked, this, [this] { AssignRights(); });
  // Runs after the buttons are made, for the same reason as on the user page.
  UpdateButtons();
}

// Gives the group dialog the codes already taken, read afresh from the module at each call.
std::vector<std::string> TQorIbxAuthGroupPanelForm::GroupCodes() const {
  std::vector<std::string> codes;
  for (const TAuthGroup& group : Module().GroupsCDS.Rows()) codes.push_back(group.GroupCode);
  return codes;
}

void TQorIbxAuthGroupPanelForm::FillList(const std::string& selectCode) {
  std::vector<QStringList> rows;
  for (const TAuthGroup& group : Module().GroupsCDS.Rows())
    rows.push_back({ToQString(group.GroupCode), ToQString(group.GroupName)});
  SetRows(rows, selectCode);
}

void TQorIbxAuthGroupPanelForm::ShowLinks() {
  // FCurrentGroup follows the selection but keeps its last value when nothing is selected.
  // DeleteGroup relies on this.
  if (const std::string selected = SelectedCode(); !selected.empty()) FCurrentGroup = selected;
  TStringList list;
  std::string users, rights;
  // The memos show the selected group only, so they go blank without a selection even while
  // FCurrentGroup still names a group.
  if (!SelectedCode().empty()) {
    Module().GetUsersforGroup(FCurrentGroup, list, users);
    Module().GetRightsforGroup(FCurrentGroup, list, rights);
  }
  UsersMemo->setPlainText(ToQString(users));
  RightsMemo->setPlainText(ToQString(rights));
}

// Users and Rights are left out because they work on FCurrentGroup, which can be set with no row
// selected; Assign turns away an empty one.
void TQorIbxAuthGroupPanelForm::UpdateButtons() {
  TQorIbxAuthPanelForm::UpdateButtons();
  const bool selected = !SelectedCode().empty();
  EditGroupButton->setEnabled(selected);
  DeleteGroupButton->setEnabled(selected);
}

void TQorIbxAuthGroupPanelForm::NewGroup() {
  std::string code, name;
  // The application's base name is what the dialog starts a new code with. A cancel leaves before
  // the row is built.
  if (!ShowGroupChangeForm(true, code, name, Module().AppBaseName(), GroupCodes())) return;
  TAuthGroup group;
  group.GroupCode = code;
  group.GroupName = name;
  group.IsChanged = true;
  group.IsNew = true;
  Module().GroupsCDS.Append(group);
  FillList(code);
}

void TQorIbxAuthGroupPanelForm::EditGroup() {
  // As with users, the pointer leads into the module's rows, and only the name and the change mark
  // are written.
  TAuthGroup* group = Module().GroupsCDS.Locate(SelectedCode());
  if (group == nullptr) return;
  std::string code = group->GroupCode, name = group->GroupName;
  if (!ShowGroupChangeForm(false, code, name, Module().AppBaseName(), GroupCodes())) return;
  group->GroupName = name;
  group->IsChanged = true;
  FillList(code);
}

void TQorIbxAuthGroupPanelForm::DeleteGroup() {
  const std::string group = SelectedCode();
  if (group.empty()) return;
  // Answering No doesn't leave the method: the refill below then selects the same group again and
  // the last block is skipped.
  if (AskToDelete("group", group)) Module().DeleteGroup(group);
  // The group selected before is selected again while it is there.
  FillList(group);
  // True once the group is gone. Deleting B from A, B, C makes the refill select A and set
  // FCurrentGroup to A; this block clears the selection and sets FCurrentGroup to C, the last row.
  if (SelectedCode() != group) {
    // Keeps the handlers from running between the two steps that clear the selection; ShowLinks
    // and UpdateButtons are called below once FCurrentGroup is set.
    const QSignalBlocker blocker(ListView);
    ListView->setCurrentItem(nullptr);
    ListView->clearSelection();
    const auto& rows = Module().GroupsCDS.Rows();
    // With no group left the name becomes empty, and the assignment buttons then open no dialog.
    FCurrentGroup = rows.empty() ? std::string() : rows.back().GroupCode;
    ShowLinks();
    UpdateButtons();
  }
}

// Works on FCurrentGroup rather than the selected row, so it can also run after a delete, when no
// row is selected.
void TQorIbxAuthGroupPanelForm::AssignUsers() {
  TStringList users;
  std::string text;
  Module().GetUsersforGroup(FCurrentGroup, users, text);
  TStringList all;
  for (const TAuthUser& user : Module().UsersCDS.Rows()) all.Add(user.UserCode + "=" + user.LastName);
  // Copied before the dialog, because Assign overwrites the list with owner=item lines while
  // SetUsertoChanged needs the plain codes.
  const TStringList former = users;
  if (!Assign(FCurrentGroup, "Users", "Groups", users, all)) return;
  // Users taken out of the group change too.
  for (int i = 0; i < former.Count(); ++i) Module().SetUsertoChanged(former[i]);
  Module().SetUserGroupsByGroup(FCurrentGroup, users);
  ShowLinks();
}

void TQorIbxAuthGroupPanelForm::AssignRights() {
  TStringList rights;
  std::string text;
  Module().GetRightsforGroup(FCurrentGroup, rights, text);
  // The rights are kept as name=value lines already, so they go to the dialog without a helper
  // like GroupLines.
  if (!Assign(FCurrentGroup, "Rights", "Groups", rights, Module().shRights.GetStrings())) return;
  // The group's new links go in before the two calls that pass the change on to the group and to
  // its users.
  Module().SetGroupRightsByGroup(FCurrentGroup, rights);
  Module().SetGroupToChanged(FCurrentGroup);
  Module().SetUsersByGroup(FCurrentGroup);
  ShowLinks();
}

// Rights.

TQorIbxAuthRightPanelForm::TQorIbxAuthRightPanelForm()
    : TQorIbxAuthPanelForm("TQorIbxAuthRightPanelForm", {"Right Code", "Right Name"}) {
  GroupsMemo = AddMemo("GroupsMemo", "Groups:");
  GroupsButton = AddButton("GroupsButton", "&Groups");
  connect(GroupsButton, &QPushButton::clicked, this, [this] { AssignGroups(); });
  UpdateButtons();
}

void TQorIbxAuthRightPanelForm::FillList(const std::string& selectCode) {
  std::vector<QStringList> rows;
  const TStringList& rights = Module().shRights.GetStrings();
  // A line "QV1=Open desk" shows as code QV1 and name Open desk. This page offers no way to add or
  // delete rights.
  for (int i = 0; i < rights.Count(); ++i) rows.push_back({ToQString(rights.Names(i)), ToQString(rights.ValueFromIndex(i))});
  SetRows(rows, selectCode);
}

void TQorIbxAuthRightPanelForm::ShowLinks() {
  TStringList groups;
  std::string text;
  if (const std::string right = SelectedCode(); !right.empty()) Module().GetGroupsforRight(right, groups, text);
  GroupsMemo->setPlainText(ToQString(text));
}

void TQorIbxAuthRightPanelForm::UpdateButtons() {
  TQorIbxAuthPanelForm::UpdateButtons();
  // Unlike the group page, this one remembers no right, so the button needs a selected row.
  GroupsButton->setEnabled(!SelectedCode().empty());
}

// The same links as in the group page's AssignRights, changed from the other side: the right is
// the owner, and the dialog returns lines of the form right=group.
void TQorIbxAuthRightPanelForm::AssignGroups() {
  const std::string right = SelectedCode();
  TStringList groups;
  std::string text;
  Module().GetGroupsforRight(right, groups, text);
  if (!Assign(right, "Groups", "Rights", groups, GroupLines(Module()))) return;
  Module().SetGroupRightsByRight(right, groups);
  // Called after the links are replaced, so that the users reached through this right are dealt
  // with too.
  Module().SetUsersByRight(right);
  ShowLinks();
}
