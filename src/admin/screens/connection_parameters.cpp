/*
 * Compares this computer's name with the trimmed one in the Machine option file; without that
 * file, or with a blank name, the answer is no.
 */
#include "admin/screens/connection_parameters.h"

#include <QString>
#include <QSysInfo>

#include "foundation/services/options/option_files.h"
#include "ground/values/text_basics.h"
#include "ui/widgets/latin1_text.h"

bool IsMaintenanceComputer() {
  if (!MachineOptionsFile) return false;
  const std::string computer = Trim(MachineOptionsFile->ReadString(IbxLoginSection, MaintenanceComputerKey, ""));
  return !computer.empty() && SameText(computer, ToLatin1(QSysInfo::machineHostName()));
}
