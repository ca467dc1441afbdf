/*
 * Decides whether a receipt may be voided and carries out the void, together with the receipts
 * paid with it as one amount. VoidReceipt checks the date, opens a transaction and hands over to
 * VoidReceiptWithoutTrx, which repeats the checks for callers with a transaction of their own.
 * That method takes the list from ReceiptsReversed, the chosen receipt first, and runs the stored
 * procedure once for each entry. FReversals is filled at the very end, so after a void that failed
 * midway it is empty.
 */
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"

#include <cctype>
#include <stdexcept>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/security/permits.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/db/field.h"
#include "ground/db/param.h"
#include "ground/db/statement.h"
#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/concurrent_change.h"

namespace {

// Shared by CanVoidReceipt of both classes. The tests run in order and stop at the first failure:
// the type letter is decoded only for a receipt not yet voided, and the permit is asked last. An
// empty or unknown type letter therefore throws here instead of answering false.
bool ReceiptMayBeVoided(const TCustomQvJxtaxreceipt& receipt) {
  return receipt.GetHasbeenvoidedyn() != "Y" &&
         TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum(receipt.GetReceipttype()) == TTaxReceiptType::rtRegular &&
         Permits_VoidReceipt();
}

// The receipts still standing of the one-amount list `receiptID` was paid
// in, itself left out, by receipt id.
std::vector<TReversedReceipt> StandingListMates(int32_t receiptID) {
  std::vector<TReversedReceipt> mates;
  auto query = RequiredStorage().GetNewQuery();
  // The inner select finds the list the receipt belongs to. When it gives null, the comparison
  // matches no row, as SQL never treats null as equal, and a receipt paid on its own has no mates.
  query->SetSql(
      "select R.TAXRECEIPTID, R.UIRECEIPTNBR, R.PARCELNBR, R.TAXPERIOD, R.TAXBILLPAID, R.ACCOUNTINGDATE from "
      "TAXRECEIPTINFO I join "
      "QV_JXTAXRECEIPTS R on R.TAXRECEIPTID = I.TAXRECEIPTID where I.ONEAMOUNTRECEIPTID = (select ONEAMOUNTRECEIPTID "
      "from TAXRECEIPTINFO where TAXRECEIPTID = :ID) and R.TAXRECEIPTID <> :SELF and R.HASBEENVOIDEDYN = 'N' order by "
      "R.TAXRECEIPTID");
  query->ParamByName("ID").SetInt32(receiptID);
  query->ParamByName("SELF").SetInt32(receiptID);
  // The fields are read by position and fill TReversedReceipt in member order, so the select list,
  // these indexes and the struct must be changed together.
  for (query->Execute(); !query->Eof(); query->Next())
    mates.push_back({query->Fields(0).AsInteger(), query->Fields(1).AsString(), query->Fields(2).AsString(),
                     query->Fields(3).AsString(), query->Fields(4).AsCurrency(), query->Fields(5).AsDateTime()});
  query->Close();
  return mates;
}

}  // namespace

TVNSTaxReceiptBusinessRules::TVNSTaxReceiptBusinessRules(TCustomQvJxtaxreceipt* receipt)
    : TQORBusinessRules(receipt), FReceipt(receipt), FSysOption(std::make_unique<TSysOption>()) {}

TVNSTaxReceiptBusinessRules::~TVNSTaxReceiptBusinessRules() = default;

std::string TVNSTaxReceiptBusinessRules::ReceiptEnumToType(int ordinal) {
  // The parameter is a plain int, so a number outside the enum can arrive here; it falls past the
  // cases to the throw.
  switch (ordinal) {
    case static_cast<int>(TTaxReceiptType::rtRegular):
      return "R";
    case static_cast<int>(TTaxReceiptType::rtBoardOfReviewChange):
      return "B";
    case static_cast<int>(TTaxReceiptType::rtSplit):
      return "S";
    case static_cast<int>(TTaxReceiptType::rtMisc):
      return "M";
  }
  throw EVNSBRException("unknown receipt enum " + std::to_string(ordinal));
}

