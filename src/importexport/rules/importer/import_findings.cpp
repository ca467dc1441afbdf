/*
 * Sends the findings of an import step to the log while a logger is held, and otherwise to the
 * import error table, either at once or by way of Records. HandleRowError logs a reader's error,
 * counts it and stops the step at the limit; WriteWarnings later writes out what Records kept.
 * XFerImpErrorsToLogger reads the procedures' findings into the log, and CountLoggedFindings
 * replaces the counters with the log's counts for the process id that AcquireLogger stored.
 */
#include "importexport/rules/importer/import_findings.h"

#include "foundation/services/files/file_names.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "importexport/rules/engine/ascii_importer.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"

namespace {

constexpr size_t kLogTextWidth = 255;
constexpr size_t kLoggerMsgWidth = 154;
constexpr int kErrorSeverity = 100;

std::string ControlsAsBlanks(std::string text) {
  for (char& ch : text)
    if (static_cast<unsigned char>(ch) < 32) ch = ' ';
  return text;
}

// Counts bytes, not characters, and returns a shorter text whole.
std::string Cut(const std::string& text, size_t width) {
  return text.substr(0, width);
}

}  // namespace

TVNSImportFindings::TVNSImportFindings(db::Database& database, db::Transaction& shared)
    : FDatabase(database), FShared(shared) {}

TVNSImportFindings::~TVNSImportFindings() = default;

std::unique_ptr<TStorageTrxLogger> TVNSImportFindings::CreateLoggerObject() {
  return std::make_unique<TStorageTrxLogger>(FDatabase);
}

void TVNSImportFindings::AcquireLogger() {
  // Only the first reference makes a logger and thus a new process id; nested users share it. The
  // count goes up last, so a failed creation leaves it at 0.
  if (FLoggerRefs == 0) {
    FLogger.reset();
    FLogger = CreateLoggerObject();
    LogProcessID = FLogger->GetProcess();
  }
  ++FLoggerRefs;
}

void TVNSImportFindings::ReleaseLogger() {
  if (FLoggerRefs == 0) throw EAssertionFailed("Unexpected Logger ref release");
  // When the last reference goes, the logger goes with it, and later findings take the path
  // without a logger.
  if (--FLoggerRefs == 0) FLogger.reset();
}

// Uses FLogger unchecked, so callers test it first.
void TVNSImportFindings::LogBySeverity(int severity, const std::string& text) {
  if (severity < 0) {
    FLogger->LogInfoMsg(text);
  } else if (severity == 0) {
    FLogger->LogWarningMsg(text);
  } else if (severity >= kErrorSeverity) {
    FLogger->LogErrorMsg(text);
  } else {
    FLogger->LogCriticalWarningMsg(text);
  }
}

void TVNSImportFindings::LogImportError(const std::string& parcel, const std::string& sourceFile,
                                        const std::string& sourceError, const std::string& description,
                                        int severity, int64_t line) {
  if (FLogger) {
    std::string text = Trim(parcel).empty() ? description : parcel + ": " + description;
    if (!sourceFile.empty()) text += " in " + sourceFile;
    if (line != 0) text += ", line " + std::to_string(line);
    if (!sourceError.empty()) text += " [" + Trim(sourceError) + "]";
    LogBySeverity(severity, Cut(text, kLogTextWidth));
    FLogger->Commit();
    return;
  }
  // Runs in the shared transaction and is not committed here, so the row stands or falls with the
  // other work of that transaction.
  db::Statement insert(FDatabase,
                       "insert into IMP_ERROR_LOG (parcelnbr,sourcefile,sourceline,severity,description,sourceerror)"
                       "  values (:PARCELNBR, :SOURCEFILE, :SOURCELINE, :SEVERITY, :DESCRIPTION, :SOURCEERROR)",
                       &FShared);
  insert.ParamByName("PARCELNBR").SetString(ControlsAsBlanks(Cut(parcel, 25)));
  insert.ParamByName("SOURCEFILE").SetString(ControlsAsBlanks(Cut(sourceFile, 63)));
  insert.ParamByName("SOURCELINE").SetInt64(line);
  insert.ParamByName("SEVERITY").SetInt32(severity);
  insert.ParamByName("DESCRIPTION").SetString(ControlsAsBlanks(Cut(description, 127)));
  insert.ParamByName("SOURCEERROR").SetString(ControlsAsBlanks(Cut(sourceError, 255)));
  insert.Execute();
  insert.Close();
}

