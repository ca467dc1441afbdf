// Every command of QV that changes the tax database, as a member of each of
// the program's groups finds it on the shipped task definitions: a menu
// command, a task, a tool of a task's screen, or a button of a screen. The
// administrators and the staff reach what their rights allow; the public
// reaches none of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "cashiering/screens/tax_bill_list_view_form.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/business_rollup_form.h"
#include "framework/screens/tool_window_host.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/worked_example.h"
#include "support/framework/screens/ui_test_support.h"

namespace {

enum class TPlace { Menu, Task, Tool, Button };

struct TWritingCommand {
  TPlace Place;
  // A menu command's action, a task's or tool's caption, or a button's name.
  const char* Name;
  // The task screen that holds the tool or button.
  const char* Screen;
  bool Admins;
  bool Staff;
  bool Public;
};

constexpr TPlace Menu = TPlace::Menu, Task = TPlace::Task, Tool = TPlace::Tool, Button = TPlace::Button;
constexpr const char* TaxBills = "TQVTaxBillViewForm";
constexpr const char* Denials = "TVNSManagePAForm";

const TWritingCommand WritingCommands[] = {
    // The menus: imports, exports that mark what they wrote, upkeep.
    {Menu, "QVFileLoadCountyTaxRollsAction", "", true, false, false},
    {Menu, "QVFileLoadPartialTaxRollAction", "", false, false, false},   // its dialog is still to come
    {Menu, "QVFileLoadSettlementFilesAction", "", false, false, false},  // so is this one
    {Menu, "QVFileImportTIFAAction", "", true, false, false},
    {Menu, "QVFileCreateTaxSettlementAction", "", true, false, false},
    {Menu, "QVFileExportNameChangesAction", "", true, false, false},
    {Menu, "QVFileGLTransactionsExportAction", "", true, false, false},
    {Menu, "QVEditSystemPreferencesAction", "", true, false, false},
    {Menu, "FileMaintRunSQLScriptAction", "", false, false, false},
    {Menu, "FileMaintRestoreAction", "", false, false, false},
    {Menu, "FileAdminSystemEventEntriesAction", "", true, true, false},
    {Menu, "QVFileOptimizeDatabaseAction", "", true, true, false},
    // The tasks whose screens write.
    {Task, "Pay List", "", true, true, false},
    {Task, "Tax Roll Setup", "", true, false, false},
    // The tools of the screens.
    {Tool, "New Tax Bill", TaxBills, true, true, false},
    {Tool, "Post E-Payments", TaxBills, true, true, false},
    {Tool, "Create/Clone a Tax Period", TaxBills, true, false, false},
    {Tool, "PILT Tax Bill Adjustments", TaxBills, true, false, false},
    {Tool, "Manage Tax Bill Flags", TaxBills, true, false, false},
    {Tool, "Post E-Payments", "TQVTaxReceiptForm", true, true, false},
    {Tool, "Load Tax Roll Data", "TQVTaxRollSetUpForm", true, false, false},
    {Tool, "Backup/Restore Data", "TVNSOverviewForm", true, true, false},
    // The buttons of the Tax Bills screen, over a bill that is due.
    {Button, "btnNewBill", TaxBills, true, true, false},
    {Button, "btnEdit", TaxBills, true, true, false},
    {Button, "btnSplit", TaxBills, true, true, false},
    {Button, "btnRenzones", TaxBills, true, true, false},
    {Button, "btnPay", TaxBills, true, true, false},
    {Button, "btnStartPayList", TaxBills, true, true, false},
    {Button, "btnPILTPayList", TaxBills, true, true, false},
    // The Denials screen raises denial bills (editing one asks the same right).
    {Button, "btnNew", Denials, true, true, false},
};

class QVWriteCommandsRightsTest : public QVMainFormTest {
 protected:
  void PrepareDatabase() override {
    // A bill of W24 that is due, with its parcel.
    OnTestDatabase([](db::Database& database) { AddWorkedExample(database, 1); });
    GivenPayListTables();
    GivenParcelsOfTheBills();
    GivenUser("BOSS", "QV_ADMINS");
    GivenUser("TELLER", "QV_STAFF");
    GivenUser("VISITOR", "QV_PUBLIC");
    GrantPrivileges();
  }
  void SetUp() override {
    QVMainFormTest::SetUp();
    LoadAsQVStartsUp();
    ShowMainAsAtStartUp(1280, 720);
  }

