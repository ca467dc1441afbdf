/*
 * Puts the select over the procedure into the query before SetParameters fills that query's
 * parameters, then lists them as text.
 */
#include "bound_parameters.h"

#include "reportframework/rules/qv_rpt_main_common_exec.h"
#include "reportframework/rules/report_sql.h"

void BindParameters(TVNSQVRptMainCommonExec& report) {
  report.qrySQL().SetSql(ReportSelectSql("*", report.ProcedureName, report.ParameterList, ""));
  report.SetParameters();
}

std::vector<std::string> BoundParameters(TVNSQVRptMainCommonExec& report) {
  BindParameters(report);
  std::vector<std::string> bound;
  for (size_t i = 0; i < report.qrySQL().ParamCount(); ++i) {
    const TReportParam& param = report.qrySQL().Params(i);
    // Null parameters are skipped, so a missing name means a null value.
    if (!param.IsNull()) bound.push_back(param.Name() + "=" + param.AsText());
  }
  return bound;
}
