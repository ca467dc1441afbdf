/*
 * Sets up the parcel listings over one procedure, whose GetNames value selects a count, plain rows
 * or rows with names.
 */
#include "reports/parcels/qv_rpt_parcel_exec.h"

TVNSQVRptParcelExec::TVNSQVRptParcelExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_PARCEL_EXEC");
  CountSelect = "parcelcount";
  RecordFilters = true;
}

int TVNSQVRptParcelExec::GetReportRecordCount() {
  const std::string names = GetNames;
  GetNames = "X";
  int count = 0;
  try {
    count = TVNSQVRptParcel::GetReportRecordCount();
  } catch (...) {
    GetNames = names;
    throw;
  }
  GetNames = names;
  return count;
}

TVNSQVRptParcelWithNameExec::TVNSQVRptParcelWithNameExec(const std::string& fileName)
    : TVNSQVRptParcelExec(fileName) {
  GetNames = "Y";
}
