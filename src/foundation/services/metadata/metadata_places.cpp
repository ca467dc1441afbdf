/*
 * Turns server names into the connection names the database engine opens, choosing between this
 * computer's embedded engine and a Firebird server. For a local name the choice rests on a probe
 * of the kernel's socket tables, made afresh at each call, so one name can give a plain path now
 * and a host-prefixed one later. The probed port is shared atomic state, and the address built for
 * this computer follows it.
 */
#include "foundation/services/metadata/metadata_places.h"

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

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

namespace {

constexpr int DefaultServerPort = 3050;
std::atomic<int> localServerPort{DefaultServerPort};

// Whether the kernel's table of sockets (/proc/net/tcp or tcp6) shows one
// listening on the port, on any address.
bool ListensOn(const char* table, int port) {
  std::ifstream in(table);
  std::string line;
  // The table's first line holds column titles and is skipped.
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string slot, local, remote, state;
    if (!(fields >> slot >> local >> remote >> state)) continue;
    const size_t colon = local.rfind(':');
    // State 0A marks a listening socket; connections in other states on the same port do not
    // count.
    if (colon == std::string::npos || state != "0A") continue;
    // The port is the hexadecimal part after the last colon: a local address ending in ":0BEA" is
    // port 3050.
    if (std::strtol(local.c_str() + colon + 1, nullptr, 16) == port) return true;
  }
  return false;
}

}  // namespace

bool LocalServerRuns() {
  const int port = localServerPort.load();
  return ListensOn("/proc/net/tcp", port) || ListensOn("/proc/net/tcp6", port);
}

void SetLocalServerPort(int port) {
  localServerPort = port > 0 ? port : DefaultServerPort;
}

std::string LocalServerAddress() {
  const int port = localServerPort.load();
  return port == DefaultServerPort ? std::string(LocalServerName)
                                   : std::string(LocalServerName) + "/" + std::to_string(port);
}

bool IsEmbeddedServerName(const std::string& serverName) {
  // The empty name skips the probe, so a plain path stays a path even while a server listens here.
  return serverName.empty() || (IsLocalServerName(serverName) && !LocalServerRuns());
}

std::string MavrelDataFolder() {
  return DefaultDataPath();
}

namespace {

// The server part of a connection name: this computer's server for a local
// name.
std::string ServerPart(const std::string& serverName) {
  return IsLocalServerName(serverName) ? LocalServerAddress() : serverName;
}

}  // namespace

std::string ServerDatabaseName(const std::string& serverName, const std::string& path) {
  return IsEmbeddedServerName(serverName) ? path : ServerPart(serverName) + ":" + path;
}

std::string EngineDatabaseName(const std::string& databaseName) {
  const std::string name = Trim(databaseName);
  const std::string local = std::string(LocalServerName) + ":";
  // The strict length test leaves a bare "localhost:" as it is. With a server on port 3051,
  // "LocalHost:/data/a.fdb" becomes "localhost/3051:/data/a.fdb"; with none it becomes
  // "/data/a.fdb".
  if (name.size() > local.size() && SameText(name.substr(0, local.size()), local))
    return ServerDatabaseName(LocalServerName, name.substr(local.size()));
  return name;
}

std::string MetadataDatabaseName(const std::string& serverName) {
  return IsEmbeddedServerName(serverName) ? MavrelDataFolder() + MetadataDatabaseFileName
                                          : ServerPart(serverName) + ":" + MetadataDatabaseFileName;
}

std::string MetadataUserPassword() {
  // Works before the Machine option file is loaded, by answering the default.
  if (!MachineOptionsFile) return DefaultMetadataPassword;
  return MachineOptionsFile->ReadString(MetadataPasswordSection, MetadataPasswordKey, DefaultMetadataPassword);
}
