#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/services/metadata/metadata_service.h"
#include "foundation/services/metadata/os_options_service.h"

// One database alias of a suite: a name and the database's path on the server.
struct TQorDbAlias {
  std::string Suite;
  std::string AliasName;
  std::string Path;
};

class TQorDbAliases {
 public:
  TQorDbAlias& Add();
  TQorDbAlias& GetItem(int index) const { return *FItems.at(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  // The first alias of that name, compared exactly or ignoring case; nullptr when none.
  TQorDbAlias* FindDbAlias(const std::string& aliasName, bool caseSensitive) const;

 private:
  std::vector<std::unique_ptr<TQorDbAlias>> FItems;
};

// The suite's database aliases on the server, their upkeep, and the
// databases behind them.
class TQorDbAliasService : public TQorMetadataService {
 public:
  void ServerNameChanged() override { ReloadAliases(); }

  const TQorDbAliases& Aliases() const { return FAliases; }
  // Refills the list from DB_ALIASES: the suite's aliases that pass the
  // "Alias-Filter" environment variable.
  void ReloadAliases();
  void AssignAliasNamesTo(TStringList& names) const;
  bool AliasExists(const std::string& aliasName, bool caseSensitive) const;
  std::string AliasPath(const std::string& aliasName) const;
  std::string ServerAliasPath(const std::string& aliasName) const;
  std::string ServerAliasName(const std::string& aliasName) const;
  // Makes the alias hold Path, adding it when missing; Apply writes at once.
  void UpdateAlias(const std::string& aliasName, const std::string& path, bool apply);
  void InsertAlias(const std::string& aliasName, const std::string& path, bool apply) {
    UpdateAlias(aliasName, path, apply);
  }
  void DeleteAlias(const std::string& aliasName, bool apply);
  // Deletes DeletedNames, then gives each (name, path) of Rows its path, all
  // in one transaction: a failure stores none of them. The list is read again.
  void ApplyAliasEdits(const std::vector<std::string>& deletedNames,
                       const std::vector<std::pair<std::string, std::string>>& rows);
  // Records an alias whose database lies in the suite's default alias folder.
  void ImportDbFolderAlias(const std::string& aliasName, const std::string& fileName);
  // Records the alias in the default alias folder and creates its database.
  void CreateDatabase(const std::string& aliasName);
  // Drops the alias's database (when its file is there) and deletes the alias.
  void DropDatabase(const std::string& aliasName);
  // Whether the metadata user can connect to the path on the server.
  bool ServerDbExists(const std::string& path) const;
  void ShutdownDatabase(const std::string& aliasName);
  void StartupDatabase(const std::string& aliasName);
  bool IsValidAliasPath(const std::string& path) const;
  // Create and drop on the server; an empty password is sent as none.
  void CreateDb(const std::string& path, const std::string& userName, const std::string& password) const;
  void DropDb(const std::string& path, const std::string& userName, const std::string& password) const;

  // The server's options, loaded afresh for an operation that needs them.
  TQorOsOptionsService& LoadServerOptions();

 private:
  std::string DefaultAliasFolder();

  TQorDbAliases FAliases;
  std::unique_ptr<TQorOsOptionsService> FOsOptions;
};

// Whether an alias name passes the "Alias-Filter" environment variable.
bool AddAliasToListBox(const std::string& aliasName);

// Whether dropping an alias's database at Path takes the server's engine: on
// another server always (its files cannot be seen from here), on this
// computer when the file is there.
bool AliasDropNeedsServer(const std::string& rawServerName, const std::string& path);
