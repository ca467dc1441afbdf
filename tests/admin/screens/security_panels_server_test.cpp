// The Security pages on a tax database of the test run's Firebird server: Apply
// keeps the server's accounts in line with the users page. Skipped without a
// server, as every server-mode test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QLineEdit>
#include <QPushButton>
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <optional>

#include "admin/screens/ibx_auth_panels.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/security/permits.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_server.h"
#include "security_panel_steps.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/schema/tax_schema.h"

namespace {

// Drives the users and rights pages against accounts that live on a running server. SetUp copies
// the schema template into a temporary folder, connects to it with the server's own login and
// publishes a rights module through the global QorIbxAuthDataModule, which has to be in place
// before a test builds a page. Tests register a handler with OnNextModal or queue a message answer
// in Dialogs first, then click, and compare the database and the accounts before and after
// ApplyUpdates. The accounts are not part of the copied file, so TearDown deletes them by name.
class SecurityPanelsServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Server = db::testing::FindTestServer();
    if (!Server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
    // The server reads and writes the copy under its own account.
    namespace fs = std::filesystem;
    fs::permissions(Folder.Path(), fs::perms::all);
    Path = Folder.File("tax.fdb");
    TaxSchemaTemplate().CopyTo(Path);
    fs::permissions(Path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::group_write | fs::perms::others_read | fs::perms::others_write);
    // The process id keeps two test runs on one server apart. Process 4321 gets CLERK2P4321, in
    // upper case because that is the form the page gives back for a code typed in lower case.
    Clerk = "CLERK2P" + std::to_string(getpid());
    Bystander = "QVPANELBY" + std::to_string(getpid());
    Previous = SetDialogService(&Dialogs);
    Connection = Connect(Server->login.user, Server->login.password);
    OpenRights();
  }

  void TearDown() override {
    // GoogleTest runs TearDown even after a skip in SetUp. Without a server no dialog service was
    // replaced and there is no host to delete accounts from, so nothing below may run.
    if (!Server) return;
    // The order matters: the global pointer is cleared before its module is destroyed, and the
    // module goes before the connection it was built on.
    QorIbxAuthDataModule = nullptr;
    Rights.reset();
    Connection.reset();
    SetDialogService(Previous);
    for (const std::string& name : {Clerk, Bystander}) {
      // Each name has its own try, so a missing clerk does not keep the bystander from being
      // deleted.
      try {
        Accounts().Delete(name, Server->host);
      } catch (const std::exception&) {
        // Not made, or gone already.
      }
    }
  }

  // The administrator's rights module over the server's real accounts.
  void OpenRights() {
    // The assignment below destroys any earlier module, so the global is cleared first and set
    // again only once the new module is complete. Tests call this again after changing data behind
    // the module's back.
    QorIbxAuthDataModule = nullptr;
    Rights = std::make_unique<TQorIbxAuthDataModule>(*Connection, "qv");
    // Failures the module reports are collected here instead of ending the test, which is why the
    // tests check Errors after an Apply. Capturing the fixture is sound because TearDown destroys
    // the module first.
    Rights->SetErrorReporter([this](const std::exception& error) { Errors.push_back(error.what()); });
    QorIbxAuthDataModule = Rights.get();
  }

  std::unique_ptr<db::Database> Connect(const std::string& user, const std::string& password) const {
    return Server->Connect(Path, user, password);
  }
  // The connection is a temporary that closes at the end of its statement. Any exception counts as
  // a refusal, so a false says little by itself; the tests pair it with a true for the same user.
  bool Connects(const std::string& user, const std::string& password) const {
    try {
      Connect(user, password);
      return true;
    } catch (const std::exception&) {
      return false;
    }
  }

  db::ServerUsers Accounts() const { return Server->Accounts(); }
  std::optional<db::ServerUser> Account(const std::string& name) const { return Server->Account(name); }

  // Empty means the test was skipped; TearDown relies on that.
  std::optional<db::testing::TestServer> Server;
  db::testing::TempFolder Folder;
  std::string Path;
  std::string Clerk;
  std::string Bystander;
  TScriptedDialogService Dialogs;
  IDialogService* Previous = nullptr;
  std::unique_ptr<db::Database> Connection;
  std::unique_ptr<TQorIbxAuthDataModule> Rights;
  std::vector<std::string> Errors;
};

