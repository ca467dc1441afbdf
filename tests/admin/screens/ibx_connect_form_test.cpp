/*
 * Drives the database login form the way a user does, with keystrokes and clicks, and checks the
 * string list it fills, the options it leaves behind and the messages it raises. Most tests build
 * the form and hand ShowWith an action; ShowForm returns only when the form closes, so the action
 * has to end with OK or Cancel. The fixture registers two aliases and swaps in a scripted dialog
 * service that answers message boxes from a queue. UserOptionsFile and DbAliasService carry the
 * remembered user and alias from one showing to the next.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

#include "admin/screens/connection_parameters.h"
#include "admin/screens/ibx_connect_form.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/metadata/metadata_services.h"
#include "foundation/services/options/option_files.h"
#include "support/foundation/services/metadata_fixture.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

class IbxConnectFormTest : public MetadataTest {
 protected:
  void SetUp() override {
    MetadataTest::SetUp();
    // Dialogs is a member of the fixture and dies with it, so the service it replaces is kept here
    // and put back in TearDown.
    FPrevious = SetDialogService(&Dialogs);
    AssignLocalDefaults();
    // TAX is added first, yet the form lists it at row 1, below ARCHIVE. Tests that pick an alias
    // by row depend on that order.
    DbAliasService->UpdateAlias("TAX", "/srv/tax/tax.fdb", true);
    DbAliasService->UpdateAlias("ARCHIVE", "/srv/tax/archive.fdb", true);
  }
  void TearDown() override {
    SetDialogService(FPrevious);
    MetadataTest::TearDown();
  }

  // Looks a child up by object name at any depth. EXPECT does not stop the test, so a wrong name
  // is reported first and the null pointer still goes back to the caller.
  template <class Control>
  static Control* Find(QWidget* form, const char* name) {
    auto* control = form->findChild<Control*>(name);
    EXPECT_NE(control, nullptr) << name;
    return control;
  }

  // Shows the form; Act runs once it is on screen and closes it.
  bool ShowWith(TQorIbxConnectForm& form, TStringList& parameters, const std::function<void()>& act) {
    // A zero timer fires on the first pass of the event loop, which here is the one ShowForm runs.
    // With the form as context, the action is dropped if the form is destroyed first.
    QTimer::singleShot(0, &form, act);
    return form.ShowForm(parameters);
  }

  // Types the user name and password and clicks OK.
  static void LogIn(TQorIbxConnectForm& form, const char* user, const char* password) {
    // The form may come up with a remembered name, and typed keys would be added to it, so the
    // edit is emptied first. The password edit needs no clearing because it starts empty.
    auto* name = Find<QLineEdit>(&form, "UsernameEdit");
    name->clear();
    QTest::keyClicks(name, user);
    QTest::keyClicks(Find<QLineEdit>(&form, "PasswordEdit"), password);
    Find<QPushButton>(&form, "OkButton")->click();
  }

  static std::string RememberedUser() { return UserOptionsFile->ReadString(IbxLoginSection, "USERNAME", ""); }

  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(IbxConnectFormTest, OkOnTheLocalServerFillsTheParametersAndRemembersTheUser) {
  // Without a saved alias the first row, ARCHIVE, would be a candidate; saving TAX shows that the
  // form honours the saved choice.
  DbAliasService->SaveSelectedAlias("localhost", "TAX");
  TQorIbxConnectForm form;
  TStringList parameters;
  // An entry left from earlier use. It is absent from the expected text below, so the form must
  // empty the list before filling it.
  parameters.Add("STALE=1");
  ASSERT_TRUE(ShowWith(form, parameters, [&] {
    EXPECT_EQ(Find<QListWidget>(&form, "IbGdbListBox")->currentItem()->text(), "TAX");
    EXPECT_EQ(Find<QLineEdit>(&form, "FdbServerLocationEdit")->text(), "/srv/tax/tax.fdb");
    EXPECT_TRUE(Find<QLineEdit>(&form, "FdbServerLocationEdit")->isReadOnly());
    EXPECT_FALSE(Find<QPushButton>(&form, "DropButton")->isVisible());
    // OK has closed the form by the time this returns, but the form lives on the test's stack, so
    // its edits can still be read and its picture taken. The name shows as CLERK in the edit and
    // reaches the parameters as clerk, while the password keeps its case and its space.
    LogIn(form, "Clerk", "Se Cret!");
    EXPECT_EQ(Find<QLineEdit>(&form, "UsernameEdit")->text(), "CLERK");
    // Beside the test program, to be looked at.
    const QDir folder(QCoreApplication::applicationDirPath() + "/screenshots");
    // Saving a picture does not create folders, so this has to come first.
    folder.mkpath(".");
    EXPECT_TRUE(form.grab().save(folder.absoluteFilePath("login_form.png")));
  }));
  // Comparing the whole text also fixes the order of the entries and rules out extra ones.
  EXPECT_EQ(parameters.Text(),
            TStringList({"USERNAME=clerk", "PASSWORD=Se Cret!", "ALIASHOSTNAME=localhost:TAX", "ALIASHOST=<local>",
                         "ALIASNAME=TAX", "DATABASENAME=localhost:/srv/tax/tax.fdb"})
                .Text());
  EXPECT_EQ(RememberedUser(), "clerk");
  EXPECT_EQ(LastSelectedServer(), "<local>");
  EXPECT_TRUE(Dialogs.Messages().empty());
}

TEST_F(IbxConnectFormTest, TheNextShowingStartsWithTheRememberedUserAndTheAliasClickedLast) {
  {
    // The inner block destroys the first form before the second is built, so only stored state can
    // pass between them.
    TQorIbxConnectForm form;
    TStringList parameters;
    EXPECT_TRUE(ShowWith(form, parameters, [&] {
      auto* list = Find<QListWidget>(&form, "IbGdbListBox");
      list->setCurrentRow(1);
      // Item rectangles are in viewport coordinates, so the click goes to the viewport and not to
      // the list itself.
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
      LogIn(form, "bob", "pw");
    }));
    EXPECT_EQ(parameters.Values("ALIASNAME"), "TAX");
  }
  TQorIbxConnectForm form;
  TStringList parameters;
  EXPECT_FALSE(ShowWith(form, parameters, [&] {
    EXPECT_EQ(Find<QLineEdit>(&form, "UsernameEdit")->text(), "BOB");
    EXPECT_TRUE(Find<QLineEdit>(&form, "PasswordEdit")->text().isEmpty());
    EXPECT_EQ(Find<QListWidget>(&form, "IbGdbListBox")->currentItem()->text(), "TAX");
    // With the name already filled in, the password is the next thing to type and gets the focus.
    EXPECT_EQ(form.focusWidget(), Find<QLineEdit>(&form, "PasswordEdit"));
    Find<QPushButton>(&form, "CancelButton")->click();
  }));
}

TEST_F(IbxConnectFormTest, CancelLeavesNoParametersAndRemembersNoUser) {
  TQorIbxConnectForm form;
  TStringList parameters;
  // Cancel has to clear this old entry too, so that a caller cannot log in with what an earlier
  // showing left.
  parameters.Add("USERNAME=old");
  EXPECT_FALSE(ShowWith(form, parameters, [&] {
    QTest::keyClicks(Find<QLineEdit>(&form, "UsernameEdit"), "clerk");
    Find<QPushButton>(&form, "CancelButton")->click();
  }));
  EXPECT_TRUE(parameters.IsEmpty());
  EXPECT_EQ(RememberedUser(), "");
}

TEST_F(IbxConnectFormTest, AnAliasRememberedButGoneSelectsTheFirstAndAnUnknownPathGivesNoDatabaseName) {
  DbAliasService->SaveSelectedAlias("localhost", "GONE");
  // AAA comes first in the list and has no path. With GONE not found the selection falls to it,
  // which covers both halves of the test.
  DbAliasService->UpdateAlias("AAA", "", true);
  TQorIbxConnectForm form;
  TStringList parameters;
  ASSERT_TRUE(ShowWith(form, parameters, [&] { LogIn(form, "clerk", "pw"); }));
  EXPECT_EQ(parameters.Values("ALIASNAME"), "AAA");
  // The entry must be present even though nothing follows its equals sign.
  EXPECT_EQ(parameters.IndexOfName("DATABASENAME") >= 0, true);
  EXPECT_EQ(parameters.Values("DATABASENAME"), "");
}

TEST_F(IbxConnectFormTest, TheAdministratorNeverReplacesARememberedOrdinaryName) {
  struct Case {
    const char* remembered;
    const char* typed;
    const char* expected;
  };
  // With nothing remembered, sysdba is stored; clerk survives a login as SYSDBA; Bob, an ordinary
  // name, replaces clerk and is stored as bob.
  const Case cases[] = {{"", "sysdba", "sysdba"}, {"clerk", "SYSDBA", "clerk"}, {"clerk", "Bob", "bob"}};
  for (const Case& test : cases) {
    SCOPED_TRACE(test.typed);
    UserOptionsFile->WriteString(IbxLoginSection, "USERNAME", test.remembered);
    TQorIbxConnectForm form;
    TStringList parameters;
    ASSERT_TRUE(ShowWith(form, parameters, [&] { LogIn(form, test.typed, ""); }));
    EXPECT_EQ(RememberedUser(), test.expected);
  }
  // The opener asks for the administrator after a refused update.
  TQorIbxConnectForm form;
  // The loop left bob as the remembered name, so SYSDBA in the edit shows that this flag wins over
  // it.
  form.UseAdministratorName = true;
  TStringList parameters;
  ShowWith(form, parameters, [&] {
    EXPECT_EQ(Find<QLineEdit>(&form, "UsernameEdit")->text(), "SYSDBA");
    Find<QPushButton>(&form, "CancelButton")->click();
  });
}

TEST_F(IbxConnectFormTest, TheServerListHasEachServerOnceAndAnUnreachableServerLeavesIt) {
  // Nothing listens on this address: its metadata cannot be read.
  TStringList servers{"127.0.0.1", "<local>", "<LOCAL>", "127.0.0.1"};
  // Four entries shrink to one: <LOCAL> counts as <local> whatever its case, and neither copy of
  // the address stays.
  DbAliasService->SaveServerList(servers, 0);
  TQorIbxConnectForm form;
  TStringList parameters;
  EXPECT_FALSE(ShowWith(form, parameters, [&] {
    auto* combo = Find<QComboBox>(&form, "ServersComboBox");
    QStringList shown;
    for (int i = 0; i < combo->count(); ++i) shown << combo->itemText(i);
    EXPECT_EQ(shown, QStringList({"<local>"}));
    EXPECT_EQ(Find<QListWidget>(&form, "IbGdbListBox")->count(), 2);
    // The unreachable server is dropped without a message.
    EXPECT_TRUE(Dialogs.Messages().empty());
    Find<QPushButton>(&form, "CancelButton")->click();
  }));
}

TEST_F(IbxConnectFormTest, TheAdministratorNeedsAPasswordOnlyOnAServer) {
  TQorIbxConnectForm form;
  TStringList parameters;
  const bool accepted = ShowWith(form, parameters, [&] {
    auto* combo = Find<QComboBox>(&form, "ServersComboBox");
    combo->lineEdit()->setText("127.0.0.1");
    // The message box opens inside the OK click, so its answer must be queued beforehand.
    Dialogs.QueueMessageAnswer(mrOk);
    LogIn(form, "sysdba", "");
    // The refusal leaves the form open with its fields intact, and the same action can go on to
    // change only the server.
    EXPECT_TRUE(form.isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), 1u);
    EXPECT_EQ(Dialogs.Messages()[0].Message, SysdbaPasswordNeededMessage);
    EXPECT_EQ(RememberedUser(), "");
    combo->lineEdit()->setText("<local>");
    // The same name and empty password now pass. The final count of one message confirms that
    // nothing was asked this time.
    Find<QPushButton>(&form, "OkButton")->click();
  });
  EXPECT_TRUE(accepted);
  EXPECT_EQ(parameters.Values("USERNAME"), "sysdba");
  EXPECT_EQ(parameters.Values("PASSWORD"), "");
  EXPECT_EQ(Dialogs.Messages().size(), 1u);
}

TEST_F(IbxConnectFormTest, TheFormOpensByClassName) {
  // The form is created from its class name as text, and the caller owns the result.
  std::unique_ptr<QDialog> form = CreateFormOfClass("TQorIbxConnectForm");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->windowTitle(), "Open");
}

}  // namespace
