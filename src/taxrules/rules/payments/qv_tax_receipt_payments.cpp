/*
 * Builds a list of tax bills to pay and posts the selected ones as receipts, one stored procedure
 * call per bill. Adding a bill reads it, looks for it among the entries, then checks rights, roll
 * date, cycle and balance before appending it. Posting puts its questions to the clerk first, then
 * posts in list order and publishes the receipt IDs and numbers once the run has succeeded.
 * Control-row dates and bill checks can come from the reads of an open batch, which spares a query
 * per bill.
 */
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "data/dictionary/domain_renderers.h"
#include "data/procedures/prepared_read.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/dialog_service.h"
#include "foundation/services/security/permits.h"
#include "ground/db/field.h"
#include "ground/db/param.h"
#include "ground/db/statement.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"
#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/payments/future_payment_dates.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/concurrent_change.h"

namespace {

// Measured with size(), so in bytes, and tested for all selected entries before the first one is
// posted: 1024 passes, 1025 is refused.
constexpr size_t MaxLevyLineText = 1024;

// The dates of the control row of the entry's bill, for its village, else
// its unit; read once in a batch. None when there is no control row.
std::optional<TControlRowDates> BillControlRow(const TTaxReceiptPayments& list, const TQVTaxReceiptPayment& entry) {
  // Without a batch the control row is read again at each call, which matters to callers that loop
  // over entries.
  if (TPayListBatchReads* batch = list.BatchReads())
    return batch->ControlRow(entry.TaxPeriod, entry.TaxUnit, entry.VillageCode);
  return ReadControlRowDates(entry.TaxPeriod, entry.TaxUnit, entry.VillageCode);
}

// As of the entry's payoff date; "S" when the bill has no control row.
std::string CreatedForCycle(const TTaxReceiptPayments& list, const TQVTaxReceiptPayment& entry) {
  // The cycle is taken on the entry's own payoff date, so two entries of one list with different
  // dates can be posted with different codes.
  const std::optional<TControlRowDates> control = BillControlRow(list, entry);
  return control ? SPBillingCycleCode(control->CycleOn(entry.GetPayoffDate())) : "S";
}

// The bill's checks when its batch read them ahead; null otherwise.
const TPayBillChecks* BillChecksReadAhead(const TTaxReceiptPayments& list, int32_t taxBillID) {
  // Null means either no open batch or a batch that lacks this bill; callers treat both alike and
  // run their own query.
  TPayListBatchReads* batch = list.BatchReads();
  return batch ? batch->BillChecks(taxBillID) : nullptr;
}

// A null roll date sets no limit. The time of day is dropped from the payoff date, so with a roll
// date on the 10th, any hour of the 10th is accepted and the 9th is refused.
void RefuseBeforeTaxRoll(TDateTime taxRollDate, TDateTime payoffDate) {
  if (!IsNullDate(taxRollDate) && DateOf(payoffDate) < taxRollDate)
    throw EVNSBRException(
        "This bill cannot be selected because the payoff date is before the taxroll date of the bill (" +
        DateToString(taxRollDate) + ").");
}

}  // namespace

TQVTaxReceiptPayment* TQVTaxReceiptPayments::AddPayment(const std::string& parcelNbr, const std::string& taxPeriod,
                                                        bool& alreadyInList) {
  // An entry added this way is not marked as having its own date, so it goes on following the
  // list's.
  return AddPaymentAsOf(parcelNbr, taxPeriod, alreadyInList, GetPayoffDate(), false);
}

TQVTaxReceiptPayment* TQVTaxReceiptPayments::AddPayment(const std::string& parcelNbr, const std::string& taxPeriod,
                                                        bool& alreadyInList, TDateTime ownPayoffDate) {
  return AddPaymentAsOf(parcelNbr, taxPeriod, alreadyInList, ownPayoffDate, true);
}

