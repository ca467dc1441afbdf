/*
 * Runs the general tax-roll report procedure: the constructor names it and its two parameters,
 * AssignProperties takes the dialog's choices, and SetParameters binds them.
 */
#include "reports/rules/taxroll/qv_rpt_tax_roll_general.h"

#include "ground/values/text_basics.h"

TVNSQVRptTaxRollGeneral::TVNSQVRptTaxRollGeneral(const std::string& fileName) : TVNSQVRptMainCommonExec(fileName) {
  SetProcedureName("QV_RPT_TAXROLL_GENERAL_EXEC");
  SetColumnSelectList("*");
  SetParameterList(":TaxPeriod_In, :Filter_TaxUnitList");
}

void TVNSQVRptTaxRollGeneral::AssignProperties(const TStringList& criteria) {
  TaxPeriod = criteria.Values("CBTAXPERIOD");
  TaxUnitList = criteria.Values("FILTER_TAXUNITS");
  PrintToPrinter = criteria.Values("CKBTOPRINTER") == "TRUE";
}

void TVNSQVRptTaxRollGeneral::SetParameters() {
  TVNSQVRptMainCommonExec::SetParameters();
  // Trim only tests for blankness here; the text itself is bound untrimmed. A blank value skips
  // the bind and leaves the parameter as the base call left it.
  if (!Trim(TaxPeriod).empty()) qrySQL().ParamByName("TaxPeriod_In").SetString(TaxPeriod);
  if (!Trim(TaxUnitList).empty()) qrySQL().ParamByName("Filter_TaxUnitList").SetString(TaxUnitList);
}