TTaxReceiptType TVNSTaxReceiptBusinessRules::ReceiptTypeToEnum(const std::string& text) {
  // Tested first because an empty string would otherwise yield a null character and be reported as
  // an unknown type.
  if (text.empty()) throw std::out_of_range("Receipt type is empty");
  // The cast to unsigned char is needed because toupper is undefined for negative values. Only
  // this first letter counts, so "regular" reads as rtRegular.
  const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
  switch (letter) {
    case 'B':
      return TTaxReceiptType::rtBoardOfReviewChange;
    case 'M':
      return TTaxReceiptType::rtMisc;
    case 'R':
      return TTaxReceiptType::rtRegular;
    case 'S':
      return TTaxReceiptType::rtSplit;
  }
  // Quotes the letter as it was given, not the upper-case form: "x" is reported as "x".
  throw EVNSBRException("unknown receipt type " + std::string(1, text[0]));
}

bool TVNSTaxReceiptBusinessRules::CanVoidReceipt() {
  return FReceipt && ReceiptMayBeVoided(*FReceipt);
}

std::string TVNSTaxReceiptBusinessRules::GetDefaultComment() const {
  return "Reversing receipt: " + (FReceipt ? FReceipt->GetUireceiptnbr() : std::string());
}

TDateTime TVNSTaxReceiptBusinessRules::GetDefaultVoidAccountingDate() {
  // DateOf drops the time of day, so the proposal is a plain date. Without a receipt the other
  // branch proposes 0, which RequireNotBeforeReversed takes as no date.
  if (FSysOption->GetReceiptVoidAccDate() == "C") return DateOf(RequiredStorage().CurrentDate());
  return FReceipt ? FReceipt->GetAccountingdate() : 0;
}

std::string TVNSTaxReceiptBusinessRules::RowValidationText() {
  TStringList& messages = GetValidateErrors();
  // Cleared first so that messages of an earlier run do not return in this text.
  messages.Clear();
  if (!FReceipt || FReceipt->Validate(&messages) || messages.Count() == 0) return {};
  std::string text;
  for (int i = 0; i < messages.Count(); ++i) text += (i ? "\n" : "") + messages[i];
  return text;
}

void TVNSTaxReceiptBusinessRules::Validate() {
  const std::string text = RowValidationText();
  if (!text.empty()) throw EVNSBRException(text);
}

// The base keeps the same pointer in a private FReceipt of its own, typed as the plain row. Both
// must name the same receipt, and the row has to outlive these rules.
TTaxReceiptBusinessRules::TTaxReceiptBusinessRules(TTaxReceipt* receipt)
    : TVNSTaxReceiptBusinessRules(receipt), FReceipt(receipt) {}

std::unique_ptr<TTaxReceiptBusinessRules> TTaxReceiptBusinessRules::CreateEmpty() {
  // With a null receipt CanVoidReceipt answers false, the receipt lists are empty and a void ends
  // in std::logic_error.
  return std::make_unique<TTaxReceiptBusinessRules>(nullptr);
}

void TTaxReceiptBusinessRules::Validate() {
  const std::string text = RowValidationText();
  if (!text.empty()) throw std::runtime_error(text);
}

bool TTaxReceiptBusinessRules::CanVoidReceipt() {
  return FReceipt && ReceiptMayBeVoided(*FReceipt);
}

void TTaxReceiptBusinessRules::RequireNotBeforeReversed(TDateTime accountingDate,
                                                        const std::vector<TReversedReceipt>& reversed) const {
  // A missing date passes here; it is left to FAccountingDateGuard and the procedure.
  if (accountingDate == 0 || IsNullDate(accountingDate)) return;
  // Whole days are compared, so a void on the receipt's own day passes whatever the hours: for a
  // receipt of 10 March 15:00, 10 March 09:00 is accepted and 9 March refused. The first offender
  // in list order is named, the chosen receipt before its mates.
  for (const TReversedReceipt& receipt : reversed)
    if (DateOf(accountingDate) < DateOf(receipt.AccountingDate))
      throw EVNSBRException("Receipt " + receipt.UIReceiptNbr + " is dated " + DateToString(receipt.AccountingDate) +
                            ": its void cannot be dated " + DateToString(accountingDate) + ", before it.");
}

