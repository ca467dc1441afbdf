#pragma once

#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/metadata_service.h"
#include "foundation/services/metadata/os_options_service.h"
#include "ground/values/qor_exceptions.h"

// The shared folders of one suite on the server; each ends in the server's
// folder separator.
struct TQorDbFolder {
  std::string Suite;
  std::string DefaultAliasFolder;
  std::string DefaultArchivesFolder;
  std::string UpdatesFolder;
  std::string ReportsFolder;
};

class TQorDbFolders {
 public:
  TQorDbFolder& Add();
  TQorDbFolder& GetItem(int index) const { return *FItems.at(index); }
  int Count() const { return static_cast<int>(FItems.size()); }
  void Clear() { FItems.clear(); }
  // The record of exactly that suite, nullptr when none.
  TQorDbFolder* FindBySuite(const std::string& suite) const;

 private:
  std::vector<std::unique_ptr<TQorDbFolder>> FItems;
};

// The folder records of every suite on the server.
class TQorDbFolderService : public TQorMetadataService {
 public:
  void Setup() override;
  void ServerNameChanged() override { ReloadFolders(); }

  TQorDbFolders& Folders() { return FFolders; }
  void ReloadFolders();
  TQorDbFolder* GetSuiteFolder() const { return FFolders.FindBySuite(GetSuite()); }
  std::string UpdatesFolder() const;
  std::string ReportsFolder() const;
  // Writes every record of the list to DB_FOLDERS.
  void ApplyUpdates();

  // Below the server's common application data folder: mavrel/firebird/<suite>/.
  std::string DefaultAliasesFolder() const;
  std::string DefaultArchivesFolder() const;
  std::string DefaultReportsFolder() const;
  bool IsValidDefaultAliasFolder(const std::string& folder) const;
  bool IsValidArchivesFolder(const std::string& folder) const;
  bool IsValidReportsFolder(const std::string& folder) const { return IsValidArchivesFolder(folder); }
  bool IsValidUpdatesFolder(const std::string& folder) const { return IsValidArchivesFolder(folder); }

 private:
  TQorDbFolders FFolders;
  std::unique_ptr<TQorOsOptionsService> FOsOptions;
};

// The refusal of work that needs the suite's folders on a server where
// DB_FOLDERS holds none for it.
EQorDetailedException SuiteFoldersMissing(const std::string& serverName, const std::string& suite);
