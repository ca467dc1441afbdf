/*
 * Holds the entries about to be paid, adds up the selected ones and keeps their dates in step with
 * the list. One entry, FBatchPayReceipt, is the header: the cash, check, comment and payer
 * properties read and write it, and FProxyUpdater is subscribed to its publisher. Append makes the
 * first entry the header, SetBatchPayReceipt moves the role and RemovePayment passes it on. In
 * batch modes that one entry holds the money of the whole list, so a change of header also moves
 * amounts, while in other modes each entry keeps its own.
 */
#include "taxrules/rules/payments/tax_receipt_payments.h"

#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "ground/values/assertion_failed.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_typinfo.h"
#include "framework/rules/business_rule_errors.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/tax_receipt_payment.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"

namespace {

// Gives 0 when there is no storage, the value RequirePayoffDate treats as no date. The constructor
// and ResetDatesToToday store the result without that check.
TDateTime PayListToday() {
  TStorage* storage = Storage();
  return storage ? DateOf(storage->CurrentDate()) : 0;
}

bool PayoffYearDigits(const std::string& text) {
  if (text.empty()) return false;
  // The cast matters because std::isdigit is undefined for negative char values. An empty text
  // counts as no number, so std::stoi is not called on one.
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

}  // namespace

// Members are initialized in the order the class declares them, not the order written here.
// FAccountingDate must stay declared before FPayoffDate, and FPublisher before FProxyUpdater,
// since the later ones use the earlier.
TTaxReceiptPayments::TTaxReceiptPayments()
    : FAccountingDate(PayListToday()),
      FPayoffDate(FAccountingDate),
      FProxyUpdater(std::make_shared<TQVTaxBillPaymentProxyUpdater>(FPublisher)) {}

// FProxyUpdater and FPublisher are declared after the entries and so are destroyed before them.
// The header entry has to be detached while all three still exist.
TTaxReceiptPayments::~TTaxReceiptPayments() {
  if (FBatchPayReceipt) FBatchPayReceipt->GetPublisher().UnSubscribe(FProxyUpdater.get());
}

const TPropTable& TTaxReceiptPayments::PropTable() const {
  using T = TTaxReceiptPayments;
  using K = TPropKind;
  static const TPropInfo properties[] = {
      MakeProp<K::Integer, &T::GetBatchNumber, &T::SetBatchNumber>("BatchNumber"),
      MakeProp<K::Integer, &T::CountSelected, nullptr>("CountSelected"),
      MakeProp<K::Date, &T::GetPayoffDate, &T::SetPayoffDate>("PayoffDate"),
      MakeProp<K::Date, &T::GetAccountingDate, &T::SetAccountingDate>("AccountingDate"),
      MakeProp<K::Boolean, &T::GetPILTPayList, &T::SetPILTPayList>("PILTPayList"),
      MakeProp<K::Currency, &T::GetTotalDuePay, nullptr>("TotalDuePay"),
      MakeProp<K::Currency, &T::GetTotalBasePay, nullptr>("TotalBasePay"),
      MakeProp<K::Currency, &T::GetTotalAdminPay, nullptr>("TotalAdminPay"),
      MakeProp<K::Currency, &T::GetTotalInterestPay, nullptr>("TotalInterestPay"),
      MakeProp<K::Currency, &T::GetTotalPenaltyPay, nullptr>("TotalPenaltyPay"),
      MakeProp<K::Currency, &T::GetTotalCollectFeePay, nullptr>("TotalCollectFeePay"),
      MakeProp<K::Currency, &T::GetTotalOtherPay, nullptr>("TotalOtherPay"),
      MakeProp<K::Currency, &T::GetTotalAmountReceived, &T::SetTotalAmountReceived>("TotalAmountReceived"),
      MakeProp<K::Currency, &T::GetTotalAdjustments, nullptr>("TotalAdjustments"),
      MakeProp<K::Currency, &T::GetTotalChangeAndRefund, nullptr>("TotalChangeAndRefund"),
      MakeProp<K::Currency, &T::GetCashAmount, &T::SetCashAmount>("CashAmount"),
      MakeProp<K::Currency, &T::GetCheckAmount, &T::SetCheckAmount>("CheckAmount"),
      MakeProp<K::String, &T::GetCheckNumber, &T::SetCheckNumber>("CheckNumber"),
      MakeProp<K::String, &T::GetComments, &T::SetComments>("Comments"),
      MakeProp<K::String, &T::GetPayerNameAddress, &T::SetPayerNameAddress>("PayerNameAddress"),
      MakeProp<K::Integer, &T::GetPaymentMethodID, &T::SetPaymentMethodID>("PaymentMethodID"),
  };
  // The qualified call reaches the base class table directly; a virtual call would come back to
  // this method. Both statics are built once, on the first call.
  static const TPropTable table("TTaxReceiptPayments", &TPersistent::PropTable(), properties);
  return table;
}

void TTaxReceiptPayments::Clear() {
  // The header goes first because the list's own updater is a subscriber too and would trip the
  // check below.
  SetBatchPayReceipt(nullptr);
  // All entries are checked before one is freed, so a raise leaves the entries in place, though
  // the list then has no header entry.
  for (const auto& entry : FBillPayments)
    if (entry->GetPublisher().GetSubscriberCount() > 0)
      throw EAssertionFailed("Clearing payment in list with UI subscribers");
  FBillPayments.clear();
}

TTaxReceiptPayment* TTaxReceiptPayments::GetPayments(int index) const {
  return FBillPayments.at(static_cast<size_t>(index)).get();
}

// A linear search; when a bill is in the list twice, the lower index wins.
int TTaxReceiptPayments::IndexOf(int32_t taxBillID) const {
  for (int i = 0; i < GetCount(); ++i)
    if (GetPayments(i)->GetBillID() == taxBillID) return i;
  return -1;
}

void TTaxReceiptPayments::RemovePayment(const TTaxReceiptPayment* entry) {
  const auto at = std::find_if(FBillPayments.begin(), FBillPayments.end(),
                               [entry](const auto& candidate) { return candidate.get() == entry; });
  // A pointer that is not in the list, null included, is ignored.
  if (at == FBillPayments.end()) return;
  TTaxReceiptPayment& found = **at;
  if (&found == FBatchPayReceipt) {
    // The list's own subscription has to end before the count below, which is meant to find only
    // other followers.
    found.GetPublisher().UnSubscribe(FProxyUpdater.get());
    FBatchPayReceipt = nullptr;
  }
  if (found.GetPublisher().GetSubscriberCount() > 0)
    throw EAssertionFailed("Removing payment in list with UI subscribers");
  // This frees the entry, so the caller's pointer is dead from here on.
  FBillPayments.erase(at);
  if (!FBatchPayReceipt && !FBillPayments.empty()) {
    // Set directly, not through SetBatchPayReceipt. With no old header that method carries a total
    // of zero in batch modes and would write it over an entry that holds another amount.
    FBatchPayReceipt = FBillPayments.front().get();
    FBatchPayReceipt->GetPublisher().Subscribe(FProxyUpdater);
  }
}

int TTaxReceiptPayments::CountSelected() const {
  int count = 0;
  for (const auto& entry : FBillPayments)
    if (entry->GetSelected()) ++count;
  return count;
}

// `seen` advances on selected entries only. With entries 0 and 2 selected, n = 1 returns entry 2;
// a negative n matches nothing and raises.
TTaxReceiptPayment* TTaxReceiptPayments::GetSelectedPayment(int n) const {
  int seen = 0;
  for (const auto& entry : FBillPayments)
    if (entry->GetSelected() && seen++ == n) return entry.get();
  throw std::out_of_range("List index out of bounds (" + std::to_string(n) + ")");
}

bool TTaxReceiptPayments::GetDistributionsModified() const {
  for (const auto& entry : FBillPayments)
    if (entry->GetDistributionsModified()) return true;
  return false;
}

// Selection is tested here, so the callers pass only the amount they want from an entry. The
// result is zero when nothing is selected.
template <class Value>
Currency TTaxReceiptPayments::SumSelected(Value value) const {
  Currency total;
  for (const auto& entry : FBillPayments)
    if (entry->GetSelected()) total += value(*entry);
  return total;
}

Currency TTaxReceiptPayments::GetTotalDuePay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.GetTotalBasePayPlusPIA(); });
}
Currency TTaxReceiptPayments::GetTotalBasePay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.GetBasePay(); });
}
Currency TTaxReceiptPayments::GetTotalAdminPay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.Totaladminfee; });
}
Currency TTaxReceiptPayments::GetTotalInterestPay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.Totalinterest; });
}
Currency TTaxReceiptPayments::GetTotalPenaltyPay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.Totalpenalty; });
}
Currency TTaxReceiptPayments::GetTotalCollectFeePay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.Totalcollectfee; });
}
Currency TTaxReceiptPayments::GetTotalOtherPay() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.GetOtherPayment(); });
}
Currency TTaxReceiptPayments::GetTotalAmountReceived() const {
  return SumSelected([](const TTaxReceiptPayment& e) { return e.GetAmountReceived(); });
}
// Shares GetAdjustment with GetTotalChangeAndRefund: the adjustment type sends a selected entry's
// amount to exactly one of the two totals, and the other adds zero for it.
Currency TTaxReceiptPayments::GetTotalAdjustments() const {
  return SumSelected([](const TTaxReceiptPayment& e) {
    return e.GetAdjustmentType() == TPayDifferentialType::dtAdjustment ? e.GetAdjustment() : Currency();
  });
}
Currency TTaxReceiptPayments::GetTotalChangeAndRefund() const {
  return SumSelected([](const TTaxReceiptPayment& e) {
    return e.GetAdjustmentType() == TPayDifferentialType::dtAdjustment ? Currency() : e.GetAdjustment();
  });
}

