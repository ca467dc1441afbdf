/*
 * Checks the denial reports at three depths: the stored procedure called directly in SQL, the
 * parameters a report object binds, and the memory tables a whole run leaves behind. Run writes a
 * small template, passes the criteria lines to the report and executes it, and TableRows then
 * turns its tables into strings to compare. The same paid bill 55-000-1 and unpaid twin 55-000-2
 * run through most of the tests, so their amounts recur. Procedure inputs go by position, which
 * ties the SQL calls here to the parameter order of JX_RPT_DENIALS_EXEC.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/string_list.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/denials/jx_rpt_denia_int_smry_form4142_exec.h"
#include "reports/rules/denials/jx_rpt_denia_settlement_intr_smry_exec.h"
#include "reports/rules/denials/jx_rpt_denials_exec.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/denial_report_fixture.h"

namespace {

using report::ColumnType;
using report::Value;

// The rows of a memory table, the named columns joined by "|" (money as
// plain decimals).
std::vector<std::string> TableRows(const report::Table& table, const std::vector<std::string>& columns) {
  std::vector<std::string> rows;
  for (size_t row = 0; row < table.size(); ++row) {
    std::string text;
    for (size_t i = 0; i < columns.size(); ++i) {
      const Value value = table.value(row, columns[i]);
      std::string cell;
      // Only money, integers and text are written out. A null or a value of another type leaves
      // its cell empty but keeps its separator, so "1|" is a row whose second column is blank.
      if (value.Type() == report::ValueType::Money)
        cell = value.AsMoney().ToString();
      else if (value.Type() == report::ValueType::Integer)
        cell = std::to_string(value.AsInteger());
      else if (value.Type() == report::ValueType::Text)
        cell = value.AsText();
      text += (i ? "|" : "") + cell;
    }
    rows.push_back(text);
  }
  return rows;
}

class DenialReportsTest : public DenialReportTest {
 protected:
  // The template holds nothing but the RTMDMNAME label. Its caption carries the data module, the
  // procedure and the option words, joined by "&", and that is what the tests vary.
  std::string Template(const std::string& name, const std::string& caption) {
    return Program->Write("REPORTS/standard/denials/" + name,
                          "object R: Report\n  object B: Label\n    UserName = 'RTMDMNAME'\n    Caption = '" + caption +
                              "'\n  end\nend\n");
  }
  template <class Report>
  std::unique_ptr<Report> Run(const std::string& caption, const std::vector<std::string>& lines) {
    // The report is returned still alive so that a test can read its total tables after the run.
    // The criteria are assigned through both calls before execution, and the caption is also given
    // as RefilterOptions.
    auto report = std::make_unique<Report>(Template("Denials.rtm", caption));
    report->RefilterOptions = caption;
    TStringList criteria;
    for (const std::string& line : lines) criteria.Add(line);
    report->AssignUnitProps(criteria);
    report->AssignUnitProperties(criteria, TTaxReportFilterOptions());
    report->ExecuteAsSubReport();
    return report;
  }
  // The rows of JX_RPT_DENIALS_EXEC for D22, the columns joined by "|"; the
  // inputs given by position, every other one null.
  std::vector<std::string> DenialRows(const std::string& columns,
                                      const std::vector<std::pair<int, std::string>>& inputs) {
    // Positions count from 0 and there are 73 of them, the same number of parameters that the
    // bound report is checked for below. Values are pasted in as SQL text, so a string must bring
    // its own quotes, as in "'N'".
    std::vector<std::string> values(73, "null");
    values[0] = "'D22'";
    for (const auto& [position, value] : inputs) values[position] = value;
    std::string call = "select " + columns + " from JX_RPT_DENIALS_EXEC(";
    for (size_t i = 0; i < values.size(); ++i) call += (i ? ", " : "") + values[i];
    return Rows(call + ")");
  }
  static bool Holds(const std::vector<std::string>& list, const std::string& item) {
    return std::find(list.begin(), list.end(), item) != list.end();
  }
};

// TAXRULES Ex 10 and its twin as of 09/15/2022: the unpaid twin's payoff and
// interest, the county keeping the interest of a denier without a share row.
TEST_F(DenialReportsTest, TheDenialBillsOfTheYearWithTheirPayoffAndInterestSplit) {
  std::string call =
      "select PARCELNBR, DENIEDBY, PAYOFFAMT1, PAYOFFINTERESTAMT1, DUE_COINTERESTASOF, "
      "TAXWITHOUTADMINFEE_SETTLEMENT, PAIDWITHOUTADMINFEE_SETTLEMENT, LEVY_DUE_PENALTY, PENALTYPAID, "
      "ADMINFEE_CURRENT, ADMINFEEPAID_CURRENT from JX_RPT_DENIALS_EXEC('D22'";
  // The nulls place the payoff date at position 54: D22 is 0, this loop fills 1 to 48, five more
  // nulls fill 49 to 53, and after the date two nulls and the loop of 16 fill 55 to 72.
  for (int i = 1; i < 49; ++i) call += ", null";
  call += ", null, null, null, null, null, '2022-09-15', null, null";
  for (int i = 0; i < 16; ++i) call += ", null";
  // The paid bill owes nothing and shows its levy, penalty and fee as paid. The twin's payoff is
  // 1800 + 54 + 18 + 427.5 = 2299.5, and the whole 427.5 is the county's.
  EXPECT_EQ(Rows(call + ")"), (std::vector<std::string>{"55-000-1|S|0|0|0|1800|1800|54|54|18|18",
                                                        "55-000-2|C|2299.5|427.5|427.5|1800|0|54|0|18|0"}));
}

// The tax-bill criteria the denial bills share with the tax summary, read
// from the parcel, the class, the bill's values and recipient: each case
// gives its inputs by position and the parcels it keeps.
TEST_F(DenialReportsTest, TheTaxBillCriteriaSelectTheDenialBills) {
  // One parcel is made per denial bill, and the iif calls give the two different split dates,
  // streets, acreages and transfer dates. Each limit in the cases below falls between the two
  // values, such as 10 acres between 2.5 and 40, so that a criterion keeps exactly one of them.
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N',"
      " '03W', '', '401', '401', '010', '', '', '', '', iif(PARCELNBR = '55-000-1', '2010-05-01', '2020-05-01'),"
      " '', '1899-12-30', '', iif(PARCELNBR = '55-000-1', 'ELM ST', 'OAK ST'),"
      " iif(PARCELNBR = '55-000-1', 2.5, 40), '1899-12-30', 0,"
      " iif(PARCELNBR = '55-000-1', '2015-01-01', '2021-03-01'), TAXBILLID, '', '1899-12-30', '', '',"
      " '2000-01-01' from TAXBILLS_DENIALS");
  Commit("update CLASSES set TAXROLLCODE = 'R' where PROPERTYCLASS = '401'");
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LASTEDITDATE, LASTEDITUSER) values (83, 'AGENT', "
      "'TAX AGENT', current_timestamp, 'T')");
  // Only the twin gets a tax bill recipient, which is what the "tax advice only" case tells the
  // bills apart by.
  Commit("update TAXBILLS_DENIALS set TBILLCONTACTID = 83 where PARCELNBR = '55-000-2'");
  // Original values are set equal to the current ones here and in the next update, except for the
  // twin's taxable value of 90000 against 100000. That leaves one difference for "changed only" to
  // find; any other would bring the first bill in as well.
  Commit("update TAXBILLDETAILS set LEVY_ORIGINAL = LEVY_CURRENT where TAXPERIOD = 'D22'");
  Commit(
      "update TAXBILLS_DENIALS set TAXABLE_CURRENT = 100000, TAXABLE_ORIGINAL = iif(PARCELNBR = '55-000-2', "
      "90000, 100000), ASSESSED_ORIGINAL = ASSESSED_CURRENT, EQUALIZED_ORIGINAL = EQUALIZED_CURRENT, "
      "HOMESTEADPERCENT_ORIGINAL = HOMESTEADPERCENT_CURRENT");
  const std::vector<std::string> both{"55-000-1", "55-000-2"}, first{"55-000-1"}, twin{"55-000-2"}, none;
  const struct {
    const char* what;
    std::vector<std::pair<int, std::string>> inputs;
    std::vector<std::string> kept;
  } cases[] = {
      {"no criteria", {}, both},
      {"street from N", {{7, "'N'"}}, twin},
      {"street up to F", {{10, "'F'"}}, first},
      {"split from 2015", {{11, "'2015-01-01'"}}, twin},
      {"split up to 2015", {{12, "'2015-01-01'"}}, first},
      {"transferred from 2021", {{32, "'2021-01-01'"}, {33, "'2021-12-31'"}}, twin},
      {"acres from 10", {{34, "10"}}, twin},
      {"acres up to 10", {{35, "10"}}, first},
      {"roll R", {{27, "'R'"}}, both},
      {"roll P", {{27, "'P'"}}, none},
      {"activity from 2099", {{19, "'2099-01-01'"}}, none},
      {"changed only", {{38, "'Y'"}}, twin},
      {"zero levy left out", {{39, "'Y'"}}, both},
      {"tax advice only", {{40, "'Y'"}}, twin},
  };
  for (const auto& c : cases) EXPECT_EQ(DenialRows("PARCELNBR", c.inputs), c.kept) << c.what;
}

// Label mode: a label per name of the parcel in the categories, those "if
// different" only when their lines differ from the owner's, names without an
// address left out, and the default name at the owner's address for a bill
// without such a name when it is forced.
TEST_F(DenialReportsTest, TheLabelsGiveANamePerCategoryAsTheTaxBillNamesDo) {
  // Each entry tests one rule: 82 repeats the owner's lines, 83 differs from them, 84 has no
  // address, and 85 is in a category that no case asks for, so the second parcel gets a label only
  // when one is forced.
  const struct {
    int id;
    const char *parcel, *category, *name, *street;
  } names[] = {{81, "55-000-1", "OWNER", "ANN OWNER", "12 MAIN ST"},
               {82, "55-000-1", "TBILL", "ANN OWNER", "12 MAIN ST"},
               {83, "55-000-1", "MORTG", "FIRST BANK", "1 BANK ST"},
               {84, "55-000-1", "AGENT", "NO ADDRESS", ""},
               {85, "55-000-2", "OTHER", "BOB OWNER", "9 OAK ST"}};
  for (const auto& n : names) {
    const std::string id = std::to_string(n.id);
    Commit(
        "insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, LABELLINE1, LABELLINE2, LABELLINE3, "
        "LASTEDITDATE, LASTEDITUSER) values (" +
        id + ", '" + n.name + "', '" + n.name + "', '" + n.name + "', '" + n.street + "', '" +
        (*n.street ? "TOWN MI 49001" : "") + "', current_timestamp, 'T')");
    Commit(
        "insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, LASTEDITDATE, LASTEDITUSER, "
        "ISFROMCATEGORYCODE) values (" +
        id + ", '" + n.parcel + "', '" + n.category + "', " + id + ", current_timestamp, 'T', '')");
  }
  // The owner's contact supplies the address for the forced default name and the lines that the
  // "if different" names are compared with.
  Commit("update TAXBILLS_DENIALS set OWNERCONTACTID = iif(PARCELNBR = '55-000-1', 81, 85)");
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('NAME.LABEL_DEFAULT_NAME', "
      "'CURRENT RESIDENT') matching (OPTIONNAME)");
  // CATEGORYORDER counts through the "always" list and on into the "if different" list: OWNER 1,
  // TBILL 2, MORTG 3, AGENT 4. FIRST BANK therefore keeps its 3 although TBILL gave no label, and
  // the forced name has 0. In the last case TBILL is an "always" category, so it prints despite
  // matching the owner's lines.
  const struct {
    const char *what, *always, *ifDiff, *forced;
    std::vector<std::string> labels;
  } cases[] = {
      {"owner always, the others if different",
       "'OWNER'",
       "'TBILL,MORTG,AGENT'",
       "'N'",
       {"55-000-1|1|ANN OWNER", "55-000-1|3|FIRST BANK"}},
      {"forced",
       "'OWNER'",
       "'TBILL,MORTG,AGENT'",
       "'Y'",
       {"55-000-1|1|ANN OWNER", "55-000-1|3|FIRST BANK", "55-000-2|0|CURRENT RESIDENT"}},
      {"both always, in the list's order",
       "'MORTG,TBILL'",
       "null",
       "'N'",
       {"55-000-1|2|ANN OWNER", "55-000-1|1|FIRST BANK"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(DenialRows("PARCELNBR, CATEGORYORDER, MAILINGADDRESS1",
                         {{57, c.forced}, {58, c.always}, {59, c.ifDiff}, {60, "'Y'"}}),
              c.labels)
        << c.what;
}

TEST_F(DenialReportsTest, TheTotalsOfTheRunInExactMoney) {
  auto report = Run<TVNSJXRptDenialsExec>("JXPARCELDM&JX_RPT_DENIALS_EXEC&SHOWDENIALTOTALS",
                                          {"CBTAXYEAR=2022", "EDTPAYOFFDATE1=09/15/2022", "NOTES_IN=&&&"});
  EXPECT_EQ(report->ReportDM->tblParcels().size(), 2u) << "four blank note boxes filter nothing";
  // Both bills add up here: 1800 + 1800 levied, 1800 paid by the first, 1800 yet due from the
  // twin.
  EXPECT_EQ(TableRows(report->SchoolTotals.Data(), {"DeniedLevy", "Paid", "YetDue"}),
            std::vector<std::string>{"3600|1800|1800"});
  EXPECT_EQ(TableRows(report->TaxUnitTotals.Data(),
                      {"TaxUnit", "Penalty", "PenaltyPaid", "PenaltyDue", "AdminFee", "FeePaid", "InterestPaid"}),
            std::vector<std::string>{"010|108|54|54|36|18|191.25"});
  // The 382.5 paid on the first bill is split evenly, 191.25 to the state here and 191.25 to the
  // tax unit above. The twin's 427.5 is still due and belongs to the county alone.
  EXPECT_EQ(TableRows(report->CountyTotals.Data(), {"Name", "InterestPaid", "InterestDueAsOf"}),
            (std::vector<std::string>{"County|0|427.5", "State of Michigan|191.25|0"}));
  EXPECT_EQ(TableRows(report->GrandTotals.Data(), {"InterestPaid", "InterestDueAsOf"}),
            std::vector<std::string>{"382.5|427.5"});
  EXPECT_TRUE(report->GrandTotals.GetVisible());

  // A year without bills leaves the school and tax unit tables empty, but the county, state and
  // grand total rows still exist with zeros.
  auto empty = Run<TVNSJXRptDenialsExec>("JXPARCELDM&JX_RPT_DENIALS_EXEC&SHOWDENIALTOTALS", {"CBTAXYEAR=2019"});
  EXPECT_TRUE(empty->SchoolTotals.Data().size() == 0 && empty->TaxUnitTotals.Data().size() == 0);
  EXPECT_EQ(TableRows(empty->CountyTotals.Data(), {"Name", "InterestPaid", "InterestDue", "InterestDueAsOf"}),
            (std::vector<std::string>{"County|0|0|0", "State of Michigan|0|0|0"}));
  EXPECT_EQ(TableRows(empty->GrandTotals.Data(), {"InterestPaid"}), std::vector<std::string>{"0"});

  // Without SHOWDENIALTOTALS in the caption the totals are not just hidden: even the two fixed
  // county and state rows are absent.
  auto untotalled = Run<TVNSJXRptDenialsExec>("JXPARCELDM&JX_RPT_DENIALS_EXEC", {"CBTAXYEAR=2022"});
  EXPECT_FALSE(untotalled->GrandTotals.GetVisible());
  EXPECT_EQ(untotalled->CountyTotals.Data().size(), 0u);
}

TEST_F(DenialReportsTest, TheDenialParametersAsTheRunBindsThem) {
  // Nothing is executed in this test. It reads the parameters as they would be bound, which shows
  // how criteria are translated: year 2010 becomes tax period D10, and 8/9/2010, month first,
  // becomes 2010-08-09.
  TVNSJXRptDenialsExec report(Template("Denials.rtm", "JXPARCELDM&JX_RPT_DENIALS_EXEC"));
  EXPECT_EQ(std::count(report.ParameterList.begin(), report.ParameterList.end(), ':'), 73);
  TStringList criteria{"CBTAXYEAR=2010",    "ALERTYN_IN=B",           "SECUREDYN_IN=Y",    "EDTENDEOGDATE=8/9/2010",
                       "DENIEDBYTYPES=S,T", "CKBAUTOCALCPAYOFF=TRUE", "NONTRANSFERRABLE=O"};
  report.AssignUnitProps(criteria);
  std::vector<std::string> bound = BoundParameters(report);
  for (const char* expected :
       {"TaxPeriod_In=D10", "securedyn_in=Y", "endgracedate_in=2010-08-09", "filter_deniedby_list=S,T",
        "CalculatePayoffDatesYn=y", "IncludeNonTranIEO=O", "IsForMailingLabels=N", "notesmatchany_in=N"})
    EXPECT_TRUE(Holds(bound, expected)) << expected;
  // Finding the name at position 0 means that the line starts with it, so this rules out the
  // parameter with any value at all.
  for (const std::string& line : bound) EXPECT_NE(line.rfind("alertyn_in", 0), 0u) << "B is both: no value";
  EXPECT_FALSE(Holds(bound, "enddenialdate_in")) << "no end denial date";

  TVNSJXRptDenialsExec labels(Template("Labels.rtm", "JXPARCELDM&JX_RPT_DENIALS_EXEC&MAILINGLABEL"));
  labels.InputOptions.ShowNameCategoryTab = true;
  labels.AssignUnitProps(TStringList{"CBTAXYEAR=2010", "SKIPDUPS=TRUE", "StartingColumn=x"});
  // The first sort column is set before binding because binding builds OrderBy from it, adding the
  // category order and the name parts.
  labels.OrderBy1 = "OwnerSortName";
  bound = BoundParameters(labels);
  EXPECT_TRUE(Holds(bound, "IsForMailingLabels=Y"));
  EXPECT_TRUE(Holds(bound, "columntostartat_in=0")) << "not a number counts as 0";
  EXPECT_TRUE(labels.SkipDuplicates);
  EXPECT_EQ(labels.OrderBy, "OwnerSortName, CategoryOrder, LastName, FirstName, MiddleName");
  // Binding a second time must not add the same sort columns again.
  BoundParameters(labels);
  EXPECT_EQ(labels.OrderBy, "OwnerSortName, CategoryOrder, LastName, FirstName, MiddleName") << "once a run";

  TVNSJXRptDenialsExec columns(Template("Zip.rtm", "JXPARCELDM&JX_RPT_DENIALS_EXEC"));
  // Naming ownerzipcode among the selected columns is enough to switch GetTBillAddrNames on.
  columns.ColumnSelectList = "ParcelNbr, ownerzipcode";
  columns.CheckColumnSelectList();
  EXPECT_EQ(columns.GetTBillAddrNames, "Y");
  // The impossible date is accepted while the criteria are assigned and is refused only when the
  // parameters are bound, so the throw is expected from BoundParameters alone.
  columns.AssignUnitProps(TStringList{"CBTAXYEAR=2010", "EDTBEGINDENIALDATE=13/45/2010"});
  EXPECT_THROW(BoundParameters(columns), ETaxBillCriterion) << "a denial date that is no date";
}

// Only lines 2 to 4 of the address count, compared whole and by case; kept
// rows lose their legal description.
TEST_F(DenialReportsTest, DuplicateAddressesAreComparedWholeAndByCase) {
  TVNSJXRptDenialsExec report(Template("Labels.rtm", "JXPARCELDM&JX_RPT_DENIALS_EXEC&MAILINGLABEL"));
  // A fresh table is built for each pass, because the first pass removes rows and clears legal
  // descriptions.
  auto labels = [] {
    report::Table rows;
    rows.defineColumns({{"ParcelNbr", ColumnType::String, 25},
                        {"MailingAddress1", ColumnType::String, 60},
                        {"MailingAddress2", ColumnType::String, 80},
                        {"MailingAddress3", ColumnType::String, 60},
                        {"MailingAddress4", ColumnType::String, 60},
                        {"LEGALDESCRIPTION", ColumnType::String, 200}});
    // 75 characters fit the 80 of the second address line but not the 60 of the others, so labels
    // 4 and 5 match only if the line is handled at its full length.
    const std::string longLine(75, 'A');
    const struct {
      const char* parcel;
      const char* name;
      std::string line2;
    } lines[] = {{"1", "ANN", "12 MAIN ST"},
                 {"2", "BOB", "12 MAIN ST"},
                 {"3", "CY", "12 Main St"},
                 {"4", "DEE", longLine},
                 {"5", "ED", longLine}};
    for (const auto& line : lines)
      rows.append()
          .set("ParcelNbr", Value::Text(line.parcel))
          .set("MailingAddress1", Value::Text(line.name))
          .set("MailingAddress2", Value::Text(line.line2))
          .set("MailingAddress3", Value::Text("TOWN MI 49001"))
          .set("LEGALDESCRIPTION", Value::Text("LOT 1"))
          .post();
    return rows;
  };
  report::Table rows = labels();
  report.ReportDM->SwapParcels(rows);
  // Completed is set by hand, as no run precedes the check. It must survive a normal removal and
  // be cleared by a cancelled one.
  report.Completed = true;
  report.CheckForDuplicates();
  // Label 2 goes because it has label 1's address, the differing name notwithstanding. Label 3
  // stays because "Main St" differs by case, and 5 goes as a repeat of 4.
  EXPECT_EQ(TableRows(report.ReportDM->tblParcels(), {"ParcelNbr", "LEGALDESCRIPTION"}),
            (std::vector<std::string>{"1|", "3|", "4|"}));
  EXPECT_TRUE(report.Completed);

  // Cancel during the removal: the run stops and every label stays as it was.
  report::Table again = labels();
  report.ReportDM->SwapParcels(again);
  report.ProgressForm = std::make_unique<TReportProgress>();
  // Cancel is pressed before the removal starts, so the check meets it while all five labels are
  // still there.
  report.ProgressForm->CancelButtonClick();
  report.CheckForDuplicates();
  EXPECT_FALSE(report.Completed);
  EXPECT_EQ(report.ReportDM->tblParcels().size(), 5u);
}

TEST_F(DenialReportsTest, TheSettlementSummarySplitsTheInterestDueOfTheUnpaidBill) {
  auto report = Run<TVNSJXRptDeniaSettlementIntrSmryExec>("JXPARCELDM&JX_RPT_DENIALSUMMARY_EXEC",
                                                          {"CBTAXYEAR=2022", "EDTPAYOFFDATE1=09/15/2022"});
  EXPECT_EQ(TableRows(report->ReportDM->tblParcels(),
                      {"ParcelNbr", "PageNumber", "LineNumber", "Due_Interest", "DUE_COINTEREST", "DUE_STINTEREST"}),
            (std::vector<std::string>{"55-000-1|1|1|0|0|0", "55-000-2|1|2|427.5|427.5|0"}));
  EXPECT_EQ(TableRows(report->DenialDetail.Data(), {"PageNumber", "LineNumber", "ParcelNbr", "TaxPeriod",
                                                    "TaxPeriodYear", "TotalInt", "CountyPortion", "LocalPortion"}),
            std::vector<std::string>{"1|1|55-000-2|W20|2020|427.5|427.5|0"});
  EXPECT_EQ(TableRows(report->GrandTotals2.Data(), {"TotalInt", "LocalPortion", "CountyPortion", "StatePortion"}),
            std::vector<std::string>{"427.5|0|427.5|0"});
  EXPECT_EQ(TableRows(report->PageTotals.Data(), {"PageNumber", "TotalInt", "CountyPortion"}),
            std::vector<std::string>{"1|427.5|427.5"});
}

// Twelve bills: eleven on page 1, the twelfth line 1 of page 2.
TEST_F(DenialReportsTest, TwelveBillsNumberElevenToAPage) {
  // Ten more denials, parcels 56-000-00 to 56-000-09 with bill ids 30 to 39, join the fixture's
  // two to make twelve. Each gets a W20 bill first, which the denial procedure then works from.
  Commit(
      "execute block as declare i integer = 0; declare p varchar(25); declare b integer; begin while (i < 10) do "
      "begin p = '56-000-' || lpad(i, 2, '0'); insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, "
      "PROPERTYCLASS, TAXABLE_CURRENT, HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT) values (30 + :i, :p, 'W20', "
      "'010', '401', 100000, 100, 100000); insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) "
      "values (30 + :i, :p, 'W20', 201); execute procedure WG_TBILLDENIAL_NEW_EXEC(:p, DATE '2022-06-10', 'D22', "
      "'D', 'C', 'N', 'Y', 'N', '', 'N', null, '', 0, '', 'N', '/W20=0/', 18, 'N') returning_values :b; "
      "i = i + 1; end end");
  auto report = Run<TVNSJXRptDeniaSettlementIntrSmryExec>("JXPARCELDM&JX_RPT_DENIALSUMMARY_EXEC",
                                                          {"CBTAXYEAR=2022", "EDTPAYOFFDATE1=09/15/2022"});
  const std::vector<std::string> bills = TableRows(report->ReportDM->tblParcels(), {"PageNumber", "LineNumber"});
  // The size must be asserted before rows 10 and 11 are indexed.
  ASSERT_EQ(bills.size(), 12u);
  EXPECT_EQ(bills[10], "1|11");
  EXPECT_EQ(bills[11], "2|1");
  // Eleven unpaid bills give eleven detail lines, all on the first detail page.
  EXPECT_EQ(TableRows(report->PageTotals.Data(), {"PageNumber", "TotalInt", "CountyPortion"}),
            std::vector<std::string>{"1|4702.5|4702.5"});
  EXPECT_EQ(TableRows(report->GrandTotals2.Data(), {"TotalInt"}), std::vector<std::string>{"4702.5"});
}

// The split is bound, not pasted: a code with a quote finds no share row and
// the amount keeps its four decimals.
TEST_F(DenialReportsTest, TheInterestSplitTakesTheAmountAndCodeAsValues) {
  Currency county, local, state;
  TVNSJXRptDeniaSettlementIntrSmryExec::CalculateIntDist("S", Currency::Parse("382.5001"), county, local, state);
  // Half of 382.5001 can't be held in four decimals. The state gets 191.25 and the local share
  // 191.2501, so the parts still add up to the amount.
  EXPECT_EQ(county.ToString() + "|" + local.ToString() + "|" + state.ToString(), "0|191.2501|191.25");
  TVNSJXRptDeniaSettlementIntrSmryExec::CalculateIntDist("'", Currency::Parse("10"), county, local, state);
  // With no share row the whole amount goes to the local part. The same three variables are
  // reused, so the zeros also show that each call overwrites the earlier results.
  EXPECT_EQ(county.ToString() + "|" + local.ToString() + "|" + state.ToString(), "0|10|0");
}

TEST_F(DenialReportsTest, Form4142ListsThePaidBillsReceiptAndTotalsItsPages) {
  auto report = std::make_unique<TVNSJXRptDeniaIntSmryForm4142Exec>(
      Template("Form4142.rtm", "JXPARCELDM&JX_RPT_DENIALFORM4142_EXEC&RECEIPTFILTER&SHOWDENIALS&ISFORDENIALS"));
  report->SetForDenials(true);
  TStringList criteria{"REGULAR=Y", "BOR=Y", "SPLIT=Y", "OTHER=Y"};
  report->AssignUnitProperties(criteria, TReceiptReportFilterOptions());
  report->ExecuteAsSubReport();
  // Only the paid bill has a receipt to list. Its 382.5 is divided into 191.25 local and 191.25
  // state, with nothing for the county.
  EXPECT_EQ(TableRows(report->ReportDM->tblParcels(), {"ParcelNbr", "PageNumber", "LineNumber", "InterestPaid",
                                                       "lointerestpaid", "cointerestpaid", "stinterestpaid"}),
            std::vector<std::string>{"55-000-1|1|1|382.5|191.25|0|191.25"});

  // 23 rows: pages of 11, 11 and 1; the grand totals the sum of the pages.
  report::Table rows;
  rows.defineColumns({{"LineNumber", ColumnType::Integer, 0},
                      {"PageNumber", ColumnType::Integer, 0},
                      {"InterestPaid", ColumnType::Currency, 0},
                      {"lointerestpaid", ColumnType::Currency, 0},
                      {"cointerestpaid", ColumnType::Currency, 0},
                      {"stinterestpaid", ColumnType::Currency, 0}});
  // The three shares add up to the row's interest, 0.51 + 0.25 + 0.25 = 1.01, and the odd cents
  // would expose rounding in the totals.
  for (int i = 1; i <= 23; ++i)
    rows.append()
        .set("InterestPaid", Value::Money(Currency::Parse("1.01")))
        .set("lointerestpaid", Value::Money(Currency::Parse("0.51")))
        .set("cointerestpaid", Value::Money(Currency::Parse("0.25")))
        .set("stinterestpaid", Value::Money(Currency::Parse("0.25")))
        .post();
  report->ReportDM->SwapParcels(rows);
  // The numbering is run again on the swapped rows. The page total left by the real run must be
  // replaced, not added to, or the sums below would be too high.
  report->CalculateLinePageNbrs();
  const report::Table& numbered = report->ReportDM->tblParcels();
  // Index 11 is the twelfth row, the first one after a full page of eleven.
  EXPECT_EQ(TableRows(numbered, {"PageNumber", "LineNumber"}).at(11), "2|1");
  EXPECT_EQ(TableRows(numbered, {"PageNumber", "LineNumber"}).back(), "3|1");
  // A full page gives 11 x 1.01 = 11.11 and 11 x 0.51 = 5.61, and the last page holds the single
  // row 23.
  EXPECT_EQ(TableRows(report->PageTotals.Data(), {"PageNumber", "TotalInt", "LocalPortion"}),
            (std::vector<std::string>{"1|11.11|5.61", "2|11.11|5.61", "3|1.01|0.51"}));
  // Over all 23 rows the interest is 23 x 1.01 = 23.23, and its parts 11.73 + 5.75 + 5.75 add up
  // to the same.
  EXPECT_EQ(TableRows(report->GrandTotals.Data(), {"TotalInt", "LocalPortion", "CountyPortion", "StatePortion"}),
            std::vector<std::string>{"23.23|11.73|5.75|5.75"});
}

}  // namespace
