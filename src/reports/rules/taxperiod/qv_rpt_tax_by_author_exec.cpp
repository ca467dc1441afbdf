/*
 * Sets up three tax list reports over stored procedures: each constructor names its procedure and
 * appends its own markers to the inherited parameter list, and SetParameters fills those markers
 * after the inherited ones. The two reports that depend on a user's choice refuse a blank one in
 * AddSQL_StartTransaction, before the inherited start runs. The column overrides let the base
 * class settle the list first and then add the sort columns.
 */
#include "reports/rules/taxperiod/qv_rpt_tax_by_author_exec.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reports/rules/receipts/qv_rpt_rcpt.h"

namespace {

// The sort columns of these reports, each put in front of a template's list
// that lacks it.
std::string WithSortColumns(const std::string& list) {
  return ColumnsPutInFront(list, {"ownersortname", "tbillsortname", "propsortaddr"});
}

}  // namespace

TVNSQVRptTaxByAuthorExec::TVNSQVRptTaxByAuthorExec(const std::string& fileName) : TVNSQVRptTaxSumExec(fileName) {
  ReportDM->LoadAuthorityHeadings(false);
  SetProcedureName("JX_RPT_TAX_BYAUTHOR_EXEC");
  CountProcedureName = "JX_RPT_TAX_BYAUTHOR_EXEC";
  SetColumnSelectList("*");
  // Appended to the list the base constructor set; SetParameters fills the marker by this name,
  // and derived reports put theirs behind it.
  ParameterList += ", :MaximumColumnCount";
  SetMaximumColumnCount(12);
}

void TVNSQVRptTaxByAuthorExec::SetParameters() {
  TVNSQVRptTaxSumExec::SetParameters();
  // A count of 0 leaves the parameter unset instead of sending 0.
  if (MaximumColumnCount != 0) qrySQL().ParamByName("MaximumColumnCount").SetInteger(MaximumColumnCount);
}

void TVNSQVRptTaxByAuthorExec::OverrideColumnSelectList() {
  TVNSQVRptTaxSumExec::OverrideColumnSelectList();
  ColumnSelectList = WithSortColumns(ColumnSelectList);
}

TVNSQVRptTaxesUserSelectedExec::TVNSQVRptTaxesUserSelectedExec(const std::string& fileName)
    : TVNSQVRptTaxByAuthorExec(fileName) {
  SetProcedureName("JX_RPT_TAX_USERSELECTED_EXEC");
  CountProcedureName = "JX_RPT_TAX_USERSELECTED_EXEC";
  SetColumnSelectList("*");
  ParameterList += ", :TaxIDList_In";
  SetTaxIDList_In("");
  CountSelect = "taxbillcount";
}

void TVNSQVRptTaxesUserSelectedExec::AddSQL_StartTransaction() {
  if (Trim(TaxIDList).empty()) throw ETaxBillCriterion("The selected taxes list may not be blank.");
  // The headings are loaded for the same period and levy list that the query is given.
  ReportDM->LoadLevyHeadings("", TaxPeriodValue, TaxIDList);
  TVNSQVRptTaxByAuthorExec::AddSQL_StartTransaction();
}

void TVNSQVRptTaxesUserSelectedExec::SetParameters() {
  TVNSQVRptTaxByAuthorExec::SetParameters();
  if (!Trim(TaxIDList).empty()) qrySQL().ParamByName("TaxIDList_In").SetString(TaxIDList);
  // Set after the base call, which goes by the column list, so the owners' mailing lines are
  // requested whatever columns were chosen.
  qrySQL().ParamByName("GetMailingLabelData").SetString("Y");
  qrySQL().ParamByName("NameTypeToGet_In").SetString("OWNER");
}

TVNSQVRptLeviedWithinAuthListExec::TVNSQVRptLeviedWithinAuthListExec(const std::string& fileName)
    : TVNSQVRptTaxSumExec(fileName) {
  SetProcedureName("JX_RPT_TAX_WITHINAUTH_LIST_EXEC");
  CountProcedureName = "JX_RPT_TAX_WITHINAUTH_LIST_EXEC";
  SetColumnSelectList("*");
  ParameterList += ", :TaxAuthority";
  SetTaxAuthority("");
}

void TVNSQVRptLeviedWithinAuthListExec::AddSQL_StartTransaction() {
  if (Trim(TaxAuthority).empty()) throw ETaxBillCriterion("Tax Authority May not be left blank.");
  TVNSQVRptTaxSumExec::AddSQL_StartTransaction();
}

void TVNSQVRptLeviedWithinAuthListExec::SetParameters() {
  TVNSQVRptTaxSumExec::SetParameters();
  if (!Trim(TaxAuthority).empty()) qrySQL().ParamByName("TaxAuthority").SetString(TaxAuthority);
}

void TVNSQVRptLeviedWithinAuthListExec::ExecuteProcedure() {
  TVNSQVRptTaxSumExec::ExecuteProcedure();
  // Runs only after the inherited run has returned; if that throws, no totals are loaded.
  ReportDM->LoadTaxNumberTotals();
}

void TVNSQVRptLeviedWithinAuthListExec::OverrideColumnSelectList() {
  TVNSQVRptTaxSumExec::OverrideColumnSelectList();
  ColumnSelectList = WithSortColumns(ColumnSelectList);
}
