#pragma once

#include <memory>
#include <string>

#include "reportframework/rules/filter_descriptions.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"
#include "reportframework/rules/rtm_tables.h"
#include "reportframework/rules/tax_report_filter_options.h"
#include "reportframework/rules/temp_data_business_rules.h"

// The parcel report of the tax-system family, over vns_rpt_parcel_exec with
// the WHERE text of its filter dialog; with "DOPARCELDIST" among the option
// words each parcel's districts in "ParcelDistricts" and the parcels
// counted per district in "DistrictTotals".
class TVNSRptParcelExec : public TVNSRptMainCommonExec {
 public:
  explicit TVNSRptParcelExec(const std::string& fileName);
  ~TVNSRptParcelExec() override;

  void SetOtherOpt(const std::string& text) override;
  bool AssignReportProperties() override;
  void SetParameters() override;
  int GetReportRecordCount() override;
  void ExecuteSubProcedure() override;
  void SaveTotals();
  // The filter recorded is the dialog's description.
  TPropertyTexts PublishedProperties() const override { return FilterDescription.PublishedProperties(); }

  TQORRtmTables& RtmTables() { return *rtmTables_; }

  std::unique_ptr<TTblSyTempDataBusinessRules> TempData;
  TVNSTaxReportInputOptions InputOptions;
  TVNSTaxReportOutputOptions OutputOptions;
  TVNSRptTaxReportFilterCriteriaExec FilterDescription;
  std::string CountOnly = "n";
  bool DoParcelDistricts = false;

 private:
  bool Word(const char* word) const { return OtherOptions.find(word) != std::string::npos; }

  std::unique_ptr<TQORRtmTables> rtmTables_;
};
