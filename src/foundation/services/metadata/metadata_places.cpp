#include "foundation/services/metadata/metadata_places.h"

#include "foundation/services/database/data_folders.h"
#include "foundation/services/options/option_files.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* MetadataPasswordSection = "QorMavrelMetadataServices";
constexpr const char* MetadataPasswordKey = "MetadataPassword";
constexpr const char* DefaultMetadataPassword = "valderon_sixty4";

}  // namespace

bool IsLocalServerName(const std::string& serverName) {
  return serverName.empty() || serverName == LocalServerName || serverName == LocalServerShownName;
}

std::string MavrelDataFolder() {
  return DefaultDataPath();
}

std::string ServerDatabaseName(const std::string& serverName, const std::string& path) {
  return IsLocalServerName(serverName) ? path : serverName + ":" + path;
}

std::string EngineDatabaseName(const std::string& databaseName) {
  const std::string name = Trim(databaseName);
  const std::string local = std::string(LocalServerName) + ":";
  if (name.size() > local.size() && SameText(name.substr(0, local.size()), local)) return name.substr(local.size());
  return name;
}

std::string MetadataDatabaseName(const std::string& serverName) {
  return IsLocalServerName(serverName) ? MavrelDataFolder() + MetadataDatabaseFileName
                                       : serverName + ":" + MetadataDatabaseFileName;
}

std::string MetadataUserPassword() {
  if (!MachineOptionsFile) return DefaultMetadataPassword;
  return MachineOptionsFile->ReadString(MetadataPasswordSection, MetadataPasswordKey, DefaultMetadataPassword);
}
