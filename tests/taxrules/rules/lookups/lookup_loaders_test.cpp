/*
 * Exercises the functions that fill pick lists for periods, units, villages, schools, authorities,
 * levies, assessment years and code tables, and the search for a contact by name. The database
 * tests share the rows committed in SetUp, so an expected list can be traced back to a few inserts
 * there; some tests add rows of their own. Loaders take pointers to several lists, such as display
 * texts and codes, and a null pointer means that the list is not wanted. Lists are often reused
 * between calls, which shows whether a loader empties them first. Tests that set a date in the
 * storage set it back to 0 afterwards.
 */
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "data/storage/storage.h"
#include "ground/values/qor_classes.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/parser_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/lookups/key_value_list.h"
#include "taxrules/rules/lookups/lookup_loader_support.h"
#include "taxrules/rules/lookups/lookup_loaders.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

using Lines = std::vector<std::string>;

TEST(LookupLoaderTexts, CodeColumnsAreCutToTheirWidths) {
  struct Case {
    const char* code;
    const char* separator;
    std::size_t codeWidth;
    const char* text;
    std::size_t totalWidth;
    const char* expected;
  };
  // Code and separator are joined and cut to codeWidth, then the text follows and the whole is cut
  // to totalWidth. "ABCDEFGH" with width 6 loses "GH" and its whole separator, giving "ABCDEFCut
  // code". In the second case 6 characters of code column leave room for 30 of the description.
  const Case cases[] = {
      {"W20", "   ", 6, "Winter 2020", 36, "W20   Winter 2020"},
      {"W20", "   ", 6, "A description long enough to pass the end", 36, "W20   A description long enough to p"},
      {"12345", "   ", 8, "School", 38, "12345   School"},
      {"12345", " - ", 8, "School", 38, "12345 - School"},
      {"ABCDEFGH", "   ", 6, "Cut code", 20, "ABCDEFCut code"},
      {"ABCDE", "=", 6, "Y", 7, "ABCDE=Y"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CodeColumnText(c.code, c.separator, c.codeWidth, c.text, c.totalWidth), c.expected) << c.code;
}

TEST(LookupLoaderTexts, FlagTypesAreFixed) {
  TStringList display, codes;
  display.Add("old");
  LoadTaxBillFlagTypes(&display, &codes);
  EXPECT_EQ(LinesOf(display),
            (Lines{"PRIOR YEAR COUNTY DELINQUENT", "TAX BILL DEFERRED STATUS", "TAX BILL BANKRUPTCIES"}));
  EXPECT_EQ(LinesOf(codes), (Lines{"PRIOR", "DEFER", "BANKR"}));
  // The codes list is already full from the first call, so a count of 3 and not 6 shows that it is
  // emptied first, even when the display list is null.
  LoadTaxBillFlagTypes(nullptr, &codes);
  EXPECT_EQ(codes.Count(), 3);
}

// Units 010 and 020, village 001; periods W20, S21, V21 and D19 with control
// rows; levies of the school, the county and a drain; schools and
// authorities.
class LookupLoadersTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    for (const char* unit : {"010", "020"})
      Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('") + unit + "', 'Unit " + unit + "')");
    // Unit 000 and village 000 are rows that the unit and village lists must leave out, whereas
    // LoadVillageCode still returns 000.
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('000', 'No unit')");
    Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('001', 'Village 001', '010')");
    Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('000', 'No village', '010')");
    // A period code is a season letter followed by two digits of the year. The rows go in out of
    // order so that the sorting of the loaders shows.
    const char* periods[][3] = {{"W20", "Winter 2020", "2020"},
                                {"S21", "Summer 2021", "2021"},
                                {"V21", "Village 2021", "2021"},
                                {"D19", "Denial 2019", "2019"}};
    for (const auto& p : periods)
      Commit(std::string("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('") + p[0] + "', '" + p[1] +
             "', " + p[2] + ")");
    Control("W20", "'010'", "'2020-03-01'");
    Control("S21", "'010'", "'2021-03-01'");
    Control("D19", "'010'", "'2019-03-01'");
    // V21 gets no roll date, so it must be absent from the periods of unit 010, although it
    // appears in the general period list.
    Control("V21", "'010'", "null");
    Control("W20", "'020'", "'2020-03-01'");
    for (const char* school : {"'00000', 'No school'", "'11111', 'Lakeview'", "'22222', 'Hillside'"})
      Commit(std::string("insert into SCHOOLS (SCHOOLDISTRICT, SCHOOLNAME, ISDISTRICT, COMMENTS) values (") + school +
             ", 'N', '')");
    // The links go in with 22222 ahead of 11111, so a result in code order cannot come from the
    // order of insertion.
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (0, '010', '22222')");
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (0, '010', '11111')");
    Commit("insert into QV_UNITSCHOOLS (RECORDID, TAXUNIT, SCHOOLDISTRICT) values (0, '010', '99999')");
    const char* authorities[][3] = {{"SCHOOL", "School", "1"},
                                    {"COUNTY", "County", "2"},
                                    {"ADMIN FEE", "Admin fee", "3"},
                                    {"SPECIAL", "Drains", "4"}};
    for (const auto& a : authorities)
      Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values ('") + a[0] +
             "', '" + a[1] + "', " + a[2] + ")");
    // SCH exists in W20 and S21 with the same description, which gives the tests repeated texts
    // under different ids. The methods A and S mark the levies that the loaders can include or
    // leave out.
    Levy(101, "SCH", "W20", "School operating", "H", "SCHOOL");
    Levy(102, "CTY", "W20", "County operating", "M", "COUNTY");
    Levy(103, "FEE", "W20", "Administration fee", "A", "ADMIN FEE");
    Levy(104, "DRN", "S21", "Drain", "S", "SPECIAL");
    Levy(105, "SCH", "S21", "School operating", "H", "SCHOOL");
    // The county levy reaches unit 020 only, the S21 school levy village 001 only.
    Commit(
        "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
        "values (0, 102, '020', 'I', 'TAXUNIT', 'O')");
    Commit(
        "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
        "values (0, 105, '001', 'I', 'VILLAGE', 'O')");
  }
  // Unit and date are pasted into the SQL as they are, so callers supply their own quotes. That is
  // what allows null to be passed as a roll date.
  void Control(const char* period, const char* unit, const char* taxRollDate) {
    Commit(
        std::string("insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, "
                    "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
                    "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, "
                    "OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE, "
                    "TAXROLLDATE) values (0, '") +
        period + "', " + unit +
        ", 1, '', '', '', '', current_date, current_timestamp, current_timestamp, '', '', '', '', '', '', '', "
        "current_date, " +
        taxRollDate + ")");
  }
  // The texts are placed between quotes without escaping, so they must not contain an apostrophe.
  void Levy(int id, const char* code, const char* period, const char* description, const char* method,
            const char* authority) {
    Commit(
        "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, AUTHORITYCODE, "
        "LASTEDITDATE, LASTEDITUSER) values (" +
        std::to_string(id) + ", '" + code + "', '" + period + "', '" + description + "', '" + method + "', '" +
        authority + "', current_timestamp, 'TEST')");
  }
};

