#pragma once

#include <string>

namespace db {

// A database name split into the server part and the path on that server,
// as SplitIbUrl splits it: "host:path" and "host/port:path" name a server; a
// path starting with "/" (whatever it holds) or without a server part names
// the embedded engine (empty server).
struct DatabaseLocation {
  std::string server;
  std::string path;
};

DatabaseLocation SplitDatabaseName(const std::string& databaseName);

}  // namespace db
