/*
 * Drives the new-database wizard, its user dialog, user list and group picker, and the data module
 * behind them, with scripted answers to messages. The form and the module ask a factory for the
 * accounts of a server by name; the fixture's factory hands out fakes over one shared vector, so a
 * test fills it first and later reads there what was written. A modal dialog blocks its caller, so
 * the steps to take in it are scheduled before the call that opens it. The saving tests copy a
 * schema template, save through the module and read the rows back over another connection. One
 * test needs a real Firebird server and is skipped without it.
 */
#include <gtest/gtest.h>
#include "support/framework/screens/alt_letters.h"
#include "support/framework/screens/ui_test_support.h"

#include <unistd.h>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include "admin/screens/dual_list_dialog.h"
#include "admin/screens/ibx_auth_user_form.h"
#include "admin/screens/ibx_user_frame.h"
#include "admin/screens/new_database_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "ground/db/database.h"
#include "ground/db/server_users.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/dbtesting/test_server.h"
#include "ground/values/text_basics.h"
#include "support/foundation/services/listening_port.h"
#include "support/foundation/services/metadata_fixture.h"
#include "support/schema/tax_schema.h"

namespace {

// A server's accounts kept in memory, recording what was done to them.
class TFakeServerAccounts : public IServerAccounts {
 public:
  // Only a reference to the vector is kept: fakes may come and go with each request while the
  // accounts live on in the test.
  explicit TFakeServerAccounts(std::vector<db::ServerUser>& users) : FUsers(users) {}
  std::vector<db::ServerUser> List() override { return FUsers; }
  void Add(const db::ServerUser& user) override { FUsers.push_back(user); }
  // The name is compared exactly, and an unknown one changes nothing. The whole record is
  // replaced, so whatever the caller leaves out of it, the admin flag for instance, is lost.
  void Modify(const db::ServerUser& user) override {
    for (auto& existing : FUsers)
      if (existing.userName == user.userName) existing = user;
  }
  // Throwing makes a deletion fail the test at once, whichever path led to it.
  void Delete(const std::string& userName) override {
    throw std::logic_error("no account may be deleted: " + userName);
  }

 private:
  std::vector<db::ServerUser>& FUsers;
};

// The password stays empty, so a test can tell from a filled one that the account was written to.
db::ServerUser Account(const char* name, const char* first = "", const char* last = "") {
  db::ServerUser account;
  account.userName = name;
  account.firstName = first;
  account.lastName = last;
  return account;
}

// One flag sets both IsChanged and IsNew. Without it the row looks like one already known and
// unedited; with it, like one the clerk has just added.
TAuthUser UserRow(const char* code, const char* first = "", const char* last = "", bool isNew = false) {
  TAuthUser user;
  user.UserCode = code;
  user.FirstName = first;
  user.LastName = last;
  user.IsChanged = isNew;
  user.IsNew = isNew;
  return user;
}

class NewDatabaseWizardTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    AssignLocalDefaults();
    // The support and operator passwords are looked up in this file. It starts without them, and a
    // test that needs one writes it.
    MachineOptionsFile = std::make_unique<TMavrelIniFile>(ConfigFolder() + "machine.ini", "Mac");
  }
  void TearDown() override {
    MachineOptionsFile.reset();
    SetDialogService(FPrevious);
    MetadataTest::TearDown();
  }

  // The server's name is ignored: whichever is asked for, the new object works on the fixture's
  // ServerUsers. The factory holds this fixture's address and must not outlive it.
  TQorNewDatabaseDataModule::TServerAccountsFor FakeServer() {
    return [this](const std::string&) { return std::make_unique<TFakeServerAccounts>(ServerUsers); };
  }

  // Runs Act on the next modal dialog once it shows.
  static void OnModal(const std::function<void(QWidget*)>& act) {
    // A timer of zero fires at the next turn of the event loop, which is the dialog's own loop
    // once it has opened. So this must come right before the call that opens it, and what Act
    // refers to must still exist then. With no dialog up, Act gets null.
    QTimer::singleShot(0, [act] { act(QApplication::activeModalWidget()); });
  }

  // Fills the user dialog and presses OK.
  static void TypeUser(QWidget* dialog, const char* name, const char* password, const char* confirm,
                       const char* last = "") {
    // The name is typed key by key and the other boxes are filled at once. OK runs the dialog's
    // checks; after a refusal the dialog is still open, and it is for the caller to cancel it.
    auto* form = dynamic_cast<TQorIbxAuthUserForm*>(dialog);
    ASSERT_NE(form, nullptr);
    QTest::keyClicks(form->UserNameEdit, name);
    form->PasswordEdit->setText(password);
    form->ConfirmPasswordEdit->setText(confirm);
    form->LastNameEdit->setText(QString::fromLatin1(last));
    form->OkButton->click();
  }

  // Reads the first column of each row over a connection and transaction of its own, so it sees
  // committed rows only. The tests rely on this to show that a save was committed or left nothing
  // behind.
  std::vector<std::string> Column(const std::string& path, const std::string& sql) const {
    db::Database database;
    db::testing::UseTestDatabase(database, path);
    database.Connect();
    db::Transaction transaction(database);
    db::Statement query(database, sql, &transaction);
    std::vector<std::string> values;
    for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
    return values;
  }

  TScriptedDialogService Dialogs;
  std::vector<db::ServerUser> ServerUsers;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(NewDatabaseWizardTest, TheDatabaseNameMayHoldLettersDigitsSpacesAndUnderscoresOnly) {
  TQORNewDatabaseForm form(nullptr, FakeServer());
  EXPECT_FALSE(form.NextButton->isEnabled());
  struct Case {
    const char* name;
    bool accepted;
  };
  // A hyphen and a dot are refused, a space and an underscore pass, and blanks at the edges do no
  // harm.
  const Case cases[] = {{"my-db", false}, {"tax.2025", false}, {"tax 2025_a", true}, {" TAX2025 ", true}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // One form serves all the cases, and an accepted name turns the page, so each case goes back
    // to the first page.
    form.PageControl->setCurrentWidget(form.CreatePage);
    form.edtDataBaseName->setText(test.name);
    // A text in the box is enough to enable Next, even a bad one; its characters are judged when
    // the button is pressed.
    EXPECT_TRUE(form.NextButton->isEnabled());
    const std::size_t shown = Dialogs.Messages().size();
    if (!test.accepted) Dialogs.QueueMessageAnswer(mrOk);
    form.NextButton->click();
    EXPECT_EQ(form.PageControl->currentWidget(), test.accepted ? form.UserPage : form.CreatePage);
    if (!test.accepted) {
      ASSERT_EQ(Dialogs.Messages().size(), shown + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, DatabaseNameCharactersMessage);
    }
  }
}

