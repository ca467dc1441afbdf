/*
 * Serves the screens' print requests by passing them to the form entries, to the report dispatch
 * or to the run over ready tables. Each print runs inside Guarded, so a failure is shown to the
 * user and the calling screen simply continues. The methods return nothing, so a caller cannot
 * tell a failed print from a finished one.
 */
#include "reportframework/screens/report_form_prints.h"

#include <exception>
#include <filesystem>
#include <stdexcept>

#include "foundation/services/storage/qor_ibx_models_storage.h"
#include "framework/screens/exception_handlers.h"
#include "reportframework/rules/report_run_support.h"
#include "reportframework/rules/sys_event_entries_print.h"
#include "reportframework/rules/report_files.h"

namespace {

// Runs a print for a screen's slot: its error reaches the clerk here.
template <class Print>
void Guarded(Print print) {
  // The print runs before Guarded returns, so the lambdas may capture the caller's arguments by
  // reference. Only errors derived from std::exception are caught.
  try {
    print();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

}  // namespace

// The dispatch is copied into FDispatch first and moved into FEntries last. Members are
// initialised in the order the class declares them, so declaring FEntries before FDispatch would
// leave FDispatch copying a moved-from function.
TReportFormPrints::TReportFormPrints(TReportDispatch dispatch, TOverTablesRun overTables)
    : FDispatch(dispatch), FOverTables(std::move(overTables)), FEntries(std::move(dispatch)) {}

TReportFormPrints::TReportFormPrints(TReportDispatch dispatch, TOverTablesRun overTables,
                                     TCustomIniFile& userOptions)
    : FDispatch(dispatch), FOverTables(std::move(overTables)), FEntries(std::move(dispatch), userOptions) {}

void TReportFormPrints::PrintReceiptFormForIDs(const std::string& receiptIDs, int tempDataID) {
  Guarded([&] { FEntries.PrintReceiptFormForIDs(receiptIDs, tempDataID); });
}

void TReportFormPrints::ViewTaxBillSingleRecordReport(const std::string& taxPeriod, const std::string& parcelNbr) {
  Guarded([&] { FEntries.ViewTaxBillSingleRecordReport(taxPeriod, parcelNbr); });
}

void TReportFormPrints::PrintParcelFormForParcelNbr(const std::string& parcelNbr) {
  Guarded([&] { FEntries.PrintParcelFormForParcelNbr(parcelNbr); });
}

void TReportFormPrints::PrintReceiptAppReport(const std::string& taxUnit, const std::string& village,
                                              const std::string& taxPeriod, bool printToPrinter, int batchID) {
  Guarded([&] { FEntries.PrintReceiptAppReport(taxUnit, village, taxPeriod, printToPrinter, batchID); });
}

void TReportFormPrints::EditViewExistingReport(const std::string& templatePath, const std::string& mode,
                                               const TStringList& values, const TStringList& criteria,
                                               bool skipFilterDialog, bool printDirectly) {
  Guarded([&] {
    // The caller's list is const, so the dispatch works on a copy; anything it changes there is
    // dropped when the print ends.
    TStringList reportCriteria = values;
    const TStringList keyList = criteria;
    // The two flags are passed in the reverse order of this method's parameters; both are bool, so
    // the compiler would not notice a swap. An empty criteria list is passed as a null pointer,
    // while a list of two lines is passed as a pointer to those two.
    FDispatch(templatePath, mode, reportCriteria, printDirectly, skipFilterDialog,
              keyList.IsEmpty() ? nullptr : &keyList);
  });
}

void TReportFormPrints::RunReportOverTables(const std::string& templatePath, const std::string& mode,
                                            const std::vector<TReportTableData>& tables) {
  Guarded([&] {
    std::error_code error;
    // With the error code the check does not throw: a missing file, a folder or an unreadable path
    // gives false and ends in the same message.
    if (!std::filesystem::is_regular_file(templatePath, error))
      throw std::runtime_error("Unable to locate report " + templatePath);
    FOverTables(templatePath, mode, tables);
  });
}

// The leading :: on the call picks the free function, which this method's own name would otherwise
// hide. It receives this object as its printer.
void TReportFormPrints::PrintSysEventEntries(const std::string& processId, const std::string& title, bool errors,
                                             bool critWarnings, bool warnings, bool information) {
  Guarded([&] {
    TEventEntriesFilter filter;
    filter.Errors = errors;
    filter.CriticalWarnings = critWarnings;
    filter.Warnings = warnings;
    filter.Information = information;
    filter.Process = processId;
    ::PrintSysEventEntries(ReportStore().Database(), filter, title, GetReportFilesPath() + EventEntriesTemplateName, *this);
  });
}
