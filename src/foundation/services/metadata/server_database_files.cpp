/*
 * Names, finds, measures and removes database files on a server, and reads or moves the DB_ALIASES
 * rows that point to them. New names are built from the parts of a path, so tax.fdb,
 * tax-restored.fdb and tax-restored-2.fdb form one family, with -check, -replaced and -replacing
 * names beside it. Alias functions open their own connection to the server's metadata database on
 * each call, while the others connect to the database at the path. The alias readers turn a
 * failure into an empty result, but MoveAliases lets it throw. A leftover is dropped only when the
 * aliases could be read and none names it.
 */
#include "foundation/services/metadata/server_database_files.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <filesystem>

#include "foundation/services/files/file_names.h"
#include "foundation/services/logging/log_file.h"
#include "foundation/services/metadata/metadata_places.h"
#include "ground/db/database.h"
#include "ground/db/database_attachments.h"
#include "ground/db/database_error.h"
#include "ground/db/database_location.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

// Suffixes go between stem and extension: tax.fdb becomes tax-restored.fdb.
constexpr const char* RestoredSuffix = "-restored";
// The third name, where a restore goes while an earlier restore's kept
// database holds the other name.
constexpr const char* ThirdSuffix = "-restored-2";
// This name and those with the next two suffixes are not in DatabaseNamesOf, so a caller that
// needs them must build them separately.
constexpr const char* CheckSuffix = "-check";
constexpr const char* KeptSuffix = "-replaced";
// The name the database being replaced takes first, until the restored one
// stands in its place.
constexpr const char* KeepingSuffix = "-replacing";

// Joining the three parts gives back the exact path, which the functions that build names rely on.
struct TPathParts {
  std::string Folder;  // with its separator
  std::string Stem;
  std::string Extension;  // with its dot
};

// "/data/tax.fdb" gives "/data/", "tax" and ".fdb". Both kinds of slash count, because the path
// belongs to the server, whose system may differ from this one.
TPathParts SplitPath(const std::string& path) {
  TPathParts parts;
  const size_t slash = path.find_last_of("/\\");
  parts.Folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  const std::string name = path.substr(parts.Folder.size());
  // Searched in the name only, so a dot in a folder's name does not count. A name without a dot,
  // or with its only dot in front, is all stem and has an empty extension.
  const size_t dot = name.rfind('.');
  parts.Stem = dot == std::string::npos || dot == 0 ? name : name.substr(0, dot);
  parts.Extension = name.substr(parts.Stem.size());
  return parts;
}

// The name without the other name's suffix.
std::string Family(const std::string& stem) {
  // At most one suffix is removed: "tax-restored-2" and "tax-restored" both give "tax". A stem
  // that consists of the suffix alone is kept, since removing it would leave no name.
  for (const std::string suffix : {ThirdSuffix, RestoredSuffix})
    if (stem.size() > suffix.size() && stem.ends_with(suffix)) return stem.substr(0, stem.size() - suffix.size());
  return stem;
}

// A metadata name given in the access wins over the one derived from the server name.
std::string MetadataName(const TServerAccess& access) {
  return access.Metadata.DatabaseName.empty() ? MetadataDatabaseName(access.ServerName) : access.Metadata.DatabaseName;
}

// Password and role are set only when given, so an empty one is not sent as a value. Errors of
// Connect pass to the caller, and several callers tell them apart.
void ConnectOnServer(db::Database& database, const TServerAccess& access, const std::string& path) {
  database.SetDatabaseName(ServerDatabaseName(access.ServerName, path));
  database.SetParam("user_name", access.UserName);
  if (!access.Password.empty()) database.SetParam("password", access.Password);
  if (!access.Role.empty()) database.SetParam("sql_role_name", access.Role);
  database.Connect();
}

// The error code also covers other input and output failures, so the message must mention the
// missing file too. A message worded differently counts as another error.
bool IsMissingFile(const db::EDatabaseError& error) {
  constexpr intptr_t kIoError = 335544344;
  return error.GdsCode() == kIoError && std::strstr(error.what(), "No such file") != nullptr;
}

