// A denial bill as a clerk raises and collects it in QV: the task "Denials",
// "New Denial" through the wizard, then the bill paid at the counter.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <string>

#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/screens/list_view.h"
#include "framework/screens/tool_window_host.h"
#include "qv_main_form_fixture.h"
#include "support/data/procedures/denial_example.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxperiods/screens/denial_wizard_steps.h"
#include "taxperiods/screens/denial_bills_form.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxperiods/screens/payoff_calculator_form.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/sys_options_table.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/mask_edit.h"

namespace {

// The denial example's W20 bill of owner 123 on parcel 55-000-1, a clerk of the staff.
class QVDenialsWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    // The owner is set up from both sides: bill 20 points at contact 123 here, and the
    // PARCELCONTACTS row below ties the same contact to parcel 55-000-1 as OWNER.
    Execute({DenialExampleSetupSql(),
             "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, ISSECUREYN) values "
             "(123, 'OWEN', 'ALICE', 'OWEN ALICE', 'N')",
             "update TAXBILLS set OWNERCONTACTID = 123, OWNERSORTNAME = 'OWEN ALICE' where TAXBILLID = 20"});
    GivenPayListTables();
    GivenParcelsOfTheBills();
    Execute(
        {"insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values "
         "(0, '55-000-1', 'OWNER', 123, '')"});
    GivenUser("CLERK", "QV_ADMINS");
    // GivenUser names QV_ADMINS as the clerk's group; this row adds QV_STAFF to it.
    Execute({"insert into sy_ath_groups_users (group_code, user_code) values ('QV_STAFF', 'CLERK')"});
    GrantPrivileges();
    // The pay list is reached through a free function, not the fixture, so its holder is emptied
    // before the main window is shown. The test can use it again only once something has filled
    // the holder.
    ProgramPayList().reset();
    ShowMainAsAtStartUp(1280, 800);
  }
  // Looks the task up by caption, so the list may be reordered freely, and pumps events so that
  // the new screen is in place before HostedForm is read.
  void TaskClick(const char* caption) {
    Main->TaskClick(IndexOfCaption(Main->Tasks(), caption));
    ProcessEvents();
  }
};

