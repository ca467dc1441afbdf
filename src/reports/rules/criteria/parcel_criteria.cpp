/*
 * Copies the NAME=VALUE criteria of the tax reports dialog into fields and derives from them the
 * texts printed as a report's filter description. ReadParcelCriteria and ReadExemptionCriteria
 * fill separate groups of fields and have to run before ParcelCriteriaTexts, which gathers the
 * results of the getters under their property names. The getters compute from the fields on each
 * call and store nothing, so a changed field shows in the next text. CriterionDate stands apart
 * from the class and checks a typed date before it is used.
 */
#include "reports/rules/criteria/parcel_criteria.h"

#include <stdexcept>

#include "ground/values/date_texts.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/activity_codes.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_utils.h"
#include "taxrules/rules/levies/cached_taxes_exemptions.h"

namespace {

// Assessed and taxable bounds print as whole dollars, acreage with two decimals.
constexpr const char* ParcelAmountMask = "$##,###,##0";
constexpr const char* ParcelAcreageMask = "##,###,##0.00";

}  // namespace

void TParcelCriteria::ReadParcelCriteria(const TStringList& criteria) {
  auto read = [&criteria](const char* name) { return criteria.Values(name); };
  // The dialog writes one chosen code without "List".
  auto codes = [&read](const char* list, const char* single) {
    // A list that is not blank wins over the single code. With "Filter_TaxUnitList" blank and
    // "Filter_TaxUnit" holding " 05 ", the result is "05".
    const std::string listed = read(list);
    return Trim(listed).empty() ? Trim(read(single)) : listed;
  };
  TaxUnitList = codes("Filter_TaxUnitList", "Filter_TaxUnit");
  VillageList = codes("Filter_VillageList", "Filter_Village");
  SchoolList = read("Filter_SchoolList");
  ClassesList = read("Filter_ClassesList");
  PropTypeList = read("Filter_PropTypeList");
  RollTypes = read("Filter_RollTypes");
  DistrictsList = read("Filter_DistrictsList");
  DistrictsAnyYN = read("Filter_Districts_AnyYN");
  DistrictsAllYN = read("Filter_Districts_AllYN");
  SplitDateLower = read("EDTBEGINDATEOFSPLIT");
  SplitDateUpper = read("EDTENDDATEOFSPLIT");
  TransferDateLower = read("EDTBEGINTRANSFERDATE");
  TransferDateUpper = read("EDTENDTRANSFERDATE");
  AssessedLower = WholeNumberOr0(read("BEGINCURRENTASSESSED"));
  AssessedUpper = WholeNumberOr0(read("ENDCURRENTASSESSED"));
  TaxableLower = WholeNumberOr0(read("BEGINCURRENTTAXABLE"));
  TaxableUpper = WholeNumberOr0(read("ENDCURRENTTAXABLE"));
  AcresLower = NumberOr0(read("BEGINACREAGE"));
  AcresUpper = NumberOr0(read("ENDACREAGE"));
  UserName1 = read("EDTUSER1");
  UserName2 = read("EDTUSER2");
  LastEditDateLower = read("EDTBEGINLASTEDITDATE");
  LastEditDateUpper = read("EDTENDLASTEDITDATE");
  LastEditDateTypes = read("EDITDATETYPES");
  // The captions describe this run's criteria: nothing of an earlier run stays.
  ExcludeRetired = read("CKEXCLUDERETIRED") == "TRUE" ? "TRUE" : "";
  ExcludeBLLLHI = read("CKBBLLS") == "TRUE" ? "TRUE" : "";
  AllClasses = read("RBALLCLASSES");
  // Only an explicit "N" means selected types; criteria without this line count as all types.
  AllActivityTypes = read("RBALLACTVTYPES") != "N";
}

// Apart from ReadParcelCriteria, so a report that prints the exemption and swamp texts needs both
// calls; otherwise these fields keep what they held before.
void TParcelCriteria::ReadExemptionCriteria(const TStringList& criteria) {
  HomesteadStatus = criteria.Values("Filter_HomesteadStatus");
  TaxExemptionIDList = criteria.Values("Filter_TaxExemptionID_List");
  SwampCode = criteria.Values("FRAMESWAMP");
  ExemptionStatus = HomesteadStatus;
}

std::string ExemptionStatusText(const std::string& status) {
  if (status == "A") return "1-100 %";
  if (status == "I") return "Full";
  if (status == "E") return "0 %";
  if (status == "P") return "Partial";
  return {};
}

std::string ValuesText(const std::string& getMbor) {
  if (getMbor == "Y") return "Certified Value for Tax Year";
  if (getMbor == "N") return "Current/Final Value for Tax Year";
  return {};
}