// True for a loopback address or one that belongs to a network interface of this computer. Ports
// are not compared. Families other than IPv4 and IPv6 give false.
bool IsThisComputersAddress(const sockaddr* address) {
  if (address->sa_family == AF_INET) {
    const auto* ip = reinterpret_cast<const sockaddr_in*>(address);
    // Converted to host byte order first, so that the shift leaves the first byte of the address;
    // the whole 127 block is loopback, not one address only.
    if ((ntohl(ip->sin_addr.s_addr) >> 24) == 127) return true;
  } else if (address->sa_family == AF_INET6) {
    const auto* ip = reinterpret_cast<const sockaddr_in6*>(address);
    if (IN6_IS_ADDR_LOOPBACK(&ip->sin6_addr)) return true;
  } else {
    return false;
  }
  ifaddrs* interfaces = nullptr;
  // Without the interface list the address cannot be shown to be local, so the answer is false.
  if (getifaddrs(&interfaces) != 0) return false;
  bool found = false;
  for (const ifaddrs* entry = interfaces; entry && !found; entry = entry->ifa_next) {
    // An interface may have no address, and one of another family must not be read through the
    // casts below.
    if (!entry->ifa_addr || entry->ifa_addr->sa_family != address->sa_family) continue;
    if (address->sa_family == AF_INET)
      found = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr.s_addr ==
              reinterpret_cast<const sockaddr_in*>(address)->sin_addr.s_addr;
    else
      found = std::memcmp(&reinterpret_cast<const sockaddr_in6*>(entry->ifa_addr)->sin6_addr,
                          &reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr, sizeof(in6_addr)) == 0;
  }
  freeifaddrs(interfaces);
  return found;
}

}  // namespace

void ConnectServerMetadata(db::Database& database, const TServerAccess& access) {
  database.SetDatabaseName(MetadataName(access));
  // User name and password fall back separately, so an access that gives only one of them is
  // combined with the shared value for the other.
  database.SetParam("user_name", access.Metadata.UserName.empty() ? MetadataUserName : access.Metadata.UserName);
  database.SetParam("password", access.Metadata.Password.empty() ? MetadataUserPassword() : access.Metadata.Password);
  database.Connect();
}

// Connects with the access's own user when the metadata lies on a server and no metadata log-in
// was given. In the other cases it connects just as ConnectServerMetadata does.
void ConnectServerMetadataWriter(db::Database& database, const TServerAccess& access) {
  if (!access.Metadata.UserName.empty() || access.UserName.empty() ||
      db::SplitDatabaseName(MetadataName(access)).server.empty())
    return ConnectServerMetadata(database, access);
  database.SetDatabaseName(MetadataName(access));
  database.SetParam("user_name", access.UserName);
  // Set even when empty, unlike in ConnectOnServer; the role is not passed on either.
  database.SetParam("password", access.Password);
  database.Connect();
}

// Switches between the two usual names: tax.fdb gives tax-restored.fdb, and tax-restored.fdb gives
// tax.fdb. The third name, tax-restored-2.fdb, also leads back to tax.fdb.
std::string OtherDatabasePath(const std::string& path) {
  const TPathParts parts = SplitPath(path);
  const std::string family = Family(parts.Stem);
  const std::string stem = family == parts.Stem ? family + RestoredSuffix : family;
  return parts.Folder + stem + parts.Extension;
}

// Gives the same three paths in the same order for any member of the family, the given path among
// them. NamedDatabasePath searches in this order.
std::vector<std::string> DatabaseNamesOf(const std::string& path) {
  const TPathParts parts = SplitPath(path);
  const std::string family = Family(parts.Stem);
  std::vector<std::string> names;
  for (const std::string suffix : {"", RestoredSuffix, ThirdSuffix})
    names.push_back(parts.Folder + family + suffix + parts.Extension);
  return names;
}

// Built from the family name, so tax.fdb and tax-restored.fdb share tax-check.fdb.
std::string CheckDatabasePath(const std::string& path) {
  const TPathParts parts = SplitPath(path);
  return parts.Folder + Family(parts.Stem) + CheckSuffix + parts.Extension;
}

