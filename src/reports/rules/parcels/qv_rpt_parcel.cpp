/*
 * Carries the parcel criteria of the filter dialog to the procedure's parameters and to the header
 * texts. AssignUnitProperties reads the criteria into fields, which SetParameters binds to the
 * query and which AddRangesData and PublishedProperties describe, so it has to run before them.
 * Blank and zero criteria are mostly not bound at all, which leaves the parameter as the base
 * class set it.
 */
#include "reports/rules/parcels/qv_rpt_parcel.h"

#include <cstdint>
#include <stdexcept>

#include "data/dictionary/domains.h"
#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "data/models/views/view_taxunits.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/rules/report_filters.h"
#include "reports/rules/parcels/parcel_proc_parameters.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

TVNSQVRptParcel::TVNSQVRptParcel(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
  SetParameterList(ParcelProcParameters);
  // Zero stands for no year: SetParameters then leaves Filter_TaxYear unbound.
  TaxYearValue = 0;
  GetMbor = "Y";
}

void TVNSQVRptParcel::AssignFilterFormProps(TTaxReportFilterOptions& options) {
  options.ParcelReportMode = true;
  options.ShowResQualAg = true;
}

void TVNSQVRptParcel::AssignUnitProperties(const TStringList& criteria) {
  ReadParcelCriteria(criteria);
  ReadExemptionCriteria(criteria);
  TableXlates = criteria.Values("TABLEXLATES");
  OrderBy = GetOrderByIs();
  UIOrderBy = GetUIOrderByIs();
}

void TVNSQVRptParcel::AddRangesData() {
  TVNSQVRptCommonExec1::AddRangesData();
  // One unit is named in the header by its description; an unknown unit
  // leaves the header's text as it is.
  const std::string unit = Trim(TaxUnitList);
  // Only a single unit has one description to show. A blank list, a list with a comma such as
  // "A,B", or a ranges table without a row to edit ends the work here.
  if (unit.empty() || unit.find(',') != std::string::npos || RangesTable.size() == 0) return;
  TStorage* storage = Storage();
  // A text longer than the unit code's width cannot be a key, so it is not looked up.
  if (!storage || unit.size() > static_cast<size_t>(TSystaxunitcodeDomain_Width)) return;
  // The description is cut to 200 characters before it goes into the row.
  if (const TCustomViewTaxunit* found = storage->TViewTaxunits_ByPK(unit))
    RangesTable.edit(0).set("TaxUnit", report::Value::Text(found->GetUidescription().substr(0, 200))).post();
}

void TVNSQVRptParcel::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  // Blanks alone count as not filled in, but a value that passes the test is bound as typed, with
  // its outer blanks.
  auto text = [this](const char* name, const std::string& value) {
    if (!Trim(value).empty()) qrySQL().ParamByName(name).SetString(value);
  };
  // Zero means not filled in, so a limit of exactly 0 is the same as no limit.
  auto whole = [this](const char* name, int value) {
    if (value != 0) qrySQL().ParamByName(name).SetInteger(value);
  };
  // Bound as text made by FormatGeneralFloat, not as a floating-point parameter. Zero is again
  // left out.
  auto number = [this](const char* name, double value) {
    if (value != 0) qrySQL().ParamByName(name).SetString(FormatGeneralFloat(value));
  };
  // A date that is no date stops the run before the query.
  auto date = [this](const char* name, const std::string& value) {
    // When CriterionDate returns no day, the parameter is left alone, so a lower or an upper date
    // can stand by itself.
    if (const auto day = CriterionDate(name, value)) qrySQL().ParamByName(name).SetDate(*day);
  };
  text("GetNames_In", GetNames);
  date("SplitDate_Lower", SplitDateLower);
  date("SplitDate_Upper", SplitDateUpper);
  text("Filter_TaxUnit_List", TaxUnitList);
  text("Filter_Village_List", VillageList);
  text("Filter_DistrictsList", DistrictsList);
  text("Filter_Districts_AnyYN", DistrictsAnyYN);
  text("Filter_Districts_AllYN", DistrictsAllYN);
  date("Filter_LastEditDate_Lower_in", LastEditDateLower);
  date("Filter_LastEditDate_Upper_In", LastEditDateUpper);
  text("Filter_LastEditDateType_In", LastEditDateTypes);
  text("Filter_Username1", UserName1);
  text("Filter_Username2", UserName2);
  whole("Filter_TaxYear", TaxYearValue);
  text("Filter_GetMbor", GetMbor);
  text("Filter_School_List", SchoolList);
  text("Filter_PropType_List", PropTypeList);
  text("Filter_ClassesList", ClassesList);
  text("Filter_RollTypes", RollTypes);
  text("Filter_HomesteadStatus", HomesteadStatus);
  text("Filter_TaxExemptionID_List", TaxExemptionIDList);
  whole("Filter_Taxable_Lower", TaxableLower);
  whole("Filter_Taxable_Upper", TaxableUpper);
  whole("Filter_Assessed_Lower", AssessedLower);
  whole("Filter_Assessed_Upper", AssessedUpper);
  date("Filter_TransferDate_Lower", TransferDateLower);
  date("Filter_TransferDate_Upper", TransferDateUpper);
  number("Filter_DescribedAcres_Lower", AcresLower);
  number("Filter_DescribedAcres_Upper", AcresUpper);
  // This and the next two test for an empty string without trimming, so a value of blanks alone
  // would be bound. PriorYearOnly starts as "N" and is therefore sent unless it has been emptied.
  if (!TableXlates.empty()) qrySQL().ParamByName("TableXlates").SetString(LowerCase(TableXlates));
  if (!SwampCode.empty()) qrySQL().ParamByName("Filter_SwampCode").SetString(SwampCode);
  if (!PriorYearOnly.empty()) qrySQL().ParamByName("Filter_PriorYearOnly").SetString(PriorYearOnly);
}

std::string TVNSQVRptParcel::GetValues() const { return ValuesText(GetMbor); }

IPublishedProperties::TPropertyTexts TVNSQVRptParcel::PublishedProperties() const {
  TPropertyTexts texts = {{"TaxYear", GetTaxYear()},
                          {"TaxPeriod", GetTaxperiod()},
                          {"Parcel_Range", GetParcelRange()},
                          {"Owner_Name_Range", GetOwnerNameRange()},
                          {"TBill_Name_Range", GetTBillNameRange()},
                          {"Property_Address_Range", GetPropertyAddressRange()}};
  const TPropertyTexts parcel = ParcelCriteriaTexts(GetMbor);
  // The six general texts stay in front and the parcel criteria follow. Derived reports append to
  // this list or look entries up by name.
  texts.insert(texts.end(), parcel.begin(), parcel.end());
  return texts;
}