TEST_F(QVDenialsWalkTest, AClerkRaisesADenialBillFromTheDenialsTaskAndPaysItAtTheCounter) {
  ASSERT_TRUE(OpenAs("CLERK"));
  Storage()->SetTestDate(EncodeDate(2022, 6, 20));
  TaskClick("Denials");
  auto* denials = dynamic_cast<TVNSManagePAForm*>(Main->HostedForm());
  ASSERT_NE(denials, nullptr);
  EXPECT_EQ(denials->List().GetItemCount(), 0);

  bool raised = false;
  // Handlers for modal dialogs are armed before the click that opens them, because that click does
  // not return until the dialog closes.
  OnNextModal([&raised](QWidget* dialog) {
    auto* wizard = dynamic_cast<TVNSManagePANewDenialForm*>(dialog);
    if (wizard == nullptr) return;
    FillExampleGeneralPage(*wizard);
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    QTest::mouseClick(wizard->NextButton, Qt::LeftButton);
    wizard->FormFinishActionExecute();
    // A finish that goes through hides the wizard. If it is still visible the bill was refused,
    // and cancelling closes it so that the click on New can return and the test can fail with the
    // handled error.
    raised = !wizard->isVisible();
    if (!raised) wizard->FormCancelActionExecute();
  });
  QTest::mouseClick(denials->btnNew, Qt::LeftButton);
  ProcessEvents();
  ASSERT_TRUE(raised) << (HandledErrors.empty() ? "" : HandledErrors.front());
  ASSERT_EQ(denials->List().GetItemCount(), 1) << "the new bill is listed";
  // Tax 1,800.00 plus the fee of 18.00; penalty and interest are not part of the listed amount.
  EXPECT_EQ(denials->ListView()->topLevelItem(0)->text(2).toStdString(), "$1,818.00");
  QApplication::processEvents();
  SaveScreenshot(Main.get(), "qv_denial_raised");

  // The counter on 2022-07-01: parcel 55-000-1 for period D22, paid in full.
  Storage()->SetTestDate(EncodeDate(2022, 7, 1));
  gCachedSysOptionsTable.SysOptionsTableChanged();

  // The Denials screen's tool works the selected bill's payoff out first.
  denials->SelectListViewItemByIndex(0);
  // The frame pointer serves only as a sign that the calculator was opened. The texts are copied
  // inside the handler, so nothing is read from the form after it closes.
  TQVEstimateCalcToolFrame* calculated = nullptr;
  std::string payoff, penaltyCaption;
  OnNextModal([&](QWidget* tool) {
    auto* calculator = dynamic_cast<TQVEstimateCalcToolForm*>(tool);
    if (calculator == nullptr) return;
    calculated = calculator->Frame;
    payoff = calculated->Columns[0].edtPayment->text().toStdString();
    penaltyCaption = calculated->lblPenalty->text().toStdString();
    // This has to be asked while the tool is open: a widget in a closed window is never visible,
    // so a later check would pass whatever the tool had shown.
    EXPECT_FALSE(calculated->Columns[0].edtNbrMonths->isVisible()) << "no month counts for a denial bill";
    SaveScreenshot(calculator, "qv_payoff_calculator_denial");
    calculator->btnClose->click();
  });
  Main->ToolClick(IndexOfCaption(Main->RelatedItems().Tools, "Payoff Calculator"));
  ProcessEvents();
  ASSERT_NE(calculated, nullptr) << (HandledErrors.empty() ? "" : HandledErrors.front());
  // The listed 1,818.00 plus penalty 54.00 and interest 382.50 makes 2,254.50, the amount the
  // receipt must show at the end.
  EXPECT_EQ(payoff, "$2,254.50") << "what the counter takes below";
  EXPECT_EQ(penaltyCaption, "Penalty:  +");

  ProgramPayList()->SetPayoffDate(EncodeDate(2022, 7, 1));
  Main->lbTasks->setFocus();
  QTest::keyClick(Main->lbTasks, Qt::Key_F9);
  ProcessEvents();
  auto* payList = dynamic_cast<TQVTaxReceiptBatchForm*>(Main->HostedForm());
  ASSERT_NE(payList, nullptr);
  payList->edtParcelNumber->setFocus();
  // Only the digits are typed; the parcel meant is 55-000-1.
  QTest::keyClicks(payList->edtParcelNumber, "550001");
  // The parcel also has its W20 bill, so the prompt is answered with season D and year 22 to reach
  // D22. Like the others, this handler must be armed before the Return key is sent.
  OnNextModal([](QWidget* prompt) {
    auto* season = prompt->findChild<QComboBox*>("cbSeason");
    auto* year = prompt->findChild<QComboBox*>("cbYear");
    season->setCurrentIndex(season->findText(QStringLiteral("D"), Qt::MatchStartsWith));
    year->setCurrentIndex(year->findText(QStringLiteral("22"), Qt::MatchStartsWith));
    prompt->findChild<QPushButton*>("OkButton")->click();
  });
  QTest::keyClick(payList->edtParcelNumber, Qt::Key_Return);
  ProcessEvents();
  ASSERT_EQ(payList->framePayList->lvTaxBillBatchListView->topLevelItemCount(), 1)
      << (HandledErrors.empty() ? "" : HandledErrors.back());
  // The confirmation opens while the print button's click is still running, so its handler is
  // armed inside the first one, just before that click. The static casts rely on the dialogs
  // coming in this order.
  OnNextModal([](QWidget* details) {
    OnNextModal([](QWidget* confirmation) {
      static_cast<TQVTaxReceiptConfirmationForm*>(confirmation)->frameConfirmations->btnClose->click();
    });
    static_cast<TQVTaxBillPaymentDistributionForm*>(details)->btnPrintReceipt->click();
  });
  payList->btnContinueTaxBillPay->click();
  ProcessEvents();
  // Comparing with a list of one also proves that a single receipt was written. The inner cast
  // fixes two decimals, so the text compares exactly.
  EXPECT_EQ(Column("select cast(cast(AMOUNTRECEIVED as numeric(18,2)) as varchar(20)) from QV_JXTAXRECEIPTS"),
            std::vector<std::string>{"2254.50"})
      << "tax 1,800.00, penalty 54.00, interest 382.50 and the fee 18.00";
  // Summed over the lines of D22 alone, since the parcel's W20 bill lies outside this payment.
  EXPECT_EQ(Column("select cast(cast(sum(LEVY_CURRENT - PAID_CURRENT) as numeric(18,2)) as varchar(20)) "
                   "from TAXBILLDETAILS where TAXPERIOD = 'D22'"),
            std::vector<std::string>{"0.00"});
  EXPECT_TRUE(HandledErrors.empty()) << (HandledErrors.empty() ? "" : HandledErrors.front());
}

}  // namespace