TQVTaxReceiptPayment* TQVTaxReceiptPayments::AddPaymentAsOf(const std::string& parcelNbr, const std::string& taxPeriod,
                                                            bool& alreadyInList, TDateTime payoffDate, bool ownDate) {
  // The list's date was checked when set; an entry's own is checked alike.
  if (ownDate) RequirePayoffDate(payoffDate);
  std::unique_ptr<TQVTaxReceiptPayment> entry;
  try {
    // The bill is read before the search for a duplicate because Matches compares two loaded
    // entries.
    entry = TQVTaxReceiptPayment::RetrieveTaxBill(parcelNbr, taxPeriod, payoffDate, this);
  } catch (const std::exception& e) {
    // Whatever standard exception the read raised leaves here as EInvalidTaxReceipt with the
    // parcel named, so callers have one type to catch.
    throw EInvalidTaxReceipt("Retrieve Tax Bill Error: Parcel #" + parcelNbr + ". " + e.what());
  }
  // Must be set before the entry joins the list: SetTaxReceiptPayments gives an unmarked entry the
  // list's payoff date, which would replace the date its amounts were read for.
  entry->SetOwnPayoffDate(ownDate);
  alreadyInList = false;
  for (int i = 0; i < GetCount(); ++i) {
    auto* found = static_cast<TQVTaxReceiptPayment*>(GetPayments(i));
    if (!found->Matches(*entry)) continue;
    // Compared by day, so two times on the same day are no conflict.
    if (DateOf(found->GetPayoffDate()) != DateOf(payoffDate))
      throw EInvalidTaxReceipt("Parcel #" + parcelNbr + ". The bill is in the list already, paid as of " +
                               DateToString(found->GetPayoffDate()) + "; it cannot be paid as of " +
                               DateToString(payoffDate) + " on the same receipt.");
    alreadyInList = true;
    // The entry just read is dropped and the existing one keeps what was typed into it. If it was
    // unselected, SetSelected tests its roll date again.
    found->SetSelected(true);
    return found;
  }
  // All checks run before Append, so a refused or declined bill does not enter the list and is
  // freed with `entry`.
  if (!ValidateAdd(*entry)) return nullptr;
  InternalBeforeAdd(*entry);
  ValidateTaxBill(*entry);
  // Taken before the move below empties `entry`; from then on the caller holds a pointer to an
  // object it does not own.
  TQVTaxReceiptPayment* added = entry.get();
  Append(std::move(entry));
  return added;
}

bool TQVTaxReceiptPayments::ValidateAdd(const TTaxReceiptPayment& added) {
  // The cast is unchecked, so the argument must be a TQVTaxReceiptPayment.
  const auto& entry = static_cast<const TQVTaxReceiptPayment&>(added);
  const TPayBillChecks* ahead = BillChecksReadAhead(*this, entry.TaxBillID);
  if (ahead ? ahead->OnDelinquentRecord : TaxBillOnDelinquentRecord(RequiredStorage(), entry.TaxBillID))
    throw EInvalidTaxReceipt("Bill cannot be paid here as it is now part of a delinquent bill.");
  // A period starting with D needs the denial permit; other periods, an empty one included, need
  // the tax bill permit. Neither permit stands in for the other.
  if (!entry.TaxPeriod.empty() && entry.TaxPeriod[0] == 'D') {
    if (!Permits_PayDenials()) throw EInvalidTaxReceipt("You do not have rights to pay denial bills.");
  } else if (!Permits_PayTaxBill()) {
    throw EInvalidTaxReceipt("You do not have rights to pay tax bills.");
  }
  // Tested before the cycle, so that a bill refused for its date does not first cost the clerk a
  // question.
  ValidateSelectPayment(entry);
  const std::optional<TControlRowDates> control = BillControlRow(*this, entry);
  // A bill without a control row counts as regular, so neither the pre-levy refusal nor the
  // post-settlement question applies to it. CycleOn gets 0 here, where CreatedForCycle passes the
  // payoff date.
  const TBillingCycle cycle = control ? control->CycleOn(0) : TBillingCycle::bcRegular;
  if (cycle == TBillingCycle::bcPreLevy) throw EInvalidTaxReceipt("Tax bill cannot be paid during pre-levy cycle.");
  if (cycle == TBillingCycle::bcPostSettlement) {
    // Declining is not an error: the false returned below makes AddPaymentAsOf answer null instead
    // of raising.
    const int answer = DoAskQuestion("You are making a Post Settlement Payment for " + entry.TaxPeriod +
                                         " (Delinquent Bill?)  Continue with payment?",
                                     TMsgDlgButtons{mbYes, mbNo});
    if (answer == mrNo) return false;
  }
  return true;
}

void TQVTaxReceiptPayments::ValidateTaxBill(const TTaxReceiptPayment& entry) {
  // A zero balance and a credit are both refused while the option is on; with it off, a bill paid
  // in full can still be added.
  if (entry.GetBalanceDue() <= Currency() && gGlobalSysOption.GetReceiptEPayOnUnpaidOnly())
    throw EInvalidTaxReceipt("Parcel #" + entry.ParcelNbr + ". The tax bill appears to be paid in full.");
}

