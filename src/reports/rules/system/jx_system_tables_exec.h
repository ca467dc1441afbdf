#pragma once

#include <stdexcept>
#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_filter_hooks.h"

// A template's table or view that is no table or view of the database.
class EUnknownSystemTable : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The rows of a table or view a template names in its procedure word
// ("JX_SYSTEMTABLE( VIEW_CLASSES )"), without filter or parameters.
class TVNSJXSystemTablesExec : public TVNSQVRptMainCommonExec, public TReportFilterHooks {
 public:
  TVNSJXSystemTablesExec(const std::string& fileName, const std::string& procedureWord);

  // The name within the word's parentheses, or the whole word.
  static std::string TableNameOf(const std::string& procedureWord);

  // The name is checked against the database's tables and views before any
  // SQL names it.
  void AddSQL_StartTransaction() override;
};
