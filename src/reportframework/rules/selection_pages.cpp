/*
 * Turns the state read off the report filter's pages into two forms: NAME=value lines appended to
 * a string list, and fields of a search criteria object. For each page an Add function writes the
 * lines and an Assign function fills the criteria from the same state, so a new setting usually
 * touches both. The two forms can differ on purpose: in exclude mode the lines keep the classes
 * picked, while the criteria get the classes that remain. The roll type functions stand apart and
 * build SQL and readable text.
 */
#include "reportframework/rules/selection_pages.h"

#include <algorithm>

#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/search_criteria.h"

namespace {

// A letter's position is its box's index in both directions, so the order here must match the
// order of the five boxes.
constexpr char SwampLetters[] = "SWAMP";

bool Contains(const std::vector<std::string>& items, const std::string& item) {
  return std::find(items.begin(), items.end(), item) != items.end();
}

}  // namespace

// The text starts with " and ", so it has to follow an existing condition. No codes gives no text
// at all, because an empty "in ()" is not valid SQL.
std::string RollTypeClassesSQL(const std::vector<std::string>& codes) {
  if (codes.empty()) return {};
  std::string list;
  for (const std::string& code : codes) {
    if (!list.empty()) list += ",";
    list += CriteriaListLiteral(code, TCriteriaListKind::RollType);
  }
  return " and PropertyClass in (Select PropertyClass from View_Classes WHERE TaxRollCode in (" + list + "))";
}

// Each piece brings its own leading space, so captions A and B give " Roll Type = A or  Roll Type
// = B", with two spaces after "or".
std::string RollTypesEnglish(const std::vector<std::string>& captions) {
  std::string text;
  for (const std::string& caption : captions) {
    if (!text.empty()) text += " or ";
    text += " Roll Type = " + caption;
  }
  return text;
}

// With classes 1, 2, 3 listed and 2 selected, the default state gives 1, 2, 3, while IncludeOnly
// or Exclude gives just 2. With both NoRetired and NoBLLs off the result is also the selection.
std::vector<std::string> SelectByClassLines(const TSelectByState& state) {
  // In exclude mode the excluded classes, whatever the boxes: the list
  // already leaves out what they exclude.
  if (!state.IncludeOnly && !state.Exclude && (state.NoRetired || state.NoBLLs)) return state.ListedClasses;
  return state.SelectedClasses;
}

// Exclude mode takes the complement within the list: 1, 2, 3 listed and 2 selected gives 1, 3, in
// list order. A selected key that is not listed has no effect, and excluding every listed class
// leaves an empty result.
std::vector<std::string> SelectByIncludedClasses(const TSelectByState& state) {
  if (!state.Exclude) return state.SelectedClasses;
  std::vector<std::string> remaining;
  for (const std::string& key : state.ListedClasses)
    if (!Contains(state.SelectedClasses, key)) remaining.push_back(key);
  return remaining;
}

void AddSelectByLines(const TSelectByState& state, TStringList& lines) {
  lines.Add("Filter_PropTypeList=" + JoinKeys(state.PropertyTypes, ",", false));
  lines.Add("Filter_RollTypes=" + JoinKeys(state.RollTypes, ",", false));
  lines.Add("Filter_TaxExemptionID_List=" + JoinKeys(state.ExemptionIDs, ",", false));
  lines.Add("TAXEXEMPTIONS=" + JoinKeys(state.ExemptionCaptions, ",", false));
  // A status of 0 writes no line, so "All" shows as the absence of the name; 'A' gives
  // "Filter_HomesteadStatus=A".
  if (state.HomesteadStatus != 0) lines.Add(std::string("Filter_HomesteadStatus=") + state.HomesteadStatus);
  if (!state.NoBLLsShown) {
    // The line may already be in the list before this call, so it is looked up by name; a negative
    // index means there is nothing to delete.
    const int index = lines.IndexOfName("CKBBLLS");
    if (index >= 0) lines.Delete(index);
  }
  lines.Add("Filter_ClassesList=" + JoinKeys(SelectByClassLines(state), ",", false));
  // This is the inverse of IncludeOnly alone, so exclude mode without IncludeOnly writes "Y" here
  // and "Y" for Classes_Exclude. The two lines have to be read together to recover the mode.
  lines.Add(std::string("RBALLCLASSES=") + (state.IncludeOnly ? "N" : "Y"));
  lines.Add(std::string("Classes_Exclude=") + (state.Exclude ? "Y" : "N"));
  lines.Add("Filter_SchoolList=" + JoinKeys(state.Schools, ",", false));
}