// The tax-roll date of the entry's bill; null when its control row has none.
TDateTime TQVTaxReceiptPayments::BillTaxRollDate(const TTaxReceiptPayment& entry) const {
  if (const TPayBillChecks* ahead = BillChecksReadAhead(*this, entry.GetBillID())) return ahead->TaxRollDate;
  // Periods starting with V find their control row by village code, the others by tax unit. The
  // left join keeps the bill's row when no control row matches, with a null date in it.
  TPreparedRead read(
      RequiredStorage(),
      "select view_taxunitcontrol.taxrolldate from taxbills left join view_taxunitcontrol on "
      "view_taxunitcontrol.taxperiod=taxbills.taxperiod and case when taxbills.taxperiod starting with 'V' then "
      "taxbills.villagecode else taxbills.taxunit end = case when taxbills.taxperiod starting with 'V' then "
      "view_taxunitcontrol.villagecode else view_taxunitcontrol.taxunit end where taxbills.taxbillid = :TAXBILLID");
  read.Param("TAXBILLID").SetInt32(entry.GetBillID());
  read.Run();
  // A missing bill and a null date give the same answer, which both users of this method take as
  // no limit.
  if (!read.HasRow() || read.Field(0).IsNull()) return NullDate;
  return read.Field(0).AsDateTime();
}

void TQVTaxReceiptPayments::ValidateSelectPayment(const TTaxReceiptPayment& entry) {
  RefuseBeforeTaxRoll(BillTaxRollDate(entry), entry.GetPayoffDate());
}

// All entries are tested before the base class stores the date, so a refusal over the third bill
// leaves the list's date as it was. Unselected entries are tested too, since they follow the
// list's date as well.
void TQVTaxReceiptPayments::SetPayoffDate(TDateTime value) {
  // No date, or one past the maximum, is refused by the list's own check.
  for (int i = 0; value != 0 && i < GetCount(); ++i) {
    const TTaxReceiptPayment& entry = *GetPayments(i);
    if (entry.HasOwnPayoffDate()) continue;
    const TDateTime roll = BillTaxRollDate(entry);
    if (!IsNullDate(roll) && DateOf(value) < roll)
      throw EVNSBRException("Parcel #" + entry.ParcelNbr + ". The payment date " + DateToString(value) +
                            " is before the tax roll date of the bill (" + DateToString(roll) +
                            "): it cannot be paid as of that date.");
  }
  TTaxReceiptPayments::SetPayoffDate(value);
}

namespace {

// `receiptIDs` goes into the statement as text such as "101, 102, 103", because one parameter
// cannot hold an in-list. It must not be empty and must hold numbers; CommitPayments builds it
// from the integers the posting returned.
void MarkOneAmountList(const std::string& receiptIDs, int32_t headerReceiptID) {
  auto query = RequiredStorage().GetNewQuery();
  query->SetSql("update TAXRECEIPTINFO set ONEAMOUNTRECEIPTID = :HEADER where TAXRECEIPTID in (" + receiptIDs + ")");
  query->ParamByName("HEADER").SetInt32(headerReceiptID);
  query->Execute();
  query->Close();
}

}  // namespace

void TQVTaxReceiptPayments::RequireTendersShown() {
  if (GetMode() != pay_list_mode::OneBill && GetMode() != pay_list_mode::Cashier) return;
  std::string unseen;
  const int selected = CountSelected();
  for (int n = 0; n < selected; ++n) {
    const auto& entry = static_cast<const TQVTaxReceiptPayment&>(*GetSelectedPayment(n));
    // The unseen entries are gathered first, so the clerk gets one question for the whole list
    // instead of one per receipt.
    if (entry.GetTenderShown()) continue;
    const TTblPaymentMethod* method = entry.GetPayMethod();
    unseen += "\n" + entry.BillName() + ": " + (method ? method->GetPaymentMethodCodeAndDesc() : "no method") + ", " +
              CurToString(entry.GetCashAmount()) + " cash, " + CurToString(entry.GetCheckAmount()) + " checks" +
              (entry.GetCheckNumber().empty() ? std::string() : " (check " + entry.GetCheckNumber() + ")");
  }
  if (unseen.empty()) return;
  const std::string question = "The payment method and money of these receipts were never shown:" + unseen +
                               "\nPost the list with them as they stand?";
  if (DoAskQuestion(question, TMsgDlgButtons{mbYes, mbNo}) == mrNo)
    throw EPostingDeclined("Nothing was posted: the payment of " +
                           std::string(selected > 1 ? "each receipt" : "the receipt") + " is to be looked at first.");
}

