/*
 * Configures the base class in the constructor, with one procedure for the lines and another for
 * their count, and supplies the hint for an empty result, which sends the user to the export whose
 * trial run marks the receipts.
 */
#include "reports/rules/receipts/jx_rpt_rcpt_gl_exp_trial_exec.h"

TVNSJXRptRcptGLExpTrialExec::TVNSJXRptRcptGLExpTrialExec(const std::string& fileName)
    : TVNSQVRptMainCommonExec(fileName) {
  SetColumnSelectList("*");
  SetParameterList(":flagvalue, :begindate, :enddate");
  SetEnableAutoSearch(false);
  SetOrderBy("Order by ACCT1");
  SetProcedureName("jx_rpt_rcpt_glexptrial_exec");
  // The count reads the marked receipts alone, not the whole trial.
  CountProcedureName = "jx_rpt_rcpt_glexptrial_count";
  CountSelect = "LINECOUNT";
}

std::string TVNSJXRptRcptGLExpTrialExec::NoRecordsHint() const {
  return "The report lists the receipts marked for a general-ledger export. They are marked by the trial run of "
         "File > Export > GL Transactions Export (Next on its record selection), and stay marked until that export "
         "is finished or cancelled.";
}
