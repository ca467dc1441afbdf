#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/parcel_rows.h"
#include "support/reports/rules/tax_bill_fixture.h"

namespace {

// The Tax Bills list's "Print" of one bill: the shipped form in preview.
TEST_F(TaxBillReportsTest, TheTaxBillsListPrintsTheSelectedBillOnTheShippedForm) {
  TFormPrintEntries entries(
      [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
         const TStringList* keyList) {
        EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList);
      },
      User);
  Store().SetTestDate(EncodeDate(2025, 2, 20));
  entries.ViewTaxBillSingleRecordReport("W24", "12-345-2");
  Store().SetTestDate(0);
  ASSERT_FALSE(Capture->Files.empty());
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  ExpectAmounts(text, {"12-345-2", "$1,411.95", "E0001042", "$500.00", "$926.37", "02/20/2025", "$953.90"});
}

// Ex 2 and 3: the bill's lines, its receipt, the balance and the payoffs at
// two dates; the voided receipt of 12-345-4 leaves its whole levy due.
TEST_F(TaxBillReportsTest, TheTaxBillShowsItsLinesReceiptsBalanceAndPayoffs) {
  const std::vector<std::string> dates{"EDTPAYOFFDATE1=02/20/2025", "EDTPAYOFFDATE2=03/05/2025"};
  std::vector<std::string> lines = dates;
  lines.insert(lines.end(), {"EDTBEGINPARCELNBR=12-345-2", "EDTENDPARCELNBR=12-345-2"});
  const std::string text = Print("TaxBill1.rtm", lines);
  ExpectPagesAsReviewed("tax_bill_12_345_2", 1);
  ExpectAmounts(text, {"$13.53", "$375.50", "$45.00", "$898.76", "$79.16", "$1,411.95", "E0001042", "$500.00",
                       "$926.37", "$953.90", "$972.69"});
  lines = dates;
  lines.insert(lines.end(), {"EDTBEGINPARCELNBR=12-345-4", "EDTENDPARCELNBR=12-345-4"});
  ExpectAmounts(Print("TaxBill1.rtm", lines), {"$1,411.95", "$1,453.90", "$1,482.56"});
}

// Bills printed together: each bill's levy list totals its own levies.
TEST_F(TaxBillReportsTest, EachBillOfAPrintTotalsItsOwnLevies) {
  Print("TaxBill1.rtm", {"EDTPAYOFFDATE1=02/20/2025", "EDTBEGINPARCELNBR=12-345-1", "EDTENDPARCELNBR=12-345-3"});
  ASSERT_FALSE(Capture->Files.empty());
  std::vector<std::string> totals;
  for (const std::string& page : PdfPages(Capture->Files.back())) {
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);)
      if (line.find("Total Tax") != std::string::npos) totals.push_back(line.substr(line.find_last_of(' ') + 1));
  }
  EXPECT_EQ(totals, (std::vector<std::string>{"$1,411.95", "$1,411.95", "$1,411.95"}));
}

// A bill's levy lines: the fee first, then by levy code, a levy's second
// line after its first, numbered in that order; on a captured value the tax
// each millage line takes from it (at most its levy; none for flat levies,
// homestead school levies or a school authority's) and the net tax.
TEST_F(TaxBillReportsTest, TheLevyLinesComeNumberedInLineOrderWithTheTaxOnTheCapturedValue) {
  Commit(
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,"
      " SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN)"
      " values (105, 'AAA', 'W24', 'School debt', 'M', 2, 0, 'Y', 'SCHOOL', 'Y', 'Y')");
  Commit(
      "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL,"
      " LEVY_SETTLEMENT) select TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY, LEVY, LEVY from (select TAXBILLID,"
      " PARCELNBR, TAXPERIOD, 103 TAXID, 1.00 LEVY from TAXBILLS where TAXBILLID = 1 union all select TAXBILLID,"
      " PARCELNBR, TAXPERIOD, 105, 2.00 from TAXBILLS where TAXBILLID = 1)");
  const std::string columns =
      "select UIDETAILORDER, UITAXCODE, LEVY_CURRENT, coalesce(CAPTUREDTAX, -1), coalesce(NETTAX, -1) from "
      "QV_RPT_TAXBILL_DETAIL_EXEC(1, ";
  EXPECT_EQ(Rows(columns + "0)"),
            (std::vector<std::string>{"1|FEE|13.53|-1|-1", "2|AAA|2|-1|-1", "3|CNTY|375.5|-1|-1", "4|DRAIN|45|-1|-1",
                                      "5|SCHOP|898.76|-1|-1", "6|TWP|79.16|-1|-1", "7|TWP|1|-1|-1"}));
  EXPECT_EQ(
      Rows(columns + "20000)"),
      (std::vector<std::string>{"1|FEE|13.53|0|13.53", "2|AAA|2|0|2", "3|CNTY|375.5|90.25|285.25", "4|DRAIN|45|0|45",
                                "5|SCHOP|898.76|0|898.76", "6|TWP|79.16|19.02|60.14", "7|TWP|1|1|0"}));
  EXPECT_EQ(Rows(columns + "100000) where UITAXCODE = 'CNTY'"), (std::vector<std::string>{"3|CNTY|375.5|375.5|0"}));
}

}  // namespace