TEST_F(NewDatabaseWizardTest, TheUserDialogChecksItsEntriesInOrderAndKeepsPasswordsAsTyped) {
  TAuthUsersDataSet users;
  users.Append(UserRow("CLERK", "C", "C"));
  struct Case {
    const char* name;
    const char* password;
    const char* confirm;
    const char* message;  // empty: accepted
  };
  // Each case passes the checks before its own: two empty passwords match each other and so get as
  // far as the blank check. Names are compared without regard to case. SYSDBA and MAVREL_METADATA
  // are refused as existing although the list holds CLERK alone.
  const Case cases[] = {
      {"", "pw", "pw", "User Name cannot be blank. Please try again"},
      {"A B", "pw", "pw", "User Name may not have a space in it.  Please try again."},
      {"bob", "pw", "px", "Password and Confirm passwords do not match. Please try again"},
      {"bob", "", "", "Password cannot be blank. Please try again"},
      {"clerk", "pw", "pw", "User CLERK already exists.  Please try again."},
      {"sysdba", "pw", "pw", "User SYSDBA already exists.  Please try again."},
      {"Mavrel_Metadata", "pw", "pw", "User MAVREL_METADATA already exists.  Please try again."},
      {"bob", "Long Pass Word 123", "Long Pass Word 123", ""},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    std::string code, first, last, password;
    const std::size_t shown = Dialogs.Messages().size();
    // The first character is tested, which is the closing zero when no message is expected. An
    // answer is queued just for the refused cases.
    if (*test.message) Dialogs.QueueMessageAnswer(mrOk);
    OnModal([&](QWidget* dialog) {
      TypeUser(dialog, test.name, test.password, test.confirm);
      // A refused entry leaves the dialog open, and ShowUserChangeForm would not return until
      // something closes it.
      if (*test.message) static_cast<TQorIbxAuthUserForm*>(dialog)->CancelButton->click();
    });
    EXPECT_EQ(ShowUserChangeForm(true, code, first, users, password, last), !*test.message);
    if (*test.message) {
      ASSERT_EQ(Dialogs.Messages().size(), shown + 1);
      EXPECT_EQ(Dialogs.Messages().back().Message, test.message);
    } else {
      // The code comes back in capitals, and a first name left empty takes the code. The password
      // keeps its case and its blanks.
      EXPECT_EQ(code, "BOB");
      EXPECT_EQ(first, "BOB");
      EXPECT_EQ(password, "Long Pass Word 123");
    }
  }
  // Modify mode: the untouched password boxes keep the password.
  std::string code = "CLERK", first = "Carl", last = "Clerk", password = "old";
  OnModal([](QWidget* dialog) { static_cast<TQorIbxAuthUserForm*>(dialog)->OkButton->click(); });
  ASSERT_TRUE(ShowUserChangeForm(false, code, first, users, password, last));
  // An empty password coming back stands for one left unchanged, not for a new empty one; the
  // "old" passed in is not handed back.
  EXPECT_EQ(password, "");
  EXPECT_EQ(first, "Carl");
}

TEST_F(NewDatabaseWizardTest, FinishNeedsAUserWithAGroupAndTheUserPageListsThemWithTheirPasswords) {
  TQORNewDatabaseForm form(nullptr, FakeServer());
  form.edtDataBaseName->setText("TAX2025");
  form.NextButton->click();
  ASSERT_EQ(form.PageControl->currentWidget(), form.UserPage);
  EXPECT_FALSE(form.FinishButton->isEnabled());
  OnModal([](QWidget* dialog) { TypeUser(dialog, "clerk", "Se Cret!", "Se Cret!", "O'Brien"); });
  form.frameUsers->InsertUser();
  EXPECT_EQ(form.frameUsers->UserListView->topLevelItemCount(), 1);
  // The password is kept as a NAME=value line under the code in capitals, although the name was
  // typed in small letters.
  EXPECT_EQ(form.DataModule().PasswordSH.Values("CLERK"), "Se Cret!");
  // A user without a group is not enough for Finish.
  EXPECT_FALSE(form.FinishButton->isEnabled());
  OnModal([](QWidget* dialog) {
    auto* assign = dynamic_cast<TQorDualDialogForm*>(dialog);
    ASSERT_NE(assign, nullptr);
    EXPECT_EQ(assign->windowTitle(), "Assign Groups");
    // The program's three groups and the security administrators'.
    ASSERT_EQ(assign->AllItemsListBox->count(), 4);
    EXPECT_EQ(assign->AllItemsListBox->item(3)->text().toStdString(), "SY_ADMINS");
    // The first group in the list is picked; the line CLERK=ADMIN_SCREENS_TESTS_ADMINS checked
    // below comes from it.
    assign->AllItemsListBox->setCurrentRow(0);
    assign->AddButton->click();
    assign->OkButton->click();
  });
  form.frameUsers->AssignGroups();
  EXPECT_EQ(form.DataModule().GroupUsersCDS.Text(), TStringList({"CLERK=ADMIN_SCREENS_TESTS_ADMINS"}).Text());
  EXPECT_EQ(form.frameUsers->GroupsMemo->toPlainText(), "ADMIN_SCREENS_TESTS_ADMINS");
  EXPECT_TRUE(form.FinishButton->isEnabled());
}

