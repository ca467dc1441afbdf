/*
 * Carries out the saves of the tax roll setup: storing one row's message, copying a message or the
 * accounts to a whole period, and deleting a control row. It also builds the matching questions
 * and reports, but asking and showing them is left to the caller. Copying a message and deleting a
 * row each open and apply their own procedure work, while SaveUnitMessage opens none and
 * CopyAccountsToPeriod leaves the update to UpdateOtherRowsOfPeriod.
 */
#include "taxperiods/rules/tax_roll_setup_saves.h"

#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "ground/db/statement.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_unit_control_checks.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

// The literal is split after the first \xC9 because D is a hex digit and would otherwise be read
// as part of the escape.
const char* const SummerMessageMarker = "!! PRINT\xC9" "D FR0M TH\xC9 T\xC1X BILL'S SUMMER M\xC9SS\xC1G\xC9 !!";
const char* const ControlRowInUseMessage = "Tax Unit Control records with receipts or bills may not be deleted.";

namespace {

// Both 0 and the null date mean not finalized.
bool Finalized(const TTaxPeriodUnit& row) {
  const TDateTime date = row.GetSettlementfinalizeddate();
  return date != 0 && !IsNullDate(date);
}

}  // namespace

void SaveUnitMessage(const TTaxPeriodUnit& row, const std::string& messageType, const std::string& text) {
  // Both stay -1 when the row has no message of this type, and are passed on like that; no new ID
  // is drawn here.
  int32_t messageID = -1;
  int32_t unitMessageRecordID = -1;
  row.GetIDsforMessage(messageType, messageID, unitMessageRecordID);
  RequiredStorage().QvTaxunitmessagesUi(unitMessageRecordID, row.GetRecordID(), messageType, messageID, text);
}

std::string CloneMessageQuestion(const TTaxPeriodUnit& row) {
  return "This message for Tax Unit " + row.GetTaxunit() + " will replace the message for all " + row.GetTaxperiod() +
         " Tax Units.  Do you want to continue?";
}

int CloneMessageToPeriod(const TTaxPeriodUnit& row, const std::string& messageType) {
  TStorage& storage = RequiredStorage();
  TProcedureWork work(storage);
  const int count =
      storage.Taxbillmessagesclone(row.GetTaxperiod(), row.GetTaxunit(), row.GetVillagecode(), messageType);
  // Reached only if the copy did not throw, so the count returned is that of an applied change.
  work.Apply();
  return count;
}

std::string CloneMessageReport(int count) {
  return "Message for " + std::to_string(count) + " Tax Units have been updated.";
}

std::string CopyAccountsQuestion(const TTaxPeriodUnit& row) {
  return "The GL Accounts for Tax Unit " + row.GetTaxunit() + " will replace the accounts for all " +
         row.GetTaxperiod() + " Tax Units.  Do you want to continue?";
}

int CopyAccountsToPeriod(const TTaxPeriodUnit& row, const TControlRowAccounts& accounts) {
  // The row only names the period, unit and village; the account numbers come from accounts. Each
  // :NAME in the text needs its ParamByName line below.
  return UpdateOtherRowsOfPeriod(
      "ADMINTAXACCOUNTNBR = :ADMINTAX, ADMINPENACCOUNTNBR = :ADMINPEN, ADMININTACCOUNTNBR = :ADMININT, "
      "OTHERPAYACCOUNTNBR = :OTHERPAY, OVERPAYACCOUNTNBR = :OVERPAY, ADJUSTPAYACCOUNTNBR = :ADJUSTPAY, "
      "CASHDEBITACCOUNTNBR = :CASHDEBIT",
      row.GetTaxperiod(), row.GetTaxunit(), row.GetVillagecode(), [&accounts](db::Statement& update) {
        update.ParamByName("ADMINTAX").SetString(accounts.AdminTax);
        update.ParamByName("ADMINPEN").SetString(accounts.AdminPenalty);
        update.ParamByName("ADMININT").SetString(accounts.AdminInterest);
        update.ParamByName("OTHERPAY").SetString(accounts.OtherPayment);
        update.ParamByName("OVERPAY").SetString(accounts.OverUnder);
        update.ParamByName("ADJUSTPAY").SetString(accounts.Refunds);
        update.ParamByName("CASHDEBIT").SetString(accounts.Cash);
      });
}

std::string CopyAccountsReport(int count) {
  // Only 1 takes the singular; 0 is reported as "0 Tax Unit(s)".
  if (count == 1) return "Account Numbers for 1 Tax Unit has been updated.";
  return "Account Numbers for " + std::to_string(count) + " Tax Unit(s) have been updated.";
}

bool ControlRowInUse(const TTaxPeriodUnit& row) {
  // Anything but "N" or "n" counts as in use, so a blank flag also blocks deletion.
  return UpperCase(row.GetBillsexistyn()) != "N" || UpperCase(row.GetReceiptsexistyn()) != "N";
}

// Does not ask ControlRowInUse itself; the caller has to do that first.
void DeleteControlRow(const TTaxPeriodUnit& row) {
  TStorage& storage = RequiredStorage();
  TProcedureWork work(storage);
  storage.TaxunitcontrolD(row.GetRecordID());
  work.Apply();
}

std::string SettlementStatusText(const TTaxPeriodUnit& row) {
  // A finalized date outranks the settlement and import dates, which are looked at only without
  // one.
  if (Finalized(row)) return "Transfered to County WG";
  return TTaxUnitControlBO::GetSettlementStatusStringForDates(row.GetSettlementdate(), row.GetSettlementimportdate());
}
