#pragma once

#include <string>

class TStringList;
class TTaxReportFilterOptions;
class TVNSQVReport;

// The filter step of the dispatch: fills the option records from the option
// words and the report's class, shows the one filter dialog the report asks
// for (unless showDialog is false) and the TIFA district dialog when asked,
// and hands the criteria to the report. Answers whether the report is to
// run; also run again by a re-filter from the preview.
bool AssignUnitProperties(TVNSQVReport& report, TStringList& criteria, bool showDialog, bool showTIFADialog,
                          const std::string& options, const TStringList* keyList);

// The e-payment report's filter step: its dialog fills a copy of the
// criteria, which then set the report's batch fields. The option words are
// kept on the report for a re-filter.
bool AssignEPayProperties(TVNSQVReport& report, TStringList& criteria, const TStringList* keyList,
                          const std::string& options);

// The filter step the report's class asks for: the e-payment step for the
// e-payment report, AssignUnitProperties for every other. The dispatch runs
// it, and a re-filter from the preview runs it again, so both show the same
// dialog.
bool RunReportFilterStep(TVNSQVReport& report, TStringList& criteria, bool showDialog, bool showTIFADialog,
                         const std::string& options, const TStringList* keyList);

// The label layout of a label template: labels per column (10 when the
// detail band gives none) and columns.
void GetMailingLabelOptions(TTaxReportFilterOptions& options, const std::string& templateFile);
