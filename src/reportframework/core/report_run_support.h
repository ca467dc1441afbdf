#pragma once

#include <string>

#include "foundation/dialogs/msg_dlg_types.h"

class TQorIbxModelsStorage;

// Small pieces every report run shares.

constexpr const char* NoReportRecordsMessage = "No records were found that match the specified criteria.";

// "No records were found that match the specified criteria." with OK.
void ShowNoReportRecords(TMsgDlgType type);
// The program's open tax storage; raises when there is none.
TQorIbxModelsStorage& ReportStore();
// A criteria flag: "T" or "TRUE" in any case.
bool IsTrueCriterion(const std::string& value);
