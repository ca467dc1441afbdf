#pragma once

#include <string>

#include "reports/rules/parcels/qv_rpt_parcel.h"

// The parcel listing: a line per selected parcel; its count asks the
// procedure for one row with "X".
class TVNSQVRptParcelExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptParcelExec(const std::string& fileName);

  int GetReportRecordCount() override;
};

// The parcel listing with the owner's name and mailing lines.
class TVNSQVRptParcelWithNameExec : public TVNSQVRptParcelExec {
 public:
  explicit TVNSQVRptParcelWithNameExec(const std::string& fileName);
};

// Parcels by TIFA district; a land-bank template ("LANDBANK" among its
// option words) skips the TIFA district dialog.
class TVNSQVRptParcelTIFAExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptParcelTIFAExec(const std::string& fileName);

  TReportKinds ReportKinds() const override { return {TReportKind::ParcelReport, TReportKind::TIFAParcel}; }
  void SetReportFilterOptions(const std::string& procedureWord, const std::string& options) override;
  void SetTIFACode(const std::string& code) override { TIFACode = code; }
  void SetParameters() override;
  void ExecuteProcedure() override;

  std::string TIFACode;
  std::string LandBank;
  bool ShowTIFAForm = true;
};

// Parcels with their IFT/CFT certificates; "PARCELSWITHNOTIFA" among the
// template's option words adds the parcels that hold none.
class TVNSQVRptParcelIFTCFTExec : public TVNSQVRptParcel {
 public:
  explicit TVNSQVRptParcelIFTCFTExec(const std::string& fileName);

  void SetParameters() override;

  std::string PrintParcelsWithNoTIFA = "N";
};
