// The Security pages of the System Preferences over the security data module:
// users, groups and rights edited in memory, written at Apply, dropped at Cancel.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <algorithm>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_group_form.h"
#include "admin/screens/ibx_auth_panels.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/security/permits.h"
#include "ground/db/server_users.h"
#include "security_panel_steps.h"
#include "support/foundation/services/security_database.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

// A server's accounts kept in memory.
class TMemoryAccounts : public IServerAccounts {
 public:
  // Keeps a reference, not a copy, so what the module adds or changes stays visible to the test.
  // The vector has to outlive this object.
  explicit TMemoryAccounts(std::vector<db::ServerUser>& users) : FUsers(users) {}
  std::vector<db::ServerUser> List() override { return FUsers; }
  void Add(const db::ServerUser& user) override { FUsers.push_back(user); }
  // Replaces the whole record, password included, so the test sees exactly what the module sent. A
  // name that is not in the list changes nothing.
  void Modify(const db::ServerUser& user) override {
    for (auto& existing : FUsers)
      if (existing.userName == user.userName) existing = user;
  }
  // Removes every entry of that name; an unknown name is no error.
  void Delete(const std::string& userName) override {
    FUsers.erase(std::remove_if(FUsers.begin(), FUsers.end(),
                                [&](const db::ServerUser& user) { return user.userName == userName; }),
                 FUsers.end());
  }

 private:
  std::vector<db::ServerUser>& FUsers;
};

// Gives each test a database connected as SYSDBA, a rights module over it and an in-memory list in
// place of a server's accounts. Tests that need existing data write it by SQL and into Accounts,
// then call OpenData so the module loads it before the page is built.
class SecurityPanelsTest : public SecurityDatabaseTest {
 protected:
  void SetUp() override {
    FPrevious = SetDialogService(&Dialogs);
    Connection = Connect("SYSDBA");
    // The factory ignores the database it is given. Every object it makes works on the same
    // Accounts vector, so it does not matter how often the module asks for one.
    Rights = Module(*Connection, [this](db::Database&) { return std::make_unique<TMemoryAccounts>(Accounts); });
    // The pages are built without arguments, so this global is how they come to the module; set it
    // before showing one.
    QorIbxAuthDataModule = Rights.get();
  }
  void TearDown() override {
    // Cleared before the module is destroyed, so the global never points to a dead object. The
    // pages are locals of the tests and are gone by now.
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    SetDialogService(FPrevious);
  }

  template <class TPanel>
  std::unique_ptr<TPanel> Shown() {
    return ShownPanel<TPanel>();
  }

  TScriptedDialogService Dialogs;
  std::unique_ptr<db::Database> Connection;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::vector<db::ServerUser> Accounts;

 private:
  IDialogService* FPrevious = nullptr;
};

