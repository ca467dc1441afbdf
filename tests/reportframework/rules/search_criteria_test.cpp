/*
 * Checks how the choices on a report's selection page become SQL conditions. Small helpers turn
 * lists, ranges and texts into quoted or numeric SQL, and the two criteria classes combine them in
 * GetWhere, which returns an empty text when nothing narrows the report. Some tests compare the
 * exact text, others run it on the database and compare the parcels it selects. Those tests commit
 * their own rows under special parcel prefixes, read only these back and delete them at the end,
 * so the steps have to stay in that order.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "ground/values/tdatetime.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/qv_rpt_search_criteria.h"
#include "reportframework/rules/search_criteria.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

// An item that is reversed or lacks one end is dropped without an error, and the other items stay:
// -4,6 gives 6. MultipliersSqlList is stricter and refuses 5-3.
TEST(ParseNbrs, ExpandsRangesAndDropsReversedOnes) {
  const struct {
    const char* text;
    const char* expected;
  } cases[] = {
      {"1,3-5", "1,3,4,5"}, {"5-3", ""}, {"7", "7"}, {"", ""}, {"2-2,9", "2,9"}, {"-4,6", "6"}, {"8-", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseNbrs(c.text), c.expected) << c.text;
}

TEST(ParseNbrs, RefusesRangesNamingTooManyMultipliersBeforeExpanding) {
  // This is exactly the limit: 10000 numbers, hence 9999 commas in the check below.
  const std::string widest = ParseNbrs("1-10000");
  // The end is the largest signed 64-bit number, so a loop that steps past it before comparing
  // would overflow and not stop here.
  EXPECT_EQ(ParseNbrs("9223372036854775806-9223372036854775807"), "9223372036854775806,9223372036854775807");
  EXPECT_EQ(std::count(widest.begin(), widest.end(), ','), 9999);
  // Counted over all items, and without expanding a number first.
  for (const char* wide : {"1-10001", "1-999999999", "0-9223372036854775807", "1-5000,1-5001"}) {
    // 1-5000,1-5001 holds 10001 numbers although neither range alone is too wide, so the count
    // must run over the whole list. For 0-9223372036854775807, last minus first plus one no longer
    // fits a signed 64-bit number, so the limit has to be tested without computing that sum.
    try {
      ParseNbrs(wide);
      ADD_FAILURE() << wide;
    } catch (const EReportCriteriaError& e) {
      EXPECT_EQ(std::string(e.what()),
                std::string(wide) + " names more than 10000 multipliers; give a narrower range.");
    }
  }
  EXPECT_THROW(MultipliersSqlList("3,1-999999999"), EReportCriteriaError);
}

TEST(CriteriaLists, KeysAreReadQuotedOrBareAndRenderedByTheirDomain) {
  // Quotes around a key are taken off, its inner quotes are undoubled, and both are put back on
  // output, so 0'1 and '0''1' give the same text. The village key is cut to its first three
  // characters, 01', before its quote is doubled, which gives '01'''. A comma inside quotes
  // belongs to the key, and exemption ids are written as bare numbers.
  const struct {
    const char* list;
    TCriteriaListKind kind;
    const char* expected;
  } cases[] = {
      {"'01','02'", TCriteriaListKind::TaxUnit, "'01','02'"},
      {" 01 , 02 ", TCriteriaListKind::TaxUnit, "'01','02'"},
      {"'0''1'", TCriteriaListKind::TaxUnit, "'0''1'"},
      {"0'1", TCriteriaListKind::TaxUnit, "'0''1'"},
      // A key longer than its column is cut to the column's width.
      {"01') or (1=1", TCriteriaListKind::Village, "'01'''"},
      {"'A, B'", TCriteriaListKind::District, "'A, B'"},
      {"12, 7", TCriteriaListKind::TaxExemptionID, "12,7"},
      {",,", TCriteriaListKind::School, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CriteriaSqlList(c.list, c.kind), c.expected) << c.list;
  // Exemption ids are written without quotes, so an item that is not a number must be refused
  // rather than quoted.
  EXPECT_THROW(CriteriaSqlList("12,1 or 1=1", TCriteriaListKind::TaxExemptionID), EReportCriteriaError);
}

TEST(SearchCriteriaTexts, QuotedTextsAndRangesOfNumbersTextsAndDates) {
  EXPECT_EQ(TVNSSearchCriteria::StringtoSQL("O'BRIEN"), "'O''BRIEN'");
  EXPECT_EQ(TVNSSearchCriteria::StringtoSQL("  "), "  ") << "a blank text as it is";
  EXPECT_EQ(TVNSSearchCriteria::FieldNameIs("taxyear", "tb"), "tb.taxyear");
  EXPECT_EQ(TVNSSearchCriteria::FieldNameIs("taxyear", " "), "taxyear");

  struct Case {
    std::function<void(std::string&)> build;
    const char* clause;
  };
  // Both days belong to the range. The upper bound is written as less than the following day,
  // 2024-04-01, so a time of day on March 31 still counts.
  const TDateTime first = EncodeDate(2024, 3, 1);
  const TDateTime last = EncodeDate(2024, 3, 31);
  // Zero or an empty text means no bound on that side. With no bound at all, or without a field
  // name, the clause is empty.
  const Case cases[] = {
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause(2020, 2024, c, " and ", "taxyear"); },
       "((taxyear >= 2020) and (taxyear <= 2024))"},
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause(0, 2024, c, "!", "taxyear"); }, "(taxyear < 2024)"},
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause(2020, 0, c, " and ", "taxyear"); },
       "(taxyear >= 2020)"},
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause(0, 0, c, " and ", "taxyear"); }, ""},
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause(2020, 2024, c, " and ", ""); }, ""},
      {[](std::string& c) { TVNSSearchCriteria::StringToRangeClause("A'B", "", c, " and ", "name"); },
       "(name >= 'A''B')"},
      {[&](std::string& c) { TVNSSearchCriteria::StringToRangeClause("paydate", " and ", first, last, c); },
       "((paydate >= '2024-03-01') and (paydate < '2024-04-01'))"},
      {[&](std::string& c) { TVNSSearchCriteria::StringToRangeClause("paydate", " or ", 0, last, c); },
       "(paydate < '2024-04-01')"},
  };
  for (const Case& c : cases) {
    // The old content shows that the clause is replaced, even when the result is empty.
    std::string clause = "stale";
    c.build(clause);
    EXPECT_EQ(clause, c.clause);
  }
}

TEST(MultiplierRange, OnlyDigitsCommasAndSingleHyphensPass) {
  // An empty text passes: giving no multipliers is a valid choice.
  for (const char* good : {"", "1-3,5", "12", "1,2,3"}) EXPECT_TRUE(IsValidMultiplierRange(good)) << good;
  for (const char* bad : {"1--3", "1,,3", "1;3", "a", "1 3"}) EXPECT_FALSE(IsValidMultiplierRange(bad)) << bad;
  // Blanks are taken out here, before the check, because IsValidMultiplierRange refuses them, as 1
  // 3 above shows.
  EXPECT_EQ(MultiplierRangeText(" 1 - 3 , 5 "), "1-3,5");
  EXPECT_EQ(MultipliersSqlList("1-3,5"), "1,2,3,5");
  // Checked again when the text is built: a saved filter can bring anything.
  for (const char* bad : {"1--3", "5-3", "1);drop"}) {
    // 5-3 has only permitted characters but expands to nothing. It is refused here, since an empty
    // result would leave no numbers for the condition.
    try {
      MultipliersSqlList(bad);
      ADD_FAILURE() << bad;
    } catch (const EReportCriteriaError& e) {
      EXPECT_EQ(std::string(e.what()), std::string(bad) + " is not a valid multiplier range.");
    }
  }
}

// The count sub-select of a parcel in all of D1, D2 and D3.
const std::string AllOfThreeDistricts =
    " (p.parcelnbr in (select pd.ParcelNbr from PARCELDISTRICTS pd WHERE  ( (districtcode = 'D1')  or  "
    "(districtcode = 'D2')  or  (districtcode = 'D3') )  group by pd.ParcelNbr having count(*) = 3)) ";

// Adds to the database fixture a check that the server accepts a condition, for the tests that
// otherwise compare only its text.
class SearchCriteriaTest : public ReportDbTest {
 protected:
  // The text runs as the condition of a query over rows with the criteria's columns.
  void ExpectRuns(const std::string& from, const std::string& where) {
    // An empty condition would leave a bare where behind and fail, though it is a valid result.
    // Otherwise any count will do; what matters is that the query runs.
    if (where.empty()) return;
    EXPECT_GE(Count("select count(*) from " + from + " where " + where), 0) << where;
  }
};

TEST_F(SearchCriteriaTest, TaxSystemWhereTexts) {
  using Set = std::function<void(TVNSTaxReportSearchCriteria&)>;
  // Each case starts from fresh criteria and sets only what it names, so the expected text also
  // shows that untouched criteria add nothing. The blanks are part of the comparison.
  const struct {
    const char* name;
    Set set;
    std::string expected;
  } cases[] = {
      {"nothing", [](auto&) {}, ""},
      {"end parcel only", [](auto& c) { c.SetEndparcelnbr(" -12-"); }, " SubStr255(p.ParcelNbr, 3,4) <='12'"},
      {"begin parcel significant in 3 and 4",
       [](auto& c) {
         // Only the characters between the separators are compared. In blank, hyphen, 1, 2, hyphen
         // the digits stand at positions 3 and 4, so the same two positions are cut out of the
         // parcel number. A text of separators only has no such positions and gives no condition.
         c.SetBeginparcelnbr(" -12-");
         c.SetEndparcelnbr(" -19-");
       },
       " SubStr255(p.ParcelNbr, 3,4) >='12' and  SubStr255(p.ParcelNbr, 3,4) <='19'"},
      {"separators only", [](auto& c) { c.SetBeginparcelnbr(" - . -"); }, ""},
      {"all of three districts",
       [](auto& c) {
         // All of the districts means that the parcel's matching rows number as many as the keys:
         // three keys give count(*) = 3.
         c.Districts = "'D1','D2','D3'";
         c.AllDistricts = true;
       },
       AllOfThreeDistricts},
      {"any district and multipliers",
       [](auto& c) {
         // Each list gets a sub-select of its own, so the district and the multiplier may come
         // from different rows of the parcel. The range 3-4 is written out as 3,4.
         c.Districts = "D1";
         c.AnyDistrict = true;
         c.Multipliers = "1,3-4";
       },
       "p.parcelnbr in ( select ParcelNbr from PARCELDISTRICTS WHERE  districtcode in ( 'D1') )  and "
       "p.parcelnbr in ( select ParcelNbr from PARCELDISTRICTS WHERE  FLATRATEMULTIPLIER in ( 1,3,4) ) "},
      {"a quote in a tax-unit key", [](auto& c) { c.TaxUnits = "'0''1'"; }, " p.taxunit in ( '0''1') "},
      {"names, villages and key lists",
       [](auto& c) {
         // Names are compared in lower case. The end name is filled with z up to 40 characters,
         // smith and 35 of them, so that longer names beginning with Smith still fall inside the
         // range.
         c.BeginOwnerName = "O'Hara";
         c.EndOwnerName = "Smith";
         c.Villages = "V1,V2";
         c.PickListID = 12;
       },
       " lower(p.ownersortname)  >= 'o''hara' and  lower(p.ownersortname)  <= 'smith" + std::string(35, 'z') +
           "' and "
           " p.villagecode in ( 'V1','V2')  and p.parcelnbr in ( select KeyValue from sy_temp_data where TempDataID = "
           "12)"},
      {"address with only a street number", [](auto& c) { c.BeginStreetNbr = "12"; },
       " SubStr255(p.propsortaddr, 60, 67) >= '      12'"},
      {"address by name and direction",
       [](auto& c) {
         // With a street name the address is compared from its beginning, in upper case and with
         // padded parts. The case above has only a number, so it compares characters 60 to 67 and
         // right-aligns 12 in those eight places.
         c.BeginStreetName = "main";
         c.BeginDirection = "n";
       },
       "p.propsortaddr >= 'MAIN  N '"},
      {"value rows of a year",
       [](auto& c) {
         // All value conditions go into one sub-select, so a single value row must meet them
         // together. CertifiedValues is not set here, and the row taken is the parcel's earliest
         // of 2024. Status 4 stands for a partial exemption, above 0 and below 100 percent.
         c.ValueYear = "2024";
         c.UseValues = true;
         c.BeginAssessed = 100;
         c.Schools = "'S1'";
         c.PropertyTypes = "R";
         c.HomesteadStatus = 4;
       },
       " (p.parcelnbr in (select ParcelNbr from PARCELVALUES WHERE  schooldistrict in ( 'S1')  and  (homesteadpercent "
       "> "
       "0) and (HomesteadPercent < 100)  and  (assessed >= 100)  and  (TaxYear = 2024)  and  (AsOfDate = (select "
       "min(AsOfDate) from "
       "parcelvalues pv where pv.TaxYear "
       "= 2024 and pv.Parcelnbr = p.parcelnbr))  and  (PropertyClass in (select PropertyClass from View_Classes WHERE  "
       "propertytype in ( 'R') )) )) "},
      {"values without a year",
       [](auto& c) {
         // With no value year the conditions read the parcel row itself, so neither a year nor an
         // as-of date appears in the text.
         c.UseValues = true;
         c.BeginAssessed = 100;
         c.EndAcres = 2.5;
         c.ExcludeSplitDates = true;
       },
       " (p.parcelnbr in (select ParcelNbr from parcels p WHERE  (assessed >= 100)  and  (describedacres <= 2.5)  and  "
       "(splitdate <> '1899-12-30') )) "},
  };
  for (const auto& c : cases) {
    TVNSTaxReportSearchCriteria criteria;
    c.set(criteria);
    const std::string where = criteria.GetWhere("");
    EXPECT_EQ(where, c.expected) << c.name;
    // The case name decides this: texts of cases whose name begins with value are compared but not
    // run. Renaming a case can therefore change what is tested.
    if (std::string(c.name).rfind("value", 0) != 0) ExpectRuns("parcels p", where);
  }
}

TEST_F(SearchCriteriaTest, TaxPeriodWhereTexts) {
  using Set = std::function<void(TQVRptTaxReportSearchCriteria&)>;
  // These texts run on tax bills joined with their parcels, so they may use bill columns such as
  // TaxPeriod and TaxBillID, which the parcels query of the test before does not offer.
  const struct {
    const char* name;
    Set set;
    std::string expected;
  } cases[] = {
      {"nothing", [](auto&) {}, ""},
      {"end parcel only", [](auto& c) { c.EndParcelNbr = "123-4"; }, "(p.parcelnbr <= '123-4z')"},
      {"tax period and range",
       [](auto& c) {
         // The end number gets a z appended, so numbers that continue it are still included: 25
         // sorts before 2z but after 2.
         c.TaxPeriod = "W24";
         c.BeginParcelNbr = "1";
         c.EndParcelNbr = "2";
       },
       " (p.taxperiod  = 'W24')  and (p.parcelnbr >= '1' and p.parcelnbr <= '2z')"},
      {"deferred alone", [](auto& c) { c.Deferred = 0; }, ""},
      {"not deferred behind a levy",
       [](auto& c) {
         // The deferral condition is joined to the levy condition with or, so a bill passes by
         // either one. A null DeferredYn counts as not deferred.
         c.Deferred = 1;
         c.ExcludeZeroLevy = true;
       },
       "( (p.TaxBillID in (select TaxBillID from jx_tbill_totalofdetail(p.TaxBillID) where  (levy_current <> 0))) or "
       "(((p.DeferredYn = 'N' or p.DeferredYn is null)) ))"},
      {"all of three districts",
       [](auto& c) {
         c.Districts = "D1,D2,D3";
         c.AllDistricts = true;
       },
       AllOfThreeDistricts},
      // Without a value bound the value year narrows nothing.
      {"tax year and value year",
       [](auto& c) {
         c.TaxYear = "2024";
         c.ValueYear = "2024";
         c.MaxAsOfDate = true;
       },
       " TaxPeriod in (Select TaxPeriod from TaxPeriods where TaxYear = '2024')"},
      {"tax year and value year with a bound",
       [](auto& c) {
         // One bound is enough to bring the value year in. The row is then the parcel's latest of
         // 2024, since MaxAsOfDate asks for max. This class writes the year in quotes, unlike the
         // tax-system class.
         c.TaxYear = "2024";
         c.ValueYear = "2024";
         c.MaxAsOfDate = true;
         c.UseValues = true;
         c.EndAssessed = 5000;
       },
       " TaxPeriod in (Select TaxPeriod from TaxPeriods where TaxYear = '2024') and  (p.parcelnbr in (select ParcelNbr "
       "from PARCELVALUES WHERE  (assessed <= 5000)  and  (TaxYear = '2024')  and  (AsOfDate = (select max(AsOfDate) "
       "from PARCELVALUES pv where "
       "pv.TaxYear = '2024' and pv.Parcelnbr = p.parcelnbr) ) )) "},
  };
  for (const auto& c : cases) {
    TQVRptTaxReportSearchCriteria criteria;
    c.set(criteria);
    const std::string where = criteria.GetWhere("");
    EXPECT_EQ(where, c.expected) << c.name;
    ExpectRuns("QV_TAXBILL_PARCEL_OWNERS p", where);
  }
}

// Without an alias each parcel is compared with its own earliest or latest
// value row of the value year: A valued 100 then 900 in 2024 (500 in 2025),
// B valued 100 once, between A's two dates.
TEST_F(SearchCriteriaTest, WithoutAnAliasEachParcelKeepsItsOwnCertifiedOrCurrentValue) {
  // Writes one value row. The assessed amount also fills the capped, equalized and taxable
  // columns, and the remaining columns get fixed values that the conditions of this test do not
  // look at.
  const auto value = [this](const char* parcel, const char* asOf, int year, int assessed) {
    const std::string amount = std::to_string(assessed);
    Commit(
        "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
        " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR,"
        " PROPERTYCLASS, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES,"
        " HOMESTEADDATE, TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('" +
        std::string(parcel) + "', '" + asOf + "', 1, " + amount + ", " + amount + ", " + amount + ", " + amount +
        ", 0, 0, '2024-03-01', 'CLERK', 0, '', " + std::to_string(year) +
        ", '401', '33020', '33020', '', 0, 'Y', 1, '1899-12-30', '1899-12-30', 0, '')");
  };
  AddParcel("ASOF-A");
  AddParcel("ASOF-B");
  value("ASOF-A", "2024-01-01", 2024, 100);
  value("ASOF-A", "2024-06-01", 2024, 900);
  // If the year were ignored, this row of 500 would be A's latest one and would let A into the
  // second case, which expects B alone.
  value("ASOF-A", "2025-01-01", 2025, 500);
  value("ASOF-B", "2024-03-01", 2024, 100);
  // Zero is no bound. With an end of 500, A passes on its earliest value, 100, and fails on its
  // latest, 900. A date taken over all parcels, not per parcel, would be A's 2024-01-01 and would
  // lose B in the first case.
  const struct {
    bool certified;
    int32_t begin, end;
    std::vector<std::string> expected;
  } cases[] = {
      {true, 0, 500, {"ASOF-A", "ASOF-B"}},
      {false, 0, 500, {"ASOF-B"}},
      {false, 800, 0, {"ASOF-A"}},
      {true, 800, 0, {}},
  };
  for (const auto& c : cases) {
    TQVRptTaxReportSearchCriteria criteria;
    // The query below names PARCELS without an alias, so a condition written with p. would not
    // run.
    criteria.NoAlias = true;
    criteria.UseValues = true;
    criteria.ValueYear = "2024";
    // This class takes the choice as two separate flags, so exactly one of them is set for each
    // case; the tax-system class further down has the single CertifiedValues.
    criteria.MinAsOfDate = c.certified;
    criteria.MaxAsOfDate = !c.certified;
    criteria.BeginAssessed = c.begin;
    criteria.EndAssessed = c.end;
    const std::string where = criteria.GetWhere("");
    EXPECT_EQ(SortedColumn("select PARCELNBR from PARCELS where PARCELNBR starting with 'ASOF-' and " + where),
              c.expected)
        << where;
    TVNSTaxReportSearchCriteria system;
    system.NoAlias = true;
    system.UseValues = true;
    system.ValueYear = "2024";
    system.CertifiedValues = c.certified;
    system.BeginAssessed = c.begin;
    system.EndAssessed = c.end;
    const std::string systemWhere = system.GetWhere("");
    EXPECT_EQ(SortedColumn("select PARCELNBR from PARCELS where PARCELNBR starting with 'ASOF-' and " + systemWhere),
              c.expected)
        << systemWhere;
  }
  Commit("delete from PARCELVALUES where PARCELNBR starting with 'ASOF-'");
  DeleteParcel("ASOF-A");
  DeleteParcel("ASOF-B");
}

// A value year ties every value-row condition, selection and bound alike, to
// that year's row, and narrows nothing without one: VY-A is valued in 2024
// (100, then 900), VY-B only in 2023; BK-B is fully exempt in 2023 and not in
// 2024; BK-D is assessed 100 in 2023 and 900000 in 2024; SA-1 has two
// unexempt 2025 rows assessed 900000 and a fully exempt 2024 row assessed 100
// written the same day as its latest 2025 row. The server's date is February
// 2025, so the default value year is 2024.
TEST_F(SearchCriteriaTest, AValueYearTiesEveryValueRowConditionToThatYear) {
  // As in the test before, but with the homestead percent open: 100 is a full exemption and 0 is
  // none.
  const auto value = [this](const char* parcel, const char* asOf, int year, int assessed, int percent = 0) {
    const std::string amount = std::to_string(assessed);
    Commit(
        "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
        " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR,"
        " PROPERTYCLASS, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES,"
        " HOMESTEADDATE, TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('" +
        std::string(parcel) + "', '" + asOf + "', 1, " + amount + ", " + amount + ", " + amount + ", " + amount +
        ", 0, " + std::to_string(percent) + ", '2024-03-01', 'CLERK', 0, '', " + std::to_string(year) +
        ", '401', '33020', '33020', '', 0, 'Y', 1, '1899-12-30', '1899-12-30', 0, '')");
  };
  const std::vector<std::string> fixture = {"BK-B", "BK-D", "SA-1", "VY-A", "VY-B"};
  for (const auto& parcel : fixture) AddParcel(parcel);
  value("VY-A", "2024-01-01", 2024, 100);
  value("VY-A", "2024-06-01", 2024, 900);
  value("VY-B", "2023-03-01", 2023, 100);
  value("BK-B", "2023-01-01", 2023, 100, 100);
  value("BK-B", "2024-01-01", 2024, 100, 0);
  value("BK-D", "2023-01-01", 2023, 100);
  value("BK-D", "2024-01-01", 2024, 900000);
  value("SA-1", "2025-03-01", 2025, 900000);
  value("SA-1", "2025-07-01", 2025, 900000);
  // The date equals that of the latest 2025 row. A condition that matched the date without the
  // year would find this row for 2025 and wrongly select SA-1 as fully exempt and as assessed
  // below 500.
  value("SA-1", "2025-07-01", 2024, 100, 100);
  // A fixed date keeps the cases without a value year from changing with the day the test is run.
  Store().SetTestDate(EncodeDate(2025, 2, 10));
  // Hidden stands for a page that offers no choice: neither flag is set, and the cases expect the
  // same parcels as for Certified.
  enum Choice { Hidden, Certified, Current };
  // Homestead 0 is no selection, 2 full exemption and 3 none. For 2024 with an end of 500, VY-A
  // passes certified on 100 but not current on 900, and VY-B fails for want of a 2024 row. Without
  // a value year the bound still leaves out VY-B and BK-D, whose low rows are of 2023, while the
  // exemption selection takes BK-B for its 2023 row.
  const struct {
    const char* name;
    const char* year;
    Choice choice;
    int32_t end;
    uint8_t homestead;
    std::vector<std::string> expected;
    bool taxPeriodOnly;  // without a value year the tax-system class reads the parcel rows
  } cases[] = {
      {"no condition, certified", "2024", Certified, 0, 0, fixture, false},
      {"no condition, current", "2024", Current, 0, 0, fixture, false},
      {"no condition, choice hidden", "2024", Hidden, 0, 0, fixture, false},
      {"certified bound", "2024", Certified, 500, 0, {"BK-B", "SA-1", "VY-A"}, false},
      {"current bound", "2024", Current, 500, 0, {"BK-B", "SA-1"}, false},
      {"bound, choice hidden", "2024", Hidden, 500, 0, {"BK-B", "SA-1", "VY-A"}, false},
      {"full exemption, certified", "2024", Certified, 0, 2, {"SA-1"}, false},
      {"full exemption, choice hidden", "2024", Hidden, 0, 2, {"SA-1"}, false},
      {"no exemption, current", "2024", Current, 0, 3, {"BK-B", "BK-D", "VY-A"}, false},
      // Another year's row of the chosen date is not that year's row.
      {"current of a year sharing its date, full exemption", "2025", Current, 0, 2, {}, false},
      {"current of a year sharing its date, bound", "2025", Current, 500, 0, {}, false},
      {"current of a year sharing its date, no exemption", "2025", Current, 0, 3, {"SA-1"}, false},
      {"bound without a value year", "", Hidden, 500, 0, {"BK-B", "SA-1", "VY-A"}, true},
      {"selection without a value year", "", Hidden, 0, 2, {"BK-B", "SA-1"}, true},
  };
  // An empty condition adds nothing, so the query then returns all five parcels of the fixture.
  const auto parcels = [this](const std::string& where) {
    return SortedColumn(
        "select PARCELNBR from PARCELS p where (PARCELNBR starting with 'VY-' or PARCELNBR starting with 'BK-' or "
        "PARCELNBR = 'SA-1')" +
        (where.empty() ? std::string() : " and " + where));
  };
  for (const auto& c : cases) {
    const bool anyCondition = c.end != 0 || c.homestead != 0;
    TQVRptTaxReportSearchCriteria criteria;
    criteria.UseValues = true;
    criteria.ValueYear = c.year;
    criteria.MinAsOfDate = c.choice == Certified;
    criteria.MaxAsOfDate = c.choice == Current;
    criteria.EndAssessed = c.end;
    criteria.HomesteadStatus = c.homestead;
    const std::string where = criteria.GetWhere("");
    EXPECT_EQ(parcels(where), c.expected) << c.name << ": " << where;
    // A year or a certified choice alone must give an empty text. If it gave a condition on the
    // year, VY-B, which has no 2024 row, would drop out of an otherwise unrestricted report.
    EXPECT_EQ(where.empty(), !anyCondition) << c.name << ": " << where;
    if (c.taxPeriodOnly) continue;

    TVNSTaxReportSearchCriteria system;
    system.UseValues = true;
    system.ValueYear = c.year;
    // Left unassigned for Hidden, so that the class's own default is what gets tested.
    if (c.choice != Hidden) system.CertifiedValues = c.choice == Certified;
    system.EndAssessed = c.end;
    system.HomesteadStatus = c.homestead;
    const std::string systemWhere = system.GetWhere("");
    EXPECT_EQ(parcels(systemWhere), c.expected) << c.name << ": " << systemWhere;
    EXPECT_EQ(systemWhere.empty(), !anyCondition) << c.name << ": " << systemWhere;
  }
  // Takes back the February 2025 date, so that it does not carry over to whatever uses the store
  // next.
  Store().SetTestDate(0);
  Commit(
      "delete from PARCELVALUES where PARCELNBR starting with 'VY-' or PARCELNBR starting with 'BK-' or PARCELNBR = "
      "'SA-1'");
  for (const auto& parcel : fixture) DeleteParcel(parcel);
}

// AD-1 lies in D1 and D2, AD-2 in D1 only: "all of D1, D2" keeps AD-1 alone,
// with an alias or with bare column names (the renaissance-zone run).
TEST_F(SearchCriteriaTest, AllDistrictsKeepsParcelsInEveryOneOfThem) {
  AddParcel("AD-1");
  AddParcel("AD-2");
  // With two keys the sub-select asks for a count of 2. AD-1 reaches it, while AD-2 has one
  // matching row and is left out.
  for (const char* row : {"'AD-1', 'D1'", "'AD-1', 'D2'", "'AD-2', 'D1'"})
    Commit(std::string("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values (") + row +
           ", 1)");
  const std::vector<std::string> expected = {"AD-1"};
  for (const bool noAlias : {true, false}) {
    // The source without an alias is a derived table z, in which no p exists, so a condition that
    // still wrote p. would fail. Both texts already contain the where and end in the column, which
    // the query completes with its starting with.
    const std::string from =
        noAlias ? "(select q.parcelnbr from parcels q) z where z.parcelnbr" : "parcels p where p.parcelnbr";
    const auto parcels = [&](const std::string& where) {
      return SortedColumn("select parcelnbr from " + from + " starting with 'AD-' and " + where);
    };
    TQVRptTaxReportSearchCriteria period;
    period.NoAlias = noAlias;
    period.Districts = "D1,D2";
    period.AllDistricts = true;
    const std::string periodWhere = period.GetWhere("");
    EXPECT_EQ(parcels(periodWhere), expected) << periodWhere;
    TVNSTaxReportSearchCriteria system;
    system.NoAlias = noAlias;
    system.Districts = "D1,D2";
    system.AllDistricts = true;
    const std::string systemWhere = system.GetWhere("");
    EXPECT_EQ(parcels(systemWhere), expected) << systemWhere;
  }
  Commit("delete from PARCELDISTRICTS where PARCELNBR starting with 'AD-'");
  DeleteParcel("AD-1");
  DeleteParcel("AD-2");
}

// The codes-union views the Selection page's district conditions read: a
// parcel's districts ("D") and TIF areas ("T"), and the same once per parcel
// for the parcels with tax bills, however many bills (AD-1 has two, AD-2
// none), so that counting a parcel's rows counts its codes.
TEST_F(SearchCriteriaTest, TheCodesUnionViewsHoldEachParcelsCodesOnce) {
  AddParcel("AD-1");
  AddParcel("AD-2");
  for (const char* row : {"'AD-1', 'D1'", "'AD-1', 'D2'", "'AD-2', 'D1'"})
    Commit(std::string("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values (") + row +
           ", 1)");
  // Update or insert with matching also works when the row exists already, where a plain insert
  // could fail on a duplicate key.
  Commit("update or insert into TIFAS (TIFACODE, DESCRIPTION) values ('T9', 'Harbor') matching (TIFACODE)");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('AD-1', 'T9', 0)");
  for (const char* period : {"'Z24', 'Z 2024', 2024", "'Z25', 'Z 2025', 2025"})
    Commit(std::string("update or insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values (") + period +
           ") matching (TAXPERIOD)");
  // Two bills for one parcel are the point of this test. A view that repeated the codes for each
  // bill would hold DD2 and TT9 four times in all, and the comparison with 2 at the end would
  // fail.
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD) values (990001, 'AD-1', 'Z24')");
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD) values (990002, 'AD-1', 'Z25')");
  // Each entry is the type letter followed by the code: D and D1 give DD1, T and T9 give TT9.
  const std::vector<std::string> codes = {"DD1", "DD2", "TT9"};
  const auto rows = [this](const char* view, const char* parcel) {
    return SortedColumn(std::string("select TYPEANDCODE from ") + view + " where PARCELNBR = '" + parcel + "'");
  };
  EXPECT_EQ(rows("VIEW_PARCELCODES_UNION", "AD-1"), codes);
  EXPECT_EQ(rows("VIEW_PARCELCODES_UNION", "AD-2"), std::vector<std::string>{"DD1"});
  EXPECT_EQ(rows("VIEW_TAXBILLCODES_UNION", "AD-1"), codes);
  EXPECT_EQ(rows("VIEW_TAXBILLCODES_UNION", "AD-2"), std::vector<std::string>{});
  // The "all of" form of the Selection page over the bills' view.
  EXPECT_EQ(SortedColumn("select b.PARCELNBR from TAXBILLS b where b.TAXBILLID >= 990001 and (select "
                         "Count(*) from view_taxbillcodes_union dsq WHERE dsq.parcelnbr = b.parcelnbr and "
                         "(dsq.TypeandCode = 'DD2' or dsq.TypeandCode = 'TT9')) = 2"),
            (std::vector<std::string>{"AD-1", "AD-1"}));
  // The bills go first because they name both the tax periods and the parcel deleted after them.
  // The query above returned AD-1 twice, once for each bill.
  Commit("delete from TAXBILLS where TAXBILLID in (990001, 990002)");
  Commit("delete from TAXPERIODS where TAXPERIOD in ('Z24', 'Z25')");
  Commit("delete from PARCELTIFAS where PARCELNBR starting with 'AD-'");
  Commit("delete from PARCELDISTRICTS where PARCELNBR starting with 'AD-'");
  DeleteParcel("AD-1");
  DeleteParcel("AD-2");
}

TEST_F(SearchCriteriaTest, AUserNameWithAQuoteReachesTheEditDateProcedureBound) {
  TVNSTaxReportSearchCriteria criteria;
  criteria.UseActivity = true;
  criteria.User1 = "O'Brien";
  const std::string where = criteria.GetWhere("");
  // The quote in the user name must arrive doubled; a single one would end the SQL text early.
  EXPECT_NE(where.find("(p.lastedituser = 'O''Brien')"), std::string::npos) << where;
  // A reverse search limited to position 0 tests that the text begins with a blank and a
  // parenthesis.
  EXPECT_EQ(where.rfind(" (", 0), 0u) << where;
  ExpectRuns("parcels p", where);
}

TEST_F(SearchCriteriaTest, ABadMultiplierOrExemptionListIsRefusedNotWritten) {
  TVNSTaxReportSearchCriteria criteria;
  criteria.Multipliers = "1--3";
  EXPECT_THROW(criteria.GetWhere(""), EReportCriteriaError);
  // Cleared first, because the bad multiplier would make GetWhere throw again and the exemption
  // list would go untested.
  criteria.Multipliers.clear();
  criteria.TaxExemptionIDs = "1) or (1=1";
  EXPECT_THROW(criteria.GetWhere(""), EReportCriteriaError);
}

TEST_F(SearchCriteriaTest, TheTableTranslationNamesOnlyKnownTables) {
  // The name is looked up without regard to case and comes back in upper case. A text that is not
  // a known table must throw, whatever the exception type, so it cannot end up in a query.
  EXPECT_EQ(StringXLate("parceldistricts", ""), "PARCELDISTRICTS");
  EXPECT_EQ(StringXLate("ParcelValues", ""), "PARCELVALUES");
  EXPECT_ANY_THROW(StringXLate("parcels; drop", ""));
}

}  // namespace
