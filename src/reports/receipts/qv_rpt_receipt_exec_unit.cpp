/*
 * Sets up the receipt listing and its by-authority variant. Each constructor extends the parameter
 * list of its base, and each SetParameters calls its base before binding the names added at its
 * own level.
 */
#include "reports/receipts/qv_rpt_receipt_exec_unit.h"

#include "foundation/values/text_basics.h"
#include "taxrules/sysoptions/custom_sys_option.h"

TVNSQVRptReceiptExecUnit::TVNSQVRptReceiptExecUnit(const std::string& fileName) : TVNSQVRptRcpt(fileName) {
  SetProcedureName("QV_RPT_TAXRECEIPTS_EXEC");
  // The text starts with a comma because it continues the base's list; each name here needs its
  // binding in SetParameters.
  ParameterList += ", :DoPayDetail_In, :TaxReceiptIDList_In, :AppName";
  ReportDM->Copies = SysOption->GetReceiptNbrtoPrint();
}

void TVNSQVRptReceiptExecUnit::SetParameters() {
  TVNSQVRptRcpt::SetParameters();
  // Bound only when there is a list, so an empty one leaves the parameter as the base call left
  // it.
  if (!TaxReceiptIDList.empty()) qrySQL().ParamByName("TaxReceiptIDList_In").SetString(TaxReceiptIDList);
  qrySQL().ParamByName("DoPayDetail_In").SetString(DoPayDetail);
  qrySQL().ParamByName("AppName").SetString(AppName());
}

void TVNSQVRptReceiptExecUnit::OverrideColumnSelectList() {
  TVNSQVRptRcpt::OverrideColumnSelectList();
  ColumnSelectList = ColumnsPutInFront(ColumnSelectList, {"ownersortname", "tbillsortname", "receiptname1"});
}

TVNSQVRptRcptByAuthorExec::TVNSQVRptRcptByAuthorExec(const std::string& fileName)
    : TVNSQVRptReceiptExecUnit(fileName) {
  SetProcedureName("QV_RPT_RCPT_BYAUTHOR_EXEC");
  CountProcedureName = "QV_RPT_RCPT_BYAUTHOR_EXEC";
  ParameterList += ", :MaximumColumnCount";
  SetColumnSelectList("*");
  // Replaces the value the base constructor left, and is bound later by the inherited
  // SetParameters.
  DoPayDetail = "N";
  ReportDM->LoadAuthorityHeadings(false);
}

void TVNSQVRptRcptByAuthorExec::SetParameters() {
  TVNSQVRptReceiptExecUnit::SetParameters();
  // Zero means no maximum was given, and the parameter is then not bound here.
  if (MaximumColumnCount != 0) qrySQL().ParamByName("MaximumColumnCount").SetInteger(MaximumColumnCount);
}