TEST_F(LookupLoadersTest, TaxPeriodsNewestFirstBySeasonAndYear) {
  TStringList display, codes;
  LoadTaxPeriods(&display, &codes);
  // The two 2021 periods come first, with V ahead of S within the year, then W20 and D19.
  EXPECT_EQ(LinesOf(codes), (Lines{"V21", "S21", "W20", "D19"}));
  EXPECT_EQ(display[2], "W20   Winter 2020");

  struct Case {
    const char* only;
    const char* exclude;
    bool currentYear;
    Lines codes;
  };
  // The first two texts filter by season letter, either keeping or dropping it, and case is
  // ignored. The current-year flag drops the periods before 2021 here. The letter with an
  // apostrophe must give an empty list and not an SQL error.
  const Case cases[] = {
      {"d", "", false, {"D19"}},
      {"", "D", false, {"V21", "S21", "W20"}},
      {"", "", true, {"V21", "S21"}},
      {"W'", "", true, {}},
  };
  // A fixed date keeps the current-year cases stable whatever the real date is.
  Store().SetTestDate(EncodeDate(2021, 3, 15));
  for (const Case& c : cases) {
    LoadTaxPeriods(nullptr, &codes, c.only, c.exclude, c.currentYear);
    EXPECT_EQ(LinesOf(codes), c.codes) << c.only << "/" << c.exclude;
  }
  Store().SetTestDate(0);

  // These three lists hold distinct values, so 2021 appears once although V21 and S21 both carry
  // it. They differ in length and their indexes do not correspond.
  TStringList seasons, digits, years;
  LoadTaxPeriodYears(&seasons, &digits, &years);
  EXPECT_EQ(LinesOf(seasons), (Lines{"V", "S", "W", "D"}));
  EXPECT_EQ(LinesOf(digits), (Lines{"21", "20", "19"}));
  EXPECT_EQ(LinesOf(years), (Lines{"2021", "2020", "2019"}));
  LoadTaxPeriodYears(&seasons, nullptr, &years, "w");
  EXPECT_EQ(LinesOf(seasons), (Lines{"W"}));
  EXPECT_EQ(LinesOf(years), (Lines{"2020"}));

  // Only the unit's rolled periods, appended.
  TStringList unitPeriods;
  unitPeriods.Add("first");
  // V21 is missing because its roll date is null. The order differs from LoadTaxPeriods as well,
  // with W20 ahead of S21.
  LoadTaxPeriodsForUnit("010", "", &unitPeriods);
  EXPECT_EQ(LinesOf(unitPeriods), (Lines{"first", "W20", "S21", "D19"}));
  unitPeriods.Clear();
  LoadTaxPeriodsForUnit("010", "s", &unitPeriods);
  EXPECT_EQ(LinesOf(unitPeriods), (Lines{"S21"}));
}

