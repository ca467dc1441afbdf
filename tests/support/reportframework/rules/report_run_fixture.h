#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "report_db_fixture.h"
#include "reportframework/rules/report_run_ui.h"

// A progress that presses Cancel once the rows fetched reach CancelAtRows
// (0: never) and keeps every counter text it showed.
class TScriptedReportProgress : public TReportProgress {
 public:
  explicit TScriptedReportProgress(int cancelAtRows, std::vector<std::string>& counts)
      : cancelAtRows_(cancelAtRows), counts_(counts) {}

 protected:
  void Refresh() override;

 private:
  int cancelAtRows_;
  std::vector<std::string>& counts_;
};

// The run's screen without a screen: scripted progress, the editor's calls noted.
class TScriptedReportRunUi : public IReportRunUi {
 public:
  std::unique_ptr<TReportProgress> CreateProgress() override;
  void ProcessMessages() override {}
  void RepaintActiveForm() override {}
  void LockWindowUpdates() override { ++Locks; }
  void UnlockWindowUpdates() override { --Locks; }
  void DesignReport(const std::string& templatePath, report::PipelineSet& pipelines,
                    const report::ReportRunOptions& options, bool saveAllowed,
                    const std::string& settingsFile) override;

  int CancelAtRows = 0;
  std::vector<std::string> Counts;
  int ProgressWindows = 0;
  int Locks = 0;
  int Designs = 0;
  bool DesignSaveAllowed = true;
  size_t DesignRows = 0;
};

// The tax schema with the test procedure TEST_RPT_EXEC (ROWS_IN rows of 15
// typed columns, a count mode, every call counted by the sequence
// TEST_RPT_CALLS), a test template, scripted dialogs and a "Screen" and a
// "Printer" device that count what they print.
class ReportRunTest : public ReportDbTest {
 protected:
  db::testing::DatabaseTemplate* Template() override;
  void SetUp() override;
  void TearDown() override;

  // A template in the test folder printing the given detail fields (money
  // fields with a "$" format) and, when asked, the Totals count.
  std::string WriteTemplate(const std::string& name, const std::vector<std::string>& fields,
                            const std::vector<std::string>& moneyFields, bool withTotals,
                            const std::string& mainPipeline = "ppDBParcels");
  // The standard test template: ParcelNbr, OwnerName, Levy_Current, Paid_Current and the Totals count.
  std::string TestTemplate();
  // The same fields over the framework run's main pipeline, without Totals.
  std::string FrameworkTemplate();
  // How often TEST_RPT_EXEC has run.
  int64_t ProcedureCalls();

  TScriptedDialogService Dialogs;
  TScriptedReportRunUi Ui;
  static int ScreenPrints;
  static int PrinterPrints;
  static size_t PrintedPages;

 private:
  IDialogService* previousDialogs_ = nullptr;
  IReportRunUi* previousUi_ = nullptr;
};