// One clerk goes through creation, a change of names and two rounds of deletion, with the server's
// account checked before and after each Apply that matters.
TEST_F(SecurityPanelsServerTest, ApplyMakesChangesAndDeletesOnlyTheAccountsOfThePage) {
  auto panel = ShownPanel<TQorIbxAuthUserPanelForm>();
  const std::string typed = "clerk2p" + std::to_string(getpid());
  OnNextModal([&](QWidget* dialog) { TypeUser(dialog, typed.c_str(), "MixedCase12x", "Carl"); });
  panel->NewUserButton->click();
  ASSERT_EQ(panel->SelectedCode(), Clerk);
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {"QV_STAFF"}); });
  panel->GroupsButton->click();
  EXPECT_FALSE(Account(Clerk).has_value()) << "no account before Apply";

  panel->ApplyUpdates();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_TRUE(Account(Clerk).has_value());
  EXPECT_EQ(Account(Clerk)->firstName, "Carl");
  EXPECT_TRUE(Connects(Clerk, "MixedCase12x")) << "the mixed-case 12-character password connects";
  EXPECT_FALSE(Connects(Clerk, "mixedcase12x")) << "its case counts";

  // The edit and delete buttons work on the selected user, so the clerk is selected again after
  // the Apply.
  panel->FillList(Clerk);
  OnNextModal([](QWidget* dialog) {
    auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
    ASSERT_NE(form, nullptr);
    form->LastNameEdit->setText("Clerkson");
    form->OkButton->click();
  });
  panel->EditUserButton->click();
  panel->ApplyUpdates();
  ASSERT_TRUE(Errors.empty()) << Errors.front();
  ASSERT_TRUE(Account(Clerk).has_value());
  EXPECT_EQ(Account(Clerk)->lastName, "Clerkson") << "a change of names modifies the account";
  EXPECT_TRUE(Connects(Clerk, "MixedCase12x")) << "untouched password boxes keep the password";

  // The first round refuses the deletion of the account at Apply, the second allows it. The second
  // can start only because the clerk is still selectable after the No.
  for (const TModalResult serverAnswer : {mrNo, mrYes}) {
    panel->FillList(Clerk);
    ASSERT_EQ(panel->SelectedCode(), Clerk);
    Dialogs.QueueMessageAnswer(mrYes);
    panel->DeleteUserButton->click();
    EXPECT_EQ(Dialogs.Messages().back().Message, "Are you sure you want to delete the user " + Clerk + "?");
    EXPECT_TRUE(Account(Clerk).has_value()) << "nothing goes before Apply";
    // An account made since the page was loaded: neither listed nor deleted in it.
    if (serverAnswer == mrYes) Accounts().Add({Bystander, "Bystander1", "Bea", "", "Stander", false}, Server->host);
    // This second answer is for the question Apply asks; the one queued above was used up by the
    // delete button.
    Dialogs.QueueMessageAnswer(serverAnswer);
    panel->ApplyUpdates();
    EXPECT_NE(Dialogs.Messages().back().Message.find("Delete the database server's accounts of " + Clerk + "?"),
              std::string::npos);
    // After No both sides are true, after Yes both are false.
    EXPECT_EQ(Account(Clerk).has_value(), serverAnswer == mrNo) << "No keeps the account, Yes deletes it";
  }
  // Two rounds with two questions each queue four answers, and all of them must have been asked
  // for.
  EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  const std::optional<db::ServerUser> bystander = Account(Bystander);
  ASSERT_TRUE(bystander.has_value()) << "an account the page did not delete stays";
  EXPECT_EQ(bystander->firstName + "/" + bystander->lastName, "Bea/Stander");
  EXPECT_TRUE(Connects(Bystander, "Bystander1"));
  EXPECT_TRUE(Account(Server->login.user).has_value());
}