// Assign Groups by mouse: one click selects and enables the move, the lists'
// right-click menus move as the buttons do, and the right list is the user's.
TEST(AssignDialogTest, OneClickSelectsAndTheRightClickMenusMove) {
  TStringList all;
  for (const char* group : {"QV_ADMINS", "QV_PUBLIC", "QV_STAFF"}) all.Add(group);
  // The empty list is what the user already has, the other one is everything on offer. All three
  // groups therefore start on the left.
  TQorDualDialogForm form("Groups", "Users", TStringList(), all);
  form.resize(520, 360);
  ShowActive(&form);
  EXPECT_EQ(form.OwnerItemsLabel->text().toStdString(), "This User's Groups");
  EXPECT_FALSE(form.AddButton->isEnabled());
  QListWidget* left = form.AllItemsListBox;
  // The click goes to the viewport because visualItemRect gives viewport coordinates. Row 2 is
  // QV_STAFF.
  QTest::mouseClick(left->viewport(), Qt::LeftButton, {}, left->visualItemRect(left->item(2)).center());
  EXPECT_TRUE(form.AddButton->isEnabled()) << "one click is enough";
  form.AddButton->click();
  EXPECT_EQ(form.AssignedItems().Text(), TStringList({"QV_STAFF"}).Text());

  // Opens a list's context menu for one row and picks its single entry. The timer is started
  // before the signal is emitted, because an open menu can hold up the caller until it closes; the
  // timer then fires while the menu is up.
  const auto chooseFromMenu = [](QListWidget* list, int row, const char* entry) {
    QTimer::singleShot(50, [entry] {
      auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
      // An ASSERT here leaves only the timer's function, not the test; the checks of AssignedItems
      // after each call catch a move that did not happen.
      ASSERT_NE(menu, nullptr);
      ASSERT_EQ(menu->actions().size(), 1);
      EXPECT_EQ(menu->actions()[0]->text().toStdString(), entry);
      menu->actions()[0]->trigger();
      // Triggering an action from code does not close the menu, so it is closed by hand.
      menu->close();
    });
    emit list->customContextMenuRequested(list->visualItemRect(list->item(row)).center());
  };
  // With QV_STAFF moved away, row 0 on the left is QV_ADMINS. It is added behind QV_STAFF, so row
  // 0 on the right, removed next, is QV_STAFF.
  chooseFromMenu(left, 0, "Add -->");
  EXPECT_EQ(form.AssignedItems().Text(), TStringList({"QV_STAFF", "QV_ADMINS"}).Text());
  chooseFromMenu(form.OwnerItemsListBox, 0, "<-- Remove");
  EXPECT_EQ(form.AssignedItems().Text(), TStringList({"QV_ADMINS"}).Text());
  SaveScreenshot(&form, "assign_groups");
}

// On this computer's engine, which checks no password, each page says so,
// once however often it is set up.
TEST_F(SecurityPanelsTest, OnThisComputersEngineEachPageSaysItsLogInChecksNoPassword) {
  // Returns the text of the label if there is exactly one, otherwise the count, such as "2
  // labels", so a failed comparison tells which case it was.
  const auto said = [](QWidget& panel) {
    const QList<QLabel*> labels = panel.findChildren<QLabel*>("EmbeddedLogInLabel");
    return labels.size() == 1 ? labels.front()->text().toStdString() : std::to_string(labels.size()) + " labels";
  };
  auto users = Shown<TQorIbxAuthUserPanelForm>();
  auto groups = Shown<TQorIbxAuthGroupPanelForm>();
  auto rights = Shown<TQorIbxAuthRightPanelForm>();
  // ShownPanel has already set the page up once; this second call must not add another label.
  users->SetupAsPreferenceForm();
  for (QWidget* panel :
       {static_cast<QWidget*>(users.get()), static_cast<QWidget*>(groups.get()), static_cast<QWidget*>(rights.get())})
    EXPECT_EQ(said(*panel), EmbeddedLogInText) << panel->objectName().toStdString();
}

// Follows one new user from the dialog to Apply: the list and the memo show the edits at once,
// while the tables and the account list are filled only by ApplyUpdates.
TEST_F(SecurityPanelsTest, ANewUserIsStoredInUpperCaseWithItsGroupsAndAccountOnlyAtApply) {
  auto panel = Shown<TQorIbxAuthUserPanelForm>();
  EXPECT_TRUE(TQorIbxAuthPanelForm::Permits()) << "SYSDBA holds sy_admin_auth through sy_admins";
  OnNextModal([](QWidget* dialog) { TypeUser(dialog, "clerk2", "MixedCase12x", "Carl"); });
  panel->NewUserButton->click();
  EXPECT_EQ(panel->SelectedCode(), "CLERK2");
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {"QV_STAFF"}); });
  panel->GroupsButton->click();
  EXPECT_EQ(panel->GroupsMemo->toPlainText(), "QV_STAFF");
  SaveScreenshot(panel.get(), "security_users_panel");
  EXPECT_TRUE(Column("select user_code from sy_ath_users where user_code = 'CLERK2'").empty())
      << "nothing is written before Apply";

  panel->ApplyUpdates();
  // No last name was typed, and the stored one is then the user code, hence "Carl/CLERK2".
  EXPECT_EQ(Column("select first_name || '/' || last_name from sy_ath_users where user_code = 'CLERK2'"),
            std::vector<std::string>{"Carl/CLERK2"});
  EXPECT_EQ(Column("select group_code from sy_ath_groups_users where user_code = 'CLERK2'"),
            std::vector<std::string>{"QV_STAFF"});
  ASSERT_EQ(Accounts.size(), 1u);
  EXPECT_EQ(Accounts[0].userName, "CLERK2");
  EXPECT_EQ(Accounts[0].password, "MixedCase12x") << "the password keeps its case and length";
  EXPECT_FALSE(DropPendingModals());
}

