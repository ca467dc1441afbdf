/*
 * Runs a stored-procedure report: it counts the records, fetches them in packets into ReportTable
 * and feeds that table to the engine's main pipeline. RunSteps hands the order of the steps to
 * RunReportSteps, which works on the virtual methods here. The count and the fetch share FQuery
 * but use separate transactions, so the count must finish before the main SQL is set. The product
 * classes add a transaction of their own, the filter and option pipelines, and the keeping of old
 * rows during a re-filter.
 */
#include "reportframework/rules/qor_rtm_main_common_exec.h"

#include <stdexcept>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/logging/trace.h"
#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/report_fetch.h"
#include "reportframework/rules/report_run_state.h"
#include "reportframework/rules/report_run_steps.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/report_run_ui.h"
#include "reportframework/rules/report_sql.h"
#include "reportframework/rules/template_scans.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

constexpr const char* MainPipelineName = "DBREPORT";

// Commits whatever is still open, so the next statement starts in a fresh transaction.
void RestartTransaction(db::Transaction& transaction) {
  if (transaction.Active()) transaction.Commit();
  transaction.Start();
}

void CommitIfActive(db::Transaction& transaction) {
  if (transaction.Active()) transaction.Commit();
}

}  // namespace

TQorRTMMainCommonExec::TQorRTMMainCommonExec(const std::string& fileName) : TQorReport(fileName) {
  // The pipeline keeps the address of ReportTable, so later code swaps the table's contents and
  // leaves the object itself in place.
  ReportPipeline = &ReportDM->Pipelines().add("ppDBReport", MainPipelineName, &ReportTable);
}

TQorRTMMainCommonExec::~TQorRTMMainCommonExec() = default;

// This base class creates no transaction; a derived constructor must do so before any step runs.
db::Transaction& TQorRTMMainCommonExec::Transaction() {
  if (!FTransaction) throw std::logic_error("The report run has no transaction");
  return *FTransaction;
}

void TQorRTMMainCommonExec::RunSteps() {
  RunReportSteps(*this);
}

void TQorRTMMainCommonExec::AddSQL_StartTransaction() {
  ParseOrderFields(ReportOrderFields(OrderBy));  // a bad sort field stops the run before any SQL
  ColumnSelectList = "*";
  RestartTransaction(Transaction());
  std::string sql = SQLOverride;
  if (Trim(sql).empty()) {
    // Without parameters the procedure is selected by its bare name: for a procedure P the text is
    // "Select * from P".
    sql = Trim(ParameterList).empty() ? "Select * from " + ProcedureName
                                      : ReportSelectSql("*", ProcedureName, ParameterList, "");
  }
  RecordCount = GetReportRecordCount();
  // Set only after counting, because GetReportRecordCount puts its own SQL into the same FQuery.
  FQuery.SetSql(sql);
}

int TQorRTMMainCommonExec::GetReportRecordCount() {
  // A separate count procedure is optional; without one the report procedure itself is counted.
  const std::string procedure = CountProcedureName.empty() ? ProcedureName : CountProcedureName;
  int count = 0;
  RestartTransaction(Transaction());
  try {
    FQuery.SetSql(Trim(CountSQLOverride).empty() ? ReportSelectSql(CountSelect, procedure, ParameterList, "")
                                                 : CountSQLOverride);
    // Being virtual, this lets a derived report bind the same values to the count as to the main
    // select.
    SetParameters();
    count = ReadReportRecordCount(FQuery, ReportStore().Database(), Transaction());
  } catch (...) {
    // The transaction is ended on failure too, so the error does not leave it open.
    CommitIfActive(Transaction());
    throw;
  }
  CommitIfActive(Transaction());
  return count;
}

void TQorRTMMainCommonExec::SetParameters() {
  ClearSQLParameters(FQuery);
  // Renames only while the pipeline still has its default name, so the second call, for the main
  // select after the count, does not repeat it.
  if (ReportPipeline->userName() == MainPipelineName && PipelineUserName != MainPipelineName) {
    ReportPipeline->rename(ReportPipeline->componentName(), PipelineUserName);
  }
}

// Fetches the rows and sorts them in memory through an index built from OrderBy. ProgressForm must
// exist already, since the fetch reports to it.
void TQorRTMMainCommonExec::ExecuteProcedure() {
  TraceQuerySQL("AddSQL = ", FQuery);
  NumericColumns.Clear();
  GetNumericColumns(TemplateFileName, NumericColumns);
  THourglassScope hourglass;
  std::vector<report::IndexField> index;
  std::string fields;
  std::string descending;
  for (const TReportOrderField& field : ParseOrderFields(ReportOrderFields(OrderBy))) {
    index.push_back({field.name, field.descending ? report::SortOrder::Desc : report::SortOrder::Asc});
    // Both lists are only for the trace: A ascending and B descending are logged as "Index
    // Is:A;B/B".
    fields += (fields.empty() ? "" : ";") + field.name;
    if (field.descending) descending += (descending.empty() ? "" : ";") + field.name;
  }
  Trace("Index Is:" + fields + "/" + descending);
  TFetchEndScope end;
  // The count has committed its transaction, so a new one is normally needed here.
  if (!Transaction().Active()) Transaction().Start();
  std::unique_ptr<db::Statement> statement = FQuery.Open(ReportStore().Database(), Transaction());
  // Rows go into a local table first; if the fetch throws, ReportTable is left as it was.
  report::Table rows;
  Completed = FetchReportPackets(*statement, rows, RecordCount, *ProgressForm);
  // Taken from the rows themselves, as the count ran in an earlier transaction and may differ.
  NoRecords = rows.size() == 0;
  std::swap(ReportTable, rows);
  ReportTable.setIndex(std::move(index));
  ReportTable.first();
  // Derived reports do their extra work here, with the rows in place and the statement and
  // transaction still open.
  ExecuteSubProcedure();
  statement->Close();
  CommitIfActive(Transaction());
}

