/*
 * Narrows the user-selected taxes report to one authority by passing it to a procedure of its own,
 * after loading the levy headings for the chosen period and levies.
 */
#include "reports/rules/taxbills/qv_rpt_tax_within_auth_exec.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reports/rules/criteria/tax_reports_setup_criteria.h"

TVNSQVRptTaxWithinAuthExec::TVNSQVRptTaxWithinAuthExec(const std::string& fileName)
    : TVNSQVRptTaxesUserSelectedExec(fileName) {
  SetProcedureName("JX_RPT_TAX_WITHINAUTH_EXEC");
  CountProcedureName = "JX_RPT_TAX_WITHINAUTH_EXEC";
  // The leading comma joins this to the parameters the base constructor listed.
  ParameterList += ", :TaxAuthority_In";
}

void TVNSQVRptTaxWithinAuthExec::AddSQL_StartTransaction() {
  // Both checks stand before the headings load, which takes the authority and the list as its
  // input.
  if (Trim(TaxAuthority).empty()) throw ETaxBillCriterion(NoAuthorityRefusal);
  if (Trim(TaxIDList).empty()) throw ETaxBillCriterion("The selected taxes list may not be blank.");
  ReportDM->LoadLevyHeadings(TaxAuthority, TaxPeriodValue, TaxIDList);
  TVNSQVRptTaxByAuthorExec::AddSQL_StartTransaction();
}

void TVNSQVRptTaxWithinAuthExec::SetParameters() {
  TVNSQVRptTaxesUserSelectedExec::SetParameters();
  if (!Trim(TaxAuthority).empty()) qrySQL().ParamByName("TaxAuthority_In").SetString(TaxAuthority);
}