// Unlike the lines, the classes go through SelectByIncludedClasses, so the criteria need no
// exclude flag to be read correctly. Settings whose controls are disabled are not cleared: the
// criteria keep the value the caller had there.
void AssignSelectByCriteria(const TSelectByState& state, TParcelSearchCriteria& criteria) {
  criteria.PropertyTypes = JoinKeys(state.PropertyTypes, ",", true);
  criteria.RollTypes = JoinKeys(state.RollTypes, ",", true);
  criteria.PropertyClasses = JoinKeys(SelectByIncludedClasses(state), ",", true);
  criteria.Schools = JoinKeys(state.Schools, ",", true);
  if (state.ExemptionsEnabled) criteria.TaxExemptionIDs = JoinKeys(state.ExemptionIDs, ",", true);
  if (!state.HomesteadEnabled) return;
  // The numbers follow neither the alphabet nor the letters' order in the state's comment, so map
  // them one by one. Any other letter, and 0, leaves the field as it was.
  switch (state.HomesteadStatus) {
    case 'A': criteria.HomesteadStatus = 1; break;
    case 'I': criteria.HomesteadStatus = 2; break;
    case 'E': criteria.HomesteadStatus = 3; break;
    case 'P': criteria.HomesteadStatus = 4; break;
    default: break;
  }
}

// Boxes 0 and 2 checked give "SA"; none checked gives an empty text.
std::string SwampCodeText(const std::array<bool, 5>& checked) {
  std::string text;
  for (size_t i = 0; i < checked.size(); ++i)
    if (checked[i]) text += SwampLetters[i];
  return text;
}

// Looks for each letter anywhere in the text, case-sensitively and ignoring other characters. "PS"
// checks boxes 0 and 4, and SwampCodeText then writes them back as "SP".
std::array<bool, 5> SwampCodeBoxes(const std::string& text) {
  std::array<bool, 5> checked{};
  for (size_t i = 0; i < checked.size(); ++i) checked[i] = text.find(SwampLetters[i]) != std::string::npos;
  return checked;
}

std::array<std::string, 3> ValuesInstruction(bool showAllZeroLines) {
  const std::string first = "To include tax bill data for bills with $0.00 values only, enter -1 in the ";
  if (!showAllZeroLines) return {first, "beginning value and +1 in the ending value.", ""};
  return {first, "beginning value and +1 in the ending value.  Check the Print All",
          "Zero Lines check box on the Selection tab."};
}

// Text that passes the currency check may still fail to convert, so an exception gives 0 as well
// and callers need no handling of their own.
long long WholeDollars(const std::string& text) {
  if (!IsCurrencyString(text)) return 0;
  try {
    return StringtoCurr(text).Units();
  } catch (...) {
    return 0;
  }
}

// Amounts are normalised and acreages are passed on as typed: an empty amount becomes
// "BEGINCURRENTASSESSED=0", an empty acreage "BEGINACREAGE=". The amount lines are written even
// when AmountsEnabled is false.
void AddValuesLines(const TValuesState& state, TStringList& lines) {
  lines.Add("BEGINCURRENTASSESSED=" + std::to_string(WholeDollars(state.BeginAssessed)));
  lines.Add("ENDCURRENTASSESSED=" + std::to_string(WholeDollars(state.EndAssessed)));
  lines.Add("BEGINCURRENTTAXABLE=" + std::to_string(WholeDollars(state.BeginTaxable)));
  lines.Add("ENDCURRENTTAXABLE=" + std::to_string(WholeDollars(state.EndTaxable)));
  lines.Add("BEGINACREAGE=" + state.BeginAcreage);
  lines.Add("ENDACREAGE=" + state.EndAcreage);
  lines.Add("FRAMESWAMP=" + state.SwampCode);
  if (state.ValueChoiceShown) lines.Add(std::string("FILTER_GETMBOR=") + (state.Certified ? "Y" : "N"));
}