// Answers the path when the server is this computer, so that the file can be reached directly. A
// null result means another computer or a host name that could not be resolved. It does not check
// that the file exists.
std::optional<std::string> ServerFileHere(const std::string& serverName, const std::string& path) {
  if (IsLocalServerName(serverName)) return path;
  // "host/port" or "host".
  const std::string host = serverName.substr(0, serverName.find('/'));
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  // Limits the result to stream sockets, so that an address is not listed once per socket type.
  hints.ai_socktype = SOCK_STREAM;
  addrinfo* found = nullptr;
  if (getaddrinfo(host.c_str(), nullptr, &hints, &found) != 0) return std::nullopt;
  bool here = false;
  // One matching address is enough, as a host name may resolve to several.
  for (const addrinfo* entry = found; entry && !here; entry = entry->ai_next)
    here = IsThisComputersAddress(entry->ai_addr);
  freeaddrinfo(found);
  if (!here) return std::nullopt;
  return path;
}

// False only when the server reports the file as missing. Errors such as a refused log-in are
// thrown, so that a caller does not take an unreadable database for a free name.
bool ServerDatabaseExists(const TServerAccess& access, const std::string& path) {
  try {
    db::Database database;
    // Whether it is there, also while a restore holds it: that restore is
    // told by the caller's own hold of it.
    database.SetRestoreGateChecked(false);
    ConnectOnServer(database, access, path);
    database.Disconnect();
    return true;
  } catch (const db::EDatabaseError& error) {
    if (IsMissingFile(error)) return false;
    // A lost connection counts as existing, the cautious answer for a caller about to use the
    // name.
    if (error.IsConnectionLost()) return true;
    throw;
  }
}

// Returns bytes: 1000 pages of 8192 bytes give 8192000. Any failure gives 0, so 0 means the size
// is unknown.
int64_t ServerDatabaseSize(const TServerAccess& access, const std::string& path) {
  try {
    db::Database database;
    ConnectOnServer(database, access, path);
    int64_t size = 0;
    {
      // The inner block ends the query and the transaction before the connection is closed; the
      // alias functions below do the same.
      db::Transaction transaction(database);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      db::Statement query(database, "select cast(MON$PAGES as bigint) * MON$PAGE_SIZE from MON$DATABASE", &transaction);
      query.Execute();
      size = query.Fields(0).AsInt64();
      query.Close();
      transaction.Commit();
    }
    database.Disconnect();
    return size;
  } catch (const std::exception&) {
    return 0;
  }
}

// A null result means the aliases could not be read, and 0 means that none names the path. Callers
// must keep the two apart, because DropLeftoverDatabase may drop on 0 but not on null. The path is
// compared as text, so another spelling of the same file is not counted.
std::optional<int> AliasesNaming(const TServerAccess& access, const std::string& path) {
  try {
    db::Database database;
    ConnectServerMetadata(database, access);
    int count = 0;
    {
      db::Transaction transaction(database);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      db::Statement query(database, "select count(*) from DB_ALIASES where ALIAS_PATH = :path", &transaction);
      query.ParamByName("path").SetString(path);
      query.Execute();
      count = query.Fields(0).AsInteger();
      query.Close();
      transaction.Commit();
    }
    database.Disconnect();
    return count;
  } catch (const std::exception& error) {
    Log("The aliases of the server " + access.ServerName + " could not be read: " + error.what());
    return std::nullopt;
  }
}

// Unlike AliasesNaming, it gives an empty list both for no aliases and for a failure, so it is no
// ground for deleting anything.
std::vector<std::string> AliasNamesOf(const TServerAccess& access, const std::string& path) {
  std::vector<std::string> names;
  try {
    db::Database database;
    ConnectServerMetadata(database, access);
    {
      db::Transaction transaction(database);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      db::Statement query(database, "select ALIAS_NAME from DB_ALIASES where ALIAS_PATH = :path order by ALIAS_NAME",
                          &transaction);
      query.ParamByName("path").SetString(path);
      for (query.Execute(); !query.Eof(); query.Next()) names.push_back(query.Fields(0).AsString());
      query.Close();
      transaction.Commit();
    }
    database.Disconnect();
  } catch (const std::exception& error) {
    Log("The aliases of the server " + access.ServerName + " could not be read: " + error.what());
    // Drops names read before the failure, so the caller does not get a partial list as if it were
    // whole.
    names.clear();
  }
  return names;
}