void TQorRTMMainCommonExec::CreateProgressForm() {
  ProgressForm = OpenReportProgress();
}

void TQorRTMMainCommonExec::FreeProgressForm() {
  ProgressForm.reset();
}

void TQorRTMMainCommonExec::SetNbrofRecords() {
  ProgressForm->SetNbrofRecords(RecordCount);
  ProgressForm->IncrementBar();
}

void TQorRTMMainCommonExec::SetOtherOpts() {
  // Can only switch the search off; a true value leaves the data module's setting alone.
  if (!EnableAutoSearch) ReportDM->SetEnableAutoSearch(false);
  ReportDM->RunOptions().copies = Copies;
}

void TQorRTMMainCommonExec::ViewReport() {
  TQorReport::ViewReport();
  ViewReportRun(*this, "");
}

void TQorRTMMainCommonExec::EditReport() {
  TQorReport::EditReport();
  EditReportRun(*this, true);
}

void TQorRTMMainCommonExec::ReFilterReport(bool& goOn) {
  goOn = InternalAssignReportProperties();
  if (!goOn) return;
  // The run works on its own copy of the criteria.
  RunCriteria = ReportCriteria;
  WithProgressWindow(*this, [this] { RunSteps(); });
  if (NoRecords || RecordCount == 0) {
    goOn = false;
    // An empty result is announced only after a complete fetch; someone who cancelled is not told
    // that there are no records.
    if (Completed) ShowNoReportRecords(mtWarning);
  }
}

void TQorRTMMainCommonExec::ExecuteAsSubReport() {
  ExecuteReportAsSubReport(*this);
}

TQorRTMProductExec::TQorRTMProductExec(const std::string& fileName) : TQorRTMMainCommonExec(fileName) {
  FTransaction = ReportStore().GetNewTransaction();
  FTransaction->SetParams({"read", "concurrency", "nowait"});
  // Nothing ends the transaction automatically, so the explicit commits and the destructor have
  // to.
  FTransaction->SetAutoStopAction(db::TransactionAction::None);
  ReportDM->Pipelines().add("ppDBFilterInfo", "FilterInfo", &FilterInfo);
  ReportDM->Pipelines().add("ppDBJXOptions", "Options", &OptionsTable);
  ReportFilters->SingleRow = false;
}

TQorRTMProductExec::~TQorRTMProductExec() {
  // An exception leaving a destructor would end the program, so a failed commit is only logged.
  try {
    if (FTransaction && FTransaction->Active()) FTransaction->Commit();
  } catch (const std::exception& error) {
    TraceException(error);
  }
}

void TQorRTMProductExec::InternalSaveBeforeRefilter() {
  FirstRefilter = false;
  keptRows_ = report::Table();
  // Swapping sets the old rows aside without copying and leaves ReportTable empty for the new run.
  std::swap(keptRows_, ReportTable);
  keptFilters_ = ReportFilters->SaveData();
  kept_ = true;
}

void TQorRTMProductExec::InternalRestoreOnNoRecords() {
  // Without saved data a swap would replace the current rows with an empty table.
  if (!kept_) return;
  // The rows of the failed run land in keptRows_ and go when InternalDeleteAfterRefilter clears
  // it.
  std::swap(keptRows_, ReportTable);
  ReportFilters->LoadData(keptFilters_);
}

void TQorRTMProductExec::InternalDeleteAfterRefilter() {
  keptRows_ = report::Table();
  keptFilters_.clear();
  kept_ = false;
}

void TQorRTMProductExec::ExecuteProcedure() {
  TQorRTMMainCommonExec::ExecuteProcedure();
  // The filters are recorded after the fetch, from this report's published properties.
  ReportFilters->Execute(this);
}

void TQorRTMProductExec::SetOtherOpt(const std::string& text) {
  OtherOptions = text;
  // Only ever lowers the passes to 1; other templates keep the engine's setting.
  if (DoOnePassOnly(TemplateFileName)) ReportDM->RunOptions().passes = 1;
}

TVNSRptMainCommonExec::TVNSRptMainCommonExec(const std::string& fileName) : TQorRTMProductExec(fileName) {
  // A virtual call in a constructor does not reach a derived override, and the qualified name
  // makes that plain.
  TVNSRptMainCommonExec::FillOptions();
}

void TVNSRptMainCommonExec::FillOptions() {
  TSysOption options;
  OptionsTable.defineColumns({{"Organization", report::ColumnType::String, 50}});
  // The name is cut to the column's 50 characters: a name of 60 loses its last 10, a shorter one
  // stays whole.
  OptionsTable.append().set("Organization", report::Value::Text(options.GetCountyName().substr(0, 50))).post();
  OptionsTable.first();
}

TJXRTMMainCommonExec::TJXRTMMainCommonExec(const std::string& fileName) : TQorRTMProductExec(fileName) {
  TJXRTMMainCommonExec::FillOptions();
}

void TJXRTMMainCommonExec::FillOptions() {
  TSysOption options;
  // Templates bound to "Options" find these fields by name, so renaming a column breaks them.
  OptionsTable.defineColumns(
      {{"Organization", report::ColumnType::String, 50}, {"TreasurerName", report::ColumnType::String, 50}});
  OptionsTable.append()
      .set("Organization", report::Value::Text(options.GetCountyName().substr(0, 50)))
      .set("TreasurerName", report::Value::Text(options.GetDenialCountyTreasName().substr(0, 50)))
      .post();
  OptionsTable.first();
}
