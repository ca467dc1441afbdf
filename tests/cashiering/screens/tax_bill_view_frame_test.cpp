/*
 * Checks what the tax bill view frame shows for bills read from the test database. A test first
 * changes rows with SQL or posts a payment, then reads the bill through the store, hands it to the
 * frame and compares the texts and flags of its controls. The frame is not shown on screen in
 * these tests, so they ask whether a control was hidden rather than whether it is visible.
 */
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

#include "cashiering/screens/tax_bill_view_frame.h"
#include "data/storage/storage.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "ui/controls/read_only_buttons.h"

namespace {

std::string Text(const QLineEdit* edit) {
  return edit->text().toStdString();
}

class TaxBillViewFrameTest : public PayListTest {
 protected:
  TQVTaxBill& Bill(int id) {
    // The tests change rows with SQL behind the store's back, so its models are dropped before the
    // bill is read again.
    Store().ClearModels();
    auto* bill = dynamic_cast<TQVTaxBill*>(Store().TViewTaxbillsDenials_ByPK(id));
    // gtest's ASSERT macros need a function that returns void, so a missing bill or a wrong type
    // ends the test with an exception instead.
    if (!bill) throw std::runtime_error("bill not read as TQVTaxBill");
    return *bill;
  }
  // gtest builds a new fixture object for each test, so no test sees a frame that another one has
  // filled.
  TQVTaxBillViewFrame Frame;
};

TEST_F(TaxBillViewFrameTest, ABillsAmountsValuesAndCodesInItsThreeColumns) {
  // The update leaves the tax and the fee alone: $1,398.42 and $13.53 are the fixture's figures,
  // and together they make the $1,411.95 total.
  Commit(
      "update TAXBILLS set ASSESSED_CURRENT = 1234567, EQUALIZED_CURRENT = 166434, ASSESSED_SETTLEMENT = 999,"
      " HOMESTEADPERCENT_CURRENT = 100, HOMESTEADPERCENT_ORIGINAL = 12.5, DEFERREDYN = 'Y',"
      " SCHOOLDISTRICT = '33020', COMMENTS = 'Owner called.' where TAXBILLID = 1");
  Frame.resize(760, 480);
  Frame.DisplayData(Bill(1));
  struct Case {
    const QLineEdit* edit;
    const char* text;
  } cases[] = {
      {Frame.Current.edtTotalBill, "$1,411.95"},
      {Frame.Current.edtAdminFee, "$13.53"},
      {Frame.Current.edtTaxAmount, "$1,398.42"},
      {Frame.Settlement.edtTotalBill, "$1,411.95"},
      {Frame.Original.edtTaxAmount, "$1,398.42"},
      {Frame.edtPayments, "$0.00"},
      {Frame.edtYetDue, "$1,411.95"},
      {Frame.Current.edtAssessed, "$1,234,567"},
      {Frame.Current.edtEqualized, "$166,434"},
      {Frame.Current.edtTaxable, "$83,217"},
      {Frame.Settlement.edtAssessed, "$999"},
      {Frame.Current.edtExemptPercent, "100%"},
      {Frame.Original.edtExemptPercent, "12.5%"},
      {Frame.edtTaxUnit, "010"},
      {Frame.edtPropertyClass, "201"},
      {Frame.edtSchoolDistrict, "33020"},
      {Frame.edtLastReceiptNbr, ""},
      {Frame.edtLastDatePaid, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(Text(c.edit), c.text) << c.edit->objectName().toStdString();
  EXPECT_TRUE(Frame.chkDeferInterest->isChecked());
  EXPECT_EQ(Frame.memComments->toPlainText().toStdString(), "Owner called.");
  EXPECT_TRUE(Frame.lblLastPayment->isHidden()) << "no receipt number, no caption";
  EXPECT_TRUE(Frame.chkBankruptcy->isHidden()) << "bankruptcies are not tracked by default";
}

TEST_F(TaxBillViewFrameTest, APaymentShowsAsLastPaymentAndLowersWhatIsYetDue) {
  NewList(EncodeDate(2025, 2, 10));
  // A part payment: 1,411.95 less 400.00 leaves the 1,011.95 expected below. The amount has to be
  // set before CommitPayments writes the receipt.
  Add(2).SetTotalpayment(Money("400.00"));
  List->CommitPayments();
  Frame.DisplayData(Bill(2));
  EXPECT_EQ(Text(Frame.edtPayments), "$400.00");
  EXPECT_EQ(Text(Frame.edtYetDue), "$1,011.95");
  EXPECT_EQ(Text(Frame.edtLastReceiptNbr), "E0001041");
  EXPECT_EQ(Text(Frame.edtLastDatePaid), "02/10/2025");
  EXPECT_FALSE(Frame.lblLastPayment->isHidden());

  // The same frame showing a bill never paid hides the caption again.
  Frame.DisplayData(Bill(3));
  EXPECT_TRUE(Frame.lblLastPayment->isHidden());
  EXPECT_EQ(Text(Frame.edtLastReceiptNbr), "");
}

TEST_F(TaxBillViewFrameTest, ABillOnADelinquentRecordShowsWGBILLForWhatIsYetDue) {
  // Both rows go in with one statement; the second ties bill 1 to the delinquent record 7.
  Commit(
      "execute block as begin "
      "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, PROPERTYCLASS)"
      " values (7, '12-345-1', 2024, '2025-03-01', 0, '', '201'); "
      "insert into WGTAXBILLBASE (WGTAXBILLBASEID, DELINQUENTID, TAXBILLID, TAXPERIOD) values (1, 7, 1, 'W24'); end");
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.TBC.BILLINGTYPE', 'Y') "
      "matching (OPTIONNAME)");
  Commit("update TAXBILLS set JXBILLINGTYPE = 1 where TAXBILLID = 1");
  Frame.DisplayData(Bill(1));
  EXPECT_EQ(Text(Frame.edtYetDue), "WGBILL");
  EXPECT_EQ(Text(Frame.Current.edtTotalBill), "$1,411.95") << "the amounts still show";
  EXPECT_TRUE(Frame.chkBankruptcy->isChecked());
}

}  // namespace
