/*
 * Sets up the parcel listing and its relatives: each constructor names a procedure and, where
 * needed, extends the parameter list, and SetParameters binds the additions after the base has
 * bound the common criteria.
 */
#include "reports/rules/parcels/qv_rpt_parcel_exec.h"

#include "ground/values/text_basics.h"
#include "reportframework/rules/report_filters.h"

TVNSQVRptParcelExec::TVNSQVRptParcelExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_PARCEL_EXEC");
  CountSelect = "parcelcount";
  RecordFilters = true;
}

int TVNSQVRptParcelExec::GetReportRecordCount() {
  const std::string names = GetNames;
  // The base count reads this field when it binds GetNames_In, so it is changed for the length of
  // the call. Both ways out put the old value back, or the listing itself would later run with
  // "X".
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

TVNSQVRptParcelTIFAExec::TVNSQVRptParcelTIFAExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_PARCELS_TIFA_EXEC");
  // Extends the list that the base constructor has already set.
  SetParameterList(ParameterList + ", :Filter_TIFACode, :Filter_LandBank");
  RecordFilters = true;
}

void TVNSQVRptParcelTIFAExec::SetReportFilterOptions(const std::string&, const std::string& options) {
  ShowTIFAForm = true;
  // Cleared first, so a land-bank choice from an earlier call does not carry over.
  LandBank.clear();
  if (options.find("LANDBANK") != std::string::npos) {
    ShowTIFAForm = false;
    LandBank = "y";
  }
}

void TVNSQVRptParcelTIFAExec::SetParameters() {
  TVNSQVRptParcel::SetParameters();
  if (!Trim(TIFACode).empty()) qrySQL().ParamByName("Filter_TIFACode").SetString(TIFACode);
  // Bound even when empty, unlike the TIFA code above.
  qrySQL().ParamByName("Filter_LandBank").SetString(LandBank);
}

void TVNSQVRptParcelTIFAExec::ExecuteProcedure() {
  TVNSQVRptParcel::ExecuteProcedure();
  if (ReportFilters) ReportFilters->AddLineToFilter("TIFA District:", TIFACode);
}

TVNSQVRptParcelIFTCFTExec::TVNSQVRptParcelIFTCFTExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_PARCELS_IFTCFT_EXEC");
  SetParameterList(ParameterList + ",:PrintParcelsWithNoTIFA ");
  RecordFilters = true;
}

void TVNSQVRptParcelIFTCFTExec::SetParameters() {
  TVNSQVRptParcel::SetParameters();
  // Worked out anew on each call, so a value put in the field beforehand is overwritten.
  PrintParcelsWithNoTIFA = RefilterOptions.find("PARCELSWITHNOTIFA") != std::string::npos ? "Y" : "N";
  qrySQL().ParamByName("PrintParcelsWithNoTIFA").SetString(PrintParcelsWithNoTIFA);
}
