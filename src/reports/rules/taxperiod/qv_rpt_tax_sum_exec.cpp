/*
 * Common ground of the tax bill reports: it reads the dialog's criteria into fields, turns them
 * into the procedure's parameters and gives them back as texts for the report header.
 * SetParameters is the centre, and it first derives the data switches from the column list and the
 * sort order, because both are taken from the current settings on each run. A criterion left blank
 * or 0 is not set here at all. The record count uses the same path with CountOnly switched to Y
 * for its duration.
 */
#include "reports/rules/taxperiod/qv_rpt_tax_sum_exec.h"

#include <cstdint>

#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/report_filter_options.h"

namespace {

// Every name that SetParameters fills needs its marker here. The text ends without a comma because
// derived reports append theirs with a leading one.
constexpr const char* TaxSumParameterList =
    ":TaxPeriod_In, :BeginParcelNbr_In, :EndParcelNbr_In, :BeginOwnerName_In, :EndOwnerName_In, "
    ":BeginPropStreetNbr_In, :BeginPropDirection_In, :BeginPropStreetName_In, :EndPropStreetNbr_In, "
    ":EndPropDirection_In, :EndPropStreetName_In, :SplitDate_Lower, :SplitDate_Upper, :ParcelNbrList_In, "
    ":Filter_TaxUnit_List, :Filter_Village_List, :Filter_DistrictsList, :Filter_Districts_AnyYN, "
    ":Filter_Districts_AllYN, :Filter_LastEditDate_Lower_In, :Filter_LastEditDate_Upper_In, "
    ":filter_lasteditdatetype_in, :Filter_UserName1, :Filter_UserName2, :Filter_Schools_List, "
    ":Filter_PropType_List, :Filter_Classes_List, :Filter_RollTypes, :Filter_Taxable_Lower, :Filter_Taxable_Upper, "
    ":Filter_assessed_lower, :filter_assessed_upper, :Filter_TransferDate_Lower, :Filter_TransferDate_Upper, "
    ":Filter_DescribedAcres_Lower, :Filter_DescribedAcres_Upper, :Filter_DeferredYN, :Filter_PaymentStatus, "
    ":Filter_TBill_ChangedOnlyYN, :Filter_TBill_ZeroLevyYN, :Filter_TBill_TaxAdviceYN, :Filter_TIFACode, "
    ":CountOnlyYN, :TableXLates, :DoDetailTotalsYN, :gettbilladdrnames, :getmailinglabeldata, "
    ":NameRange_CatCode, :nametypetoget_in";

// The amount columns whose presence asks the procedure for the bill's totals.
const char* const DetailTotalColumns[] = {
    "levy_current",          "levy_original",          "levy_settlement",          "paid_current",
    "paid_settlement",       "interest_current",       "interest_settlement",      "penalty_current",
    "penalty_settlement",    "due_settlement",         "due_current",              "paid_postsettlement",
    "basetax_settlement",    "adminfee_current",       "adminfee_original",        "adminfee_settlement",
    "adminfeepaid_current",  "adminfeepaid_settlement", "homesteadsaving_settlement",
    "taxwithoutadminfee_current", "taxwithoutadminfee_settlement", "paidwithoutadminfee_current",
    "paidwithoutadminfee_settlement"};

// A plain search for part of a text, in exact letter case: the list has to be in lower case to
// match, and a longer column name that contains one of the names matches too.
bool Holds(const std::string& list, std::initializer_list<const char*> names) {
  for (const char* name : names)
    if (list.find(name) != std::string::npos) return true;
  return false;
}

// Anything but a capital Y gives an empty text, so an unset switch prints nothing instead of No.
std::string YesWhenY(const std::string& flag) { return flag == "Y" ? "Yes" : ""; }

}  // namespace

TVNSQVRptTaxSumExec::TVNSQVRptTaxSumExec(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
  SetProcedureName("JX_RPT_TAXSUM_EXEC");
  SetColumnSelectList("*");
  CountSelect = "taxbillcount";
  SetParameterList(TaxSumParameterList);
  RecordFilters = true;
}

// Changes the caller's options before the filter dialog uses them: the tax year is hidden because
// these reports never filter by it.
void TVNSQVRptTaxSumExec::AssignFilterFormProps(TTaxReportFilterOptions& options) {
  options.ParcelReportMode = false;
  options.HideTaxYear = true;
  // The option word is found in any letter case, anywhere in the options text.
  options.ShowBLLLHIs = UpperCase(RefilterOptions).find("SHOWBLLLHIS") != std::string::npos;
}