// The first question comes from the delete button, the second from Apply. Both are answered here,
// and the second is refused.
TEST_F(SecurityPanelsTest, DeletingAUserAsksTwiceAndTouchesNoOtherAccount) {
  Execute({"insert into sy_ath_users values ('CLERK2', 'Carl', 'Clerk')"});
  Accounts.push_back({"CLERK2", "", "Carl", "", "Clerk", false});
  Accounts.push_back({"MAVREL_OPERATOR", "", "", "", "", false});
  // The row and the accounts were added without the module, so it has to load them before the page
  // is shown.
  Rights->OpenData();
  auto panel = Shown<TQorIbxAuthUserPanelForm>();
  ASSERT_EQ(ListCodes(panel->ListView), std::vector<std::string>{"CLERK2"}) << "restricted accounts never show";

  Dialogs.QueueMessageAnswer(mrNo);
  panel->DeleteUserButton->click();
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].Message, "Are you sure you want to delete the user CLERK2?");
  EXPECT_EQ(panel->SelectedCode(), "CLERK2");

  Dialogs.QueueMessageAnswer(mrYes);
  panel->DeleteUserButton->click();
  EXPECT_TRUE(ListCodes(panel->ListView).empty());
  // The server's account goes only when the administrator says so at Apply.
  Dialogs.QueueMessageAnswer(mrNo);
  panel->ApplyUpdates();
  // The No concerns only the server's account: the user's row is deleted all the same, and both
  // accounts remain.
  EXPECT_TRUE(Column("select user_code from sy_ath_users where user_code = 'CLERK2'").empty());
  EXPECT_EQ(Accounts.size(), 2u) << "No keeps the account";
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
}

// A user exists in the page but was never applied. After CancelUpdates and a new setup, the list,
// the table and the accounts must all be empty.
TEST_F(SecurityPanelsTest, CancelReloadsAndWritesNothing) {
  auto panel = Shown<TQorIbxAuthUserPanelForm>();
  OnNextModal([](QWidget* dialog) { TypeUser(dialog, "CLERK3", "Secret1"); });
  panel->NewUserButton->click();
  ASSERT_EQ(panel->SelectedCode(), "CLERK3");
  panel->CancelUpdates();
  panel->SetupAsPreferenceForm();
  EXPECT_TRUE(ListCodes(panel->ListView).empty());
  EXPECT_TRUE(Column("select user_code from sy_ath_users where user_code = 'CLERK3'").empty());
  EXPECT_TRUE(Accounts.empty());
}

// The user is edited before the first Apply, so the password typed for the new user exists only in
// memory and must survive the second dialog.
TEST_F(SecurityPanelsTest, AnEditWithUntouchedPasswordBoxesKeepsThePasswordTypedBefore) {
  auto panel = Shown<TQorIbxAuthUserPanelForm>();
  OnNextModal([](QWidget* dialog) { TypeUser(dialog, "CLERK4", "Typed4Before"); });
  panel->NewUserButton->click();
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
    ASSERT_NE(form, nullptr);
    // The boxes show a fixed text in place of the password. Left alone, it means no change and
    // must not itself become the password.
    EXPECT_EQ(form->PasswordEdit->text(), TQorIbxAuthUserForm::KeepPasswordText);
    form->LastNameEdit->setText("Fourth");
    form->OkButton->click();
  });
  panel->EditUserButton->click();
  panel->ApplyUpdates();
  std::vector<std::string> accounts;
  for (const auto& account : Accounts)
    accounts.push_back(account.userName + ":" + account.password + ":" + account.lastName);
  // Comparing the joined list also checks that there is exactly one account: the new user and the
  // later edit end up as a single entry.
  EXPECT_EQ(accounts, std::vector<std::string>{"CLERK4:Typed4Before:Fourth"});
}