TEST_F(LookupLoadersTest, OpenDatabaseLoadersOnlyEmptyTheirListsWithoutADatabase) {
  TStringList display, codes;
  display.Add("stale");
  codes.Add("stale");
  // With the storage closed the loaders must neither fail nor leave old entries behind, so each
  // list starts with a stale line that has to disappear.
  Store().Close();
  LoadTaxPeriods(&display, &codes);
  LoadTaxUnits(&display, nullptr);
  TKeyValueList schools;
  schools.AddKeyValue("stale", "1");
  LoadSchoolDistrictsForUnit("010", schools);
  // The storage is opened again before the checks, which returns it to the state that SetUp left.
  Store().Open();
  EXPECT_EQ(display.Count(), 0);
  EXPECT_EQ(codes.Count(), 0);
  EXPECT_EQ(schools.Count(), 0);
}

TEST_F(LookupLoadersTest, UnitsVillagesAndSchools) {
  TStringList display, codes, dashed;
  LoadTaxUnits(&display, &codes);
  EXPECT_EQ(LinesOf(display), (Lines{"010   Unit 010", "020   Unit 020"}));
  LoadVillages(&display, &codes);
  EXPECT_EQ(LinesOf(display), (Lines{"001   Village 001"}));
  // Unlike LoadVillages, this loader keeps the code 000.
  LoadVillageCode(nullptr, &codes);
  EXPECT_EQ(LinesOf(codes), (Lines{"000", "001"}));
  LoadSchoolDistricts(&display, &codes, &dashed);
  EXPECT_EQ(LinesOf(display), (Lines{"11111   Lakeview", "22222   Hillside"}));
  // The third list holds the same schools with " - " between code and name in place of the three
  // blanks.
  EXPECT_EQ(LinesOf(dashed), (Lines{"11111 - Lakeview", "22222 - Hillside"}));
  // A link to a school that does not exist is skipped.
  LoadSchoolDistrictsForUnit("010", &display, &codes);
  EXPECT_EQ(LinesOf(codes), (Lines{"11111", "22222"}));
  // The apostrophe must not break the query. The unit has no links, so the codes of the previous
  // call have to be cleared.
  LoadSchoolDistrictsForUnit("O'Hara", &display, &codes);
  EXPECT_EQ(codes.Count(), 0);
}

