#pragma once

#include <cstdint>
#include <string>

// What the report-language functions remember between the runs of the
// program: how often the report notation was asked, whether the notation and
// the report options are to be taken again once without asking (after a
// re-filter that brought nothing), and the label a label template starts on.
// The report runs reset and set it; the functions read it.
struct TReportRunState {
  std::string ReportNotationText;  // the notation entered for the current run
  int ReportNotationCount = 0;
  bool ReuseReportNotation = false;
  bool ReuseReportOptions = false;
  int64_t StartingLabelOffset = 0;
};

// The program's one report-run state.
TReportRunState& ReportRunState();
