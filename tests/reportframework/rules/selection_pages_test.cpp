#include <gtest/gtest.h>

#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"
#include "reportframework/rules/selection_pages.h"
#include "reportframework/rules/tax_report_filter_options.h"
#include "support/reportframework/rules/list_lines.h"

namespace {

// An empty list must give an empty string, since the condition starts with " and " and is made to
// be appended to a larger statement. A quote inside a code is doubled, so R' becomes 'R'''.
TEST(RollTypeTexts, ConditionOverTheClassesAndEnglish) {
  EXPECT_EQ(RollTypeClassesSQL({"R", "P"}),
            " and PropertyClass in (Select PropertyClass from View_Classes WHERE TaxRollCode in ('R','P'))");
  EXPECT_EQ(RollTypeClassesSQL({}), "");
  EXPECT_NE(RollTypeClassesSQL({"R'"}).find("in ('R''')"), std::string::npos) << "a quote stays inside its literal";
  EXPECT_EQ(RollTypesEnglish({"Real", "Personal"}), " Roll Type = Real or  Roll Type = Personal");
  EXPECT_EQ(RollTypesEnglish({}), "");
}

// Takes the lines by value, so a test can pass starting lines and get back the edited list without
// changing its own.
std::vector<std::string> SelectByLinesOf(const TSelectByState& state, TStringList lines = {}) {
  AddSelectByLines(state, lines);
  return Lines(lines);
}

TEST(SelectByLines, ListsHomesteadAndTheClassLine) {
  TSelectByState state;
  state.PropertyTypes = {"R", "P"};
  state.RollTypes = {"R"};
  state.ExemptionIDs = {"3", "5"};
  state.ExemptionCaptions = {"PRE - Principal", "VET - Veteran"};
  state.HomesteadStatus = 'I';
  state.ListedClasses = {"201", "202"};
  state.Schools = {"11010"};
  // The old CKBBLLS line is dropped because its box is not shown, while the unrelated OTHER line
  // stays in front of the new ones. With neither include nor exclude chosen, the class list holds
  // the listed classes and RBALLCLASSES is Y.
  EXPECT_EQ(SelectByLinesOf(state, {"CKBBLLS=FALSE", "OTHER=1"}),
            (std::vector<std::string>{"OTHER=1", "Filter_PropTypeList=R,P", "Filter_RollTypes=R",
                                      "Filter_TaxExemptionID_List=3,5", "TAXEXEMPTIONS=PRE - Principal,VET - Veteran",
                                      "Filter_HomesteadStatus=I", "Filter_ClassesList=201,202", "RBALLCLASSES=Y",
                                      "Classes_Exclude=N", "Filter_SchoolList=11010"}));
  state.NoBLLsShown = true;
  EXPECT_EQ(SelectByLinesOf(state, {"CKBBLLS=FALSE"})[0], "CKBBLLS=FALSE") << "a shown box keeps its line";
}

// The lines name the classes as chosen, while the included classes are what the report is limited
// to. Excluding B from A, B, C therefore writes B as the line but includes A and C. Without either
// mode no class limit is set, and the listed classes are written only if NoRetired or NoBLLs is
// on.
TEST(SelectByLines, TheClassLineByMode) {
  const struct {
    bool includeOnly, exclude, noRetired, noBLLs;
    std::vector<std::string> lines, included;
  } cases[] = {
      {false, false, true, false, {"A", "B", "C"}, {}}, {false, false, false, false, {}, {}},
      {false, false, false, true, {"A", "B", "C"}, {}}, {true, false, true, true, {"B"}, {"B"}},
      {false, true, false, false, {"B"}, {"A", "C"}},
  };
  for (const auto& c : cases) {
    TSelectByState state;
    state.ListedClasses = {"A", "B", "C"};
    state.IncludeOnly = c.includeOnly;
    state.Exclude = c.exclude;
    state.NoRetired = c.noRetired;
    state.NoBLLs = c.noBLLs;
    // The selection is filled only for the two modes that use it; the other rows run with none.
    if (c.includeOnly || c.exclude) state.SelectedClasses = {"B"};
    EXPECT_EQ(SelectByClassLines(state), c.lines) << c.includeOnly << c.exclude << c.noRetired << c.noBLLs;
    EXPECT_EQ(SelectByIncludedClasses(state), c.included) << c.includeOnly << c.exclude;
  }
}

TEST(SelectByCriteria, WithoutValueYearExemptionsAndHomesteadStayOut) {
  TSelectByState state;
  state.RollTypes = {"R", "P"};
  state.ExemptionIDs = {"3"};
  state.HomesteadStatus = 'E';
  state.ListedClasses = {"A", "B", "C"};
  state.SelectedClasses = {"A", "B"};
  state.Exclude = true;
  TVNSTaxReportSearchCriteria criteria;
  // A starting value the state would not produce: E maps to 3, so a 4 found later proves that the
  // field was left alone.
  criteria.HomesteadStatus = 4;
  state.ExemptionsEnabled = state.HomesteadEnabled = false;
  AssignSelectByCriteria(state, criteria);
  EXPECT_EQ(criteria.RollTypes, "'R','P'");
  // Exclude is on, so selecting A and B out of A, B, C leaves C.
  EXPECT_EQ(criteria.PropertyClasses, "'C'");
  EXPECT_EQ(criteria.TaxExemptionIDs, "");
  EXPECT_EQ(criteria.HomesteadStatus, 4);
  // The same criteria object is used again, so the changes that follow come from the two flags
  // alone.
  state.ExemptionsEnabled = state.HomesteadEnabled = true;
  AssignSelectByCriteria(state, criteria);
  EXPECT_EQ(criteria.TaxExemptionIDs, "'3'");
  EXPECT_EQ(criteria.HomesteadStatus, 3);
}

TEST(ValuesPage, SwampLettersLinesAndCriteria) {
  // The first box stands for S and the last for P. Writing follows the order of the boxes, but
  // reading accepts the letters in any order, so PS sets the same boxes as SP.
  EXPECT_EQ(SwampCodeText({true, false, false, false, true}), "SP");
  EXPECT_EQ(SwampCodeBoxes("PS"), (std::array<bool, 5>{true, false, false, false, true}));
  EXPECT_EQ(SwampCodeBoxes(""), (std::array<bool, 5>{}));
  EXPECT_EQ(ValuesInstruction(false)[1], "beginning value and +1 in the ending value.");
  EXPECT_EQ(ValuesInstruction(false)[2], "");
  EXPECT_EQ(ValuesInstruction(true)[2], "Zero Lines check box on the Selection tab.");

  TValuesState state;
  state.BeginAssessed = "-1";
  // The amount loses its dollar sign and comma and is written as 1200. Amounts left blank become
  // 0, whereas a blank acreage stays blank.
  state.EndAssessed = "$1,200";
  state.BeginAcreage = "2.5";
  state.SwampCode = "SP";
  state.Certified = false;
  TStringList lines;
  AddValuesLines(state, lines);
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"BEGINCURRENTASSESSED=-1", "ENDCURRENTASSESSED=1200",
                                                    "BEGINCURRENTTAXABLE=0", "ENDCURRENTTAXABLE=0", "BEGINACREAGE=2.5",
                                                    "ENDACREAGE=", "FRAMESWAMP=SP", "FILTER_GETMBOR=N"}));
  state.ValueChoiceShown = false;
  // The list is emptied first, because a FILTER_GETMBOR line from the call above would hide
  // whether this call wrote one.
  lines.Clear();
  AddValuesLines(state, lines);
  EXPECT_EQ(lines.IndexOfName("FILTER_GETMBOR"), -1);

  TVNSTaxReportSearchCriteria criteria;
  // With the value choice disabled, CertifiedValues comes out true although the state says false;
  // the state's answer counts only once the choice is enabled.
  state.AmountsEnabled = state.ValueChoiceEnabled = false;
  AssignValuesCriteria(state, criteria);
  EXPECT_TRUE(criteria.UseValues);
  EXPECT_EQ(criteria.BeginAssessed, 0) << "no value year: amounts are not passed";
  EXPECT_EQ(criteria.BeginAcres, 2.5) << "the acreage is";
  EXPECT_TRUE(criteria.CertifiedValues);
  state.AmountsEnabled = state.ValueChoiceEnabled = true;
  AssignValuesCriteria(state, criteria);
  EXPECT_EQ(criteria.BeginAssessed, -1);
  EXPECT_EQ(criteria.EndAssessed, 1200);
  EXPECT_FALSE(criteria.CertifiedValues);
}

