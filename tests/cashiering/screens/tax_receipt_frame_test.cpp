/*
 * Checks how a posted tax receipt is turned into what the cashier reads: first the plain functions
 * that pick the over/under amount, add levies up by authority and format millage, then the Qt
 * frame that shows the results. The frame tests post a payment through the pay list, change
 * columns of the stored receipt by SQL, read it back from the store and hand it to the frame. The
 * levy and authority lists take a second call, DisplayPaymentLevyInfo, after DisplayData.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTreeWidget>

#include "cashiering/screens/tax_receipt_amounts.h"
#include "cashiering/screens/tax_receipt_frame.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "ui/controls/currency_edits.h"

namespace {

Currency ReceiptMoney(const char* text) {
  return Currency::Parse(text);
}

TEST(TaxReceiptAmounts, TheOverUnderFieldShowsTheFirstAmountThatIsSet) {
  struct Case {
    const char* change;
    const char* overpayment;
    const char* adjustment;
    const char* caption;
    const char* amount;
  };
  // Order decides, not size: change, then overpayment, then adjustment, and the first that is not
  // 0 gives both caption and amount. An adjustment is shown with its sign turned, so -2.00 reads
  // as Over 2.00 and 1.50 as Under -1.50. With nothing set the field falls back to the Under
  // caption and 0.
  const Case cases[] = {
      {"5.00", "3.00", "-2.00", "Counter Change:", "5.00"},
      {"0", "3.00", "-2.00", "Refund Due:", "3.00"},
      {"0", "0", "-2.00", "Over Adjustment:", "2.00"},
      {"0", "0", "1.50", "Under Adjustment:", "-1.50"},
      {"0", "0", "0", "Under Adjustment:", "0"},
  };
  for (const Case& c : cases) {
    const TTaxReceiptOverUnder field =
        TaxReceiptOverUnder(ReceiptMoney(c.change), ReceiptMoney(c.overpayment), ReceiptMoney(c.adjustment));
    EXPECT_EQ(field.Caption, c.caption) << c.caption;
    EXPECT_EQ(field.Amount, ReceiptMoney(c.amount)) << c.caption;
  }
}

TEST(TaxReceiptAmounts, LeviesOfOneTaxingUnitMakeOneRow) {
  TQvRcptGetdetailResultSet lines;
  const auto add = [&](const char* authority, const char* levy, const char* paid) {
    TQvRcptGetdetailResult* line = lines.Add();
    line->PAYDTLAUTHORITYCODE = authority;
    line->PAYDTLLEVY_CURRENT = ReceiptMoney(levy);
    line->PAYDTLPAYMENT = ReceiptMoney(paid);
  };
  // Rows keep the order in which an authority first appears, so SCHOOL stays ahead of COUNTY, and
  // its later line is added to its first row: 250.00 + 40.10 = 290.10. The totals run over the
  // three lines: 590.10 paid, and 500.00 + 300.00 + 100.00 = 900.00 levied.
  add("SCHOOL", "500.00", "250.00");
  add("COUNTY", "300.00", "300.00");
  add("SCHOOL", "100.00", "40.10");
  const TTaxReceiptDistribution distribution = TaxReceiptDistribution(lines);
  ASSERT_EQ(distribution.Authorities.size(), 2u);
  EXPECT_EQ(distribution.Authorities[0].AuthorityCode, "SCHOOL");
  EXPECT_EQ(distribution.Authorities[0].Paid, ReceiptMoney("290.10"));
  EXPECT_EQ(distribution.Authorities[1].AuthorityCode, "COUNTY");
  EXPECT_EQ(distribution.TotalPaid, ReceiptMoney("590.10"));
  EXPECT_EQ(distribution.TotalLevy, ReceiptMoney("900.00"));

  // A rate of 0 gives no text; the others are rounded to five decimals, so 18.123456 becomes
  // 18.12346.
  EXPECT_EQ(TaxReceiptMillageText(0), "");
  EXPECT_EQ(TaxReceiptMillageText(6.5), "6.50000");
  EXPECT_EQ(TaxReceiptMillageText(18.123456), "18.12346");
}

class TaxReceiptFrameTest : public PayListTest {
 protected:
  // Bill 1 paid in full on 2025-02-10 with 1,420.00 received (E0001041).
  TTaxReceipt& PostedReceipt(const std::string& afterwards = {}) {
    NewList(EncodeDate(2025, 2, 10));
    TQVTaxReceiptPayment& entry = Add(1);
    entry.SetCheckNumber("101");
    entry.SetCheckAmount(Money("12.50"));
    List->CommitPayments();
    const int32_t id = std::stoi(List->GetReceiptIDs());
    // The caller passes an update up to the end of its set clause; the key is added here, so the
    // statement touches this one receipt.
    if (!afterwards.empty()) Commit(afterwards + " where TAXRECEIPTID = " + std::to_string(id));
    // The SQL went past the loaded models, so they are dropped and the lookup below reads the
    // changed row.
    Store().ClearModels();
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(id));
    // A throw stands in for ASSERT_*, which cannot be used in a function that returns a value.
    if (!receipt) throw std::runtime_error("receipt not read as TTaxReceipt");
    return *receipt;
  }
};

TEST_F(TaxReceiptFrameTest, GeneralPageShowsTheReceipt) {
  TTaxReceipt& receipt = PostedReceipt("update QV_JXTAXRECEIPTS set ADJUSTMENT = -2, COMMENTS = 'At the window'");
  TQVTaxReceiptFrame frame;
  frame.resize(900, 520);
  frame.DisplayData(receipt);
  EXPECT_EQ(frame.edtReceiptNbr->text().toStdString(), "E0001041");
  EXPECT_EQ(frame.edtAccountingDate->text().toStdString(), "02/10/2025");
  EXPECT_EQ(frame.edtTaxPaid->CurrencyValue(), Money("1398.42"));
  EXPECT_EQ(frame.edtAdminFeePaid->CurrencyValue(), Money("13.53"));
  EXPECT_EQ(frame.edtCheckNbr->text().toStdString(), "101");
  EXPECT_EQ(frame.lblOverUnder->text().toStdString(), "Over Adjustment:");
  EXPECT_EQ(frame.edtOverUnder->CurrencyValue(), Money("2.00"));
  EXPECT_EQ(frame.memComments->toPlainText().toStdString(), "At the window");
  frame.show();
  SaveScreenshot(&frame, "tax_receipt_general");

  frame.pcReceipt->setCurrentWidget(frame.tsTaxingUnits);
  frame.DisplayPaymentLevyInfo(receipt);
  ASSERT_EQ(frame.lvLevies->topLevelItemCount(), 5);
  EXPECT_EQ(frame.lblLevyPaidTotal->text(), frame.lblAuthorityPaidTotal->text());
  // The admin fee is the township's: its two levies make one row.
  ASSERT_EQ(frame.lvAuthorities->topLevelItemCount(), 4);
  EXPECT_EQ(frame.lvAuthorities->topLevelItem(0)->text(0).toStdString(), "TWP");
  // 13.53 of this is the admin fee, which leaves 79.16 for the township's other levy.
  EXPECT_EQ(frame.lvAuthorities->topLevelItem(0)->text(1).toStdString(), "$92.69");
  EXPECT_EQ(frame.lvLevies->topLevelItem(0)->text(2).toStdString(), "") << "no millage for a fee";
  // 1,398.42 of tax plus the 13.53 admin fee.
  EXPECT_EQ(frame.lblLevyPaidTotal->text().toStdString(), "$1,411.95");
  // Positions are read below, so pending layout events have to run first.
  QApplication::processEvents();
  // Each total stands under its column, 4 pixels in from its right edge.
  const auto columnRight = [&frame](QTreeWidget* list, int column) {
    // sectionViewportPosition follows the list's scrolling, so the edge is mapped through the
    // viewport into frame coordinates, where it can be compared with a label's edge.
    QHeaderView* header = list->header();
    return list->viewport()
        ->mapTo(&frame, QPoint(header->sectionViewportPosition(column) + header->sectionSize(column), 0))
        .x();
  };
  const auto labelRight = [&frame](QLabel* label) { return label->mapTo(&frame, QPoint(label->width(), 0)).x(); };
  EXPECT_EQ(labelRight(frame.lblLevyTotal), columnRight(frame.lvLevies, 3) - 4);
  EXPECT_EQ(labelRight(frame.lblLevyPaidTotal), columnRight(frame.lvLevies, 4) - 4);
  EXPECT_EQ(labelRight(frame.lblAuthorityPaidTotal), columnRight(frame.lvAuthorities, 1) - 4);
  QWidget* authorities = frame.lvAuthorities->viewport();
  EXPECT_NEAR(columnRight(frame.lvAuthorities, 1), authorities->mapTo(&frame, QPoint(authorities->width(), 0)).x(), 4)
      << "the amounts end at the list's right edge";
  SaveScreenshot(&frame, "tax_receipt_taxing_units");
}

TEST_F(TaxReceiptFrameTest, ChangeReturnedComesBeforeARefund) {
  TQVTaxReceiptFrame frame;
  // Both amounts are set, and the 3.05 of change hides the 1 of overpayment.
  frame.DisplayData(PostedReceipt("update QV_JXTAXRECEIPTS set CHANGERETURNED = 3.05, OVERPAYMENT = 1"));
  EXPECT_EQ(frame.lblOverUnder->text().toStdString(), "Counter Change:");
  EXPECT_EQ(frame.edtOverUnder->CurrencyValue(), Money("3.05"));
}

TEST_F(TaxReceiptFrameTest, ARefundDueComesBeforeAnAdjustment) {
  TQVTaxReceiptFrame frame;
  frame.DisplayData(PostedReceipt("update QV_JXTAXRECEIPTS set OVERPAYMENT = 88.05, ADJUSTMENT = -2"));
  EXPECT_EQ(frame.lblOverUnder->text().toStdString(), "Refund Due:");
  EXPECT_EQ(frame.edtOverUnder->CurrencyValue(), Money("88.05"));
}

}  // namespace