  // Opens the task of the screen; false when the user has no such task.
  bool OpenTask(const std::string& className) {
    for (std::size_t i = 0; i < Main->Tasks().size(); ++i)
      if (Main->Tasks()[i].ClassName == className) {
        Main->TaskClick(static_cast<int>(i));
        ProcessEvents();
        return Main->HostedClassName() == className;
      }
    return false;
  }
  bool HasTask(const std::string& caption) const { return IndexOfCaption(Main->Tasks(), caption) >= 0; }
  bool HasTool(const std::string& screen, const std::string& caption) {
    return OpenTask(screen) && IndexOfCaption(Main->RelatedItems().Tools, caption) >= 0;
  }
  // The button enabled on the screen with its first row shown.
  bool ButtonEnabled(const std::string& screen, const std::string& button) {
    if (!OpenTask(screen)) return false;
    auto* form = dynamic_cast<TQORBusinessRollupForm*>(Main->HostedForm());
    if (form == nullptr) return false;
    form->SetFilter("1=1");
    form->SelectListViewItemByIndex(0);
    form->ListDblClick();
    ProcessEvents();
    auto* found = Main->HostedForm()->findChild<QPushButton*>(QString::fromLatin1(button.c_str()));
    EXPECT_NE(found, nullptr) << screen << " has no " << button;
    return found != nullptr && found->isEnabled();
  }
  bool Reached(const TWritingCommand& command) {
    switch (command.Place) {
      case TPlace::Menu:
        return Enabled(command.Name);
      case TPlace::Task:
        return HasTask(command.Name);
      case TPlace::Tool:
        return HasTool(command.Screen, command.Name);
      case TPlace::Button:
        return ButtonEnabled(command.Screen, command.Name);
    }
    return false;
  }
};

TEST_F(QVWriteCommandsRightsTest, EachGroupReachesTheWritingCommandsOfItsRightsAndThePublicNone) {
  struct TMember {
    const char* User;
    bool TWritingCommand::*Expected;
  };
  for (const TMember& member : {TMember{"BOSS", &TWritingCommand::Admins}, TMember{"TELLER", &TWritingCommand::Staff},
                                TMember{"VISITOR", &TWritingCommand::Public}}) {
    SCOPED_TRACE(member.User);
    ASSERT_TRUE(OpenAs(member.User));
    for (const TWritingCommand& command : WritingCommands)
      EXPECT_EQ(Reached(command), command.*member.Expected) << command.Screen << " " << command.Name;
    Trigger("FileCloseAction");
  }
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A visitor finds a bill on the Tax Bills screen: its New Tax Bill is greyed
// with Edit, Split and Pay, and no tool raises one.
TEST_F(QVWriteCommandsRightsTest, AVisitorOnTheTaxBillsScreenCannotRaiseATaxBill) {
  ASSERT_TRUE(OpenAs("VISITOR"));
  ASSERT_TRUE(OpenTask(TaxBills));
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  bills->SetFilter("1=1");
  bills->SelectListViewItemByIndex(0);
  bills->ListDblClick();
  ProcessEvents();
  ASSERT_NE(bills->GetSelectedTaxBill(), nullptr) << "the visitor sees the bill";
  for (QPushButton* button : {bills->btnNewBill, bills->btnEdit, bills->btnSplit, bills->btnPay})
    EXPECT_FALSE(button->isEnabled()) << button->objectName().toStdString();
  for (const TQVRelatedItem& tool : Main->RelatedItems().Tools) EXPECT_NE(tool.Value, "TQVTaxBillNewForm");
  SaveScreenshot(Main.get(), "tax_bills_for_the_public");
  EXPECT_EQ(Column("select count(*) from TAXBILLS").front(), "1");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

// A teller of the staff alone takes the bill's cash at the pay list: the
// database takes the receipt and the bill's payment as the teller's.
TEST_F(QVWriteCommandsRightsTest, ATellerOfTheStaffPostsAPaymentAtThePayList) {
  ASSERT_TRUE(OpenAs("TELLER"));
  Storage()->SetTestDate(EncodeDate(2025, 2, 10));
  ProgramPayList()->SetPayoffDate(EncodeDate(2025, 2, 10));
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F9);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr);
  payList->edtParcelNumber->setFocus();
  QTest::keyClicks(payList->edtParcelNumber, "123451");
  OnNextModal([](QWidget* prompt) { prompt->findChild<QPushButton*>("OkButton")->click(); });
  QTest::keyClick(payList->edtParcelNumber, Qt::Key_Return);
  ProcessEvents();
  ASSERT_EQ(payList->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1);
  OnNextModal([](QWidget* details) {
    OnNextModal([](QWidget* confirmation) {
      static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  payList->btnContinueTaxBillPay->click();
  ProcessEvents();
  EXPECT_EQ(Column("select LASTEDITUSER || ' ' || cast(AMOUNTRECEIVED as numeric(18,2)) from QV_JXTAXRECEIPTS"),
            std::vector<std::string>{"TELLER 1411.95"});
  EXPECT_NE(Column("select count(*) from TAXBILLDETAILS where PAID_CURRENT > 0 and LASTEDITUSER = 'TELLER'").front(),
            "0");
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