void TQVTaxReceiptPayments::RequireFuturePayoffDatesConfirmed() {
  TStorage* storage = Storage();
  // Without a storage there is no server date to compare with, so nothing is asked.
  if (!storage) return;
  const TDateTime today = DateOf(storage->CurrentDate());
  std::vector<std::pair<std::string, TDateTime>> dates;
  for (int n = 0; n < CountSelected(); ++n) {
    const TTaxReceiptPayment& entry = *GetSelectedPayment(n);
    // Compared by day, so a payoff time later today does not count as the future.
    if (DateOf(entry.GetPayoffDate()) > today) dates.emplace_back(entry.ParcelNbr, entry.GetPayoffDate());
  }
  if (dates.empty()) return;
  TMessageDialogRequest question;
  question.Message = FuturePaymentDatesQuestion(dates, today);
  question.DialogType = mtWarning;
  question.Buttons = TMsgDlgButtons{mbYes, mbNo};
  // Return declines: interest not yet owed is charged only by choice.
  question.DefaultButton = mbNo;
  // Any result other than Yes declines. The refusal names the first future date found, even when
  // several entries have one.
  if (DialogService().ShowMessageDialog(question).Result != mrYes)
    throw EPostingDeclined("Nothing was posted: the payment date " + DateToString(dates.front().second) +
                           " is after today.");
}

void TQVTaxReceiptPayments::RequireLargeOverpaymentsConfirmed() {
  std::vector<std::string> lines;
  const auto judge = [&lines](const std::string& what, Currency received, Currency due,
                              const TTaxReceiptPayment& held) {
    const Currency over = received - due;
    // Receiving 1000.00 on 100.00 due is 900.00 over, more than the amount due, and is listed.
    // Receiving 200.00 is over by exactly the 100.00 due and is not. With nothing due, any
    // positive amount is listed.
    if (over <= Currency() || over <= due) return;
    const char* kind =
        held.GetAdjustmentType() == TPayDifferentialType::dtChangeReturned ? " change returned" : " refund due";
    lines.push_back(what + ": " + CurToString(received) + " received on " + CurToString(due) + " due, " +
                    CurToString(over) + kind);
  };
  // In batch modes the money is held by the header entry for the whole list, so the list's totals
  // are judged once; otherwise each selected entry is judged on its own.
  if (pay_list_mode::IsBatch(GetMode())) {
    if (const TTaxReceiptPayment* header = GetBatchPayReceipt())
      judge("The list", GetTotalAmountReceived(), GetTotalDuePay() + GetTotalOtherPay(), *header);
  } else {
    for (int n = 0; n < CountSelected(); ++n) {
      const TTaxReceiptPayment& entry = *GetSelectedPayment(n);
      judge("Parcel #" + entry.ParcelNbr, entry.GetAmountReceived(),
            entry.GetTotalBasePayPlusPIA() + entry.GetOtherPayment(), entry);
    }
  }
  if (lines.empty()) return;
  TMessageDialogRequest question;
  question.Message = "The amount received is more than twice the amount due:";
  for (const std::string& line : lines) question.Message += "\n" + line;
  question.Message += "\nPost " + std::string(lines.size() > 1 ? "these amounts" : "this amount") + "?";
  question.DialogType = mtWarning;
  question.Buttons = TMsgDlgButtons{mbYes, mbNo};
  // Return declines: a slipped decimal point is never posted by a key held down.
  question.DefaultButton = mbNo;
  if (DialogService().ShowMessageDialog(question).Result != mrYes)
    throw EPostingDeclined("Nothing was posted: the amount received is to be looked at first.");
}

