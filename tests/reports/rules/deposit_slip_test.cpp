#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/receipts/qv_rpt_deposit_slip_exec.h"
#include "support/data/procedures/worked_example.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// The deposit slip's rows of accounting dates, through the condition the
// slip's run builds from the dialog (which names HasBeenVoidedYn): receipt,
// void of, cash, checks, card, other, check count, received.
class DepositSlipTest : public ReceiptReportTest {
 protected:
  std::vector<std::string> Slip(int beginDay, int endDay) {
    TVNSQVRptDepositSlipExec slip(
        Program->Write("REPORTS/standard/receipts/DepositSlip.rtm", "object R: Report\nend\n"));
    TDeliquentBillsFilterOptions options;
    slip.AssignFilterFormProps(options);
    options.Criteria.BeginAccountingDate = EncodeDate(2025, 2, beginDay);
    options.Criteria.EndAccountingDate = EncodeDate(2025, 2, endDay);
    slip.AssignProps(options);
    std::string where;
    for (char ch : slip.WhereText) where += ch == '\'' ? std::string("''") : std::string(1, ch);
    return Rows(
        "select UIRECEIPTNBR, coalesce(VOIDOFRECEIPTNBR, ''), cast(TOTALCASH as numeric(18,2)),"
        " cast(TOTALCHECKS as numeric(18,2)), cast(TOTALCC as numeric(18,2)),"
        " cast(TOTALOTHER as numeric(18,2)), CHECKCOUNT, cast(AMOUNTRECEIVED as numeric(18,2))"
        " from QV_RPT_DEPOSITSLIP_EXEC('n', '" +
        where + "') order by CASHORDER, UIRECEIPTNBR");
  }
};

// Each slip is the money kept on its days: the change given back out of the
// cash, a receipt voided later still on its own day and the void on the
// void's day, the e-payment's money under Other, the check counted on its
// day and its money given back on the void's day, where no check is counted.
TEST_F(DepositSlipTest, EachDaysSlipHoldsTheMoneyKeptThatDay) {
  Commit(WorkedExampleBillsSql(4, 3));
  PostWithChange(1);                                                            // E0001041: 1,413.25 cash, 1.30 change
  const int voided = PostFullCash(4);                                           // E0001042, voided on 02/12 by E0001045
  const int check = PostOne(5, "2025-02-10", [](TQVTaxReceiptPayment& entry) {  // E0001043: check 1001
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("1001");
    entry.SetCheckAmount(entry.GetTotalpayment());
  });
  PostOne(6, "2025-02-12", [](TQVTaxReceiptPayment& entry) {  // E0001044: an e-payment batch's receipt
    entry.SetPaymentMethodID(4);
    entry.EPaymentRecordID = 77;
  });
  Void(voided);
  Void(check);  // E0001046: the check given back

  struct Case {
    const char* days;
    int begin, end;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"the first day, its void later",
       10,
       10,
       {"E0001041||1411.95|0|0|0|0|1411.95", "E0001042||1411.95|0|0|0|0|1411.95", "E0001043||0|1411.95|0|0|1|1411.95"}},
      {"the void's day",
       12,
       12,
       {"E0001045|E0001042|-1411.95|0|0|0|0|-1411.95", "E0001046|E0001043|0|-1411.95|0|0|0|-1411.95",
        "E0001044||0|0|0|1411.95|0|1411.95"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Slip(c.begin, c.end), c.rows) << c.days;
}

// One check 2001 pays bills 5 and 6 on one pay list, each receipt naming its
// own bill's owner, and another check 2001 of the first owner pays bill 1 on
// a later list that day: two checks, each counted on the first line that
// holds it. The day that voids both receipts of the one check gives its
// money back and counts no check.
TEST_F(DepositSlipTest, ACheckIsCountedOnceADayByItsNumberAndPosting) {
  Commit(WorkedExampleBillsSql(5, 2));
  NewList(EncodeDate(2025, 2, 10));
  for (int bill : {5, 6}) {
    TQVTaxReceiptPayment& entry = Add(bill);
    entry.SetPayerNameAddress("OWNER " + std::to_string(bill));
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("2001");
  }
  List->CommitPayments();                                     // E0001041, E0001042
  PostOne(1, "2025-02-10", [](TQVTaxReceiptPayment& entry) {  // E0001043
    entry.SetPayerNameAddress("OWNER 5");
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("2001");
  });
  for (const char* receipt : {"E0001041", "E0001042"})
    Void(std::stoi(
        Lookup(std::string("select TAXRECEIPTID from QV_JXTAXRECEIPTS where UIRECEIPTNBR = '") + receipt + "'")
            .value_or("0")));  // E0001044, E0001045

  struct Case {
    const char* days;
    int day;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"the day of the payments",
       10,
       {"E0001041||0|1411.95|0|0|1|1411.95", "E0001042||0|1411.95|0|0|0|1411.95", "E0001043||0|1411.95|0|0|1|1411.95"}},
      {"the day of the voids",
       12,
       {"E0001044|E0001041|0|-1411.95|0|0|0|-1411.95", "E0001045|E0001042|0|-1411.95|0|0|0|-1411.95"}},
  };
  for (const Case& c : cases) EXPECT_EQ(Slip(c.day, c.day), c.rows) << c.days;
}

// The run counts before it fetches, with Countonlyyn "y": the count is the
// number of rows the slip gives for the same days, voids and e-payments
// among them.
TEST_F(DepositSlipTest, TheCountIsTheNumberOfRowsTheSlipGives) {
  Commit(WorkedExampleBillsSql(4, 3));
  PostWithChange(1);
  const int voided = PostFullCash(4);
  PostOne(5, "2025-02-12", [](TQVTaxReceiptPayment& entry) {
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("1001");
    entry.SetCheckAmount(entry.GetTotalpayment());
  });
  Void(voided);
  const struct { int beginDay, endDay; } cases[] = {{10, 10}, {12, 12}, {10, 28}, {1, 2}};
  for (const auto& c : cases) {
    TVNSQVRptDepositSlipExec slip(
        Program->Write("REPORTS/standard/receipts/DepositSlip.rtm", "object R: Report\nend\n"));
    TDeliquentBillsFilterOptions options;
    slip.AssignFilterFormProps(options);
    options.Criteria.BeginAccountingDate = EncodeDate(2025, 2, c.beginDay);
    options.Criteria.EndAccountingDate = EncodeDate(2025, 2, c.endDay);
    slip.AssignProps(options);
    EXPECT_EQ(slip.GetReportRecordCount(), static_cast<int>(Slip(c.beginDay, c.endDay).size()))
        << c.beginDay << ".." << c.endDay;
    EXPECT_EQ(slip.CountOnly, "n");
  }
  EXPECT_GE(Slip(10, 28).size(), 3u);
}

}  // namespace
