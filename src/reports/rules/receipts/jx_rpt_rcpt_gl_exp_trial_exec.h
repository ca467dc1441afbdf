#pragma once

#include <string>

#include "reportframework/rules/qv_rpt_main_common_exec.h"

// What the general-ledger export would post for the receipts marked for its
// trial: the lines of jx_rpt_rcpt_glexptrial_exec (its three parameters
// null), sorted by account. No criteria, no dialog, no re-filter. The count
// is jx_rpt_rcpt_glexptrial_count's, the same lines counted without the run.
class TVNSJXRptRcptGLExpTrialExec : public TVNSQVRptMainCommonExec {
 public:
  explicit TVNSJXRptRcptGLExpTrialExec(const std::string& fileName);
  // Nothing is marked until the export's trial runs.
  std::string NoRecordsHint() const override;
};