// A clerk who only uses the keys: Tab from the server box reaches the name, and
// on the user page Add takes Space and Enter.
TEST_F(NewDatabaseWizardTest, TheKeysReachEveryBoxAndPressAdd) {
  TQORNewDatabaseForm form(nullptr, FakeServer());
  ShowActive(&form);
  QApplication::processEvents();
  auto focused = [] { return QApplication::focusWidget(); };
  // In an editable combo box the focus may rest on the line edit inside it, so either of the two
  // is accepted.
  ASSERT_TRUE(form.ServersComboBox->isAncestorOf(focused()) || focused() == form.ServersComboBox);
  QTest::keyClick(focused(), Qt::Key_Tab);
  EXPECT_EQ(focused(), form.btnBrowseForServer);
  QTest::keyClick(focused(), Qt::Key_Tab);
  ASSERT_EQ(focused(), form.edtDataBaseName);
  QTest::keyClicks(focused(), "TAX2025");
  EXPECT_EQ(form.edtDataBaseName->text(), "TAX2025");
  // Two controls answering to the same Alt letter would leave the keys unable to pick one
  // directly, so the list of shared letters must be empty.
  EXPECT_EQ(SharedAltLetters(&form), std::vector<std::string>{});
  QTest::keyClick(focused(), Qt::Key_Tab);
  QTest::keyClick(focused(), Qt::Key_Tab);
  ASSERT_EQ(focused(), form.NextButton);
  QTest::keyClick(focused(), Qt::Key_Space);
  ASSERT_EQ(form.PageControl->currentWidget(), form.UserPage);

  for (Qt::Key press : {Qt::Key_Space, Qt::Key_Return}) {
    // The dialog of the first round took the activation with it, so the form is made active again
    // before tabbing.
    ShowActive(&form);
    // Six tabs at the most: if Add cannot be reached by Tab, the loop ends and the check below
    // fails, instead of running round for ever.
    for (int tab = 0; tab < 6 && focused() && focused() != form.frameUsers->InsertButton; ++tab) {
      QTest::keyClick(focused(), Qt::Key_Tab);
      QApplication::processEvents();
    }
    ASSERT_EQ(focused(), form.frameUsers->InsertButton);
    bool opened = false;
    OnModal([&opened](QWidget* dialog) {
      opened = dynamic_cast<TQorIbxAuthUserForm*>(dialog) != nullptr;
      // Rejecting the dialog adds no user, so the second key is tried on the same page as the
      // first.
      if (auto* modal = qobject_cast<QDialog*>(dialog)) modal->reject();
    });
    QTest::keyClick(focused(), press);
    QApplication::processEvents();
    EXPECT_TRUE(opened) << (press == Qt::Key_Space ? "Space" : "Enter");
  }
}

// Typed as the window system delivers keys, to the window's focused control.
void TypeThroughWindow(QWidget* window, const char* text) {
  // The key goes to the window, and Qt passes it to the widget holding the focus; sent straight to
  // a widget it would prove nothing about the focus. The window must have been shown, as
  // windowHandle() is null until it has a native window.
  for (const char* c = text; *c; ++c) QTest::keyClick(window->windowHandle(), *c);
}

void PressThroughWindow(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QTest::keyClick(window->windowHandle(), key, modifiers);
  QApplication::processEvents();
}

// Enter in the server box takes the server typed, as choosing it from the
// list does: its accounts are read, an emptied box names this computer, and
// the focus goes on to the name without turning the page; Enter in the name
// then presses Next. The user page starts on the list of the server's
// accounts, or on Add while the list is empty.
TEST_F(NewDatabaseWizardTest, EnterInTheServerBoxTakesTheServerAndTheUserPageStartsWhereTheClerkDoes) {
  struct Case {
    const char* server;
    std::vector<db::ServerUser> accounts;
    const char* asked;
    const char* shown;
  };
  // The last case leaves the box empty: the server asked is then localhost, while the box shows
  // <local>.
  const Case cases[] = {
      {"taxserver", {Account("ADMIN1"), Account("CLERK1")}, "taxserver", "taxserver"},
      {"countyserver", {}, "countyserver", "countyserver"},
      {"", {}, "localhost", "<local>"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string("server \"") + test.server + "\" with " + std::to_string(test.accounts.size()) +
                 " accounts");
    std::vector<std::string> asked;
    // The accounts are in place before the form is built, because the form may ask the factory
    // while it opens.
    ServerUsers = test.accounts;
    TQORNewDatabaseForm form(nullptr, [&](const std::string& server) {
      asked.push_back(server);
      return std::make_unique<TFakeServerAccounts>(ServerUsers);
    });
    ShowActive(&form);
    ASSERT_TRUE(RunEventsUntil([&] { return form.ServersComboBox->lineEdit()->hasFocus(); }));
    // Ctrl+A and Backspace empty the box whatever it opened with, so the text typed next is the
    // whole name.
    PressThroughWindow(&form, Qt::Key_A, Qt::ControlModifier);
    PressThroughWindow(&form, Qt::Key_Backspace);
    TypeThroughWindow(&form, test.server);
    // Requests made while the form opened are forgotten, so the check below shows that Enter asks
    // for the accounts once and under the right name.
    asked.clear();
    PressThroughWindow(&form, Qt::Key_Return);
    EXPECT_EQ(form.PageControl->currentWidget(), form.CreatePage);
    EXPECT_EQ(QApplication::focusWidget(), form.edtDataBaseName);
    EXPECT_EQ(asked, std::vector<std::string>{test.asked});
    EXPECT_EQ(form.ServersComboBox->currentText().toStdString(), test.shown);
    EXPECT_EQ(form.ServerText(), test.asked);
    // The user list is filled already while the first page is still showing.
    EXPECT_EQ(form.frameUsers->UserListView->topLevelItemCount(), static_cast<int>(test.accounts.size()));

    TypeThroughWindow(&form, "TAX2025");
    PressThroughWindow(&form, Qt::Key_Return);
    ASSERT_EQ(form.PageControl->currentWidget(), form.UserPage);
    // The cast gives both branches of the conditional one pointer type; a button and a tree have
    // none in common by themselves.
    EXPECT_EQ(QApplication::focusWidget(), test.accounts.empty() ? static_cast<QWidget*>(form.frameUsers->InsertButton)
                                                                 : form.frameUsers->UserListView);
    EXPECT_TRUE(Dialogs.Messages().empty()) << Dialogs.Messages().front().Message;
    form.reject();
  }
}