TEST_F(LookupLoadersTest, SchoolKeyValueListIsRebuiltOnlyWhenItsSchoolsChange) {
  TKeyValueList list;
  LoadSchoolDistrictsForUnit("010", list);
  ASSERT_EQ(list.Count(), 2);
  EXPECT_EQ(list.ItemText(0), "11111   Lakeview");
  EXPECT_EQ(list.Key(1), "22222");
  // Filling the empty list counts as the first rebuild, and later checks measure against this
  // number.
  EXPECT_EQ(list.Rebuilds(), 1);
  // The second load finds the same two schools, so the list is left alone and the user's selection
  // with it.
  list.SelectKey("22222");
  LoadSchoolDistrictsForUnit("010", list);
  EXPECT_EQ(list.Rebuilds(), 1);
  EXPECT_EQ(list.SelectedKey(), "22222");

  Commit("delete from QV_UNITSCHOOLS where SCHOOLDISTRICT = '11111'");
  LoadSchoolDistrictsForUnit("010", list);
  // One school fewer is a real difference, so the list is rebuilt once more. The selected 22222
  // still exists and is selected again, and Updating being false shows that the update was
  // properly ended.
  EXPECT_EQ(list.Rebuilds(), 2);
  EXPECT_FALSE(list.Updating());
  EXPECT_EQ(list.Count(), 1);
  EXPECT_EQ(list.SelectedKey(), "22222");
  // Unit 020 has no school links, so the selected key is gone and the selection falls back to an
  // empty text.
  LoadSchoolDistrictsForUnit("020", list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.SelectedKey(), "");
}

TEST_F(LookupLoadersTest, AuthoritiesWithAllAndWithoutFeeOrSpecial) {
  TStringList display, codes, descriptions;
  // False as the third argument puts ALL on top of every list, and true in the next call leaves it
  // out. The rest follows UISORTORDER, since by code ADMIN FEE would come first.
  LoadTaxAuthorities(&display, &codes, false, &descriptions, true, true);
  EXPECT_EQ(LinesOf(codes), (Lines{"ALL", "SCHOOL", "COUNTY", "ADMIN FEE", "SPECIAL"}));
  EXPECT_EQ(display[0], "ALL");
  EXPECT_EQ(descriptions[0], "ALL");
  EXPECT_EQ(display[1], "SCHOOL   School");
  // With the last two arguments false, the ADMIN FEE and SPECIAL authorities both drop out.
  LoadTaxAuthorities(nullptr, &codes, true, nullptr, false, false);
  EXPECT_EQ(LinesOf(codes), (Lines{"SCHOOL", "COUNTY"}));
}