// Ignores case but prefers an exact match: with aliases "Main" and "MAIN", asking for "MAIN" finds
// that one, while "main" finds whichever sorts first. A null result covers both an unknown name
// and a failed read.
std::optional<std::string> AliasPathNamed(const TServerAccess& access, const std::string& aliasName) {
  std::optional<std::string> found;
  try {
    db::Database database;
    ConnectServerMetadata(database, access);
    {
      db::Transaction transaction(database);
      transaction.SetParams({"read_committed", "rec_version", "read"});
      // The name as typed first.
      db::Statement query(
          database,
          "select ALIAS_PATH from DB_ALIASES where upper(ALIAS_NAME) = upper(cast(:name as varchar(255))) "
          "order by iif(ALIAS_NAME = :name, 0, 1), ALIAS_NAME",
          &transaction);
      query.ParamByName("name").SetString(aliasName);
      query.Execute();
      // Takes the first row only; the order of the query has already put the best match there.
      if (!query.Eof()) found = query.Fields(0).AsString();
      query.Close();
      transaction.Commit();
    }
    database.Disconnect();
  } catch (const std::exception& error) {
    Log("The aliases of the server " + access.ServerName + " could not be read: " + error.what());
    return std::nullopt;
  }
  return found;
}

// Points every alias of the old path to the new one and returns how many there were. It connects
// as the writer, and errors reach the caller.
int MoveAliases(const TServerAccess& access, const std::string& path, const std::string& newPath) {
  db::Database database;
  ConnectServerMetadataWriter(database, access);
  int moved = 0;
  {
    db::Transaction transaction(database);  // rolled back unless committed
    transaction.Start();
    // Counted before the update, since afterwards no alias has the old path any more.
    db::Statement count(database, "select count(*) from DB_ALIASES where ALIAS_PATH = :path", &transaction);
    count.ParamByName("path").SetString(path);
    count.Execute();
    moved = count.Fields(0).AsInteger();
    count.Close();
    db::Statement update(database, "update DB_ALIASES set ALIAS_PATH = :newPath where ALIAS_PATH = :path",
                         &transaction);
    update.ParamByName("newPath").SetString(newPath);
    update.ParamByName("path").SetString(path);
    update.Execute();
    update.Close();
    transaction.Commit();
  }
  database.Disconnect();
  return moved;
}

std::string NamedDatabasePath(const TServerAccess& access, const std::string& path) {
  const std::optional<int> named = AliasesNaming(access, path);
  if (!named || *named > 0) return path;
  for (const std::string& name : DatabaseNamesOf(path)) {
    if (name == path) continue;
    const std::optional<int> otherNamed = AliasesNaming(access, name);
    // Stops at a failed read instead of trying the next name, which might not be the right one.
    if (!otherNamed) return path;
    if (*otherNamed > 0) return name;
  }
  return path;
}

