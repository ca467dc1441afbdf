#pragma once

#include <string>
#include <vector>

#include "importexport/rules/results/table_report_exec.h"

// The general memo report: one "Message" record per line of a memo box
// (template "other/GeneralMemo.rtm").
class TVNSQVGeneralMemoExec : public TTableReportExec {
 public:
  explicit TVNSQVGeneralMemoExec(std::string templatePath);

  // One record per line in order, empty lines included; the count is the
  // number of lines.
  void SaveErrors(const std::vector<std::string>& memoLines);

 protected:
  int UnloadedRecordCount() const override { return 50; }
};

// The memo's text as its lines: "" has none, a last line break ends the last line.
std::vector<std::string> MemoLines(const std::string& text);

// Runs the general memo report over the lines of a memo box with the shipped
// template under the report templates folder.
void ReportOnMemo(const std::string& memoText);