namespace {

// The listing's detail/totals answer: "B" attaches the tax balance under
// the bills, "D" prints the bills alone.
class TaxBillListingTest : public TaxBillReportsTest {
 protected:
  std::string PrintAnswering(const std::string& answer) {
    auto previous = ReportFilterDialogs().AskDetailTotalsBoth;
    ReportFilterDialogs().AskDetailTotalsBoth = [answer](const std::string&) { return answer; };
    const std::string text = Print("TBillList.rtm");
    ReportFilterDialogs().AskDetailTotalsBoth = previous;
    return text;
  }
};

TEST_F(TaxBillListingTest, BothListsTheBillsWithTheBalanceAndDetailListsThemAlone) {
  const std::string both = PrintAnswering("B");
  ExpectPagesAsReviewed("tax_bill_listing", 1);
  ExpectAmounts(both, {"12-345-1", "12-345-4", "$5,647.80", "$2,338.32", "Excess of Roll", "$0.03"});
  const std::string detail = PrintAnswering("D");
  ExpectAmounts(detail, {"$5,647.80", "$2,338.32"});
  EXPECT_EQ(detail.find("Excess of Roll"), std::string::npos) << detail;
}

// A TIFA district chosen: the listing keeps the district's bills and names
// the district among its criteria; without one no such line shows.
TEST_F(TaxBillListingTest, TheTIFADistrictChosenIsNamedAmongTheCriteria) {
  for (const std::string& sql : ParcelFixtureSql()) Commit(sql);
  auto previous = ReportFilterDialogs().AskDetailTotalsBoth;
  ReportFilterDialogs().AskDetailTotalsBoth = [](const std::string&) { return std::string("D"); };
  const std::string tifa = Print("TBillList.rtm", {"Filter_TIFACode=T1"});
  const std::string plain = Print("TBillList.rtm");
  ReportFilterDialogs().AskDetailTotalsBoth = previous;
  const size_t line = tifa.find("TIFA District:");
  ASSERT_NE(line, std::string::npos) << tifa;
  EXPECT_NE(tifa.find("T1", line), std::string::npos) << tifa;
  EXPECT_NE(tifa.find("12-345-2"), std::string::npos) << tifa;
  EXPECT_EQ(tifa.find("12-345-1"), std::string::npos) << "not in the district";
  EXPECT_EQ(plain.find("TIFA District:"), std::string::npos) << plain;
}

}  // namespace

