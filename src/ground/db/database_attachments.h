#pragma once

#include <string>
#include <vector>

namespace db {

class Database;

// One user attachment to a database as the engine's monitoring tables show
// it. A program on a server's workstation tells its host, address, process
// and process id; an attachment of the embedded engine tells none of them.
struct AttachmentInfo {
  std::string user;
  std::string host;
  std::string address;
  std::string process;
  std::string osUser;
  int pid = 0;
};

// The user attachments to the connected database other than this
// connection, as far as the connected user may see them (all of them for
// the database's owner or an administrator).
std::vector<AttachmentInfo> OtherAttachments(Database& database);

// Whether the connected database is shut down to one attachment (ours).
bool InSingleUserShutdown(Database& database);

}  // namespace db