// The reverse of an untouched box: a user who really types the text the boxes hold by default gets
// it as the password.
TEST_F(SecurityPanelsTest, TypingTheHeldTextIntoTheBoxesSetsItAndNamesModifyTheAccount) {
  Execute({"insert into sy_ath_users values ('CLERK6', 'Cy', 'Clerk')"});
  Accounts.push_back({"CLERK6", "", "Cy", "", "Clerk", false});
  Rights->OpenData();
  auto panel = Shown<TQorIbxAuthUserPanelForm>();
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
    ASSERT_NE(form, nullptr);
    for (QLineEdit* edit : {form->PasswordEdit, form->ConfirmPasswordEdit}) {
      edit->clear();
      // Key strokes are used because QLineEdit reports them as edits by the user, which it does
      // not do for setText. The final text is the same as in an untouched box, so the typing is
      // the only difference.
      QTest::keyClicks(edit, TQorIbxAuthUserForm::KeepPasswordText);
    }
    form->LastNameEdit->setText("Clerkson");
    SaveScreenshot(form, "security_user_dialog");
    form->OkButton->click();
  });
  panel->EditUserButton->click();
  panel->ApplyUpdates();
  ASSERT_EQ(Accounts.size(), 1u);
  EXPECT_EQ(Accounts[0].password, TQorIbxAuthUserForm::KeepPasswordText);
  EXPECT_EQ(Accounts[0].lastName, "Clerkson") << "a change of names modifies the account";
}

// Each code is refused with one message. The empty code also lacks the prefix, yet gets the
// message about blanks, which shows that check comes first. The last one is typed in lower case
// and still matches the existing QV_STAFF.
TEST_F(SecurityPanelsTest, TheGroupDialogRefusesBadCodesInItsOrder) {
  auto panel = Shown<TQorIbxAuthGroupPanelForm>();
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {
      {"", "Group Code cannot be blank.  Please try again."},
      {"ab_clerks", "New group codes must start with qv.  Please try again."},
      {"qv-clerks", "Group Codes may only contain underscores, letters and numbers.  Please try again."},
      {"qv_staff", "Group Code QV_STAFF already exists.  Please try again."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = Dialogs.Messages().size();
    // Queued before the dialog opens, because pressing OK in it brings up the message at once.
    Dialogs.QueueMessageAnswer(mrOk);
    OnNextModal([&c](QWidget* dialog) {
      auto* form = dynamic_cast<TQorIbxAuthGroupForm*>(dialog);
      ASSERT_NE(form, nullptr);
      QTest::keyClicks(form->GroupCodeEdit, c.typed);
      form->OkButton->click();
      EXPECT_TRUE(form->isVisible()) << "a refused code keeps the dialog open";
      if (std::string(c.typed) == "qv-clerks") SaveScreenshot(form, "security_group_dialog");
      // Closes the dialog that the refusal left open, so that the click below returns and the next
      // case starts afresh.
      form->CancelButton->click();
    });
    panel->NewGroupButton->click();
    // Exactly one more message: checking stops at the first rule that fails.
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message, c.message);
  }
}

