/*
 * Runs a report from its SQL text to sorted rows in the data module, and runs it again when the
 * criteria change. AssignUnitProp fills the sort and zero-line fields, AddSQL_StartTransaction
 * turns the current fields into a statement and counts its rows, and ExecuteProcedure fetches
 * them, sorts them in memory and fills the totals. The count and the fetch share the one Query
 * object, so the order of the steps matters. RefilterWith repeats the run and puts the record
 * filters back when it does not go on.
 */
#include "reportframework/rules/qv_rpt_main_common_exec.h"

#include <algorithm>
#include <filesystem>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/logging/trace.h"
#include "ground/db/statement.h"
#include "ground/values/qor_strings_chars.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_fetch.h"
#include "reportframework/rules/report_refilter.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_run_steps.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/rules/template_scans.h"

namespace {

// The sort levels' fields and suffixes, for the order texts.
struct TOrderLevel {
  // References to the report's own strings, not copies, so a level is only good while the report
  // lives.
  const std::string& field;
  const std::string& suffix;
};

}  // namespace

TVNSQVRptMainCommonExec::TVNSQVRptMainCommonExec(const std::string& fileName) : TVNSQVReport(fileName) {
  ReportDM->Copies = 1;
}

TVNSQVRptMainCommonExec::~TVNSQVRptMainCommonExec() {
  // The count is kept outside the report object, so it is reset here as well as before each
  // re-filter.
  ReportRunState().ReportNotationCount = 0;
}

std::string TVNSQVRptMainCommonExec::WherePart() const {
  return ReportWherePart(WhereSQL);
}

void TVNSQVRptMainCommonExec::RunSteps() {
  RunReportSteps(*this);
}

void TVNSQVRptMainCommonExec::ViewReport() {
  TVNSQVReport::ViewReport();
  ViewReportRun(*this, NoRecordsHint());
}

void TVNSQVRptMainCommonExec::EditReport() {
  TVNSQVReport::EditReport();
  EditReportRun(*this, false);
}

void TVNSQVRptMainCommonExec::CheckSortFields() const {
  // "<NONE>" marks an unused level and is no identifier, so it skips the check. The names become
  // part of the SQL text, where a parameter cannot stand in for them.
  for (const std::string* field : {&OrderBy1, &OrderBy2, &OrderBy3, &OrderBy4}) {
    if (*field != "<NONE>") CheckSortField(*field);
  }
  // Parsed only for the error a bad field raises; the result is not needed.
  ParseOrderFields(OrderFields());
}

void TVNSQVRptMainCommonExec::AddSQL_StartTransaction() {
  CheckSortFields();
  // EDIT mode selects every column; otherwise the list comes from the columns to print. An empty
  // list, also after the override, falls back to "*".
  ColumnSelectList = ReportMode != EditRTM ? ReportDM->GetProcParameters(ProcedureName, ColumnsToPrint) : "*";
  OverrideColumnSelectList();
  if (ColumnSelectList.empty()) ColumnSelectList = "*";
  // The sort happens in memory after the fetch, so each sort column must be among the fetched
  // ones. "*" already brings them.
  if (ColumnSelectList != "*") EnsureOrderColsInSelect();
  const std::string sql = ReportSelectSql(ColumnSelectList, ProcedureName, ParameterList, WherePart());
  // Counting puts its own SQL into Query, so the row statement is set afterwards; the other way
  // round the fetch would run the count.
  RecordReportRecordCount();
  Query.SetSql(sql);
}

int TVNSQVRptMainCommonExec::GetReportRecordCount() {
  const std::string procedure = CountProcedureName.empty() ? ProcedureName : CountProcedureName;
  int count = 0;
  ReportDM->StartTransaction();
  try {
    Query.SetSql(ReportSelectSql(CountSelect, procedure, ParameterList, WherePart()));
    SetParameters();
    count = ReadReportRecordCount(Query, ReportDM->Database(), ReportDM->ReadTransaction());
  } catch (...) {
    ReportDM->CommitTransaction();
    throw;
  }
  ReportDM->CommitTransaction();
  return count;
}

void TVNSQVRptMainCommonExec::RecordReportRecordCount() {
  RecordCount = GetReportRecordCount();
}

void TVNSQVRptMainCommonExec::SetParameters() {
  ClearSQLParameters(Query);
}

bool TVNSQVRptMainCommonExec::ParamExists(const std::string& name) const {
  return Query.FindParam(name) != nullptr;
}

