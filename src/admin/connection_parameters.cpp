/*
 * Compares the host name, as Latin-1 text, with the trimmed name in the machine options; without
 * that file or name the answer is false.
 */
#include "admin/connection_parameters.h"

#include <QString>
#include <QSysInfo>

#include "foundation/options/option_files.h"
#include "foundation/values/text_basics.h"
#include "platform/ui/latin1_text.h"

bool IsMaintenanceComputer() {
  if (!MachineOptionsFile) return false;
  const std::string computer = Trim(MachineOptionsFile->ReadString(IbxLoginSection, MaintenanceComputerKey, ""));
  return !computer.empty() && SameText(computer, ToLatin1(QSysInfo::machineHostName()));
}