// This and the accessors that follow use the header entry whether or not it is selected, unlike
// the totals above.
Currency TTaxReceiptPayments::GetCashAmount() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetCashAmount() : Currency();
}
void TTaxReceiptPayments::SetCashAmount(Currency value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetCashAmount(value);
}
Currency TTaxReceiptPayments::GetCheckAmount() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetCheckAmount() : Currency();
}
void TTaxReceiptPayments::SetCheckAmount(Currency value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetCheckAmount(value);
}
std::string TTaxReceiptPayments::GetCheckNumber() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetCheckNumber() : std::string();
}
void TTaxReceiptPayments::SetCheckNumber(const std::string& value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetCheckNumber(value);
}
std::string TTaxReceiptPayments::GetComments() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetComments() : std::string();
}
void TTaxReceiptPayments::SetComments(const std::string& value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetComments(value);
}
std::string TTaxReceiptPayments::GetPayerNameAddress() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetPayerNameAddress() : std::string();
}
void TTaxReceiptPayments::SetPayerNameAddress(const std::string& value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetPayerNameAddress(value);
}
int32_t TTaxReceiptPayments::GetPaymentMethodID() const {
  return FBatchPayReceipt ? FBatchPayReceipt->GetPaymentMethodID() : 0;
}
void TTaxReceiptPayments::SetPaymentMethodID(int32_t value) {
  if (FBatchPayReceipt) FBatchPayReceipt->SetPaymentMethodID(value);
}

