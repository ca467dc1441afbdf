#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/taxbills/qv_rpt_combined_bill_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"
#include "support/reports/rules/tax_bill_fixture.h"

namespace {

// The combined bill of 2024 printed from the menu, the tax reports dialog
// answered with the lines given.
class CombinedBillTest : public TaxBillReportsTest {
 protected:
  void SetUp() override {
    TaxBillReportsTest::SetUp();
    Previous = ReportFilterDialogs().ShowTaxReportsFilterForm;
  }
  void TearDown() override {
    ReportFilterDialogs().ShowTaxReportsFilterForm = Previous;
    TaxBillReportsTest::TearDown();
  }
  // With a parcel, the dialog's search criteria hold it as the range.
  std::string PrintCombined(const std::vector<std::string>& lines, const std::string& parcel = "") {
    ReportFilterDialogs().ShowTaxReportsFilterForm = [lines, parcel](TStringList& criteria,
                                                                     TTaxReportFilterOptions& options) {
      EXPECT_TRUE(options.EnableTBillPayoffDate);
      EXPECT_TRUE(options.HideTaxPeriod);
      for (const std::string& line : lines) criteria.Add(line);
      if (!parcel.empty()) {
        options.SearchCriteria.SetBeginparcelnbr(parcel);
        options.SearchCriteria.SetEndparcelnbr(parcel);
      }
      criteria.Add("CKBTOPRINTER=TRUE");
      return true;
    };
    EditViewExistingReport(Report("standard/taxbills/tbbills/CombinedBill.rtm"), "VIEW");
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }
  std::string Page(size_t page) { return PdfPages(Capture->Files.back()).at(page); }
  std::function<bool(TStringList&, TTaxReportFilterOptions&)> Previous;
};

// A page per parcel: 12-345-2's bill with its payoffs at the two dates and
// the receipt paid before the settlement; 12-345-3's receipt paid after it
// is left out. Blank third date: no payoff, never a day-0 date.
TEST_F(CombinedBillTest, EachParcelShowsItsBillsPayoffsLinesAndReceiptsBeforeSettlement) {
  PrintCombined({"CBTAXYEAR=2024", "EDTPAYOFFDATE1=02/20/2025", "EDTPAYOFFDATE2=03/05/2025", "EDTPAYOFFDATE3="});
  ASSERT_EQ(PdfPages(Capture->Files.back()).size(), 4u);
  const std::string second = Page(1);
  ExpectAmounts(second, {"12-345-2", "W24", "$953.90", "$972.69", "E0001042", "$500.00", "$898.76"});
  EXPECT_EQ(second.find("12/30/1899"), std::string::npos) << second;
  const std::string third = Page(2);
  EXPECT_NE(third.find("12-345-3"), std::string::npos) << third;
  EXPECT_EQ(third.find("E0001043"), std::string::npos) << third;
  ExpectPagesAsReviewed("combined_bill", 4);
}

// A receipt paid on the settlement date is not before it; without a
// settlement date every receipt of the year is listed.
TEST_F(CombinedBillTest, AReceiptOnTheSettlementDateIsLeftOutAndNoSettlementDateListsAll) {
  Commit(
      "update QV_JXTAXRECEIPTS set PAYOFFDATE = (select max(SETTLEMENTDATE) from TAXUNITCONTROL"
      " where TAXPERIOD = 'W24') where UIRECEIPTNBR = 'E0001042'");
  PrintCombined({"CBTAXYEAR=2024"}, "12-345-2");
  EXPECT_EQ(Page(0).find("E0001042"), std::string::npos) << Page(0);
  Commit("update TAXUNITCONTROL set SETTLEMENTDATE = null where TAXPERIOD = 'W24'");
  PrintCombined({"CBTAXYEAR=2024"}, "12-345-3");
  EXPECT_NE(Page(0).find("E0001043"), std::string::npos) << Page(0);
}

// A village bill's period has a control row for its unit and one for its
// village: the receipt is listed once, held to the village's settlement date.
TEST_F(CombinedBillTest, AVillageBillListsEachReceiptOnceAgainstItsVillagesSettlement) {
  Commit("update TAXBILLS set VILLAGECODE = 'V01' where PARCELNBR = '12-345-2'");
  Commit(
      "insert into TAXUNITCONTROL select RECORDID + 1000, null, TAXPERIOD, 'V01', ADMINFEERATE,"
      " MINADMINFEE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, SETTLEMENTDATE, INTERESTRATE,"
      " PENALTYRATE, ADMINFEEDISBURSETO, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3,"
      " SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, CALCBILLSDATE, SETTLEMENTIMPORTDATE,"
      " SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR,"
      " OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, PENALTYONADMINFEEYN, COLLECTAUTHDATE,"
      " XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN from TAXUNITCONTROL"
      " where TAXPERIOD = 'W24' and coalesce(VILLAGECODE, '') = ''");
  PrintCombined({"CBTAXYEAR=2024"}, "12-345-2");
  const std::string page = Page(0);
  const size_t first = page.find("E0001042");
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_EQ(page.find("E0001042", first + 1), std::string::npos) << page;
  // The village settled before the receipt: the unit's later date does not bring it back.
  Commit("update TAXUNITCONTROL set SETTLEMENTDATE = '2024-12-01' where VILLAGECODE = 'V01'");
  PrintCombined({"CBTAXYEAR=2024"}, "12-345-2");
  EXPECT_EQ(Page(0).find("E0001042"), std::string::npos) << Page(0);
}

// The year and the dates are bound: a blank year is 0, a blank date null, a
// date that cannot be read stops the run with its message; one engine pass.
TEST_F(CombinedBillTest, TheYearAndDatesAreBoundAndTheReportPrintsInOnePass) {
  TQVRptCombinedBillExec report(Report("standard/taxbills/tbbills/CombinedBill.rtm"));
  report.SetOtherOpt("");
  EXPECT_EQ(report.ReportDM->RunOptions().passes, 1);
  EXPECT_EQ(report.TaxYear(), 0);
  report.Criteria.Add("CBTAXYEAR=2024) or (1=1");
  EXPECT_EQ(report.TaxYear(), 0);
  report.Criteria.Clear();
  report.Criteria.Add("EDTPAYOFFDATE1=02/20/2025");
  report::QueryParams dates = report.PayoffDates();
  ASSERT_EQ(dates.size(), 3u);
  EXPECT_FALSE(dates[0].second.IsNull());
  EXPECT_TRUE(dates[1].second.IsNull());
  EXPECT_TRUE(dates[2].second.IsNull());
  report.Criteria.Add("EDTPAYOFFDATE2=02/30/2025");
  EXPECT_THROW(report.PayoffDates(), ETaxBillCriterion);
  EXPECT_EQ(report.TaxBillDetailSQL(),
            "Select * from QV_RPT_COMB_TBILL_DETAIL_EXEC(:ParcelNbr, 0, :CombTaxYear) order by TaxPeriod, uitaxcode ");
}

// A request without dialog cannot run the report: it needs the dialog's
// year and dates, so nothing is asked and nothing printed.
TEST_F(CombinedBillTest, ARequestWithoutDialogDoesNotRun) {
  bool asked = false;
  ReportFilterDialogs().ShowTaxReportsFilterForm = [&asked](TStringList&, TTaxReportFilterOptions&) {
    asked = true;
    return true;
  };
  const std::string file = Report("standard/taxbills/tbbills/CombinedBill.rtm");
  EXPECT_TRUE(EditViewReportDM(QVDataModuleWord, QVDataModuleWord, file, "VIEW", true, false, ""));
  EXPECT_FALSE(asked);
  EXPECT_TRUE(Capture->Files.empty());

  TQVRptCombinedBillExec report(file);
  report.NoDialog = false;
  EXPECT_TRUE(report.AssignReportProperties());
  EXPECT_TRUE(asked);
}

}  // namespace
