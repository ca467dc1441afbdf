/*
 * Works out where the metadata database is found and which password goes with its user. One test
 * tells local server names from remote ones, and both name builders rest on it. The password comes
 * from the machine options, with a built-in default behind them.
 */
#include "foundation/metadata/metadata_places.h"

#include "foundation/database/data_folders.h"
#include "foundation/options/option_files.h"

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

std::string MetadataDatabaseName(const std::string& serverName) {
  // The folder and file name are joined as they are, so the folder text must end in a separator. A
  // remote name has no folder: server "srv" gives "srv:" and the bare file name.
  return IsLocalServerName(serverName) ? MavrelDataFolder() + MetadataDatabaseFileName
                                       : serverName + ":" + MetadataDatabaseFileName;
}

std::string MetadataUserPassword() {
  if (!MachineOptionsFile) return DefaultMetadataPassword;
  return MachineOptionsFile->ReadString(MetadataPasswordSection, MetadataPasswordKey, DefaultMetadataPassword);
}
