// A clerk of QV_STAFF and a visitor of QV_PUBLIC log in to one database in
// turn: the commands and tasks each is offered, and the administration each
// is refused (System Preferences with its security pages, the SQL-script
// runner, the security pages by their class, the imports and exports).
#include <gtest/gtest.h>
#include <ibase.h>

#include <QAction>
#include <QListWidget>
#include <QTest>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <string>
#include <vector>

#include "cashiering/screens/tax_receipt_form.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/category_detail_form.h"
#include "framework/screens/exception_handlers.h"
#include "ground/db/database.h"
#include "ground/db/database_error.h"
#include "ground/db/detail/database_impl.h"
#include "ground/db/detail/firebird_api.h"
#include "ground/dbtesting/test_database.h"
#include "qv_main_form_fixture.h"
#include "reportframework/screens/report_email_panel.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

const std::string RightsChangedMessage =
    "Your rights were changed by an administrator: nothing was saved. Log in again to go on with your new rights.";

class QVRightsWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    GivenUser("TELLER", "QV_STAFF");
    GivenUser("VISITOR", "QV_PUBLIC");
    GrantPrivileges();
    // The report mail page, as QV's start-up installs it.
    static const bool mailInstalled = (InstallReportMail(), true);
    (void)mailInstalled;
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    Main.reset();
    QVMainFormTest::TearDown();
  }

  std::vector<std::string> Tasks() const {
    std::vector<std::string> tasks;
    for (int i = 0; i < Main->lbTasks->count(); ++i) tasks.push_back(Main->lbTasks->item(i)->text().toStdString());
    return tasks;
  }
};

// What one user may reach: a command of the menus, or a screen by its class
// (as a tool entry or an overview link opens it).
struct TReach {
  const char* What;
  bool Command;  // else a class name
  bool Staff;
  bool Public;
};

const TReach Reaches[] = {
    // Administration: refused to both.
    {"QVEditSystemPreferencesAction", true, false, false},
    {"TQVSystemPreferencesForm", false, false, false},
    {"FileMaintRunSQLScriptAction", true, false, false},
    {"TQorRunSQLScriptForm", false, false, false},
    {"TQorIbxAuthUserPanelForm", false, false, false},
    {"TQorIbxAuthGroupPanelForm", false, false, false},
    {"TQorIbxAuthRightPanelForm", false, false, false},
    {"FileMaintRestoreAction", true, false, false},  // never over an open database
    {"QVFileLoadCountyTaxRollsAction", true, false, false},
    {"QVFileCreateTaxSettlementAction", true, false, false},
    {"QVFileGLTransactionsExportAction", true, false, false},
    {"QVFileImportTIFAAction", true, false, false},
    // The office's own work: the clerk's, not the visitor's.
    {"FileMaintBackupAction", true, true, false},
    {"TQorIbxBackupForm", false, true, false},
    {"FileAdminSystemEventEntriesAction", true, true, false},
    {"FileAdminEventLogAction", true, true, false},
    {"QVFileOptimizeDatabaseAction", true, true, false},
    // Everyone's.
    {"QVEditUserPreferencesAction", true, true, true},
    {"FileOpenAction", true, true, true},
    {"FileCloseAction", true, true, true},
};

