#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "importexport/rules/exporter/ascii_exporter.h"

class TStorage;

// The balance messages of a trial.
inline constexpr const char* GLOutOfBalance = "ERROR: Debits and Credits are out of balance";
inline constexpr const char* GLAccountsMissing =
    "ERROR:  Debits and Credits are in Balance but one or more account numbers are missing";
inline constexpr const char* GLInBalance = "Debits and Credits are in balance";
inline constexpr const char* GLNoRecordsMessage = "No records were found that match the specified criteria.";
inline constexpr const char* GLTransFileName = "GLTrans.CSV";
// Where the clerk gives the accounts a trial found missing.
inline constexpr const char* GLAccountsWhere =
    "A levy's accounts are set in Tax Roll Setup > Tax Levy Definitions > GL Accounts; the cash, admin fee, "
    "over/under, refund and other payment accounts of a tax unit or village in Tax Roll Setup > Tax Unit General "
    "Info > GL Accounts.";

// One listed line of a trial: the account and its two amounts.
struct TGLTrialLine {
  std::string Account;
  Currency Debit;
  Currency Credit;
};

// The journal entry of the Springbrook format (export type 1).
struct TGLJournalEntry {
  std::string FiscalPeriod;
  std::string FiscalYear;
  std::string Number;
  std::string Date;  // as typed
};

// The marks the export sets on the receipts of an accounting date range.
enum class TGLFlagRequest { Remove = 0, Trial = 1, Final = 9 };

// A general-ledger export of the receipts of an accounting date range, in two
// phases over the receipts' marks: the trial marks them, writes GLTrans.CSV
// and totals debits and credits per line; the final step makes the marks
// final; a cancel puts them back.
class TGLExportRun {
 public:
  explicit TGLExportRun(TStorage& storage);

  TDateTime BeginDate = 0;
  TDateTime EndDate = 0;
  bool IncludeExported = false;
  int ExportType = 0;  // 1 Springbrook, 2 Mavrel
  TGLJournalEntry Journal;
  TDateTime Today = 0;         // the server's date (type 2's journal)
  std::string PaymentMethods;  // the selected keys, "" for all
  std::string Folder;          // ends with a separator
  std::string ProcedureName = "JX_EXPORT_GL_BUILDASCII_EXEC";

  // Marks the range's receipts in one transaction; the receipts the trial
  // marked (or the rows changed). Raises the database's error, changing nothing.
  int FlagReceipts(TGLFlagRequest request);

  // Marks for the trial and writes the file; true when lines were written.
  // A refused overwrite or folder cancels the trial and puts its marks back.
  // Raises on a failed mark or export (the marks of a failed export stay
  // until the final step or a cancel); Message tells why nothing was written.
  bool RunTrial();

  const std::string& FileName() const { return FFileName; }
  const std::vector<TGLTrialLine>& TrialLines() const { return FLines; }
  Currency TotalDebits() const { return FDebits; }
  Currency TotalCredits() const { return FCredits; }
  // The accounts the last trial found missing, one text each ("Tax account of
  // levy 101 (W24, unit 010)"), in the order of the trial's lines.
  const std::vector<std::string>& MissingAccounts() const { return FMissingAccounts; }
  bool Succeeded() const { return FSucceeded; }
  void ClearSucceeded() { FSucceeded = false; }
  // The balance message of the last trial; missing accounts are named after
  // it, with where they are set.
  std::string BalanceMessage() const;
  // Why the last trial wrote nothing ("" when it did).
  const std::string& Message() const { return FMessage; }

  // The exporter's question before an existing file is replaced.
  TAsciiExporter::TFileExistsEvent OnFileAlreadyExists;
  TAsciiExporter& Exporter() { return FExporter; }

  // The procedure's arguments of the export type ("" type: none).
  std::vector<Variant> Arguments() const;

 private:
  // Puts the trial's marks back; false.
  bool CancelTrial();
  void PrepareLine(TAsciiExporter& exporter);
  void LineExported(TAsciiExporter& exporter);
  std::vector<std::string> ReadMissingAccounts();

  TStorage& FStorage;
  TAsciiExporter FExporter;
  std::string FFileName;
  std::vector<TGLTrialLine> FLines;
  Currency FDebits;
  Currency FCredits;
  bool FAccountMissing = false;
  std::vector<std::string> FMissingAccounts;
  bool FSucceeded = false;
  std::string FMessage;
};

// The account split at blank, "-", ".", "(", ")" and "*", empty pieces dropped.
std::vector<std::string> SplitGLAccount(const std::string& account);
