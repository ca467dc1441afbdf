#include <gtest/gtest.h>

#include <QComboBox>
#include <QListWidget>
#include <memory>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/tax_bill_quick_search_form.h"
#include "cashiering/screens/tax_bill_view_form.h"
#include "foundation/services/options/option_files.h"
#include "program/screens/qv_main_form_requests.h"
#include "qv_main_form_fixture.h"
#include "ui/widgets/forms/form_classes.h"

namespace {

// QV's window hosting the real Tax Bills screen, its quick search and the pay list.
class QVTaxBillsHandOverTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    // Other tests of the program stand stubs in for these classes.
    RegisterFormClass("TQVTaxBillViewForm", [] { return std::make_unique<TQVTaxBillViewForm>(); });
    RegisterFormClass(
        "TQVTaxReceiptBatchForm", [] { return std::make_unique<TQVTaxReceiptBatchForm>(); },
        &TQVTaxReceiptBatchForm::Permits);
    AppOptionsFile->WriteString("QVPrimaryTasks", "Task01", "Tax Bills&TQVTaxBillViewForm&F3&114");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Steps1", "Tax Bill&0");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Steps2", "Receipts&2");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Steps3", "Parcel&-1");
    AppOptionsFile->WriteString("TQVTaxBillViewForm", "Steps4", "Denials&-2");
    GivenUser("CLERK", "QV_ADMINS");
    GivenUser("VISITOR", "QV_PUBLIC");
    GrantPrivileges();
  }
};

TEST_F(QVTaxBillsHandOverTest, TheWindowHandsItselfItsQuickSearchAndTheParcelAndPeriodToTheScreen) {
  Main->show();
  ASSERT_TRUE(OpenAs("CLERK"));
  Main->SwitchToTaxBillViewFormWithPeriod("12-345-1", "W", "24");
  ProcessEvents();
  auto* bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  EXPECT_EQ(bills->GetVNSMainForm(), Main.get());
  auto* search = dynamic_cast<TQVTaxBillQuickSearchForm*>(bills->QuickSearchForm());
  ASSERT_NE(search, nullptr) << "the quick search the screen names stands beside it";
  EXPECT_EQ(search->RelatedForm(), bills);
  EXPECT_EQ(search->GetTaxPeriod(), "W24");
  EXPECT_EQ(bills->cbFilter->currentText().toStdString(), "All Bills");
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"Tax Bill", "Receipts", "Parcel", "Denials"}));

  // A view whose screen is not in the program yet says so.
  if (!FormClassRegistered("TVNSManagePAForm")) {
    Dialogs.QueueMessageAnswer(mrOk);
    Main->ViewClick(3);
    ASSERT_FALSE(Dialogs.Messages().empty());
    EXPECT_EQ(Dialogs.Messages().back().Caption, "Not Implemented");
    EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");
  }

  // Asked to show a bill that is not there, the screen stays as it is.
  PostToMainForm(FocusBillDetailRequest, 42);
  ProcessEvents();
  bills = dynamic_cast<TQVTaxBillViewForm*>(Main->HostedForm());
  ASSERT_NE(bills, nullptr);
  search = dynamic_cast<TQVTaxBillQuickSearchForm*>(bills->QuickSearchForm());
  ASSERT_NE(search, nullptr);

  // The pay list keeps the bills' quick search, which then fills its found bills.
  PostToMainForm(StartPayListRequest, 1);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr);
  EXPECT_EQ(payList->QuickSearchForm(), search);
  EXPECT_EQ(search->RelatedForm(), payList);
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());

  // Back on the bills, the file commands work again.
  PostToMainForm(StartPayListRequest, 2);
  ProcessEvents();
  EXPECT_EQ(Main->HostedClassName(), "TQVTaxBillViewForm");

  // A user who holds the public right only is not offered the receipts.
  Trigger("FileCloseAction");
  ASSERT_TRUE(OpenAs("VISITOR"));
  Main->LoadFormClassName("TQVTaxBillViewForm", false, false);
  EXPECT_EQ(Items("lbSteps"), (std::vector<std::string>{"Tax Bill", "Parcel", "Denials"}));
}

}  // namespace