TEST_F(LookupLoadersTest, LeviesByMethodPeriodAuthorityAndReach) {
  TStringList display, ids, descriptions, withPeriod;
  LoadTaxes(&display, &ids, false, false, &descriptions, "W20");
  // Of the three W20 levies the fee levy with method A is left out, and the other two are sorted
  // by code, so 102 precedes 101.
  EXPECT_EQ(LinesOf(display), (Lines{"CTY   County operating", "SCH   School operating"}));
  EXPECT_EQ(LinesOf(ids), (Lines{"102", "101"}));
  // With these two flags set and no period given, only the drain levy with method S remains.
  LoadTaxes(nullptr, &ids, true, true);
  EXPECT_EQ(LinesOf(ids), (Lines{"104"}));
  TStringList uiCodes;
  LoadTaxLevyUICodes(&uiCodes, true, false, "W20");
  // The fee levy is listed here, although LoadTaxes left it out for the same period.
  EXPECT_EQ(LinesOf(uiCodes), (Lines{"CTY", "FEE", "SCH"}));
  // There is no result to check. The call only has to return without touching the null list.
  LoadTaxLevyUICodes(nullptr, true, false);

  // Nothing without an authority; each list without repeats.
  LoadTaxesForAuthority("", "", &descriptions, &ids, &display, false, "", true, &withPeriod);
  EXPECT_EQ(ids.Count(), 0);
  // True after the display list asks for all authorities when none is named. Levies 101 and 105
  // share code and description, so those lists shrink to three entries while the ids stay at four.
  // An index from one list therefore cannot be used in another.
  LoadTaxesForAuthority("", "", &descriptions, &ids, &display, true, "", true, &withPeriod);
  EXPECT_EQ(LinesOf(ids), (Lines{"101", "102", "104", "105"}));
  EXPECT_EQ(LinesOf(descriptions), (Lines{"School operating", "County operating", "Drain"}));
  EXPECT_EQ(LinesOf(display), (Lines{"SCH   School operating", "CTY   County operating", "DRN   Drain"}));
  // The period is part of this text, so both school levies keep their own line, and the object
  // beside each line carries the levy id.
  EXPECT_EQ(withPeriod[3], "SCH   S21   School operating");
  EXPECT_EQ(std::any_cast<TInteger>(withPeriod.Objects(3)).Value, 105);
  struct Case {
    const char* authority;
    const char* districts;
    bool includeSpecial;
    int fromYear, toYear;
    Lines ids;
  };
  // A unit drops 102, whose only district row includes 020, but 105 stays for both 010 and 020
  // because its row concerns a village. Several districts are separated by blanks. Leaving out
  // special levies removes 104. The years are inclusive and 0 leaves that end open, so from 2021
  // only the two S21 levies remain.
  const Case cases[] = {
      {"SCHOOL", "", true, 0, 0, {"101", "105"}},
      {"", "010", true, 0, 0, {"101", "104", "105"}},  // the county levy includes 020 only
      {"", "020 030", false, 0, 0, {"101", "102", "105"}},
      {"", "", true, 2021, 0, {"104", "105"}},
      {"", "", true, 0, 2020, {"101", "102"}},
  };
  for (const Case& c : cases) {
    // The flag for all authorities is set when a case names none, because the list would otherwise
    // stay empty.
    LoadTaxesForAuthority(c.authority, c.districts, nullptr, &ids, nullptr, c.authority[0] == '\0', "",
                          c.includeSpecial, nullptr, c.fromYear, c.toYear);
    EXPECT_EQ(LinesOf(ids), c.ids) << c.authority << "/" << c.districts << "/" << c.fromYear << "-" << c.toYear;
  }

  // The second form asks the database whether each levy reaches the unit or village.
  const TVNSTaxUnitVillage unit010("010", ""), unit020("020", ""), village001("", "001"), village002("", "002");
  struct ReachCase {
    const TVNSTaxUnitVillage* holder;
    Lines ids;
  };
  // A district row limits only holders of its own kind. The unit row of 102 shuts out unit 010 but
  // neither village, and the village row of 105 shuts out village 002 but neither unit. Levies
  // without district rows reach everyone.
  const ReachCase reach[] = {{&unit010, {"101", "104", "105"}},
                             {&unit020, {"101", "102", "104", "105"}},
                             {&village001, {"101", "102", "104", "105"}},
                             {&village002, {"101", "102", "104"}}};
  for (const ReachCase& c : reach) {
    LoadTaxesForAuthority("", c.holder, nullptr, &ids, &display, true, "", true, "");
    EXPECT_EQ(LinesOf(ids), c.ids) << c.holder->GetSerialized();
  }
  // A parcel in district 020 gets the county levy, not the village's school levy.
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-3-100', '020', 1)");
  // The holder is still unit010, which on its own gave 101, 104 and 105. With a parcel given, the
  // districts of the parcel decide instead.
  LoadTaxesForAuthority("", &unit010, nullptr, &ids, &display, true, "", true, "12-3-100");
  EXPECT_EQ(LinesOf(ids), (Lines{"101", "102", "104"}));
}

TEST_F(LookupLoadersTest, AssessmentYearsWithoutTheTentativeRight) {
  // Year 2021 has two rows, one for unit 010 without an official date and one for unit 020 with a
  // date. Several cases below depend on that difference.
  for (const char* row : {"2020, '010', 'R', 'TEST', '2020-03-01'", "2021, '010', 'R', 'TEST', null",
                          "2021, '020', 'I', 'TEST', '2021-02-01'", "2022, '010', 'V', 'TEST', null"})
    Commit(std::string("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, "
                       "OFFICIALDATE) values (") +
           row + ")");
  TStringList years, dates;
  struct Case {
    TDateTime today;
    const char* unit;
    bool officialOnly, currentYearOn, descending, checkRight;
    Lines years;
  };
  // Each year is listed once however many units have it. Official years include 2021 because of
  // unit 020 alone, and the current-year flag sets 2021 as the lower limit. With the right
  // checked, 2021 is hidden on 15 February although the official date of unit 020 has passed, and
  // it shows on 15 March, so today's date decides and not that column.
  const Case cases[] = {
      {EncodeDate(2021, 6, 1), "", false, false, false, false, {"2020", "2021", "2022"}},
      {EncodeDate(2021, 6, 1), "", false, false, true, false, {"2022", "2021", "2020"}},
      {EncodeDate(2021, 6, 1), "020", false, false, false, false, {"2021"}},
      {EncodeDate(2021, 6, 1), "", true, false, false, false, {"2020", "2021"}},
      {EncodeDate(2021, 6, 1), "", false, true, false, false, {"2021", "2022"}},
      {EncodeDate(2021, 2, 15), "", false, false, false, true, {"2020"}},
      {EncodeDate(2021, 3, 15), "", false, false, false, true, {"2020", "2021"}},
  };
  for (const Case& c : cases) {
    Store().SetTestDate(c.today);
    LoadAssessmentYears(years, &dates, c.unit, c.officialOnly, c.currentYearOn, c.descending, c.checkRight);
    EXPECT_EQ(LinesOf(years), c.years) << c.today << " " << c.unit;
  }
  Store().SetTestDate(0);
  LoadAssessmentYears(years, &dates);
  // The dates run parallel to the years 2020, 2021 and 2022. The line for 2021 is blank although
  // unit 020 has a date, since unit 010 has none.
  EXPECT_EQ(LinesOf(dates), (Lines{"03/01/2020", "", ""}));
}

