#pragma once

#include <string>

class TTaxPeriodUnit;

// The text a message of a control row holds when the bill prints the
// township's summer message in its place (ISO-8859-1 bytes).
extern const char* const SummerMessageMarker;

// Writes one message of the row (a new one when the row has none of the
// type yet), inside the caller's procedure work.
void SaveUnitMessage(const TTaxPeriodUnit& row, const std::string& messageType, const std::string& text);

// "This message for Tax Unit 010 will replace the message for all W24 Tax
// Units.  Do you want to continue?"
std::string CloneMessageQuestion(const TTaxPeriodUnit& row);
// Copies the row's message of the type to the period's other control rows
// in a procedure work of its own; answers how many rows were updated. On
// error nothing is kept and the error is passed on.
int CloneMessageToPeriod(const TTaxPeriodUnit& row, const std::string& messageType);
std::string CloneMessageReport(int count);

// The seven general-ledger accounts of a control row.
struct TControlRowAccounts {
  std::string AdminTax, AdminPenalty, AdminInterest, OverUnder, Refunds, Cash, OtherPayment;
};
std::string CopyAccountsQuestion(const TTaxPeriodUnit& row);
// Gives the period's other tax units (or other villages) of the row the
// accounts, committed at once; answers how many rows changed.
int CopyAccountsToPeriod(const TTaxPeriodUnit& row, const TControlRowAccounts& accounts);
std::string CopyAccountsReport(int count);

// A control row with bills or receipts is kept; otherwise it is deleted in a
// procedure work of its own.
extern const char* const ControlRowInUseMessage;
bool ControlRowInUse(const TTaxPeriodUnit& row);
void DeleteControlRow(const TTaxPeriodUnit& row);

// The settlement status of the Delinquent page.
std::string SettlementStatusText(const TTaxPeriodUnit& row);
