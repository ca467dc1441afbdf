/*
 * Checks the rows the pay-list report builds from the payments on the program's pay list. A test
 * fills List with NewList and Add, and HandOver moves it into ProgramPayList, which must happen
 * before Report creates the report. Rows then turns the totals table into one line of text per
 * parcel for comparison. Tendered amounts come in separately as "parcel=amount" lines.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reports/rules/receipts/qv_payment_list.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

class PayListReportTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    Template = Program->Write("REPORTS/other/PayList2.rtm", "object R: Report\nend\n");
  }
  void TearDown() override {
    // The pay list belongs to the whole program and would otherwise be found by the next test.
    ProgramPayList().reset();
    ReceiptReportTest::TearDown();
  }
  // The list made the program's pay list, as the pay-list screen holds it.
  void HandOver() { ProgramPayList() = std::move(List); }

  std::unique_ptr<TVNSQVPaymentList> Report(const std::vector<std::string>& tendered) {
    // The report gets the address of this member, so the lines are replaced in place and stay
    // alive as long as the fixture.
    Tendered.Clear();
    for (const std::string& line : tendered) Tendered.Add(line);
    return std::make_unique<TVNSQVPaymentList>(Template, &Tendered);
  }
  // "ParcelNbr Column=value ..." of each row in the report's order.
  static std::vector<std::string> Rows(TVNSQVPaymentList& report, const std::vector<const char*>& columns) {
    report::Table& table = report.DM().cdsPayTotals();
    std::vector<std::string> rows;
    for (size_t row = 0; row < table.size(); ++row) {
      std::string text = table.value(row, "ParcelNbr").AsText();
      for (const char* column : columns) {
        const report::Value value = table.value(row, column);
        // Amounts are written without trailing zeros, so 1453.90 reads 1453.9 in the expected
        // rows.
        text += std::string(" ") + column + "=" +
                (value.Type() == report::ValueType::Money     ? value.AsMoney().ToString()
                 : value.Type() == report::ValueType::Integer ? std::to_string(value.AsInteger())
                                                              : value.AsText());
      }
      rows.push_back(text);
    }
    return rows;
  }

  std::string Template;
  TStringList Tendered;
};

TEST_F(PayListReportTest, TheRowsHoldThePayListsAmountsByParcelNumber) {
  // The bill is 1398.42 tax + 13.53 admin = 1411.95; the penalty of 41.95 brings 12-345-1 to
  // 1453.90 due. The 500.00 paid on 12-345-2 splits into 480.93 tax, 4.65 admin and 14.42 penalty,
  // and 1426.37 - 500.00 leaves 926.37 under. Bill 2 is added first to show that the rows are
  // sorted.
  NewList(EncodeDate(2025, 2, 20));
  Add(2).SetTotalpayment(Money("500.00"));
  Add(1);
  HandOver();
  auto report = Report({});
  EXPECT_EQ(Rows(*report, {"TaxBill", "TaxDue", "TaxPay", "Admin", "Penalty", "DuePay", "Tendered", "Overage",
                           "Underage", "PostBalance"}),
            (std::vector<std::string>{
                "12-345-1 TaxBill=1411.95 TaxDue=1453.9 TaxPay=1398.42 Admin=13.53 Penalty=41.95 DuePay=1453.9 "
                "Tendered=1398.42 Overage=0 Underage=0 PostBalance=0",
                "12-345-2 TaxBill=1411.95 TaxDue=1426.37 TaxPay=480.93 Admin=4.65 Penalty=14.42 DuePay=500 "
                "Tendered=480.93 Overage=0 Underage=926.37 PostBalance=926.37"}))
      << "listed by parcel number; a bill paid in full leaves nothing under";
  EXPECT_EQ(report->GetReportRecordCount(), 2);
}

TEST_F(PayListReportTest, TenderedAmountsGiveTheOverage) {
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  Add(2);
  Add(3);
  HandOver();
  // The overage is the tendered amount less the bill, never below zero: 1500 - 1411.95 = 88.05,
  // and 1000 gives 0. Parentheses mean a negative amount, unreadable text counts as 0, and the
  // first of two lines for a parcel wins, so the 2000 is not used. A parcel without a line keeps
  // 1398.42.
  struct Case {
    std::vector<std::string> lines;
    std::vector<std::string> expected;
  } cases[] = {
      {{"12-345-1=$1,500.00", "12-345-2=1,000.00"},
       {"12-345-1 Tendered=1500 Overage=88.05", "12-345-2 Tendered=1000 Overage=0",
        "12-345-3 Tendered=1398.42 Overage=0"}},
      {{"12-345-1=(5.00)", "12-345-2=abc", "12-345-2=2000"},
       {"12-345-1 Tendered=-5 Overage=0", "12-345-2 Tendered=0 Overage=0", "12-345-3 Tendered=1398.42 Overage=0"}},
  };
  // One hand-over serves both cases, as building a report leaves the pay list in place.
  for (const Case& c : cases) EXPECT_EQ(Rows(*Report(c.lines), {"Tendered", "Overage"}), c.expected);
}

TEST_F(PayListReportTest, AListWithoutASelectedBillGivesNoRowsButCountsItsBills) {
  NewList(EncodeDate(2025, 2, 10));
  Add(1).SetSelected(false);
  Add(2).SetSelected(false);
  HandOver();
  auto report = Report({});
  EXPECT_EQ(report->DM().cdsPayTotals().size(), 0u);
  // The record count comes from the bills on the list, selected or not, and so differs from the
  // number of rows.
  EXPECT_EQ(report->GetReportRecordCount(), 2);
  EXPECT_FALSE(report->DM().Pipeline("ppDBParcels").visible);
  EXPECT_TRUE(report->DM().Pipeline("ppDBPayTotals").visible);
}

TEST_F(PayListReportTest, TheAgentIsThatOfThePayListsBatch) {
  Commit(
      "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
      "('ESC01', 'First Escrow Co', 4, 1, 'N')");
  Commit("insert into QV_EPAYMENTBATCH (BATCHNBR, TAXPERIOD, AGENTCODE) values (31, 'W24', 'ESC01')");
  struct Case {
    int batch;
    const char* expected;
  } cases[] = {{31, "12-345-1 AgentName=First Escrow Co BatchNbr=31"}, {32, "12-345-1 AgentName= BatchNbr=32"}};
  // Batch 32 has no row in QV_EPAYMENTBATCH: the agent's name stays empty, but the batch number is
  // still shown.
  for (const Case& c : cases) {
    NewList(EncodeDate(2025, 2, 10));
    Add(1);
    // Set before HandOver, which leaves List empty.
    List->SetBatchNumber(c.batch);
    HandOver();
    EXPECT_EQ(Rows(*Report({}), {"AgentName", "BatchNbr"}), std::vector<std::string>{c.expected});
  }
}

}  // namespace
