/*
 * Prepares the renaissance-zone procedure and the texts that describe its filters.
 * AssignProperties builds the condition from the tax reports dialog and clears the zone choice.
 * AddSQL_StartTransaction then asks for the zones and extends that same condition, and
 * SetParameters binds the result, so the three have to run in this order. PublishedProperties
 * reads the criteria again, together with the zone choice, to word the filters for the printed
 * report.
 */
#include "reports/rules/parcels/qv_rpt_renzone_exec.h"

#include <stdexcept>

#include "foundation/services/database/abort_exception.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/activity_codes.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_utils.h"
#include "reports/rules/criteria/parcel_criteria.h"
#include "reports/rules/criteria/renzone_criteria.h"

namespace {

constexpr const char* ZoneAmountMask = "$##,###,##0";
constexpr const char* ZoneAcreageMask = "#0.0000";

}  // namespace

TVNSQVRptRenZoneExec::TVNSQVRptRenZoneExec(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
  SetProcedureName("qv_rpt_renzone_exec");
  SetParameterList(":CountOnlyYn, :WhereSQL, :TaxYear_In");
  RecordFilters = true;
}

// Starts a new selection: the condition is rebuilt from the criteria, which also removes zone
// conditions added to it earlier.
void TVNSQVRptRenZoneExec::AssignProperties(const TTaxReportFilterOptions& options) {
  OrderBy = RunCriteria.Values("ORDERBY");
  TaxYear = WholeNumberOr0(RunCriteria.Values("CBTAXYEAR"));
  // The year goes to the procedure on its own; the rows hold no tax period.
  TQVRptTaxReportSearchCriteria search = options.SearchCriteria;
  // Changes a local copy, so the dialog's own options keep their tax period and year.
  search.NoAlias = true;
  search.TaxPeriod.clear();
  search.TaxYear.clear();
  Condition = Trim(search.GetWhere(""));
  // Back to no zone list and both states, so an earlier choice does not show before the zone
  // dialog has answered.
  ZoneList.clear();
  Active = Inactive = true;
  PrintToPrinter = RunCriteria.Values("CKBTOPRINTER") == "TRUE";
}

// The zone choice is asked for here, after the base step and before SetParameters binds the
// condition.
void TVNSQVRptRenZoneExec::AddSQL_StartTransaction() {
  TVNSQVRptCommonExec1::AddSQL_StartTransaction();
  const auto& dialog = renzone::ZoneDialog();
  // The dialog is installed from outside; without one the run stops with a message instead of
  // going on without a zone choice.
  if (!dialog) throw std::runtime_error("Report printing is not available yet.");
  renzone::TZoneChoice choice;
  const bool ok = dialog(std::to_string(TaxYear), choice);
  // The answer is stored before the OK test, so the fields change on a cancel as well, but
  // Condition does not.
  ZoneList = choice.ZoneList;
  Active = choice.Active;
  Inactive = choice.Inactive;
  // A cancel ends the run by exception, since this method has no result to report it with.
  if (!ok) throw EAbort();
  Condition = renzone::WithZoneConditions(Condition, renzone::ZoneConditions(ZoneList, Active, Inactive, TaxYear));
}

void TVNSQVRptRenZoneExec::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  qrySQL().ParamByName("CountOnlyYn").SetString(CountOnly);
  qrySQL().ParamByName("WhereSQL").SetString(Condition);
  qrySQL().ParamByName("TaxYear_In").SetInteger(TaxYear);
}

// With the list "12, 14" and the any flag at "Y" the text is "Any - 12, 14"; a blank list gives no
// text, whatever the flags say.
std::string TVNSQVRptRenZoneExec::GetDistricts() const {
  std::string text = Criterion("Filter_DistrictsList");
  if (Trim(text).empty()) return {};
  if (Criterion("Filter_Districts_AnyYN") == "Y") text = "Any - " + text;
  if (Criterion("Filter_Districts_AllYN") == "Y") text = "All - " + text;
  return text;
}

// A single village wins over the list.
std::string TVNSQVRptRenZoneExec::GetVillages() const {
  const std::string village = Trim(Criterion("Filter_Village"));
  return village.empty() ? Trim(Criterion("Filter_VillageList")) : village;
}

