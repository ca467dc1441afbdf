#pragma once

#include <functional>
#include <string>

class TStringList;
class TTaxReportFilterOptions;
class TReceiptReportFilterOptions;
class TDeliquentBillsFilterOptions;
class TEPaymentFilterOptions;

// The filter dialogs the dispatch shows, as entry points the windows' layers
// fill at start-up (the reports subsystem its five dialogs and the e-payment
// one, the framework's windows the TIFA district dialog). Each answers
// whether the dialog closed with OK.
struct TReportFilterDialogs {
  std::function<bool(TStringList& criteria, TTaxReportFilterOptions& options)> ShowTaxReportsFilterForm;
  // The out flag is not used.
  std::function<bool(TStringList& criteria, TReceiptReportFilterOptions& options, bool& unused)> ShowReceiptFilterForm;
  std::function<bool(TDeliquentBillsFilterOptions& options, TStringList& criteria)> ShowDeliquentBillsFilterForm;
  std::function<bool(TEPaymentFilterOptions& options)> ShowEPaymentReportsFilterForm;
  std::function<bool(TStringList& criteria, bool refiltering)> ShowTaxGeneralFilterForm;
  std::function<bool(TStringList& criteria, bool shortLongForm, bool refiltering)> ShowTaxLevyFilterForm;
  std::function<bool(TStringList& criteria, bool optional)> ShowTIFAFilterForm;
  // The detail/totals/both question before a report of that caption: "D",
  // "T" or "B".
  std::function<std::string(const std::string& caption)> AskDetailTotalsBoth;
  // Whether the report is printed for a split parcel.
  std::function<bool()> AskIsForSplits;
};

// The installed entry points; an empty one is not installed yet.
TReportFilterDialogs& ReportFilterDialogs();

// The dialogs through their entry points; an empty entry raises
// "Report printing is not available yet.".
bool ShowTaxReportsFilterForm(TStringList& criteria, TTaxReportFilterOptions& options);
bool ShowReceiptFilterForm(TStringList& criteria, TReceiptReportFilterOptions& options, bool& unused);
bool ShowDeliquentBillsFilterForm(TDeliquentBillsFilterOptions& options, TStringList& criteria);
bool ShowEPaymentReportsFilterForm(TEPaymentFilterOptions& options);
bool ShowTaxGeneralFilterForm(TStringList& criteria, bool refiltering);
bool ShowTaxLevyFilterForm(TStringList& criteria, bool shortLongForm, bool refiltering);
bool ShowTIFAFilterFormEntry(TStringList& criteria, bool optional);
// The question through its entry point; "B" (the choice it offers first)
// when no window layer is installed.
std::string AskDetailTotalsBoth(const std::string& caption);
// The split-parcel question through its entry point; No (the choice it
// preselects) when no window layer is installed.
bool AskIsForSplits();
