#pragma once

#include <memory>
#include <string>

#include "platform/report/table.h"
#include "reports/rules/parcels/jx_rpt_district_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_exec.h"

// The parcel criteria of a parcel report as the district-totals calculator's
// parameters, with the certified-values flag given.
void FillDistrictParams(const TVNSQVRptParcel& report, const std::string& getMbor, TJXRptDistrictExecParams& params);

// The district report: a line per tax unit, village, school, debt school,
// class, parcel type, district, TIFA district and renaissance-zone exemption
// of the chosen parcels, from the district-totals calculator in place of a
// fetch of the procedure's rows. Cancel in the progress window stops the
// calculator; a re-filter that is cancelled keeps the last totals.
class TVNSQVRptDistrictExec : public TVNSQVRptParcelExec {
 public:
  explicit TVNSQVRptDistrictExec(const std::string& fileName);
  ~TVNSQVRptDistrictExec() override;

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport, TReportKind::District}; }
  void SetHideMBORValue(bool hide) override { HideValues = hide; }
  void ExecuteProcedure() override;
  TPropertyTexts PublishedProperties() const override;

  // Follows a calculator's rows in the progress window; Cancel stops it.
  void CalculatorStep(int row, bool& cancel, int recordCount);

  std::unique_ptr<TJXRptDistrictExec> Calculator;
  bool HideValues = false;

 protected:
  // The calculator of the report transaction, created on first use.
  TJXRptDistrictExec& MakeCalculator(std::unique_ptr<TJXRptDistrictExec>& calculator);
  void RecordFilterLines();
};

// The totals comparison: the district totals of the certified values and of
// the current/final values side by side, a line per key of either pass.
class TVNSQVRptTotalsCompExec : public TVNSQVRptDistrictExec {
 public:
  explicit TVNSQVRptTotalsCompExec(const std::string& fileName);

  void ExecuteProcedure() override;
  TPropertyTexts PublishedProperties() const override;

  std::unique_ptr<TJXRptDistrictExec> CvrCalculator;
  std::unique_ptr<TJXRptDistrictExec> FinalCalculator;
  report::Table TotalsTable;
  std::string PassGetMbor;

 private:
  void RunPass(const std::string& flag, const char* heading, std::unique_ptr<TJXRptDistrictExec>& calculator,
               const std::string& prefix);
};
