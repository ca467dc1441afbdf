/*
 * Splits database names into server and path, and gives local files two forms that can be
 * compared: a resolved path and a device and inode pair.
 */
#include "ground/db/database_location.h"

#include <sys/stat.h>

#include <filesystem>

#include "ground/values/db_url.h"

namespace db {

DatabaseLocation SplitDatabaseName(const std::string& databaseName) {
  int protocol = IbProtocolLocal;
  std::string server;
  std::string path;
  SplitIbUrl(databaseName, protocol, server, path);
  // A local name goes back exactly as it was given, not as the parsed path.
  if (protocol == IbProtocolLocal) return {"", databaseName};
  return {server, path};
}

std::string CanonicalDatabasePath(const std::string& path) {
  std::error_code error;
  // The weak form accepts a path whose last parts do not exist yet, and the error_code overload
  // reports a failure without throwing.
  const std::filesystem::path resolved = std::filesystem::weakly_canonical(path, error);
  return error ? path : resolved.string();
}

std::string DatabaseFileIdentity(const std::string& path) {
  struct stat info {};
  // stat follows symbolic links, so a link and its target get the same identity.
  if (stat(path.c_str(), &info) != 0) return {};
  return std::to_string(static_cast<unsigned long long>(info.st_dev)) + ":" +
         std::to_string(static_cast<unsigned long long>(info.st_ino));
}

}  // namespace db
