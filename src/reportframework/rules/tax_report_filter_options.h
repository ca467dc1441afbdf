#pragma once

#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "reportframework/rules/search_criteria.h"

class TTblSyTempDataBusinessRules;

// How a tax-system report sets up its filter dialog.
struct TVNSTaxReportInputOptions {
  // The report run's key lists (not owned), for the pick list and file list.
  TTblSyTempDataBusinessRules* TempData = nullptr;
  bool ExcludeRetiredClasses = true;
  bool NoYearDefault = false;
  bool ShowOrderTab = true;
  bool ShowAllZeroLines = false;
  bool ShowPrintToPrinter = true;
  // Sort By keys, ";"-separated.
  std::string DefaultSortOrder = "PARCELNBR";
  bool ShowValuesTab = false;
  // Set by the report; the dialog shows its Activity Types page regardless.
  bool ShowActivityTab = false;
  bool DefaultSplitDates = false;
};

// What the dialog hands back after OK.
struct TVNSTaxReportOutputOptions {
  TVNSTaxReportSearchCriteria SearchCriteria;
  // The criteria lines in order, a repeated line kept once.
  TStringList CriteriaLines;
  std::string ValueYear;
  // The keys of Sort By 1 to 3 joined by ",".
  std::string OrderBy;
  bool PrintToPrinter = false;
};

// The value year a dialog opens with: the year of the date, less one in
// January and February.
inline int DefaultValueYear(TDateTime today) {
  const DateParts date = DecodeDate(today);
  return date.month > 2 ? date.year : date.year - 1;
}
