#include "program/screens/organization_name.h"

#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/logging/log_file.h"
#include "framework/screens/exception_handlers.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

bool SaveOrganizationName(const std::string& name) {
  try {
    TCustomSysOption().SetCountyName(name);
    return true;
  } catch (const std::exception& error) {
    if (HandledAsConnectionLoss(error)) return false;
    LogException(error);
    MsgDlg(error.what(), mtError, {mbOK}, 0);
    return false;
  }
}
