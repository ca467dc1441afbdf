#pragma once

#include <string>

#include "foundation/services/metadata/metadata_places.h"
#include "ground/values/string_list.h"

// The lines NAME=value from which a session's database is opened.
inline constexpr const char* ParamUserName = "USERNAME";
inline constexpr const char* ParamPassword = "PASSWORD";
inline constexpr const char* ParamAliasHostName = "ALIASHOSTNAME";
inline constexpr const char* ParamAliasHost = "ALIASHOST";
inline constexpr const char* ParamAliasName = "ALIASNAME";
inline constexpr const char* ParamDatabaseName = "DATABASENAME";

// Section and key of the User option file keeping the last user name.
inline constexpr const char* IbxLoginSection = "IbxLogin";
// Key of the Machine option file ([IbxLogin]) naming the computer on which
// database paths may be typed and databases dropped; empty means none.
inline constexpr const char* MaintenanceComputerKey = "MaintenanceComputer";

// Whether this computer is the Machine option's maintenance computer
// (compared ignoring case); false when the option is empty.
bool IsMaintenanceComputer();