// The write goes to the header entry alone, while the getter of the same property adds up the
// selected entries.
void TTaxReceiptPayments::SetTotalAmountReceived(Currency value) {
  if (!pay_list_mode::IsBatch(FMode)) throw EPayListException("Property writeable only in batch mode");
  if (!FBillPayments.empty() && FBatchPayReceipt) FBatchPayReceipt->SetAmountreceived(value);
}

Currency TTaxReceiptPayments::GetBatchAmountReceived() const {
  return pay_list_mode::IsBatch(FMode) && FBatchPayReceipt ? FBatchPayReceipt->GetAmountReceived() : Currency();
}

void TTaxReceiptPayments::ReapplyBatchAmountReceived(Currency amount) {
  if (!pay_list_mode::IsBatch(FMode) || !FBatchPayReceipt || !AtLeastOneSelected()) return;
  // The header has to move before the amount is set, or the amount would land on an unselected
  // entry. GetSelectedPayment(0) cannot raise here, as at least one entry is known to be selected.
  if (!FBatchPayReceipt->GetSelected()) SetBatchPayReceipt(GetSelectedPayment(0));
  FBatchPayReceipt->SetAmountreceived(amount);
}

TDateTime TTaxReceiptPayments::GetMaxPayoffDate() {
  const std::string period = TQvUserOptions().GetDefaultTaxPeriod();
  if (period.empty()) return EncodeDate(2035, 12, 14);
  // The first character of the period is dropped and the rest is read as a year. 24 becomes 2024
  // and gives December 31, 2034; 99 is above 40, becomes 1999 and gives December 31, 2009. A rest
  // that is not all digits falls back to 2035 and gives December 31, 2045.
  const std::string yearPart = period.substr(1);
  const int twoDigits = PayoffYearDigits(yearPart) ? std::stoi(yearPart) : 40;
  const std::string yearText = (twoDigits <= 40 ? "20" : "19") + yearPart;
  // At most six digits are accepted, which keeps std::stoi within the range of int.
  const int year = PayoffYearDigits(yearText) && yearText.size() <= 6 ? std::stoi(yearText) : 2035;
  return EncodeDate(year + 10, 12, 31);
}

