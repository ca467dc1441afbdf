/*
 * Configures the trial report entirely in its constructor: one procedure, three parameters, rows
 * ordered by ACCT1 and automatic search off.
 */
#include "reports/receipts/jx_rpt_rcpt_gl_exp_trial_exec.h"

TVNSJXRptRcptGLExpTrialExec::TVNSJXRptRcptGLExpTrialExec(const std::string& fileName)
    : TVNSQVRptMainCommonExec(fileName) {
  SetColumnSelectList("*");
  SetParameterList(":flagvalue, :begindate, :enddate");
  SetEnableAutoSearch(false);
  SetOrderBy("Order by ACCT1");
  SetProcedureName("jx_rpt_rcpt_glexptrial_exec");
}
