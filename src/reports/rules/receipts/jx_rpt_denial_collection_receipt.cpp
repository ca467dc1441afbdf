/*
 * Runs the receipt form through QV_RPT_TAXRECEIPTS_EXEC with three parameters added to the base
 * class's list. The constructor adds two detail tables to the report's data module, and they are
 * opened after the base class's own sub-procedure step, the denial details on request.
 */
#include "reports/rules/receipts/jx_rpt_denial_collection_receipt.h"

#include "reportframework/rules/parcel_report_data_module.h"
#include "reports/rules/receipts/receipt_sub_lists.h"

TVNSJXRptDenialCollectionReceiptExecUnit::TVNSJXRptDenialCollectionReceiptExecUnit(const std::string& fileName)
    : TVNSQVRptRcpt(fileName),
      DenialDetails(AddDenialDetailsList(*ReportDM)),
      InterestDistribution(AddInterestDistributionList(*ReportDM)) {
  ParameterList += ", :DoPayDetail_In, :TaxReceiptIDList_In, :AppName";
  SetProcedureName("QV_RPT_TAXRECEIPTS_EXEC");
}

void TVNSJXRptDenialCollectionReceiptExecUnit::SetParameters() {
  TVNSQVRptRcpt::SetParameters();
  // A list given here replaces one the base class may have set from the dialog's key list; an
  // empty one leaves that in place.
  if (!TaxReceiptIDList.empty()) qrySQL().ParamByName("TaxReceiptIDList_In").SetString(TaxReceiptIDList);
  qrySQL().ParamByName("DoPayDetail_In").SetString(DoPayDetail);
  // Set after the base call so that it replaces the dialog's tax period.
  qrySQL().ParamByName("TaxPeriod_In").SetString("Dxx");
}

void TVNSJXRptDenialCollectionReceiptExecUnit::ExecuteSubProcedure() {
  TVNSQVRptRcpt::ExecuteSubProcedure();
  OpenInterestDistribution(InterestDistribution);
  if (ShowDenialDetail) OpenDenialDetails(DenialDetails);
}

void TVNSJXRptDenialCollectionReceiptExecUnit::OverrideColumnSelectList() {
  TVNSQVRptRcpt::OverrideColumnSelectList();
  ColumnSelectList = ColumnsPutInFront(ColumnSelectList, {"ownersortname", "tbillsortname", "receiptname1", "taxbillid"});
}
