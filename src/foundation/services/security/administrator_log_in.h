#pragma once

#include <string>

inline constexpr const char* AdministratorLogInCaption = "Administrator Log-in";
inline constexpr const char* RestoreNeedsAdministratorMessage =
    "Restoring over an existing database needs the log-in of a user who holds the Security Administration right: "
    "SYSDBA, or a member of the group SY_ADMINS (File > \"Create a New ...\" offers that group to a new database's "
    "first users).";

// Logs in to the database as the user (the server checks the password where
// it keeps its accounts) and answers whether that user holds the security
// administration right. A log-in the server refuses, or a database without
// the security tables, answers false; nothing is changed.
bool LogInHoldsAdministratorRight(const std::string& databaseName, const std::string& userName,
                                  const std::string& password);

// True when a restore to the database (its connection name) would replace
// one: on the local engine when its file exists, on a server always.
bool RestoreReplacesDatabase(const std::string& databaseName);

// Before a restore replaces the database: asks for the user name and the
// password of a user holding the security administration right there and
// checks them. False, with RestoreNeedsAdministratorMessage shown for a
// log-in that does not hold it, when the restore must not go on.
bool AdministratorAllowsRestore(const std::string& databaseName);
