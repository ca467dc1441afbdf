/*
 * Fills the parameters of JX_RPT_EPAY_EXEC from the filter fields and builds the one-row Ranges
 * table behind the report's header. The constructor names the procedure, adds the pipeline for
 * that table and defines its columns. SetParameters then rejects a bad batch number, binds the
 * criteria that are filled in and finally rebuilds the Ranges row, so the filter fields must be
 * set before it runs.
 */
#include "reports/rules/epayments/qv_rpt_epay_exec.h"

#include <algorithm>
#include <cctype>

#include "ground/values/text_basics.h"
#include "data/models/views/view_epaymentagents.h"
#include "reportframework/rules/criteria_lists.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reports/rules/header_lines.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

using report::ColumnType;
using report::Value;

// Nine digits at most keep std::stoi within a 32-bit int: 999999999 passes, while the ten digits
// of 2147483648 are refused. A sign or an inner space fails as well.
bool IsWholeNumber(const std::string& text) {
  return !text.empty() && text.size() <= 9 &&
         std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

TVNSQVRptEPayExec::TVNSQVRptEPayExec(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  SetProcedureName("JX_RPT_EPAY_EXEC");
  SetColumnSelectList("*");
  SetParameterList(
      ":TaxPeriod_In, :AgentCode_In, :BatchNbr_In, :Scope_BegParcelNbr, :Scope_EndParcelNbr, :Posted_Unposted_All");
  ReportDM->Pipelines().add("ppRanges", "Ranges", &RangesTable);
  // A subclass's AddRangesFields does not run during construction; the qualified call makes that
  // plain.
  TVNSQVRptEPayExec::AddRangesFields();
}

std::string TVNSQVRptEPayExec::BlankParcelNbr() const { return SysOption->GetBlankParcelNbr(); }

std::string TVNSQVRptEPayExec::AgentName() const {
  TStorage* storage = Storage();
  if (!storage || Trim(AgentCode).empty()) return "";
  TProcedureWork work(*storage, true);
  const TCustomViewEpaymentagent* agent = storage->TViewEpaymentagents_ByPK(AgentCode);
  std::string name = agent ? agent->GetNameLine1() : "";
  work.Apply();
  return name;
}

// The blank mask counts as no parcel number, so it gets neither a bound parameter nor a header
// line.
bool TVNSQVRptEPayExec::IsParcel(const std::string& value) const {
  return !Trim(value).empty() && Trim(value) != Trim(BlankParcelNbr());
}

void TVNSQVRptEPayExec::AddRangesFields() {
  RangesTable.defineColumns({{"TaxPeriod", ColumnType::String, 20},
                             {"AgentCode_In", ColumnType::String, 30},
                             {"BatchNbr_In", ColumnType::String, 20},
                             {"Scope_BegParcelNbr", ColumnType::String, 20},
                             {"Scope_EndParcelNbr", ColumnType::String, 20},
                             {"RangePline1", ColumnType::String, 200},
                             {"RangePline2", ColumnType::String, 200}});
}

// Captions and values go into two texts with matching line breaks, and criteria left empty take no
// line. Tax period 2023 and batch 17 alone give "Tax Period: " over "Batch Number: " in
// RangePline1 and 2023 over 17 in RangePline2.
void TVNSQVRptEPayExec::AddRangesData() {
  const std::string agentName = AgentName();
  THeaderLines lines;
  if (!Trim(TaxPeriod).empty()) lines.Add("Tax Period: ", TaxPeriod);
  if (!Trim(agentName).empty()) lines.Add("Agent Name: ", agentName);
  if (!Trim(BatchNumber).empty()) lines.Add("Batch Number: ", BatchNumber);
  if (IsParcel(BeginParcelNbr)) lines.Add("Begin Parcel Nbr: ", BeginParcelNbr);
  if (IsParcel(EndParcelNbr)) lines.Add("End Parcel Nbr: ", EndParcelNbr);
  RangesTable.clear();
  RangesTable.append()
      .set("TaxPeriod", RangeText(TaxPeriod, 20))
      .set("AgentCode_In", RangeText(agentName, 30))
      .set("BatchNbr_In", RangeText(BatchNumber, 20))
      .set("Scope_BegParcelNbr", RangeText(BeginParcelNbr, 20))
      .set("Scope_EndParcelNbr", RangeText(EndParcelNbr, 20))
      .set("RangePline1", RangeText(lines.captions, 200))
      .set("RangePline2", RangeText(lines.values, 200))
      .post();
  RangesTable.first();
}

void TVNSQVRptEPayExec::ReFilterReport(bool& goOn) {
  // A copy, because SetKeyList overwrites StartValues and the list passed by pointer must stay
  // unchanged until RefilterWith returns.
  const TStringList kept = StartValues;
  RefilterWith(goOn, &kept);
}

void TVNSQVRptEPayExec::SetParameters() {
  const std::string batch = Trim(BatchNumber);
  if (!batch.empty() && !IsWholeNumber(batch))
    throw EReportCriteriaError("The batch number is not a whole number: \"" + BatchNumber + "\"");
  TVNSQVRptMainCommonExec::SetParameters();
  // Criteria left empty are not bound here and keep whatever the base call gave their parameters.
  if (!Trim(TaxPeriod).empty()) qrySQL().ParamByName("TaxPeriod_In").SetString(TaxPeriod);
  if (!Trim(AgentCode).empty()) qrySQL().ParamByName("AgentCode_In").SetString(AgentCode);
  if (!batch.empty()) qrySQL().ParamByName("BatchNbr_In").SetInteger(std::stoi(batch));
  if (IsParcel(BeginParcelNbr)) qrySQL().ParamByName("Scope_BegParcelNbr").SetString(BeginParcelNbr);
  if (IsParcel(EndParcelNbr)) qrySQL().ParamByName("Scope_EndParcelNbr").SetString(EndParcelNbr);
  // A SkipNullAfter of "Y" takes precedence: "S" is sent and PostedUnposted is ignored.
  if (SkipNullAfter == "Y") {
    qrySQL().ParamByName("Posted_Unposted_All").SetString("S");
  } else if (!Trim(PostedUnposted).empty()) {
    qrySQL().ParamByName("Posted_Unposted_All").SetString(PostedUnposted);
  }
  AddRangesData();
}
