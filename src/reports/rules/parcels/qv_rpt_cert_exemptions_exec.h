#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"
#include "reports/rules/criteria/cert_exemptions_criteria.h"

// The parcels whose exemption certificates are not valid for a value year,
// read from qv_rpt_cert_exemptions with the dialog's WHERE text. The run
// shows its own dialog before the shared ones; it runs only after OK.
class TVNSQVRptCertExemptionsExec : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  explicit TVNSQVRptCertExemptionsExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::CertifiedExemptions}; }
  bool ShowFilterForm() override;
  // The dialog's output taken as the run's criteria.
  void TakeOutput(const cert_exemptions::TOutputOptions& output);
  void SetParameters() override;
  TPropertyTexts PublishedProperties() const override;

  bool DialogResult = true;
  std::string CountOnly = "n";
  std::string WhereText;
  int FilterTaxYear = 0;
  cert_exemptions::TOutputOptions Output;
};