// The server chosen last is remembered; when it cannot be reached the next
// time, the wizard still opens on it, for another to be chosen.
TEST_F(NewDatabaseWizardTest, ARememberedServerThatCannotBeReachedStillOpensTheWizard) {
  // The text is host/port, and nothing normally listens on port 1, so a connection there fails.
  // The 0 marks the first entry as the one chosen.
  DbAliasService->SaveServerList(TStringList({"127.0.0.1/1", "<local>"}), 0);
  std::unique_ptr<TQORNewDatabaseForm> form;
  // The form is built into a pointer declared outside, as an object declared within the macro
  // would be gone before the checks below.
  EXPECT_NO_THROW(form = std::make_unique<TQORNewDatabaseForm>(nullptr, FakeServer()));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->ServerText(), "127.0.0.1/1");
}

// An office's next database, on a server whose accounts exist: every
// listed account gets its row and those given groups their memberships. A
// row the database cannot hold is refused in words naming its user, and
// nothing is written; an account it cannot hold is left out of the list,
// said by name, when the server is read.
TEST_F(NewDatabaseWizardTest, TheServersAccountsAreSavedWithTheirGroupsAndARowThatCannotBeIsRefusedNamingItsUser) {
  const std::string path = DataFolder() + "next.fdb";
  TaxSchemaTemplate().CopyTo(path);
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  // WIDE's first name has 31 characters, one more than its column holds. The other three accounts
  // fit, and VIEWER is given no group further on.
  ServerUsers = {Account("ADMIN1", "Ann", "Admin"), Account("CLERK1", "Carl", "Clerk"), Account("VIEWER"),
                 Account("WIDE", "A first name of thirty-one char")};
  // Brings a module to the same starting point for each case: WIDE's message is answered, three of
  // the four accounts are listed, and three memberships are added. The group sy_admins is written
  // small on purpose, as it has to be matched and stored as SY_ADMINS.
  const auto readAccounts = [this](TQorNewDatabaseDataModule& module) {
    Dialogs.QueueMessageAnswer(mrOk);
    module.GetUsersFromIBSecurity("server");
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "The server's account WIDE is left out of the list: the first name \"A first name of thirty-one "
              "char\" is longer than 30 characters.");
    ASSERT_EQ(module.UsersCDS.RecordCount(), 3);
    for (const char* membership : {"ADMIN1=QV_ADMINS", "ADMIN1=sy_admins", "CLERK1=QV_STAFF"})
      module.GroupUsersCDS.Add(membership);
  };

  struct Case {
    const char* what;
    std::function<void(TQorNewDatabaseDataModule&)> spoil;
    std::string says;
  };
  // Each case adds one thing wrong to a list that could be saved otherwise, so the refusal can
  // only be about that.
  const Case refused[] = {
      {"a group given to a user not listed", [](auto& module) { module.GroupUsersCDS.Add("GONE=QV_STAFF"); },
       "The user GONE is given the group QV_STAFF but is not in the list of users."},
      {"a group the database lacks", [](auto& module) { module.GroupUsersCDS.Add("VIEWER=QV_NOSUCH"); },
       "The user VIEWER is given the group QV_NOSUCH, which the new database does not hold."},
      {"a last name longer than its column",
       [](auto& module) { module.UsersCDS.Locate("CLERK1")->LastName = std::string(31, 'C'); },
       "The user CLERK1 cannot be saved: the last name \"" + std::string(31, 'C') + "\" is longer than 30 characters."},
  };
  for (const Case& test : refused) {
    SCOPED_TRACE(test.what);
    TQorNewDatabaseDataModule module(FakeServer());
    readAccounts(module);
    test.spoil(module);
    try {
      module.SaveUsers(database);
      // ADD_FAILURE records the failure and does not throw, so it does not end in the catch below.
      ADD_FAILURE() << "saved";
    } catch (const std::exception& error) {
      EXPECT_EQ(std::string(error.what()).rfind(test.says, 0), 0u) << error.what();
    }
    // ADMIN1 has nothing wrong with it, yet no row of it may be there. SYSDBA is left out of the
    // query because the template brings it along.
    EXPECT_TRUE(Column(path, "select user_code from sy_ath_users where user_code <> 'SYSDBA'").empty());
    EXPECT_TRUE(Column(path, "select user_code from sy_ath_groups_users where user_code <> 'SYSDBA'").empty());
  }

  // Finish says a refused row before anything is made, and the wizard stays.
  {
    // This answer is for the message about WIDE, which comes up as the form reads the server's
    // accounts; the one queued further down is for the refusal.
    Dialogs.QueueMessageAnswer(mrOk);
    TQORNewDatabaseForm form(nullptr, FakeServer());
    form.DataModule().GroupUsersCDS.Add("GONE=QV_STAFF");
    form.edtDataBaseName->setText("TAX2026");
    form.NextButton->click();
    // A membership is enough to enable Finish, even one whose user is not listed, so the refusal
    // has to come from the click.
    ASSERT_TRUE(form.FinishButton->isEnabled());
    Dialogs.QueueMessageAnswer(mrOk);
    form.FinishButton->click();
    // A dialog's result is Rejected until it is accepted, so this shows that Finish did not accept
    // it.
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(Dialogs.Messages().back().Message.rfind("The user GONE is given the group QV_STAFF", 0), 0u);
  }

  TQorNewDatabaseDataModule module(FakeServer());
  readAccounts(module);
  module.SaveUsers(database);
  // The server's administrator is the template's own; VIEWER, given no
  // group, is not made a user.
  EXPECT_EQ(Column(path, "select user_code from sy_ath_users where user_code <> 'SYSDBA' order by user_code"),
            (std::vector<std::string>{"ADMIN1", "CLERK1"}));
  // The name shows that the server's own details reach the database row, not just the user's code.
  EXPECT_EQ(Column(path, "select last_name from sy_ath_users where user_code = 'ADMIN1'"),
            std::vector<std::string>{"Admin"});
  EXPECT_EQ(Column(path,
                   "select user_code || '=' || group_code from sy_ath_groups_users where user_code <> 'SYSDBA' "
                   "order by 1"),
            (std::vector<std::string>{"ADMIN1=QV_ADMINS", "ADMIN1=SY_ADMINS", "CLERK1=QV_STAFF"}));
}