// Blanks typed at the ends of a name are not part of it: the user keeps his
// group through every later Apply, as the server's account is his. A name
// the server already holds in another case is refused, naming the account.
TEST_F(SecurityPanelsServerTest, ANameTypedWithBlanksAtItsEndsKeepsItsGroupsAcrossApplies) {
  auto panel = ShownPanel<TQorIbxAuthUserPanelForm>();
  // One blank in front and two behind, so both ends are tested.
  const std::string typed = " " + Clerk + "  ";
  OnNextModal([&](QWidget* dialog) { TypeUser(dialog, typed.c_str(), "Trailing12x"); });
  panel->NewUserButton->click();
  ASSERT_EQ(panel->SelectedCode(), Clerk);
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {"QV_STAFF"}); });
  panel->GroupsButton->click();
  // Reads the user back in a new transaction on each call. The brackets make blanks inside the
  // stored code visible, and the semicolon ends a row, so a second row for the same user would
  // show up as well. For process 4321 the expected text is "[CLERK2P4321] QV_STAFF;".
  const auto stored = [&] {
    db::Transaction transaction(*Connection);
    db::Statement query(*Connection,
                        "select '[' || u.USER_CODE || ']', (select list(trim(g.GROUP_CODE)) from SY_ATH_GROUPS_USERS g "
                        "where g.USER_CODE = u.USER_CODE) from SY_ATH_USERS u where trim(u.USER_CODE) = '" +
                            Clerk + "'",
                        &transaction);
    std::string rows;
    for (query.Execute(); !query.Eof(); query.Next())
      rows += query.Fields(0).AsString() + " " + query.Fields(1).AsString() + ";";
    return rows;
  };
  // The second and third rounds apply with no new edits, which is where a group lost on a later
  // Apply would show.
  for (int apply = 1; apply <= 3; ++apply) {
    SCOPED_TRACE("Apply " + std::to_string(apply));
    panel->ApplyUpdates();
    ASSERT_TRUE(Errors.empty()) << Errors.front();
    EXPECT_EQ(stored(), "[" + Clerk + "] QV_STAFF;");
    ASSERT_TRUE(Account(Clerk).has_value());
  }
  EXPECT_TRUE(Connects(Clerk, "Trailing12x"));

  Accounts().Add({Bystander, "Bystander1", "Bea", "", "Stander", false}, Server->host);
  // The bystander was added directly on the server, so a new module and then a new page are made
  // to take the account in.
  OpenRights();
  panel = ShownPanel<TQorIbxAuthUserPanelForm>();
  std::string lower = Bystander + " ";
  // The cast to unsigned char is needed because tolower is undefined for negative char values.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  const std::size_t before = Dialogs.Messages().size();
  // Answers the refusal message that pressing OK brings up; the count taken above then proves that
  // exactly one message appeared.
  Dialogs.QueueMessageAnswer(mrOk);
  OnNextModal([&](QWidget* dialog) {
    auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->UserNameEdit, QString::fromStdString(lower));
    form->PasswordEdit->setText("Other12x");
    form->ConfirmPasswordEdit->setText("Other12x");
    form->OkButton->click();
    EXPECT_TRUE(form->isVisible()) << "a name the server holds keeps the dialog open";
    // The refused dialog is still open, so it has to be cancelled for the click on the new user
    // button to return.
    form->CancelButton->click();
  });
  panel->NewUserButton->click();
  ASSERT_EQ(Dialogs.Messages().size(), before + 1);
  EXPECT_EQ(Dialogs.Messages().back().Message, "User " + Bystander + " already exists.  Please try again.");
  EXPECT_TRUE(Connects(Bystander, "Bystander1")) << "its password stays";
}

// The login's user is put into QV_ADMINS by SQL, and the module is reopened to load that
// membership. Permits_Setup is then asked three times: with the right held, after the groups were
// removed in the dialog, and after Apply.
TEST_F(SecurityPanelsServerTest, ARightTakenAwayAndAppliedStopsWorkingAtOnce) {
  Connection->ExecuteImmediate("insert into sy_ath_groups_users values ('QV_ADMINS', '" + Server->login.user + "')");
  OpenRights();
  EXPECT_TRUE(Permits_Setup());
  auto panel = ShownPanel<TQorIbxAuthRightPanelForm>();
  panel->FillList("QV_Setup");
  ASSERT_EQ(panel->SelectedCode(), "QV_Setup");
  // An empty list moves every group back to the left, leaving the right with no group at all.
  OnNextModal([](QWidget* dialog) { AssignOnly(dialog, {}); });
  panel->GroupsButton->click();
  EXPECT_TRUE(Permits_Setup()) << "nothing changes before Apply";
  panel->ApplyUpdates();
  EXPECT_TRUE(Errors.empty()) << Errors.front();
  EXPECT_FALSE(Permits_Setup());
  EXPECT_EQ(panel->findChild<QObject*>("EmbeddedLogInLabel"), nullptr) << "the server checks passwords";
}

}  // namespace
