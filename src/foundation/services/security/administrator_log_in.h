#pragma once

#include <optional>
#include <string>

#include "ground/db/service_login.h"

inline constexpr const char* AdministratorLogInCaption = "Administrator Log-in";
inline constexpr const char* RestoreNeedsAdministratorMessage =
    "Restoring over an existing database needs the log-in of a user who holds the Security Administration right: "
    "SYSDBA, or a member of the group SY_ADMINS (File > \"Create a New ...\" offers that group to a new database's "
    "first users).";
inline constexpr const char* BackupNeedsAdministratorMessage =
    "Backing up a database on a database server needs the log-in of a user who holds the Security Administration "
    "right: SYSDBA, or a member of the group SY_ADMINS.";

// What a log-in may do to a database on a server for its backups and restores.
enum class TAdministratorStanding {
  // The server refuses the log-in, or it does not hold the right there.
  NotAdministrator,
  // A security administrator whom the server does not let create databases
  // (a restore makes one, and so does the check of a backup).
  MayNotCreateDatabases,
  Administrator,
};

// Logs in to the database as the user (the server checks the password where
// it keeps its accounts) and answers whether that user holds the security
// administration right. A log-in the server refuses, or a database without
// the security tables, answers false; nothing is changed. An open given up
// behind a program that holds the database throws its error, which names it.
bool LogInHoldsAdministratorRight(const std::string& databaseName, const std::string& userName,
                                  const std::string& password);

// The same, and whether the server lets the user create databases.
TAdministratorStanding AdministratorStanding(const std::string& databaseName, const std::string& userName,
                                             const std::string& password);

// What a user the server does not let create databases is told.
std::string MayNotCreateDatabasesMessage(const std::string& userName);

// True when a restore to the database (its connection name) would replace
// one: on the local engine when its file exists, on a server always.
bool RestoreReplacesDatabase(const std::string& databaseName);

// Asks for the user name and the password of a user holding the security
// administration right in the database and checks them. The log-in (with
// the engine's administrator role) when it holds the right (and, on a
// server, may create databases); nullopt when the user cancels, or, after
// NotHeldMessage or the words of the missing server right are shown, when
// it does not.
std::optional<db::ServiceLogin> AskAdministratorLogIn(const std::string& databaseName,
                                                      const std::string& notHeldMessage);

// Before a restore replaces the database: the log-in of a user holding the
// security administration right there, asked for and checked
// (AskAdministratorLogIn); nullopt, with RestoreNeedsAdministratorMessage
// shown for a log-in that does not hold it, when the restore must not go on.
std::optional<db::ServiceLogin> AdministratorAllowsRestore(const std::string& databaseName);