TEST(ActivityTypesPage, CodeListByChoiceAndDates) {
  std::vector<std::string> all;
  for (const auto& [caption, code] : ActivityTypeChoices()) all.push_back(caption);
  ASSERT_EQ(all.size(), 10u);
  TActivityTypesState state;
  state.ListedCaptions = all;
  TStringList lines;
  AddActivityTypesLines(state, lines);
  // Choosing all types without a date restricts nothing, so the code list stays empty. Once a
  // begin date is set, the ten codes are written out.
  EXPECT_EQ(Lines(lines), (std::vector<std::string>{"EDITDATETYPES=", "RBALLACTVTYPES=Y"}));
  state.BeginDate = "01/01/2025";
  EXPECT_EQ(ActivityTypeCodeList(state),
            "APPRASIALDATE,NAME,CONTACTS,LEGAL,PARCEL,PRCLNOTE,VALUE,PURCHASEDATE,SPLITS,TRANSFERS");
  state.AllTypes = false;
  state.SelectedCaptions = {"Sale Date", "Transfers"};
  EXPECT_EQ(ActivityTypeCodeList(state), "PURCHASEDATE,TRANSFERS");
  // A selection of single types is listed with or without a date, unlike the choice of all types.
  state.BeginDate.clear();
  EXPECT_EQ(ActivityTypeCodeList(state), "PURCHASEDATE,TRANSFERS");

  TVNSTaxReportSearchCriteria criteria;
  state.EndDate = "12/31/2025";
  state.User1 = "JDOE";
  AssignActivityTypesCriteria(state, criteria);
  EXPECT_TRUE(criteria.UseActivity);
  // A blank date is passed as 0, so a range can be open at its beginning while its end is set.
  EXPECT_EQ(criteria.BeginLastEditDate, 0);
  EXPECT_GT(criteria.EndLastEditDate, 0);
  EXPECT_EQ(criteria.ActivityCodes, "PURCHASEDATE,TRANSFERS");
  EXPECT_EQ(criteria.User1, "JDOE");
}

}  // namespace

