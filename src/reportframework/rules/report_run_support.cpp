/*
 * Shows the no-records message, hands out the open tax storage or raises std::logic_error, and
 * reads criteria flags.
 */
#include "reportframework/rules/report_run_support.h"

#include <stdexcept>

#include "foundation/services/dialogs/dialog_service.h"
#include "ground/values/text_basics.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"

void ShowNoReportRecords(TMsgDlgType type, const std::string& hint) {
  TMessageDialogRequest request;
  // An empty hint leaves the message alone; otherwise a blank line separates the two.
  request.Message = hint.empty() ? std::string(NoReportRecordsMessage) : NoReportRecordsMessage + std::string("\n\n") + hint;
  request.DialogType = type;
  request.Buttons = {mbOK};
  DialogService().ShowMessageDialog(request);
}

TQorIbxModelsStorage& ReportStore() {
  TStorage* storage = Storage();
  if (storage == nullptr) throw std::logic_error("A report needs the open tax database");
  return *storage;
}

bool IsTrueCriterion(const std::string& value) {
  // Blanks around the flag are ignored; an empty value counts as false.
  const std::string upper = UpperCase(Trim(value));
  return upper == "T" || upper == "TRUE";
}
