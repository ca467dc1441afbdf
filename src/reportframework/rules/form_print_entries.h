#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"

class TCustomIniFile;

// The prints of the screens' form buttons: each finds the template the user's
// report preferences assign to its task, builds the criteria itself and hands
// the run to the report dispatch without a filter dialog.

// Template file, mode word, criteria, print to printer, no dialog, key list.
using TReportDispatch = std::function<void(const std::string& templateFile, const std::string& mode,
                                           TStringList& criteria, bool printToPrinter, bool noDialog,
                                           const TStringList* keyList)>;

// The task type whose print-to-printer choice the form prints follow.
inline constexpr const char* FormsTaskType = "FormandReports";

inline constexpr const char* NoReceiptFormMessage =
    "You must select the type of receipt to print from preferences before you may print receipts.";
inline constexpr const char* NoParcelFormMessage =
    "You must select the type of parcel report to print from preferences before you may print.";
inline constexpr const char* NoReceiptAppReportMessage = "Unable to find the receipt application report.";
inline constexpr const char* NoTaxBillFormMessage =
    "No report has been associated.  You must assign a report for this button in Edit Preferences|Reports.";

class TFormPrintEntries {
 public:
  // Over the user's options in the metadata database, as they are at each use.
  explicit TFormPrintEntries(TReportDispatch dispatch);
  TFormPrintEntries(TReportDispatch dispatch, TCustomIniFile& userOptions);

  // The full path of each form's template, or empty when its file is missing.
  std::string ReceiptFormName();
  std::string DenialReceiptFormName();
  std::string ParcelFormName();

  // The receipt forms of the receipts of a comma-separated ID text, or with
  // an empty text of the key list stored under keyListID; all with the denial
  // receipt's template once one of them belongs to a denial tax period.
  void PrintReceiptFormForIDs(const std::string& receiptIDs, int keyListID);
  // The receipts application report of a tax unit, village and tax period;
  // with a tax-roll batch (batchID above 0), the receipt forms of the regular
  // receipts of that batch's parcels paid before collection was authorised.
  void PrintReceiptAppReport(const std::string& taxUnit, const std::string& village, const std::string& taxPeriod,
                             bool printToPrinter, int batchID);
  void PrintParcelFormForParcelNbr(const std::string& parcelNbr);
  // Without a template: an information box, and nothing else.
  void ViewTaxBillSingleRecordReport(const std::string& taxPeriod, const std::string& parcelNbr);

 private:
  // The template of a form section: "Reports1" (or the default) under the
  // report files path, else "Reports1" alone under the custom report path.
  std::string FormTemplate(const std::string& section, const std::string& defaultName);
  bool PrintToPrinter();
  void Run(const std::string& templateFile, TStringList& criteria, bool printToPrinter);

  TReportDispatch FDispatch;
  // The user's options as they are now: the service's file is made anew
  // when the metadata server changes, so it is never kept.
  TCustomIniFile& UserOptions() const;

  TCustomIniFile* FUserOptions = nullptr;  // given; else the service's
};
