/*
 * Drives the payment distribution form through its public controls and click handlers, then checks
 * the form, the entry behind it and, for posted lists, the receipt tables. The fixture installs a
 * scripted dialog service in place of the real one, builds a payment list at a fixed date and
 * opens the form on the list's first entry. Tests queue an answer before an action that should
 * raise a message, then compare the last message recorded. List, form and dialog service are
 * shared by a test's steps, so the form has to go before its list is replaced or committed. Bill 1
 * owes 1,411.95 on 10 February 2025, and most expected amounts derive from that figure.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "cashiering/screens/levy_lines_model.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/payment_distribution_form.h"
#include "cashiering/screens/payment_header_frame.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "foundation/services/options/mavrel_ini_file.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/values/money_texts.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/latin1_text.h"

namespace {

// Adds to the pay-list fixture a form under test and a dialog service that records messages
// instead of showing them. The base fixture supplies the list, the bills and the database lookups.
class PaymentDistributionTest : public PayListTest {
 protected:
  // The base comes first, so the list support is ready before the service is swapped. The previous
  // service is kept for TearDown to put back.
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
  }
  // Undoes SetUp in reverse. The form is destroyed while its list and the scripted service still
  // exist, and the service is put back before Dialogs dies with the fixture.
  void TearDown() override {
    Form.reset();
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  // The form on bill 1 of a list of `mode` (bills 1 and 2 added).
  TQVTaxBillPaymentDistributionForm& Open(int mode, bool postMode = true) {
    // The form follows the entries of the list it was opened on: it goes first.
    Form.reset();
    // A fresh list for each call, so a test that loops over modes or amounts starts from unpaid
    // entries. References from an earlier Open, to the form or to an entry, are dead from here on.
    NewList(EncodeDate(2025, 2, 10), mode);
    Add(1);
    Add(2);
    Form = std::make_unique<TQVTaxBillPaymentDistributionForm>(*List, postMode);
    Form->DisplayData(*List->GetPayments(0));
    return *Form;
  }
  // The cast holds as long as the view is given the levy model itself; a proxy model between the
  // two would break it. Valid while Form is set.
  TLevyLinesModel& Grid() { return *static_cast<TLevyLinesModel*>(Form->cxgvTaxDetail->model()); }
  // Gives an empty text when nothing was said, so a missing message fails a comparison instead of
  // reading the back of an empty list.
  std::string LastMessage() const { return Dialogs.Messages().empty() ? "" : Dialogs.Messages().back().Message; }

  TScriptedDialogService Dialogs;
  std::unique_ptr<TQVTaxBillPaymentDistributionForm> Form;

 private:
  // The service found at SetUp, not owned here.
  IDialogService* FPrevious = nullptr;
};

// Walks the modes that change the form's layout, then shows that a batch mode lets the clerk look
// at the levy page without entering the levy edit state.
TEST_F(PaymentDistributionTest, LayoutByModeAndPostButton) {
  struct Case {
    int Mode;
    bool PostMode;
    bool OverUnder;
    bool PayInFull;
    const char* Post;
  };
  for (const Case& c : {Case{1, true, true, true, "P&ost Payment"}, Case{1, false, true, true, "&Save"},
                        Case{3, true, false, false, "P&ost Payment"}, Case{4, true, true, false, "P&ost Payment"}}) {
    auto& form = Open(c.Mode, c.PostMode);
    // The form is not shown in this test, so isVisible would be false for every control. isHidden
    // tells whether the control itself was hidden.
    EXPECT_EQ(!form.grpOverUnder->isHidden(), c.OverUnder) << c.Mode;
    EXPECT_EQ(!form.btnPayInFull->isHidden(), c.PayInFull) << c.Mode;
    EXPECT_EQ(form.btnPrintReceipt->text().toStdString(), c.Post) << c.Mode;
  }
  // In a batch mode the posting button on the levy page only goes back.
  auto& batch = Open(3);
  // The click changes the page but not the state: the tab is the levy page while State() stays
  // stSummary. Posting from there returns to the summary page.
  batch.LevyDistributionClick();
  EXPECT_EQ(batch.pcReceiptDetails->currentWidget(), batch.tsLevyDistribution);
  EXPECT_EQ(batch.State(), TQVTaxBillPaymentDistributionForm::stSummary) << "no levy edit in batch modes";
  batch.PostClick();
  EXPECT_EQ(batch.pcReceiptDetails->currentWidget(), batch.tsPaymentSummary);
  EXPECT_TRUE(batch.isVisible() || batch.result() == 0);
}

// Follows one levy edit from opening to saving: a cell above its balance is cut back, a lower one
// leaves a difference, closing is refused meanwhile, and Set Payment takes the smaller spread into
// the entry.
TEST_F(PaymentDistributionTest, LevyCellsAreKeptWithinTheirBaseBalance) {
  auto& form = Open(1);
  EXPECT_EQ(form.lbTotalTaxDue->text().toStdString(), "Tax+Admin Due is: $1,411.95");
  form.LevyDistributionClick();
  ASSERT_EQ(form.State(), TQVTaxBillPaymentDistributionForm::stLevyEdit);
  ASSERT_EQ(Grid().rowCount(), 4) << "the admin-fee line is not a grid row";
  // With nothing left to spread, Save is offered and Set Payment is not; a difference swaps the
  // two, as checked below.
  EXPECT_EQ(form.edtDifference->text().toStdString(), "$0.00");
  EXPECT_TRUE(form.btnSave->isEnabled());
  EXPECT_FALSE(form.btnSetPayment->isEnabled());
  Currency sum;
  // The four rows add up to 1,398.42. The remaining 13.53 of the 1,411.95 due is the admin fee,
  // which has no row in the grid.
  EXPECT_EQ(Grid().BasePayList(sum), "/101=375.50/104=45.00/102=898.76/103=79.16/");

  Dialogs.QueueMessageAnswer(mrOk);
  // 400.00 is more than the 375.50 owed on the first row, so the model warns and the cell ends at
  // 375.50. The answer is queued first because the message comes up inside setData.
  Grid().setData(Grid().index(0, TLevyLinesModel::BasePayColumn), QStringLiteral("400.00"), Qt::EditRole);
  EXPECT_EQ(LastMessage(), "Base payment cannot exceed base balance.");
  EXPECT_EQ(Grid().RowPay(0), Money("375.50")) << "the base balance, not the old value";

  // 375.50 - 300.00 leaves a difference of 75.50, and the base payment falls from 1,398.42 to
  // 1,322.92.
  Grid().setData(Grid().index(0, TLevyLinesModel::BasePayColumn), QStringLiteral("300.00"), Qt::EditRole);
  EXPECT_EQ(form.edtDifference->text().toStdString(), "$75.50");
  EXPECT_EQ(form.edtyourPay->text().toStdString(), "$1,322.92");
  EXPECT_FALSE(form.btnSave->isEnabled());
  EXPECT_TRUE(form.btnSetPayment->isEnabled());
  SaveScreenshot(&form, "distribution_levy_page");

  Dialogs.QueueMessageAnswer(mrOk);
  // The form is still in the levy edit state, so done() must refuse even an accepting close. The
  // edit survives the refusal, and the next step completes it.
  form.done(QDialog::Accepted);
  EXPECT_EQ(LastMessage(), "You cannot close this form while editing grid values.");

  // Set Payment ends the edit: the entry takes 1,322.92 as its base payment and is marked as
  // having a changed distribution.
  form.SetPaymentClick();
  EXPECT_EQ(form.State(), TQVTaxBillPaymentDistributionForm::stSummary);
  EXPECT_EQ(form.Entry()->GetBasePay(), Money("1322.92"));
  EXPECT_TRUE(form.Entry()->GetDistributionsModified());
}

TEST_F(PaymentDistributionTest, AFeeThatCannotBeRecalculatedBlocksTheSpread) {
  auto& form = Open(1);
  // The id is changed after Open, so the form has already displayed a good entry and the failure
  // comes when the levy page recalculates the admin fee. TaxBillID belongs to the derived entry
  // class, hence the cast.
  static_cast<TQVTaxReceiptPayment*>(form.Entry())->TaxBillID = 999999;
  Dialogs.QueueMessageAnswer(mrOk);
  form.LevyDistributionClick();
  EXPECT_EQ(LastMessage(), "Could not recalculate admin fee");
  // With no fee to add, neither button may take the spread, and the fee box stays empty rather
  // than showing a zero.
  EXPECT_FALSE(form.btnSave->isEnabled());
  EXPECT_FALSE(form.btnSetPayment->isEnabled());
  EXPECT_EQ(form.edtAdminFee->text().toStdString(), "");
}

TEST_F(PaymentDistributionTest, ClosingRefusesAnUnbalancedSpread) {
  auto& form = Open(1);
  // Shown so that the visibility check at the end can tell a refused close from a completed one.
  form.show();
  SaveScreenshot(&form, "distribution_summary_page");
  // Written straight into the entry, past the form's own edits, to leave a base tax total that no
  // longer agrees with the amount to pay.
  form.Entry()->Totaltaxpayment = Money("1");
  Dialogs.QueueMessageAnswer(mrOk);
  form.done(QDialog::Accepted);
  EXPECT_EQ(LastMessage(),
            "The Total Base Tax Pay must equal the Pay This Total.  Please adjust the distributions, or the Pay This "
            "Total");
  EXPECT_TRUE(form.isVisible());
}

// Enter in a money edit gives the amount to the entry first: a refused one
// keeps the form on the entry with the focus back in the edit, an accepted
// one lets the default button ("Next" on the first of two bills) act.
TEST_F(PaymentDistributionTest, EnterWithARefusedAmountLeavesTheDefaultButtonAlone) {
  struct Case {
    const char* Typed;
    bool Refused;
  };
  for (const Case& c : {Case{"1000", true}, Case{"1411.95", false}}) {
    auto& form = Open(1, false);
    // The window has to be active, since QApplication::focusWidget reports focus in the active
    // window alone.
    ShowActive(&form);
    ASSERT_TRUE(form.sbNext->isDefault());
    // Kept to compare after the key press. "Next" moves the form to bill 2, so a changed Entry()
    // shows that the default button acted; the list still holds the first entry.
    TTaxReceiptPayment* first = form.Entry();
    // The dialog service lives through both cases and its record keeps growing, so messages are
    // counted from here.
    const std::size_t before = Dialogs.Messages().size();
    form.edtAmountRcvd->setFocus();
    // Selecting all makes the typed text replace the formatted amount instead of being inserted
    // into it.
    form.edtAmountRcvd->selectAll();
    QTest::keyClicks(form.edtAmountRcvd, c.Typed);
    if (c.Refused) Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(form.edtAmountRcvd, Qt::Key_Return);
    EXPECT_EQ(Dialogs.Messages().size(), before + (c.Refused ? 1 : 0)) << c.Typed;
    EXPECT_EQ(form.Entry() == first, c.Refused) << c.Typed;
    // Both cases end at 1,411.95: the refused 1000 is set back to the amount due, and the accepted
    // amount equals it.
    EXPECT_EQ(first->GetAmountReceived(), Money("1411.95")) << c.Typed;
    if (!c.Refused) continue;
    EXPECT_NE(LastMessage().find("within $1.00"), std::string::npos) << LastMessage();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form.edtAmountRcvd);
    EXPECT_EQ(form.edtAmountRcvd->GetCurrencyValue(), Money("1411.95"));
  }
}

// On a bill that owes the county's fee where the county does not collect
// fees, the fee still shows, so the parts on screen add up to their totals.
TEST_F(PaymentDistributionTest, TheCountyFeeShowsWhereverItIsPartOfATotal) {
  struct Case {
    const char* Fee;
    bool Shown;
    const char* FeesCaption;
  };
  for (const Case& c : {Case{"0", false, "Admin, P & I"}, Case{"2.50", true, "Admin, P, I & C: "}}) {
    auto& form = Open(1);
    TTaxReceiptPayment& entry = *form.Entry();
    // Set directly on the entry, then the summary is refreshed by hand, because nothing tells the
    // form of the change. A fee of 0 hides the box and shortens the caption; 2.50 shows both.
    entry.Totalcollectfee = Money(c.Fee);
    form.UpdateBillSummary();
    EXPECT_EQ(!form.edtTotalCollectFee->isHidden(), c.Shown) << c.Fee;
    bool captioned = false;
    for (const QLabel* label : form.tsPaymentSummary->findChildren<QLabel*>())
      captioned = captioned || label->text() == QString::fromLatin1(c.FeesCaption);
    EXPECT_TRUE(captioned) << c.FeesCaption;
    // Adds up what the clerk can see. A fee counted in the total but hidden on screen would make
    // this sum fall short, by 2.50 in the second case.
    Currency shownParts;
    for (TQORCurrencyEdit* part :
         {form.edtTotalAdminFee, form.edtTotalPenalty, form.edtTotalInterest, form.edtTotalCollectFee})
      if (!part->isHidden()) shownParts += part->GetCurrencyValue();
    EXPECT_EQ(ToQString(CurToString(shownParts)), form.editTotalFees->text()) << c.Fee;

    // The batch frame is held to the same rule on the same list: its footer parts must add up to
    // its total due.
    TQVTaxReceiptBatchFrame frame;
    frame.LoadPayments(List.get());
    frame.UpdateBillSummary();
    EXPECT_EQ(!frame.pnlTotalCollectFee->isHidden(), c.Shown) << c.Fee;
    Currency footer;
    // A footer label carries its caption on the first line and the amount after the line break, so
    // the text past the first break is read as money.
    for (QLabel* part : {frame.pnlTotalTaxPay, frame.pnlTotalAdminPay, frame.pnlTotalPenaltyPay,
                         frame.pnlTotalInterestPay, frame.pnlTotalCollectFee})
      if (!part->isHidden()) footer += StringtoCurr(ToLatin1(part->text().section('\n', 1)));
    EXPECT_EQ(ToLatin1(frame.pnlTotalDuePay->text().section('\n', 1)), CurToString(footer)) << c.Fee;
  }
}

TEST_F(PaymentDistributionTest, AHandSetPenaltyLocksTheSpread) {
  // Builds its own list and form rather than calling Open, because the penalty must be changed
  // before the form displays the entry, and Open would start a new list.
  NewList(EncodeDate(2025, 2, 20));
  TQVTaxReceiptPayment& entry = Add(1);
  // Taking 1.00 off the penalty marks the entry as having custom totals, which the next line makes
  // sure of before the form is tried.
  entry.SetTotalpenalty(entry.Totalpenalty - Money("1.00"));
  ASSERT_TRUE(entry.GetCustomTotals());
  TQVTaxBillPaymentDistributionForm form(*List, true);
  form.DisplayData(*List->GetPayments(0));
  // Recalculation stays on offer while the levy page allows neither Save nor Set Payment.
  EXPECT_TRUE(form.btnPIARecalc->isEnabled());
  form.LevyDistributionClick();
  EXPECT_FALSE(form.btnSave->isEnabled());
  EXPECT_FALSE(form.btnSetPayment->isEnabled());
}

}  // namespace

namespace {

// Esc on the focused control of the modal form.
void PressEscape(QWidget* dialog) {
  // A key the focused control does not use passes on to its parent, as with a real key press.
  // Without a focused control the dialog itself receives it.
  QWidget* focused = dialog->focusWidget();
  QTest::keyClick(focused ? focused : dialog, Qt::Key_Escape);
}

// Leaving by Esc keeps the spread, changed or not, even though the run reports Rejected.
TEST_F(PaymentDistributionTest, EscOnTheLevyPagePaysOrSavesTheSpreadAndEndsTheRun) {
  struct Case {
    const char* Cell;  // the first row's base payment; none leaves the spread
    const char* BasePay;
  };
  // Lowering the first row from 375.50 to 300.00 takes 75.50 off 1,398.42 and gives 1,322.92. With
  // no cell changed the full 1,398.42 stands.
  const Case cases[] = {{"300.00", "1322.92"}, {nullptr, "1398.42"}};
  for (const Case& c : cases) {
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    QString pressed;
    // Registered before the form is opened, since the call that shows it does not return until the
    // form closes. The lambda runs while the form is up and ends it with Esc.
    OnNextModal([&c, &pressed](QWidget* dialog) {
      auto* form = static_cast<TQVTaxBillPaymentDistributionForm*>(dialog);
      auto* grid = static_cast<TLevyLinesModel*>(form->cxgvTaxDetail->model());
      if (c.Cell)
        grid->setData(grid->index(0, TLevyLinesModel::BasePayColumn), QString::fromLatin1(c.Cell), Qt::EditRole);
      // Notes the caption of the button that is enabled at that point. It serves the failure
      // messages alone.
      pressed = form->btnSetPayment->isEnabled() ? form->btnSetPayment->text() : form->btnSave->text();
      PressEscape(dialog);
    });
    EXPECT_EQ(ShowTaxLevyDistribForm(*List, 0, true), QDialog::Rejected) << pressed.toStdString();
    EXPECT_EQ(List->GetPayments(0)->GetBasePay(), Money(c.BasePay)) << pressed.toStdString();
    // Esc must neither warn about an edit in progress nor ask anything.
    EXPECT_TRUE(Dialogs.Messages().empty()) << LastMessage();
  }
}

// A malformed text typed over an amount the clerk gave, left by Tab or
// Enter, is refused in words: the amount stays in the box, the entry and the
// list, and a check so retyped posts as the check it was, never as $0.00.
TEST_F(PaymentDistributionTest, AMalformedTextOverAnAmountIsRefusedAndTheAmountStays) {
  auto& form = Open(1);
  ShowActive(&form);
  TQVTaxBillPaymentHeaderFrame& header = *form.frameTaxPaymentHeader;
  const auto type = [](TQORCurrencyEdit* edit, const char* text, Qt::Key leave) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QString::fromLatin1(text));
    QTest::keyClick(edit, leave);
    // Lets events posted by the key press run before the results are read.
    QTest::qWait(5);
  };
  // Sets the amounts the refusals must bring back: 100 to pay on the entry and a 50 check on the
  // list. The asserts stop the test if this ground is not there.
  type(form.edtPayThisTotal, "100", Qt::Key_Tab);
  type(header.edtCheckAmount, "50", Qt::Key_Tab);
  ASSERT_EQ(form.Entry()->Totalpayment, Money("100"));
  ASSERT_EQ(List->GetCheckAmount(), Money("50"));
  // Taken as found rather than written out, since the test needs them unchanged, whatever they
  // are.
  const Currency received = List->GetTotalAmountReceived(), cash = List->GetCashAmount();
  const struct {
    TQORCurrencyEdit* edit;
    const char* typed;
    Qt::Key leave;
  } cases[] = {{form.edtPayThisTotal, "12.5%", Qt::Key_Tab}, {form.edtPayThisTotal, "4.75%", Qt::Key_Return},
               {form.edtPayThisTotal, "50%", Qt::Key_Tab},   {form.edtPayThisTotal, "abc", Qt::Key_Tab},
               {header.edtCheckAmount, "1e3", Qt::Key_Tab},  {header.edtCheckAmount, "7,5", Qt::Key_Return},
               {header.edtCheckAmount, "12a34", Qt::Key_Tab}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    const std::size_t before = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    type(c.edit, c.typed, c.leave);
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(LastMessage(), InvalidDollarAmountMessage(c.typed));
    EXPECT_EQ(QApplication::focusWidget(), c.edit) << "the focus stays in the box";
    // The box returns to the formatted amount, not to the bad text or to an empty box.
    EXPECT_EQ(c.edit->Text(), c.edit == form.edtPayThisTotal ? "$100.00" : "$50.00");
    EXPECT_EQ(form.Entry()->Totalpayment, Money("100"));
    EXPECT_EQ(List->GetCheckAmount(), Money("50"));
    EXPECT_EQ(List->GetTotalAmountReceived(), received);
    EXPECT_EQ(List->GetCashAmount(), cash);
  }
  // The form goes first because it follows the entries that the commit posts.
  Form.reset();
  List->CommitPayments();
  EXPECT_EQ(Lookup("select cast(CHECKAMOUNT as numeric(18,2)) || '' from TAXRECEIPTCHECKS"), "50.00");
}

// After the return date the admin-fee line bears the county's interest
// whatever the unit's "Interest on Admin Fee" says; a change of the county
// fee typed on the form keeps every line's charges and posts.
TEST_F(PaymentDistributionTest, ACollectionFeeChangeAfterSettlementIsTakenWithTheFeeInterestFlagOff) {
  // The first case posts bill 1, so the second takes bill 2 and the lookup by bill finds that
  // case's receipt.
  const struct {
    const char* flag;
    int bill;
  } cases[] = {{"N", 1}, {"Y", 2}};
  for (const auto& [flag, bill] : cases) {
    SCOPED_TRACE(flag);
    // The flag is stored before the entry is added, so the charges are worked out under it.
    Commit(std::string("update TAXUNITCONTROL set INTERESTONADMINFEEYN = '") + flag + "'");
    Form.reset();
    NewList(EncodeDate(2025, 3, 5));
    TQVTaxReceiptPayment& entry = Add(bill);
    ASSERT_EQ(entry.Totalcollectfee, Money("56.48"));
    ASSERT_EQ(entry.Totalpayment, Money("1482.56"));
    // A text of every line's charges before the change, compared afterwards to show that the new
    // fee moved nothing else.
    const std::string lines = entry.Details().GetPaymentDetailsText();
    Form = std::make_unique<TQVTaxBillPaymentDistributionForm>(*List, true);
    Form->DisplayData(*List->GetPayments(0));
    ShowActive(Form.get());
    ASSERT_TRUE(Form->edtTotalCollectFee->isEnabled());
    Form->edtTotalCollectFee->setFocus();
    Form->edtTotalCollectFee->selectAll();
    QTest::keyClicks(Form->edtTotalCollectFee, QStringLiteral("50.00"));
    QTest::keyClick(Form->edtTotalCollectFee, Qt::Key_Tab);
    QTest::qWait(5);
    EXPECT_TRUE(Dialogs.Messages().empty()) << LastMessage();
    EXPECT_EQ(entry.Totalcollectfee, Money("50.00"));
    // 1,482.56 - 56.48 + 50.00 = 1,476.08: the total moves by the change in the fee and by nothing
    // more.
    EXPECT_EQ(entry.Totalpayment, Money("1476.08"));
    EXPECT_EQ(entry.Details().GetPaymentDetailsText(), lines) << "every line keeps its penalty and interest";
    Form.reset();
    List->CommitPayments();
    // The posted receipt splits the same way: 1,476.08 less the 50.00 fee and 14.13 interest
    // leaves 1,411.95.
    EXPECT_EQ(Lookup("select cast(COLLECTFEEPAID as numeric(18,2)) || '/' || cast(INTERESTPAID as numeric(18,2)) "
                     "from QV_JXTAXRECEIPTS where TAXBILLID = " +
                     std::to_string(bill)),
              "50.00/14.13");
  }
}

TEST_F(PaymentDistributionTest, AMethodWithoutCashAsksForAReferenceOnTheForm) {
  auto& form = Open(1);
  form.show();
  QComboBox* methods = form.frameTaxPaymentHeader->cbpaymentType;
  // Matched by how the item starts, since the item texts begin with the method's code. The change
  // of index must reach the header frame inside the form, which then hides the cash box.
  methods->setCurrentIndex(methods->findText(QStringLiteral("CHK"), Qt::MatchStartsWith));
  EXPECT_EQ(form.frameTaxPaymentHeader->lblCheckNumber->text().toStdString(), "Reference:");
  EXPECT_TRUE(form.frameTaxPaymentHeader->edtTotalCash->isHidden());
}

// Typed by the keys as a clerk types them: an over-payment taken, then an
// under-payment refused, which puts the amount received back to the amount
// due. The box shows what the rules hold, and leaving it changes nothing.
TEST_F(PaymentDistributionTest, AfterARefusedAmountTheBoxShowsTheAmountTheRulesHold) {
  auto& form = Open(1, false);
  ShowActive(&form);
  TTaxReceiptPayment* entry = form.Entry();
  const auto type = [&](const char* typed, Qt::Key key) {
    form.edtAmountRcvd->setFocus();
    form.edtAmountRcvd->selectAll();
    QTest::keyClicks(form.edtAmountRcvd, typed);
    QTest::keyClick(form.edtAmountRcvd, key);
    QApplication::processEvents();
  };
  // 1415 is 3.05 over the 1,411.95 due and is taken. It gives the refusal below a value other than
  // the amount due to reset from.
  type("1415", Qt::Key_Tab);
  ASSERT_EQ(entry->GetAmountReceived(), Money("1415"));
  const size_t before = Dialogs.Messages().size();
  Dialogs.QueueMessageAnswer(mrOk);
  // 1000 is 411.95 short, so it is refused. The amount goes to the 1,411.95 due, not back to the
  // 1415 accepted before.
  type("1000", Qt::Key_Return);
  ASSERT_EQ(Dialogs.Messages().size(), before + 1);
  EXPECT_EQ(entry->GetAmountReceived(), Money("1411.95")) << "the refusal resets the amount received";
  EXPECT_EQ(form.edtAmountRcvd->GetCurrencyValue(), Money("1411.95")) << "the box says so";
  // Leaving the box a second time, with nothing typed, must not apply or refuse anything again;
  // the message count stays the same.
  QTest::keyClick(form.edtAmountRcvd, Qt::Key_Tab);
  QApplication::processEvents();
  EXPECT_EQ(entry->GetAmountReceived(), Money("1411.95")) << "leaving the box applies nothing else";
  EXPECT_EQ(Dialogs.Messages().size(), before + 1);
}

// The tenders typed in the order the clerk holds them: a check of 1,000.00,
// then 600.00 cash. The check stays as typed; the amount received follows
// and the over-payment shows.
TEST_F(PaymentDistributionTest, TheTendersTypedStandAndTheAmountReceivedFollows) {
  auto& form = Open(1, false);
  ShowActive(&form);
  TQVTaxBillPaymentHeaderFrame* header = form.frameTaxPaymentHeader;
  const auto type = [](TQORCurrencyEdit* box, const char* typed) {
    box->setFocus();
    box->selectAll();
    QTest::keyClicks(box, typed);
    QTest::keyClick(box, Qt::Key_Tab);
    QApplication::processEvents();
  };
  // The order matters: the cash typed second must add to the check, not reduce it. 1,000.00 +
  // 600.00 gives 1,600.00 received, 188.05 over the 1,411.95 due.
  type(header->edtCheckAmount, "1000");
  type(header->edtTotalCash, "600");
  const TTaxReceiptPayment& entry = *form.Entry();
  EXPECT_EQ(entry.GetCheckAmount(), Money("1000"));
  EXPECT_EQ(entry.GetCashAmount(), Money("600"));
  EXPECT_EQ(form.edtAmountRcvd->GetCurrencyValue(), Money("1600"));
  EXPECT_EQ(header->edtCheckAmount->GetCurrencyValue(), Money("1000"));
  EXPECT_EQ(ToLatin1(form.edtOverUnderAmount->text()), "$188.05");
  EXPECT_TRUE(Dialogs.Messages().empty()) << LastMessage();

  // Pay In Full resets the amount received to the amount due: the cash typed
  // moves, and the clerk is told.
  Dialogs.QueueMessageAnswer(mrOk);
  // The amount received drops to 1,411.95. The check stays at 1,000.00, so the cash gives way and
  // becomes 411.95.
  QTest::mouseClick(form.btnPayInFull, Qt::LeftButton);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(LastMessage(), "Parcel #12-345-1: the cash typed, $600.00, is now $411.95.");
  EXPECT_EQ(Dialogs.Messages().back().DialogType, mtInformation);
  EXPECT_EQ(entry.GetCheckAmount(), Money("1000"));
}

}  // namespace
