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

// A database file of this computer as a restore marks it and an open finds
// it: its path with links and dots resolved (the path itself when it cannot
// be resolved), and the file's identity ("device:inode", the same for every
// name the file has; empty when there is no file).
std::string CanonicalDatabasePath(const std::string& path);
std::string DatabaseFileIdentity(const std::string& path);

}  // namespace db
