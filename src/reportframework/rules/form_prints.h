#pragma once

#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/string_list.h"

namespace report {
class Table;
}

// A table the caller filled for a report, under its pipeline's component name;
// the run moves through its rows.
struct TReportTableData {
  std::string Pipeline;
  report::Table* Data = nullptr;
};

// The prints the counter and bill screens ask of the report subsystem. The
// report subsystem installs its implementation at start-up; until then none
// is installed and the screens disable their print buttons.
class IFormPrints {
 public:
  virtual ~IFormPrints() = default;

  // Prints the receipt form of the receipts in receiptIDs (comma-separated
  // ids); with an empty text, of the key list stored under tempDataID.
  virtual void PrintReceiptFormForIDs(const std::string& receiptIDs, int tempDataID) = 0;
  // Previews the tax bill of one parcel in one tax period.
  virtual void ViewTaxBillSingleRecordReport(const std::string& taxPeriod, const std::string& parcelNbr) = 0;
  // Prints the parcel form of one parcel.
  virtual void PrintParcelFormForParcelNbr(const std::string& parcelNbr) = 0;
  // Prints the receipts application report of a tax unit, village and tax
  // period; with a tax-roll batch (batchID above 0), the receipt forms of the
  // receipts that batch removed.
  virtual void PrintReceiptAppReport(const std::string& taxUnit, const std::string& village,
                                     const std::string& taxPeriod, bool printToPrinter, int batchID) = 0;
  // Runs a report template: mode "VIEW" shows or prints it, "EDIT" opens the
  // designer. values are NAME=VALUE lines for the run, criteria the lines
  // handed to its filter; skipFilterDialog runs it without asking.
  virtual void EditViewExistingReport(const std::string& templatePath, const std::string& mode,
                                      const TStringList& values, const TStringList& criteria, bool skipFilterDialog,
                                      bool printDirectly) = 0;
  // Runs a template over tables the caller filled, in place of its procedure's
  // rows: mode as above.
  virtual void RunReportOverTables(const std::string& templatePath, const std::string& mode,
                                   const std::vector<TReportTableData>& tables);
  // Previews the system event entries of one process under the title: the
  // errors, critical warnings, warnings and information as flagged.
  virtual void PrintSysEventEntries(const std::string& processId, const std::string& title, bool errors,
                                    bool critWarnings, bool warnings, bool information);
};

// The prints' own data runs come later than the others; until an
// implementation has them, asking for one says printing is not available.
inline void IFormPrints::RunReportOverTables(const std::string&, const std::string&,
                                             const std::vector<TReportTableData>&) {
  throw std::runtime_error("Report printing is not available yet.");
}

inline void IFormPrints::PrintSysEventEntries(const std::string&, const std::string&, bool, bool, bool, bool) {
  throw std::runtime_error("Report printing is not available yet.");
}

// The installed prints; null while the report subsystem has installed none.
inline IFormPrints*& InstalledFormPrints() {
  static IFormPrints* prints = nullptr;
  return prints;
}
// Installs prints (null uninstalls) and answers the one it replaces.
inline IFormPrints* SetFormPrints(IFormPrints* prints) {
  IFormPrints* previous = InstalledFormPrints();
  InstalledFormPrints() = prints;
  return previous;
}
inline IFormPrints* FormPrints() {
  return InstalledFormPrints();
}

// The tooltips of print buttons while no prints are installed.
inline constexpr const char* ReceiptPrintingUnavailable = "Receipt printing is not available yet.";
inline constexpr const char* ReportPrintingUnavailable = "Report printing is not available yet.";