void TVNSQVRptMainCommonExec::ExecuteProcedure() {
  TraceQuerySQL("AddSQL = ", Query);
  AddRangesData();
  // Emptied so that no column of an earlier run or template remains.
  NumericColumns.Clear();
  GetNumericColumns(TemplateFileName, NumericColumns);
  THourglassScope hourglass;
  LinesCounted = 0;
  {
    TFetchEndScope end;
    std::unique_ptr<db::Statement> statement = Query.Open(ReportDM->Database(), ReportDM->ReportTransaction());
    // Rows are gathered in a local table and swapped in after the fetch, so an error while
    // fetching leaves the data module's rows alone.
    report::Table rows;
    Completed = FetchReportPackets(*statement, rows, RecordCount, *ProgressForm);
    // Read before the swap, because afterwards this table no longer holds the fetched rows.
    NoRecords = rows.size() == 0;
    ReportDM->SwapParcels(rows);
    BuildOrderByIndex();
    ReportDM->tblParcels().first();
    report::Table& totals = ReportDM->cdsTotals();
    totals.clear();
    // CheckZeroValues must come first, as it sets LinesCounted. The ParcelNbr column of the totals
    // row holds that line count, not a parcel number.
    if (IsUsingcdsTotals(TemplateFileName)) {
      CheckZeroValues();
      totals.append().set("ParcelNbr", report::Value::Integer(LinesCounted)).post();
      totals.first();
    }
    // Runs before the statement is closed and the transaction committed, with the sorted rows
    // already in place.
    ExecuteSubProcedure();
    statement->Close();
    ReportDM->CommitTransaction();
  }
  if (RecordFilters) {
    ReportFilters->SingleRow = false;
    ReportFilters->Execute(this);
  }
}

// Counts lines and removes none. For rows (0,0), (0,5) and (3,0), ZeroLinesOnly gives 1,
// PrintAllZero alone gives 3, and neither gives 2. ZeroLinesOnly wins when both are set.
void TVNSQVRptMainCommonExec::CheckZeroValues() {
  report::Table& rows = ReportDM->tblParcels();
  if (!ZeroLinesOnly && PrintAllZero) {
    LinesCounted = static_cast<int>(rows.size());
    return;
  }
  std::vector<size_t> money;
  for (int i = 0; i < NumericColumns.Count(); ++i) {
    if (UpperCase(NumericColumns[i]) == "PARCELNBR") continue;
    const int column = rows.findColumn(NumericColumns[i]);
    // A template column the rows do not have is left out. With no money columns at all, every row
    // counts as all zero.
    if (column >= 0) money.push_back(static_cast<size_t>(column));
  }
  int counted = 0;
  for (size_t row = 0; row < rows.size(); ++row) {
    bool allZero = true;
    for (size_t column : money) allZero = allZero && MoneyOf(rows.value(row, column)).IsZero();
    if (allZero == ZeroLinesOnly) ++counted;
  }
  LinesCounted = counted;
}

std::string TVNSQVRptMainCommonExec::OrderFields() const {
  return ReportOrderFields(OrderBy, SortOrderOverride);
}

void TVNSQVRptMainCommonExec::BuildOrderByIndex() {
  std::vector<report::IndexField> index;
  for (const TReportOrderField& field : ParseOrderFields(OrderFields())) {
    index.push_back({field.name, field.descending ? report::SortOrder::Desc : report::SortOrder::Asc});
  }
  ReportDM->tblParcels().setIndex(std::move(index));
}

void TVNSQVRptMainCommonExec::EnsureOrderColsInSelect() {
  std::vector<std::string> selected;
  const std::string list = LowerCase(ColumnSelectList);
  // A missing comma is read as the end of the list, so the last name is taken too and the next
  // start lies past the end.
  for (size_t from = 0; from <= list.size();) {
    const size_t comma = std::min(list.find(',', from), list.size());
    selected.push_back(Trim(list.substr(from, comma - from)));
    from = comma + 1;
  }
  for (const TReportOrderField& field : ParseOrderFields(OrderFields())) {
    if (std::find(selected.begin(), selected.end(), field.name) != selected.end()) continue;
    ColumnSelectList += "," + field.name;
    // Remembered so that a field named twice in the order is added once.
    selected.push_back(field.name);
  }
}

void TVNSQVRptMainCommonExec::CreateProgressForm() {
  ProgressForm = OpenReportProgress(ProgressCaption, ProgressLabel);
}

void TVNSQVRptMainCommonExec::FreeProgressForm() {
  ProgressForm.reset();
  ReportRunUi().ProcessMessages();
  ReportRunUi().RepaintActiveForm();
}

void TVNSQVRptMainCommonExec::SetNbrofRecords() {
  // Needs the window from CreateProgressForm. 100 records give 102 steps, one of them used at
  // once; a count of 0 is passed unchanged.
  ProgressForm->SetNbrofRecords(RecordCount > 0 ? RecordCount + 2 : RecordCount);
  ProgressForm->IncrementBar();
}

void TVNSQVRptMainCommonExec::SetOtherOpts() {
  // Only ever switches the search off; a true flag leaves the data module's setting alone.
  if (!EnableAutoSearch) ReportDM->SetEnableAutoSearch(false);
  if (DoOnePassOnly(TemplateFileName)) ReportDM->RunOptions().passes = 1;
}

