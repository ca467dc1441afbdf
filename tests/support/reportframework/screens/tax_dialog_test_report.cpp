/*
 * Asks for the criteria through the filter dialog; a false answer from it leaves Description
 * unchanged.
 */
#include "tax_dialog_test_report.h"

#include "reportframework/screens/tax_reports_filter_form.h"

bool TTaxDialogTestReport::AssignReportProperties() {
  TVNSTaxReportInputOptions input;
  TVNSTaxReportOutputOptions output;
  if (!ShowVNSReportFilterForm(input, output)) return false;
  Description.SetFilterList(output.CriteriaLines);
  return true;
}