namespace {

class TaxBillRunTest : public TaxBillReportsTest {
 protected:
  void SetUp() override {
    TaxBillReportsTest::SetUp();
    File = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
    // The detail/totals question answered "both" without a window.
    Previous = ReportFilterDialogs().AskDetailTotalsBoth;
    ReportFilterDialogs().AskDetailTotalsBoth = [](const std::string&) { return std::string("B"); };
  }
  void TearDown() override {
    ReportFilterDialogs().AskDetailTotalsBoth = Previous;
    TaxBillReportsTest::TearDown();
  }
  // The run of W24 with the criteria given, as the dialog hands them over.
  std::unique_ptr<TVNSQVRptTaxBillExec> Run(const std::vector<std::string>& lines, const std::string& words = "") {
    auto report = std::make_unique<TVNSQVRptTaxBillExec>(File);
    report->RefilterOptions = words;
    TStringList criteria{"CBTAXPERIOD=W24"};
    for (const std::string& line : lines) criteria.Add(line);
    TTaxReportFilterOptions options;
    report->AssignReportProperties(options);
    report->TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
    report->AssignUnitProperties(criteria, options);
    return report;
  }
  std::string File;
  std::function<std::string(const std::string&)> Previous;
};

// The summary count over the tax summary serves a plain run; a year range,
// an amount due, partial parcel numbers or user parameters count the rows of
// the bill procedure itself, which applies them.
TEST_F(TaxBillRunTest, TheCountIsTheSummarysUnlessACriterionOfTheBillProcedureIsGiven) {
  Commit(
      "insert into SY_RPT_PARAMS (PARAM_ID, PARAM_USER_ID, PARAM_TYPE, PARAM_NAME, PARAM_VALUE_STRING)"
      " values (9001, 77, 'string', 'BANKRUPTCY', 'O')");
  Commit("update TAXBILLS set JXBILLINGTYPE = 1 where TAXBILLID = 3");
  struct Case {
    std::vector<std::string> lines;
    std::string words;
    int userID;
    int count;
  } cases[] = {
      {{}, "", 0, 4},
      {{"EDTAMOUNTDUE=$1,000.00"}, "", 0, 3},
      {{"EDTBEGINTAXYEAR=2025"}, "", 0, 0},
      {{"EDTENDTAXYEAR=2024"}, "", 0, 4},
      {{"EDTBEGINPARCELNBR=12-345-3", "EDTENDPARCELNBR=12-345-3"}, "ALLOWSUBPARCEL", 0, 1},
      {{}, "", 77, 1},
  };
  for (const Case& c : cases) {
    auto report = Run(c.lines, c.words);
    report->ParamUserID = c.userID;
    EXPECT_EQ(report->GetReportRecordCount(), c.count) << c.words << " " << c.userID;
    EXPECT_EQ(report->CountSelect, "count(*)") << "restored";
    EXPECT_EQ(report->ParameterList, report->FullParameterList) << "restored";
  }
}

// Columns the per-bill queries and the order need go in front of a list.
TEST_F(TaxBillRunTest, TheKeyAndNameColumnsArePutInFrontOfAColumnList) {
  struct Case {
    const char* columns;
    const char* expected;
  } cases[] = {
      {"*", "*"},
      {"ParcelNbr", "propsortaddr, tbillsortname, ownernameline1, ownersortname, TaxBillID, ParcelNbr"},
      {"taxbillid, OwnerSortName, ownernameline1, tbillsortname, PropSortAddr",
       "taxbillid, OwnerSortName, ownernameline1, tbillsortname, PropSortAddr"},
  };
  for (const Case& c : cases) {
    TVNSQVRptTaxBillExec report(File);
    report.SetColumnSelectList(c.columns);
    report.OverrideColumnSelectList();
    EXPECT_EQ(report.ColumnSelectList, c.expected);
  }
}

// The levy lines by parcel within the year range, the fee lines left out on
// request; the delinquent detail takes all three default dates when one is
// blank.
TEST_F(TaxBillRunTest, ThePerBillStatementsFollowTheTemplatesWordsAndTheYears) {
  struct Case {
    std::vector<std::string> lines;
    std::string words;
    const char* sql;
  } cases[] = {
      {{}, "", "Select * from QV_RPT_TAXBILL_DETAIL_EXEC(:TaxBillID, 0)"},
      {{}, "SKIPFEEADD", "Select * from QV_RPT_TAXBILL_DETAIL_EXEC(:TaxBillID, 0) where AuthorityCode <> 'FEEADD'"},
      {{"EDTENDTAXYEAR=2007"},
       "DODETAILBYPARCEL",
       "Select * from QV_RPT_TBILLDETAIL_BYPRCL_EXEC(:ParcelNbr, 0, 0) where  TaxYear <= 2007 order by TaxYear, "
       "uitaxcode"},
      {{"EDTBEGINTAXYEAR=2005", "EDTENDTAXYEAR=2007"},
       "DODETAILBYPARCEL&SKIPFEEADD",
       "Select * from QV_RPT_TBILLDETAIL_BYPRCL_EXEC(:ParcelNbr, 0, 0) where  TaxYear >= 2005 and  TaxYear <= 2007 "
       "and AuthorityCode <> 'FEEADD' order by TaxYear, uitaxcode"},
  };
  for (const Case& c : cases) EXPECT_EQ(Run(c.lines, c.words)->DetailSQL(), c.sql) << c.words;

  Store().SetTestDate(EncodeDate(2025, 2, 20));
  std::string date1, date2, date3;
  Run({"EDTPAYOFFDATE1=03/05/2025", "EDTPAYOFFDATE3=04/15/2025"}, "&DODELINQDETAIL")
      ->DelinquentPayoffDates(date1, date2, date3);
  EXPECT_EQ(date1 + " " + date2 + " " + date3, "02/20/2025 03/01/2025 04/01/2025");
  Run({"EDTPAYOFFDATE1=03/05/2025", "EDTPAYOFFDATE2=03/10/2025", "EDTPAYOFFDATE3=04/15/2025"}, "&DODELINQDETAIL")
      ->DelinquentPayoffDates(date1, date2, date3);
  Store().SetTestDate(0);
  EXPECT_EQ(date1 + " " + date2 + " " + date3, "03/05/2025 03/10/2025 04/15/2025");
}

// At most one totals run: TIFA statistics win over the balance; the order
// by owner becomes the order by the owner's first name line.
TEST_F(TaxBillRunTest, OneTotalsRunIsAttachedAndTheOwnerOrderMayReadTheNameLine) {
  auto report = Run({}, "DOSUBTOTALS&DOTIFATOTALS");
  EXPECT_FALSE(report->DoSubTotals);
  EXPECT_FALSE(report->DoStatSubTotals);
  EXPECT_TRUE(report->DoTIFATotals);
  EXPECT_EQ(report->TotalsChoice, "B");
  report = Run({}, "DOSUBTOTALS&DOSTATSUBTOTALS");
  EXPECT_TRUE(report->DoStatSubTotals);
  EXPECT_FALSE(report->DoSubTotals);

  const std::vector<std::string> order{"ORDERBY1=ownersortname", "ORDERBY2=ownersortname desc",
                                       "ORDERBY3=ownersortname", "UIORDERBY1=Owner"};
  auto ordered = Run(order, "ORDERBYCOWNER");
  TStringList sort;
  for (const std::string& line : order) sort.Add(line);
  ordered->AssignUnitProp(sort);
  ordered->OrderBy = ordered->GetOrderByIs();
  ordered->UseOwnerNameLineOrder();
  EXPECT_EQ(ordered->OrderBy1 + "|" + ordered->OrderBy2 + "|" + ordered->OrderBy3,
            "ownernameline1|ownernameline1 desc|ownernameline1");
  EXPECT_EQ(ordered->OrderBy.find("ownersortname"), std::string::npos) << ordered->OrderBy;
}

}  // namespace