void TTaxReceiptPayments::RequirePayoffDate(TDateTime value) {
  if (value == 0) throw EVNSBRException("A payoff date must be specified.");
  const TDateTime maximum = GetMaxPayoffDate();
  // Only the day counts: DateOf drops the time, and the maximum day itself is already refused.
  if (DateOf(value) >= maximum)
    throw EVNSBRException("The payoff date entered of " + DateToString(value) + " may not be greater than " +
                          DateToString(maximum) + ".");
  // The hook runs last, so an override sees only dates that are not zero and lie before the
  // maximum.
  ValidatePayoffDate(value);
}

void TTaxReceiptPayments::SetPayoffDate(TDateTime value) {
  // Checked before anything changes, so a refused date leaves the list and its entries as they
  // were. Entries with their own payoff date keep it but are still refreshed below.
  RequirePayoffDate(value);
  FPayoffDate = value;
  for (const auto& entry : FBillPayments)
    if (!entry->HasOwnPayoffDate()) entry->SetPayoffDate(value);
  Refresh();
}

void TTaxReceiptPayments::ResetDatesToToday() {
  const TDateTime today = PayListToday();
  FAccountingDate = today;
  // The accounting date is renewed in any case; the entries are touched only when the payoff day
  // really moves, which spares a refresh of the whole list.
  if (DateOf(FPayoffDate) == today) return;
  FPayoffDate = today;
  for (const auto& entry : FBillPayments)
    if (!entry->HasOwnPayoffDate()) entry->SetPayoffDate(today);
  Refresh();
}

void TTaxReceiptPayments::StartAfresh() {
  // Clear comes first because it can raise; mode, batch number and dates then stay as they were.
  // The receipt ids and numbers of the last posting are not reset here.
  Clear();
  FMode = pay_list_mode::Cashier;
  FPILTPayList = false;
  FBatchNumber = 0;
  ResetDatesToToday();
}

void TTaxReceiptPayments::SetAccountingDate(TDateTime value) {
  // The guard runs before the assignment, so a date it refuses by raising never replaces the
  // current one.
  FAccountingDateGuard.Require(value);
  FAccountingDate = value;
}

void TTaxReceiptPayments::RequireAccountingDate() {
  FAccountingDateGuard.Require(FAccountingDate);
}

void TTaxReceiptPayments::SetBatchPayReceipt(TTaxReceiptPayment* entry) {
  // Setting the same header again must change nothing; going on would clear its values in a batch
  // mode.
  if (entry == FBatchPayReceipt) return;
  if (FBatchPayReceipt) FBatchPayReceipt->GetPublisher().UnSubscribe(FProxyUpdater.get());
  // Outside batch modes only the role moves, and both entries keep their own money and texts.
  if (!pay_list_mode::IsBatch(FMode)) {
    FBatchPayReceipt = entry;
  } else {
    // These defaults stand when there is no old header. A new header that holds an amount is then
    // set to zero, so in batch modes the amount received is entered after the entry has joined.
    Currency total, checkAmount;
    std::string payer, comments, checkNumber;
    TPayDifferentialType adjustmentType = TPayDifferentialType::dtAdjustment;
    bool cashTyped = false, checkTyped = false;
    if (TTaxReceiptPayment* old = FBatchPayReceipt) {
      cashTyped = old->GetCashTyped();
      checkTyped = old->GetCheckTyped();
      // Only the header entry holds the list's money, selected or not.
      total = old->GetAmountReceived();
      payer = old->GetPayerNameAddress();
      comments = old->GetComments();
      checkNumber = old->GetCheckNumber();
      checkAmount = old->GetCheckAmount();
      adjustmentType = old->GetAdjustmentType();
      // Cleared only after its values were read, so the money does not sit on two entries. If the
      // old header held 250.00 and the new one 0.00, the new one takes the 250.00. With a null
      // `entry` the values are dropped.
      old->ClearHeaderValues();
    }
    FBatchPayReceipt = entry;
    if (entry && entry->GetAmountReceived() != total) {
      entry->SetAmountreceived(total);
      entry->SetCheckAmount(checkAmount);
      entry->SetCheckNumber(checkNumber);
      entry->RestoreAdjustmentType(adjustmentType);
      entry->SetComments(comments);
      entry->SetPayerNameAddress(payer);
      entry->SetTendersTyped(cashTyped, checkTyped);
    }
  }
  // Subscribed last: the old header was detached before the values moved and the new one is
  // attached after, so this updater does not follow the transfer itself.
  if (FBatchPayReceipt) FBatchPayReceipt->GetPublisher().Subscribe(FProxyUpdater);
}