TEST_F(NewDatabaseWizardTest, TheServersUsersFillTheListWithoutRestrictedOnesAndTheSupportUserOnlyWithAPassword) {
  TQorNewDatabaseDataModule module(FakeServer());
  // Typed rows the server lacks leave the list, two in a row included.
  module.UsersCDS.Append(UserRow("AAA"));
  // Two neighbours are needed: a loop that steps on after removing a row would pass over the
  // second one.
  module.UsersCDS.Append(UserRow("AAB"));
  // SYSDBA and mavrel_operator are left out of the list though the server holds them, which leaves
  // ANN and BOB.
  ServerUsers = {Account("SYSDBA"), Account("mavrel_operator"), Account("ANN", "Ann", "Lee"), Account("BOB")};
  module.GetUsersFromIBSecurity("server");
  ASSERT_EQ(module.UsersCDS.RecordCount(), 2);
  EXPECT_EQ(module.UsersCDS.Rows()[0].UserCode, "ANN");
  EXPECT_EQ(module.UsersCDS.Rows()[0].LastName, "Lee");
  // BOB has no first name on the server, so the code is used for it.
  EXPECT_EQ(module.UsersCDS.Rows()[1].FirstName, "BOB");

  ServerUsers = {Account("SYSDBA")};
  // ANN and BOB leave the list in turn, as the server no longer has them. With no support password
  // set, nothing takes their place.
  module.GetUsersFromIBSecurity("server");
  EXPECT_EQ(module.UsersCDS.RecordCount(), 0);
  MachineOptionsFile->WriteString(NewDatabaseSection, SupportPasswordKey, "support1");
  module.GetUsersFromIBSecurity("server");
  ASSERT_EQ(module.UsersCDS.RecordCount(), 1);
  // The support user is not among the server's accounts: the password alone brings in its row, and
  // its membership with it.
  EXPECT_EQ(module.GroupUsersCDS.Text(), TStringList({"MAVREL=VNS_ADMINS"}).Text());
}

