#pragma once

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "ground/values/string_list.h"

class TParcelSearchCriteria;
class TVNSTaxReportSearchCriteria;

// The roll types' condition on the property classes: " and PropertyClass in
// (...)" over the codes' literals; empty when no code is given.
std::string RollTypeClassesSQL(const std::vector<std::string>& codes);
// " Roll Type = <caption>" per caption, joined by " or "; empty for none.
std::string RollTypesEnglish(const std::vector<std::string>& captions);

// What the Selection page shows, read off its controls. Keys are unquoted.
struct TSelectByState {
  std::vector<std::string> PropertyTypes;
  std::vector<std::string> RollTypes;
  std::vector<std::string> ExemptionIDs;
  std::vector<std::string> ExemptionCaptions;
  // 'A' (1-100%), 'E' (0 %), 'I' (Full), 'P' (Partial) or 0 for "All".
  char HomesteadStatus = 0;
  // Every class now in the list, and the selected ones.
  std::vector<std::string> ListedClasses;
  std::vector<std::string> SelectedClasses;
  bool IncludeOnly = false;
  bool Exclude = false;
  bool NoRetired = true;
  bool NoBLLs = false;
  bool NoBLLsShown = false;
  std::vector<std::string> Schools;
  bool ExemptionsEnabled = true;
  bool HomesteadEnabled = true;
};

// The classes of "Filter_ClassesList=": every listed class for "Include All"
// with "No Retired" (or, outside "Include Only", with "No BLLs/LHIs"); else
// the selected ones (in exclude mode the classes left out).
std::vector<std::string> SelectByClassLines(const TSelectByState& state);
// The classes the report includes: in exclude mode the listed classes that
// are not selected, else the selected ones.
std::vector<std::string> SelectByIncludedClasses(const TSelectByState& state);
// The page's lines, appended in order; removes the scraped CKBBLLS line while
// its box is hidden.
void AddSelectByLines(const TSelectByState& state, TStringList& lines);
// Hands the page's values to the criteria; homestead "All" leaves its code.
void AssignSelectByCriteria(const TSelectByState& state, TParcelSearchCriteria& criteria);

// The swamp letters of the checked boxes (S, W, A, M, P order), and the
// boxes a text checks.
std::string SwampCodeText(const std::array<bool, 5>& checked);
std::array<bool, 5> SwampCodeBoxes(const std::string& text);

// The three lines of the Values page's zero-value instruction.
std::array<std::string, 3> ValuesInstruction(bool showAllZeroLines);

// What the Values page shows: the edits' texts as typed.
struct TValuesState {
  std::string BeginAssessed;
  std::string EndAssessed;
  std::string BeginTaxable;
  std::string EndTaxable;
  std::string BeginAcreage;
  std::string EndAcreage;
  std::string SwampCode;
  bool ValueChoiceShown = true;
  bool Certified = true;
  // The amounts and the value choice are editable only with a value year.
  bool AmountsEnabled = true;
  bool ValueChoiceEnabled = true;
};

// A whole-dollar amount edit's value; 0 when empty or not an amount.
long long WholeDollars(const std::string& text);
void AddValuesLines(const TValuesState& state, TStringList& lines);
void AssignValuesCriteria(const TValuesState& state, TVNSTaxReportSearchCriteria& criteria);

// The activity types in list order: caption and code.
const std::vector<std::pair<std::string, std::string>>& ActivityTypeChoices();

// What the Activity Types page shows.
struct TActivityTypesState {
  std::string BeginDate;
  std::string EndDate;
  bool AllTypes = true;
  std::vector<std::string> ListedCaptions;
  std::vector<std::string> SelectedCaptions;
  std::string User1;
  std::string User2;
};

// The selected codes; every listed code when "All Activity Types" has a date.
std::string ActivityTypeCodeList(const TActivityTypesState& state);
void AddActivityTypesLines(const TActivityTypesState& state, TStringList& lines);
void AssignActivityTypesCriteria(const TActivityTypesState& state, TParcelSearchCriteria& criteria);
