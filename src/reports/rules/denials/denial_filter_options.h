#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"

class TTblSyTempDataBusinessRules;

// What the denial reports dialog shows.
class TVNSManagePAFilterInputOptions {
 public:
  TTblSyTempDataBusinessRules* KeyListRules = nullptr;
  bool ShowPrintToPrinter = true;
  bool ShowPayoffDates = true;
  bool EnablePayoffDates = false;
  std::string DenialOptions;
  bool ShowOrderTab = true;
  std::string Caption = "Report Filter";
  bool ShowNameCategoryTab = false;
  bool ShowAllZeroLines = true;
  bool ShowNonTransferrable = false;
  bool AutoCalcPayoff = false;
  // 0, the blank date, for none.
  TDateTime DefaultPayoffDate = 0;
  bool ExcludeNonTransferrable = false;
};

// What the denial reports dialog answers, also after Cancel.
class TVNSManagePAFilterOutputOptions {
 public:
  TStringList Criteria;
  std::string WhereSQL;
  std::string DenialYear;
};

// The dialog's entry point, filled by the windows' layer at start-up; true
// when it closed with OK.
using TDenialsFilterDialog =
    std::function<bool(const TVNSManagePAFilterInputOptions&, TVNSManagePAFilterOutputOptions&)>;
TDenialsFilterDialog& DenialsFilterDialog();
