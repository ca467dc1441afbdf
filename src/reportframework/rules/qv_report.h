#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "reportframework/rules/parcel_report_data_module.h"
#include "reportframework/rules/published_properties.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_statement.h"

class TSysOption;
class TTblSyTempDataBusinessRules;

// The root of the tax report classes: one report data module per report
// object, the template, the EDIT or VIEW mode, the output device, the
// report's messages, and the preview's Search Data turned into a re-run with
// new criteria.
class TVNSQVReport : public IPublishedProperties {
 public:
  explicit TVNSQVReport(const std::string& fileName);
  ~TVNSQVReport() override;
  TVNSQVReport(const TVNSQVReport&) = delete;
  TVNSQVReport& operator=(const TVNSQVReport&) = delete;

  // Run steps, in slot order. AddRangesFields is called by the class that
  // defines the "Ranges" table, from its own constructor.
  virtual void AddRangesData() {}
  virtual void AddRangesFields() {}
  virtual void ReFilterReport(bool& goOn) = 0;
  virtual void InternalBeforeRefilterCancel() {}
  virtual void InternalAfterRefilterCancel() {}
  virtual void ViewReport();
  virtual void EditReport();

  void SetReportMode(const std::string& mode) { ReportMode = mode; }
  void SetEditRTM(const std::string& mode) { EditRTM = mode; }
  void SetViewRTM(const std::string& mode) { ViewRTM = mode; }
  void SetEnableAutoSearch(bool enable);
  // Every parameter of the statement null.
  static void ClearSQLParameters(TReportStatement& query) { query.ClearParameters(); }
  void EraseRangesMemoryTable();

  // The preview's Search Data: runs the re-filter; when it does not go on or
  // is cancelled, the previous rows and "Ranges" stay and the answer is
  // false (the pages stay too).
  bool OnBeforeAutoSearchCreate();

  // No published properties of its own.
  TPropertyTexts PublishedProperties() const override { return {}; }

  TQVParcelReportDataModule& DM() { return *ReportDM; }

  std::unique_ptr<TSysOption> SysOption;
  std::string ReportMode;
  TStringList ColumnsToPrint;
  std::string EditRTM = "EDIT";
  std::string ViewRTM = "VIEW";
  bool PrintToPrinter = false;
  std::string TemplateFileName;
  // Kept for the code that reads it: the preview raises Search Data only
  // when the clerk asks, so there is no first event to ignore.
  bool FirstAutoSearch = true;
  report::Table RangesTable;
  bool EnableAutoSearch = true;
  std::string DeviceType = "Screen";
  std::unique_ptr<TTblSyTempDataBusinessRules> TempData;
  bool DesignMode = false;
  bool Refiltering = false;
  std::string FileName;
  bool Completed = false;
  std::unique_ptr<TQVParcelReportDataModule> ReportDM;
  std::unique_ptr<TQorReportFilters> ReportFilters;

 protected:
  // Mode, template file name and the preview's hooks given to the data module.
  void PrepareRun(const std::string& mode);
};
