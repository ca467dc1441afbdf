/*
 * Points the tax bill report at the export procedure, for its rows and its count alike, with one
 * more parameter at the end of the list.
 */
#include "reports/rules/taxbills/jx_rpt_tax_bill_export_exec.h"

namespace {

constexpr const char* ExportProcedure = "JX_RPT_TAXBILLEXPORTKY1";

}  // namespace

TVNSJXRptTaxBillExportKYExec::TVNSJXRptTaxBillExportKYExec(const std::string& fileName)
    : TVNSQVRptTaxBillExec(fileName) {
  SetProcedureName(ExportProcedure);
  CountProcedureName = ExportProcedure;
  CountSelect = "taxbillcount";
  FullParameterList += ", :SkipZeroValues_In ";
  SetParameterList(FullParameterList);
}

// The procedure counts the bills itself, asked with the count-only flag.
int TVNSJXRptTaxBillExportKYExec::GetReportRecordCount() {
  // Passes over the direct parent, whose count may switch to another procedure and a shorter
  // parameter list.
  RecordCount = TVNSQVRptTaxSumExec::GetReportRecordCount();
  return RecordCount;
}
