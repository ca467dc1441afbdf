/*
 * Checks how the state of a print-by page becomes output text lines, a SQL condition, an English
 * summary and a filled search criteria object. Each case sets a few fields of a TPrintByState and
 * compares the complete text, so spacing, quoting and order all count. AddPrintByLines turns the
 * state into NAME=value lines; PrintBySQL and PrintByEnglish take such lines next to the state,
 * because tax units, villages and key list numbers are read from the lines and not from the page
 * fields. The cases therefore add those lines by hand where they need them.
 */
#include <gtest/gtest.h>

#include <functional>

#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/print_by_criteria.h"
#include "reportframework/rules/search_criteria.h"
#include "support/reportframework/rules/list_lines.h"
#include "support/reportframework/rules/report_db_fixture.h"

namespace {

// The first value is the parcel number mask with nothing typed in, the second the length to which
// an end bound is padded: "12" becomes "12" plus eight z, ten characters.
const TParcelNbrSettings Settings{"   -   -", 10};

// Starts from an empty list, so the result holds just what AddPrintByLines wrote for this state,
// in the order written.
std::vector<std::string> LinesOf(const TPrintByState& state) {
  TStringList lines;
  AddPrintByLines(state, lines);
  return Lines(lines);
}

TEST(PrintByLines, CheckListsWriteOneValueOrAList) {
  TPrintByState state;
  state.TaxUnits = {"01"};
  state.Villages = {"V1", "V2"};
  state.Districts = {"D1", "D2"};
  state.AnyDistricts = true;
  state.NameCategory = "OWNER";
  // The two parcel bounds are written even when empty, which is why the lines looked up by index
  // below start at 2. One tax unit uses the singular name without quotes, while villages are
  // quoted and districts joined by slashes.
  EXPECT_EQ(LinesOf(state), (std::vector<std::string>{"EDTBEGINPARCELNBR=", "EDTENDPARCELNBR=", "Filter_TaxUnit=01",
                                                      "Filter_VillageList='V1','V2'", "Filter_DistrictsList=D1/D2",
                                                      "Filter_Districts_AnyYN=Y", "RPT_NAMECATEGORY=OWNER"}));
  // The same state is changed step by step from here, so each expectation also depends on the
  // assignments above it.
  state.TaxUnits = {"01", "02"};
  state.Villages.clear();
  EXPECT_EQ(LinesOf(state)[2], "Filter_TaxUnitList='01','02'");
  EXPECT_EQ(LinesOf(state)[3], "Filter_VillageList=") << "All gives an empty list";
  state.UnquotedLists = true;
  state.Villages = {"V1"};
  EXPECT_EQ(LinesOf(state)[3], "Filter_VillageList=V1");
}

TEST(PrintByLines, KeyListsAndTheTwinsLines) {
  TPrintByState state;
  // With Twin set, a single tax unit goes under the list name without quotes, and empty village
  // and district lists still get their lines.
  state.Twin = true;
  state.TaxUnits = {"01"};
  state.Multipliers = "1-3";
  state.PickList = true;
  state.EditList = true;
  state.HasKeyLists = true;
  // The two numbers cross over: TempDataID1 ends up in PRINTFROMFILE2 and TempDataID2 in
  // PICKLIST2.
  state.TempDataID1 = 4;
  state.TempDataID2 = 5;
  // Entries are trimmed and blank ones dropped, so the three added here give P-1/P-2.
  state.ParcelList.Add(" P-1 ");
  state.ParcelList.Add(" ");
  state.ParcelList.Add("P-2");
  state.PrintFileName = "list.txt";
  EXPECT_EQ(LinesOf(state),
            (std::vector<std::string>{"EDTBEGINPARCELNBR=", "EDTENDPARCELNBR=", "Filter_TaxUnitList=01",
                                      "Filter_VillageList=", "Filter_DistrictsList=", "MULTIPLIERS=1-3",
                                      "PICKLIST=P-1/P-2", "PICKLIST2=5", "PRINTFROMFILE2=4", "PRINTFILENAME=list.txt",
                                      "PRINTFILEBEGPOS=1", "PRINTFILEENDPOS=18", "RPT_NAMECATEGORY="}));
}

TEST(PrintBySQL, ConditionsOfThePageAndItsLines) {
  using Set = std::function<void(TPrintByState&, TStringList&)>;
  const struct {
    const char* name;
    Set set;
    std::string expected;
  } cases[] = {
      {"nothing", [](auto&, auto&) {}, ""},
      {"end left at the blank mask",
       [](auto& s, auto&) {
         // The unused tail of the mask is cut from the begin bound, leaving '12'. An end bound
         // equal to the blank mask counts as not entered and adds no condition.
         s.BeginParcelNbr = "12 -   -";
         s.EndParcelNbr = "   -   -";
       },
       " and p.ParcelNbr >= '12'"},
      {"end padded to the format's length", [](auto& s, auto&) { s.EndParcelNbr = "12 -   -"; },
       " and p.ParcelNbr <= '12zzzzzzzz'"},
      {"tbill names",
       [](auto& s, auto&) {
         // The category picks the column compared. The name is upper-cased and its apostrophe
         // doubled, so o'hara becomes 'O''HARA'.
         s.NameCategory = "TBILL";
         s.BeginName = "o'hara";
       },
       " and p.TBillSortName >= 'O''HARA'"},
      {"address with only a number", [](auto& s, auto&) { s.BeginStreetNbr = "12"; },
       " and (substr255(p.propsortaddr,60,67) >= '      12')"},
      {"address with only a direction", [](auto& s, auto&) { s.BeginDirection = "N"; }, ""},
      {"tax units, schools and villages from the lines",
       [](auto&, auto& lines) {
         // A plain value is quoted and its apostrophe doubled, while a list that already has
         // quotes is taken over without a second pair. These columns come out without the "p."
         // prefix that the parcel number gets.
         lines.Add("Filter_TaxUnit=0'1");
         lines.Add("Filter_SchoolList='S1','S2'");
         lines.Add("Filter_VillageList=V1");
       },
       " and TaxUnit in ('0''1') and SchoolDistrict in ('S1','S2') and VillageCode in ('V1')"},
      {"key lists only when checked and numbers",
       [](auto& s, auto& lines) {
         // Both key list lines are present but only PickList is checked, so 7 gives a condition
         // and 8 gives none.
         s.PickList = true;
         lines.Add("PICKLIST2=7");
         lines.Add("PRINTFROMFILE2=8");
       },
       " and p.ParcelNbr in ( select KeyValue from sy_temp_data where TempDataID = 7)"},
      {"a key list that is no number",
       [](auto& s, auto& lines) {
         s.EditList = true;
         // The ID stands unquoted in the SQL, so the text must be a number as a whole. A leading 8
         // is not enough and the condition is left out.
         lines.Add("PRINTFROMFILE2=8 or 1=1");
       },
       ""},
  };
  for (const auto& c : cases) {
    TPrintByState state;
    TStringList lines;
    c.set(state, lines);
    EXPECT_EQ(PrintBySQL(state, lines, "p.", "", false, Settings), c.expected) << c.name;
  }
}

TEST(PrintBySQL, SubParcelSearchComparesTheSignificantCharacters) {
  TPrintByState state;
  // The typed characters 1 and 2 stand at positions 3 and 4, counted from one. Those are the two
  // numbers passed to SubStr255, and the prefix used is "b.", the second of the two.
  state.BeginParcelNbr = " -12-";
  EXPECT_EQ(PrintBySQL(state, {}, "", "b.", true, Settings), " and  SubStr255(b.ParcelNbr, 3,4) >='12'");
}

TEST(PrintByEnglish, OneLinePerRestriction) {
  TPrintByState state;
  state.BeginParcelNbr = "12 -   -";
  state.EndParcelNbr = "   -   -";
  state.NameCategory = "TBILL";
  state.EndName = "SMITH";
  state.BeginStreetNbr = "12";
  state.BeginStreetName = "MAIN";
  state.PickList = true;
  state.EditList = true;
  state.PrintFileName = "f.txt";
  // The summary drops the quotes of the tax unit list. The parcel numbers it shows come from the
  // third argument, not from a line.
  TStringList lines{"Filter_TaxUnitList='01','02'", "Filter_Village=V1", "PRINTFROMFILE2=3"};
  EXPECT_EQ(PrintByEnglish(state, lines, "P-1,P-2", Settings),
            "Parcel Nbr >= 12\r\nTBill Name <= SMITH\r\nProperty Address >= 12 MAIN\r\nTaxUnit in (01,02)\r\n"
            "VillageCode = V1\r\nParcelNbr in (P-1,P-2)\r\nFrom File: f.txt Position: 1 to 18");
}

class AssignPrintByCriteriaTest : public ReportDbTest {};

TEST_F(AssignPrintByCriteriaTest, ThePageFillsTheSearchCriteria) {
  TPrintByState state;
  state.Twin = true;
  state.NameCategory = "TBILL";
  state.BeginName = "A";
  state.TaxUnits = {"01", "02"};
  // Villages are joined without quotes in the criteria, whereas tax units and districts are
  // quoted.
  state.Villages = {"V1", "V2"};
  state.Districts = {"D1"};
  state.AllDistricts = true;
  state.Multipliers = "1-2";
  state.PickList = true;
  state.EditList = true;
  state.TempDataID1 = 3;
  state.TempDataID2 = 4;
  TVNSTaxReportSearchCriteria criteria;
  AssignPrintByCriteria(state, criteria);
  EXPECT_EQ(criteria.BeginTBillName, "A");
  EXPECT_EQ(criteria.BeginOwnerName, "");
  EXPECT_EQ(criteria.TaxUnits, "'01','02'");
  EXPECT_EQ(criteria.Villages, "V1,V2");
  EXPECT_EQ(criteria.Districts, "'D1'");
  EXPECT_TRUE(criteria.AllDistricts);
  EXPECT_EQ(criteria.Multipliers, "1-2");
  EXPECT_EQ(criteria.PickListID, 0) << "no key lists without the key-list object";
  // The second call fills the same criteria object again, and only this flag differs. The IDs
  // cross over here too: PickListID takes TempDataID2 and FileListID takes TempDataID1.
  state.HasKeyLists = true;
  AssignPrintByCriteria(state, criteria);
  EXPECT_EQ(criteria.PickListID, 4);
  EXPECT_EQ(criteria.FileListID, 3);
}

}  // namespace