TEST_F(NewDatabaseWizardTest, UsersAndGroupsAreSavedInOneTransactionAndServerAccountsAreAddedNeverDeleted) {
  const std::string path = DataFolder() + "new.fdb";
  TaxSchemaTemplate().CopyTo(path);
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  TQorNewDatabaseDataModule module(FakeServer());
  // The row is marked as new, which is what later makes the sync add an account for it with the
  // password given below.
  module.UsersCDS.Append(UserRow("CLERK", "Pat", "O'Brien", true));
  module.PasswordSH.Add("CLERK=Se Cret!");

  // A membership of a group that does not exist: nothing is kept.
  module.GroupUsersCDS.Add("CLERK=QV_NOSUCH");
  // CLERK's own row could be stored; it must be absent all the same, because users and memberships
  // stand or fall together.
  EXPECT_ANY_THROW(module.SaveUsers(database));
  EXPECT_TRUE(Column(path, "select user_code from sy_ath_users where user_code = 'CLERK'").empty());

  // The same module is used again, so a failed save must not keep the next one from working. The
  // group is given in small letters and found stored in capitals.
  module.GroupUsersCDS.Clear();
  module.GroupUsersCDS.Add("CLERK=qv_admins");
  module.SaveUsers(database);
  EXPECT_EQ(Column(path, "select last_name from sy_ath_users where user_code = 'CLERK'"),
            std::vector<std::string>{"O'Brien"});
  EXPECT_EQ(Column(path, "select group_code from sy_ath_groups_users where user_code = 'CLERK'"),
            std::vector<std::string>{"QV_ADMINS"});
  // The operator is an account of the server and gets no row among the database's users.
  EXPECT_TRUE(Column(path, "select 1 from sy_ath_users where lower(user_code) = 'mavrel_operator'").empty());

  // The server keeps its other accounts, its own ones untouched whatever the
  // list holds; the operator comes only with a password.
  ServerUsers = {Account("SYSDBA", "Server", "Administrator"), Account("OTHER"), Account("MAVREL_METADATA")};
  // The tests below go by position: SYSDBA is 0, OTHER 1 and MAVREL_METADATA 2, and an added
  // account lands at 3. The flag is put on OTHER because that is the account to be modified.
  ServerUsers[1].admin = true;
  module.UsersCDS.Append(UserRow("OTHER", "Otto", "Other"));
  // The server's own accounts are put into the list as new users with a password, so the sync has
  // every cause to write them if it went by the list alone.
  for (const char* own : {"SYSDBA", "mavrel_metadata"}) {
    module.UsersCDS.Append(UserRow(own, "", "", true));
    module.PasswordSH.Add(std::string(own) + "=replaced");
  }
  module.SyncUsersToIBSecurity("server");
  // Three accounts and CLERK make four; the operator is missing because no password is set for it
  // yet.
  ASSERT_EQ(ServerUsers.size(), 4u);
  EXPECT_EQ(ServerUsers[3].userName, "CLERK");
  EXPECT_EQ(ServerUsers[3].password, "Se Cret!");
  for (int own : {0, 2}) EXPECT_EQ(ServerUsers[own].password, "") << ServerUsers[own].userName;
  EXPECT_EQ(ServerUsers[0].lastName, "Administrator");
  EXPECT_EQ(ServerUsers[1].lastName, "Other");
  // The fake replaces the whole record, so the flag survives only if the sync passes on what the
  // server already had.
  EXPECT_TRUE(ServerUsers[1].admin) << "the server's administrator role stays where it was given";
  MachineOptionsFile->WriteString(NewDatabaseSection, OperatorPasswordKey, "operator-pass-1");
  // By now CLERK is on the server, and the second run must not add it again: four accounts and the
  // operator make five.
  module.SyncUsersToIBSecurity("server");
  ASSERT_EQ(ServerUsers.size(), 5u);
  EXPECT_EQ(ServerUsers[4].userName, "mavrel_operator");
}

// The module's transaction: a new start commits the open one, a commit ends
// it, and the saves leave none open, failed or not.
TEST_F(NewDatabaseWizardTest, TheModulesTransactionCommitsTheOpenOneBeforeStartingAndEndsWithItsCommit) {
  const std::string path = DataFolder() + "tx.fdb";
  TaxSchemaTemplate().CopyTo(path);
  db::Database database;
  db::testing::UseTestDatabase(database, path);
  database.Connect();
  TQorNewDatabaseDataModule module(FakeServer());
  // The module's transaction is looked up at each call, so an insert goes into whichever one is
  // open at that moment. The one parameter fills all three columns.
  const auto insert = [&](const char* code) {
    db::Statement write(
        database,
        "insert into sy_ath_users (user_code, first_name, last_name) values (:UserCode, :UserCode, :UserCode)",
        module.IBTransaction.get());
    write.ParamByName("UserCode").SetString(code);
    write.Execute();
  };
  module.CommitTransaction();  // none open: nothing happens
  module.StartTransaction(database);
  EXPECT_EQ(module.IBTransaction->Params(), (std::vector<std::string>{"read_committed", "rec_version", "nowait"}));
  insert("FIRST");
  // FIRST has been written but not committed. Column reads over another connection and finds it,
  // which proves that this second start committed the first transaction.
  module.StartTransaction(database);
  EXPECT_EQ(Column(path, "select user_code from sy_ath_users where user_code = 'FIRST'").size(), 1u);
  insert("SECOND");
  module.CommitTransaction();
  // A null pointer is how the module tells that no transaction is open.
  EXPECT_EQ(module.IBTransaction, nullptr);
  EXPECT_EQ(Column(path, "select user_code from sy_ath_users where user_code = 'SECOND'").size(), 1u);

  module.UsersCDS.Append(UserRow("CLERK", "Pat", "Clerk", true));
  module.GroupUsersCDS.Add("CLERK=QV_NOSUCH");
  EXPECT_ANY_THROW(module.SaveUsers(database));
  // The failed save has to end its transaction as well; otherwise the next StartTransaction would
  // commit what was left of it.
  EXPECT_EQ(module.IBTransaction, nullptr);
  module.GroupUsersCDS.Clear();
  module.GroupUsersCDS.Add("CLERK=QV_ADMINS");
  module.SaveUsers(database);
  EXPECT_EQ(module.IBTransaction, nullptr);
}

