#pragma once

#include <string>

#include "reportframework/rules/filter_descriptions.h"
#include "reportframework/rules/qor_rtm_main_common_exec.h"

// A parcel report of the framework that asks for its criteria with the
// tax-system reports filter dialog; its description is that of the chosen
// criteria, so the header of a template over "Filters" prints them.
class TTaxDialogTestReport : public TVNSRptMainCommonExec {
 public:
  explicit TTaxDialogTestReport(const std::string& fileName) : TVNSRptMainCommonExec(fileName) {}

  bool AssignReportProperties() override;
  TPropertyTexts PublishedProperties() const override { return Description.PublishedProperties(); }

  TVNSRptTaxReportFilterCriteriaExec Description;
};