// Gives a new group one right, applies it, then takes the right away and applies again. The second
// half covers writing an empty assignment, which must delete the stored row.
TEST_F(SecurityPanelsTest, ANewGroupStoresItsRightsAndLosesThemAll) {
  auto panel = Shown<TQorIbxAuthGroupPanelForm>();
  const std::vector<std::string> shown = ListCodes(panel->ListView);
  // The group sy_admins is kept off the page.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "sy_admins"), 0);
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQorIbxAuthGroupForm*>(dialog);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->GroupCodeEdit, "qv_clerks");
    form->GroupNameEdit->setText("Clerks");
    form->OkButton->click();
  });
  panel->NewGroupButton->click();
  ASSERT_EQ(panel->SelectedCode(), "QV_CLERKS");
  OnNextModal([](QWidget* dialog) {
    SaveScreenshot(dialog, "security_assign_dialog");
    AssignOnly(dialog, {"QV_Pay_Tax_Bill"});
  });
  panel->RightsButton->click();
  EXPECT_EQ(panel->RightsMemo->toPlainText(), "QV_Pay_Tax_Bill");
  SaveScreenshot(panel.get(), "security_groups_panel");
  panel->ApplyUpdates();
  EXPECT_EQ(Column("select group_name from sy_ath_groups where group_code = 'QV_CLERKS'"),
            std::vector<std::string>{"Clerks"});
  EXPECT_EQ(Column("select right_code from sy_ath_groups_rights where group_code = 'QV_CLERKS'"),
            std::vector<std::string>{"QV_Pay_Tax_Bill"});

  panel->SetupAsPreferenceForm();
  // Selects the new group again after the setup, since the rights button acts on the current
  // group.
  panel->FillList("QV_CLERKS");
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {}); });
  panel->RightsButton->click();
  panel->ApplyUpdates();
  EXPECT_TRUE(Column("select right_code from sy_ath_groups_rights where group_code = 'QV_CLERKS'").empty());
  panel->SetupAsPreferenceForm();
  panel->FillList("QV_CLERKS");
  // The group itself must outlive the loss of its last right.
  EXPECT_EQ(panel->SelectedCode(), "QV_CLERKS");
  EXPECT_EQ(panel->RightsMemo->toPlainText(), "");
}

// After a deletion the page has no selected code but still a current group, the last one in the
// list. Editing needs a selection and is disabled, while the rights button stays enabled.
TEST_F(SecurityPanelsTest, AfterAGroupIsDeletedNoneIsSelected) {
  auto panel = Shown<TQorIbxAuthGroupPanelForm>();
  panel->FillList("QV_PUBLIC");
  Dialogs.QueueMessageAnswer(mrYes);
  panel->DeleteGroupButton->click();
  EXPECT_EQ(Dialogs.Messages().back().Message, "Are you sure you want to delete the group QV_PUBLIC?");
  EXPECT_EQ(panel->SelectedCode(), "");
  EXPECT_FALSE(panel->EditGroupButton->isEnabled());
  EXPECT_TRUE(panel->RightsButton->isEnabled());
  EXPECT_EQ(panel->CurrentGroup(), ListCodes(panel->ListView).back());
}

TEST_F(SecurityPanelsTest, ARightTakenAwayAndAppliedStopsWorkingAtOnce) {
  Execute({"insert into sy_ath_groups_users values ('QV_ADMINS', 'SYSDBA')"});
  // The membership was inserted by SQL, so the module has to load it before Permits_Setup can be
  // true.
  Rights->OpenData();
  EXPECT_TRUE(Permits_Setup());
  auto panel = Shown<TQorIbxAuthRightPanelForm>();
  const std::vector<std::string> shown = ListCodes(panel->ListView);
  // The right sy_admin_auth is kept off the page, as sy_admins is on the groups page.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "sy_admin_auth"), 0);
  panel->FillList("QV_Setup");
  ASSERT_EQ(panel->SelectedCode(), "QV_Setup");
  // Searches within the memo rather than comparing all of it, so other groups may hold the right
  // too.
  EXPECT_NE(panel->GroupsMemo->toPlainText().indexOf("QV_ADMINS"), -1);
  SaveScreenshot(panel.get(), "security_rights_panel");
  // With no items given, the right loses every group, including QV_ADMINS, through which SYSDBA
  // was given it.
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {}); });
  panel->GroupsButton->click();
  EXPECT_TRUE(Permits_Setup()) << "nothing changes before Apply";
  panel->ApplyUpdates();
  EXPECT_FALSE(Permits_Setup());
}

}  // namespace
