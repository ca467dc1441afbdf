#pragma once

#include <string>

#include "reports/rules/taxperiod/qv_rpt_tax_by_author_exec.h"

// Taxes within an authority: the bills' levies of the chosen levies of one
// authority, a column per levy headed by the levy headings.
class TVNSQVRptTaxWithinAuthExec : public TVNSQVRptTaxesUserSelectedExec {
 public:
  explicit TVNSQVRptTaxWithinAuthExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::TaxByPeriod, TReportKind::TaxesWithinAuthority}; }
  void SetTaxAuthority(const std::string& authority) override { TaxAuthority = authority; }
  // Refuses a blank authority or levy list before any database work, then
  // loads the levy headings of the authority.
  void AddSQL_StartTransaction() override;
  void SetParameters() override;

  std::string TaxAuthority;
};
