#pragma once

#include <functional>
#include <string>
#include <vector>

#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/form_prints.h"

// The report subsystem's prints for the screens below it: the form entries
// over the report dispatch. An error of a print goes to the program's error
// dialog and never back into the screen's slot.
class TReportFormPrints : public IFormPrints {
 public:
  // Template, mode word and the caller's tables under their pipelines' names.
  using TOverTablesRun = std::function<void(const std::string& templatePath, const std::string& mode,
                                            const std::vector<TReportTableData>& tables)>;

  TReportFormPrints(TReportDispatch dispatch, TOverTablesRun overTables);
  // The same over other user options than the program's (tests).
  TReportFormPrints(TReportDispatch dispatch, TOverTablesRun overTables, TCustomIniFile& userOptions);

  void PrintReceiptFormForIDs(const std::string& receiptIDs, int tempDataID) override;
  void ViewTaxBillSingleRecordReport(const std::string& taxPeriod, const std::string& parcelNbr) override;
  void PrintParcelFormForParcelNbr(const std::string& parcelNbr) override;
  void PrintReceiptAppReport(const std::string& taxUnit, const std::string& village, const std::string& taxPeriod,
                             bool printToPrinter, int batchID) override;
  // The values go to the report's criteria and the criteria to its key list.
  void EditViewExistingReport(const std::string& templatePath, const std::string& mode, const TStringList& values,
                              const TStringList& criteria, bool skipFilterDialog, bool printDirectly) override;
  void RunReportOverTables(const std::string& templatePath, const std::string& mode,
                           const std::vector<TReportTableData>& tables) override;
  // Over the logged-in database, with the report folder's "SysEvent.RTM".
  void PrintSysEventEntries(const std::string& processId, const std::string& title, bool errors,
                            bool critWarnings, bool warnings, bool information) override;

 private:
  TReportDispatch FDispatch;
  TOverTablesRun FOverTables;
  TFormPrintEntries FEntries;
};
