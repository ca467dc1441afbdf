#pragma once

#include <string>

#include "reports/parcels/qv_rpt_parcel.h"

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