void TQVTaxReceiptPayments::CommitPayments(bool ownTransaction) {
  // Emptied before anything can fail, so that after an exception the receipts of an earlier run
  // cannot be taken for those of this one.
  SetReceiptIDs({});
  SetReceiptNbrs({});
  RequireAccountingDate();
  // The questions come before the first posting, so no dialog waits with receipts half posted and
  // a No leaves nothing to undo.
  RequireFuturePayoffDatesConfirmed();
  RequireTendersShown();
  RequireLargeOverpaymentsConfirmed();
  const int selected = CountSelected();
  for (int n = 0; n < selected; ++n) {
    const TTaxReceiptPayment& entry = *GetSelectedPayment(n);
    if (entry.Details().GetPaymentDetailsText().size() > MaxLevyLineText)
      throw EVNSBRException("Parcel #" + entry.ParcelNbr + ". The levy lines of the payment are longer than " +
                            std::to_string(MaxLevyLineText) + " characters and cannot be posted.");
  }
  TStorage& storage = RequiredStorage();
  const TTaxReceiptPayment* header = GetBatchPayReceipt();
  // When a PILT list's header has a check number, that number goes with each receipt, while the
  // amount beside it stays the entry's own.
  const bool piltCheck = GetPILTPayList() && header && !header->GetCheckNumber().empty();
  std::string receiptIDs;
  std::string receiptNbrs;
  // A list paid as one amount: each receipt names the one holding it.
  const bool oneAmount = pay_list_mode::IsBatch(GetMode()) && header && header->GetSelected();
  int32_t headerReceiptID = 0;
  // Stays in scope for the whole run, because CreatedForCycle asks for a control row at each entry
  // and takes it from the batch reads when there are any.
  const TPayListBatch batch(*this);
  // A failure keeps the list as it is, for the clerk to try again.
  RunExplainingRefusals([&] {
    std::unique_ptr<TProcedureWork> work;
    // Stays null when the caller owns the transaction, which then also decides on commit or
    // rollback.
    if (ownTransaction) work = std::make_unique<TProcedureWork>(storage, true);
    for (int n = 0; n < selected; ++n) {
      const auto& entry = static_cast<const TQVTaxReceiptPayment&>(*GetSelectedPayment(n));
      // Check 1045 is sent as "1045=", its amount and "/". SetCheckNumber refuses both separators
      // inside a number, since either would split the text in the wrong place.
      const std::string checkList = (piltCheck ? header->GetCheckNumber() : entry.GetCheckNumber()) + "=" +
                                    entry.GetCheckAmount().ToString() + "/";
      // A refusal names the bill it concerns among the list's.
      TJxTaxpayPostpaymentExecUiResultSet* rows = RunExplainingRefusals(
          [&] {
            // The over- or underpayment travels as three values, adjustment, change returned and
            // overpayment, of which the entry's adjustment type lets at most one differ from zero.
            return storage.JxTaxpayPostpaymentExecUi(
                entry.TaxBillID, "R", entry.ParcelNbr, entry.TaxPeriod, CreatedForCycle(*this, entry),
                GetAccountingDate(), entry.GetPayoffDate(), entry.Nameline1, entry.Nameline2, entry.Nameline3,
                entry.Nameline4, entry.GetComments(), entry.Totalpayment, entry.GetBasePay(), entry.Totaladminfee,
                entry.Totalpenalty, entry.Totalinterest, entry.Totalpayment, entry.GetOtherPayment(),
                entry.Totalpayment + entry.GetOtherPayment(), entry.Taxyetdue, entry.GetAmountReceived(),
                entry.GetSPAdjustment(), entry.GetSPChangeReturned(), entry.GetSPOverPayment(), entry.GetCashAmount(),
                entry.GetCheckAmount(), entry.Details().GetPaymentDetailsText(), checkList, entry.LastEditDate,
                entry.GetPaymentMethodID(), entry.EPaymentRecordID, entry.Totalcollectfee);
          },
          entry.BillName());
      if (!rows || rows->Count() != 1)
        throw EAssertionFailed("JX_TAXPAY_POSTPAYMENT_EXEC_UI must return exactly one row");
      receiptIDs += (receiptIDs.empty() ? "" : ", ") + std::to_string(rows->GetItem(0)->TAXRECEIPTID);
      receiptNbrs += (receiptNbrs.empty() ? "" : ", ") + rows->GetItem(0)->UIRECEIPTNBR;
      // Matched by address, since the header can be one of the entries. Its receipt ID is unknown
      // until it is posted, and it need not come first, so the marking waits for the end of the
      // loop.
      if (&entry == header) headerReceiptID = rows->GetItem(0)->TAXRECEIPTID;
    }
    // Done before Apply, so the marks are committed together with the receipts. The header's own
    // ID is in the text too, so its receipt names itself; a single receipt gets no mark.
    if (oneAmount && selected > 1) MarkOneAmountList(receiptIDs, headerReceiptID);
    if (work) work->Apply();
  });
  // Reached when no exception left the run above, which is what keeps both texts empty after a
  // failure.
  SetReceiptIDs(receiptIDs);
  SetReceiptNbrs(receiptNbrs);
  if (ownTransaction) Clear();
}