void TVNSQVRptTaxSumExec::AssignUnitProperties(const TStringList& criteria, const TTaxReportFilterOptions&) {
  // The value year is never a criterion of this family.
  TaxYearValue = 0;
  ReadParcelCriteria(criteria);
  auto read = [&criteria](const char* name) { return criteria.Values(name); };
  // These are assigned on each call, so a filter from an earlier choice does not linger.
  TIFACode = read("Filter_TIFACode");
  Deferred = read("DEFERONLY");
  PaymentStatus = read("Filter_PaymentStatus");
  ChangedOnly = read("CHANGEDONLY");
  ExcludeZeroLevy = read("EXCLUDELEVY");
  TaxBillAdvice = read("TBILLADVICE");
}

// Decides which costly extras the procedure should deliver, going by the columns wanted. A list of
// "taxbillid, levy_current" turns on the detail totals and leaves the bill names off.
void TVNSQVRptTaxSumExec::CheckColumnSelectList() {
  GetTBillAddrNames = "N";
  DoDetailTotals = "N";
  // All columns means all extras, and no single name needs to be looked for.
  if (Trim(ColumnSelectList) == "*") {
    GetTBillAddrNames = DoDetailTotals = GetMailingLabelData = "Y";
    return;
  }
  const std::string& list = ColumnSelectList;
  // Mailing lines need the bill's address names as well, so both switches go on together.
  if (Holds(list, {"mailingaddress1", "mailingaddress2", "mailingaddress3", "mailingaddress4", "mailingzipcode"}))
    GetMailingLabelData = GetTBillAddrNames = "Y";
  if (Holds(list, {"tbillsortname", "propertyaddress", "propsortaddr"})) GetTBillAddrNames = "Y";
  for (const char* column : DetailTotalColumns)
    if (list.find(column) != std::string::npos) DoDetailTotals = "Y";
}

// Builds both orders anew on each call. A derived report that puts a column in front of OrderBy
// after SetParameters relies on this, or the column would be repeated with each run.
void TVNSQVRptTaxSumExec::SetOrderBy() {
  OrderBy = GetOrderByIs();
  UIOrderBy = GetUIOrderByIs();
}

void TVNSQVRptTaxSumExec::SetParameters() {
  TVNSQVRptCommonExec1::SetParameters();
  // Has to come before the switches are sent at the end of this method, or they would describe the
  // column list of the previous run.
  CheckColumnSelectList();
  SetOrderBy();
  // Trimming is only for the test; the value itself is sent as it stands. A switch holding N is
  // not blank and is therefore sent.
  auto text = [this](const char* name, const std::string& value) {
    if (!Trim(value).empty()) qrySQL().ParamByName(name).SetString(value);
  };
  // 0 stands for no limit, so a limit of exactly 0 is left unset like a missing one.
  auto whole = [this](const char* name, int value) {
    if (value != 0) qrySQL().ParamByName(name).SetInteger(value);
  };
  // Sent as text in general number format, so an acreage of 2.5 goes out as a text and not as a
  // floating-point parameter.
  auto number = [this](const char* name, double value) {
    if (value != 0) qrySQL().ParamByName(name).SetString(FormatGeneralFloat(value));
  };
  auto date = [this](const char* name, const std::string& value) {
    if (Trim(value).empty()) return;
    TDateTime day = 0;
    // An unreadable date stops the report with a message naming the parameter, since leaving it
    // out would silently widen the selection. Entering "abc" fails here, while a blank date just
    // means no limit.
    if (!TryStrToDate(Trim(value), day))
      throw ETaxBillCriterion(std::string(name) + " is not a date: \"" + value + "\"");
    qrySQL().ParamByName(name).SetDate(day);
  };
  text("Filter_TIFACode", TIFACode);
  text("Filter_TaxUnit_List", TaxUnitList);
  text("Filter_Schools_List", SchoolList);
  text("Filter_Village_List", VillageList);
  text("Filter_RollTypes", RollTypes);
  text("Filter_Classes_List", ClassesList);
  text("Filter_PropType_List", PropTypeList);
  text("Filter_DistrictsList", DistrictsList);
  text("Filter_Districts_AnyYN", DistrictsAnyYN);
  text("Filter_Districts_AllYN", DistrictsAllYN);
  date("SplitDate_Lower", SplitDateLower);
  date("SplitDate_Upper", SplitDateUpper);
  date("Filter_TransferDate_Lower", TransferDateLower);
  date("Filter_TransferDate_Upper", TransferDateUpper);
  whole("Filter_Assessed_Lower", AssessedLower);
  whole("Filter_Assessed_Upper", AssessedUpper);
  whole("Filter_Taxable_Lower", TaxableLower);
  whole("Filter_Taxable_Upper", TaxableUpper);
  number("Filter_DescribedAcres_Lower", AcresLower);
  number("Filter_DescribedAcres_Upper", AcresUpper);
  text("Filter_UserName1", UserName1);
  text("Filter_UserName2", UserName2);
  date("Filter_LastEditDate_Lower_In", LastEditDateLower);
  date("Filter_LastEditDate_Upper_In", LastEditDateUpper);
  text("Filter_LastEditDateType_In", LastEditDateTypes);
  text("Filter_DeferredYN", Deferred);
  text("Filter_PaymentStatus", PaymentStatus);
  text("Filter_TBill_ChangedOnlyYN", ChangedOnly);
  text("Filter_TBill_ZeroLevyYN", ExcludeZeroLevy);
  text("Filter_TBill_TaxAdviceYN", TaxBillAdvice);
  // Normally N; GetReportRecordCount sets it to Y while it counts.
  text("CountOnlyYN", CountOnly);
  text("TableXLates", TableXLates);
  // This and the two switches below were settled by CheckColumnSelectList earlier in this call.
  text("DoDetailTotalsYN", DoDetailTotals);
  text("gettbilladdrnames", GetTBillAddrNames);
  text("getmailinglabeldata", GetMailingLabelData);
}

