#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/report/table.h"
#include "reportframework/rules/qor_report.h"
#include "reportframework/rules/report_progress.h"
#include "reportframework/rules/report_statement.h"

namespace db {
class Transaction;
}

// The framework run's result: one table kind for both data sets.
using TQorRptMainDataSet = report::Table;

// The lean run: "Select *" over a stored procedure in a transaction of its
// own (no WHERE part; SQLOverride and CountSQLOverride replace the texts),
// counted and fetched in packets under the progress window with Cancel,
// sorted by OrderBy, then previewed, printed or edited. Its main pipeline is
// "DBREPORT" ("ppDBReport"), or PipelineUserName.
class TQorRTMMainCommonExec : public TQorReport {
 public:
  explicit TQorRTMMainCommonExec(const std::string& fileName);
  ~TQorRTMMainCommonExec() override;

  void ReFilterReport(bool& goOn) override;
  void ViewReport() override;
  void EditReport() override;
  virtual void AddSQL_StartTransaction();
  virtual void SetParameters();
  virtual void SetOtherOpts();
  virtual void ExecuteSubProcedure() {}
  virtual void ExecuteProcedure();
  virtual int GetReportRecordCount();
  virtual bool InternalAssignReportProperties() = 0;
  virtual void ExecuteAsSubReport();

  void CreateProgressForm();
  void FreeProgressForm();
  void SetNbrofRecords();

  TReportStatement& Query() { return FQuery; }
  db::Transaction& Transaction();

  TQorRptMainDataSet ReportTable;
  std::string ParameterList;
  std::string ColumnSelectList = "*";
  std::string ProcedureName;
  std::unique_ptr<TReportProgress> ProgressForm;
  int RecordCount = 0;
  std::string CountProcedureName;
  TStringList ReportCriteria;
  TStringList RunCriteria;
  TStringList NumericColumns;
  std::function<void(TQorRTMMainCommonExec& sender)> OnBeforeSetParameters;
  report::Pipeline* ReportPipeline = nullptr;
  std::string PipelineUserName = "DBREPORT";
  std::string SQLOverride;
  std::string CountSQLOverride;
  std::string CountSelect = "count(*)";
  std::string OrderBy;
  bool NoRecords = false;

 protected:
  void RunSteps();

  TReportStatement FQuery;
  std::unique_ptr<db::Transaction> FTransaction;
};

// The product bases: a transaction and query of their own, the "FilterInfo"
// pipeline ("ppDBFilterInfo", never filled here) and a one-row "Options"
// pipeline ("ppDBJXOptions"); the recorder writes one row per property.
// A re-filter that is cancelled or finds nothing puts the previous rows back.
class TQorRTMProductExec : public TQorRTMMainCommonExec {
 public:
  explicit TQorRTMProductExec(const std::string& fileName);
  ~TQorRTMProductExec() override;

  void InternalSaveBeforeRefilter() override;
  void InternalRestoreOnNoRecords() override;
  void InternalDeleteAfterRefilter() override;
  bool InternalAssignReportProperties() override { return AssignReportProperties(); }
  void ExecuteProcedure() override;
  // The option words; one engine pass when the template needs only one.
  virtual void SetOtherOpt(const std::string& text);
  // The concrete report shows its filter dialog and reads the criteria.
  virtual bool AssignReportProperties() { return false; }

  report::Table FilterInfo;
  report::Table OptionsTable;
  std::string OtherOptions;
  bool FirstRefilter = true;
  // Set by the dispatch: opened with the mode word "EDIT"; the caller gave
  // every criterion, so no filter dialog is to be shown.
  bool DesignMode = false;
  bool NoDialog = false;

 protected:
  // Defines and fills the one "Options" row.
  virtual void FillOptions() = 0;

 private:
  report::Table keptRows_;
  std::string keptFilters_;
  bool kept_ = false;
};

// The tax-system reports: "Options" holds "Organization" (the county name).
class TVNSRptMainCommonExec : public TQorRTMProductExec {
 public:
  explicit TVNSRptMainCommonExec(const std::string& fileName);

 protected:
  void FillOptions() override;
};

// The reports shared with the sibling application: "Organization" and
// "TreasurerName".
class TJXRTMMainCommonExec : public TQorRTMProductExec {
 public:
  explicit TJXRTMMainCommonExec(const std::string& fileName);

 protected:
  void FillOptions() override;
};
