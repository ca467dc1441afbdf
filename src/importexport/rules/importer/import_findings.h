#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/eventlog/storage_trx_logger.h"

namespace db {
class Database;
class Transaction;
}  // namespace db
class TStringList;
struct TAsciiImportError;

// One finding kept in memory while an importer has no logger.
struct TVNSCustomImporterror {
  std::string ParcelNbr;
  int64_t LineNbr = 0;
  std::string SourceFile;
  std::string Description;
  std::string SourceError;
  bool IsWarning = false;
};

// One row of the stored procedures' findings (QV_IMPORT_ERRORS).
struct TVNSImportErrorRow {
  std::string ParcelNbr;
  std::string SourceFile;
  int64_t SourceLine = 0;
  int Severity = 0;
  std::string Description;
  std::string SourceError;
  int32_t DelinquentID = 0;
  int32_t TaxBillID = 0;
};

// Raised when an import step reaches its error limit.
class EVNSImportExceptionMaxError : public std::runtime_error {
 public:
  EVNSImportExceptionMaxError() : std::runtime_error("Maximum Error Count reached") {}
};

// The findings of one import step: the step's logger (shared by reference
// count, each new one a new process id), its counters and error limit, the
// findings kept in memory without a logger, and the transfer of the stored
// procedures' findings. Severities: below 0 information, 0 a warning, 1 to
// 99 a critical warning, 100 and above an error.
class TVNSImportFindings {
 public:
  // `database` is the storage's connection; `shared` the storage's shared
  // transaction, where findings without a logger and the procedures'
  // findings are written and read.
  TVNSImportFindings(db::Database& database, db::Transaction& shared);
  virtual ~TVNSImportFindings();

  std::string Source;
  std::string Category;
  int MaxErrors = 0;  // 0: no limit
  int Errors = 0;
  int Warnings = 0;
  int CriticalWarnings = 0;
  std::string LogProcessID;
  std::vector<TVNSCustomImporterror> Records;

  void AcquireLogger();
  void ReleaseLogger();
  TStorageTrxLogger* Logger() const { return FLogger.get(); }

  // A finding of the step: to the log while a logger is held, else to the
  // import error table.
  virtual void LogImportError(const std::string& parcel, const std::string& sourceFile, const std::string& sourceError,
                              const std::string& description, int severity, int64_t line);
  // A reader's row error of the file being read; raises
  // EVNSImportExceptionMaxError when it is the error that reaches the limit.
  void HandleRowError(const TAsciiImportError& error, const std::string& currentFileName);
  // Logs a finding about a line of a file ("<location>: <message>", with
  // the file, line and position as the entry's sub-data), counting nothing.
  void LogLineFinding(const TAsciiImportError& error, const std::string& fileName);
  // Writes the findings kept in memory, warnings at severity 0 and errors at
  // 1, and empties the list. A failure passes on.
  void WriteWarnings();
  // Moves the rows of QV_IMPORT_ERRORS to the log; the parcel numbers of the
  // errors go to `errorParcels` when given.
  void XFerImpErrorsToLogger(TStringList* errorParcels);
  // The step's counters from the log entries of the current process.
  void CountLoggedFindings();
  void ClearCounters();

  // parcel + ": " + description (the description alone without a parcel), at most 154 characters.
  static std::string BuildLoggerMsg(const std::string& parcel, const std::string& description);

 protected:
  virtual std::unique_ptr<TStorageTrxLogger> CreateLoggerObject();
  // Called with the rows XFerImpErrorsToLogger moved, before the log is
  // committed; the base does nothing.
  virtual void ProcPostProcess(TStorageTrxLogger* logger, const std::vector<TVNSImportErrorRow>& rows);

 private:
  void LogBySeverity(int severity, const std::string& text);

  db::Database& FDatabase;
  db::Transaction& FShared;
  std::unique_ptr<TStorageTrxLogger> FLogger;
  int FLoggerRefs = 0;
};
