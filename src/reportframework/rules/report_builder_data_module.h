#pragma once

#include <memory>
#include <string>

#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"

// One report of the engine: its template (loaded from a file), the
// pipelines it prints from and the settings every report runs with, and the
// operations on it: load, print on a named device, print straight to the
// printer, open the template editor, start a new template.
class TQorReportBuilderDataModule {
 public:
  // The template editor keeps its window settings in the user's "RBuilder11.ini".
  TQorReportBuilderDataModule();
  virtual ~TQorReportBuilderDataModule() = default;
  TQorReportBuilderDataModule(const TQorReportBuilderDataModule&) = delete;
  TQorReportBuilderDataModule& operator=(const TQorReportBuilderDataModule&) = delete;

  void SetFileName(const std::string& fileName) { FileName = fileName; }
  const std::string& GetFileName() const { return FileName; }
  // Loads the template from the file name; a missing or broken template raises.
  virtual void LoadFromFile();
  // An empty template.
  void NewReport();
  // Prints on the named device ("Screen" when blank). The preview gets the
  // Search Data hook only while AutoSearch is enabled.
  void PrintReport(const std::string& deviceName);
  void DirectPrint();
  // The template editor over the pipelines; Save only for a user allowed to
  // edit reports.
  void DesignReport();
  // The zoom the preview opens with, from the template's "ZOOMSETTING"
  // caption ("ZSPAGEWIDTH", "ZSWHOLEPAGE", "ZS100PERCENT"); Unchanged for
  // any other text, which leaves page width.
  enum class TZoomSetting { Unchanged, PageWidth, WholePage, Percent100 };
  // Sets zoom from the template file's "ZOOMSETTING" caption, read in upper
  // case and trimmed; any other caption (or none) leaves zoom as it is.
  void SetReportZoomSetting(TZoomSetting& zoom) const;

  // The engine's events. Before its search dialog: whether the report is to
  // be reset (not for the first event after creation or editing, nor without
  // AutoSearch); the first event is spent either way.
  bool ppReportBeforeAutoSearchDialogCreate();
  void ppReportPrintingComplete() { PrintingComplete = true; }
  // Before a file device opens: the CSV device of a template with no saved
  // fields raises "Report is not setup to print to a csv file.".
  void ppReportFileDeviceCreate(const std::string& deviceName) const;

  void SetEnableAutoSearch(bool enable) { EnableAutoSearch = enable; }
  // Whether the preview of the next print offers Find Text.
  void SetEnableTextSearch(bool enable) { EnableTextSearch = enable; }

  report::ReportModel* Report() { return Model.get(); }
  report::PipelineSet& Pipelines() { return PipelineSet; }
  // The options the next print runs with; the report object sets the hooks.
  report::ReportRunOptions& RunOptions() { return Options; }

  bool EnableAutoSearch = false;
  bool AutoSearchStarted = true;
  bool EnableTextSearch = true;
  bool PrintingComplete = false;
  std::string DesignerSettingsFile;

 protected:
  std::string FileName;
  std::unique_ptr<report::ReportModel> Model;
  report::PipelineSet PipelineSet;
  report::ReportRunOptions Options;
};
