/*
 * Ranks owners through JX_RPT_TOPRANK_EXEC, using the parcel report's criteria. ShowFilterForm
 * runs the installed dialog and TakeCriteria turns its lines into fields, which SetParameters
 * later binds. OverrideColumnSelectList makes sure the two count columns are fetched, because
 * ExecuteProcedure reads them from the result. AddRangesData and ExecuteProcedure share the first
 * row of RangesTable, the former filling OtherData1 and OtherData2, the latter OtherData3 and
 * OtherData4.
 */
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"

#include <climits>
#include <stdexcept>

#include "ground/values/text_basics.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/report_utils.h"
#include "reportframework/rules/tax_report_filter_options.h"

namespace {

// Null gives an empty text, and so does a value that is neither text nor integer.
std::string RankCellText(const report::Value& value) {
  if (value.IsNull()) return {};
  if (value.Type() == report::ValueType::Text) return value.AsText();
  if (value.Type() == report::ValueType::Integer) return std::to_string(value.AsInteger());
  return {};
}

}  // namespace

// Returns a reference to one function object for the whole program, empty until something is
// assigned through it; callers test it before the call.
std::function<bool(TStringList&, bool, bool)>& TopRankDialog() {
  static std::function<bool(TStringList&, bool, bool)> dialog;
  return dialog;
}

// The fallback is the first year listed, not the nearest: with 2024 wanted and 2022, 2023 listed,
// the answer is 2022.
std::string TopRankDefaultYear(TDateTime today, const std::vector<std::string>& years) {
  if (years.empty()) return {};
  const std::string wanted = std::to_string(DefaultValueYear(today));
  for (const std::string& listed : years)
    if (listed == wanted) return listed;
  return years.front();
}

// Acres has the code "S"; "A" stands for the assessed value.
std::string RankByCode(const std::string& caption, const std::string& current) {
  const std::string text = UpperCase(Trim(caption));
  if (text == "TAXABLE VALUE") return "T";
  if (text == "ACRES") return "S";
  if (text == "ASSESSED VALUE") return "A";
  if (text == "EQUALIZED VALUE") return "E";
  return current;
}

TVNSQVRptTopRankExec::TVNSQVRptTopRankExec(const std::string& fileName) : TVNSQVRptParcel(fileName) {
  SetProcedureName("JX_RPT_TOPRANK_EXEC");
  SetParameterList(":RankBy_In, :NumbertoCount, :Trace, :printzerolines_in, " + ParameterList);
  RecordFilters = true;
}

// A cancelled dialog returns before TakeCriteria, so the run's fields keep their former values.
bool TVNSQVRptTopRankExec::ShowFilterForm(TStringList& criteria, bool showZeroLines) {
  const auto& dialog = TopRankDialog();
  if (!dialog) throw std::runtime_error("Report printing is not available yet.");
  if (!dialog(criteria, showZeroLines, Refiltering)) return false;
  TakeCriteria(criteria);
  return true;
}

void TVNSQVRptTopRankExec::TakeCriteria(const TStringList& criteria) {
  AssignUnitProperties(criteria);
  NumbertoCount = WholeNumberOr0(criteria.Values("EDTNBROFOWNERS"));
  RankByCaption = criteria.Values("CBRANKBY");
  PrintZeroLines = UpperCase(criteria.Values("CKBPRINTALLZERO")) == "TRUE" ? "Y" : "N";
  TaxYearText = criteria.Values("CBTAXYEAR");
  // An unknown or empty caption keeps the code already set, which is "T" unless something changed
  // it.
  RankBy_In = RankByCode(RankByCaption, RankBy_In);
  MborFlag = criteria.Values("FILTER_GETMBOR");
}

// The year, the assessed range and the BOR choice are set before the base call so that the base
// works with them.
void TVNSQVRptTopRankExec::SetParameters() {
  TaxYearValue = WholeNumberOr0(TaxYearText);
  // The full range from 0 to INT_MAX replaces what the criteria held, so the assessed value does
  // not narrow the ranking. PublishedProperties hides it again.
  AssessedLower = 0;
  AssessedUpper = INT_MAX;
  GetMbor = MborFlag;
  TVNSQVRptParcel::SetParameters();
  // A zero count or a blank text leaves its parameter unset.
  if (NumbertoCount != 0) qrySQL().ParamByName("NumbertoCount").SetInteger(NumbertoCount);
  if (!Trim(Trace).empty()) qrySQL().ParamByName("Trace").SetString(Trace);
  if (!Trim(RankBy_In).empty()) qrySQL().ParamByName("RankBy_In").SetString(RankBy_In);
  if (!Trim(PrintZeroLines).empty()) qrySQL().ParamByName("printzerolines_in").SetString(PrintZeroLines);
}

void TVNSQVRptTopRankExec::OverrideColumnSelectList() {
  // Set before the "*" return, so it holds for every select list. SetParameters binds it, so this
  // method has to run earlier for the choice to count.
  Trace = ColumnsToPrint.IndexOf("parcelassessed") >= 0 ? "Y" : "N";
  if (ColumnSelectList == "*") return;
  // Compared without regard to case: the list may name the columns in any case.
  const std::string columns = UpperCase(ColumnSelectList);
  // Both tests look at the copy taken before either insertion. With both missing, the list begins
  // "totalparcelcount, rankcount, ".
  if (columns.find("RANKCOUNT") == std::string::npos) ColumnSelectList = "rankcount, " + ColumnSelectList;
  if (columns.find("TOTALPARCELCOUNT") == std::string::npos) ColumnSelectList = "totalparcelcount, " + ColumnSelectList;
}

void TVNSQVRptTopRankExec::AddRangesData() {
  TVNSQVRptParcel::AddRangesData();
  if (RangesTable.size() == 0) return;
  // The whole text is cut to 50 characters; "Rank By: " takes 9 of them, which leaves 41 for the
  // caption.
  RangesTable.edit(0)
      .set("OtherData1", report::Value::Text(("Rank By: " + RankByCaption).substr(0, 50)))
      .set("OtherData2", report::Value::Text(MborFlag == "Y" ? "Use: March BOR Value" : "Use: Tax Bill Value"))
      .post();
}

void TVNSQVRptTopRankExec::ExecuteProcedure() {
  TVNSQVRptParcel::ExecuteProcedure();
  if (RangesTable.size() == 0) return;
  report::Table& rows = ReportDM->tblParcels();
  std::string rank, total;
  if (rows.size() > 0) {
    // Both figures are taken from the last row of the result. Without rows or without the column
    // the text stays empty.
    const size_t last = rows.size() - 1;
    if (rows.findColumn("RankCount") >= 0) rank = RankCellText(rows.value(last, "RankCount"));
    if (rows.findColumn("TotalParcelCount") >= 0) total = RankCellText(rows.value(last, "TotalParcelCount"));
  }
  RangesTable.edit(0).set("OtherData3", report::Value::Text(rank)).set("OtherData4", report::Value::Text(total)).post();
  // Leaves the table on its first row for whatever reads it next.
  rows.first();
}

// The range is the one SetParameters forces, not one the user typed, so its text is emptied while
// the entry itself stays.
IPublishedProperties::TPropertyTexts TVNSQVRptTopRankExec::PublishedProperties() const {
  TPropertyTexts texts = TVNSQVRptParcel::PublishedProperties();
  for (auto& [name, text] : texts)
    if (name == "Current_Assessed_Range") text.clear();
  return texts;
}
