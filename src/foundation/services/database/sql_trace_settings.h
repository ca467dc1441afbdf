#pragma once

#include <string>

#include "ground/db/trace.h"

class TCustomIniFile;

// The SQL trace settings of the User option file, section "InterbaseTrace".
class TSqlTraceSettings {
 public:
  explicit TSqlTraceSettings(TCustomIniFile& userOptions) : FUserOptions(userOptions) {}

  bool EnableSQLTrace() const;
  bool PrepareQueryFlag() const;
  bool ExecuteQueryFlag() const;
  bool AllSQLFlag() const;
  bool ConnectDisconnectFlag() const;
  bool TransactionsFlag() const;
  bool BlobIOFlag() const;
  bool MiscFlag() const;
  bool ServerErrorsFlag() const;
  bool FetchesFlag() const;
  bool ServicesFlag() const;

  void SetEnableTraceFlag(bool value);
  void SetPrepareQueryFlag(bool value);
  void SetExecuteQueryFlag(bool value);
  void SetAllSQLFlag(bool value);
  void SetConnectDisconnectFlag(bool value);
  void SetTransactionsFlag(bool value);
  void SetBlobIOFlag(bool value);
  void SetMiscFlag(bool value);
  void SetServerErrorsFlag(bool value);
  void SetFetchesFlag(bool value);
  void SetServicesFlag(bool value);

  // "SendOutputTo": "FILE", "TRACE", or missing for both.
  bool SendOutputtoFile() const;
  bool SendOutputtoTraceWindow() const;
  void SetSendOutputtoFileFlag();
  void SetSendOutputtoTraceFlag();

  // The trace file; by default "trace.txt" in the User option file's folder.
  std::string SQLTracePathFileName() const;
  void SetTracePathFileName(const std::string& fileName);

  // The database layer's trace categories switched on by the ten category keys.
  db::TraceFlags TraceCategories() const;

 private:
  bool Flag(const char* key) const;
  void SetFlag(const char* key, bool value);
  std::string SendOutputTo() const;

  TCustomIniFile& FUserOptions;
};