TEST_F(QVRightsWalkTest, AClerkAndAVisitorReachOnlyWhatTheirGroupsAllow) {
  const std::vector<std::string> OwnPages = {"General", "Check for Updates", "Report Email Settings", "Reports"};
  struct TUser {
    const char* Name;
    bool Staff;
    std::vector<std::string> Tasks;
    std::vector<std::string> UserPreferences;  // its pages: none of them administration
  };
  const TUser users[] = {
      {"TELLER", true, {"Overview", "Pay List", "Tax Bills", "Tax Receipts", "Parcels", "Denials"}, OwnPages},
      {"VISITOR", false, {"Overview", "Tax Bills", "Parcels", "Denials"}, OwnPages},
  };
  for (const TUser& user : users) {
    SCOPED_TRACE(user.Name);
    ASSERT_TRUE(OpenAs(user.Name));
    EXPECT_EQ(Tasks(), user.Tasks);
    for (const TReach& reach : Reaches) {
      const bool expected = user.Staff ? reach.Staff : reach.Public;
      const bool reached = reach.Command ? Enabled(reach.What) : TQORMainForm::ClassPermitted(reach.What);
      EXPECT_EQ(reached, expected) << reach.What;
    }
    // User Preferences: the pages each may change.
    std::vector<std::string> pages;
    OnNextModal([&](QWidget* opened) {
      auto* dialog = dynamic_cast<TQorCategoryDetailForm*>(opened);
      if (dialog)
        for (QTreeWidgetItemIterator it(dialog->CategoryTreeView); *it; ++it)
          pages.push_back((*it)->text(0).toStdString());
      static_cast<QDialog*>(opened)->reject();
    });
    Trigger("QVEditUserPreferencesAction");
    ProcessEvents();
    EXPECT_EQ(pages, user.UserPreferences);
    SaveScreenshot(Main.get(), std::string("rights_walk_") + user.Name);
    Trigger("FileCloseAction");
  }
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// An administrator moves the logged-in clerk to the look-only group: the
// save ends the clerk's session; his next call tells him so in the words of
// the refusal and closes the database, and logged in again he is offered only
// what the look-only group may do.
TEST_F(QVRightsWalkTest, AClerkDemotedWhileLoggedInIsToldAtHisNextCallAndLogsInAgainToHisNewRights) {
  GivenUser("SECADMIN", "sy_admins");
  GrantPrivileges();
  db::Database administrator;
  db::testing::UseTestDatabase(administrator, DatabasePath);
  administrator.SetParam("user_name", "SECADMIN");
  administrator.Connect();
  TQorIbxAuthDataModule rights(administrator, "qv", [](db::Database&) { return std::unique_ptr<IServerAccounts>(); });
  rights.SaveAuthDefs();
  ASSERT_TRUE(OpenAs("TELLER"));
  ASSERT_TRUE(Enabled("FileMaintBackupAction"));
  rights.SetUserGroupsByUser("TELLER", TStringList{"TELLER=QV_PUBLIC"});
  rights.SaveAuthDefs();
  // His next call: the Tax Receipts screen, chosen with its key.
  const std::size_t firstMessage = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  ASSERT_EQ(Dialogs.Messages().size(), firstMessage + 1);
  EXPECT_EQ(Dialogs.Messages().back().Message, RightsChangedMessage);
  EXPECT_FALSE(Main->DatabaseConnected());
  ASSERT_TRUE(OpenAs("TELLER"));
  EXPECT_EQ(Tasks(), (std::vector<std::string>{"Overview", "Tax Bills", "Parcels", "Denials"}));
  for (const TReach& reach : Reaches) {
    const bool reached = reach.Command ? Enabled(reach.What) : TQORMainForm::ClassPermitted(reach.What);
    EXPECT_EQ(reached, reach.Public) << reach.What;
  }
  SaveScreenshot(Main.get(), "rights_walk_TELLER_demoted");
  Trigger("FileCloseAction");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A refusal of the database for want of a right, shown to the clerk, has the
// program read his rights again (in case their event never came); other
// errors do not.
TEST_F(QVRightsWalkTest, ARefusalForWantOfARightHasTheRightsReadAgain) {
  ASSERT_TRUE(OpenAs("TELLER"));
  int readAgain = 0;
  QorIbxAuthDataModule->SetOnRightsChanged([&] { ++readAgain; });
  const struct {
    const char* What;
    db::EDatabaseError::Details Details;
    bool ReadAgain;
  } cases[] = {
      {"rights changed", {.exceptionName = "E_RIGHTS_CHANGED"}, true},
      {"no permission", {.gdsCode = 335544352}, true},
      {"another exception", {.exceptionName = "E_WORK_LIST_KIND"}, false},
      {"an update conflict", {.gdsCode = 335544336}, false},
  };
  for (const auto& refusal : cases) {
    readAgain = 0;
    HandleApplicationException(db::EDatabaseError(refusal.What, refusal.Details));
    ProcessEvents();
    EXPECT_EQ(readAgain, refusal.ReadAgain ? 1 : 0) << refusal.What;
  }
  EXPECT_EQ(HandledErrors.size(), std::size(cases));
  HandledErrors.clear();
  Trigger("FileCloseAction");
}

// A clerk's own client prepares (the first of two phases) a hold of the
// receipt counter and a write, and goes: the transaction waits in limbo and
// Tax Receipts does not open. A security administrator opens the database
// through File Open; then the clerk logs in, Tax Receipts opens by its key,
// and the transaction left is gone: his log-in does not commit it, nor does
// a take-over of it.
TEST_F(QVRightsWalkTest, AnAdministratorsOpenRollsBackAClerksPreparedAndLeftTransaction) {
  GivenUser("SECADMIN", "sy_admins");
  GrantPrivileges();
  const auto asTeller = [this] {
    auto session = std::make_unique<db::Database>();
    db::testing::UseTestDatabase(*session, DatabasePath);
    session->SetParam("user_name", "TELLER");
    session->Connect();
    return session;
  };
  int64_t id = 0;
  {
    auto teller = asTeller();
    db::detail::Status status;
    Firebird::IAttachment* attachment = teller->Impl().Attachment();
    // Never released: a release would roll it back.
    Firebird::ITransaction* left = attachment->startTransaction(status.get(), 0, nullptr);
    status.Check();
    for (const std::string sql : {"execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-LEFT', 1)",
                                  "insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('TEST.LEFT', 'x')"}) {
      attachment->execute(status.get(), left, 0, sql.c_str(), 3, nullptr, nullptr, nullptr, nullptr);
      status.Check(sql);
    }
    const unsigned char items[] = {isc_info_tra_id, isc_info_end};
    unsigned char buffer[16] = {};
    left->getInfo(status.get(), sizeof items, items, sizeof buffer, buffer);
    status.Check();
    id = isc_portable_integer(buffer + 3, static_cast<short>(isc_portable_integer(buffer + 1, 2)));
    left->prepare(status.get(), 0, nullptr);
    status.Check();
    teller->Disconnect();
  }
  ASSERT_NE(id, 0);

  // Until then it keeps the clerk's Tax Receipts shut, in words naming who
  // ends it.
  ASSERT_TRUE(OpenAs("TELLER"));
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  EXPECT_EQ(dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm()), nullptr);
  ASSERT_EQ(HandledErrors.size(), 1u);
  EXPECT_NE(HandledErrors.front().find("A security administrator ends it by opening the database"), std::string::npos)
      << HandledErrors.front();
  HandledErrors.clear();
  Trigger("FileCloseAction");

  ASSERT_TRUE(OpenAs("SECADMIN"));
  Trigger("FileCloseAction");
  ASSERT_TRUE(OpenAs("TELLER"));
  const std::size_t firstMessage = Dialogs.Messages().size();
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F4);
  ProcessEvents();
  EXPECT_NE(dynamic_cast<TQVTaxReceiptForm*>(Main->HostedForm()), nullptr) << Main->HostedClassName();
  EXPECT_EQ(Dialogs.Messages().size(), firstMessage)
      << (Dialogs.Messages().size() > firstMessage ? Dialogs.Messages().back().Message : "");
  Trigger("FileCloseAction");

  std::string takenOver;
  try {
    takenOver = asTeller()->EndLimboTransaction(id, db::TransactionAction::Commit) ? "committed" : "";
  } catch (const std::exception& error) {
    takenOver = error.what();
  }
  EXPECT_NE(takenOver, "committed");
  EXPECT_EQ(Column("select count(*) from QV_SYSOPTIONS where OPTIONNAME = 'TEST.LEFT'").at(0), "0");
  EXPECT_NO_THROW(Execute({"execute procedure TAX_RECEIPT_NUMBERS.HOLD('WS-AFTER', 1)"})) << "the counter is free";
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
