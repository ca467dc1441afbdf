/*
 * Feeds receipt reports the text criteria a filter request would give and checks what comes out:
 * bound procedure parameters, record counts, the criteria row, sort and column lists, and
 * published descriptions. A test builds a report over a tiny template, then asks for one of these
 * results without printing anything. The counting test posts real receipts first, and the
 * criteria-row test commits a system option. Several tests are tables of cases in which a report
 * is built anew for each case, so no criterion leaks into the next.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/receipts/qv_rpt_receipt_exec_unit.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/receipt_report_fixture.h"

namespace {

// Adds a receipt template and report building to the shared receipt fixture. The template holds
// one label, whose caption carries the data module word and the procedure word.
class ReceiptReportClassTest : public ReceiptReportTest {
 protected:
  void SetUp() override {
    ReceiptReportTest::SetUp();
    Template = Program->Write("REPORTS/standard/receipts/Receipt1.rtm",
                              "object R: Report\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = "
                              "'JXPARCELDM&JX_RPT_TAX_RECEIPT_EXEC'\n  end\nend\n");
  }

  // A report given the criteria lines as the dispatch gives them.
  template <class Report = TVNSQVRptReceiptExecUnit>
  std::unique_ptr<Report> Make(const std::vector<std::string>& lines, const std::string& receiptList = "") {
    // The criteria are assigned twice, first as raw lines and then with default filter options.
    // The receipt list comes last and is skipped when empty, so such a report runs on its criteria
    // alone.
    auto report = std::make_unique<Report>(Template);
    TStringList criteria;
    for (const std::string& line : lines) criteria.Add(line);
    report->AssignUnitProp(criteria);
    report->AssignUnitProperties(criteria, TReceiptReportFilterOptions());
    if (!receiptList.empty()) report->SetReceiptIDList(receiptList);
    return report;
  }
  // Builds the criteria row and returns one column of it as text. NULL becomes an empty string and
  // an integer its decimal digits, so text and number columns fit the same expected-string table.
  static std::string Ranges(TVNSQVRptRcpt& report, const char* column) {
    report.AddRangesData();
    const report::Value value = report.RangesTable.value(0, column);
    if (value.IsNull()) return "";
    return value.Type() == report::ValueType::Text ? value.AsText() : std::to_string(value.AsInteger());
  }

  std::string Template;
};

TEST_F(ReceiptReportClassTest, AListPrintBindsTheListAndLeavesEveryFilterNull) {
  auto report = Make({"TaxReceiptIDList_In=42"}, "42");
  EXPECT_EQ(report->RegularYN + report->BORYN + report->SplitYN + report->OtherYN, "") << "absent kinds read empty";
  // The query has no parameters until BoundParameters is called; the same query holds 34
  // afterwards.
  EXPECT_EQ(report->qrySQL().ParamCount(), 0u);
  // The whole list is compared, so an extra bound value fails too. Five of the 34 parameters
  // appear here.
  EXPECT_EQ(BoundParameters(*report),
            (std::vector<std::string>{"Filter_OverPaymentsYN=N", "Countonlyyn=N", "DoPayDetail_In=Y",
                                      "TaxReceiptIDList_In=42", "AppName=QV"}));
  EXPECT_EQ(report->qrySQL().ParamCount(), 34u);
  EXPECT_EQ(report->ReportDM->Copies, 1) << "JX.RECEIPT.NUMBER";
}

TEST_F(ReceiptReportClassTest, CriteriaReachTheirParametersAndBadOnesStopTheRunBeforeAnySql) {
  // The two parcel sources end up in one parameter: " 12 " from the file and "13" from the picked
  // list give "12,13", with the blanks trimmed. The date is bound in year-month-day form.
  auto report =
      Make({"CBTAXPERIOD=W24", "CBTAXUNIT=ALL TAX UNITS", "EDTBEGINACNTDATE=2/11/2025", "EDTBEGINTAXYEAR=2024",
            "REGULAR=Y", "BOR=N", "PRINTFROMFILE2= 12 ", "PICKLIST2=13", "Filter_ClassesList='201'"});
  // The option words must be set before the parameters are bound. With them the overpayments
  // filter is Y, where the list print above has N.
  report->RefilterOptions = "&ORDER2TAXCODE&OVERPAY";
  const std::vector<std::string> bound = BoundParameters(*report);
  for (const char* expected :
       {"TaxPeriod_In=W24", "BeginYear_In=2024", "BegAccntDate_In=2025-02-11", "Filter_ReceiptType_RegularYN=Y",
        "Filter_ReceiptType_BORYN=N", "ParcelNbrList_In=12,13", "Filter_Classes_List='201'", "Filter_OverPaymentsYN=Y"})
    EXPECT_NE(std::find(bound.begin(), bound.end(), expected), bound.end()) << expected;
  // rfind with start 0 returns 0 only when the text begins with the prefix, so this rejects any
  // bound parameter whose name starts that way.
  for (const std::string& line : bound) EXPECT_NE(line.rfind("Filter_TaxUnit", 0), 0u) << "ALL TAX UNITS is no unit";

  struct Case {
    const char* line;
    const char* message;
  } refused[] = {
      {"EDTENDPAYOFFDATE=2/30/2025", "EndPayoffDate_in is not a date: \"2/30/2025\""},
      {"EDTENDTAXYEAR=20x9", "EndYear_In is not a year: \"20x9\""},
      {"PICKLIST2=12;drop", "ParcelNbrList_In holds an item that is not a list ID: \"12;drop\""},
  };
  for (const Case& c : refused) {
    // Built outside the try block: the refusal is expected from binding the parameters, not from
    // assigning the criteria. 2/30/2025 has the form of a date but names no day.
    auto bad = Make({c.line});
    try {
      BoundParameters(*bad);
      ADD_FAILURE() << c.line;
    } catch (const EReceiptCriterion& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

TEST_F(ReceiptReportClassTest, TheCountAsksItsProcedureForTheCountAndRestoresTheFlag) {
  const int first = PostFullCash(1);
  const int second = PostFullCash(2);
  auto report = Make({}, std::to_string(KeyList({first, second})));
  EXPECT_EQ(report->GetReportRecordCount(), 2) << "one count row, not the first receipt's line";
  EXPECT_EQ(report->CountOnly, "N");

  struct Dated {
    const char* line;
    // These reports get no receipt list, so the dates alone select. Both receipts count from 2/10
    // and neither from 2/11, which puts their accounting date on 2/10 and shows that the begin
    // bound is inclusive.
    int count;
  } dated[] = {{"EDTBEGINACNTDATE=2/10/2025", 2}, {"EDTBEGINACNTDATE=2/11/2025", 0}, {"EDTENDPAYOFFDATE=2/9/2025", 0}};
  for (const Dated& d : dated)
    EXPECT_EQ(Make({d.line})->GetReportRecordCount(), d.count) << d.line << " bound as a date";

  // A procedure that does not exist makes the count throw, which tests that the flag is put back
  // on the error path as well.
  report->SetProcedureName("NO_SUCH_PROCEDURE");
  EXPECT_ANY_THROW(report->GetReportRecordCount());
  EXPECT_EQ(report->CountOnly, "N") << "also after a failed count";

  auto byAuthor = Make<TVNSQVRptRcptByAuthorExec>({}, std::to_string(KeyList({first})));
  EXPECT_EQ(byAuthor->CountProcedureName, "QV_RPT_RCPT_BYAUTHOR_EXEC");
  EXPECT_EQ(byAuthor->GetReportRecordCount(), 1);
  const std::vector<std::string> bound = BoundParameters(*byAuthor);
  EXPECT_NE(std::find(bound.begin(), bound.end(), "MaximumColumnCount=12"), bound.end());
  // This class asks for no payment detail, unlike the base receipt report, which binds Y.
  EXPECT_NE(std::find(bound.begin(), bound.end(), "DoPayDetail_In=N"), bound.end());
}

TEST_F(ReceiptReportClassTest, TheRangesRowShowsTheCriteriaReadably) {
  struct Case {
    std::vector<std::string> lines;
    const char* column;
    // Labels and values sit in two parallel columns, line by line. An end receipt number of all z
    // alone prints no label, and an empty parcel mask counts as no value. Equal years print once,
    // and a year of 0 leaves that side open: 2008 and 0 give ">= 2008".
    std::string expected;
  } cases[] = {
      {{"EDTBEGINRECEIPTNBR=1000", "EDTENDRECEIPTNBR=zzzzzzzz"},
       "RangePline1",
       "Begin Receipt Nbr: \r\nEnd Receipt Nbr: "},
      {{"EDTBEGINRECEIPTNBR=1000", "EDTENDRECEIPTNBR=zzzzzzzz"}, "RangePline2", "1000\r\nzzzzzzzz"},
      {{"EDTENDRECEIPTNBR=zzzzzzzz"}, "RangePline1", ""},
      {{"BEGINPARCELNBR=12-345-1", "EDTENDPARCELNBR=  -   - "}, "RangePline1", "Begin Parcel Nbr: "},
      {{"RPT_NAMECATEGORY=TBILL", "EDTBEGINOWNERNAME=A", "EDTBEGINACNTDATE=2/1/2025"},
       "RangePline1",
       "Begin Account Date: \r\n Begin Tbill Name: "},
      {{"EDTBEGINTAXYEAR=2009", "EDTENDTAXYEAR=2009"}, "YearRange", "2009"},
      {{"EDTBEGINTAXYEAR=2008", "EDTENDTAXYEAR=0"}, "YearRange", ">= 2008"},
      {{"EDTBEGINTAXYEAR=2008", "EDTENDTAXYEAR=2010"}, "YearRange", "2008 to 2010"},
      {{"EDTENDTAXYEAR=2010"}, "YearRange", "<= 2010"},
      {{"EDTBEGINTAXYEAR=0", "EDTENDTAXYEAR=0"}, "YearRange", ""},
      {{"EDTBEGINTAXYEAR=x"}, "BeginYear", "0"},
      {{"RECEIPTTAXUNIT=XYZ"}, "TaxUnit", "XYZ"},
      {{"CBTAXUNIT=010"}, "TaxUnit", "010 - Sample Township"},
      {{"CBTAXUNIT= all tax units "}, "TaxUnit", ""},
      {{"REGULAR=Y", "BOR=N"}, "IncludeVals", "Y&N&&"},
      {{}, "AppName", "QV"},
  };
  // Sets the parcel mask before any report is built. The blank end parcel in the cases, two, three
  // and one spaces between dashes, is this mask unfilled. Matching on the name overwrites an
  // existing row instead of adding a second.
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
      "('JX.PARCEL.PARCEL_FORMAT', '>99-999-9;1; ', 'Parcel Number Format') matching (OPTIONNAME)");
  for (const Case& c : cases) {
    auto report = Make(c.lines);
    std::string lines;
    for (const std::string& line : c.lines) lines += line + " ";
    EXPECT_EQ(Ranges(*report, c.column), c.expected) << lines << c.column;
  }
}

TEST_F(ReceiptReportClassTest, OrderByTaxCodeAndTheNameColumnsOfTheSelect) {
  auto report = Make({"ORDERBY1=parcelnbr"});
  report->SetOrderByTaxCode(true);
  // The missing procedure stops the call at its count, so the order can be checked without a full
  // run.
  report->SetProcedureName("NO_SUCH_PROCEDURE");
  EXPECT_ANY_THROW(report->AddSQL_StartTransaction()) << "the count fails, the order is set before";
  EXPECT_EQ(report->OrderBy, "parcelnbr,PAYDTLUITAXCODE");
  auto unordered = Make({});
  unordered->SetOrderByTaxCode(true);
  unordered->SetProcedureName("NO_SUCH_PROCEDURE");
  EXPECT_ANY_THROW(unordered->AddSQL_StartTransaction());
  EXPECT_EQ(unordered->OrderBy, ",PAYDTLUITAXCODE");

  // The select must carry three name columns; those absent are put in front and those present stay
  // where they are. With receiptname1 listed, only the two sort names are added. A star is left
  // alone.
  struct Case {
    const char* list;
    const char* expected;
  } cases[] = {
      {"*", "*"},
      {"receiptname1, uireceiptnbr", "tbillsortname, ownersortname, receiptname1, uireceiptnbr"},
      {"uireceiptnbr", "receiptname1, tbillsortname, ownersortname, uireceiptnbr"},
      {"tbillsortname, ownersortname, receiptname1", "tbillsortname, ownersortname, receiptname1"},
  };
  for (const Case& c : cases) {
    // The override rewrites the list in place, so each case assigns its own list first.
    report->ColumnSelectList = c.list;
    report->OverrideColumnSelectList();
    EXPECT_EQ(report->ColumnSelectList, c.expected) << c.list;
  }
}

TEST_F(ReceiptReportClassTest, ThePublishedDescriptionsNameTheCriteria) {
  struct Case {
    std::vector<std::string> lines;
    const char* property;
    // Status ALL gives no text, and a lower-case y counts as yes. Excluding retired classes takes
    // precedence over a class list. The name category decides which property gets the name range:
    // with PAYEE the owner range stays empty.
    const char* expected;
  } cases[] = {
      {{"RECEIPTSTATUS=PAID"}, "Receipt_Status", "Paid in Full"},
      {{"RECEIPTSTATUS=PARTIAL"}, "Receipt_Status", "Partial"},
      {{"RECEIPTSTATUS=ALL"}, "Receipt_Status", ""},
      {{"REGULAR=Y", "BOR=y", "SPLIT=N"}, "Include", "Regular,BOR"},
      {{"PICKLIST2=12", "PRINTFILENAME=parcels.txt"}, "Parcel_Number_Range", "From File: parcels.txt"},
      {{"PICKLIST2=12"}, "Parcel_Number_Range", "From List"},
      {{"BEGINPARCELNBR=12-345-1"}, "Parcel_Number_Range", "12-345-1 to "},
      {{"CKEXCLUDERETIRED=TRUE", "RBALLCLASSES=Y", "Filter_ClassesList=201"},
       "Property_Classes",
       "Exclude Retired Classes"},
      {{"Filter_ClassesList=201"}, "Property_Classes", "201"},
      {{"EDTBEGINACNTDATE=2/1/2025", "EDTENDACNTDATE=2/28/2025"}, "Accounting_Date_Range", "2/1/2025 to 2/28/2025"},
      {{"RPT_NAMECATEGORY=PAYEE", "EDTBEGINOWNERNAME=A", "EDTENDOWNERNAME=B"}, "Payee_Name_Range", "A to B"},
      {{"RPT_NAMECATEGORY=PAYEE", "EDTBEGINOWNERNAME=A"}, "Owner_Name_Range", ""},
  };
  for (const Case& c : cases) {
    auto report = Make(c.lines);
    // The marker tells a property that is not published at all from one published with empty text.
    std::string found = "<missing>";
    for (const auto& [name, text] : report->PublishedProperties())
      if (name == c.property) found = text;
    EXPECT_EQ(found, c.expected) << c.property;
  }
  // The number of properties does not depend on the criteria: a report without any still publishes
  // all 17.
  EXPECT_EQ(Make({})->PublishedProperties().size(), 17u);
}

}  // namespace
