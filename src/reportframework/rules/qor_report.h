#pragma once

#include <memory>
#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/published_properties.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/report_filters.h"
#include "reportframework/rules/report_statement.h"

// The root of the lean framework reports: the template, the device, and
// the preview's Search Data turned into a re-run, over the engine data
// module alone.
class TQorReport : public IPublishedProperties {
 public:
  explicit TQorReport(const std::string& fileName);
  ~TQorReport() override;
  TQorReport(const TQorReport&) = delete;
  TQorReport& operator=(const TQorReport&) = delete;

  // Re-filter steps, in slot order.
  virtual void InternalSaveBeforeRefilter() = 0;
  virtual void InternalRestoreOnNoRecords() = 0;
  virtual void InternalDeleteAfterRefilter() = 0;
  virtual void ReFilterReport(bool& goOn) = 0;
  virtual void ViewReport();
  virtual void EditReport();

  void SetReportMode(const std::string& mode) { ReportMode = mode; }
  void SetEnableAutoSearch(bool enable);
  // Every parameter of the statement null.
  static void ClearSQLParameters(TReportStatement& query) { query.ClearParameters(); }
  // The preview's Search Data; false (the old pages stay) when the re-filter
  // does not go on or is cancelled.
  bool OnBeforeAutoSearchCreate();

  TPropertyTexts PublishedProperties() const override { return {}; }

  std::string ReportMode;
  TStringList ColumnsToPrint;
  bool PrintToPrinter = false;
  std::string TemplateFileName;
  bool FirstAutoSearch = true;
  bool EnableAutoSearch = true;
  std::string DeviceType = "Screen";
  bool Completed = false;
  int Copies = 1;
  std::string FileName;
  std::unique_ptr<TQorReportBuilderDataModule> ReportDM;
  std::unique_ptr<TQorReportFilters> ReportFilters;

 protected:
  void PrepareRun(const std::string& mode);
};
