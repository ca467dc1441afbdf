/*
 * Tests the parcel listing procedures and the report classes that feed them, from the SQL up to
 * the printed page. Listed calls the procedure directly with arguments built by ListingArgs, so
 * the selection rules are checked without a report. Other tests fill a report object from criteria
 * and inspect its bound parameters and header captions. Print takes the menu's way through
 * EditViewExistingReport and returns the text of the first captured page. The same six sample
 * parcels run through all three levels, so a total checked in SQL turns up again on paper.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_sql.h"
#include "reports/rules/parcels/qv_rpt_parcel_exec.h"
#include "support/reports/rules/parcel_report_fixture.h"

namespace {

// The inputs of the parcel listing in their order.
const char* const ListingInputs[] = {"GetNames_In",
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
                                     "Filter_TaxYear",
                                     "Filter_GetMbor",
                                     "Filter_School_List",
                                     "Filter_PropType_List",
                                     "Filter_ClassesList",
                                     "Filter_RollTypes",
                                     "Filter_HomesteadStatus",
                                     "Filter_TaxExemptionID_List",
                                     "Filter_Taxable_Lower",
                                     "Filter_Taxable_Upper",
                                     "Filter_Assessed_Lower",
                                     "Filter_Assessed_Upper",
                                     "Filter_TransferDate_Lower",
                                     "Filter_TransferDate_Upper",
                                     "Filter_DescribedAcres_Lower",
                                     "Filter_DescribedAcres_Upper",
                                     "TableXlates",
                                     "Filter_SwampCode",
                                     "Filter_PriorYearOnly",
                                     "NameRange_CatCode",
                                     "NameTypeToGet_In"};

using TInputs = std::map<std::string, std::string>;

// The procedure takes its arguments by position, so the order of ListingInputs must match its
// declaration. Inputs not given become null. Values go in as raw SQL, so text carries its own
// quotes: the year 2024 alone gives 24 nulls, 2024 and 20 more nulls. A key that is not in
// ListingInputs is never read, so a misspelt one changes nothing in the call.
std::string ListingArgs(const TInputs& inputs) {
  std::string args;
  for (const char* name : ListingInputs) {
    const auto found = inputs.find(name);
    args += std::string(args.empty() ? "" : ", ") + (found == inputs.end() ? "null" : found->second);
  }
  return args;
}

class ParcelListingTest : public ParcelReportTest {
 protected:
  // The listing's parcels, their count, taxable, assessed and acres, as
  // "parcels|count|taxable|assessed|acres".
  std::string Listed(TInputs inputs) {
    // The year defaults to 2024 only when the key is absent; a case that passes "null" keeps its
    // null.
    if (!inputs.count("Filter_TaxYear")) inputs["Filter_TaxYear"] = "2024";
    // The inner select sorts the rows so that the joined parcel numbers come out in a fixed order.
    // The sums are coalesced because one null operand would make the whole concatenated text null.
    return Lookup(
               "select list(PARCELNBR, ',') || '|' || count(*) || '|' || coalesce(sum(TAXABLE), 0) || '|' ||"
               " coalesce(sum(ASSESSED), 0) || '|' || cast(coalesce(sum(DESCRIBEDACRES), 0) as numeric(18,2))"
               " from (select * from JX_RPT_PARCEL_EXEC(" +
               ListingArgs(inputs) + ") order by PARCELNBR)")
        .value_or("");
  }

  // A parcel template printed from the menu without the dialog, with the criteria;
  // its first page.
  std::string Print(const std::vector<std::string>& lines, const char* file = "ParcelList.rtm") {
    // The sort order comes first and the test's lines follow, all in the one list handed to the
    // menu call in place of a dialog's answer.
    TStringList criteria{"ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
    for (const std::string& line : lines) criteria.Add(line);
    EditViewExistingReport(Report(std::string("standard/parcels/pclstats/") + file), "VIEW", &criteria, true, true,
                           nullptr);
    // Takes the newest captured file, since a test may print more than once. No file gives an
    // empty text, which then fails the searches for the figures.
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }
};

const char* const AllSix = "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2";

// Each criterion keeps the parcels it names, with the values of the year.
TEST_F(ParcelListingTest, TheSelectionKeepsTheParcelsEachCriterionNames) {
  // Bounds are inclusive: 12-345-3 has a taxable value of exactly 50000 and 0.50 acres, and stays
  // in both ranges. An end value also covers what begins with it, so the range 12-345-2 to 12-345
  // keeps 12-345-2, -3 and -4, and "owner 20" matches OWNER 20-100-2 whatever the case. For
  // districts, Any keeps parcels in 01 or 02, All only the one in both. A null Filter_GetMbor
  // gives 286435 taxable, 'N' gives 288435.
  struct Case {
    TInputs inputs;
    const char* listed;
  } cases[] = {
      {{}, "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2|6|286435|340000|19.25"},
      {{{"Filter_GetMbor", "'N'"}}, "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2|6|288435|340000|19.25"},
      {{{"Filter_TaxYear", "null"}, {"Filter_GetMbor", "'N'"}},
       "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2|6|288435|340000|19.25"},
      {{{"Filter_ClassesList", "'201,251,401'"}}, "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1|5|266434|315000|14.25"},
      {{{"Filter_TaxUnit_List", "'010'"}}, "12-345-1,12-345-2,12-345-3,12-345-4|4|256434|305000|14.25"},
      {{{"Filter_TaxUnit_List", "'010,020'"}},
       "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2|6|286435|340000|19.25"},
      {{{"Filter_Village_List", "'V01'"}}, "12-345-3,12-345-4|2|90000|105000|10.50"},
      {{{"Filter_School_List", "'33010'"}}, "12-345-1,12-345-2,20-100-2|3|186435|225000|8.75"},
      {{{"Filter_PropType_List", "'P'"}}, "20-100-1|1|10000|10000|0.00"},
      {{{"Filter_DistrictsList", "'01,02'"}, {"Filter_Districts_AnyYN", "'Y'"}},
       "12-345-1,12-345-2,12-345-3,20-100-2|4|236435|285000|9.25"},
      {{{"Filter_DistrictsList", "'01,02'"}, {"Filter_Districts_AllYN", "'Y'"}}, "12-345-2|1|83217|100000|2.50"},
      {{{"Filter_Assessed_Lower", "0"}, {"Filter_Assessed_Upper", "50000"}},
       "12-345-4,20-100-1,20-100-2|3|70001|80000|15.00"},
      {{{"Filter_Taxable_Lower", "50000"}}, "12-345-1,12-345-2,12-345-3|3|216434|260000|4.25"},
      {{{"Filter_DescribedAcres_Lower", "0.5"}, {"Filter_DescribedAcres_Upper", "2.5"}},
       "12-345-1,12-345-2,12-345-3|3|216434|260000|4.25"},
      {{{"Filter_HomesteadStatus", "'I'"}}, "12-345-3,12-345-4,20-100-2|3|110001|130000|15.50"},
      {{{"Filter_HomesteadStatus", "'E'"}}, "12-345-1,12-345-2,20-100-1|3|176434|210000|3.75"},
      {{{"BeginParcelNbr_In", "'12-345-2'"}, {"EndParcelNbr_In", "'12-345'"}},
       "12-345-2,12-345-3,12-345-4|3|173217|205000|13.00"},
      {{{"BeginOwnerName_In", "'OWNER 20'"}, {"EndOwnerName_In", "'owner 20'"}},
       "20-100-1,20-100-2|2|30001|35000|5.00"},
      // No values of 2023: the parcels stay, with their own acres.
      {{{"Filter_PriorYearOnly", "'Y'"}}, "12-345-1,12-345-2,12-345-3,12-345-4,20-100-1,20-100-2|6|0|0|19.25"},
  };
  for (const Case& c : cases) {
    std::string label;
    // The label lists the inputs of the case, as the totals alone would not tell which criterion
    // failed.
    for (const auto& [name, value] : c.inputs) label += name + "=" + value + " ";
    EXPECT_EQ(Listed(c.inputs), c.listed) << label;
  }
}

// The count mode gives one row with the number of parcels and nothing else;
// a district source that names no table is read from the parcels' districts.
TEST_F(ParcelListingTest, TheCountRowAndTheDistrictSource) {
  // GetNames_In 'X' selects the count mode. Its row has a null parcel number, which coalesce turns
  // into "-"; otherwise the concatenation would be null and list() would skip the row. Unit 010
  // holds four of the six parcels.
  EXPECT_EQ(Lookup("select list(coalesce(PARCELNBR, '-') || ':' || PARCELCOUNT) from JX_RPT_PARCEL_EXEC(" +
                   ListingArgs({{"GetNames_In", "'X'"}, {"Filter_TaxUnit_List", "'010'"}}) + ")"),
            "-:4");
  // The real district table, a table that does not exist and a name followed by further SQL text
  // must all give the same two parcels of district 02: 83217 and 50000 taxable make 133217.
  for (const char* source : {"'/parceldistricts=parceldistricts/'", "'/parceldistricts=no_such_table/'",
                             "'/parceldistricts=parcels; drop table x/'"})
    EXPECT_EQ(Listed({{"Filter_DistrictsList", "'02'"}, {"TableXlates", source}}),
              "12-345-2,12-345-3|2|133217|160000|3.00")
        << source;
}

// The count mode counts the rows the listing gives, whether it reads the
// parcel rows alone (no activity or value criterion) or the whole selection.
TEST_F(ParcelListingTest, TheCountIsTheNumberOfListedRows) {
  // No figures are stated because the two modes are compared with each other. That leaves room for
  // odd inputs: a blank street name, an unknown status X, a lower-case i, and a transfer range
  // whose lower bound lies ten hours after its upper one. A criterion added to the procedure
  // belongs here too, since the count may take a shorter way than the listing.
  const TInputs cases[] = {
      {},
      {{"Filter_TaxYear", "null"}},
      {{"Filter_TaxUnit_List", "'020'"}},
      {{"Filter_Village_List", "'V01'"}},
      {{"BeginParcelNbr_In", "'12-345-2'"}, {"EndParcelNbr_In", "'12-345'"}},
      {{"BeginOwnerName_In", "'OWNER 20'"}, {"EndOwnerName_In", "'owner 20'"}},
      {{"NameRange_CatCode", "'TBILL'"}, {"BeginOwnerName_In", "'a'"}},
      {{"BeginPropStreetName_In", "'main'"}, {"EndPropStreetName_In", "'MAIN'"}},
      {{"BeginPropStreetName_In", "' '"}},
      {{"SplitDate_Lower", "'1900-01-01'"}},
      {{"SplitDate_Upper", "'1900-01-01'"}},
      {{"Filter_TransferDate_Lower", "'1899-12-30 10:00'"}, {"Filter_TransferDate_Upper", "'1899-12-30'"}},
      {{"Filter_DistrictsList", "'01,02'"}, {"Filter_Districts_AllYN", "'Y'"}},
      {{"Filter_DistrictsList", "'02'"}, {"TableXlates", "'/parceldistricts=no_such_table/'"}},
      {{"Filter_HomesteadStatus", "'X'"}},
      {{"Filter_HomesteadStatus", "'i'"}},
      {{"Filter_Taxable_Lower", "50000"}},
      {{"Filter_School_List", "'33010'"}},
      {{"Filter_UserName1", "'NOBODY'"}},
      {{"Filter_LastEditDate_Lower_In", "'2099-01-01'"}},
  };
  // Each case is copied, because the year and the mode are written into the inputs below. The
  // label is built before that and so shows only what the case itself sets.
  for (TInputs inputs : cases) {
    std::string label;
    for (const auto& [name, value] : inputs) label += name + "=" + value + " ";
    if (!inputs.count("Filter_TaxYear")) inputs["Filter_TaxYear"] = "2024";
    const std::string rows =
        Lookup("select count(*) from JX_RPT_PARCEL_EXEC(" + ListingArgs(inputs) + ")").value_or("");
    // The rows were counted with GetNames_In still null; now the same inputs are run again in
    // count mode.
    inputs["GetNames_In"] = "'X'";
    EXPECT_EQ(Lookup("select PARCELCOUNT from JX_RPT_PARCEL_EXEC(" + ListingArgs(inputs) + ")").value_or(""), rows)
        << label;
  }
}

// The criteria reach their parameters and the captions describe them.
TEST_F(ParcelListingTest, TheCriteriaBindTheirParametersAndDescribeTheFilter) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptParcelWithNameExec report(file);
  TStringList criteria{"CBTAXYEAR=2024",
                       "BEGINCURRENTASSESSED=0",
                       "ENDCURRENTASSESSED=50000",
                       "BEGINACREAGE=0",
                       "ENDACREAGE=0.5",
                       "Filter_DistrictsList=01,02",
                       "Filter_Districts_AnyYN=Y",
                       "Filter_Districts_AllYN=Y",
                       "CKEXCLUDERETIRED=True",
                       "RBALLCLASSES=Y",
                       "EDTUSER2=ANNE",
                       "Filter_HomesteadStatus=P",
                       "FILTER_GETMBOR=Y",
                       "TABLEXLATES=/ParcelDistricts=X/"};
  const TTaxReportFilterOptions options;
  // The qualified name reaches the two-argument step of the base class. The report's own
  // one-argument step follows, and both see the same criteria.
  report.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, options);
  report.AssignUnitProperties(criteria);
  // The statement has to be set before SetParameters, because the parameters exist only once the
  // SQL that names them is there.
  report.qrySQL().SetSql(ReportSelectSql("*", report.ProcedureName, report.ParameterList, ""));
  report.SetParameters();
  // As many as ListingInputs has entries, so an input added to the procedure changes both places.
  EXPECT_EQ(report.qrySQL().ParamCount(), 45u);
  EXPECT_EQ(report.qrySQL().ParamByName("GetNames_In").AsText(), "Y");
  // A lower bound of 0 is bound as null, meaning no bound, for the assessed value as for the
  // acreage. The upper bounds 50000 and 0.5 go through as given.
  EXPECT_TRUE(report.qrySQL().ParamByName("Filter_Assessed_Lower").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_Assessed_Upper").AsText(), "50000");
  EXPECT_TRUE(report.qrySQL().ParamByName("Filter_DescribedAcres_Lower").IsNull());
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_DescribedAcres_Upper").AsText(), "0.5");
  EXPECT_EQ(report.qrySQL().ParamByName("Filter_TaxYear").AsText(), "2024");
  // The table translation is lowered to small letters before it is bound.
  EXPECT_EQ(report.qrySQL().ParamByName("TableXlates").AsText(), "/parceldistricts=x/");
  EXPECT_EQ(report.GetDistricts(), "All - Any - 01,02");
  // "True" is not "TRUE": no exclusion is described.
  EXPECT_EQ(report.GetPropertyClasses(), "");
  EXPECT_EQ(report.GetUserNames(), "ANNE");
  EXPECT_EQ(report.GetExemptionPercent(), "Partial");
  EXPECT_EQ(report.GetValues(), "Certified Value for Tax Year");
  report.UserName1 = "BOB";
  // The first user name leads when it is set; alone, the second stands without "or".
  EXPECT_EQ(report.GetUserNames(), "BOB or ANNE");
  report.ExcludeRetired = "TRUE";
  EXPECT_EQ(report.GetPropertyClasses(), "Exclude Retired Classes");

  // The date is kept as text and only read when the parameters are set. Month 13 and day 45 do not
  // exist, so SetParameters throws and not the assignment.
  report.SplitDateLower = "13/45/2024";
  EXPECT_THROW(report.SetParameters(), std::invalid_argument);
}

// A re-run describes the criteria it is given: the exclusions, the activity
// types, the class choice and the exemption status of the first run go
// when the dialog no longer names them.
TEST_F(ParcelListingTest, ARerunDescribesOnlyItsOwnCriteria) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptParcelExec report(file);
  // The same report object serves all three runs, so whatever a run leaves behind would show in
  // the next one.
  report.AssignUnitProperties(TStringList{"CKEXCLUDERETIRED=TRUE", "CKBBLLS=TRUE", "RBALLCLASSES=Y", "RBALLACTVTYPES=N",
                                          "EDITDATETYPES=A", "Filter_HomesteadStatus=P", "Filter_ClassesList=201"});
  EXPECT_EQ(report.GetPropertyClasses(), "Exclude Retired, BLL & LHI Classes");
  EXPECT_EQ(report.GetExemptionPercent(), "Partial");
  EXPECT_FALSE(report.AllActivityTypes);

  // This list has no Filter_HomesteadStatus and no EDITDATETYPES line. A missing line must clear
  // the earlier value: "Partial" becomes an empty text, not the status of the run before.
  report.AssignUnitProperties(TStringList{"CKEXCLUDERETIRED=FALSE", "CKBBLLS=FALSE", "RBALLCLASSES=N",
                                          "RBALLACTVTYPES=Y", "Filter_ClassesList=201"});
  // With RBALLCLASSES=N the caption is the class list itself, where Y before gave the text of the
  // exclusions.
  EXPECT_EQ(report.GetPropertyClasses(), "201");
  EXPECT_EQ(report.GetExemptionPercent(), "");
  EXPECT_TRUE(report.AllActivityTypes);
  EXPECT_EQ(report.GetActivityTypes(), "");

  report.AssignUnitProperties(TStringList{"CKEXCLUDERETIRED=TRUE", "Filter_ClassesList=201"});
  EXPECT_EQ(report.GetPropertyClasses(), "201") << "no class choice given: the class list";
}

// The header names the one unit of the filter by its description, and keeps
// its text for an unknown unit or several units.
TEST_F(ParcelListingTest, TheHeaderNamesASingleKnownUnit) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  // The header needs a unit's description, which the filter does not carry, so the storage is
  // pointed at the test database and opened before the reports run, and closed after the last one.
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
  Storage()->Open();
  for (const auto& [units, shown] : std::vector<std::pair<std::string, std::string>>{
           {"010", "010 - Sample Township"}, {"999", ""}, {"010,020", ""}}) {
    // A new report for each unit starts with an empty RangesTable, so AddRangesData must leave
    // exactly one row in it.
    TVNSQVRptParcelExec report(file);
    report.TaxUnitList = units;
    report.AddRangesData();
    ASSERT_EQ(report.RangesTable.size(), 1u);
    const report::Value value = report.RangesTable.value(0, "TaxUnit");
    // A null and an empty text both count as no unit named.
    EXPECT_EQ(value.IsNull() ? std::string() : value.AsText(), shown) << units;
  }
  Storage()->Close();
  EndStorageUnit();
}

// The listing of 2024's certified values from the menu, and of unit 010
// alone with the unit named in the header.
TEST_F(ParcelListingTest, TheParcelListingPrintsTheParcelsAndTheirTotals) {
  std::string text = Print({"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"});
  ExpectPagesAsReviewed("parcel_listing", 1);
  // The totals of the unfiltered selection, now with thousands separators: 286435 taxable, 340000
  // assessed and 19.25 acres for six parcels.
  for (const char* figure : {"286,435", "340,000", "19.25", "6 parcels"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  // Only the second print expects a unit's description, so the storage is opened just around it.
  StartStorageUnit();
  db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
  Storage()->Open();
  text = Print({"CBTAXYEAR=2024", "FILTER_GETMBOR=Y", "Filter_TaxUnitList=010"});
  Storage()->Close();
  EndStorageUnit();
  // Unit 010 leaves out the two 20-100 parcels with 30,001 taxable between them: 286,435 less
  // 30,001 is 256,434.
  for (const char* figure : {"256,434", "4 parcels", "010 - Sample Township"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
}

// The TIFA listing: a row per parcel of the district with the value
// captured above its base; the certificate listing: a row per certificate,
// and with "Y" the parcels without one too.
TEST_F(ParcelListingTest, TheTIFAAndCertificateListingsGiveARowPerDistrictAndCertificate) {
  // Both procedures take the listing's 45 inputs first and their own after them, so the common
  // part is built once.
  const std::string year = ListingArgs({{"Filter_TaxYear", "2024"}});
  // The captured value is taxable less base: 83217 - 50000 = 33217 for 12-345-2 and 40000 - 30000
  // = 10000 for 12-345-4.
  EXPECT_EQ(
      Lookup("select list(PARCELNBR || ':' || TIFACODE || ':' || BASEVALUE || ':' || TAXABLE || ':' || CAPTUREDVALUE)"
             " from (select * from JX_RPT_PARCELS_TIFA_EXEC(" +
             year + ", 'T1', '') order by PARCELNBR)"),
      "12-345-2:T1:50000:83217:33217,12-345-4:T1:30000:40000:10000");
  EXPECT_EQ(Lookup("select count(*) from JX_RPT_PARCELS_TIFA_EXEC(" + year + ", 'T9', '')"), "0");
  EXPECT_EQ(Lookup("select list(PARCELNBR || ':' || CERTIFICATETYPE || ':' || CERTIFICATENBR)"
                   " from JX_RPT_PARCELS_IFTCFT_EXEC(" +
                   year + ", 'N')"),
            "20-100-1:IFT-N:2020-001");
  // count(*) counts the rows and count(CERTIFICATETYPE) only those where it is not null. So 6:1
  // means that five parcels are listed without a certificate.
  EXPECT_EQ(
      Lookup("select count(*) || ':' || count(CERTIFICATETYPE) from JX_RPT_PARCELS_IFTCFT_EXEC(" + year + ", 'Y')"),
      "6:1");
}

// A land-bank template skips the TIFA dialog and passes "y"; any other an
// empty flag; the certificate listing asks for the parcels without one by
// its option word.
TEST_F(ParcelListingTest, TheTIFAAndCertificateListingsTakeTheirTemplatesWords) {
  const std::string file = Program->Write("REPORTS/t.rtm", "object R: Report\nend\n");
  TVNSQVRptParcelTIFAExec tifa(file);
  struct Case {
    const char* options;
    bool dialog;
    const char* flag;
  } cases[] = {{"&LANDBANK", false, "y"}, {"&SHOWTIFAFORM", true, ""}};
  for (const Case& c : cases) {
    // Both cases run on one report, so the second also shows that the "y" and the skipped dialog
    // of the first do not stick.
    tifa.SetReportFilterOptions("JX_RPT_PARCELS_TIFA_EXEC", c.options);
    tifa.qrySQL().SetSql(ReportSelectSql("*", tifa.ProcedureName, tifa.ParameterList, ""));
    tifa.SetParameters();
    EXPECT_EQ(tifa.ShowTIFAForm, c.dialog) << c.options;
    EXPECT_EQ(tifa.qrySQL().ParamByName("Filter_LandBank").AsText(), c.flag) << c.options;
    // Checked apart from the text because the flag must arrive as an empty string and not as null.
    EXPECT_FALSE(tifa.qrySQL().ParamByName("Filter_LandBank").IsNull()) << c.options;
  }
  // The 45 inputs of the listing and two of its own, as in the direct calls of the procedure.
  EXPECT_EQ(tifa.qrySQL().ParamCount(), 47u);
  TVNSQVRptParcelIFTCFTExec certificates(file);
  certificates.RefilterOptions = "&PARCELSWITHNOTIFA";
  certificates.qrySQL().SetSql(ReportSelectSql("*", certificates.ProcedureName, certificates.ParameterList, ""));
  certificates.SetParameters();
  EXPECT_EQ(certificates.qrySQL().ParamByName("PrintParcelsWithNoTIFA").AsText(), "Y");
}

// T1 chosen in the TIFA dialog: its two parcels with base, taxable and
// captured value; the certificate listing: the one certificate.
TEST_F(ParcelListingTest, TheTIFAAndCertificateTemplatesPrintTheirRows) {
  auto previous = ReportFilterDialogs().ShowTIFAFilterForm;
  // Stands in for the user's choice by writing the district code into the criteria and answering
  // OK. The hook is shared by the program, so the previous one goes back right after the print
  // that needs it.
  ReportFilterDialogs().ShowTIFAFilterForm = [](TStringList& criteria, bool) {
    criteria.SetValue("Filter_TIFACode", "T1");
    return true;
  };
  std::string text = Print({"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"}, "ParcelTIFA.rtm");
  ReportFilterDialogs().ShowTIFAFilterForm = previous;
  ExpectPagesAsReviewed("parcel_tifa", 1);
  // The totals add up the two parcels: base 50,000 + 30,000 = 80,000, taxable 83,217 + 40,000 =
  // 123,217, captured 33,217 + 10,000 = 43,217.
  for (const char* figure : {"12-345-2", "12-345-4", "80,000", "123,217", "43,217", "TIFA District:"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  text = Print({"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"}, "ParcelIFT.rtm");
  ExpectPagesAsReviewed("parcel_iftcft", 1);
  for (const char* figure : {"20-100-1", "IFT-N", "2020-001", "1 certificates"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
}

// The listing with names: each parcel with its owner, the owner's street
// under "Mailing Address" and the city line under "City, State Zip".
TEST_F(ParcelListingTest, TheListingWithNamesPrintsTheOwnersAndTheirAddressLines) {
  const std::string text = Print({"CBTAXYEAR=2024", "FILTER_GETMBOR=Y"}, "ParcelNames.rtm");
  ExpectPagesAsReviewed("parcel_names", 1);
  for (const char* figure : {"OWNER 1", "OWNER 20-100-2", "6 parcels", "286,435"})
    EXPECT_NE(text.find(figure), std::string::npos) << figure << "\n" << text;
  // A line of the page holds parcel, owner, street and city line in the heading's order.
  const size_t parcel = text.find("12-345-4");
  ASSERT_NE(parcel, std::string::npos) << text;
  // Cuts from the parcel number to the end of its line, so that a name or street of another parcel
  // cannot satisfy the search.
  const std::string line = text.substr(parcel, text.find('\n', parcel) - parcel);
  const size_t owner = line.find("OWNER 4");
  const size_t street = line.find("7 ELM ST");
  const size_t city = line.find("SAMPLE MI 49000");
  // These checks are fatal because npos is the largest size_t: a missing street or city would
  // otherwise pass as coming after the owner.
  ASSERT_NE(owner, std::string::npos) << line;
  ASSERT_NE(street, std::string::npos) << line;
  ASSERT_NE(city, std::string::npos) << line;
  EXPECT_LT(owner, street) << line;
  EXPECT_LT(street, city) << line;
}

}  // namespace
