/*
 * Owns the program's metadata services and points them at one suite, application code and server.
 * They are made during static initialisation, and InitMetadataServices replaces them all, which
 * ends the life of any raw pointer taken from the globals before. AssignDefaults gives them their
 * server, with the local one as fallback, and SyncServicesToAliasServerName later moves the others
 * to wherever the alias service is.
 */
#include "foundation/services/metadata/metadata_services.h"

#include <vector>

#include "foundation/services/metadata/metadata_places.h"
#include "foundation/services/metadata/mmd_storage.h"
#include "ground/values/qor_strings_chars.h"

std::unique_ptr<TQorOsOptionsService> OsOptionsService;
std::unique_ptr<TQorDbFolderService> DbFolderService;
std::unique_ptr<TQorDbAliasService> DbAliasService;
std::unique_ptr<TQorDbArchiveService> DbArchiveService;
std::unique_ptr<TQorINIOptionsService> AppINIOptionsService;
std::unique_ptr<TQorINIOptionsService> SuiteINIOptionsService;
std::unique_ptr<TQorINIOptionsService> UserINIOptionsService;
std::unique_ptr<TQorINIOptionsService> SuiteUserINIOptionsService;

namespace {

// The comma expression exists to run InitMetadataServices; the flag only gives it a place to run.
[[maybe_unused]] const bool servicesMade = (InitMetadataServices(), true);

// On the first call the pointers are still empty, and resetting them does nothing.
void FreeServices() {
  UserINIOptionsService.reset();
  SuiteUserINIOptionsService.reset();
  SuiteINIOptionsService.reset();
  AppINIOptionsService.reset();
  DbAliasService.reset();
  DbArchiveService.reset();
  DbFolderService.reset();
  OsOptionsService.reset();
}

// Every service in the order they are given their suite and server.
std::vector<TQorMetadataService*> ServicesInAssignOrder() {
  return {DbAliasService.get(),        DbArchiveService.get(),          DbFolderService.get(),
          OsOptionsService.get(),      AppINIOptionsService.get(),      SuiteINIOptionsService.get(),
          UserINIOptionsService.get(), SuiteUserINIOptionsService.get()};
}

void AssignAll(const std::string& suite, const std::string& serverName, const std::string& appCode) {
  for (TQorMetadataService* service : ServicesInAssignOrder()) {
    // Suite and application code come before the server name, because a changed name runs the
    // reload, which must find them set. An unchanged name starts no reload, even when the suite or
    // code is new.
    service->SetSuite(suite);
    if (service == AppINIOptionsService.get() || service == UserINIOptionsService.get())
      static_cast<TQorINIOptionsService*>(service)->AppCode = LowerCase(appCode);
    if (service == SuiteUserINIOptionsService.get()) SuiteUserINIOptionsService->AppCode = "**";
    service->SetServerName(serverName);
  }
}

}  // namespace

void InitMetadataServices() {
  // The old services are all gone before the first new one is made, so two sets never exist
  // together.
  FreeServices();
  // A server's administrator writes what every program's choices come from.
  mmd::SetMetadataAdministratorSource([](const std::string& serverName) {
    // A service of its own reads the administrator's password for the named server, so
    // OsOptionsService keeps its server. Capturing nothing, the function stays valid when the
    // services are remade.
    TQorOsOptionsService options;
    options.SetServerName(serverName);
    return mmd::TMetadataWriterLogIn{TQorOsOptionsService::GetFirebirdSysdba(), options.AdministratorPassword(),
                                     serverName};
  });
  OsOptionsService = std::make_unique<TQorOsOptionsService>();
  DbFolderService = std::make_unique<TQorDbFolderService>();
  DbAliasService = std::make_unique<TQorDbAliasService>();
  DbArchiveService = std::make_unique<TQorDbArchiveService>();
  AppINIOptionsService =
      std::make_unique<TQorINIOptionsService>(TQorINIOptionsService::FileClassOf<TQorMetadataAppINIFile>());
  SuiteINIOptionsService =
      std::make_unique<TQorINIOptionsService>(TQorINIOptionsService::FileClassOf<TQorMetadataSuiteINIFile>());
  UserINIOptionsService =
      std::make_unique<TQorINIOptionsService>(TQorINIOptionsService::FileClassOf<TQorMetadataUserINIFile>());
  SuiteUserINIOptionsService =
      std::make_unique<TQorINIOptionsService>(TQorINIOptionsService::FileClassOf<TQorMetadataUserINIFile>());
}

void AssignDefaults(const std::string& suite, const std::string& serverName, const std::string& appCode) {
  const std::string cutSuite = suite.substr(0, 3);
  try {
    // Stops at the first service that throws, with the earlier ones already moved; the fallback
    // therefore starts again from the first service.
    AssignAll(cutSuite, serverName, appCode);
  } catch (const std::exception&) {
    // A second try with the same name would be pointless. The test is for this spelling only, so a
    // failed "localhost" still gets one.
    if (serverName == LocalServerShownName) return;
    try {
      AssignAll(cutSuite, LocalServerShownName, appCode);
    } catch (const std::exception&) {
    }
  }
}

void SyncServicesToAliasServerName() {
  // This is the shown name; SetServerName turns "<local>" back into "localhost" and skips services
  // already on that server.
  const std::string server = DbAliasService->GetServerName();
  for (TQorMetadataService* service : std::vector<TQorMetadataService*>{
           UserINIOptionsService.get(), SuiteUserINIOptionsService.get(), SuiteINIOptionsService.get(),
           AppINIOptionsService.get(), DbArchiveService.get(), DbFolderService.get(), OsOptionsService.get()})
    service->SetServerName(server);
}
