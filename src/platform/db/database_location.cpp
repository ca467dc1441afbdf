/*
 * Splits "server:path" at the first colon: "host:/data/tax.fdb" gives "host" and "/data/tax.fdb".
 */
#include "platform/db/database_location.h"

namespace db {

DatabaseLocation SplitDatabaseName(const std::string& databaseName) {
  size_t colon = databaseName.find(':');
  // Without a server part the whole name is the path.
  if (colon == std::string::npos || colon == 0 || databaseName[0] == '/') return {"", databaseName};
  return {databaseName.substr(0, colon), databaseName.substr(colon + 1)};
}

}  // namespace db
