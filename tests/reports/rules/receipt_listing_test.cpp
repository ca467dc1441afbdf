/*
 * Tests the receipt listing report and its neighbours: the listing's rows, count, period totals,
 * column list and parameters, then the deposit slip's condition, the authority report's refusals
 * and the denial interest procedures. The procedure tests commit data, call the procedure by SQL
 * and compare rows as text joined with bars. The class tests set properties or options on a report
 * object and look at the parameters, texts or exceptions that result. ReceiptListingTest writes
 * one template and builds a listing report on it, and tests that need another report build it from
 * the same path.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/receipts/qv_rpt_deposit_slip_exec.h"
#include "reports/rules/receipts/qv_rpt_rcpt_exec.h"
#include "reports/rules/receipts/qv_rpt_receipt_exec_unit.h"
#include "support/reports/rules/receipt_report_fixture.h"

namespace {

using report::ColumnType;
using report::Value;

// The receipt rows of JX_RPT_RCPT_EXEC for a period: number, cash, checks,
// card, net; totals "N" leaves the paid-by columns null.
std::string ListingSql(const std::string& period, const std::string& doTotals) {
  std::string sql =
      "select UIRECEIPTNBR, TOTALCASH, TOTALCHECKS, TOTALCC, NETTOTALWITHREFUND from JX_RPT_RCPT_EXEC('" + period + "'";
  // The arguments go by position: the period, thirty nulls, then the totals flag as the 32nd. A
  // change in the procedure's parameters has to be followed here, or the flag lands on another
  // input.
  for (int i = 0; i < 30; ++i) sql += ", null";
  return sql + ", '" + doTotals + "')";
}

class ReceiptListingTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    // The base fixture goes first because Program, used on the next line, comes from it.
    ReceiptReportTest::SetUp();
    // The label's caption packs its settings into one text joined by &, among them the name of the
    // procedure that ListingSql calls directly.
    Template = Program->Write("REPORTS/standard/receipts/RcptList.rtm",
                              "object R: Report\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = "
                              "'JXPARCELDM&JX_RPT_RCPT_EXEC&RECEIPTFILTER&DOPERIODTOTALS'\n  end\nend\n");
    Report = std::make_unique<TVNSQVRptRcptExec>(Template);
  }
  // The parameters as the run binds them.
  void Bind() {
    // The SQL text goes in before the values, since the values belong to the parameters that text
    // names. A test that changes a property has to bind again, because ParamByName shows the
    // values of the last binding.
    Report->qrySQL().SetSql(ReportSelectSql("*", Report->ProcedureName, Report->ParameterList, ""));
    Report->SetParameters();
  }

  // The path of the template, kept for the tests that build reports of their own.
  std::string Template;
  std::unique_ptr<TVNSQVRptRcptExec> Report;
};

TEST_F(ReceiptListingTest, EveryRowSplitsItsMoneyByKindACardReceiptWhollyAsCard) {
  PostFiveReceipts();
  Commit(
      "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, INHERENTYN,"
      " PAYMENTCATEGORYID) values (6, 'VISA', 'Credit Card', 'N', 'N', 2)");
  // Changed after posting, so only the method differs: the whole 1482.56 moves to the card column,
  // and cash and checks show 0. The last row is a reversal, whose cash comes out negative.
  Commit("update QV_JXTAXRECEIPTS set PAYMENTMETHODID = 6 where UIRECEIPTNBR = 'E0001043'");
  EXPECT_EQ(
      Rows(ListingSql("W24", "Y")),
      (std::vector<std::string>{"E0001041|1411.95|0|0|1411.95", "E0001042|0|500|0|500", "E0001043|0|0|1482.56|1482.56",
                                "E0001044|1411.95|0|0|1411.95", "E0001045|-1411.95|0|0|-1411.95"}));
  // The empty fields between the bars are nulls, not the zeros seen above; the net total of 500 is
  // still given.
  EXPECT_EQ(Rows(ListingSql("W24", "N")).at(1), "E0001042||||500") << "totals N: no paid-by columns";
}

// The run counts before it fetches, with Countonlyyn "Y": the count is the
// number of rows the listing gives for the same criteria.
TEST_F(ReceiptListingTest, TheCountIsTheNumberOfRowsTheListingGives) {
  PostFiveReceipts();
  // Ties the listing itself to five rows, the number the first case below expects of the count.
  ASSERT_EQ(Rows(ListingSql("W24", "Y")).size(), 5u);
  // The criteria are NAME=value lines. Both ends of a number range are kept, so 1042 to 1044
  // counts 3, and the last case gives neither period nor ending number and finds the one receipt
  // from 1045 up.
  struct Case {
    TStringList criteria;
    int count;
  } cases[] = {{{"CBTAXPERIOD=W24"}, 5},
               {{"CBTAXPERIOD=S24"}, 0},
               {{"CBTAXPERIOD=W24", "EDTBEGINRECEIPTNBR=E0001042", "EDTENDRECEIPTNBR=E0001044"}, 3},
               {{"EDTBEGINRECEIPTNBR=E0001045"}, 1}};
  for (const Case& c : cases) {
    // A new report for each case, so that no criterion of an earlier case lingers.
    TVNSQVRptRcptExec run(Template);
    run.AssignUnitProperties(c.criteria, TReceiptReportFilterOptions());
    EXPECT_EQ(run.GetReportRecordCount(), c.count) << c.criteria.Text();
  }
}

TEST_F(ReceiptListingTest, PeriodTotalsSumTheRowsOfEachPeriod) {
  // Filled by hand, so the sums can be checked without posting receipts.
  report::Table rows;
  rows.defineColumns({{"TaxPeriod", ColumnType::String, 3},
                      {"TotalChecks", ColumnType::Currency, 0},
                      {"TotalCash", ColumnType::Currency, 0},
                      {"TotalCC", ColumnType::Currency, 0},
                      {"TotalOther", ColumnType::Currency, 0},
                      {"ChangeReturned", ColumnType::Currency, 0},
                      {"Overpayment", ColumnType::Currency, 0},
                      {"NetTotalWithRefund", ColumnType::Currency, 0}});
  // S24 comes first and third, so the rows of a period need not stand together: 10.00 and 30.50
  // give 40.5 over 2 records, with checks 1.00 + 1.00 = 2 and other 2.00 + 2.00 = 4. TotalCC is
  // never set and still sums to 0.
  for (auto [period, cash] : {std::pair{"S24", "10.00"}, {"W24", "20.00"}, {"S24", "30.50"}})
    rows.append()
        .set("TaxPeriod", Value::Text(period))
        .set("TotalCash", Value::Money(Currency::Parse(cash)))
        .set("TotalChecks", Value::Money(Currency::Parse("1.00")))
        .set("TotalOther", Value::Money(Currency::Parse("2.00")))
        .set("NetTotalWithRefund", Value::Money(Currency::Parse(cash)))
        .post();
  // CalcPeriodTotals reads its rows from the data module, so they have to be swapped in before it
  // is called.
  Report->ReportDM->SwapParcels(rows);
  Report->CalcPeriodTotals();
  const report::Table& totals = Report->PeriodTotals.Data();
  std::vector<std::string> got;
  for (size_t i = 0; i < totals.size(); ++i)
    got.push_back(
        totals.value(i, "TaxPeriod").AsText() + "|" + std::to_string(totals.value(i, "RecCount").AsInteger()) + "|" +
        MoneyOf(totals.value(i, "TotalCash")).ToString() + "|" + MoneyOf(totals.value(i, "TotalChecks")).ToString() +
        "|" + MoneyOf(totals.value(i, "TotalCC")).ToString() + "|" + MoneyOf(totals.value(i, "TotalOther")).ToString());
  EXPECT_EQ(got, (std::vector<std::string>{"S24|2|40.5|2|0|4", "W24|1|20|1|0|2"}));
}

TEST_F(ReceiptListingTest, TheNameAndKeyColumnsArePutInFrontOfATemplatesColumns) {
  // Only columns the list lacks are added. Names are matched without regard to case, so TaxBillID
  // keeps its spelling and is not repeated as taxbillid, and a star stays alone because it already
  // covers every column.
  struct Case {
    const char* list;
    const char* expected;
  } cases[] = {
      {"UIReceiptNbr", "receiptname1, tbillsortname, ownersortname, taxreceiptid, taxbillid, UIReceiptNbr"},
      {"TaxBillID, TaxReceiptID, UIReceiptNbr",
       "receiptname1, tbillsortname, ownersortname, TaxBillID, TaxReceiptID, UIReceiptNbr"},
      {"*", "*"},
  };
  for (const Case& c : cases) {
    // The override rewrites this list in place, so each case has to set it anew.
    Report->SetColumnSelectList(c.list);
    Report->OverrideColumnSelectList();
    EXPECT_EQ(Report->ColumnSelectList, c.expected) << c.list;
  }
}

TEST_F(ReceiptListingTest, DenialListingsAskForEveryDenialPeriodAndReplaceTaxRenamesTheCaptions) {
  Report->TaxPeriod = "W24";
  Bind();
  EXPECT_EQ(Report->qrySQL().ParamByName("TaxPeriod_In").AsText(), "W24");
  EXPECT_EQ(Report->qrySQL().ParamByName("DoTotalsYN").AsText(), "Y");
  // The denial flag wins over the chosen period: TaxPeriod still holds W24, yet Dxx is bound.
  Report->SetForDenials(true);
  Bind();
  EXPECT_EQ(Report->qrySQL().ParamByName("TaxPeriod_In").AsText(), "Dxx");

  std::string caption = "Tax Period:";
  Report->ReportFilters->OnChangeFieldName(caption);
  EXPECT_EQ(caption, "Tax Period:") << "without REPLACETAX";
  // The caption is changed in place through its argument. The first call left it as it was, so
  // both calls start from "Tax Period:" and only the added option word makes the difference.
  Report->RefilterOptions = "&RECEIPTFILTER&REPLACETAX";
  Bind();
  Report->ReportFilters->OnChangeFieldName(caption);
  EXPECT_EQ(caption, "Assessment Period:");
}

// The run passes the voided condition; the slip's procedure keeps every receipt of its days whatever it says.
TEST_F(ReceiptListingTest, TheDepositSlipsConditionIsTheDialogsCriteriaAndTheVoidedCondition) {
  TVNSQVRptDepositSlipExec slip(Template);
  TDeliquentBillsFilterOptions options;
  // Decides which tabs the dialog offers and its default for the ending date; AssignProps then
  // turns the criteria held in the same options into the condition.
  slip.AssignFilterFormProps(options);
  EXPECT_FALSE(options.ShowSelectionTab);
  EXPECT_TRUE(options.ShowPaymentTypesTab);
  EXPECT_FALSE(options.ShowOrderTab);
  EXPECT_TRUE(options.DefaultEndToCurrent);
  slip.AssignProps(options);
  EXPECT_EQ(slip.WhereText, " HasBeenVoidedYn <> 'Y'") << "no criteria: no leading and";
  options.Criteria.User = "CLERK";
  options.Criteria.PaymentMethodIDs = "2";
  // A second call builds the text anew: the voided condition still stands there once, at the end,
  // now joined by an "and" because other conditions come before it. The doubled blanks are part of
  // the comparison.
  slip.AssignProps(options);
  EXPECT_EQ(slip.WhereText, " (lastedituser = 'CLERK')  and  (PaymentMethodID in (2))  and  HasBeenVoidedYn <> 'Y'");
  // The IDs are written without quotes inside in (...), so a text that is not a list of numbers
  // has to be refused.
  options.Criteria.PaymentMethodIDs = "2;drop";
  EXPECT_THROW(slip.AssignProps(options), EReportCriteriaError);
}

TEST_F(ReceiptListingTest, ReceiptsWithinAnAuthorityNeedTheAuthorityAndItsLevies) {
  // Each case fills one criterion and leaves the other blank, so the message shows which check
  // refused the run.
  struct Case {
    const char* authority;
    const char* levies;
    const char* message;
  } cases[] = {{"", "101", "You may not leave the tax authority blank when printing this report."},
               {"CNTY", "", "The selected taxes list may not be blank."}};
  for (const Case& c : cases) {
    TVNSQVRptRcptWithinAuthExec report(Template);
    report.SetTaxAuthority(c.authority);
    report.SetTaxIDList_In(c.levies);
    try {
      // The setters take a blank without complaint; the refusal comes as an exception from this
      // call.
      report.AddSQL_StartTransaction();
      // Unlike FAIL, this does not leave the test, so the other case still runs. The text names
      // the missing criterion, chosen by whether the authority is empty.
      ADD_FAILURE() << "ran without " << (*c.authority ? "levies" : "an authority");
    } catch (const EReceiptCriterion& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// The denial interest split by denier: the share row's county and state
// parts rounded, the local part the rest; without a row the denier keeps it.
TEST_F(ReceiptListingTest, DenialInterestIsSplitByTheDeniersSharesTheLocalUnitTakingTheRest) {
  // The shares are percentages: 50 percent of 382.50 gives the state 191.25 and leaves 191.25 for
  // the local unit.
  Commit("insert into DENIALINTERESTSHARES (DENIEDBY, COUNTYSHARE, STATESHARE) values ('S', 0, 50)");
  Commit("insert into DENIALINTERESTSHARES (DENIEDBY, COUNTYSHARE, STATESHARE) values ('T', 33.3333, 33.3333)");
  // For T, 33.3333 percent of 100.00 rounds to 33.33 twice and the local unit takes 33.34, so no
  // cent is lost. C and X have no share row: C's amount stays with the county, while X falls to
  // the local unit.
  struct Case {
    const char* amount;
    const char* denier;
    const char* split;  // county|local|state
  } cases[] = {{"382.50", "S", "0|191.25|191.25"},
               {"100.00", "T", "33.33|33.34|33.33"},
               {"10.01", "C", "10.01|0|0"},
               {"10.01", "X", "0|10.01|0"},
               {"0", "S", "0|0|0"}};
  for (const Case& c : cases)
    EXPECT_EQ(Rows(std::string("select COUNTYINTERESTAMT, TOWNSHIPINTERESTAMT, STATEINTERESTAMT from "
                               "JX_RPT_DENIAL_INTDISTRIB(") +
                   c.amount + ", '" + c.denier + "')")
                  .at(0),
              c.split)
        << c.amount << " denied by " << c.denier;
}

// The state's denial paid in full: its interest per year and in all, by
// receipt or by bill, split half to the state; a regular receipt has none;
// the denied period's row.
TEST_F(ReceiptListingTest, ThePaidDenialsInterestAndDeniedPeriodComeFromItsBillAndReceipt) {
  PostFiveReceipts();
  const int receipt = PostDenialInFull();
  // Left open so that each call can add its receipt, its bill and the flag for rows by year. With
  // 'Y' the year 2020 is filled in; with 'N' it is null.
  const std::string totals =
      "select TAXYEAR, INTERESTPAID, LOINTERESTPAID, COINTERESTPAID, STINTERESTPAID from "
      "JX_RPT_RCPT_INTDISTRIB_TOTALS(";
  // The parts add up to the interest paid: local 191.25, county 0 and state 191.25 make 382.5.
  EXPECT_EQ(Rows(totals + std::to_string(receipt) + ", null, 'Y')"),
            std::vector<std::string>{"2020|382.5|191.25|0|191.25"});
  EXPECT_EQ(Rows(totals + "0, " + std::to_string(DenialBill) + ", 'N')"),
            std::vector<std::string>{"|382.5|191.25|0|191.25"});
  EXPECT_TRUE(Rows(totals + "1, null, 'Y')").empty()) << "a regular receipt";
  // The levy goes from 0 to 1800 as the percentage drops from 100 to 0, which is the denied
  // amount. The 1800 paid leaves nothing due, with penalty and interest standing in columns of
  // their own.
  EXPECT_EQ(
      Rows("select DENIALTAXPERIOD, TAXYEAR, ORIGINAL_PREQAGPC, NEW_PREQAGPC, ORIGINALLEVY, NEWLEVY, DENIEDAMOUNT,"
           " PENALTY, INTEREST, PAID, DUE from JX_RPT_DENIAL_DETAIL_EXEC(" +
           std::to_string(DenialBill) + ", 0, 'N')"),
      std::vector<std::string>{"W20|2020|100|0|0|1800|1800|54|382.5|1800|0"});
}

}  // namespace
