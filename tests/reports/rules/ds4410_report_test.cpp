/*
 * Checks the DS4410 tabulation at three levels: the stored procedures' sums, the parameters and
 * captions a report object derives from its criteria, and the text of the printed page. The
 * procedure tests turn a map of inputs into a positional argument list and read the rows back as
 * one string. The parameter tests assign criteria and a tax period to a report first, then bind,
 * then read its query, published captions or ranges table. Printing and dialog tests replace the
 * shared dialog functions with canned answers and put the former ones back afterwards, since the
 * replacements outlive the report that used them.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/rtm_tables.h"
#include "reports/rules/criteria/ds4410_criteria.h"
#include "reports/rules/stateforms/jx_rpt_ds4410_report.h"
#include "support/reports/rules/bound_parameters.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

// Arguments go to the procedures by position, so this order is part of the contract: a name moved
// here shifts values into the wrong parameters. The tabulation, the levies and the detail
// procedure are all called with this same list of 34.
const char* const DS4410Inputs[] = {"TABULATEFROM_IN",
                                    "TAXPERIOD_IN",
                                    "TABULATEFOR_IN",
                                    "BEGINPARCELNBR_IN",
                                    "ENDPARCELNBR_IN",
                                    "FILTER_TAXUNIT_LIST",
                                    "FILTER_VILLAGE_LIST",
                                    "FILTER_DISTRICTSLIST",
                                    "FILTER_DISTRICTS_ANYYN",
                                    "FILTER_DISTRICTS_ALLYN",
                                    "FILTER_PROPTYPE_LIST",
                                    "FILTER_CLASSESLIST",
                                    "FILTER_ROLLTYPES",
                                    "FILTER_HOMESTEADSTATUS",
                                    "FILTER_TAXEXEMPTIONID_LIST",
                                    "FILTER_SCHOOL_LIST",
                                    "FILTER_TAXABLE_LOWER",
                                    "FILTER_TAXABLE_UPPER",
                                    "FILTER_ASSESSED_LOWER",
                                    "FILTER_ASSESSED_UPPER",
                                    "FILTER_DESCRIBEDACRES_LOWER",
                                    "FILTER_DESCRIBEDACRES_UPPER",
                                    "FILTER_SWAMPCODE",
                                    "FILTER_TAXYEAR",
                                    "FILTER_GETMBOR",
                                    "FILTER_LASTEDITDATE_LOWER_IN",
                                    "FILTER_LASTEDITDATE_UPPER_IN",
                                    "FILTER_LASTEDITDATETYPE_IN",
                                    "FILTER_USERNAME1",
                                    "FILTER_USERNAME2",
                                    "TABLEXLATES",
                                    "FILTER_TIFACODE",
                                    "TIFALIST_FORTOTALS",
                                    "DISTRICTLIST_FORTOTALS"};

using TInputs = std::map<std::string, std::string>;

// Values are pasted in as SQL text, so a string must bring its own quotes: {"TABULATEFROM_IN",
// "'P'"} alone gives "'P', null, null, ..." with 34 items. An input left out becomes null. A
// misspelled key is not reported: the loop looks up the known names, so the entry has no effect.
std::string DS4410Args(const TInputs& inputs) {
  std::string args;
  for (const char* name : DS4410Inputs) {
    const auto found = inputs.find(name);
    args += std::string(args.empty() ? "" : ", ") + (found == inputs.end() ? "null" : found->second);
  }
  return args;
}

// The DS4410 form over the parcel fixture and the report fixture's W24 bills.
class DS4410ReportTest : public ParcelReportTest {
 protected:
  // The tabulation's rows as "unit/class/levy:count:taxable:levied:captured:district".
  std::string Tabulated(const TInputs& inputs, const std::string& levy = "CNTY") {
    // An aggregate over no rows gives null, which the coalesce turns into "", so an empty
    // tabulation reads differently from a lookup without a value ("?"). The cast fixes LEVIED at
    // two decimals, as in 1502.00. Rows of other levies are filtered out.
    return Lookup(
               "select coalesce(list(TAXUNIT || '/' || PROPERTYCLASS || '/' || UITAXCODE || ':' || PARCELCOUNT || ':'"
               " || TAXABLE || ':' || cast(LEVIED as numeric(18,2)) || ':' || TIFACAPTUREDVALUE || ':' ||"
               " DISTRICTVALUE), '') from JX_RPT_DS4410A_EXEC(" +
               DS4410Args(inputs) + ") where UITAXCODE = '" + levy + "'")
        .value_or("?");
  }
  // Prints the template with the dialogs' answers; its first page.
  std::string Print(const char* file, const TStringList& lines, const std::string& tifas) {
    // The accessors return references to shared functions, so copies of the current ones are taken
    // before they are overwritten and assigned back once the report has run.
    auto previousFilter = ds4410::FilterDialog();
    auto previousTIFA = ds4410::TIFAAndDistrictDialog();
    ds4410::FilterDialog() = [lines](const TDS4410InputOptions&, TDS4410OutputOptions& output) {
      output.Criteria = lines;
      return true;
    };
    // The districts for totals are fixed to 01 here; a caller chooses just the TIFAs. Returning
    // true stands for OK in both dialogs.
    ds4410::TIFAAndDistrictDialog() = [tifas](std::string& tifaList, std::string& districtList) {
      tifaList = tifas;
      districtList = "01";
      return true;
    };
    TStringList criteria;
    EditViewExistingReport(Report(std::string("standard/stateforms/") + file), "VIEW", &criteria, true, false, nullptr);
    ds4410::FilterDialog() = previousFilter;
    ds4410::TIFAAndDistrictDialog() = previousTIFA;
    // The last captured file is the one just printed. With no file at all the result is an empty
    // string, so a caller's text searches fail with a readable message instead of an access past
    // the end.
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }
};

// From the prior period W24 for current values: the four bills of unit
// 010, class 201; T1's capture on 12-345-2's and 12-345-4's bills.
TEST_F(DS4410ReportTest, TheTabulationSumsTheBillsOfThePeriod) {
  // No lists for totals are given here, hence the two trailing zeros in the first expectation:
  // captured value and district value stay 0 until a TIFA and a district are named.
  const TInputs w24 = {{"TABULATEFROM_IN", "'P'"}, {"TAXPERIOD_IN", "'W24'"}, {"TABULATEFOR_IN", "'C'"}};
  EXPECT_EQ(Tabulated(w24), "010/201/CNTY:4:332868:1502.00:0:0");
  TInputs totals = w24;
  totals["TIFALIST_FORTOTALS"] = "'T1'";
  totals["DISTRICTLIST_FORTOTALS"] = "'02'";
  // The captured value is the sum of the two T1 bills: 33,217 + 53,217 = 86,434. Count, taxable
  // value and levy equal those without the lists, so asking for totals must not drop or repeat a
  // bill.
  EXPECT_EQ(Tabulated(totals), "010/201/CNTY:4:332868:1502.00:86434:166434");
  EXPECT_EQ(Lookup("select list(PARCELNBR || ':' || CAPTUREDVALUE) from (select PARCELNBR, CAPTUREDVALUE from"
                   " RPT_DS4410_LEVIES(" +
                   DS4410Args(totals) +
                   ") where UITAXCODE = 'CNTY' and CAPTUREDVALUE > 0"
                   " order by PARCELNBR)"),
            "12-345-2:33217,12-345-4:53217");
  // Read parcel by parcel when a criterion is given: the same sums.
  TInputs everyUnit = totals;
  // Unit 020 is listed too but must add no row for this levy; the comparison is with the run that
  // has the same lists for totals and no parcel criterion.
  everyUnit["FILTER_TAXUNIT_LIST"] = "'010,020'";
  EXPECT_EQ(Tabulated(everyUnit), Tabulated(totals));
  // The parcel criteria narrow the bills; a listed village gives its own rows.
  TInputs narrowed = w24;
  // Two of the four bills remain, with half of the value and half of the levy: 166,434 and 751.00.
  narrowed["FILTER_VILLAGE_LIST"] = "'V01'";
  EXPECT_EQ(Tabulated(narrowed), "010/201/CNTY:2:166434:751.00:0:0");
  // A bill's taxable value to use replaces the bill's; the report writes none.
  const std::string bill =
      Lookup("select TAXBILLID from TAXBILLS where PARCELNBR = '12-345-1' and TAXPERIOD = 'W24'").value_or("0");
  Commit("insert into DS4410TVS (DS4410RECORDID, TAXBILLID, TAXABLEVALUETOUSE, CREATEDATE, CREATEUSER) values (1, " +
         bill + ", 83000, '2025-01-01', 'CLERK')");
  // The total falls by 217, from 332,868 to 332,651, because 83,000 stands in for the bill's
  // 83,217. The levy stays at 1502.00: it is taken from the bill and not worked out again from the
  // replaced value.
  EXPECT_EQ(Tabulated(w24), "010/201/CNTY:4:332651:1502.00:0:0");
  EXPECT_EQ(Lookup("select count(*) from DS4410TVS"), "1");
  // From the prior tax year 2024: the same bills, one row each in the detail.
  EXPECT_EQ(Lookup("select list(PARCELNBR || ':' || TAXPERIODSEASON) from (select * from JX_RPT_DS4410A_2010_DETAIL(" +
                   DS4410Args({{"TABULATEFROM_IN", "'Y'"}, {"FILTER_TAXYEAR", "2024"}}) + ") order by PARCELNBR)"),
            "12-345-1:W24,12-345-2:W24,12-345-3:W24,12-345-4:W24");
}

// The whole tabulation, every row and column in order, against the same
// sums computed apart from the procedures: a bill's latest value to use or
// its own value of the column chosen, the levy of that column, the value
// above a T1 parcel's base captured on its non-school millage levies and
// the value of the parcels in district 02.
TEST_F(DS4410ReportTest, TheWholeTabulationMatchesTheBillsSummedApart) {
  const std::string bill =
      Lookup("select TAXBILLID from TAXBILLS where PARCELNBR = '12-345-2' and TAXPERIOD = 'W24'").value_or("0");
  // Two values to use are stored for one bill, with record IDs 1 and 2. The higher ID must win, so
  // 70,000 counts for this bill in all three columns, and neither 90,000 nor the bill's own
  // taxable value does.
  Commit("insert into DS4410TVS (DS4410RECORDID, TAXBILLID, TAXABLEVALUETOUSE, CREATEDATE, CREATEUSER) values (1, " +
         bill + ", 90000, '2025-01-01', 'CLERK')");
  Commit("insert into DS4410TVS (DS4410RECORDID, TAXBILLID, TAXABLEVALUETOUSE, CREATEDATE, CREATEUSER) values (2, " +
         bill + ", 70000, '2025-01-02', 'CLERK')");
  // Settlement and original amounts apart from the current ones.
  Commit(
      "update TAXBILLDETAILS set LEVY_ORIGINAL = LEVY_ORIGINAL + 1.5, LEVY_SETTLEMENT = LEVY_SETTLEMENT - 0.25"
      " where TAXBILLID = " +
      bill);
  // The taxable values are shifted on another bill than the levies, because the value to use on
  // 12-345-2 would hide a change to its own taxable value. With the columns now different, reading
  // the wrong one changes the sums.
  Commit(
      "update TAXBILLS set TAXABLE_ORIGINAL = TAXABLE_ORIGINAL - 1000, TAXABLE_SETTLEMENT = TAXABLE_SETTLEMENT"
      " - 500 where PARCELNBR = '12-345-4' and TAXPERIOD = 'W24'");
  // Both sides go through this one rendering and are compared as text, so row order and decimal
  // places count as well as amounts. Concatenating a null makes the whole row null and the list
  // would skip it; the coalesce calls show "-" for a missing unit name, levy code or description
  // instead.
  const auto rendered = [](const std::string& from) {
    return "select coalesce(list(TAXUNIT || '/' || coalesce(UNITNAME, '-') || '/' || VILLAGECODE || '/' ||"
           " PROPERTYCLASS || '/' || coalesce(UITAXCODE, '-') || '/' || coalesce(DESCRIPTION, '-') || ':' ||"
           " PARCELCOUNT || ':' || TAXABLE || ':' || LEVIED || ':' || TIFACAPTUREDVALUE || ':' || TIFACAPTUREDTAX ||"
           " ':' || DISTRICTVALUE, ' | '), '') from (" +
           from + ")";
  };
  // The word serves twice: whole, it completes the column names TAXABLE_ and LEVY_ in the
  // reference query; its first letter is the procedure's TABULATEFOR_IN. With and without totals
  // this makes six comparisons.
  for (const char* column : {"CURRENT", "SETTLEMENT", "ORIGINAL"}) {
    for (const bool totals : {false, true}) {
      SCOPED_TRACE(std::string(column) + (totals ? " with totals" : ""));
      const std::string c = column;
      TInputs inputs = {
          {"TABULATEFROM_IN", "'P'"}, {"TAXPERIOD_IN", "'W24'"}, {"TABULATEFOR_IN", "'" + c.substr(0, 1) + "'"}};
      if (totals) {
        inputs["TIFALIST_FORTOTALS"] = "'T1'";
        inputs["DISTRICTLIST_FORTOTALS"] = "'02'";
      }
      const std::string tifa = totals ? "'T1'" : "''";
      const std::string district = totals ? "'02'" : "''";
      // One row per W24 bill whose parcel exists. BASEVALUE is deliberately left null when the
      // parcel is not in the TIFA, since a base of 0 is a real base that captures the whole value.
      // The subquery for it must find at most one row per parcel and code, or the statement fails.
      const std::string bills =
          "select b.TAXBILLID, b.PARCELNBR, b.TAXUNIT, b.PROPERTYCLASS, coalesce((select first 1 v.TAXABLEVALUETOUSE"
          " from DS4410TVS v where v.TAXBILLID = b.TAXBILLID order by v.DS4410RECORDID desc), b.TAXABLE_" +
          c +
          ", 0)"
          " VALUETOUSE, (select x.BASEVALUE from PARCELTIFAS x where x.PARCELNBR = b.PARCELNBR and x.TIFACODE = " +
          tifa +
          ") BASEVALUE, (select count(*) from PARCELDISTRICTS r where r.PARCELNBR = b.PARCELNBR and"
          " r.DISTRICTCODE = " +
          district +
          ") INDISTRICT from TAXBILLS b where b.TAXPERIOD = 'W24'"
          " and exists (select 1 from PARCELS p where p.PARCELNBR = b.PARCELNBR)";
      // One row per bill and levy, so a bill's value repeats here and may be summed only within a
      // levy. A value below the base captures 0, not a negative amount, while null marks a levy
      // that captures nothing by rule. The left join keeps details whose tax is unknown; their
      // null calculation method also ends in null.
      const std::string lines =
          "select b.*, d.TAXID, t.UITAXCODE, t.DESCRIPTION, d.LEVY_" + c +
          " LEVY, iif(b.BASEVALUE is not null and"
          " t.CALCULATIONMETHOD in ('M', 'E') and coalesce(t.AUTHORITYCODE, '') <> 'SCHOOL', maxvalue(0,"
          " b.VALUETOUSE - b.BASEVALUE), null) CAPTURED, cast(coalesce(t.MILLAGERATE, 0) as numeric(18,6)) RATE"
          " from (" +
          bills +
          ") b join TAXBILLDETAILS d on d.TAXBILLID = b.TAXBILLID left join TAXES t on"
          " t.TAXID = d.TAXID";
      // Captured tax is the rate per thousand of captured value, rounded to cents and capped at
      // the bill's levy: 20,000 at 5 mills is 100.00, but a levy of 80.00 limits it to 80.00.
      // Parcels are counted once even with several bills. Levies are ordered by their lowest
      // TAXID, a column the rendering doesn't show, so the procedure has to return its rows in
      // that order by itself.
      const std::string apart =
          "select l.TAXUNIT, max(u.UNITNAME) UNITNAME, '' VILLAGECODE, l.PROPERTYCLASS, l.UITAXCODE,"
          " max(l.DESCRIPTION) DESCRIPTION, count(distinct l.PARCELNBR) PARCELCOUNT, sum(l.VALUETOUSE) TAXABLE,"
          " sum(l.LEVY) LEVIED, sum(coalesce(l.CAPTURED, 0)) TIFACAPTUREDVALUE, sum(cast(iif(l.CAPTURED is null, 0,"
          " minvalue(l.LEVY, round(l.RATE * l.CAPTURED / 1000, 2))) as numeric(18,4))) TIFACAPTUREDTAX, "
          "sum(iif(l.INDISTRICT > 0,"
          " l.VALUETOUSE, 0)) DISTRICTVALUE from (" +
          lines +
          ") l left join TAXUNITS u on u.TAXUNIT = l.TAXUNIT"
          " group by l.TAXUNIT, l.PROPERTYCLASS, l.UITAXCODE order by l.TAXUNIT, l.PROPERTYCLASS, min(l.TAXID)";
      const std::string tabulated =
          Lookup(rendered("select * from JX_RPT_DS4410A_EXEC(" + DS4410Args(inputs) + ")")).value_or("?");
      // The fallbacks differ, "?" and "!", so two lookups without a value can't pass as equal. The
      // next check rules out the other hollow match, two empty tabulations.
      EXPECT_EQ(tabulated, Lookup(rendered(apart)).value_or("!"));
      EXPECT_NE(tabulated, "");
    }
  }
}

// Adds an empty template to the report fixture, for tests that build a report object and inspect
// what it derives without printing a page.
class DS4410ParametersTest : public DS4410ReportTest {
 protected:
  // The override replaces the base SetUp, so it has to call it explicitly; the parcel data and
  // Program come from the fixtures above.
  void SetUp() override {
    DS4410ReportTest::SetUp();
    file_ = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  }
  std::string file_;
};

// The 34 parameters from the criteria: the year of the current values, the
// period of a prior one, numbers that are no whole numbers left out.
TEST_F(DS4410ParametersTest, TheCriteriaBecomeTheProceduresParameters) {
  // Current values are requested, so the 2010 set as TaxPeriodValue below must arrive as the tax
  // year. It is assigned to the report directly, apart from the criteria, and both have to be in
  // place before the parameters are bound.
  TVNSJXRptDS4410Report report(file_);
  report.AssignUnitProperties(TStringList{"TabulateFrom=C", "TabulateFor=C", "BEGINCURRENTTAXABLE=1234.5",
                                          "ENDCURRENTTAXABLE=90000", "Filter_TaxUnitList='010'",
                                          "Filter_DistrictsList=01/02", "Filter_Districts_AnyYN=Y"});
  report.TaxPeriodValue = "2010";
  BindParameters(report);
  EXPECT_EQ(report.qrySQL().ParamCount(), 34u);
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_TaxYear").AsText(), "2010");
  // Checked in two steps because an empty text and null are different arguments to the procedure:
  // for current values the period is given, but empty.
  EXPECT_FALSE(report.qrySQL().ParamByName("TaxPeriod_In").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("TaxPeriod_In").AsText(), "");
  // 1234.5 is not a whole number, so the lower bound is left null while 90000 passes. The caption
  // further down agrees: its range starts at $0.
  EXPECT_TRUE(report.qrySQL().ParamByName("Filter_Taxable_Lower").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_Taxable_Upper").AsText(), "90000");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_DistrictsList").AsText(), "01/02");
  EXPECT_TRUE(report.qrySQL().ParamByName("TIFAList_Fortotals").IsNull());
  EXPECT_TRUE(report.qrySQL().ParamByName("districtlist_fortotals").IsNull());
  TStringList published;
  for (const auto& [name, value] : report.PublishedProperties()) published.Add(name + "=" + value);
  EXPECT_EQ(published.Values("Current_Taxable_Range"), "$0 to $90,000");
  EXPECT_EQ(published.Values("Districts"), "Any - 01/02");

  // The mirror case: for a prior period the same TaxPeriodValue goes to TaxPeriod_In, and the tax
  // year is the one left null.
  TVNSJXRptDS4410Report prior(file_);
  prior.AssignUnitProperties(TStringList{"TabulateFrom=P", "TabulateFor=S"});
  prior.TaxPeriodValue = "W24";
  BindParameters(prior);
  EXPECT_EQ(prior.qrySQL().ParamByName("TaxPeriod_In").AsText(), "W24");
  EXPECT_TRUE(prior.qrySQL().ParamByName("Filter_TaxYear").IsNull());
  EXPECT_EQ(prior.qrySQL().ParamByName("TabulateFor_In").AsText(), "S");
}

// The header lines of each tabulation, and the lists for totals kept whole.
TEST_F(DS4410ParametersTest, TheHeaderNamesTheTabulationAndTheWholeLists) {
  // Labels and values are two parallel texts, matched line by line. "Z" reads as current values
  // and has no "Tabulate For:" line, even with "C" given. The unknown "X" keeps its label and gets
  // an empty value line, without which the parcel range would move up beside the wrong label. A
  // range with one end still prints its dash, and a blank TIFA code counts as none.
  struct Case {
    const char* from;
    const char* period;
    const char* forValues;
    const char* begin;
    const char* end;
    const char* tifa;
    const char* labels;
    const char* values;
  } cases[] = {
      {"Z", "2010", "C", "12-345-1", "12-345-4", "02",
       "Tabulate From:\r\nParcel Nbr Range:\r\nTIFA Code:", "Current - 2010\r\n12-345-1 - 12-345-4\r\n02"},
      {"P", "W24", "C", "", "", "", "Tabulate From:\r\nTabulate For:", "Prior Tax Period - W24\r\nCurrent"},
      {"Y", "2024", "O", "", "", "", "Tabulate From:\r\nTabulate For:", "Prior Tax Year - 2024\r\nOriginal"},
      {"P", "W24", "X", "", "12-3", " ",
       "Tabulate From:\r\nTabulate For:\r\nParcel Nbr Range:", "Prior Tax Period - W24\r\n\r\n - 12-3"},
  };
  for (const Case& c : cases) {
    const ds4410::THeaderLines lines = ds4410::HeaderLines(c.from, c.period, c.forValues, c.begin, c.end, c.tifa);
    EXPECT_EQ(lines.Labels, c.labels) << c.from << c.period;
    EXPECT_EQ(lines.Values, c.values) << c.from << c.period;
  }
  TVNSJXRptDS4410Report report(file_);
  std::string districts;
  // Thirty codes, D10 to D39, make a text of 119 characters: 90 for the codes and 29 commas. That
  // is long enough to show a list cut short on its way into the ranges table.
  for (int i = 10; i < 40; ++i) districts += (districts.empty() ? "" : ",") + std::string("D") + std::to_string(i);
  report.DistrictListForTotals = districts;
  report.TIFAListForTotals = "T1,T2";
  report.TabulateFrom = "P";
  report.TaxPeriodValue = "W24";
  report.AddRangesData();
  EXPECT_EQ(report.RangesTable.value(0, "OtherData2").AsText(), districts);
  EXPECT_EQ(report.RangesTable.value(0, "OtherData1").AsText(), "T1,T2");
  // TabulateFor was not set on this report, so its value line is empty and the text ends in a line
  // break, like the "X" case above.
  EXPECT_EQ(report.RangesTable.value(0, "RangeAndYearPline2").AsText(), "Prior Tax Period - W24\r\n");
}

// Exemption IDs are described by their codes; an unknown one gives an empty
// code, with no "," before the first.
TEST_F(DS4410ParametersTest, TheExemptionsAreDescribedByTheirCodes) {
  // Both lookups order by the exemption ID, so the ID and the code come from the same first row.
  const std::string known = Lookup("select first 1 TAXEXEMPTIONID from TAXESEXEMPTIONS order by 1").value_or("");
  const std::string code =
      Lookup("select first 1 TAXEXEMPTIONCODE from TAXESEXEMPTIONS order by TAXEXEMPTIONID").value_or("");
  ASSERT_FALSE(known.empty());
  TVNSJXRptDS4410Report report(file_);
  // The unknown ID comes first and adds an empty code. No comma follows, because the text is still
  // empty when the known code is added, so the result is the code alone.
  report.TaxExemptionIDList = "99999," + known;
  EXPECT_EQ(report.GetTaxExemptions(), code);
  // Between two known codes the unknown one does leave its place: code, comma, nothing, comma,
  // code. A repeated ID is described again, not merged.
  report.TaxExemptionIDList = known + ",99999," + known;
  EXPECT_EQ(report.GetTaxExemptions(), code + ",," + code);
}

// The classes caption names the retired classes only; a re-filter's
// criteria replace the captions of the last run.
TEST_F(DS4410ParametersTest, TheCaptionsFollowTheLastCriteria) {
  TVNSJXRptDS4410Report report(file_);
  // Reads the properties anew at each call, so the same lookup works before and after the criteria
  // change.
  const auto published = [&report] {
    TStringList lines;
    for (const auto& [name, value] : report.PublishedProperties()) lines.Add(name + "=" + value);
    return lines;
  };
  report.AssignUnitProperties(TStringList{"CKEXCLUDERETIRED=TRUE", "CKBBLLS=TRUE", "RBALLCLASSES=Y", "RBALLACTVTYPES=N",
                                          "EDITDATETYPES=SPLITS", "EDTUSER2=CLERK"});
  EXPECT_EQ(published().Values("Property_Classes"), "Exclude Retired Classes");
  EXPECT_EQ(published().Values("Activity_Types"), "Split Date");
  EXPECT_EQ(published().Values("User_Names"), "CLERK");
  // EDITDATETYPES is still given, but RBALLACTVTYPES=Y now overrides it and the caption must go.
  // The retired and user criteria are absent altogether, so their captions must be cleared rather
  // than carried over from the first call.
  report.AssignUnitProperties(TStringList{"RBALLCLASSES=Y", "RBALLACTVTYPES=Y", "EDITDATETYPES=SPLITS"});
  EXPECT_EQ(published().Values("Property_Classes"), "");
  EXPECT_EQ(published().Values("Activity_Types"), "");
  EXPECT_EQ(published().Values("User_Names"), "");
}

// The form from the prior period W24 with T1 for totals; the 2010 form from
// the prior tax year with its parcels.
TEST_F(DS4410ReportTest, TheDS4410TemplatesPrintTheTabulation) {
  // The 86,434 looked for below is T1's captured value, the same sum the procedure test expects,
  // here with the thousands separator of the printed form.
  std::string text = Print("DS4410.rtm", TStringList{"CBTAXPERIOD=W24", "TabulateFrom=P", "TabulateFor=C"}, "T1");
  ExpectPagesAsReviewed("ds4410", 1);
  for (const char* figure :
       {"Tabulate From:", "Prior Tax Period - W24", "Tabulate For:", "Current", "332,868", "$1,502.00", "86,434", "T1"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  // The tax year is passed under both the period and the year criterion, with no TIFA for totals.
  // The page must then list the four parcels behind the sums.
  text = Print("DS4410_2010.rtm", TStringList{"CBTAXPERIOD=2024", "CBTAXYEAR=2024", "TabulateFrom=Y", "TabulateFor=C"},
               "");
  ExpectPagesAsReviewed("ds4410_2010", 1);
  for (const char* figure : {"Prior Tax Year - 2024", "12-345-1", "12-345-2", "12-345-3", "12-345-4"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
}

// Without POST2008 no TIFA dialog: the lists stay null and the header's
// lists empty; Cancel in the TIFA dialog runs nothing.
TEST_F(DS4410ParametersTest, OnlyAPost2008TemplateAsksForTheTIFAs) {
  int asked = 0;
  auto previousFilter = ds4410::FilterDialog();
  auto previousTIFA = ds4410::TIFAAndDistrictDialog();
  ds4410::FilterDialog() = [](const TDS4410InputOptions& input, TDS4410OutputOptions& output) {
    EXPECT_EQ(input.RollTypeDefaults, "ADV&");
    output.Criteria = TStringList{"TabulateFrom=P", "CBTAXPERIOD=W24"};
    return true;
  };
  // Fills in T1 and then cancels, so the test can tell whether a refused answer leaks into the
  // report.
  ds4410::TIFAAndDistrictDialog() = [&asked](std::string& tifas, std::string&) {
    ++asked;
    tifas = "T1";
    return false;
  };
  TVNSJXRptDS4410Report report(file_);
  report.RefilterOptions = "&ROLLTYPEADVAL";
  TStringList criteria{"OLD=1"};
  EXPECT_TRUE(report.ShowFilterForm(criteria));
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(criteria.Values("TabulateFrom"), "P");
  BindParameters(report);
  // The parameter is null but the header's column below is an empty text: the same unset list
  // takes a different form in each place.
  EXPECT_TRUE(report.qrySQL().ParamByName("TIFAList_Fortotals").IsNull());
  report.AddRangesData();
  EXPECT_EQ(report.RangesTable.value(0, "OtherData1").AsText(), "");
  // The same report is asked again, now with POST2008. The filter dialog still accepts, so the
  // false result comes from the TIFA dialog, and T1 must not have reached the report's list.
  report.RefilterOptions = "&POST2008&ROLLTYPEADVAL";
  EXPECT_FALSE(report.ShowFilterForm(criteria));
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(report.TIFAListForTotals, "");
  ds4410::FilterDialog() = previousFilter;
  ds4410::TIFAAndDistrictDialog() = previousTIFA;
}

}  // namespace
