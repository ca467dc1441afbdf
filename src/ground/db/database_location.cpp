#include "ground/db/database_location.h"

#include "ground/values/db_url.h"

namespace db {

DatabaseLocation SplitDatabaseName(const std::string& databaseName) {
  int protocol = IbProtocolLocal;
  std::string server;
  std::string path;
  SplitIbUrl(databaseName, protocol, server, path);
  if (protocol == IbProtocolLocal) return {"", databaseName};
  return {server, path};
}

}  // namespace db