// A failed step of File New is undone before the wizard comes back: what the
// run made goes, and nothing that was there before it.
TEST_F(NewDatabaseWizardTest, UndoingAFailedRunTakesAwayOnlyWhatItMade) {
  struct Case {
    const char* name;
    bool fileBefore;   // a file lay at the database's place already
    bool aliasBefore;  // the server held the name already
    bool opened;       // OpenData made the database
  };
  // The first run makes everything itself. The other two are stopped by one thing found there
  // before, a file or an alias, and it is this that must survive the undoing.
  const Case cases[] = {
      {"made", false, false, true},
      {"file there before", true, false, false},
      {"name taken", false, true, false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    const std::string alias = std::string("Undo ") + test.name;
    // This is the place OpenData picks for the database: the name with .fdb after it, in the data
    // folder.
    const std::string path = DataFolder() + alias + ".fdb";
    if (test.fileBefore) std::ofstream(path) << "somebody's file";
    // The alias points to another path, so it is the name that stops the run and not a file in its
    // place.
    if (test.aliasBefore) DbAliasService->UpdateAlias(alias, DataFolder() + "elsewhere.fdb", true);
    TQORNewDatabaseForm form(nullptr, FakeServer());
    form.edtDataBaseName->setText(QString::fromStdString(alias));
    TStringList params;
    if (test.opened) {
      ASSERT_TRUE(form.OpenData(params));
      EXPECT_TRUE(std::filesystem::exists(path));
    } else {
      try {
        // The existing file must stop OpenData too, but the wording is checked for the taken name
        // alone.
        form.OpenData(params);
        ADD_FAILURE() << "OpenData went on";
      } catch (const std::exception& error) {
        if (test.aliasBefore) {
          EXPECT_EQ(std::string(error.what()).rfind("A database named \"" + alias + "\" already exists", 0), 0u)
              << error.what();
        }
      }
    }
    // The name box is locked by the attempt, whether it succeeded or not, so undoing has to unlock
    // it.
    EXPECT_FALSE(form.edtDataBaseName->isEnabled());
    form.UndoCreate();
    EXPECT_TRUE(form.edtDataBaseName->isEnabled());
    EXPECT_TRUE(form.CancelButton->isEnabled());
    DbAliasService->ReloadAliases();
    // The alias is there afterwards only if it was there before: "made" loses its own, while "name
    // taken" keeps the one it found, still with its old path.
    EXPECT_EQ(DbAliasService->AliasExists(alias, true), test.aliasBefore);
    if (test.aliasBefore) {
      EXPECT_EQ(DbAliasService->AliasPath(alias), DataFolder() + "elsewhere.fdb");
    }
    // The same rule for the file: the one made by the run is gone, and the one found beforehand is
    // still in its place.
    EXPECT_EQ(std::filesystem::exists(path), test.fileBefore);
  }
}

// Before it makes anything the wizard says where: a file of this computer's
// own engine while no server listens here, else this computer's server, and
// any other server by its name.
TEST_F(NewDatabaseWizardTest, TheFirstPageSaysWhetherTheDatabaseGoesOnAServerOrIsAFileOfThisComputer) {
  // The number is known before anything listens on the port, so the same port can first stand for
  // a server that is down and later for one that is up.
  TListeningPort port;
  ASSERT_GT(port.Number(), 0);
  SetLocalServerPort(port.Number());
  TQORNewDatabaseForm form(nullptr, FakeServer());
  form.edtDataBaseName->setText("TAX2025");
  struct Case {
    const char* server;
    bool listening;
    std::string says;
  };
  const std::string here = "localhost/" + std::to_string(port.Number());
  // The cases without a listener come first, because nothing in the loop closes the port once
  // Listen has been called.
  const Case cases[] = {
      {"<local>", false, "the database will be a file of this computer, in " + MavrelDataFolder()},
      {"localhost", false, "the database will be a file of this computer"},
      {"localhost", true, "\"TAX2025\" will be made on the database server of this computer (" + here + ")"},
      {"<local>", true, "will be made on the database server of this computer (" + here + ")"},
      {"taxserver", true, "\"TAX2025\" will be made on the database server of taxserver"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(std::string(test.server) + (test.listening ? ", a server listens here" : ""));
    if (test.listening) port.Listen();
    QLineEdit* typed = form.ServersComboBox->lineEdit();
    // Selecting the old text makes the typed name replace it; Enter then takes the server and
    // renews the label.
    typed->selectAll();
    QTest::keyClicks(typed, test.server);
    QTest::keyClick(typed, Qt::Key_Return);
    EXPECT_NE(form.lblWhere->text().toStdString().find(test.says), std::string::npos)
        << form.lblWhere->text().toStdString();
    // The form is never shown here, so isVisible() would be false in any case; isVisibleTo asks
    // whether the label would show along with the form.
    EXPECT_TRUE(form.lblWhere->isVisibleTo(&form));
  }
  // The port is a setting outside the fixture, so it is put back for the tests that follow.
  SetLocalServerPort(NoLocalServer);
}

TEST_F(NewDatabaseWizardTest, OpenDataCreatesTheDatabaseUnderTheNameAsTypedWithoutEdgeBlanksOnTheLocalServer) {
  TQORNewDatabaseForm form(nullptr, FakeServer());
  form.edtDataBaseName->setText(" Tax 2025 ");
  TStringList params;
  // A line left over from an earlier use, to show that OpenData starts the list afresh and does
  // not just add to it.
  params.Add("STALE=1");
  ASSERT_TRUE(form.OpenData(params));
  const std::string path = DbAliasService->AliasPath("Tax 2025");
  // The blanks at the edges are gone from both the alias and the file, while the one inside the
  // name stays.
  EXPECT_EQ(std::filesystem::path(path).filename(), "Tax 2025.fdb");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(params.Values("DATABASENAME"), "localhost:" + path);
  EXPECT_EQ(params.Values("USERNAME"), "sysdba");
  // The same server is given twice: once with the path of the file and once with the alias.
  EXPECT_EQ(params.Values("ALIASHOSTNAME"), "localhost:Tax 2025");
  EXPECT_EQ(params.IndexOfName("STALE"), -1);
}

}  // namespace

namespace {

TEST_F(NewDatabaseWizardTest, AnEditRightTakesItsViewRightAlongAndAViewRightTakesItsEditRightsBack) {
  // The bills have both an edit and a view right. qv_view_parcels and qv_post have no partner in
  // the list and must stay where they are.
  const TStringList all({"qv_edit_bills=1", "qv_view_bills=1", "qv_view_parcels=1", "qv_post=1"});
  TQorDualDialogForm form("Rights", "Groups", TStringList(), all);
  auto select = [](QListWidget* list, const char* text) {
    list->setCurrentItem(list->findItems(text, Qt::MatchExactly).front());
  };
  select(form.AllItemsListBox, "qv_edit_bills");
  form.AddButton->click();
  EXPECT_EQ(form.AssignedItems().Text(), TStringList({"qv_edit_bills", "qv_view_bills"}).Text());
  // Taking the view right back has to take the edit right with it, as that one may not stand
  // alone.
  select(form.OwnerItemsListBox, "qv_view_bills");
  form.RemoveButton->click();
  EXPECT_EQ(form.AssignedItems().Count(), 0);
  // Items move between the two lists and are not copied, so all four are back on the left.
  EXPECT_EQ(form.AllItemsListBox->count(), 4);

  // With the rule switched off, the edit right goes over by itself.
  form.CompanionRights = false;
  select(form.AllItemsListBox, "qv_edit_bills");
  form.AddButton->click();
  EXPECT_EQ(form.AssignedItems().Text(), TStringList({"qv_edit_bills"}).Text());
  // OK gives the lines owner=item.
  TStringList owner({"qv_post"});
  // The list goes in as plain item names and comes back with the owner before each one, so a
  // caller must not take the two forms for the same.
  OnModal([](QWidget* dialog) { dynamic_cast<TQorDualDialogForm*>(dialog)->OkButton->click(); });
  ASSERT_TRUE(ShowQorDualDialogForm("QV_CLERKS", "Rights", "Groups", owner, all));
  EXPECT_EQ(owner.Text(), TStringList({"QV_CLERKS=qv_post"}).Text());
}

}  // namespace

namespace {

// The wizard's save against the test run's Firebird server (skipped without one).
TEST(NewDatabaseServerModeTest, OnTheServerTheNewUserIsAddedAndNoOtherAccountDeleted) {
  const auto server = db::testing::FindTestServer();
  if (!server) GTEST_SKIP() << "no Firebird server in this test run (TAX_TEST_SERVER unset)";
  // The process number keeps the names apart when several test runs use the same server at once.
  const std::string clerk = "QVWIZ" + std::to_string(getpid());
  const std::string bystander = "QVWIZBY" + std::to_string(getpid());
  db::ServerUsers accounts(server->login);
  db::ServerUser other;
  other.userName = bystander;
  other.password = "bystander1";
  // The bystander is added directly, past the module, and is not in the module's list: just the
  // kind of account a sync must leave alone.
  accounts.Add(other, server->host);
  TQorNewDatabaseDataModule module(
      [&](const std::string& name) { return TQorNewDatabaseDataModule::ServerAccountsAs(server->login, name); });
  module.UsersCDS.Append(UserRow(clerk.c_str(), "Pat", "Lee", true));
  module.PasswordSH.Add(clerk + "=Se Cret!1");
  // An error here is caught so that the accounts are removed from the server in any case. The list
  // of names is emptied then, which makes the checks at the end fail.
  std::vector<std::string> names;
  try {
    module.SyncUsersToIBSecurity(server->host);
    for (const db::ServerUser& user : accounts.List(server->host)) names.push_back(UpperCase(user.userName));
  } catch (...) {
    names.clear();
  }
  // Cleaning up comes before the checks, and one account that was never made does not keep the
  // other from being removed.
  for (const std::string& name : {clerk, bystander}) {
    try {
      accounts.Delete(name, server->host);
    } catch (const std::exception&) {
      // Not made.
    }
  }
  EXPECT_NE(std::find(names.begin(), names.end(), clerk), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), bystander), names.end());
}

}  // namespace