std::string TTaxReceiptPayments::TakeTenderNotices() {
  std::string notices;
  for (const auto& entry : FBillPayments) {
    const std::string notice = entry->TakeTenderNotice();
    if (notice.empty()) continue;
    // The line break goes before a notice and only when another precedes it, so the text neither
    // starts nor ends with one.
    notices += (notices.empty() ? "" : "\n") + notice;
  }
  return notices;
}

void TTaxReceiptPayments::Refresh() {
  for (const auto& entry : FBillPayments) entry->Refresh();
}

bool TTaxReceiptPayments::GetCopyFromPreviousPaymentAllowed() const {
  // The count also protects the next line: with two or more selected entries,
  // GetSelectedPayment(0) cannot raise. When the first selected entry is itself the header, no
  // earlier one is left to copy from.
  if (pay_list_mode::IsBatch(FMode) || CountSelected() < 2) return false;
  return GetSelectedPayment(0) != FBatchPayReceipt;
}

void TTaxReceiptPayments::CopyPreviousPaymentInfo() {
  if (!GetCopyFromPreviousPaymentAllowed()) return;
  // Stays -1 when there is no header entry; the loop below then does not run and the null header
  // is never used.
  int at = -1;
  for (int i = 0; i < GetCount(); ++i)
    if (GetPayments(i) == FBatchPayReceipt) at = i;
  // Walks back from the header. With entries 0 and 2 selected and entry 3 as header, the values
  // come from entry 2. If no selected entry lies before the header, nothing is copied.
  for (int i = at - 1; i >= 0; --i) {
    const TTaxReceiptPayment& previous = *GetPayments(i);
    if (!previous.GetSelected()) continue;
    FBatchPayReceipt->SetComments(previous.GetComments());
    FBatchPayReceipt->SetPayerNameAddress(previous.GetPayerNameAddress());
    FBatchPayReceipt->SetCheckNumber(previous.GetCheckNumber());
    return;
  }
}

TTblPaymentMethods* TTaxReceiptPayments::PaymentMethods() const {
  return FBatchReads ? &FBatchReads->PaymentMethods() : gPaymentMethods();
}

int TTaxReceiptPayments::DoAskQuestion(const std::string& question, TMsgDlgButtons buttons) {
  // The handler answers through the reference; one that leaves it alone also yields 0, which is
  // neither yes nor no.
  int answer = 0;
  if (OnAskQuestion) OnAskQuestion(this, question, answer, buttons);
  return answer;
}

const std::type_info& TTaxReceiptPayments::PayItemClass() const {
  return typeid(TTaxReceiptPayment);
}

void TTaxReceiptPayments::Append(std::unique_ptr<TTaxReceiptPayment> entry) {
  TTaxReceiptPayment* added = entry.get();
  // The null test must come first because typeid on a null pointer's target raises
  // std::bad_typeid. The types must match exactly, so a list for a derived entry class has to
  // override PayItemClass. On a raise `entry` still owns the payment and frees it.
  if (!added || typeid(*added) != PayItemClass()) throw EAssertionFailed("Payment of another class than the list's");
  added->SetTaxReceiptPayments(this);
  // `entry` is empty after the move, which is why the raw pointer was taken above. The entry is in
  // the list before it can become the header, so the header is always one the list owns.
  FBillPayments.push_back(std::move(entry));
  if (!FBatchPayReceipt) SetBatchPayReceipt(added);
}

// Returns the holder itself by reference, so a caller can create, replace or reset the list
// through it and later callers see the result.
std::unique_ptr<TTaxReceiptPayments>& ProgramPayList() {
  static std::unique_ptr<TTaxReceiptPayments> list;
  return list;
}