// Lets the procedure count instead of listing, by means of the CountOnly switch that SetParameters
// sends.
int TVNSQVRptTaxSumExec::GetReportRecordCount() {
  CountOnly = "Y";
  int count = 0;
  try {
    count = TVNSQVRptCommonExec1::GetReportRecordCount();
  } catch (...) {
    // Put back on failure too; otherwise the next real run of this object would still ask only for
    // a count.
    CountOnly = "N";
    throw;
  }
  CountOnly = "N";
  return count;
}

// The lists are shown as the codes chosen, without looking up names; an empty text means no filter
// was set.
std::string TVNSQVRptTaxSumExec::GetVillages() const { return Trim(VillageList); }
std::string TVNSQVRptTaxSumExec::GetPropertyTypes() const { return Trim(PropTypeList); }
std::string TVNSQVRptTaxSumExec::GetRollTypes() const { return Trim(RollTypes); }
std::string TVNSQVRptTaxSumExec::GetSchoolDistricts() const { return Trim(SchoolList); }

std::string TVNSQVRptTaxSumExec::GetChangedBillsOnly() const { return YesWhenY(ChangedOnly); }
std::string TVNSQVRptTaxSumExec::GetExcludeZeroBills() const { return YesWhenY(ExcludeZeroLevy); }
std::string TVNSQVRptTaxSumExec::GetTaxBillAdvice() const { return YesWhenY(TaxBillAdvice); }

// Unlike the other switches this one has three states: Y gives Yes, N gives No, and anything else
// an empty text for no choice.
std::string TVNSQVRptTaxSumExec::GetDeferred() const {
  if (Deferred == "Y") return "Yes";
  if (Deferred == "N") return "No";
  return {};
}

// A code outside these three gives an empty text, so a new status has to be added here to appear
// in the header.
std::string TVNSQVRptTaxSumExec::GetPaymentStatus() const {
  if (PaymentStatus == "P") return "Paid";
  if (PaymentStatus == "U") return "Unpaid";
  if (PaymentStatus == "R") return "Partial";
  return {};
}

// Gives each criterion as a pair of name and text. Unset criteria stay in the list with an empty
// text, and TaxYear is always empty because AssignUnitProperties sets the year to 0.
IPublishedProperties::TPropertyTexts TVNSQVRptTaxSumExec::PublishedProperties() const {
  return {{"TaxYear", ""},
          {"TaxPeriod", GetTaxperiod()},
          {"Parcel_Range", GetParcelRange()},
          {"Owner_Name_Range", GetOwnerNameRange()},
          {"TBill_Name_Range", GetTBillNameRange()},
          {"Property_Address_Range", GetPropertyAddressRange()},
          {"Tax_Units", GetTaxUnits()},
          {"Districts", GetDistricts()},
          {"Villages", GetVillages()},
          {"Property_Types", GetPropertyTypes()},
          {"Roll_Types", GetRollTypes()},
          {"School_Districts", GetSchoolDistricts()},
          {"Property_Classes", GetPropertyClasses()},
          {"Changed_Bills_Only", GetChangedBillsOnly()},
          {"Exclude_Zero_Levy_Bills", GetExcludeZeroBills()},
          {"Print_Tax_Bill_Advice_Only", GetTaxBillAdvice()},
          {"Deferred", GetDeferred()},
          {"Payment_Status", GetPaymentStatus()},
          {"Current_Assessed_Range", GetCurrentAssessedRange()},
          {"Current_Taxable_Range", GetCurrentTaxableRange()},
          {"Acreage_Range", GetAcreageRange()},
          {"Activity_Date_Range", GetActivityDateRange()},
          {"Activity_Types", GetActivityTypes()},
          {"User_Names", GetUserNames()}};
}

