/*
 * Sets up three receipt reports that differ in procedure, parameters and headings. The two column
 * reports derive from the receipt form: their constructors run after its own, replace the
 * procedure name and append to its parameter list. SetParameters goes up the same chain, each
 * class filling what it appended.
 */
#include "reports/rules/receipts/qv_rpt_receipt_exec_unit.h"

#include "ground/values/text_basics.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

TVNSQVRptReceiptExecUnit::TVNSQVRptReceiptExecUnit(const std::string& fileName) : TVNSQVRptRcpt(fileName) {
  SetProcedureName("QV_RPT_TAXRECEIPTS_EXEC");
  ParameterList += ", :DoPayDetail_In, :TaxReceiptIDList_In, :AppName";
  // Set in the shared constructor, so the two derived reports start with this number of copies
  // too.
  ReportDM->Copies = SysOption->GetReceiptNbrtoPrint();
}

void TVNSQVRptReceiptExecUnit::SetParameters() {
  TVNSQVRptRcpt::SetParameters();
  // An empty list leaves the parameter as the base has set it.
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
  DoPayDetail = "N";
  // These headings need no criteria and can be loaded at construction, unlike the levy headings of
  // the report below.
  ReportDM->LoadAuthorityHeadings(false);
}

void TVNSQVRptRcptByAuthorExec::SetParameters() {
  TVNSQVRptReceiptExecUnit::SetParameters();
  // Zero leaves the parameter untouched; the member starts at 12.
  if (MaximumColumnCount != 0) qrySQL().ParamByName("MaximumColumnCount").SetInteger(MaximumColumnCount);
}

TVNSQVRptRcptWithinAuthExec::TVNSQVRptRcptWithinAuthExec(const std::string& fileName)
    : TVNSQVRptReceiptExecUnit(fileName) {
  SetProcedureName("QV_RPT_RCPT_WITHINAUTH_EXEC");
  CountProcedureName = "QV_RPT_RCPT_WITHINAUTH_EXEC";
  SetColumnSelectList("*");
  ParameterList += ", :MaximumColumnCount, :TaxAuthority, :TaxIDList_In";
  DoPayDetail = "N";
}

void TVNSQVRptRcptWithinAuthExec::AddSQL_StartTransaction() {
  // Text of spaces alone counts as blank. Both checks come before the headings are loaded, as
  // those need the authority and the list.
  if (Trim(TaxAuthority).empty())
    throw EReceiptCriterion("You may not leave the tax authority blank when printing this report.");
  if (Trim(TaxIDList).empty()) throw EReceiptCriterion("The selected taxes list may not be blank.");
  ReportDM->LoadLevyHeadings(TaxAuthority, TaxPeriod, TaxIDList);
  TVNSQVRptReceiptExecUnit::AddSQL_StartTransaction();
}

void TVNSQVRptRcptWithinAuthExec::SetParameters() {
  TVNSQVRptReceiptExecUnit::SetParameters();
  // Trim only decides whether there is a value; the text itself is passed on with its spaces.
  if (!Trim(TaxAuthority).empty()) qrySQL().ParamByName("TaxAuthority").SetString(TaxAuthority);
  if (!Trim(TaxIDList).empty()) qrySQL().ParamByName("TaxIDList_In").SetString(TaxIDList);
  if (MaximumColumnCount != 0) qrySQL().ParamByName("MaximumColumnCount").SetInteger(MaximumColumnCount);
}