namespace {

// The dispatch's names reach the same options.
TEST(TaxReportFilterOptions, TheDispatchNamesAreTheSameOptions) {
  // The calls return something that can be assigned to, so setting an option by its dispatch name
  // changes the field behind it. The names do not match one to one by spelling: HideMBORValue sets
  // HideValueOptions and ForParcelReport sets ParcelReportMode.
  TTaxReportFilterOptions options;
  options.ShowInterestPenaltyOption() = true;
  options.AllowMultiVillage() = false;
  options.ForParcelReport() = true;
  options.HideIfDifferent() = true;
  options.HideMBORValue() = true;
  options.HideSwampCodeFilter() = false;
  EXPECT_TRUE(options.ShowInterestPenalty);
  EXPECT_FALSE(options.AllowMultiSelectVillage);
  EXPECT_TRUE(options.ParcelReportMode);
  EXPECT_TRUE(options.HideIfDiffList);
  EXPECT_TRUE(options.HideValueOptions);
  EXPECT_FALSE(options.HideSwampCode);
}

TEST(TaxReportFilterOptions, DefaultValueYearIsLastYearInJanuaryAndFebruary) {
  EXPECT_EQ(DefaultValueYear(EncodeDate(2025, 1, 15)), 2024);
  // The last day of February still gives the year before; from March 1 the date's own year is
  // used.
  EXPECT_EQ(DefaultValueYear(EncodeDate(2025, 2, 28)), 2024);
  EXPECT_EQ(DefaultValueYear(EncodeDate(2025, 3, 1)), 2025);
}

}  // namespace
