/*
 * Checks the tax-bill selection procedure and the reports built on it against a small database of
 * four W24 bills whose amounts are known. One group of tests calls the procedure directly with SQL
 * text, another prints shipped templates and looks for amounts in the PDF text, and a third feeds
 * hand-made rows to the report classes and reads their totals tables. Each fixture builds on the
 * one before it, so its SetUp has to run the base SetUp first. Tests that replace a global dialog
 * or re-filter step save the previous one and put it back after the run.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filter_step.h"
#include "reportframework/rules/report_refilter.h"
#include "reportframework/rules/report_sql.h"
#include "reports/rules/taxbills/qv_rpt_tax_within_auth_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_bala_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_by_author_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_stats_exec.h"
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"
#include "support/data/procedures/worked_example.h"
#include "support/reports/rules/report_forms_fixture.h"

namespace {

// The inputs of the tax-bill selection in their order.
const char* const SelectionInputs[] = {"TaxPeriod_In",
                                       "BeginParcelNbr_In",
                                       "EndParcelNbr_In",
                                       "BeginOwnerName_In",
                                       "EndOwnerName_In",
                                       "BeginPropStreetNbr_In",
                                       "BeginPropDirection_In",
                                       "BeginPropStreetName_In",
                                       "EndPropStreetNbr_In",
                                       "EndPropDirection_In",
                                       "EndPropStreetName_In",
                                       "SplitDate_Lower",
                                       "SplitDate_Upper",
                                       "ParcelNbrList_In",
                                       "Filter_TaxUnit_List",
                                       "Filter_Village_List",
                                       "Filter_DistrictsList",
                                       "Filter_Districts_AnyYN",
                                       "Filter_Districts_AllYN",
                                       "Filter_LastEditDate_Lower_In",
                                       "Filter_LastEditDate_Upper_In",
                                       "Filter_LastEditDateType_In",
                                       "Filter_UserName1",
                                       "Filter_UserName2",
                                       "Filter_Schools_List",
                                       "Filter_PropType_List",
                                       "Filter_Classes_List",
                                       "Filter_RollTypes",
                                       "Filter_Taxable_Lower",
                                       "Filter_Taxable_Upper",
                                       "Filter_Assessed_Lower",
                                       "Filter_Assessed_Upper",
                                       "Filter_TransferDate_Lower",
                                       "Filter_TransferDate_Upper",
                                       "Filter_DescribedAcres_Lower",
                                       "Filter_DescribedAcres_Upper",
                                       "Filter_DeferredYN",
                                       "Filter_PaymentStatus",
                                       "Filter_TBill_ChangedOnlyYN",
                                       "Filter_TBill_ZeroLevyYN",
                                       "Filter_TBill_TaxAdviceYN",
                                       "Filter_TIFACode",
                                       "NameRange_CatCode",
                                       "NameTypeToGet_In"};

using TInputs = std::map<std::string, std::string>;

// The selection's bill IDs joined by ",", with the given inputs as SQL
// literals and every other input null.
std::string SelectionCall(const TInputs& inputs) {
  // The procedure takes its arguments by position, so the order of the name array decides which
  // input a value reaches. The map serves only to look values up, and its own sort order has no
  // effect.
  std::string args;
  for (const char* name : SelectionInputs) {
    // A name that is not in the array is not looked up at all, so a misspelled input in a test
    // leaves its criterion null and the call selects as if it had not been given.
    const auto found = inputs.find(name);
    // Values are pasted in as they stand. Text therefore has to bring its own quotes, as in 'W24',
    // and an SQL expression such as current_date can be passed as well.
    args += std::string(args.empty() ? "" : ", ") + (found == inputs.end() ? "null" : found->second);
  }
  // The inner select sorts by bill ID so that the joined list has a fixed order; the tests compare
  // it as one string, such as "1,2,3,4".
  return "select list(TAXBILLID, ',') from (select TAXBILLID from RPT_TAXBILL_SELECTION(" + args +
         ") order by TAXBILLID)";
}

// The worked example's four W24 bills (three paid, one voided) with a parcel
// each, as the reports of a tax period read them.
class TaxPeriodReportsTest : public ReportFormsTest {
 protected:
  // The base fixture provides the database and program folder that the statements below write to,
  // so it comes first. The rows added here are the common starting point, and single tests change
  // them further.
  void SetUp() override {
    ReportFormsTest::SetUp();
    // The sort orders 1 to 4 give the authorities a fixed sequence, and the descriptions are the
    // headings that the test of the authority columns looks for.
    for (const char* values :
         {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'School', 3", "'TWP', 'Township', 4"})
      Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values +
             ")");
    PostFiveReceipts();
    // With the report title equal to the tax code, a levy can be found in printed text by codes
    // such as CNTY or SCHOP.
    Commit("update TAXES set REPORTTITLE = UITAXCODE");
    // The bills' levies were computed on the exemption percent at every stage.
    Commit(
        "update TAXBILLS set HOMESTEADPERCENT_ORIGINAL = HOMESTEADPERCENT_CURRENT,"
        " HOMESTEADPERCENT_SETTLEMENT = HOMESTEADPERCENT_CURRENT");
    AddParcelsOfTheBills();
  }

  // A selection without bills comes back as an empty string, which is what the cases with "" as
  // their expected bills rely on.
  std::string Selected(const TInputs& inputs) { return Lookup(SelectionCall(inputs)).value_or(""); }

  // The template of the tax-period totals printed from the menu without the
  // dialog, W24 in parcel order and the given criteria; its first page.
  std::string Print(const std::string& file, const std::vector<std::string>& lines = {}) {
    // These three criteria are common to the printed reports; a test's own lines are added behind
    // them.
    TStringList criteria{"CBTAXPERIOD=W24", "ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
    for (const std::string& line : lines) criteria.Add(line);
    EditViewExistingReport(Report("standard/taxbills/tbtotals/" + file), "VIEW", &criteria, true, true, nullptr);
    // One test may print several times, so the last captured file is the one just made. If nothing
    // was captured the text is empty, and the searches for amounts then fail with a readable
    // message instead of reading a missing file.
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }
  // Looks for each amount anywhere in the text, without regard to order or column. EXPECT is used
  // instead of ASSERT so that one run reports all the missing amounts, each with the page text.
  static void ExpectAmounts(const std::string& text, std::initializer_list<const char*> amounts) {
    for (const char* amount : amounts) EXPECT_NE(text.find(amount), std::string::npos) << amount << "\n" << text;
  }
};

// Each criterion keeps the bills it names; a null criterion keeps them all.
TEST_F(TaxPeriodReportsTest, TheSelectionKeepsTheBillsEachCriterionNames) {
  // Each of the following statements gives one bill or parcel a trait that sets it apart, so that
  // a criterion's expected list can differ from "1,2,3,4". Bill 2 is the deferred one, with a
  // village and a school district.
  Commit("update TAXBILLS set DEFERREDYN = 'Y', VILLAGECODE = 'V1', SCHOOLDISTRICT = '33010' where TAXBILLID = 2");
  // Bill 3 is the one above 50,000 assessed and below 50,000 taxable, so both range cases leave it
  // out. Current and original values are set together so that the bill does not differ between the
  // two; the changed-only case expects bill 1 alone.
  Commit(
      "update TAXBILLS set ASSESSED_CURRENT = 60000, ASSESSED_ORIGINAL = 60000, TAXABLE_CURRENT = 40000, "
      "TAXABLE_ORIGINAL = 40000"
      " where TAXBILLID = 3");
  // Bill 4 gets a bill contact other than its owner. The name range finds it as AGENT under the
  // TBILL category, while the plain owner range from 'owner 3' still finds it under its owner's
  // name.
  Commit("update TAXBILLS set OWNERCONTACTID = 7, TBILLCONTACTID = 8, TBILLSORTNAME = 'AGENT' where TAXBILLID = 4");
  Commit(
      "update PARCELS set SPLITDATE = '2024-06-01', DESCRIBEDACRES = 40, PROPSORTADDR = 'OAK ST'"
      " where PARCELNBR = '12-345-3'");
  // Parcel 1 lies in district 01 and parcel 2 in both 01 and 02. That is what separates the two
  // district modes: the list 01,02 keeps bills 1 and 2, and with the all flag only bill 2.
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-1', '01', 1)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-2', '01', 1)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-2', '02', 1)");
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'T1', 50000)");
  // Raising one current levy by 1 makes bill 1 differ from its original, and that is the bill the
  // changed-only case expects.
  Commit("update TAXBILLDETAILS set LEVY_CURRENT = LEVY_CURRENT + 1 where TAXBILLID = 1 and TAXID = 104");
  // An upper bound also covers values that begin with it: '12-345' keeps 12-345-1 to 12-345-4, and
  // 'OAK' to 'OAK' keeps 'OAK ST'. Names match regardless of case. In the district list a leading
  // D marks a district and a leading T a TIFA, so 'TT1' finds TIFA T1, while 'D03/T01' finds
  // nothing although a district 01 exists. Codes may be parted by a comma or a slash.
  struct Case {
    TInputs inputs;
    const char* bills;
  } cases[] = {
      {{}, "1,2,3,4"},
      {{{"TaxPeriod_In", "'W24'"}}, "1,2,3,4"},
      {{{"TaxPeriod_In", "'S24'"}}, ""},
      {{{"BeginParcelNbr_In", "'12-345-2'"}, {"EndParcelNbr_In", "'12-345-3'"}}, "2,3"},
      {{{"EndParcelNbr_In", "'12-345'"}}, "1,2,3,4"},
      {{{"BeginOwnerName_In", "'owner 3'"}}, "3,4"},
      {{{"NameRange_CatCode", "'TBILL'"}, {"BeginOwnerName_In", "'agent'"}, {"EndOwnerName_In", "'agent'"}}, "4"},
      {{{"BeginPropStreetName_In", "'OAK'"}, {"EndPropStreetName_In", "'OAK'"}}, "3"},
      {{{"SplitDate_Lower", "'2024-01-01'"}, {"SplitDate_Upper", "'2024-12-31'"}}, "3"},
      {{{"Filter_TaxUnit_List", "'010'"}}, "1,2,3,4"},
      {{{"Filter_TaxUnit_List", "'020'"}}, ""},
      {{{"Filter_Village_List", "'V1'"}}, "2"},
      {{{"Filter_Schools_List", "'33010,44000'"}}, "2"},
      {{{"Filter_DistrictsList", "'01,02'"}}, "1,2"},
      {{{"Filter_DistrictsList", "'01,02'"}, {"Filter_Districts_AllYN", "'Y'"}}, "2"},
      {{{"Filter_DistrictsList", "'D01'"}}, "1,2"},
      {{{"Filter_DistrictsList", "'D01/D02'"}}, "1,2"},
      {{{"Filter_DistrictsList", "'D01/D02'"}, {"Filter_Districts_AllYN", "'Y'"}}, "2"},
      {{{"Filter_DistrictsList", "'D01/TT1'"}, {"Filter_Districts_AllYN", "'Y'"}}, "2"},
      {{{"Filter_DistrictsList", "'TT1'"}}, "2"},
      {{{"Filter_DistrictsList", "'D03/T01'"}}, ""},
      {{{"Filter_Classes_List", "'201'"}, {"Filter_PropType_List", "'R'"}}, "1,2,3,4"},
      {{{"Filter_Classes_List", "'401'"}}, ""},
      {{{"Filter_Assessed_Upper", "50000"}}, "1,2,4"},
      {{{"Filter_Taxable_Lower", "50000"}}, "1,2,4"},
      {{{"Filter_DescribedAcres_Lower", "10"}}, "3"},
      {{{"Filter_DeferredYN", "'Y'"}}, "2"},
      {{{"Filter_DeferredYN", "'N'"}}, "1,3,4"},
      {{{"Filter_PaymentStatus", "'P'"}}, "3"},
      {{{"Filter_PaymentStatus", "'U'"}}, "4"},
      {{{"Filter_PaymentStatus", "'R'"}}, "1,2"},
      {{{"Filter_TBill_ChangedOnlyYN", "'Y'"}}, "1"},
      {{{"Filter_TBill_TaxAdviceYN", "'Y'"}}, "4"},
      {{{"Filter_TIFACode", "'T1'"}}, "2"},
  };
  for (const Case& c : cases) {
    std::string label;
    // The label lists the inputs of the case, since a failure inside a loop would otherwise not
    // tell which row of the table it came from.
    for (const auto& [name, value] : c.inputs) label += name + "=" + value + " ";
    EXPECT_EQ(Selected(c.inputs), c.bills) << label;
  }
}

// The activity filter is the edit-date rule: the bill's own last edit and
// user (the bills were written today), or the parcel's related rows of the
// chosen kinds.
TEST_F(TaxPeriodReportsTest, TheActivityFilterReadsTheBillsOwnEditAndTheParcelsActivities) {
  // Parcel 1 is the one given a split on this day. The bills were edited today, so a window on 1
  // April 2025 can reach bill 1 only through its parcel's split.
  Commit("update PARCELS set SPLITDATE = '2025-04-01' where PARCELNBR = '12-345-1'");
  // Lower and upper bound are the same day, and the split of that day is still found, so both ends
  // are included.
  const TInputs april1 = {{"Filter_LastEditDate_Lower_In", "'2025-04-01'"},
                          {"Filter_LastEditDate_Upper_In", "'2025-04-01'"}};
  // The map is taken by value, so each case gets its own copy and april1 stays as it is for the
  // next one.
  auto with = [](TInputs inputs, const char* name, const char* value) {
    inputs[name] = value;
    return inputs;
  };
  // The kinds in the list add up: 'TAXBILL' alone finds nothing in the April window, 'SPLITS'
  // finds bill 1, and both together still find bill 1. For the users, NOBODY alone keeps no bill,
  // and naming current_user as the second one brings all four back.
  struct Case {
    TInputs inputs;
    const char* bills;
  } cases[] = {
      {with(april1, "Filter_LastEditDateType_In", "'SPLITS'"), "1"},
      {with(april1, "Filter_LastEditDateType_In", "'TAXBILL'"), ""},
      {with(april1, "Filter_LastEditDateType_In", "'TAXBILL,SPLITS'"), "1"},
      {{{"Filter_LastEditDate_Lower_In", "current_date"}, {"Filter_LastEditDateType_In", "'TAXBILL'"}}, "1,2,3,4"},
      {{{"Filter_UserName1", "'NOBODY'"}, {"Filter_LastEditDateType_In", "'TAXBILL'"}}, ""},
      {{{"Filter_UserName1", "'NOBODY'"}, {"Filter_UserName2", "current_user"}}, "1,2,3,4"},
  };
  for (const Case& c : cases) {
    std::string label;
    for (const auto& [name, value] : c.inputs) label += name + "=" + value + " ";
    EXPECT_EQ(Selected(c.inputs), c.bills) << label;
  }
}

// The template's columns decide what the procedure fills.
TEST_F(TaxPeriodReportsTest, TheColumnListDecidesTheDerivedFlags) {
  // An empty report is enough as a template here, because the column list is set by hand for each
  // case.
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTaxSumExec report(file);
  // The names are matched in lower case: 'levy_current' turns the totals on and 'Levy_Current'
  // does not. A mailing column turns on the names as well as the mailing data, and "*" turns on
  // all three flags.
  struct Case {
    const char* columns;
    const char* names;
    const char* totals;
    const char* mailing;
  } cases[] = {{"*", "Y", "Y", "Y"},
               {"ParcelNbr, tbillsortname", "Y", "N", "N"},
               {"ParcelNbr, levy_current", "N", "Y", "N"},
               {"ParcelNbr, mailingaddress2", "Y", "N", "Y"},
               {"ParcelNbr, Levy_Current", "N", "N", "N"}};
  for (const Case& c : cases) {
    // The cases share one report object and the first leaves this flag at Y, so it is put back
    // before each check. The other two flags are not reset, so the later N values show that the
    // check itself writes them.
    report.GetMailingLabelData = "N";
    report.SetColumnSelectList(c.columns);
    report.CheckColumnSelectList();
    // The three flags are one-letter strings, joined in the order names, totals, mailing.
    // 'ParcelNbr, mailingaddress2' has to give "YNY".
    EXPECT_EQ(report.GetTBillAddrNames + report.DoDetailTotals + report.GetMailingLabelData,
              std::string(c.names) + c.totals + c.mailing)
        << c.columns;
  }
}

// Criteria reach their parameters: a 0 bound stays null, dates as dates,
// and the criteria read back as the filter description.
TEST_F(TaxPeriodReportsTest, TheCriteriaBindTheirParametersAndDescribeTheFilter) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTaxSumExec report(file);
  // The criteria come as name=value lines, with dates and numbers still as text. The values are
  // chosen so that each getter read below has something to describe.
  TStringList criteria{"CBTAXPERIOD=W24",
                       "BEGINCURRENTASSESSED=0",
                       "ENDCURRENTASSESSED=50000",
                       "EDTBEGINDATEOFSPLIT=1/1/2024",
                       "EDTENDDATEOFSPLIT=12/31/2024",
                       "Filter_DistrictsList=01,02",
                       "Filter_Districts_AnyYN=Y",
                       "Filter_Districts_AllYN=Y",
                       "CKEXCLUDERETIRED=TRUE",
                       "CKBBLLS=TRUE",
                       "RBALLCLASSES=Y",
                       "Filter_PaymentStatus=R",
                       "EDTUSER2=ANNE",
                       "CBTAXYEAR=2024"};
  const TTaxReportFilterOptions options;
  // The qualified name calls the common base's version directly, and the report's own version then
  // follows on the same criteria. Both are needed for the checks below, which read common criteria
  // and tax-bill criteria alike.
  report.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
  report.AssignUnitProperties(criteria, options);
  // SetParameters binds values to the parameters named in the query text, so the text has to be in
  // place before it runs.
  report.qrySQL().SetSql(ReportSelectSql("*", report.ProcedureName, report.ParameterList, ""));
  report.SetParameters();
  // A null lower bound means no limit. The description further down still shows the typed bound,
  // as "$0 to $50,000".
  EXPECT_TRUE(report.qrySQL().ParamByName("Filter_Assessed_Lower").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_Assessed_Upper").AsText(), "50000");
  // The month/day/year text of the criterion reaches the database in year-month-day form: 1/1/2024
  // becomes 2024-01-01.
  EXPECT_EQ(report.qrySQL().ParamByName("SplitDate_Lower").AsText(), "2024-01-01");
  EXPECT_EQ(report.qrySQL().ParamByName("SplitDate_Upper").AsText(), "2024-12-31");
  EXPECT_EQ(report.qrySQL().ParamByName("TaxPeriod_In").AsText(), "W24");
  // The count covers the report's whole parameter list, so adding or dropping a parameter shows up
  // here even if no other check reads it.
  EXPECT_EQ(report.qrySQL().ParamCount(), 49u);
  // Both mode flags are Y in the criteria, and each puts its own word in front of the list of
  // districts.
  EXPECT_EQ(report.GetDistricts(), "All - Any - 01,02");
  EXPECT_EQ(report.GetPropertyClasses(), "Exclude Retired, BLL & LHI Classes");
  EXPECT_EQ(report.GetPaymentStatus(), "Partial");
  // The second user is given without a first one, and the text then holds that name alone, without
  // a separator.
  EXPECT_EQ(report.GetUserNames(), "ANNE");
  EXPECT_EQ(report.GetCurrentAssessedRange(), "$0 to $50,000");
  // The year from CBTAXYEAR does not end up in this property: it is the first one published and is
  // empty although the criteria say 2024.
  EXPECT_EQ(report.PublishedProperties().front(), (std::pair<std::string, std::string>{"TaxYear", ""}));

  // There is no month 13 and no day 45. Such a date has to stop the run with an exception, not
  // bind as null, which would select without a lower limit. This check stands last because it
  // leaves the report with a bad criterion.
  report.SplitDateLower = "13/45/2024";
  EXPECT_THROW(report.SetParameters(), ETaxBillCriterion);
}

// The period's bills from the menu without the dialog.
TEST_F(TaxPeriodReportsTest, TheTaxSummaryListsThePeriodsBillsWithTheirLevyPaidAndDue) {
  const std::string text = Print("TaxSum.rtm");
  // The check is not told which file to read, so it follows its own print before another one is
  // made.
  ExpectPagesAsReviewed("tax_summary", 1);
  // Levy, paid and due have to agree with one another: 3,309.48 paid and 2,338.32 due make up the
  // levy of 5,647.80.
  ExpectAmounts(text, {"$5,647.80", "$3,309.48", "$2,338.32"});

  // A database without the county name option prints the report with the name empty.
  Commit("delete from QV_SYSOPTIONS where OPTIONNAME = 'SYS.DEFAULT_COUNTY_NAME'");
  const std::string nameless = Print("TaxSum.rtm");
  // A blank page would pass this check too, so the next one asks for the title and the same three
  // amounts.
  EXPECT_EQ(nameless.find("Sample County"), std::string::npos) << nameless;
  ExpectAmounts(nameless, {"Tax Summary", "$5,647.80", "$3,309.48", "$2,338.32"});
}

// The levies over the authority columns, the fee under the township; the
// chosen levies in their own columns; one authority's levies by tax code.
TEST_F(TaxPeriodReportsTest, TheLeviesSpreadOverTheAuthoritiesTheChosenLeviesAndOneAuthority) {
  // The four columns add up to the last amount: 1,502.00 + 180.00 + 3,595.04 + 370.76 = 5,647.80.
  // The township's 370.76 is its levy of 316.64 plus the fee of 54.12.
  ExpectAmounts(Print("TaxByAuth.rtm"),
                {"County", "Drain", "School", "Township", "$1,502.00", "$180.00", "$3,595.04", "$370.76", "$5,647.80"});
  ExpectPagesAsReviewed("taxes_by_authority", 1);
  // The chosen tax IDs are parted by a slash. Tax 101 is the county levy of 1,502.00 and tax 103
  // the township levy of 316.64.
  ExpectAmounts(Print("TaxUserSel.rtm", {"TaxIDList_In=101/103"}), {"CNTY", "TWP", "$1,502.00", "$316.64"});
  ExpectPagesAsReviewed("taxes_of_selected_levies", 1);
  // The report of one authority needs that authority among its criteria; a blank one is refused,
  // as a later test shows.
  ExpectAmounts(Print("LeviedWithin.rtm", {"CBTAXAUTHORITIES=SCHOOL"}), {"SCHOP", "$3,595.04", "$2,106.61"});
  ExpectPagesAsReviewed("taxes_levied_within_authority", 1);
}

// The detail lines by levy, the summary by authority and the grand totals;
// with unpaid penalty 3 % the projection of each unpaid line.
TEST_F(TaxPeriodReportsTest, TheStatisticsShowEachLevysLevyPaidDueAndTheProjections) {
  const std::string text = Print("TBillSts.rtm");
  ExpectPagesAsReviewed("tax_bill_statistics", 1);
  // Most of the amounts form triples of levy, paid and due, such as 1,502.00 - 880.13 = 621.87 for
  // the county and 54.12 - 31.71 = 22.41 for the fee. The five due amounts add up to the final
  // 2,338.32.
  ExpectAmounts(
      text, {"$1,502.00", "$880.13", "$621.87", "$3.87", "$3.76", "$54.12", "$31.71", "$22.41", "$180.00", "$105.48",
             "$74.52", "$3,595.04", "$2,106.61", "$1,488.43", "$316.64", "$185.55", "$131.09", "$2,338.32"});
  // The rate as the rate edit shows it, with its five decimals, or as typed.
  for (const char* rate : {"3", "3.00000", " 3.00000 "}) {
    SCOPED_TRACE(rate);
    // Three percent of the county's unpaid 621.87 is 18.6561, printed as 18.66. The three
    // spellings of the rate, one of them with spaces around it, have to give the same amount.
    ExpectAmounts(Print("TBillSts.rtm", {std::string("EDTUNPAIDPEN=") + rate}), {"$18.66"});
  }
  // Half the rate gives 621.87 x 0.015 = 9.32805, rounded to 9.33, so the decimals of the rate are
  // used and not cut off.
  ExpectAmounts(Print("TBillSts.rtm", {"EDTUNPAIDPEN=1.50000"}), {"$9.33"});
}

// Two units: each detail line names its unit, and a levy's "Bills" in the
// grand totals counts the bills that carry it (a drain on one bill counts 1).
TEST_F(TaxPeriodReportsTest, TheStatisticsOfTwoUnitsNameTheUnitAndCountEachLevysBills) {
  // Moving one bill to another unit is enough to give the statistics two units.
  Commit("update TAXBILLS set TAXUNIT = '020' where PARCELNBR = '12-345-4'");
  // The drain levy stays on the bill with the lowest ID alone. Its count then differs from that of
  // the levies carried by several bills, so a count of all bills would be noticed.
  Commit(
      "delete from TAXBILLDETAILS where TAXID = (select TAXID from TAXES where UITAXCODE = 'DRAIN')"
      " and TAXBILLID <> (select min(TAXBILLID) from TAXBILLS where TAXPERIOD = 'W24')");
  const std::string text = Print("TBillSts.rtm");
  ExpectPagesAsReviewed("tax_bill_statistics_two_units", 1);
  const size_t grand = text.find("Grand Totals");
  ASSERT_NE(grand, std::string::npos) << text;
  // The search for the units stops before the summary, so a unit printed further down cannot stand
  // in for one missing from the detail lines.
  const std::string details = text.substr(0, text.find("Summary by Authority"));
  for (const char* unit : {"010", "020"})
    EXPECT_NE(details.find(std::string(unit) + " "), std::string::npos) << unit << "\n" << details;
  std::istringstream lines(text.substr(grand));
  // Holds, for each tax code, the bill count as printed. It is read out of the plain page text, so
  // it relies on the count being the last word before the first amount.
  std::map<std::string, std::string> counts;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream words(line);
    std::string code, word, previous;
    // The first word of a line is taken as the code. The loop below then remembers each word until
    // one starts with a dollar sign, so a line of the form "DRAIN ... 1 $..." leaves "1" in
    // previous.
    words >> code;
    while (words >> word && word[0] != '$') previous = word;
    // A line without an amount ends the loop on some other word, or on an empty one, and is left
    // out. Headings therefore add no entry.
    if (!code.empty() && word[0] == '$') counts[code] = previous;
  }
  // The printed count is compared with distinct bills in the database, so several detail lines of
  // one bill count once. A code missing from the page reads as an empty string and a failed lookup
  // as "?", so the two cannot match by accident.
  for (const char* code : {"CNTY", "DRAIN", "SCHOP", "TWP"})
    EXPECT_EQ(counts[code], Lookup("select count(distinct d.TAXBILLID) from TAXBILLDETAILS d join TAXES t on t.TAXID ="
                                   " d.TAXID where d.TAXPERIOD = 'W24' and t.UITAXCODE = '" +
                                   std::string(code) + "'")
                                .value_or("?"))
        << code << "\n"
        << text.substr(grand);
  // A fixed number beside the query result, so that the test also fails if the setup stops
  // reducing the drain levy to one bill.
  EXPECT_EQ(counts["DRAIN"], "1");
}

// The balance's gross tax from the summed values against the bills' levies:
// what per-bill rounding adds to the roll.
TEST_F(TaxPeriodReportsTest, TheBalanceShowsTheExcessOfRollOfEachLevy) {
  const std::string text = Print("TaxBalance.rtm");
  ExpectPagesAsReviewed("tax_balance", 1);
  // The excess is the billed levy less the tax on the summed values: 3,595.04 - 3,595.03 = 0.01
  // for the school and 316.64 - 316.62 = 0.02 for the township. Together they make the 0.03 of the
  // total.
  ExpectAmounts(text, {"$3,595.03", "$3,595.04", "$0.01", "$316.62", "$0.02", "$1,502.00", "$0.03"});
}

// Parcel 12-345-2 in TIFA T1 (base value 50,000), chosen in the TIFA dialog:
// its county and township millage is captured above the base value.
TEST_F(TaxPeriodReportsTest, TheTIFAStatisticsCaptureTheMillageAboveTheDistrictsBaseValue) {
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'T1', 50000)");
  // The dialog is a global hook that other tests share, so the previous one is kept and put back
  // right after the print.
  auto previous = ReportFilterDialogs().ShowTIFAFilterForm;
  // Takes the user's place: it writes the chosen code into the criteria and returns true, which
  // lets the print go on.
  ReportFilterDialogs().ShowTIFAFilterForm = [](TStringList& criteria, bool) {
    criteria.SetValue("Filter_TIFACode", "T1");
    return true;
  };
  const std::string text = Print("TIFAStats.rtm");
  ReportFilterDialogs().ShowTIFAFilterForm = previous;
  ExpectPagesAsReviewed("tifa_tax_statistics", 1);
  // The captured part and the rest make up the county levy: 149.89 + 1,352.11 = 1,502.00. The
  // township's captured share is 31.60.
  ExpectAmounts(text, {"T1", "$149.89", "$31.60", "$1,352.11", "$1,502.00"});
}

// The levies over the state categories of their authorities; the levy
// totals by category and tax code (a school levy under its district, the
// special assessments and the fee left out) and the balance of the same bills.
TEST_F(TaxPeriodReportsTest, TheStateCategoriesCarryTheLevyTotalsAndTheBalance) {
  // The report takes an authority's state category from its COMMENTS text, which the common setup
  // leaves unset.
  for (const auto& [authority, category] : {std::pair{"CNTY", "COUNTY"}, std::pair{"DRAIN", "SPECIAL"},
                                            std::pair{"SCHOOL", "SCHOOL"}, std::pair{"TWP", "TOWNSHIP"}})
    Commit(std::string("update TAXAUTHORITIES set COMMENTS = '") + category + "' where AUTHORITYCODE = '" + authority +
           "'");
  // The district number becomes part of the school's category, which is why the heading expected
  // below is "SCHOOL - 33010".
  Commit("update TAXBILLS set SCHOOLDISTRICT = '33010'");
  // A special assessment with a rate is still no levy total.
  Commit("update TAXES set MILLAGERATE = 1 where UITAXCODE = 'DRAIN'");
  const std::string text = Print("TaxByStateCat.rtm");
  ExpectPagesAsReviewed("taxes_by_state_category", 1);
  const size_t levyTotals = text.find("Levy Totals");
  const size_t balance = text.find("Tax Balance");
  ASSERT_NE(levyTotals, std::string::npos);
  ASSERT_NE(balance, std::string::npos);
  // Cuts out the text between the two headings. The drain levy and the fee may well be printed in
  // other parts of the report, so their absence is checked in this part alone.
  const std::string totals = text.substr(levyTotals, balance - levyTotals);
  ExpectAmounts(totals, {"COUNTY", "CNTY", "$1,502.00", "$880.13", "SCHOOL - 33010", "SCHOP", "$3,595.04", "$2,106.61",
                         "TOWNSHIP", "TWP", "$316.64", "$185.55"});
  EXPECT_EQ(totals.find("DRAIN"), std::string::npos) << totals;
  EXPECT_EQ(totals.find("FEE"), std::string::npos) << totals;
  // The same rounding differences as in the separate balance report, 0.01 for the school and 0.02
  // for the township.
  ExpectAmounts(text.substr(balance), {"$3,595.03", "$0.01", "$0.02"});
}

// The statistics' walk over fetched rows: section 1 lines merged by
// description, section 2 lines kept, detail lines numbered into pages.
class TaxStatisticsSplitTest : public TaxPeriodReportsTest {
 protected:
  // One fetched row in short form. The amounts are text so that they can be parsed exactly into
  // currency, and a missing count leaves that column null.
  struct Line {
    int section;
    const char* description;
    const char* levy;
    const char* interestPaid;
    std::optional<int> count;
  };
  void Split(const std::vector<Line>& lines, bool withCount = true) { Split(*Stats, lines, withCount); }
  // Runs the walk without a query: it builds the table a fetch would give, puts it into the
  // report's data module and splits it. It is static and takes the report as an argument, so the
  // balance and the TIFA report can use it too.
  static void Split(TVNSQVRptSectionTotalsExec& report, const std::vector<Line>& lines, bool withCount = true) {
    report::Table table;
    std::vector<report::ColumnDef> columns = {{"Section", report::ColumnType::Integer, 0},
                                              {"UISortOrder", report::ColumnType::Integer, 0},
                                              {"TaxPeriod", report::ColumnType::String, 3},
                                              {"UITaxCode", report::ColumnType::String, 8},
                                              {"Description", report::ColumnType::String, 30},
                                              {"Levy_Current", report::ColumnType::Currency, 0},
                                              {"Interest_Settlement", report::ColumnType::Currency, 0},
                                              {"Penalty_Settlement", report::ColumnType::Currency, 0},
                                              {"InterestPaid", report::ColumnType::Currency, 0},
                                              {"DetailPageNbr", report::ColumnType::Integer, 0},
                                              {"DetailLineNbr", report::ColumnType::Integer, 0}};
    // Without this column the report has to fall back on a fixed count, which two of the tests
    // check.
    if (withCount) columns.push_back({"GrandTotal_Count", report::ColumnType::Integer, 0});
    table.defineColumns(columns);
    int order = 0;
    for (const Line& line : lines) {
      report::RowRef row = table.append();
      // The counter goes up in the sort order and is read again for the tax code. The chained
      // calls are evaluated from left to right, so the first line gets sort order 1 and code U1,
      // the second 2 and U2.
      row.set("Section", report::Value::Integer(line.section))
          .set("UISortOrder", report::Value::Integer(++order))
          .set("TaxPeriod", report::Value::Text("W24"))
          .set("UITaxCode", report::Value::Text("U" + std::to_string(order)))
          .set("Description", report::Value::Text(line.description))
          .set("Levy_Current", report::Value::Money(Currency::Parse(line.levy)))
          .set("Interest_Settlement", report::Value::Money(Currency::Parse("0.10")))
          .set("Penalty_Settlement", report::Value::Money(Currency::Parse("0.20")))
          .set("InterestPaid", report::Value::Money(Currency::Parse(line.interestPaid)));
      if (withCount && line.count) row.set("GrandTotal_Count", report::Value::Integer(*line.count));
      row.post();
    }
    report.ReportDM->SwapParcels(table);
    // The page sizes come from the report's option text, so that has to be set before this call,
    // and the sizes have to be read before the split numbers the detail lines.
    report.ReadPageSizes();
    report.SplitSections();
  }
  std::vector<std::string> Grand(const char* column) { return Rows(Stats->GrandTotalsTable, column); }
  // "<description>|<code>|<value of the column>" per row of a totals table.
  static std::vector<std::string> Rows(const report::Table& grand, const char* column) {
    std::vector<std::string> rows;
    for (size_t i = 0; i < grand.size(); ++i) {
      // The value can be null, a whole number or money, and each needs its own way into text.
      // Money is written without trailing zeros, so 100.30 reads as "100.3" in the expectations.
      const report::Value value = grand.value(i, column);
      rows.push_back(grand.value(i, "Description").AsText() + "|" + grand.value(i, "UITaxCode").AsText() + "|" +
                     (value.IsNull()                               ? ""
                      : value.Type() == report::ValueType::Integer ? std::to_string(value.AsInteger())
                                                                   : MoneyOf(value).ToString()));
    }
    return rows;
  }
  // Page and line of the detail row at `index` (from 0).
  std::string PlaceOf(size_t index) { return PlaceOf(*Stats, index); }
  static std::string PlaceOf(TVNSQVRptSectionTotalsExec& report, size_t index) {
    const report::Table& rows = report.ReportDM->tblParcels();
    // The result has the form page/line, so "2/1" is the first line of the second page.
    return std::to_string(rows.value(index, "DetailPageNbr").AsInteger()) + "/" +
           std::to_string(rows.value(index, "DetailLineNbr").AsInteger());
  }
  void SetUp() override {
    TaxPeriodReportsTest::SetUp();
    // The template is written into the program folder that the base SetUp provides, so the report
    // can be created only after it. Each test gets a fresh one.
    Stats = std::make_unique<TVNSQVRptTaxStatsExec>(Program->Write("REPORTS/s.rtm", "object R: Report\nend\n"));
  }
  std::unique_ptr<TVNSQVRptTaxStatsExec> Stats;
};

// The rate edits are the option word's to offer (SHOWINTERESTPENALTYOPTION,
// which the shipped template carries): the report itself forces none.
TEST_F(TaxStatisticsSplitTest, TheRateEditsAreOfferedByTheOptionWordAlone) {
  TTaxReportFilterOptions options;
  Stats->AssignFilterFormProps(options);
  // The options start out without the rate edits, and the call must not switch them on.
  EXPECT_FALSE(options.ShowInterestPenalty);
}

TEST_F(TaxStatisticsSplitTest, SectionOneLinesMergeByDescriptionInMoneyAndTheCountIsTheLastLines) {
  // The first and third lines share the description County and become one row: 100.10 + 0.20 =
  // 100.30, under the third line's code U3. The empty description between them does not break the
  // merge and gets its own row.
  Split({{1, "County", "100.10", "0", 4},
         {1, "", "1.00", "0", 4},
         {1, "County", "0.20", "0", 5},
         {2, "County", "100.30", "0", 4},
         {2, "County", "1.00", "0", 4},
         {3, "County", "100.30", "0", 4}});
  EXPECT_EQ(Grand("Levy_Current"), (std::vector<std::string>{"County|U3|100.3", "|U2|1"}))
      << "one row per description, its codes the last merged line's; an empty description a row of its own";
  EXPECT_EQ(Grand("IntPenAdjust"), (std::vector<std::string>{"County|U3|0.6", "|U2|0.3"}))
      << "interest and penalty settlement both add in";
  // The count is taken over and not added up: County has lines with 4 and 5 and shows 5, not 9.
  EXPECT_EQ(Grand("GrandTotal_Count"), (std::vector<std::string>{"County|U3|5", "|U2|4"}));
  EXPECT_EQ(Stats->SummaryTotalsTable.size(), 2u) << "the summary keeps every line";
  EXPECT_EQ(Stats->ReportDM->tblParcels().size(), 1u) << "the body shows the detail lines";

  // A second split on the same report leaves just its own row, so the totals tables are emptied
  // before they are filled. Without a count column the statistics show -3, where the TIFA
  // statistics show -1.
  Split({{1, "County", "1.00", "0", std::nullopt}}, false);
  EXPECT_EQ(Grand("GrandTotal_Count"), std::vector<std::string>{"County|U1|-3"}) << "no count column";
}

TEST_F(TaxStatisticsSplitTest, DetailLinesFillTheirPagesAndTheLastInterestPaidReachesTheGrandTotals) {
  // Row numbers start at 0 and count detail lines alone. By default the first page holds 25 lines
  // and later pages 55, so row 24 is 1/25, row 79 (25 + 54) is 2/55 and row 80 opens page 3.
  // ROWSPERPAGE sets the first page and ROWSPERPG2 the later ones: with 20 and 50, row 70 opens
  // page 3.
  struct Case {
    const char* options;
    std::vector<std::pair<size_t, const char*>> places;
  } cases[] = {{"", {{24, "1/25"}, {25, "2/1"}, {79, "2/55"}, {80, "3/1"}}},
               {"&ROWSPERPG2(40)", {{24, "1/25"}, {25, "2/1"}, {64, "2/40"}, {65, "3/1"}}},
               {"&ROWSPERPAGE(20)&ROWSPERPG2(50)", {{19, "1/20"}, {20, "2/1"}, {70, "3/1"}}}};
  for (const Case& c : cases) {
    Stats->RefilterOptions = c.options;
    std::vector<Line> lines = {{1, "County", "1.00", "0", 1}};
    // Two of the 90 detail lines carry interest paid, 10.00 and later 7.00, and the others zero.
    for (int i = 0; i < 90; ++i) lines.push_back({3, "County", "1.00", i == 10 ? "10.00" : i == 20 ? "7.00" : "0", 1});
    Split(lines);
    for (const auto& [index, place] : c.places) EXPECT_EQ(PlaceOf(index), place) << c.options << " row " << index;
  }
  // The later amount wins: the result is neither the sum of 17 nor the zero of the last line, so
  // lines with zero do not overwrite what was found before.
  EXPECT_EQ(Grand("interestpaid"), std::vector<std::string>{"County|U1|7"});
}

TEST_F(TaxStatisticsSplitTest, AUnitListThatNamesNoUnitStaysAsThePrimaryTaxUnit) {
  // A single known unit is shown with its name. A list of two matches no unit as a whole, so its
  // text is kept unchanged.
  for (const auto& [units, expected] : {std::pair{"010", "010 - Sample Township"}, std::pair{"010,020", "010,020"}}) {
    Stats->TaxUnitList = units;
    Split({{1, "County", "1.00", "0", 1}});
    EXPECT_EQ(Stats->GrandTotalsTable.value(0, "PrimaryTaxUnit").AsText(), expected);
  }
}

// The balance merges its section-1 lines by UISortOrder and numbers its
// detail lines in pages of one size; the TIFA statistics stop at the first
// detail line and count -1 without a count column.
TEST_F(TaxStatisticsSplitTest, TheBalanceMergesByItsSortOrderAndTheTIFAStopsAtTheDetailLines) {
  TVNSQVRptTaxBalaExec balance(Report("standard/taxbills/tbtotals/TaxBalance.rtm"));
  balance.RefilterOptions = "&ROWSPERPAGE(30)";
  // The two descriptions differ, so a merge by description, as in the statistics, would keep these
  // lines apart. This tells the two rules from each other.
  std::vector<Line> lines = {{1, "County", "100.00", "0", 4}, {1, "County Debt", "0.50", "0", 4}};
  for (int i = 0; i < 40; ++i) lines.push_back({3, "County", "1.00", "0", 4});
  Split(balance, lines);
  // Both section-1 lines carry UISortOrder 1 and 2 here; give them one key.
  report::Table& rows = balance.ReportDM->tblParcels();
  // The first split leaves just the detail lines in view, so row 1 is the second section 1 line
  // only after the filter is removed. The table also has to be writable before the edit.
  rows.clearFilter();
  rows.setReadOnly(false);
  rows.edit(1).set("UISortOrder", report::Value::Integer(1)).post();
  // The split runs again on the edited rows and replaces the totals of the first run. The page
  // size of 30 was read before and stays in force.
  balance.SplitSections();
  // The sum is 100.00 + 0.50 = 100.50. Description and code come from the last merged line, as in
  // the statistics.
  EXPECT_EQ(Rows(balance.GrandTotalsTable, "Levy_Current"), std::vector<std::string>{"County Debt|U2|100.5"})
      << "one row, the second line's description, the sum of both";
  EXPECT_EQ(PlaceOf(balance, 29), "1/30");
  EXPECT_EQ(PlaceOf(balance, 30), "2/1");
  // The 40 detail lines fill the first page with 30 and leave 10 for the second.
  EXPECT_EQ(PlaceOf(balance, 39), "2/10") << "later pages as long as the first";

  TVNSQVRptTaxStatsTIFAExec tifa(Report("standard/taxbills/tbtotals/TIFAStats.rtm"));
  // The last line belongs to section 2 but follows a detail line. The walk has stopped by then, so
  // "Late" does not reach the summary.
  Split(tifa,
        {{1, "County", "100.00", "0", std::nullopt},
         {2, "County", "100.00", "0", std::nullopt},
         {3, "County", "100.00", "0", std::nullopt},
         {2, "Late", "1.00", "0", std::nullopt}},
        false);
  EXPECT_EQ(Rows(tifa.GrandTotalsTable, "GrandTotal_Count"), std::vector<std::string>{"County|U1|-1"});
  EXPECT_EQ(Rows(tifa.SummaryTotalsTable, "Levy_Current"), std::vector<std::string>{"County|U2|100"})
      << "a summary line after the first detail line is not read";
}

// A re-filter of the balance that finds no bills keeps the totals shown.
TEST_F(TaxStatisticsSplitTest, ABalanceRefilterThatDoesNotGoOnKeepsThePreviousTotals) {
  TVNSQVRptTaxBalaExec balance(Report("standard/taxbills/tbtotals/TaxBalance.rtm"));
  TStringList criteria{"CBTAXPERIOD=W24"};
  // The report is filled once with real bills, because the test needs totals that a failed
  // re-filter could destroy.
  ASSERT_TRUE(AssignUnitProperties(balance, criteria, false, false, "", nullptr));
  balance.ExecuteAsSubReport();
  const std::vector<std::string> before = Rows(balance.GrandTotalsTable, "Levy_Current");
  // Guards the comparison at the end: two empty lists would be equal as well.
  ASSERT_EQ(before.size(), 5u);
  // The step is global like the dialogs, so it is kept here and put back as soon as the re-filter
  // is done.
  const TReportRefilterStep previous = ReportRefilterStep();
  // Stands in for the user choosing a period that has no bills. The properties are assigned in the
  // usual way, so the refusal comes from the report's own check.
  SetReportRefilterStep(
      [](TVNSQVReport& report, TStringList& lines, bool, bool, const std::string&, const TStringList*) {
        lines.Add("CBTAXPERIOD=S99");
        return AssignUnitProperties(report, lines, false, false, "", nullptr);
      });
  // The answer has to be queued before the re-filter, which shows a message when it finds no
  // bills.
  Dialogs.QueueMessageAnswer(mrOk);
  // Starts as true, so that a false afterwards shows the re-filter itself has set it.
  bool goOn = true;
  balance.ReFilterReport(goOn);
  SetReportRefilterStep(previous);
  EXPECT_FALSE(goOn);
  EXPECT_EQ(Rows(balance.GrandTotalsTable, "Levy_Current"), before);
  EXPECT_EQ(balance.SummaryTotalsTable.size(), 5u);
}

// The chosen levies' report always carries the owner's mailing lines, its
// columns in the order of the list.
TEST_F(TaxPeriodReportsTest, TheChosenLeviesComeWithTheOwnersMailingLines) {
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, ZIPCODE, LASTEDITDATE, LASTEDITUSER)"
      " values (77, 'OWNER 2', 'OWNER 2', '12 MAIN ST', '49001', current_timestamp, 'TEST')");
  // Links bill 2 to the new contact, which is where the mailing lines read below come from.
  Commit("update TAXBILLS set OWNERCONTACTID = 77 where TAXBILLID = 2");
  std::string nulls;
  // The arguments go by position: the period, 48 nulls, then the last two values. A change in the
  // number of the procedure's inputs has to be followed here.
  for (int i = 0; i < 48; ++i) nulls += "null, ";
  // The list 103/101 puts tax 103 into LEVY_1 and tax 101 into LEVY_2, although 101 is the lower
  // number. The third column has no chosen levy and gives zero, not null. The amounts fit the
  // printed totals of the four bills: 4 x 79.16 = 316.64 and 4 x 375.50 = 1,502.00.
  EXPECT_EQ(Lookup("select MAILINGADDRESS2 || '|' || MAILINGZIPCODE || '|' || LEVY_1 || '|' || LEVY_2 || '|' || LEVY_3"
                   " from JX_RPT_TAX_USERSELECTED_EXEC('W24', " +
                   nulls + "12, '103/101') where TAXBILLID = 2")
                .value_or(""),
            "12 MAIN ST|49001|79.1600|375.5000|0.0000");
}

// Without the choice the run stops before any query with its message.
TEST_F(TaxPeriodReportsTest, TheChosenLeviesAndTheAuthorityMayNotBeBlank) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTaxesUserSelectedExec levies(file);
  TVNSQVRptLeviedWithinAuthListExec within(file);
  TVNSQVRptTaxWithinAuthExec taxesWithin(file);
  // With the list of taxes filled in, the blank authority is what is left for this report to
  // refuse.
  taxesWithin.SetTaxIDList_In("103");
  // The pointer is of the common base type, so one loop can start three different report classes.
  struct Case {
    TVNSQVRptMainCommonExec* report;
    const char* message;
  } cases[] = {{&levies, "The selected taxes list may not be blank."},
               {&within, "Tax Authority May not be left blank."},
               {&taxesWithin, "You may not leave the tax authority blank when printing this report."}};
  for (const Case& c : cases) {
    try {
      c.report->AddSQL_StartTransaction();
      // Reached only if the call did not throw. An exception of another type is not caught here
      // and fails the test as well.
      ADD_FAILURE() << c.message;
    } catch (const ETaxBillCriterion& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
}

// The sort columns join a template's list once each; "*" stays.
TEST_F(TaxPeriodReportsTest, TheSortColumnsJoinTheTemplatesColumns) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptTaxByAuthorExec report(file);
  // Missing sort columns are put in front of the template's own. In the third case ownersortname
  // is already in the list, so it appears once and only the other two are new.
  struct Case {
    const char* columns;
    const char* expected;
  } cases[] = {{"*", "*"},
               {"ParcelNbr", "propsortaddr, tbillsortname, ownersortname, ParcelNbr"},
               {"ownersortname, LEVY_1", "propsortaddr, tbillsortname, ownersortname, LEVY_1"}};
  for (const Case& c : cases) {
    report.SetColumnSelectList(c.columns);
    // Works on the list that was just set, so each case has to set its own columns first;
    // otherwise it would extend the result of the case before.
    report.OverrideColumnSelectList();
    EXPECT_EQ(report.ColumnSelectList, c.expected);
  }
}

}  // namespace