int32_t TTaxReceiptBusinessRules::VoidReceipt(const std::string& comment, const std::string& reason,
                                              TDateTime accountingDate) {
  // Refused or asked before the transaction opens; the question is not
  // asked again below.
  if (FReceipt) RequireNotBeforeReversed(accountingDate, ReceiptsReversed());
  FAccountingDateGuard.Require(accountingDate);
  TProcedureWork work(RequiredStorage(), false);
  const int32_t voidingID = VoidReceiptWithoutTrx(comment, reason, accountingDate);
  // Reached only when every void of the list returned; an exception from one of them leaves before
  // the work is applied.
  work.Apply();
  return voidingID;
}

int32_t TTaxReceiptBusinessRules::VoidReceiptWithoutTrx(const std::string& comment, const std::string& reason,
                                                        TDateTime accountingDate) {
  // A null receipt is a mistake in the calling code, hence std::logic_error; a receipt that may
  // not be voided is a business refusal with a message for the user.
  if (!FReceipt) throw std::logic_error("No receipt to void");
  if (!CanVoidReceipt()) throw EVNSBRException("Receipt " + FReceipt->GetUireceiptnbr() + " cannot be voided.");
  FReversals.clear();
  // Read once, before anything is voided, because the query selects receipts still standing and
  // voiding changes which ones those are.
  const std::vector<TReversedReceipt> reversed = ReceiptsReversed();
  RequireNotBeforeReversed(accountingDate, reversed);
  // Callers that open their own transaction enter here directly, so the date must be checked in
  // this method too.
  FAccountingDateGuard.Require(accountingDate);
  int32_t voidingID = -1;
  TStorage& storage = RequiredStorage();
  // The procedure gets only the first character of the reason: "DUP" is passed as "D", and an
  // empty reason stays empty.
  const std::string voidReason = reason.substr(0, reason.empty() ? 0 : 1);
  // Collected locally and moved to FReversals after the last void, so a refusal halfway leaves no
  // sentences about voids that may be rolled back.
  std::vector<std::string> reversals;
  const auto voidOne = [&](const TReversedReceipt& receipt) {
    // A null result adds no sentence and does not stop the loop over the remaining receipts.
    const TJxReceiptVoidExecResult* result =
        storage.JxReceiptVoidExec(receipt.TaxReceiptID, "N", accountingDate, comment, voidReason);
    if (result)
      reversals.push_back("Receipt " + receipt.UIReceiptNbr + " is voided by reversing receipt " +
                          result->UIRECEIPTNBR + ".");
    return result;
  };
  // front() exists because FReceipt was checked above and ReceiptsReversed puts that receipt
  // first. Only this call sets voidingID; the ids of the mates' reversals are not returned.
  RunExplainingRefusals([&] {
    if (const TJxReceiptVoidExecResult* result = voidOne(reversed.front())) voidingID = result->VOIDINGTAXRECEIPTID;
  });
  // The clerk chose this receipt; a refusal on another of its list names
  // the bill it stands on.
  for (size_t i = 1; i < reversed.size(); ++i)
    RunExplainingRefusals([&] { voidOne(reversed[i]); }, reversed[i].BillName());
  FReversals = std::move(reversals);
  return voidingID;
}

std::vector<std::string> TTaxReceiptBusinessRules::ReceiptsVoidedWith() {
  std::vector<std::string> numbers;
  if (!FReceipt) return numbers;
  for (const TReversedReceipt& mate : StandingListMates(FReceipt->GetTaxreceiptid()))
    numbers.push_back(mate.UIReceiptNbr);
  return numbers;
}

std::vector<TReversedReceipt> TTaxReceiptBusinessRules::ReceiptsReversed() {
  std::vector<TReversedReceipt> receipts;
  if (!FReceipt) return receipts;
  // Taken from the loaded row and not from the query, which leaves this receipt out.
  // VoidReceiptWithoutTrx relies on it being at index 0.
  receipts.push_back({FReceipt->GetTaxreceiptid(), FReceipt->GetUireceiptnbr(), FReceipt->GetParcelnbr(),
                      FReceipt->GetTaxperiod(), FReceipt->GetTaxbillpaid(), FReceipt->GetAccountingdate()});
  for (TReversedReceipt& mate : StandingListMates(FReceipt->GetTaxreceiptid())) receipts.push_back(std::move(mate));
  return receipts;
}
