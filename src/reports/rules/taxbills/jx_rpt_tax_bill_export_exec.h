#pragma once

#include <string>

#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"

// The tax bill export: the bill rows of "JX_RPT_TAXBILLEXPORTKY1" laid out
// by the template, which chooses the file device; the class writes no file.
// The procedure's SkipZeroValues_In is always null ("N").
class TVNSJXRptTaxBillExportKYExec : public TVNSQVRptTaxBillExec {
 public:
  explicit TVNSJXRptTaxBillExportKYExec(const std::string& fileName);

  int GetReportRecordCount() override;
};
