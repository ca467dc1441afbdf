/*
 * Records each form print request in memory instead of printing it. The constructor installs the
 * object through SetFormPrints and keeps what that returns; the destructor hands it back. In
 * between, each kind of request goes to its own list in call order, with both report calls sharing
 * Runs. Objects that overlap must be destroyed in reverse order, or an earlier one's pointer is
 * put back too late.
 */
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/report/table.h"
#include "reportframework/rules/form_prints.h"

// Form prints that remember what they were asked, installed for the life of
// the object.
class TRecordingFormPrints : public IFormPrints {
 public:
  // Holds either kind of report run: a run over an existing report fills Criteria and leaves
  // Tables empty, a run over tables does the opposite.
  struct TRun {
    std::string TemplatePath;
    std::string Mode;
    std::vector<std::string> Criteria;
    bool SkipFilterDialog = false;
    bool PrintDirectly = false;
    // "pipeline:rows" of each table handed over.
    std::vector<std::string> Tables;
  };

  TRecordingFormPrints() : FPrevious(SetFormPrints(this)) {}
  ~TRecordingFormPrints() override { SetFormPrints(FPrevious); }

  void PrintReceiptFormForIDs(const std::string& receiptIDs, int tempDataID) override {
    ReceiptPrints.push_back({receiptIDs, tempDataID});
  }
  void ViewTaxBillSingleRecordReport(const std::string&, const std::string&) override {}
  void PrintParcelFormForParcelNbr(const std::string& parcelNbr) override { ParcelPrints.push_back(parcelNbr); }
  void PrintReceiptAppReport(const std::string& taxUnit, const std::string& village, const std::string& taxPeriod, bool,
                             int batchID) override {
    // Joined into one text so that a test compares a single string, such as "U1/V2/2026/7" for
    // batch 7. The unnamed flag is not recorded.
    ReceiptAppPrints.push_back(taxUnit + "/" + village + "/" + taxPeriod + "/" + std::to_string(batchID));
  }
  void EditViewExistingReport(const std::string& templatePath, const std::string& mode, const TStringList&,
                              const TStringList& criteria, bool skipFilterDialog, bool printDirectly) override {
    // The values follow the order of TRun's fields, so a field added in the middle must be added
    // here and in RunReportOverTables too.
    TRun run{templatePath, mode, {}, skipFilterDialog, printDirectly, {}};
    // Copied line by line, so the record stays valid after the caller's list is gone. The unnamed
    // list is not recorded.
    for (int i = 0; i < criteria.Count(); ++i) run.Criteria.push_back(criteria[i]);
    Runs.push_back(run);
  }
  void RunReportOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables) override {
    // This call carries no dialog or print flags, so both are noted as false.
    TRun run{templatePath, mode, {}, false, false, {}};
    // Only the row count is kept, not the rows: a pipeline "Main" with 3 rows becomes "Main:3".
    // Data must point to a table.
    for (const TReportTableData& table : tables)
      run.Tables.push_back(table.Pipeline + ":" + std::to_string(table.Data->size()));
    Runs.push_back(run);
  }

  std::vector<TRun> Runs;
  // The receipt prints asked for: the id text and the key list's id.
  std::vector<std::pair<std::string, int>> ReceiptPrints;
  std::vector<std::string> ParcelPrints;
  // "unit/village/period/batch" of each receipts application report.
  std::vector<std::string> ReceiptAppPrints;

 private:
  // Not owned; it has to live until this object's destructor installs it again.
  IFormPrints* FPrevious;
};
