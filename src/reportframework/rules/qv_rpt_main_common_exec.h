#pragma once

#include <functional>
#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/qv_report.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_statement.h"

// The run of a tax report: one SELECT over one stored procedure built from
// the criteria, its rows counted and fetched in about 200 packets under a
// progress window with Cancel, sorted in memory by the order list, the
// "Totals" row, the report's own detail work, then the preview, a printer
// or a device in VIEW mode, or the template editor in EDIT mode.
//
// One run: CreateProgressForm, AddSQL_StartTransaction (OverrideColumnSelectList,
// then RecordReportRecordCount, GetReportRecordCount, SetParameters),
// SetNbrofRecords, SetParameters, ExecuteProcedure (AddRangesData first,
// ExecuteSubProcedure after the fetch), FreeProgressForm. SetParameters thus
// runs twice and must set every parameter each time.
class TVNSQVRptMainCommonExec : public TVNSQVReport {
 public:
  explicit TVNSQVRptMainCommonExec(const std::string& fileName);
  ~TVNSQVRptMainCommonExec() override;

  // Runs the filter step again (no key list) and, when the clerk confirms,
  // the report with the new criteria.
  void ReFilterReport(bool& goOn) override;
  void ViewReport() override;
  void EditReport() override;
  virtual void AddSQL_StartTransaction();
  // Every parameter of the statement null; subclasses then set theirs by name.
  virtual void SetParameters();
  virtual void SetOtherOpts();
  virtual void ExecuteSubProcedure() {}
  virtual void ExecuteProcedure();
  virtual void OverrideColumnSelectList() {}
  virtual int GetReportRecordCount();
  virtual void RecordReportRecordCount();
  // Fetches the rows only, for a caller that uses the tables itself.
  virtual void ExecuteAsSubReport();
  // Told after the no-records message: where the report's rows come from
  // when that is not plain; nothing by default.
  virtual std::string NoRecordsHint() const { return {}; }

  void SetProcedureName(const std::string& text) { ProcedureName = text; }
  void SetColumnSelectList(const std::string& text) { ColumnSelectList = text; }
  void SetParameterList(const std::string& text) { ParameterList = text; }
  void SetOrderBy(const std::string& text) { OrderBy = text; }
  void SetWhereSQL(const std::string& text) { WhereSQL = text; }

  // The common criteria: zero-line rules, sort fields, print to printer; then
  // the report transaction starts.
  void AssignUnitProp(const TStringList& criteria);
  std::string GetOrderByIs() const;
  std::string GetUIOrderByIs() const;
  std::string GetUIOrderByIsWithDesc() const;
  std::string GetDefaultOrderByVals() const;
  // Whether the statement has the parameter (trimmed names, any case).
  bool ParamExists(const std::string& name) const;

  void CheckZeroValues();
  void BuildOrderByIndex();
  std::string OrderFields() const;
  void EnsureOrderColsInSelect();
  void CreateProgressForm();
  void FreeProgressForm();
  void SetNbrofRecords();

  // The statement of the run: its SQL and its parameters by name.
  TReportStatement& qrySQL() { return Query; }

  std::string ParameterList;
  std::string ColumnSelectList = "*";
  std::string ProcedureName;
  std::string OrderBy;
  std::string WhereSQL;
  std::string SortOrderOverride;
  std::unique_ptr<TReportProgress> ProgressForm;
  int RecordCount = 0;
  std::string CountProcedureName;
  std::string OrderBy1, OrderBy2, OrderBy3, OrderBy4;
  std::string UIOrderBy1, UIOrderBy2, UIOrderBy3, UIOrderBy4;
  std::string Descending1, Descending2, Descending3, Descending4;
  bool PrintAllZeroLines = false;
  bool PrintZeroLinesOnly = false;
  bool RefilterShowTIFA = false;
  bool RefilterEnabled = false;
  std::string RefilterOptions;
  TStringList ReportCriteria;
  std::string UIOrderBy;
  bool PrintAllZero = false;
  bool ZeroLinesOnly = false;
  int LinesCounted = 0;
  TStringList NumericColumns;
  std::function<void(TVNSQVRptMainCommonExec& sender)> OnBeforeSetParameters;
  TStringList RunCriteria;
  bool RecordFilters = false;
  std::string ProgressLabel;
  std::string ProgressCaption;
  std::string CountSelect = "count(*)";
  bool NoRecords = false;

 protected:
  // The re-filter with the key list the filter step is given.
  void RefilterWith(bool& goOn, const TStringList* keyList);
  // Every sort field an identifier, optionally with " desc"; raises
  // EReportSortField before any SQL otherwise.
  void CheckSortFields() const;
  // The four sort levels' fields (or readable names) joined by ", ".
  std::string OrderText(bool useFields, bool withSuffix) const;
  // The five steps of a run between the progress window's creation and its end.
  void RunSteps();
  // The SQL texts of the run from the current fields.
  std::string WherePart() const;

  TReportStatement Query;
};
