/*
 * Checks the tables a parcel report gets besides its own rows, and the handling of the criteria
 * common to parcel and tax reports. The first group commits rows to a test database or swaps rows
 * into the module, runs a loader and reads the resulting table. The second group follows one path:
 * AssignUnitProperties reads the criteria lines, SetParameters binds them to the statement, and
 * AddRangesData writes them as header text. AssignUnitProperties has to come first, because the
 * other two work from the values it stored.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/report/row_source.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_filter_options.h"
#include "support/reportframework/rules/report_run_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using report::ColumnType;
using report::Value;

class ReportDataModuleTest : public ReportRunTest {
 protected:
  // Reads row 0, so the table must have at least one row. Null and empty text both come back as
  // "", and a test that must tell them apart has to ask the value itself.
  static std::string Text(report::Table& table, const std::string& column) {
    const Value value = table.value(0, column);
    return value.IsNull() ? "" : value.AsText();
  }
  // Report rows made in code, swapped into the module.
  static void SetRows(TQVParcelReportDataModule& module, std::vector<report::ColumnDef> columns,
                      std::vector<std::vector<Value>> rows) {
    report::VectorRowSource source(std::move(columns), std::move(rows));
    report::Table table;
    table.fill(source, 10);
    module.SwapParcels(table);
  }
};

TEST_F(ReportDataModuleTest, SystemOptionsAreOneRowOfTheirValuesOrDefaults) {
  const std::string longName = "TEST.A.VERY.LONG.OPTION.NAME.OF.FORTY.CH";  // 40 characters
  // Equal to longName in its first 32 characters, so both names become the same column once cut to
  // 31. One column can hold only one of the two values.
  const std::string clash = "TEST.A.VERY.LONG.OPTION.NAME.OF.OTHER.ONE";
  // A value of blanks counts as not set, so the default DEF is expected for it.
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, DEFAULTVALUE) values ('TEST.BLANK', '  ', 'DEF')");
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, DEFAULTVALUE) values ('" + longName + "', 'LONG', '')");
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, DEFAULTVALUE) values ('" + clash + "', 'SECOND', '')");
  Commit("insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, DEFAULTVALUE) values ('INI.HIDDEN', 'X', '')");
  TQVParcelReportDataModule module;
  report::Table& options = module.cdsSysOptions();
  ASSERT_EQ(options.size(), 1u);
  EXPECT_EQ(Text(options, "TEST.BLANK"), "DEF");
  EXPECT_EQ(Text(options, longName.substr(0, 31)), "LONG");  // the first of the two alike wins
  EXPECT_LT(options.findColumn(longName), 0);
  // A negative index means there is no such column: options whose names begin with INI. are kept
  // out of the row.
  EXPECT_LT(options.findColumn("INI.HIDDEN"), 0);
}

TEST_F(ReportDataModuleTest, SystemOptionFieldsShowTheirDescriptionsInTheEditor) {
  Commit(
      "insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, DEFAULTVALUE, OPTIONDESCRIPTION) "
      "values ('TEST.DESCRIBED', 'V', '', 'The option of the test')");
  TQVParcelReportDataModule module;
  report::Pipeline& options = module.Pipeline("ppDBSysOptions");
  // The lookup ignores case, since the option was stored in capitals. An unknown field gives an
  // empty alias instead of an error.
  EXPECT_EQ(options.fieldAlias("test.described"), "The option of the test");
  EXPECT_EQ(options.fieldAlias("TEST.NOT.THERE"), "");
}

TEST_F(ReportDataModuleTest, WithoutAMessageRecordTheMessagesStayInvisible) {
  TQVParcelReportDataModule module;
  module.LoadReportMessages(TestTemplate());
  TQORRtmTable& messages = module.Tables->GetTableByName("ReportMessages");
  EXPECT_FALSE(messages.GetVisible());
  // The table is not left without columns: NoMsgs is its only one, and both the table and its
  // pipeline are hidden.
  ASSERT_EQ(messages.Data().columns().size(), 1u);
  EXPECT_EQ(messages.Data().columns()[0].name, "NoMsgs");
  EXPECT_FALSE(module.Pipeline("ReportMessages").visible);
}

TEST_F(ReportDataModuleTest, AuthorityHeadingsTakeElevenColumnsAndOtherWhole) {
  for (int i = 1; i <= 13; ++i) {
    const std::string code = "A" + std::string(i < 10 ? "0" : "") + std::to_string(i);
    // The sort order falls as the number rises: A13 gets 87 and A01 gets 99. Ascending order
    // therefore puts A13 first, and the eleven columns run down to A03, leaving A02 and A01 for
    // Other.
    Commit("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('" + code +
           "', 'Authority number " + std::to_string(i) + "', " + std::to_string(100 - i) + ")");
  }
  TQVParcelReportDataModule module;
  module.LoadAuthorityHeadings(false);
  report::Table& headings = module.cdsAuthHeadings();
  ASSERT_EQ(headings.size(), 1u);
  EXPECT_TRUE(module.Pipeline("AuthHeadings").visible);
  EXPECT_EQ(Text(headings, "Heading1"), "Authority number 13");  // the highest number sorts first, whole
  EXPECT_EQ(Text(headings, "Heading12"), "Other");
}

TEST_F(ReportDataModuleTest, LevyHeadingsAreTheListedLeviesInListOrder) {
  Commit("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, REPORTTITLE) values (501, 'SCH', '24W', 'School Operat')");
  Commit("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, REPORTTITLE) values (502, 'TWP', '24W', 'Township')");
  Commit("insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, REPORTTITLE) values (503, 'OLD', '23W', 'Old Levy')");
  TQVParcelReportDataModule module;
  // The list decides the order, so 502 comes before 501. Levy 503 belongs to period 23W and is
  // skipped without leaving a gap, and the slash at the end adds no entry.
  module.LoadLevyHeadings("Within an authority", "24W", "502/503/501/");
  report::Table& headings = module.cdsAuthHeadings();
  // Levy headings are cut to ten characters, unlike the authority headings. The tenth here is the
  // blank after "an", which is kept.
  EXPECT_EQ(Text(headings, "AuthorityHeading"), "Within an ");
  EXPECT_EQ(Text(headings, "Heading1"), "Township");
  EXPECT_EQ(Text(headings, "Heading2"), "School Ope");
  EXPECT_EQ(Text(headings, "Heading3"), "");
}

TEST_F(ReportDataModuleTest, TaxCodeTotalsSumPerCodeInOrderOfAppearance) {
  TQVParcelReportDataModule module;
  // The SCH rows are split by a TWP row on purpose, to show that rows of one code need not be
  // adjacent to be summed.
  SetRows(module,
          {{"UITaxCode", ColumnType::String, 8},
           {"Description", ColumnType::String, 25},
           {"Paid_Current", ColumnType::Currency, 0}},
          {{Value::Text("SCH"), Value::Text("School"), Value::Money(Currency::Parse("10.25"))},
           {Value::Text("TWP"), Value::Text("Township"), Value::Money(Currency::Parse("1.10"))},
           {Value::Text("SCH"), Value::Text("School Op"), Value()},
           {Value::Text("SCH"), Value::Text("School Op"), Value::Money(Currency::Parse("0.0001"))}});
  module.LoadTaxNumberTotals();
  report::Table& totals = module.cdsTaxUnitTotals();
  ASSERT_EQ(totals.size(), 2u);
  EXPECT_EQ(totals.value(0, "UITaxCode").AsText(), "SCH");
  // A later description of the same code replaces the earlier "School".
  EXPECT_EQ(totals.value(0, "Description").AsText(), "School Op");
  EXPECT_EQ(totals.value(0, "Amount").AsMoney(), Currency());
  // 10.25 plus a null counted as zero plus 0.0001. The last amount shows that all four decimals of
  // the currency type survive the sum.
  EXPECT_EQ(totals.value(0, "Paid_Amount").AsMoney(), Currency::Parse("10.2501"));
  EXPECT_EQ(totals.value(1, "Paid_Amount").AsMoney(), Currency::Parse("1.10"));

  // Without a UITaxCode column there is nothing to group by. The totals of the first load must be
  // gone, yet the pipeline stays visible.
  SetRows(module, {{"Description", ColumnType::String, 25}, {"Levy_Current", ColumnType::Currency, 0}},
          {{Value::Text("School"), Value::Money(Currency::Parse("5"))}});
  module.LoadTaxNumberTotals();
  EXPECT_TRUE(module.Pipeline("TaxUnitTotals").visible);
  EXPECT_EQ(module.cdsTaxUnitTotals().size(), 0u);
}

// The common parcel and tax base over the test procedure, which declares
// none of the common parameters.
class CommonBaseTest : public ReportRunTest {
 protected:
  struct TReport : TVNSQVRptCommonExec1 {
    explicit TReport(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {}
  };
  static std::string Range(TVNSQVRptCommonExec1& report, const std::string& column) {
    const Value value = report.RangesTable.value(0, column);
    return value.IsNull() ? "" : value.AsText();
  }
  // The statement of a procedure declaring every common parameter, bound.
  static TReportStatement& Bound(TVNSQVRptCommonExec1& report) {
    report.qrySQL().SetSql(
        "Select * from P(:BeginParcelNbr_In, :EndParcelNbr_In, :Filter_TaxYear, :TaxPeriod_In, "
        ":BeginOwnerName_In, :ParcelNbrList_In, :Filter_PayoffDate1)");
    report.SetParameters();
    return report.qrySQL();
  }
  // GoogleTest builds a new fixture for each test, so options do not carry over between tests,
  // though the rounds of a loop inside one test share them.
  TTaxReportFilterOptions Options;
};

TEST_F(CommonBaseTest, AParcelBoundEqualToTheEmptyMaskIsNoCriterion) {
  TReport report(TestTemplate());
  // Asked from the system options and not written out, so the test holds whatever mask is
  // configured.
  const std::string blank = TSysOption().GetBlankParcelNbr();
  TStringList criteria;
  criteria.Add("EDTBEGINPARCELNBR=" + blank);
  criteria.Add("EDTENDPARCELNBR=12");
  report.AssignUnitProperties(criteria, Options);
  EXPECT_TRUE(Bound(report).ParamByName("BeginParcelNbr_In").IsNull());
  EXPECT_FALSE(Bound(report).ParamByName("EndParcelNbr_In").IsNull());
  report.AddRangesData();
  EXPECT_EQ(Range(report, "RangePline1"), "End Parcel Number:");
  // The side that was not entered stays empty, but the word between the bounds is still written.
  EXPECT_EQ(report.GetParcelRange(), " to 12");
}

TEST_F(CommonBaseTest, ATaxYearThatIsNoNumberIsNoCriterion) {
  // Blanks around the year are trimmed, but the rest must be a number as a whole: 20x4 gives 0,
  // not 20. Zero serves as the sign for no year.
  const std::vector<std::pair<std::string, int>> cases = {{"", 0}, {"abc", 0}, {"20x4", 0}, {" 2024 ", 2024}};
  for (const auto& [typed, year] : cases) {
    TReport report(TestTemplate());
    TStringList criteria;
    criteria.Add("CBTAXYEAR=" + typed);
    report.AssignUnitProperties(criteria, Options);
    EXPECT_EQ(report.TaxYearValue, year) << typed;
    // A year of 0 must reach the procedure as null, because a bound 0 would be a value to filter
    // on.
    EXPECT_EQ(Bound(report).ParamByName("Filter_TaxYear").IsNull(), year == 0) << typed;
    report.AddRangesData();
    EXPECT_EQ(Range(report, "RangePline1").find("Tax Year:") != std::string::npos, year != 0) << typed;
  }
}

TEST_F(CommonBaseTest, APickListAndAFileTogetherReadFromFile) {
  TReport report(TestTemplate());
  TStringList criteria;
  criteria.Add("PRINTFROMFILE2= 17 ");
  criteria.Add("PICKLIST2=18");
  criteria.Add("PRINTFILENAME=/home/clerk/parcels.txt");
  report.AssignUnitProperties(criteria, Options);
  // The ID of the file comes before that of the pick list, and the blanks around 17 are gone. Both
  // restrict the report, though the range text below names only the file.
  EXPECT_EQ(report.ParcelNbrList, "17,18");
  EXPECT_EQ(Bound(report).ParamByName("ParcelNbrList_In").AsText(), "17,18");
  EXPECT_EQ(report.GetParcelRange(), "From File: /home/clerk/parcels.txt");
}

TEST_F(CommonBaseTest, NameCategoriesChooseTheLabelsAndTheProperty) {
  struct Case {
    std::string category, label, ownerRange, tbillRange;
  };
  // AGENT stands for a category that is neither of the two known ones: it falls back to the owner
  // labels, but neither range text is filled.
  const std::vector<Case> cases = {{"OWNER", "Begin Owner Name:", "ADAMS to BAKER", ""},
                                   {"TBILL", "Begin TBill Name:", "", "ADAMS to BAKER"},
                                   {"AGENT", "Begin Owner Name:", "", ""}};
  for (const Case& c : cases) {
    TReport report(TestTemplate());
    TStringList criteria;
    criteria.Add("RPT_NAMECATEGORY=" + c.category);
    criteria.Add("EDTBEGINOWNERNAME=ADAMS");
    criteria.Add("EDTENDOWNERNAME=BAKER");
    report.AssignUnitProperties(criteria, Options);
    report.AddRangesData();
    // The text holds one label per line, so only its beginning is compared.
    EXPECT_EQ(Range(report, "RangePline1").substr(0, c.label.size()), c.label) << c.category;
    EXPECT_EQ(report.GetOwnerNameRange(), c.ownerRange) << c.category;
    EXPECT_EQ(report.GetTBillNameRange(), c.tbillRange) << c.category;
    // The name is bound in lower case, while the range texts keep it as typed. The same parameter
    // receives it in all three categories.
    EXPECT_EQ(Bound(report).ParamByName("BeginOwnerName_In").AsText(), "adams") << c.category;
  }
}

TEST_F(CommonBaseTest, HeaderTextsPairTheItemsEachShows) {
  TReport report(TestTemplate());
  TStringList criteria;
  for (const char* line : {"CBTAXYEAR=2024", "CBTAXPERIOD=24W", "EDTBEGINPROPSTREETNBR=12",
                           "EDTBEGINPROPSTREETNAME= Main ", "EDTPAYOFFDATE1=03/15/2025", "CKBPRINTALLZERO=N"})
    criteria.Add(line);
  report.AssignUnitProperties(criteria, Options);
  report.AddRangesData();
  // Pline1 holds the labels and Pline2 the values, line by line, so both must have the same number
  // of lines in the same order to stay paired in the header.
  EXPECT_EQ(Range(report, "RangePline1"), "Tax Year:\r\nTax Period:\r\nBegin Prop Address:");
  // Two blanks stand between number and street here, but one in GetPropertyAddressRange below. The
  // blank after Main is gone in both.
  EXPECT_EQ(Range(report, "RangePline2"), "2024\r\n24W\r\n12  Main");
  // The variants differ in what they leave out: RangeOnly drops year and period, RangeAndYear
  // drops the period, and RangeAndPeriod drops the year.
  EXPECT_EQ(Range(report, "RangeOnlyPline1"), "Begin Prop Address:");
  EXPECT_EQ(Range(report, "RangeAndYearPline1"), "Tax Year:\r\nBegin Prop Address:");
  EXPECT_EQ(Range(report, "RangeAndPeriodPline2"), "24W\r\n12  Main");
  EXPECT_EQ(report.GetPropertyAddressRange(), "12 Main to ");
  EXPECT_FALSE(report.RangesTable.value(0, "PrintAllZeroLines").AsBoolean());
  EXPECT_FALSE(report.RangesTable.value(0, "PayoffDate1").IsNull());
  // The date is typed as month/day/year but bound in year-month-day form.
  EXPECT_EQ(Bound(report).ParamByName("Filter_PayoffDate1").AsText(), "2025-03-15");
}

TEST_F(CommonBaseTest, APeriodTheProcedureDoesNotTakeStillShowsInTheHeader) {
  TReport report(WriteTemplate("period.rtm", {"ParcelNbr"}, {}, false));
  // Set before ViewReport, which runs this procedure and builds the statement and header itself,
  // so neither Bound nor AddRangesData is called here.
  report.SetProcedureName("TEST_RPT_EXEC");
  TStringList criteria;
  criteria.Add("CBTAXPERIOD=24W");
  report.AssignUnitProperties(criteria, Options);
  report.ViewReport();
  // FindParam gives null for an absent parameter, so the period had no place in the statement and
  // can be seen only in the header and the published properties.
  EXPECT_EQ(report.qrySQL().FindParam("TaxPeriod_In"), nullptr);
  EXPECT_EQ(Range(report, "RangePline2"), "24W");
  // Read by index, so the place of TaxPeriod as the second property is part of what is checked.
  EXPECT_EQ(report.PublishedProperties()[1], (std::pair<std::string, std::string>{"TaxPeriod", "24W"}));
}

}  // namespace
