#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/services/options/mem_ini_file.h"

class TQorINIOptionsService;
namespace mmd {
class TMetadataRows;
}

// An in-memory option file kept in the metadata database of its service's
// server: one row per key of a section. Values load when the file is made
// and are stored on UpdateFile.
//
// UpdateFile deletes only the rows of keys that this file loaded or stored
// and no longer holds: a key that another user added since this file read
// the database is left alone.
class TQorMetadataINIFile : public TQORMemIniFile {
 public:
  explicit TQorMetadataINIFile(TQorINIOptionsService& service) : FService(service) {}
  TQorINIOptionsService& Service() const { return FService; }

 protected:
  // How this file's rows are told apart in their table: the values of the
  // scope columns (suite, application, user) that every row of it carries.
  struct TRowScope {
    std::vector<std::pair<int, std::string>> Columns;  // column index, value
    int Section, Ident, Value;                         // column indexes
  };

  // Fills the file from the rows, which come ordered by section and key.
  void FillFrom(const mmd::TMetadataRows& rows, const TRowScope& scope);
  // Deletes the rows of keys deleted here, then adds or updates a row per key.
  void StoreInto(mmd::TMetadataRows& rows, const TRowScope& scope);
  // Takes the keys the file holds now as those the database holds for it.
  void RememberKeys();

 private:
  bool HoldsKey(const std::string& section, const std::string& ident);
  bool WasKnown(const std::string& section, const std::string& ident) const;

  TQorINIOptionsService& FService;
  // The keys the database held for this file when it last loaded or stored.
  std::vector<std::pair<std::string, std::string>> FKnownKeys;
};

// The options of an application (or of the whole suite) in APP_OPTIONS.
class TCustomQorMetadataAppINIFile : public TQorMetadataINIFile {
 public:
  using TQorMetadataINIFile::TQorMetadataINIFile;
  void UpdateFile() override;
  void LoadValues() override;
  virtual std::string GetAppCode() const = 0;

 private:
  TRowScope Scope() const;
};

class TQorMetadataAppINIFile : public TCustomQorMetadataAppINIFile {
 public:
  using TCustomQorMetadataAppINIFile::TCustomQorMetadataAppINIFile;
  std::string GetAppCode() const override;
};

// Options shared by every application of the suite (application code "**").
class TQorMetadataSuiteINIFile : public TCustomQorMetadataAppINIFile {
 public:
  using TCustomQorMetadataAppINIFile::TCustomQorMetadataAppINIFile;
  std::string GetAppCode() const override { return "**"; }
};

// The options of the logged-in user in USER_OPTIONS; empty while no user is set.
class TQorMetadataUserINIFile : public TQorMetadataINIFile {
 public:
  using TQorMetadataINIFile::TQorMetadataINIFile;
  const std::string& GetUserName() const { return FUserName; }
  // A new name reloads the values and tells the service's observers.
  void SetUserName(const std::string& name);
  // Raises EAssertionFailed while no user is set.
  void WriteString(const std::string& section, const std::string& ident, const std::string& value) override;
  void UpdateFile() override;
  void LoadValues() override;

 private:
  TRowScope Scope() const;

  std::string FUserName;
};
