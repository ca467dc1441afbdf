#pragma once

#include <string>

#include "reports/rules/taxbills/qv_rpt_tax_bill_exec.h"

// The tax bills with a label-like line block per name of each bill: the
// names of the categories chosen in the mailing-label frame, sorted by the
// dialog's order (the parcel number when none), then by category and name;
// in VIEW mode the later labels of an address may be left out.
class TVNSQVRptTaxBillWithNamesExec : public TVNSQVRptTaxBillExec {
 public:
  explicit TVNSQVRptTaxBillWithNamesExec(const std::string& fileName);

  TReportKinds ReportKinds() const override {
    return {TReportKind::TaxByPeriod, TReportKind::TaxBill, TReportKind::TaxBillWithNames};
  }
  using TVNSQVRptTaxBillExec::AssignUnitProperties;
  // The mailing-label frame's criteria.
  void AssignUnitProperties(const TStringList& criteria) override;

  void SetOrderBy() override;
  void SetParameters() override;
  int GetReportRecordCount() override;
  void ExecuteProcedure() override;
  // Keeps the first label of each address (lines 2 to 4, case-sensitive);
  // false when the user cancelled, leaving the rows as they were.
  bool CheckForDuplicates();

  std::string ForceName = "N";
  std::string CategoriesAlways;
  std::string CategoriesIfDiff;
  int StartingLabel = 0;
  bool SkipDuplicateAddresses = false;
  bool PrintBlankAddresses = false;
};
