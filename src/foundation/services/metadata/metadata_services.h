#pragma once

#include <memory>
#include <string>

#include "foundation/services/metadata/db_alias_service.h"
#include "foundation/services/metadata/db_archive_service.h"
#include "foundation/services/metadata/db_folder_service.h"
#include "foundation/services/metadata/ini_options_service.h"
#include "foundation/services/metadata/os_options_service.h"

// The metadata services of the program, one each for the whole run.
extern std::unique_ptr<TQorOsOptionsService> OsOptionsService;
extern std::unique_ptr<TQorDbFolderService> DbFolderService;
extern std::unique_ptr<TQorDbAliasService> DbAliasService;
extern std::unique_ptr<TQorDbArchiveService> DbArchiveService;
extern std::unique_ptr<TQorINIOptionsService> AppINIOptionsService;
extern std::unique_ptr<TQorINIOptionsService> SuiteINIOptionsService;
extern std::unique_ptr<TQorINIOptionsService> UserINIOptionsService;
extern std::unique_ptr<TQorINIOptionsService> SuiteUserINIOptionsService;

// Makes the services afresh (the program's start-up does so once).
void InitMetadataServices();

// Gives every service the suite, then the server; the application code goes
// to the application and user option services ("**" to the suite-user one).
// When the server fails, everything is given "<local>" instead; a failure
// there is swallowed.
void AssignDefaults(const std::string& suite, const std::string& serverName, const std::string& appCode);
// Gives the alias service's server to every other service.
void SyncServicesToAliasServerName();