namespace {

// The school's levy 102 chosen within the school authority.
TEST_F(TaxBillReportsTest, TaxesWithinAnAuthorityShowTheChosenLeviesOfTheAuthority) {
  const std::string text = Print("TaxWithinAuth.rtm", {"CBTAXAUTHORITIES=SCHOOL", "TaxIDList_In=102"});
  ExpectPagesAsReviewed("taxes_within_authority", 1);
  ExpectAmounts(text, {"SCHOP", "$898.76", "$3,595.04"});
}

}  // namespace

namespace {

// One payoff date given: the bills and their prior years are priced at the
// three default dates, bound as dates.
TEST_F(TaxBillReportsTest, TheBillsWithPriorYearsTakeTheThreeDefaultDatesWhenOneIsBlank) {
  Store().SetTestDate(EncodeDate(2025, 2, 20));
  const std::string text = Print("TBillDelinq.rtm", {"EDTPAYOFFDATE2=03/05/2025"});
  Store().SetTestDate(0);
  ExpectPagesAsReviewed("tax_bills_with_prior_years_due", 1);
  ExpectAmounts(text, {"02/20/2025", "03/01/2025", "04/01/2025", "$926.37", "$953.90"});
  EXPECT_EQ(text.find("03/05/2025"), std::string::npos) << text;
}

}  // namespace