// No value and the day 0 stay distinct through the optional, so a caller can leave out the
// condition for a blank criterion. The message quotes the text as typed, with its blanks.
std::optional<TDateTime> CriterionDate(const char* name, const std::string& value) {
  if (Trim(value).empty()) return std::nullopt;
  TDateTime day = 0;
  if (!TryStrToDate(Trim(value), day))
    throw std::invalid_argument(std::string(name) + " is not a date: \"" + value + "\"");
  return day;
}

// The any and all switches only add a prefix to a list that is present: "12,14" with the any
// switch at "Y" gives "Any - 12,14", and a blank list gives nothing whatever the switches say.
std::string TParcelCriteria::GetDistricts() const {
  if (Trim(DistrictsList).empty()) return {};
  std::string text = DistrictsList;
  if (DistrictsAnyYN == "Y") text = "Any - " + text;
  if (DistrictsAllYN == "Y") text = "All - " + text;
  return text;
}

// A class list is shown unless AllClasses is "Y", and it hides the two exclusions. They are
// described only when no list is printed, for example "Exclude Retired Classes" when just that box
// was "TRUE".
std::string TParcelCriteria::GetPropertyClasses() const {
  if (AllClasses != "Y" && !Trim(ClassesList).empty()) return ClassesList;
  const bool retired = ExcludeRetired == "TRUE";
  const bool bllLhi = ExcludeBLLLHI == "TRUE";
  if (retired && bllLhi) return "Exclude Retired, BLL & LHI Classes";
  if (retired) return "Exclude Retired Classes";
  if (bllLhi) return "Exclude BLL & LHIs";
  return {};
}

std::string TParcelCriteria::GetCurrentAssessedRange() const {
  return TQorReportFilters::GetRange(ParcelAmountMask, AssessedLower, AssessedUpper);
}

std::string TParcelCriteria::GetCurrentTaxableRange() const {
  return TQorReportFilters::GetRange(ParcelAmountMask, TaxableLower, TaxableUpper);
}

std::string TParcelCriteria::GetAcreageRange() const {
  return TQorReportFilters::GetRange(ParcelAcreageMask, AcresLower, AcresUpper);
}

std::string TParcelCriteria::GetActivityDateRange() const {
  return TQorReportFilters::GetRange(LastEditDateLower, LastEditDateUpper);
}

// Has to test the switch and not the list: for all types with a date, EDITDATETYPES carries every
// listed code, which would otherwise be spelled out one by one.
std::string TParcelCriteria::GetActivityTypes() const {
  return AllActivityTypes ? std::string() : ActivityCodesToEnglish(LastEditDateTypes);
}

// Blank names leave no stray " or ": "U1" and "U2" give "U1 or U2", while "U2" alone gives "U2".
std::string TParcelCriteria::GetUserNames() const {
  std::string text;
  for (const std::string* user : {&UserName1, &UserName2}) {
    if (Trim(*user).empty()) continue;
    if (!text.empty()) text += " or ";
    text += *user;
  }
  return text;
}

// The criteria hold exemption IDs, but the reader needs their codes, so each ID is looked up in
// the cached exemptions. The order of the list is kept and repeated IDs are printed again.
std::string TParcelCriteria::GetTaxExemptions() const {
  if (Trim(TaxExemptionIDList).empty()) return {};
  std::string codes;
  for (const std::string& item : CriteriaListKeys(TaxExemptionIDList, ',')) {
    if (!codes.empty()) codes += ",";
    codes += gCachedTaxesExemptions().TaxExemptionIDToCode(WholeNumberOr0(item));
  }
  return codes;
}

std::string TParcelCriteria::GetExemptionPercent() const { return ExemptionStatusText(ExemptionStatus); }

// Each name is present even when its text is empty, so the set of properties does not depend on
// the criteria. getMbor comes from the caller because no field holds it. The split and transfer
// dates are read into fields but get no text here.
IPublishedProperties::TPropertyTexts TParcelCriteria::ParcelCriteriaTexts(const std::string& getMbor) const {
  return {{"Tax_Units", TaxUnitList},
          {"Districts", GetDistricts()},
          {"Villages", Trim(VillageList)},
          {"Property_Types", Trim(PropTypeList)},
          {"Roll_Types", Trim(RollTypes)},
          {"Property_Classes", GetPropertyClasses()},
          {"School_Districts", Trim(SchoolList)},
          {"Tax_Exemptions", GetTaxExemptions()},
          {"Exemption_Percent", GetExemptionPercent()},
          {"Current_Assessed_Range", GetCurrentAssessedRange()},
          {"Current_Taxable_Range", GetCurrentTaxableRange()},
          {"Acreage_Range", GetAcreageRange()},
          {"Swamp_Exemption", Trim(SwampCode)},
          {"Values", ValuesText(getMbor)},
          {"Activity_Date_Range", GetActivityDateRange()},
          {"Activity_Types", GetActivityTypes()},
          {"User_Names", GetUserNames()}};
}
