#pragma once

#include <string>

// Where the metadata database and the local server's databases live, and who
// connects to the metadata database.
//
// The local server ("localhost", shown "<local>") is this computer: its
// Firebird server when one listens here, else this computer's embedded
// engine on the data folder $XDG_DATA_HOME/mavrel/, which holds
// "mavrel_metadata.fdb" and the alias databases. Any other server name is a
// Firebird server, where the metadata database is reached by its server-side
// alias as "host:mavrel_metadata.fdb".

inline constexpr const char* LocalServerName = "localhost";
inline constexpr const char* LocalServerShownName = "<local>";
inline constexpr const char* MetadataDatabaseFileName = "mavrel_metadata.fdb";
inline constexpr const char* MetadataUserName = "mavrel_metadata";
// The database administrator's account.
inline constexpr const char* FirebirdSysdbaName = "sysdba";

// True for the names of the local server: "localhost", "<local>" and the empty name.
bool IsLocalServerName(const std::string& serverName);

// Whether a Firebird server listens on this computer, on the port its
// clients reach by default (3050 unless set below).
bool LocalServerRuns();
// The port LocalServerRuns looks at; 0 puts back the default, 3050.
void SetLocalServerPort(int port);
// The name through which this computer's server is reached: "localhost", or
// "localhost/PORT" for a port other than 3050.
std::string LocalServerAddress();
// True for the empty name (a plain path), and for a name of the local server
// while no server listens here: its databases are files that this
// computer's embedded engine opens by path.
bool IsEmbeddedServerName(const std::string& serverName);

// $XDG_DATA_HOME/mavrel/, with its trailing "/" (the tax databases' data folder).
std::string MavrelDataFolder();

// The connection name of a database path on a server: the path itself on the
// embedded engine, "host:path" on a server (this computer's included).
std::string ServerDatabaseName(const std::string& serverName, const std::string& path);

// The name the database engine opens for a DATABASENAME value: the local
// server's "localhost:<path>" (any case) goes to this computer's server when
// one listens here, else becomes the path itself, opened by the embedded
// engine; any other name stays.
std::string EngineDatabaseName(const std::string& databaseName);

// The connection name of the server's metadata database.
std::string MetadataDatabaseName(const std::string& serverName);

// The metadata user's password: the Machine option file's
// [QorMavrelMetadataServices] MetadataPassword, "valderon_sixty4" when it is
// not set. Installations change it there and on their servers.
std::string MetadataUserPassword();
