#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace db {
class Database;
struct AttachmentInfo;
}  // namespace db

// The database files a restore or a backup check makes beside a database on
// a Firebird server. A workstation cannot rename a server's files: a restore
// goes into the database's other name and the aliases move to it once it is
// whole; the names tell the next open what a killed run left.

// The server's metadata database, where its aliases are, and who may write
// there; empty fields take the server's own (MetadataDatabaseName, the
// metadata user and MetadataUserPassword).
struct TServerMetadata {
  std::string DatabaseName;
  std::string UserName;
  std::string Password;
};

// A server and a log-in on it.
struct TServerAccess {
  // The raw server name: "localhost" (the embedded engine) or a host.
  std::string ServerName;
  std::string UserName;
  std::string Password;
  TServerMetadata Metadata;
  // The role the log-in takes in the databases it opens (empty: none).
  std::string Role;
};

// The other name of a database: "county.fdb" and "county-restored.fdb" in
// the same folder name each other.
std::string OtherDatabasePath(const std::string& path);
// The names a database of the server may have, its own among them:
// "county.fdb", "county-restored.fdb" and "county-restored-2.fdb", the last
// where a restore goes while the other name holds the database an earlier
// restore replaced and keeps.
std::vector<std::string> DatabaseNamesOf(const std::string& path);
// Where a backup of the database is checked on the server: "county-check.fdb"
// for either of its names.
std::string CheckDatabasePath(const std::string& path);

// The path as this computer sees it when the server is this computer (its
// name resolves to a loopback address or one of this computer's own);
// nullopt for another computer, whose files are out of reach from here.
std::optional<std::string> ServerFileHere(const std::string& serverName, const std::string& path);

// Whether a database file is at Path on the server (one shut down counts);
// raises the engine's error when that cannot be told.
bool ServerDatabaseExists(const TServerAccess& access, const std::string& path);

// Connects Database to the server's metadata database.
void ConnectServerMetadata(db::Database& database, const TServerAccess& access);
// The same as one who may write its aliases and archives, which the shared
// metadata log-in may not on a server: the metadata log-in given, else on a
// server the access's own log-in (its administrator's).
void ConnectServerMetadataWriter(db::Database& database, const TServerAccess& access);

// The size of the database at Path on the server as its engine tells it
// (pages times page size); 0 when it cannot be read.
int64_t ServerDatabaseSize(const TServerAccess& access, const std::string& path);

// How many aliases of the server name Path; nullopt when its metadata
// database cannot be read.
std::optional<int> AliasesNaming(const TServerAccess& access, const std::string& path);
// The names of the aliases of the server that name Path, in name order;
// none when its metadata database cannot be read.
std::vector<std::string> AliasNamesOf(const TServerAccess& access, const std::string& path);
// The path the alias AliasName names on the server (its name as typed, else
// in any case); nullopt when none does or the aliases cannot be read.
std::optional<std::string> AliasPathNamed(const TServerAccess& access, const std::string& aliasName);
// Gives every alias of Path the path NewPath, in one transaction; answers
// how many there were.
int MoveAliases(const TServerAccess& access, const std::string& path, const std::string& newPath);
// The file an alias names among Path and its other names (Path when Path
// or none is named, or the aliases cannot be read).
std::string NamedDatabasePath(const TServerAccess& access, const std::string& path);

// Drops the database at Path when it is what a killed restore or backup
// check left: named by no alias of the server, not one a restore replaced
// and keeps (MarkedReplaced), and with nobody else in it (shut down to the
// one attachment this log-in then holds, or on line). False when it is not,
// when that cannot be told (the aliases unread), or when this log-in may
// not drop it (only the database's owner or an administrator may). Never
// raises.
bool DropLeftoverDatabase(const TServerAccess& access, const std::string& path);
// What killed restores and backup checks left beside the database at
// LivePath, when an alias names that database: its other names and its
// check name. Never raises.
void DropLeftoversBeside(const TServerAccess& access, const std::string& livePath);

// Whether the connected database is one a restore replaced and keeps: its
// gate marked for good, or pending the move of a run that was killed. One
// whose gate this log-in may not read counts as marked.
bool MarkedReplaced(db::Database& database);
// Whether the database at Path on the server is one a restore replaced and
// keeps; false when it does not open.
bool KeptOnServer(const TServerAccess& access, const std::string& path);

// The name a restore on this computer keeps the database it replaces under,
// beside it: "county-replaced-20250101-120000.fdb" for "county.fdb".
std::string KeptDatabasePath(const std::string& livePath);
// The name the database being replaced has from just before the swap until
// it is kept: "county-replacing-20250101-120000.fdb" for the kept name
// "county-replaced-20250101-120000.fdb"; no kept database has it.
std::string KeepingDatabasePath(const std::string& keptPath);
// Removes the kept and keeping names beside the database at LivePath that
// are only other names of that database itself (a run killed between
// giving the name and the swap), and gives a keeping name of another
// database (a run killed just after the swap) its kept name. Never raises.
void RemoveStrayKeptNames(const std::string& livePath);

// The users in a database as a clerk reads them: "CLERK1 at ws-2 (10.0.0.5,
// QV, process 4711), ADMIN on this computer".
std::string AttachmentsText(const std::vector<db::AttachmentInfo>& attachments);