TEST_F(LookupLoadersTest, CodeTablesInTheirOrder) {
  TStringList display, codes, names;
  LoadCalcMethods(&display, &codes, true);
  // The test adds no methods itself, so the seven come with the schema. Passing true leaves out
  // method A.
  EXPECT_EQ(codes.Count(), 7);
  EXPECT_EQ(codes.IndexOf("A"), -1);
  EXPECT_EQ(display[0], "C   Flat rate per acre");
  // B is inserted before A, so the expected order shows sorting by code.
  Commit("insert into TAXRECEIPTVOIDREASONS (RECEIPTVOIDCODE, RECEIPTVOIDDESCRIPTION) values ('B', 'Bounced check')");
  Commit("insert into TAXRECEIPTVOIDREASONS (RECEIPTVOIDCODE, RECEIPTVOIDDESCRIPTION) values ('A', 'Wrong amount')");
  LoadTaxReceiptVoidReasons(&display, &codes);
  EXPECT_EQ(LinesOf(display), (Lines{"A   Wrong amount", "B   Bounced check"}));
  LoadCategoryCodes(&display, &codes);
  EXPECT_EQ(display.Count(), 3);
  // The first run of three blanks must start exactly where the code ends, which checks the layout
  // without fixing the schema's own codes in the test.
  EXPECT_EQ(display[0].find("   "), codes[0].size());
}

class NameToContactTest : public LookupLoadersTest {
 protected:
  void SetUp() override {
    LookupLoadersTest::SetUp();
    // Names are split by a parser that takes its settings from an INI file, so the file has to be
    // named before the first search.
    InitializeINIFilename(ParserFixtureFile());
    // The ids follow the order of the names: MARY is 1, JOHN is 2 and JOHNNY is 3.
    int id = 1;
    for (const char* name : {"'SMITH', 'MARY'", "'SMITH', 'JOHN'", "'SMITH', 'JOHNNY'"})
      Commit(
          "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, TITLE, SUFFIX, SORTNAME, "
          "LASTEDITDATE, LASTEDITUSER) values (" +
          std::to_string(id++) + ", " + name + ", '', '', '', 'SMITH', current_timestamp, 'TEST')");
    // Here the last name is only ACME while the sort name is ACME HARDWARE, so the two can be told
    // apart in the search.
    Commit(
        "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, MIDDLENAME, TITLE, SUFFIX, SORTNAME, "
        "LASTEDITDATE, LASTEDITUSER) values (7, 'ACME', '', '', '', '', 'ACME HARDWARE', current_timestamp, 'TEST')");
  }
  void TearDown() override {
    // Parser settings are cached outside the fixture, so they are freed here and do not carry over
    // into tests that use another file.
    FreeParserINICache();
    LookupLoadersTest::TearDown();
  }
};

TEST_F(NameToContactTest, OneMatchGivesItsIdNoneOrTwoGiveMinusOne) {
  struct Case {
    const char* name;
    int id;
  };
  // First names match by their beginning, so "Smith, John" finds both 2 and 3 and yields -1,
  // whereas "Smith, Johnny" finds only 3. "Acme Hardware" is found through the sort name. The
  // apostrophe in O'Neil must lead to no match and not to an SQL error.
  const Case cases[] = {{"Smith, Mary", 1}, {"Smith, John", -1},   {"Smith, Johnny", 3},
                        {"Jones, Ann", -1}, {"Smith, O'Neil", -1}, {"Acme Hardware", 7}};
  for (const Case& c : cases) EXPECT_EQ(NameToContactID(c.name), c.id) << c.name;
}

}  // namespace
