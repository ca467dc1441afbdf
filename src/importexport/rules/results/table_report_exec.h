#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/report/row_source.h"

namespace report {
class Table;
}

// A report run without a stored procedure: its rows are filled from a screen
// into one table behind the error pipeline ("ppDBErrors") and the template
// runs over it through the installed form prints; the parcels query selects
// nothing.
class TTableReportExec {
 public:
  TTableReportExec(std::string templatePath, std::vector<report::ColumnDef> columns, std::string parcelsSQL);
  virtual ~TTableReportExec();
  TTableReportExec(const TTableReportExec&) = delete;
  TTableReportExec& operator=(const TTableReportExec&) = delete;

  // The rows last loaded; the default before any load.
  int GetReportRecordCount() const;

  // The run's steps: no procedure runs, the parcels query selects nothing.
  void AddSQL_StartTransaction() { FParcelsSQL = FEmptyParcelsSQL; }
  void SetParameters() {}
  void ExecuteProcedure() { FExecuted = true; }

  // Runs the template over the table ("VIEW"), or opens it in the designer
  // ("EDIT"); without installed prints, "Report printing is not available yet.".
  void ViewReport();
  void EditReport();

  const std::string& TemplatePath() const { return FTemplatePath; }
  const report::Table& Rows() const { return *FRows; }
  // The rows as a pipeline moves through them.
  report::Table& Rows() { return *FRows; }
  const std::string& ParcelsSQL() const { return FParcelsSQL; }
  bool Executed() const { return FExecuted; }

 protected:
  void SetRecordCount(int count) { FSavedCount = count; }
  // The count before any load.
  virtual int UnloadedRecordCount() const = 0;

 private:
  void Run(const std::string& mode);

  std::string FTemplatePath;
  std::unique_ptr<report::Table> FRows;
  std::optional<int> FSavedCount;
  std::string FEmptyParcelsSQL;
  std::string FParcelsSQL;
  bool FExecuted = false;
};