void TVNSImportFindings::LogLineFinding(const TAsciiImportError& error, const std::string& fileName) {
  if (FLogger) {
    const std::string file = Trim(ExtractFileName(fileName));
    FLogger->SetSubData(file.empty() ? std::string()
                                     : file + "/" + std::to_string(error.LineNbr) + "/" + std::to_string(error.LinePos));
    const std::string text = Cut(error.Location + ": " + error.Message, kLogTextWidth);
    // Critical is tested before warning, as in HandleRowError, so an error with both flags is
    // logged and counted alike.
    if (error.IsCritical) {
      FLogger->LogCriticalWarningMsg(text);
    } else if (error.IsWarning) {
      FLogger->LogWarningMsg(text);
    } else {
      FLogger->LogErrorMsg(text);
    }
    FLogger->Commit();
    // The sub-data stays on the logger, so it is cleared to keep this position off the next entry.
    FLogger->SetSubData("");
  } else {
    // Written later by WriteWarnings, where an error record is a critical warning.
    Records.push_back(
        {"", error.LineNbr, fileName, ControlsAsBlanks(error.Message), "", error.IsWarning && !error.IsCritical});
  }
}

void TVNSImportFindings::HandleRowError(const TAsciiImportError& error, const std::string& currentFileName) {
  LogLineFinding(error, currentFileName);
  if (error.IsCritical) {
    ++CriticalWarnings;
  } else if (error.IsWarning) {
    ++Warnings;
  } else {
    ++Errors;
  }
  // Checked after logging and counting, so the error that reaches the limit is itself on record:
  // with MaxErrors 3 the third error raises. Warnings and critical warnings add nothing to Errors.
  if (MaxErrors > 0 && Errors >= MaxErrors) throw EVNSImportExceptionMaxError();
}

void TVNSImportFindings::WriteWarnings() {
  // The list is moved out first, so an override of LogImportError can add to Records without
  // upsetting the loop. Records still unwritten when one fails are not kept.
  std::vector<TVNSCustomImporterror> records = std::move(Records);
  Records.clear();
  for (const TVNSCustomImporterror& record : records)
    LogImportError(record.ParcelNbr, record.SourceFile, record.SourceError, record.Description,
                   record.IsWarning ? 0 : 1, record.LineNbr);
}

void TVNSImportFindings::XFerImpErrorsToLogger(TStringList* errorParcels) {
  db::Statement query(FDatabase,
                      "select PARCELNBR, SOURCEFILE, SOURCELINE, SEVERITY, DESCRIPTION, SOURCEERROR, DELINQUENTID,"
                      " TAXBILLID from QV_IMPORT_ERRORS",
                      &FShared);
  std::vector<TVNSImportErrorRow> rows;
  for (query.Execute(); !query.Eof(); query.Next()) {
    // A null number reads as 0, so a row without a severity counts as a warning.
    const auto integer = [&query](const char* name) {
      return query.FieldByName(name).IsNull() ? 0 : query.FieldByName(name).AsInteger();
    };
    TVNSImportErrorRow row;
    row.ParcelNbr = query.FieldByName("PARCELNBR").AsString();
    row.SourceFile = query.FieldByName("SOURCEFILE").AsString();
    row.SourceLine = integer("SOURCELINE");
    row.Severity = integer("SEVERITY");
    row.Description = query.FieldByName("DESCRIPTION").AsString();
    row.SourceError = query.FieldByName("SOURCEERROR").AsString();
    row.DelinquentID = integer("DELINQUENTID");
    row.TaxBillID = integer("TAXBILLID");
    if (FLogger) LogBySeverity(row.Severity, BuildLoggerMsg(row.ParcelNbr, row.Description));
    // Adds the parcel once for each error row, so one with two errors is passed to the list twice.
    if (errorParcels && row.Severity >= kErrorSeverity && !Trim(row.ParcelNbr).empty())
      errorParcels->Add(row.ParcelNbr);
    rows.push_back(std::move(row));
  }
  query.Close();
  // Runs before the commit so that entries an override logs are committed with the rows. It is
  // also called when no row was read or no logger is held, so an override must expect an empty
  // list and a null logger.
  ProcPostProcess(FLogger.get(), rows);
  if (!rows.empty() && FLogger) FLogger->Commit();
}

void TVNSImportFindings::ProcPostProcess(TStorageTrxLogger*, const std::vector<TVNSImportErrorRow>&) {}

void TVNSImportFindings::CountLoggedFindings() {
  // Without a logger the counters keep what HandleRowError counted.
  if (!FLogger) return;
  int infos = 0;
  FLogger->CountsByProcess(infos, Errors, Warnings, CriticalWarnings, LogProcessID, false);
}

void TVNSImportFindings::ClearCounters() {
  // Findings in memory that WriteWarnings has not yet written are dropped too.
  Records.clear();
  Errors = 0;
  Warnings = 0;
  CriticalWarnings = 0;
}

std::string TVNSImportFindings::BuildLoggerMsg(const std::string& parcel, const std::string& description) {
  return Cut(Trim(parcel).empty() ? description : parcel + ": " + description, kLoggerMsgWidth);
}