// Drops the database only after each check has passed: it can be opened, nobody else uses it, it
// is not marked as replaced and no alias names it. Every doubt returns false and leaves it in
// place. True means that it was dropped.
bool DropLeftoverDatabase(const TServerAccess& access, const std::string& path) {
  try {
    db::Database database;
    // A database a restore replaced refuses every other open.
    database.SetRestoreGateChecked(false);
    try {
      ConnectOnServer(database, access, path);
    } catch (const db::EDatabaseError&) {
      // Missing, in use by the run that makes it, or not ours to open.
      return false;
    }
    // In single-user shutdown the engine admits just one attachment, which is ours, so the list of
    // others is read only outside that state.
    if (!db::InSingleUserShutdown(database) && !db::OtherAttachments(database).empty()) return false;
    // What a restore replaced is kept until an administrator removes it.
    if (MarkedReplaced(database)) return false;
    // A database an alias names is a county's, whatever its state; without
    // the aliases nothing is taken for a leftover.
    const std::optional<int> aliases = AliasesNaming(access, path);
    // Null and a positive count both stop here; only a count of 0 that was really read goes on to
    // the drop.
    if (!aliases || *aliases > 0) return false;
    database.DropDatabase();
    Log("Dropped " + ServerDatabaseName(access.ServerName, path) +
        ", left by a restore or a backup check that did "
        "not finish.");
    return true;
  } catch (const std::exception& error) {
    Log("Could not drop " + ServerDatabaseName(access.ServerName, path) +
        ", left by a restore or a backup check: " + error.what());
    return false;
  }
}

// For tax.fdb it tries tax-restored.fdb, tax-restored-2.fdb and tax-check.fdb.
// DropLeftoverDatabase checks each one again, so a name that is in use or has an alias survives.
void DropLeftoversBeside(const TServerAccess& access, const std::string& livePath) {
  // Only beside a database an alias names: the names of a file opened by an
  // old path may be another's live database.
  const std::optional<int> aliases = AliasesNaming(access, livePath);
  if (!aliases || *aliases == 0) return;
  std::vector<std::string> paths = DatabaseNamesOf(livePath);
  // The list contains the live path itself, which must be taken out before the loop drops
  // anything.
  std::erase(paths, livePath);
  paths.push_back(CheckDatabasePath(livePath));
  for (const std::string& path : paths) DropLeftoverDatabase(access, path);
}

// Tells whether a restore has replaced this database, by trying queries from the fullest table
// layout to the simplest. The first query that runs decides, even when it counts 0. When the mark
// cannot be read, the answer leans to true, which keeps the database from being dropped.
bool MarkedReplaced(db::Database& database) {
  const auto count = [&database](const char* sql) {
    // Each query gets its own transaction, so one that fails on a missing table or column does not
    // affect the next.
    db::Transaction transaction(database);
    transaction.SetParams({"read_committed", "rec_version", "read"});
    transaction.Start();
    db::Statement query(database, sql, &transaction);
    query.Execute();
    const int found = query.Fields(0).AsInteger();
    query.Close();
    transaction.Commit();
    return found;
  };
  for (const char* sql :
       {"select count(*) from SY_RESTORE_GATE g join SY_RESTORE_GATE_HOLDER h on h.GATE_ID = g.GATE_ID "
        "where g.HOLDER = -1 or h.REPLACEDPATH is not null",
        "select count(*) from SY_RESTORE_GATE where HOLDER = -1"}) {
    try {
      // Returns at once on success; only a database error moves on to the next query.
      return count(sql) > 0;
    } catch (const db::EDatabaseError&) {
      // A gate of before the pending mark, or none.
    }
  }
  // Reached when neither query could run. A gate table that exists but cannot be read counts as a
  // mark.
  try {
    // Without a gate there is no mark.
    return count("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'SY_RESTORE_GATE'") > 0;
  } catch (const db::EDatabaseError&) {
    // Not even the system table could be read, so the database is treated as one to keep.
    return true;
  }
}

// Turns off the gate check, because a replaced database would otherwise refuse to open. False also
// covers a database that is missing or cannot be opened, so it does not prove that there is no
// mark.
bool KeptOnServer(const TServerAccess& access, const std::string& path) {
  try {
    db::Database database;
    database.SetRestoreGateChecked(false);
    ConnectOnServer(database, access, path);
    const bool kept = MarkedReplaced(database);
    database.Disconnect();
    return kept;
  } catch (const db::EDatabaseError&) {
    return false;
  }
}

// Uses the full stem and not the family: tax-restored.fdb is kept under a name starting with
// tax-restored-replaced.
std::string KeptDatabasePath(const std::string& livePath) {
  const TPathParts parts = SplitPath(livePath);
  return parts.Folder + TimeStampedFileName(parts.Stem + KeptSuffix) + parts.Extension;
}