void TVNSQVRptMainCommonExec::AssignUnitProp(const TStringList& criteria) {
  PrintAllZero = IsTrueCriterion(criteria.Values("CKBPRINTALLZERO"));
  ZeroLinesOnly = IsTrueCriterion(criteria.Values("CKBZEROLINESONLY"));
  // The three arrays run in step: index 1 takes ORDERBY2, UIORDERBY2 and DESCENDING2RADIOBUTTON.
  std::string* orderBy[] = {&OrderBy1, &OrderBy2, &OrderBy3, &OrderBy4};
  std::string* uiOrderBy[] = {&UIOrderBy1, &UIOrderBy2, &UIOrderBy3, &UIOrderBy4};
  std::string* descending[] = {&Descending1, &Descending2, &Descending3, &Descending4};
  for (int level = 0; level < 4; ++level) {
    const std::string n = std::to_string(level + 1);
    *orderBy[level] = criteria.Values("ORDERBY" + n);
    *uiOrderBy[level] = criteria.Values("UIORDERBY" + n);
    *descending[level] = criteria.Values("DESCENDING" + n + "RADIOBUTTON") == "TRUE" ? " DESC " : "";
  }
  // Built from the four readable names, so it has to follow the loop.
  UIOrderBy = GetUIOrderByIs();
  // Only turns printing on; a choice already made stays when the criterion is not "TRUE".
  if (criteria.Values("CKBTOPRINTER") == "TRUE") PrintToPrinter = true;
  ReportDM->StartReportTransaction();
}

std::string TVNSQVRptMainCommonExec::OrderText(bool useFields, bool withSuffix) const {
  const TOrderLevel levels[] = {{useFields ? OrderBy1 : UIOrderBy1, Descending1},
                                {useFields ? OrderBy2 : UIOrderBy2, Descending2},
                                {useFields ? OrderBy3 : UIOrderBy3, Descending3},
                                {useFields ? OrderBy4 : UIOrderBy4, Descending4}};
  // The empty marker is spelled differently in the two sets and compared exactly. Fields "a",
  // "<NONE>", "b" with a descending third level give "a, b DESC ", with the suffix's blank at the
  // end.
  const char* none = useFields ? "<NONE>" : "<None>";
  std::string text;
  for (const TOrderLevel& level : levels) {
    if (level.field.empty() || level.field == none) continue;
    if (!text.empty()) text += ", ";
    text += level.field + (withSuffix ? level.suffix : "");
  }
  return text;
}

std::string TVNSQVRptMainCommonExec::GetOrderByIs() const {
  return OrderText(true, true);
}

std::string TVNSQVRptMainCommonExec::GetUIOrderByIs() const {
  return OrderText(false, false);
}

std::string TVNSQVRptMainCommonExec::GetUIOrderByIsWithDesc() const {
  return OrderText(false, true);
}

std::string TVNSQVRptMainCommonExec::GetDefaultOrderByVals() const {
  if (!std::filesystem::exists(TemplateFileName)) return "";
  return GetDataModuleName(TemplateFileName, "DEFAULTSORTORDER");
}

void TVNSQVRptMainCommonExec::ReFilterReport(bool& goOn) {
  RefilterWith(goOn, nullptr);
}

void TVNSQVRptMainCommonExec::RefilterWith(bool& goOn, const TStringList* keyList) {
  goOn = true;
  ReportRunState().ReportNotationCount = 0;
  const bool filtersShown = ReportFilters->GetIsVisible();
  const std::string savedFilters = filtersShown ? ReportFilters->SaveData() : "";
  RefilterEnabled = true;
  Refiltering = true;
  ReportCriteria.Clear();
  const TReportRefilterStep& step = ReportRefilterStep();
  // Without a step, goOn is false and nothing runs.
  goOn = step && step(*this, ReportCriteria, RefilterEnabled, RefilterShowTIFA, RefilterOptions, keyList);
  try {
    if (goOn) {
      // Replaced only once the step has agreed, so a refused re-filter keeps the criteria of the
      // last run.
      RunCriteria = ReportCriteria;
      WithProgressWindow(*this, [this] { RunSteps(); });
      // An empty result counts as not going on; the message appears only when the fetch ran to its
      // end.
      if (NoRecords) {
        goOn = false;
        if (Completed) ShowNoReportRecords(mtWarning, NoRecordsHint());
      }
    }
  } catch (...) {
    // The step or the run may have changed the visible filters, so they are put back before the
    // error goes on, just as after a refusal.
    if (filtersShown) ReportFilters->LoadData(savedFilters);
    throw;
  }
  if (!goOn && filtersShown) ReportFilters->LoadData(savedFilters);
}

void TVNSQVRptMainCommonExec::ExecuteAsSubReport() {
  ExecuteReportAsSubReport(*this);
}
