/*
 * Runs the tax bill report through a procedure that also returns label lines per name. The
 * constructor swaps in that procedure and extends the bill's parameter list, AssignUnitProperties
 * stores the mailing-label criteria, and SetParameters later binds them, so the criteria must be
 * assigned before the run. After the fetch, ExecuteProcedure may drop repeated addresses from the
 * main rows.
 */
#include "reports/rules/taxbills/qv_rpt_tax_bill_with_names_exec.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_utils.h"
#include "reports/rules/names/duplicate_addresses.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

constexpr const char* NamesProcedure = "QV_RPT_TAXBILL_WITHNAMES_EXEC";
constexpr const char* NameParameters =
    ", :Force_Name_In, :CategoryList_Always_In, :CategoryList_IfDiff_In, :GetParcelNames_In, :ColumnToStartAt_In, "
    ":filter_printblankaddryn ";
// Starts with a comma because it is appended to an order that is already filled.
constexpr const char* NameOrder = ", CategoryOrder, LabelLastName, LabelFirstName, LabelMiddleName";

}  // namespace

TVNSQVRptTaxBillWithNamesExec::TVNSQVRptTaxBillWithNamesExec(const std::string& fileName)
    : TVNSQVRptTaxBillExec(fileName) {
  SetProcedureName(NamesProcedure);
  CountProcedureName = NamesProcedure;
  CountSelect = "count(*)";
  // Appends to what the base constructor left in FullParameterList, so the bill's own parameters
  // stay in front of the name parameters.
  FullParameterList += NameParameters;
  SetParameterList(FullParameterList);
  ForceName = Trim(TCustomSysOption().GetDefaultName()).empty() ? "N" : "Y";
}

void TVNSQVRptTaxBillWithNamesExec::AssignUnitProperties(const TStringList& criteria) {
  CategoriesAlways = criteria.Values("Category_Always");
  CategoriesIfDiff = criteria.Values("Category_IfDiff");
  StartingLabel = WholeNumberOr0(criteria.Values("StartingColumn"));
  SkipDuplicateAddresses = IsTrueCriterion(criteria.Values("SKIPDUPS"));
  PrintBlankAddresses = IsTrueCriterion(criteria.Values("SKIPBLANKADDR"));
  SetOrderBy();
}

// May run repeatedly, because the name order is appended only when it is not there yet. A blank
// order becomes "ParcelNbr, CategoryOrder, LabelLastName, LabelFirstName, LabelMiddleName".
void TVNSQVRptTaxBillWithNamesExec::SetOrderBy() {
  TVNSQVRptTaxBillExec::SetOrderBy();
  if (Trim(OrderBy).empty()) OrderBy = "ParcelNbr";
  if (OrderBy.find(NameOrder) == std::string::npos) OrderBy += NameOrder;
}

void TVNSQVRptTaxBillWithNamesExec::SetParameters() {
  TVNSQVRptTaxBillExec::SetParameters();
  auto text = [this](const char* name, const std::string& value) {
    // A parameter that the statement does not have is skipped.
    if (ParamExists(name)) qrySQL().ParamByName(name).SetString(value);
  };
  text("Force_Name_In", ForceName);
  text("CategoryList_Always_In", CategoriesAlways);
  text("CategoryList_IfDiff_In", CategoriesIfDiff);
  text("GetParcelNames_In", "Y");
  if (ParamExists("ColumnToStartAt_In")) qrySQL().ParamByName("ColumnToStartAt_In").SetInteger(StartingLabel);
  text("filter_printblankaddryn", PrintBlankAddresses ? "Y" : "N");
  // The label functions and the print start at the chosen label.
  ReportRunState().StartingLabelOffset = StartingLabel;
  ReportDM->RunOptions().startingLabel = StartingLabel;
}

// Names the common ancestor's count directly, which passes over the count of the bill class.
int TVNSQVRptTaxBillWithNamesExec::GetReportRecordCount() {
  RecordCount = TVNSQVRptMainCommonExec::GetReportRecordCount();
  return RecordCount;
}

void TVNSQVRptTaxBillWithNamesExec::ExecuteProcedure() {
  TVNSQVRptTaxBillExec::ExecuteProcedure();
  // Duplicates stay after an unfinished run, in template editing, or when their removal was not
  // asked for. A cancelled removal marks the whole run as not completed.
  if (!Completed || UpperCase(ReportMode) == UpperCase(EditRTM) || !SkipDuplicateAddresses) return;
  if (!CheckForDuplicates()) Completed = false;
}

bool TVNSQVRptTaxBillWithNamesExec::CheckForDuplicates() {
  return RemoveDuplicateAddresses(ReportDM->tblParcels(), *ProgressForm);
}
