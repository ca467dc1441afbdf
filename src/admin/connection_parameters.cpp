#include "admin/connection_parameters.h"

#include <QString>
#include <QSysInfo>

#include "foundation/options/option_files.h"
#include "foundation/values/text_basics.h"

bool IsMaintenanceComputer() {
  if (!MachineOptionsFile) return false;
  const std::string computer = Trim(MachineOptionsFile->ReadString(IbxLoginSection, MaintenanceComputerKey, ""));
  return !computer.empty() && SameText(computer, QSysInfo::machineHostName().toStdString());
}

std::string EngineDatabaseName(const std::string& databaseName) {
  const std::string name = Trim(databaseName);
  constexpr std::string_view local = "localhost:";
  if (name.size() > local.size() && SameText(name.substr(0, local.size()), local)) return name.substr(local.size());
  return name;
}