void AssignValuesCriteria(const TValuesState& state, TVNSTaxReportSearchCriteria& criteria) {
  criteria.UseValues = true;
  // With the amounts disabled, the four fields keep whatever the criteria held before the call.
  if (state.AmountsEnabled) {
    criteria.BeginAssessed = static_cast<int32_t>(WholeDollars(state.BeginAssessed));
    criteria.EndAssessed = static_cast<int32_t>(WholeDollars(state.EndAssessed));
    criteria.BeginTaxable = static_cast<int32_t>(WholeDollars(state.BeginTaxable));
    criteria.EndTaxable = static_cast<int32_t>(WholeDollars(state.EndTaxable));
  }
  // Empty or unreadable acreage counts as 0, and acreage is assigned whether or not the amounts
  // are enabled.
  auto acres = [](const std::string& text) {
    double value = 0;
    return TryParseFloat(Trim(text), value) ? value : 0.0;
  };
  criteria.BeginAcres = acres(state.BeginAcreage);
  criteria.EndAcres = acres(state.EndAcreage);
  criteria.SwampCode = state.SwampCode;
  // The criteria depend on the choice being enabled, whereas AddValuesLines depends on it being
  // shown.
  if (state.ValueChoiceEnabled) criteria.CertifiedValues = state.Certified;
}

// ActivityTypeCodeList compares whole captions, so a caption changed here must change wherever the
// page's lists get theirs. The table is built once and lives to the program's end, so the returned
// reference stays valid.
const std::vector<std::pair<std::string, std::string>>& ActivityTypeChoices() {
  static const std::vector<std::pair<std::string, std::string>> choices = {
      {"Appraisal Date", "APPRASIALDATE"},
      {"Re-assignment/Ownership Change", "NAME"},
      {"Name/Address Edit", "CONTACTS"},
      {"Parcel Description Changes", "LEGAL"},
      {"Parcel General Information Edits", "PARCEL"},
      {"Parcel Note Date", "PRCLNOTE"},
      {"Parcel Value Changes", "VALUE"},
      {"Sale Date", "PURCHASEDATE"},
      {"Split Date", "SPLITS"},
      {"Transfers", "TRANSFERS"}};
  return choices;
}

std::string ActivityTypeCodeList(const TActivityTypesState& state) {
  // Either date alone is enough, and only blankness is tested, not whether the text is a date.
  // Without dates, AllTypes falls back to the selected captions.
  const bool dated = !Trim(state.BeginDate).empty() || !Trim(state.EndDate).empty();
  const std::vector<std::string>& captions = dated && state.AllTypes ? state.ListedCaptions : state.SelectedCaptions;
  std::vector<std::string> codes;
  // The captions drive the outer loop, so the codes come in caption order: "Transfers", "Sale
  // Date" gives "TRANSFERS,PURCHASEDATE". A caption missing from the table adds no code.
  for (const std::string& caption : captions)
    for (const auto& [choice, code] : ActivityTypeChoices())
      if (choice == caption) codes.push_back(code);
  return JoinKeys(codes, ",", false);
}

void AddActivityTypesLines(const TActivityTypesState& state, TStringList& lines) {
  lines.Add("EDITDATETYPES=" + ActivityTypeCodeList(state));
  lines.Add(std::string("RBALLACTVTYPES=") + (state.AllTypes ? "Y" : "N"));
}

void AssignActivityTypesCriteria(const TActivityTypesState& state, TParcelSearchCriteria& criteria) {
  criteria.UseActivity = true;
  // Blank text and text that does not parse both become date 0, so the criteria cannot tell the
  // two apart.
  auto date = [](const std::string& text) {
    TDateTime value = 0;
    return !Trim(text).empty() && TryStrToDate(Trim(text), value) ? value : TDateTime(0);
  };
  criteria.BeginLastEditDate = date(state.BeginDate);
  criteria.EndLastEditDate = date(state.EndDate);
  criteria.ActivityCodes = ActivityTypeCodeList(state);
  criteria.User1 = state.User1;
  criteria.User2 = state.User2;
}