// Swaps the suffix and keeps the time stamp, so both names can be matched later:
// tax-replaced-X.fdb gives tax-replacing-X.fdb.
std::string KeepingDatabasePath(const std::string& keptPath) {
  const TPathParts parts = SplitPath(keptPath);
  // The last occurrence is the one KeptDatabasePath added, even if the stem contained the same
  // text before. A path without it comes back unchanged.
  const size_t at = parts.Stem.rfind(KeptSuffix);
  if (at == std::string::npos) return keptPath;
  return parts.Folder + parts.Stem.substr(0, at) + KeepingSuffix +
         parts.Stem.substr(at + std::string(KeptSuffix).size()) + parts.Extension;
}

// Tidies up after an interrupted swap, working on files of this computer. A kept or keeping name
// that leads to the live file itself is removed, and a keeping name of another file gets its final
// kept name.
void RemoveStrayKeptNames(const std::string& livePath) {
  namespace fs = std::filesystem;
  const std::string live = db::DatabaseFileIdentity(livePath);
  // Without an identity for the live file, no other name can be compared with it, so nothing is
  // touched.
  if (live.empty()) return;
  const TPathParts parts = SplitPath(livePath);
  const std::string keptPrefix = parts.Stem + KeptSuffix + "-";
  const std::string keepingPrefix = parts.Stem + KeepingSuffix + "-";
  std::error_code error;
  // A folder that cannot be opened sets the error and gives an empty loop. An empty folder part
  // means the current directory.
  for (const auto& entry : fs::directory_iterator(parts.Folder.empty() ? "." : parts.Folder, error)) {
    const std::string name = entry.path().filename().string();
    const bool keeping = name.starts_with(keepingPrefix);
    // The prefixes end in a dash and the extension must match, so other files in the folder are
    // skipped.
    if (!(keeping || name.starts_with(keptPrefix)) || entry.path().extension() != parts.Extension) continue;
    std::error_code ignored;
    // The same identity means a second name for the live file, so only the extra name goes. This
    // test must come before the rename, which would otherwise present the live file as a replaced
    // one.
    if (db::DatabaseFileIdentity(entry.path().string()) == live) {
      fs::remove(entry.path(), ignored);
    } else if (keeping) {
      // The database a killed run had put aside just after the swap: kept.
      fs::rename(entry.path(), entry.path().parent_path() / (keptPrefix + name.substr(keepingPrefix.size())), ignored);
    }
  }
}

// Lists attachments for a message, separated by commas, such as "SYSDBA at pc7 (tax.exe, process
// 812)". An empty list gives an empty text.
std::string AttachmentsText(const std::vector<db::AttachmentInfo>& attachments) {
  std::string text;
  for (const db::AttachmentInfo& attachment : attachments) {
    std::string one = attachment.user.empty() ? std::string("a user") : attachment.user;
    // The host name is preferred, then the address up to its slash; with neither, the user is
    // taken to be on this computer.
    const std::string where =
        !attachment.host.empty() ? attachment.host : attachment.address.substr(0, attachment.address.find('/'));
    one += where.empty() ? " on this computer" : " at " + where;
    std::string details;
    // Skips empty parts, so that no stray comma appears between the details.
    const auto add = [&details](const std::string& part) {
      if (!part.empty()) details += (details.empty() ? "" : ", ") + part;
    };
    // The address without the port the workstation happened to use.
    if (!attachment.host.empty()) add(attachment.address.substr(0, attachment.address.find('/')));
    // Keeps only the program's file name, whichever kind of slash its path uses.
    const size_t slash = attachment.process.find_last_of("/\\");
    add(slash == std::string::npos ? attachment.process : attachment.process.substr(slash + 1));
    // A process number of 0 or less is left out.
    if (attachment.pid > 0) add("process " + std::to_string(attachment.pid));
    if (!details.empty()) one += " (" + details + ")";
    text += (text.empty() ? "" : ", ") + one;
  }
  return text;
}