namespace {

TEST_F(NewDatabaseWizardTest, DeletingAUserAsksFirstAndTakesItsGroupsAndPasswordAlong) {
  TAuthUsersDataSet users;
  users.Append(UserRow("ANN"));
  users.Append(UserRow("BOB"));
  TStringList groups({"ANN=QV_STAFF", "BOB=QV_ADMINS", "BOB=QV_STAFF"});
  TStringList passwords({"BOB=pw"});
  TQorIbxUserFrame frame;
  // The frame works on these lists themselves, so what it deletes can be seen in them. They are
  // declared before the frame and so outlive it.
  frame.SetUserTable(&users);
  frame.SetPasswordSH(&passwords);
  frame.SetUserGroupsTable(&groups);
  EXPECT_EQ(frame.SelectedUser(), "ANN");
  EXPECT_FALSE(frame.PriorButton->isEnabled());
  frame.LastButton->click();
  EXPECT_EQ(frame.SelectedUser(), "BOB");
  // BOB's two memberships are shown as one text, joined by a comma and without the user's name.
  EXPECT_EQ(frame.GroupsMemo->toPlainText(), "QV_ADMINS,QV_STAFF");
  EXPECT_FALSE(frame.NextButton->isEnabled());

  // No comes first, so that BOB is still there to be deleted with Yes.
  for (const TModalResult answer : {mrNo, mrYes}) {
    Dialogs.QueueMessageAnswer(answer);
    frame.DeleteUser();
    EXPECT_EQ(Dialogs.Messages().back().Message, "Are you sure you want to delete the user BOB?");
    // BOB is selected again before the second round, so that the question names the same user
    // whatever the refusal did to the selection.
    if (answer == mrNo) frame.LastButton->click();
  }
  // The user, both memberships and the password have gone together. A membership left behind would
  // name a user no longer listed, which SaveUsers refuses.
  EXPECT_EQ(users.RecordCount(), 1);
  EXPECT_EQ(groups.Text(), TStringList({"ANN=QV_STAFF"}).Text());
  EXPECT_EQ(passwords.Count(), 0);
  EXPECT_EQ(frame.SelectedUser(), "ANN");
}

}  // namespace
