#pragma once

#include <string>
#include <vector>

#include "importexport/rules/glexport/gl_export_run.h"
#include "importexport/rules/results/table_report_exec.h"

// The trial list of a general-ledger export printed from the wizard's list:
// account, debit and credit per line (template "other/GLDisburse.rtm").
class TGLTrialReportExec : public TTableReportExec {
 public:
  explicit TGLTrialReportExec(std::string templatePath);
  void SaveLines(const std::vector<TGLTrialLine>& lines);

 protected:
  int UnloadedRecordCount() const override { return 50; }
};
