#pragma once

#include <functional>
#include <string>

#include "ground/values/string_list.h"

namespace mmd {
class TStorage;
}

// Base of the metadata services: one application suite on one server. The
// raw server name is "localhost" for this machine and otherwise the host
// name typed; it shows as "<local>" for this machine. The servers and
// aliases chosen last are kept in the User option file.
class TQorMetadataService {
 public:
  TQorMetadataService() = default;
  virtual ~TQorMetadataService() = default;
  TQorMetadataService(const TQorMetadataService&) = delete;
  TQorMetadataService& operator=(const TQorMetadataService&) = delete;

  // Opens the metadata connection of the server unless it is open already
  // (creating the local server's metadata database on first use). Pairs
  // nest: only the outermost TearDown of the service that connected
  // disconnects.
  virtual void Setup();
  virtual void TearDown();
  // Each service reloads its data here.
  virtual void ServerNameChanged() = 0;

  // The shown server name.
  std::string GetServerName() const;
  const std::string& RawServerName() const { return FServerName; }
  // "<local>", "localhost" and the empty name select "localhost"; a change
  // runs ServerNameChanged.
  void SetServerName(const std::string& name);
  const std::string& GetSuite() const { return FSuite; }
  // The first three characters in lower case; reloads nothing.
  void SetSuite(const std::string& suite);
  void RefreshServer() { ServerNameChanged(); }

  bool ServerNameIsLocalMachine() const;
  // Always false: the local server is the embedded engine, present wherever
  // the program runs.
  bool ServerNameIsFbClient() const { return false; }

  std::string LastSelectedServer() const;
  // Fills Servers with the servers used before and this one (sorted, no
  // duplicates whatever their case) and answers the index to select.
  int LoadServerList(TStringList& servers) const;
  void SaveServerList(const TStringList& servers, int index) const;
  // The index of the alias chosen last on this service's server: 0 when it
  // is not in the list, -1 for an empty list. ServerName is not used.
  int LoadServerSelectedAlias(const std::string& serverName, const TStringList& aliasNames) const;
  void SaveServerSelectedAlias(const std::string& serverName, const TStringList& aliasNames, int index) const;
  void SaveSelectedAlias(const std::string& serverName, const std::string& aliasName) const;

 protected:
  mmd::TStorage& Storage() const { return *FStorage; }
  // Logs a failure of the server's database with the server's name.
  void LogServerError(const std::exception& error) const;
  // Runs a reload of the server's data. A database error is logged with the
  // server's name and raised again, except a failed connection, which leaves
  // the data empty.
  void ReloadFromServer(const std::function<void()>& reload) const;

 private:
  mmd::TStorage* FStorage = nullptr;
  bool FOpenedHere = false;
  int FSetupDepth = 0;
  std::string FSuite;
  std::string FServerName;
};

// Setup for the life of a scope, TearDown at its end whatever happens.
class TMetadataConnection {
 public:
  explicit TMetadataConnection(TQorMetadataService& service) : service_(service) { service_.Setup(); }
  ~TMetadataConnection() { service_.TearDown(); }
  TMetadataConnection(const TMetadataConnection&) = delete;
  TMetadataConnection& operator=(const TMetadataConnection&) = delete;

 private:
  TQorMetadataService& service_;
};

// The SQL code of a failed connection.
inline constexpr int FailedConnectionSqlCode = -902;

// Section of the User option file that keeps the choices of the services.
inline constexpr const char* MetadataServicesSection = "QorMavrelMetadataServices";

// "SelectedServer" of the User option file, empty when missing.
std::string LastSelectedServer();