// The class list counts unless all classes were chosen. Without a usable list, the text tells
// whether retired classes were excluded, and is empty if they were not.
std::string TVNSQVRptRenZoneExec::GetPropertyClasses() const {
  const std::string classes = Criterion("Filter_ClassesList");
  if (Criterion("RBALLCLASSES") != "Y" && !Trim(classes).empty()) return classes;
  return Criterion("CKEXCLUDERETIRED") == "TRUE" ? "Exclude Retired Classes" : "";
}

// The list wins over the single school here, the reverse of GetVillages, and it is tested
// untrimmed.
std::string TVNSQVRptRenZoneExec::GetSchoolDistricts() const {
  const std::string list = Criterion("Filter_SchoolList");
  return list.empty() ? Criterion("Filter_School") : list;
}

std::string TVNSQVRptRenZoneExec::GetExemptionPercent() const {
  return ExemptionStatusText(Criterion("Filter_HomesteadStatus"));
}

// The types are shown only when the all-types choice is exactly "N"; a missing criterion counts as
// all types and gives no text.
std::string TVNSQVRptRenZoneExec::GetActivityTypes() const {
  return Criterion("RBALLACTVTYPES") == "N" ? Trim(Criterion("EDITDATETYPES")) : std::string();
}

// ANN and BOB give "ANN or BOB". Blankness is judged on the trimmed text, but the names are shown
// as typed.
std::string TVNSQVRptRenZoneExec::GetUserNames() const {
  std::string text = Trim(Criterion("EDTUSER1")).empty() ? "" : Criterion("EDTUSER1");
  if (!Trim(Criterion("EDTUSER2")).empty()) text += " or " + Criterion("EDTUSER2");
  return text;
}

IPublishedProperties::TPropertyTexts TVNSQVRptRenZoneExec::PublishedProperties() const {
  // Both limits go through NumberOr0 before formatting, so GetRange receives numbers and not the
  // typed texts.
  const auto amountRange = [this](const char* begin, const char* end) {
    return TQorReportFilters::GetRange(ZoneAmountMask, NumberOr0(Criterion(begin)), NumberOr0(Criterion(end)));
  };
  TPropertyTexts texts = TVNSQVRptCommonExec1::PublishedProperties();
  // Active and InActive read "Yes" only when exactly one of the two states was chosen; with both
  // or neither chosen, both stay empty because the choice narrows nothing.
  const TPropertyTexts own = {
      {"Tax_Units", Criterion("Filter_TaxUnitList")},
      {"Districts", GetDistricts()},
      {"Villages", GetVillages()},
      {"Property_Types", Criterion("Filter_PropTypeList2")},
      {"Roll_Types", Criterion("Filter_RollTypes")},
      {"Property_Classes", GetPropertyClasses()},
      {"School_Districts", GetSchoolDistricts()},
      {"Tax_Exemptions", Criterion("TAXEXEMPTIONS")},
      {"Exemption_Percent", GetExemptionPercent()},
      {"Current_Assessed_Range", amountRange("BEGINCURRENTASSESSED", "ENDCURRENTASSESSED")},
      {"Current_Taxable_Range", amountRange("BEGINCURRENTTAXABLE", "ENDCURRENTTAXABLE")},
      {"Acreage_Range", TQorReportFilters::GetRange(ZoneAcreageMask, NumberOr0(Criterion("BEGINACREAGE")),
                                                    NumberOr0(Criterion("ENDACREAGE")))},
      {"Swamp_Exemption", Criterion("FRAMESWAMP")},
      {"Activity_Date_Range",
       TQorReportFilters::GetRange(Criterion("EDTBEGINLASTEDITDATE"), Criterion("EDTENDLASTEDITDATE"))},
      {"Activity_Types", GetActivityTypes()},
      {"User_Names", GetUserNames()},
      {"RenZones", renzone::ZoneListText(ZoneList)},
      {"Active", Active && !Inactive ? "Yes" : ""},
      {"InActive", Inactive && !Active ? "Yes" : ""}};
  // Appended after the base class's texts, not merged with them: an entry whose name the base
  // already uses would appear twice.
  texts.insert(texts.end(), own.begin(), own.end());
  return texts;
}
