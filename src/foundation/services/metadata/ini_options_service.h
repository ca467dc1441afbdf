#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/metadata/metadata_ini_files.h"
#include "foundation/services/metadata/metadata_service.h"

class TQorUserMetadataProxy;

// Hands out one in-memory option file kept in the metadata database of the
// selected server (the alias service's). The file is made on first use and
// dropped whenever the server changes.
class TQorINIOptionsService : public TQorMetadataService {
 public:
  using TFileClass = std::function<std::unique_ptr<TQorMetadataINIFile>(TQorINIOptionsService&)>;

  explicit TQorINIOptionsService(TFileClass fileClass) : FFileClass(std::move(fileClass)) {}
  ~TQorINIOptionsService() override;

  // The file class of each kind of file.
  template <class File>
  static TFileClass FileClassOf() {
    return [](TQorINIOptionsService& service) { return TQORMemIniFile::Create<File>(service); };
  }

  void ServerNameChanged() override { FFile.reset(); }

  // Follows the alias service's server, then answers the file (loaded when made).
  TQorMetadataINIFile& GetINI();
  // Sets the user of a user file; nothing for other files.
  void SetUserName(const std::string& name);

  std::string AppCode;

  std::vector<TQorUserMetadataProxy*>& GetObservers() { return FObservers; }
  void UnregisterEventHandler(TQorUserMetadataProxy* proxy);
  // Tells every observer, the last registered first.
  void DoNotifyEvent();

 private:
  TFileClass FFileClass;
  std::unique_ptr<TQorMetadataINIFile> FFile;
  std::vector<TQorUserMetadataProxy*> FObservers;
};

// Told when the user options service changes its user. It registers with
// that service when made and leaves it when freed.
class TQorUserMetadataProxy {
 public:
  using TEvent = std::function<void(TQorUserMetadataProxy& sender, TQorMetadataINIFile& file)>;

  TQorUserMetadataProxy();
  ~TQorUserMetadataProxy();
  TQorUserMetadataProxy(const TQorUserMetadataProxy&) = delete;
  TQorUserMetadataProxy& operator=(const TQorUserMetadataProxy&) = delete;

  TQorMetadataINIFile& GetINI();
  void Notify();

  TEvent OnNotify;
};

// Base of the start-up synchronisation of option sections between the
// application and the user options; subclasses name the sections.
class TQorMavrelMetadataSyncAppUserOptions {
 public:
  TQorMavrelMetadataSyncAppUserOptions();
  virtual ~TQorMavrelMetadataSyncAppUserOptions() = default;

  virtual void ClearReports() {}
  virtual void SyncReports() {}
  virtual void Execute() { SyncReports(); }
  virtual void Clear() { ClearReports(); }

 protected:
  TStringList FAppValues;
  TStringList FUserValues;
};
