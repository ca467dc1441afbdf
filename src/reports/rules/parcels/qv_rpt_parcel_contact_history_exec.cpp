/*
 * Sets up the contact history report: its procedure and parameters, the pages its filter dialog
 * shows, and the way from the dialog's criteria to the query and the header. AssignUnitProperties
 * has to run before SetParameters, which binds the fields it filled. The tax year is kept out at
 * each stage: hidden in the dialog, zeroed in the fields, cleared in the query and blank in the
 * header.
 */
#include "reports/rules/parcels/qv_rpt_parcel_contact_history_exec.h"

#include <stdexcept>

#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filter_options.h"

namespace {

// SetParameters binds these by name, in places with other capitals, as with filter_taxyear and
// Filter_TaxYear, so it relies on a name lookup that ignores case.
constexpr const char* ContactHistoryParameters =
    ":filter_taxyear, :BeginParcelNbr_In, :EndParcelNbr_In, :BeginOwnerName_In, :EndOwnerName_In, "
    ":BeginPropStreetNbr_In, :BeginPropDirection_In, :BeginPropStreetName_In, :EndPropStreetNbr_In, "
    ":EndPropDirection_In, :EndPropStreetName_In, :ParcelNbrList_In, :Filter_TaxUnit_List, :Filter_School_List, "
    ":Filter_Village_List, :categorylist_always_in, :categorylist_ifdiff_in, :namerange_catcode, "
    ":filter_lasteditdate_lower_in, :filter_lasteditdate_upper_in";

}  // namespace

TVNSQVRptParcelContactHistoryExec::TVNSQVRptParcelContactHistoryExec(const std::string& fileName)
    : TVNSQVRptCommonExec1(fileName) {
  SetProcedureName("JX_RPT_PARCELCONTACTHISTORY");
  SetColumnSelectList("*");
  SetParameterList(ContactHistoryParameters);
  RecordFilters = true;
}

void TVNSQVRptParcelContactHistoryExec::SetFilterOptions(TTaxReportFilterOptions& options) {
  options.ShowAuthorityTab = false;
  options.ShowZipCodeOrderBy = true;
  // Each item pairs the caption shown with the column to sort by, split at the equals sign.
  options.SortItems = TStringList{"Parcel Number=parcelnbr", "Name=labelline1", "Zip Code=zipcode"};
  options.ShowSkipBlankAddr = false;
  options.MailingLabels = true;
  options.HideTaxPeriod = true;
  options.HideTaxYear = true;
  options.ShowNotesTab = false;
  options.ShowTaxBillOptionsTab = false;
  options.ShowValuesTab = false;
  options.ShowSelectionTab = false;
  options.HideRowColumnPos = true;
  options.NameCategoryList = "OWNER&TBILL";
  options.ParcelReportMode = true;
  options.OwnerHistoryMode = true;
}

void TVNSQVRptParcelContactHistoryExec::AssignUnitProperties(const TStringList& criteria) {
  TaxYearValue = 0;
  TaxUnitList = criteria.Values("Filter_TaxUnitList");
  SchoolList = criteria.Values("Filter_SchoolList");
  VillageList = criteria.Values("Filter_VillageList");
  CategoryAlways = criteria.Values("Category_Always");
  CategoryIfDiff = criteria.Values("Category_IfDiff");
  // The dialog's last-edit dates serve as the activity dates here and are bound to the
  // filter_lasteditdate parameters.
  ActivityDateLower = criteria.Values("EDTBEGINLASTEDITDATE");
  ActivityDateUpper = criteria.Values("EDTENDLASTEDITDATE");
  OrderBy = GetOrderByIs();
  UIOrderBy = GetUIOrderByIs();
}

void TVNSQVRptParcelContactHistoryExec::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  // Has to follow the base call, so that a year bound there does not stay in the query.
  qrySQL().ParamByName("Filter_TaxYear").Clear();
  // A blank criterion leaves its parameter as the base call left it; other values go untrimmed.
  auto text = [this](const char* name, const std::string& value) {
    if (!Trim(value).empty()) qrySQL().ParamByName(name).SetString(value);
  };
  // Each date is bound by itself, so a range may be open at either end.
  auto date = [this](const char* name, const std::string& value) {
    if (const auto day = CriterionDate(name, value)) qrySQL().ParamByName(name).SetDate(*day);
  };
  // The names go as typed; the procedure compares them in any case.
  text("BeginOwnerName_In", BeginOwnerName);
  text("EndOwnerName_In", EndOwnerName);
  text("Filter_TaxUnit_List", TaxUnitList);
  text("Filter_School_List", SchoolList);
  text("Filter_Village_List", VillageList);
  text("categorylist_always_in", CategoryAlways);
  text("categorylist_ifdiff_in", CategoryIfDiff);
  date("filter_lasteditdate_lower_in", ActivityDateLower);
  date("filter_lasteditdate_upper_in", ActivityDateUpper);
}

// Trimmed for the header only; the query gets the list as it was entered.
std::string TVNSQVRptParcelContactHistoryExec::GetVillages() const { return Trim(VillageList); }

IPublishedProperties::TPropertyTexts TVNSQVRptParcelContactHistoryExec::PublishedProperties() const {
  // Builds the whole list itself and takes nothing from a base list. TaxYear stays in it as an
  // empty entry.
  return {{"TaxYear", ""},
          {"TaxPeriod", GetTaxperiod()},
          {"Parcel_Range", GetParcelRange()},
          {"Owner_Name_Range", GetOwnerNameRange()},
          {"TBill_Name_Range", GetTBillNameRange()},
          {"Property_Address_Range", GetPropertyAddressRange()},
          {"Tax_Units", GetTaxUnits()},
          {"Villages", GetVillages()}};
}
