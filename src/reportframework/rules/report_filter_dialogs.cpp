/*
 * Forwards each filter dialog call to a function object in one shared table, so that callers need
 * not know the windows behind it. An empty dialog entry raises an error, while the two questions
 * fall back to a fixed answer. The entries have to be filled before the first dialog call.
 */
#include "reportframework/rules/report_filter_dialogs.h"

#include <stdexcept>
#include <utility>

#include "reportframework/rules/form_prints.h"

namespace {

template <typename Entry, typename... Args>
bool Show(const Entry& entry, Args&&... args) {
  // Calling an empty std::function would throw std::bad_function_call; this test gives the report
  // printing message instead.
  if (!entry) throw std::runtime_error(ReportPrintingUnavailable);
  return entry(std::forward<Args>(args)...);
}

}  // namespace

TReportFilterDialogs& ReportFilterDialogs() {
  // Built on the first call and kept until the program ends, so entries filled through the
  // reference are found by later calls.
  static TReportFilterDialogs dialogs;
  return dialogs;
}

bool ShowTaxReportsFilterForm(TStringList& criteria, TTaxReportFilterOptions& options) {
  return Show(ReportFilterDialogs().ShowTaxReportsFilterForm, criteria, options);
}

bool ShowReceiptFilterForm(TStringList& criteria, TReceiptReportFilterOptions& options, bool& unused) {
  return Show(ReportFilterDialogs().ShowReceiptFilterForm, criteria, options, unused);
}

bool ShowDeliquentBillsFilterForm(TDeliquentBillsFilterOptions& options, TStringList& criteria) {
  return Show(ReportFilterDialogs().ShowDeliquentBillsFilterForm, options, criteria);
}

bool ShowEPaymentReportsFilterForm(TEPaymentFilterOptions& options) {
  return Show(ReportFilterDialogs().ShowEPaymentReportsFilterForm, options);
}

bool ShowTaxGeneralFilterForm(TStringList& criteria, bool refiltering) {
  return Show(ReportFilterDialogs().ShowTaxGeneralFilterForm, criteria, refiltering);
}

bool ShowTaxLevyFilterForm(TStringList& criteria, bool shortLongForm, bool refiltering) {
  return Show(ReportFilterDialogs().ShowTaxLevyFilterForm, criteria, shortLongForm, refiltering);
}

bool ShowTIFAFilterFormEntry(TStringList& criteria, bool optional) {
  return Show(ReportFilterDialogs().ShowTIFAFilterForm, criteria, optional);
}

std::string AskDetailTotalsBoth(const std::string& caption) {
  const auto& ask = ReportFilterDialogs().AskDetailTotalsBoth;
  return ask ? ask(caption) : std::string("B");
}

bool AskIsForSplits() {
  const auto& ask = ReportFilterDialogs().AskIsForSplits;
  return ask ? ask() : false;
}
