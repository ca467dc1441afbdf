/*
 * Sets up and runs a report on the qv_rpt_cert_exemptions procedure from the choices made in its
 * own filter dialog. ShowFilterForm gets the choices, TakeOutput turns them into criteria, and
 * SetParameters binds those to the query, so the dialog output must be taken before binding.
 */
#include "reports/rules/parcels/qv_rpt_cert_exemptions_exec.h"

#include <stdexcept>

TVNSQVRptCertExemptionsExec::TVNSQVRptCertExemptionsExec(const std::string& fileName)
    : TVNSQVRptMainCommonExec(fileName) {
  SetProcedureName("qv_rpt_cert_exemptions");
  CountProcedureName = "qv_rpt_cert_exemptions";
  SetColumnSelectList("*");
  // SetParameters binds each of these by name, so the two must change together.
  SetParameterList(":countonlyyn, :filtertaxyear, :InvalidOnly, :wheresql");
  RecordFilters = true;
}

bool TVNSQVRptCertExemptionsExec::ShowFilterForm() {
  // Set to false first, so that a missing dialog or a cancel leaves it false; the earlier criteria
  // then stay untouched.
  DialogResult = false;
  const auto& dialog = cert_exemptions::FilterDialog();
  if (!dialog) throw std::runtime_error("Report printing is not available yet.");
  cert_exemptions::TInputOptions input;
  input.ShowToPrinter = !Refiltering;
  cert_exemptions::TOutputOptions output;
  if (!dialog(input, output)) return false;
  TakeOutput(output);
  DialogResult = true;
  return true;
}

void TVNSQVRptCertExemptionsExec::TakeOutput(const cert_exemptions::TOutputOptions& output) {
  Output = output;
  WhereText = Output.SearchCriteria.GetWhere("");
  SetOrderBy(Output.OrderBy);
  FilterTaxYear = Output.ValueYear;
  PrintToPrinter = Output.ToPrinter;
}

void TVNSQVRptCertExemptionsExec::SetParameters() {
  TVNSQVRptMainCommonExec::SetParameters();
  qrySQL().ParamByName("countonlyyn").SetString(CountOnly);
  qrySQL().ParamByName("filtertaxyear").SetInteger(FilterTaxYear);
  // Fixed, as the dialog offers no choice for it here.
  qrySQL().ParamByName("InvalidOnly").SetString("y");
  qrySQL().ParamByName("wheresql").SetString(WhereText);
}

IPublishedProperties::TPropertyTexts TVNSQVRptCertExemptionsExec::PublishedProperties() const {
  return {{"Value_Year", Output.ScreenLines.Values("CBVALUEYEAR")},
          {"Tax_Units", Output.ScreenLines.Values("TAXUNITCODES")},
          {"Roll_Types", Output.ScreenLines.Values("ROLLTYPENAMES")},
          {"Exclude_Retired", Output.SearchCriteria.ExcludeRetired ? "Yes" : ""}};
}
