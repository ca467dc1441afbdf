/*
 * Keeps the figures of one bill's payment in step: tax, penalty, interest and fees, the money
 * received and its split into cash and checks. LoadAmounts fills the totals and the loaded
 * baseline, and joining a list brings a payoff date and a default payment method. Changes to the
 * amount received pass through SetAmountreceived or ReceiveTenders, which have the over- or
 * underpayment worked out before they store the tenders. In batch modes an amount received is
 * taken by the list's header entry alone. Screens learn of changes through FPublisher.
 */
#include "taxrules/rules/payments/tax_receipt_payment.h"

#include <string>
#include <string_view>
#include <vector>

#include "data/dictionary/domains.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/money_texts.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/text_basics.h"
#include "taxrules/rules/payments/pay_list_batch_reads.h"
#include "taxrules/rules/payments/payment_method.h"
#include "taxrules/rules/payments/tax_receipt_payments.h"
#include "taxrules/rules/payments/whole_cents.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

const char* const kNonNegative = "Please enter a non-negative value.";

// The lines of a payer text (CR LF, LF or CR between them).
std::vector<std::string> PayerTextLines(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      lines.push_back(line);
      line.clear();
      // A CR LF pair is one break; without this skip it would give an extra empty line.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else {
      line += c;
    }
  }
  // A break at the very end adds no empty last line, so "A", CR LF, "B", CR LF gives two lines.
  // Empty lines in between are kept, and an empty text gives one empty line.
  if (!line.empty() || text.empty()) lines.push_back(line);
  return lines;
}

constexpr std::string_view PayDifferentialTypeNames[] = {"dtAdjustment", "dtChangeReturned", "dtRefundDue"};
const TEnumTypeInfo PayDifferentialTypeInfo{"TPayDifferentialType", PayDifferentialTypeNames};

// The size of a change whichever way it goes: 10.00 against 7.00 and 7.00 against 10.00 both give
// 3.00.
Currency PIAChangeSize(Currency a, Currency b) {
  return a > b ? a - b : b - a;
}

}  // namespace

TTaxReceiptPayment::TTaxReceiptPayment() = default;
TTaxReceiptPayment::~TTaxReceiptPayment() = default;

// Copying an entry is not supported; a call raises instead of giving back a half-filled object.
void TTaxReceiptPayment::Clone(const TCustomModel&) {
  throw EAssertionFailed("not implemented");
}

// Binds property names to getters and setters for access by name. A nullptr in the setter's place
// makes the property read-only, and a write by name runs the same checks as a direct call. The
// table is built at the first call and shared by all entries; it is chained to the TCustomModel
// table, so inherited properties are found too.
const TPropTable& TTaxReceiptPayment::PropTable() const {
  using T = TTaxReceiptPayment;
  using K = TPropKind;
  static const TPropInfo properties[] = {
      MakeProp<K::String, &T::GetParcelNbr, nullptr>("ParcelNbr"),
      MakeProp<K::String, &T::GetTBillName, nullptr>("TBillName"),
      MakeProp<K::String, &T::GetOwnerName, nullptr>("OwnerName"),
      MakeProp<K::String, &T::GetPropAddress, nullptr>("PropAddress"),
      MakeProp<K::Boolean, &T::GetSelected, &T::SetSelected>("Selected"),
      MakeProp<K::Integer, &T::GetPaymentMethodID, &T::SetPaymentMethodID>("PaymentMethodID"),
      MakeProp<K::Date, &T::GetPayoffDate, nullptr>("PayoffDate"),
      MakeProp<K::Currency, &T::GetTotalDueCurrent, nullptr>("TotalDueCurrent"),
      MakeProp<K::Currency, &T::GetTotaltaxpayment, nullptr>("Totaltaxpayment"),
      MakeProp<K::Currency, &T::GetTotaladminfee, &T::SetTotaladminfee>("Totaladminfee"),
      MakeProp<K::Currency, &T::GetTotalpenalty, &T::SetTotalpenalty>("Totalpenalty"),
      MakeProp<K::Currency, &T::GetTotalinterest, &T::SetTotalinterest>("Totalinterest"),
      MakeProp<K::Currency, &T::GetTotalcollectfee, &T::SetTotalcollectfee>("Totalcollectfee"),
      MakeProp<K::Currency, &T::GetTotalpayment, &T::SetTotalpayment>("Totalpayment"),
      MakeProp<K::Currency, &T::GetTaxyetdue, nullptr>("Taxyetdue"),
      MakeProp<K::Currency, &T::GetPayoffAmount, nullptr>("PayoffAmount"),
      MakeProp<K::Currency, &T::GetBasePay, nullptr>("BasePay"),
      MakeProp<K::Currency, &T::GetTotalBasePayPlusPIA, nullptr>("TotalBasePayPlusPIA"),
      MakeProp<K::Currency, &T::GetDueCurrentPlusPI, nullptr>("DueCurrentPlusPI"),
      MakeProp<K::Currency, &T::GetAmountReceived, &T::SetAmountreceived>("AmountReceived"),
      MakeProp<K::Currency, &T::GetCashAmount, &T::SetCashAmount>("CashAmount"),
      MakeProp<K::Currency, &T::GetCheckAmount, &T::SetCheckAmount>("CheckAmount"),
      MakeProp<K::String, &T::GetCheckNumber, &T::SetCheckNumber>("CheckNumber"),
      MakeProp<K::String, &T::GetComments, &T::SetComments>("Comments"),
      MakeProp<K::String, &T::GetPayerNameAddress, &T::SetPayerNameAddress>("PayerNameAddress"),
      MakeProp<K::Currency, &T::GetOtherPayment, &T::SetOtherPayment>("OtherPayment"),
      MakeProp<K::Currency, &T::GetAdjustment, nullptr>("Adjustment"),
      MakeProp<K::Boolean, &T::GetAdjustmentAllowed, nullptr>("AdjustmentAllowed"),
      MakeProp<K::Boolean, &T::GetDistributionAllowed, nullptr>("DistributionAllowed"),
      MakeProp<K::Boolean, &T::GetInterestChangeAllowed, nullptr>("InterestChangeAllowed"),
      MakeProp<K::Boolean, &T::GetPenaltyChangeAllowed, nullptr>("PenaltyChangeAllowed"),
      MakeProp<K::Boolean, &T::GetCollectFeeChangeAllowed, nullptr>("CollectFeeChangeAllowed"),
      MakeProp<K::Boolean, &T::GetAdminFeeChangeAllowed, nullptr>("AdminFeeChangeAllowed"),
      MakeProp<K::Date, &T::GetLastdatepaid, nullptr>("Lastdatepaid"),
      MakeProp<K::DateTime, &T::GetLastEditDate, nullptr>("LastEditDate"),
      MakeProp<K::String, &T::GetNameline1, nullptr>("Nameline1"),
      MakeProp<K::String, &T::GetNameline2, nullptr>("Nameline2"),
      MakeProp<K::String, &T::GetNameline3, nullptr>("Nameline3"),
      MakeProp<K::String, &T::GetNameline4, nullptr>("Nameline4"),
      MakeProp<K::Boolean, &T::GetInterestOnAdminFee, nullptr>("InterestOnAdminFee"),
      MakeProp<K::Boolean, &T::GetPenaltyOnAdminFee, nullptr>("PenaltyOnAdminFee"),
      MakeProp<K::Integer, &T::GetEPaymentRecordID, nullptr>("EPaymentRecordID"),
      MakeProp<K::Currency, &T::GetTotalLevyCurrent, nullptr>("TotalLevyCurrent"),
      MakeProp<K::Currency, &T::GetTotalPaidCurrent, nullptr>("TotalPaidCurrent"),
      MakeProp<K::Currency, &T::GetFullPaymentTotalDueCurrent, nullptr>("FullPaymentTotalDueCurrent"),
      MakeProp<K::Currency, &T::GetLoadedAdminFee, nullptr>("LoadedAdminFee"),
      MakeProp<K::Currency, &T::GetLoadedPenalty, nullptr>("LoadedPenalty"),
      MakeProp<K::Currency, &T::GetLoadedInterest, nullptr>("LoadedInterest"),
      MakeProp<K::Currency, &T::GetLoadedCollectFee, nullptr>("LoadedCollectFee"),
      MakeProp<K::Boolean, &T::GetCustomTotals, nullptr>("CustomTotals"),
      MakeProp<K::Enumeration, &T::GetAdjustmentType, &T::SetAdjustmentType>("AdjustmentType", {},
                                                                             &PayDifferentialTypeInfo),
      MakeProp<K::Integer, &T::GetValidAdjustmentTypeBits, nullptr>("ValidAdjustmentTypes", "TPayDifferentialTypes"),
      MakeProp<K::Boolean, &T::GetDiscountAllowed, nullptr>("DiscountAllowed"),
      MakeProp<K::Integer, &T::GetDiscountPhase, nullptr>("DiscountPhase"),
      MakeProp<K::String, &T::GetDiscountCode, nullptr>("DiscountCode"),
      MakeProp<K::Currency, &T::GetDiscountRate, nullptr>("DiscountRate"),
      MakeProp<K::Currency, &T::GetDiscountAdjustment, nullptr>("DiscountAdjustment"),
      MakeProp<K::Boolean, &T::GetDiscountChangeAllowed, nullptr>("DiscountChangeAllowed"),
  };
  static const TPropTable table("TTaxReceiptPayment", &TCustomModel::PropTable(), properties);
  return table;
}

// The list pointer is stored first because the payment methods and the list mode used below are
// looked up through it. A null list detaches the entry and leaves its date and method as they are.
void TTaxReceiptPayment::SetTaxReceiptPayments(TTaxReceiptPayments* list) {
  FList = list;
  if (!list) return;
  // An entry with its own payoff date keeps it, since its amounts were read for that date.
  if (!FOwnPayoffDate) PayoffDate = list->GetPayoffDate();
  PaymentListChange();
  TTblPaymentMethods* methods = list->PaymentMethods();
  int32_t method = methods->GetDefaultCashDrawerMethodID();
  // Agent mode is tested first, so a list that is both an agent's and PILT starts with the escrow
  // method.
  if (pay_list_mode::IsAgent(list->GetMode()))
    method = methods->GetDefaultEscrowMethodID();
  else if (list->GetPILTPayList())
    method = methods->GetDefaultPILTMethodID();
  SetPaymentMethodID(method);
}

TTblPaymentMethods* TTaxReceiptPayment::PaymentMethods() const {
  // An entry outside a list can still look up its method, through the program-wide methods.
  return FList ? FList->PaymentMethods() : gPaymentMethods();
}

uint8_t TTaxReceiptPayment::ListMode() const {
  // Without a list the entry behaves as a single bill at the counter, so the batch and agent rules
  // do not touch it.
  return FList ? FList->GetMode() : pay_list_mode::OneBill;
}
bool TTaxReceiptPayment::ListIsPILT() const {
  return FList && FList->GetPILTPayList();
}

Currency TTaxReceiptPayment::GetTotalBasePayPlusPIA() const {
  return GetBasePay() + Totalpenalty + Totalinterest + Totaladminfee + Totalcollectfee;
}

// Signed sum of the changes against the loaded amounts. A penalty lowered from 10.00 to 6.00 and
// interest raised from 5.00 to 7.00 give -4.00 + 2.00 = -2.00.
Currency TTaxReceiptPayment::GetTotalPIAAdjustments() const {
  if (!FCustomTotals) return Currency();
  return (Totaladminfee - LoadedAdminFee) + (Totalpenalty - LoadedPenalty) + (Totalinterest - LoadedInterest) +
         (Totalcollectfee - LoadedCollectFee);
}

// This getter and the next two split one FAdjustment by its type, so at most one of them is
// non-zero. The sign is turned here but not in the others: an FAdjustment of -1.50 of type
// dtAdjustment is reported as 1.50.
Currency TTaxReceiptPayment::GetSPAdjustment() const {
  return FAdjustmentType == TPayDifferentialType::dtAdjustment ? -FAdjustment : Currency();
}
Currency TTaxReceiptPayment::GetSPChangeReturned() const {
  return FAdjustmentType == TPayDifferentialType::dtChangeReturned ? FAdjustment : Currency();
}
Currency TTaxReceiptPayment::GetSPOverPayment() const {
  return FAdjustmentType == TPayDifferentialType::dtRefundDue ? FAdjustment : Currency();
}

TTblPaymentMethod* TTaxReceiptPayment::GetPayMethod() const {
  // ID 0 stands for no method chosen. The result can also be null for an ID that is not found, so
  // callers test it.
  if (FPaymentMethodID == 0) return nullptr;
  return PaymentMethods()->FindMethodID(FPaymentMethodID);
}

bool TTaxReceiptPayment::GetCashAllowed() {
  // FCashAllowed has three states: 0 not worked out yet, 1 allowed, -1 not allowed. The answer is
  // kept after the first call; an entry without a method may take cash.
  if (FCashAllowed == 0) {
    const TTblPaymentMethod* method = GetPayMethod();
    FCashAllowed = !method || method->GetCashdrawer() ? 1 : -1;
  }
  return FCashAllowed > 0;
}

bool TTaxReceiptPayment::GetAdjustmentAllowed() const {
  return !pay_list_mode::IsAgent(ListMode());
}
bool TTaxReceiptPayment::GetDistributionAllowed() const {
  // Hand-changed penalty, interest or fee totals close the distribution by levy line, except in
  // agent mode.
  return !FCustomTotals || pay_list_mode::IsAgent(ListMode());
}
bool TTaxReceiptPayment::GetInterestChangeAllowed() const {
  return gGlobalSysOption.GetReceiptAllowInterestChange() && !pay_list_mode::IsAgent(ListMode());
}
bool TTaxReceiptPayment::GetPenaltyChangeAllowed() const {
  return gGlobalSysOption.GetReceiptAllowPenaltyChange() && !pay_list_mode::IsAgent(ListMode());
}
bool TTaxReceiptPayment::GetCollectFeeChangeAllowed() const {
  // No system option governs this fee: it can be changed when the bill was loaded with one, and a
  // fee cannot be added to a bill that had none.
  return LoadedCollectFee > Currency() && !pay_list_mode::IsAgent(ListMode());
}

// This limit and the two below are read from the system options at each call and not kept in the
// entry.
Currency TTaxReceiptPayment::GetMinimumUOPayment() const {
  return gGlobalSysOption.GetReceiptMinAdjust();
}
Currency TTaxReceiptPayment::GetMaximumUOPayment() const {
  return gGlobalSysOption.GetReceiptMaxAdjust();
}
Currency TTaxReceiptPayment::GetMaximumChangeReturned() const {
  return gGlobalSysOption.GetReceiptMaxChange();
}

void TTaxReceiptPayment::NotifyAmounts(bool distribution) {
  // Walks the flag values from Amounts to Adjust one by one, so any flag numbered between those
  // two is notified as well.
  for (int flag = pay_list_flag::Amounts; flag <= pay_list_flag::Adjust; ++flag) FPublisher.Notify(flag);
  if (distribution) FPublisher.Notify(pay_list_flag::Distribution);
}

Currency TTaxReceiptPayment::MaxAmountReceived() {
  // What the receipt's money columns hold, NUMERIC(18,4), in whole cents.
  return Currency::Parse("99999999999999.99");
}

// Takes a new total and decides how cash and checks share it. The over- or underpayment is worked
// out before the new tenders are stored.
void TTaxReceiptPayment::SetAmountreceived(Currency value) {
  CheckWholeCents(value);
  if (value > MaxAmountReceived())
    throw EVNSBRException("The amount received " + CurToString(value) + " is more than a receipt can hold (" +
                          CurToString(MaxAmountReceived()) + ").");
  // In a batch the money belongs to the header entry, so a call on another entry is ignored
  // without an error.
  if (pay_list_mode::IsBatch(ListMode()) && FList && FList->GetBatchPayReceipt() != this) return;
  ComputeOverOrUnderPayment(value);
  const Currency received = GetAmountReceived();
  Currency cash = FCashAmount;
  Currency checks = FCheckAmount;
  // Without cash the whole amount goes to checks. If one tender alone is in use, it takes the
  // whole new amount.
  if (!GetCashAllowed()) {
    cash = Currency();
    checks = value;
  } else if (cash.IsZero() && !checks.IsZero()) {
    checks = value;
  } else if (checks.IsZero() && !cash.IsZero()) {
    cash = value;
  } else {
    // With both tenders in use, or neither, cash absorbs the difference. From 60.00 cash and 40.00
    // checks, 100.00 received, a new total of 120.00 gives 80.00 cash. A total of 30.00 gives
    // -10.00 cash, which is taken off the checks: 30.00 checks and no cash.
    cash = value - received + cash;
    if (cash < Currency()) {
      checks += cash;
      cash = Currency();
    }
  }
  // Has to be worked out before StoreTenders, because it compares with the check amount still
  // held.
  const bool focusChecks = checks != FCheckAmount && cash.IsZero() && checks > Currency();
  StoreTenders(cash, checks);
  NotifyAmounts(false);
  if (focusChecks) FPublisher.Notify(pay_list_flag::FocusCheckAmount);
  FPublisher.UpdateUI();
}

// Stores both tenders and records when this overwrites an amount the clerk typed. The typed mark
// is then dropped, so that amount no longer counts as the clerk's own in SetCashAmount and
// SetCheckAmount.
void TTaxReceiptPayment::StoreTenders(Currency cash, Currency checks) {
  const auto note = [this](bool& typed, Currency before, Currency after, const char* what) {
    if (!typed || before == after) return;
    typed = false;
    if (!FTenderNotice.empty()) FTenderNotice += "\n";
    FTenderNotice += "Parcel #" + ParcelNbr + ": the " + what + " typed, " + CurToString(before) + ", is now " +
                     CurToString(after) + ".";
  };
  // Both comparisons need the old amounts, so they come before the two assignments.
  note(FCashTyped, FCashAmount, cash, "cash");
  note(FCheckTyped, FCheckAmount, checks, "check amount");
  FCashAmount = cash;
  FCheckAmount = checks;
}

std::string TTaxReceiptPayment::TakeTenderNotice() {
  std::string notice;
  // The swap empties the stored notice, so each message is handed out once.
  notice.swap(FTenderNotice);
  return notice;
}

bool TTaxReceiptPayment::FollowsTypedTenders() const {
  // False for a batch entry that is not the header: its two typed tenders must not add up to a new
  // amount received, because SetAmountreceived would not accept one there either.
  return !(pay_list_mode::IsBatch(ListMode()) && FList && FList->GetBatchPayReceipt() != this);
}

// Makes the amount received the sum of the two tenders, where SetAmountreceived goes the other way
// and splits a sum.
void TTaxReceiptPayment::ReceiveTenders(Currency cash, Currency checks) {
  const Currency received = cash + checks;
  if (received > MaxAmountReceived())
    throw EVNSBRException("The amount received " + CurToString(received) + " is more than a receipt can hold (" +
                          CurToString(MaxAmountReceived()) + ").");
  // A refusal leaves the entry as it was, the clerk's tenders among it.
  const Currency oldCash = FCashAmount, oldChecks = FCheckAmount, oldAdjustment = FAdjustment;
  const TPayDifferentialType oldType = FAdjustmentType;
  const TPayDifferentialTypes oldTypes = FValidAdjustmentTypes;
  const bool cashTyped = FCashTyped, checkTyped = FCheckTyped;
  const std::string notice = FTenderNotice;
  try {
    // Can raise after part of the entry has changed, so the fields saved above are put back,
    // screens are told to show them again, and the exception goes on to the caller.
    ComputeOverOrUnderPayment(received);
  } catch (...) {
    FCashAmount = oldCash;
    FCheckAmount = oldChecks;
    FAdjustment = oldAdjustment;
    FAdjustmentType = oldType;
    FValidAdjustmentTypes = oldTypes;
    FCashTyped = cashTyped;
    FCheckTyped = checkTyped;
    FTenderNotice = notice;
    NotifyAmounts(false);
    FPublisher.UpdateUI();
    throw;
  }
  // Written directly and not through StoreTenders: both amounts are the clerk's own, so there is
  // no overwriting to report.
  FCashAmount = cash;
  FCheckAmount = checks;
  NotifyAmounts(false);
  FPublisher.UpdateUI();
}

// Sets the amount received to exactly what is due. A settlement method expects no money, so its
// target stays zero. The batch header takes the due and other payments of the whole list; other
// batch entries keep a zero target, which SetAmountreceived ignores.
void TTaxReceiptPayment::ResetAmountReceived() {
  Currency target;
  if (!pay_list_mode::IsBatch(ListMode())) {
    const TTblPaymentMethod* method = GetPayMethod();
    if (!(method && method->GetSettlementAdj())) target = GetTotalBasePayPlusPIA() + FOtherPayment;
  } else if (FList && FList->GetBatchPayReceipt() == this) {
    target = FList->GetTotalDuePay() + FList->GetTotalOtherPay();
  }
  SetAmountreceived(target);
  // Cleared after SetAmountreceived, which works the adjustment out anew; in the other order the
  // reset would be lost.
  FAdjustment = Currency();
  FValidAdjustmentTypes = TPayDifferentialTypes();
}

void TTaxReceiptPayment::SetCashAmount(Currency value) {
  if (value < Currency()) throw EVNSBRException(kNonNegative);
  CheckWholeCents(value);
  // Once the checks were typed too, both tenders stand and their sum becomes the amount received.
  // Until then the amount received is fixed and checks take the rest. With 100.00 received, typing
  // 30.00 cash gives 70.00 checks; typing 80.00 checks after that makes it 110.00 received.
  if (FCheckTyped && FollowsTypedTenders()) {
    ReceiveTenders(value, FCheckAmount);
    FCashTyped = true;
    return;
  }
  if (value > GetAmountReceived()) throw EVNSBRException("The Total Cash may not be greater than the Amount Received.");
  StoreTenders(value, GetAmountReceived() - value);
  // Set after StoreTenders, which drops the mark when it changes an amount typed earlier.
  FCashTyped = true;
  FPublisher.Notify(pay_list_flag::Cashbox);
  FPublisher.UpdateUI();
}

void TTaxReceiptPayment::SetCheckAmount(Currency value) {
  if (value < Currency()) throw EVNSBRException(kNonNegative);
  CheckWholeCents(value);
  // The mirror of SetCashAmount: typed cash is kept and the total grows or shrinks; otherwise cash
  // takes what the checks leave of the amount received.
  if (FCashTyped && FollowsTypedTenders()) {
    ReceiveTenders(FCashAmount, value);
    FCheckTyped = true;
    return;
  }
  if (value > GetAmountReceived())
    throw EVNSBRException("The Total Checks may not be greater than the Amount Received.");
  StoreTenders(GetAmountReceived() - value, value);
  FCheckTyped = true;
  FPublisher.Notify(pay_list_flag::Cashbox);
  FPublisher.UpdateUI();
}

void TTaxReceiptPayment::SetCheckNumber(const std::string& value) {
  // "=" and "/" separate the check list the posting sends.
  if (value.find_first_of("=/") != std::string::npos)
    throw EVNSBRException("A check number may not contain \"=\" or \"/\".");
  if (value.size() > static_cast<size_t>(TViewTaxreceiptchecksChecknbrDomain_Width))
    throw EVNSBRException("A check number may not be longer than " +
                          std::to_string(TViewTaxreceiptchecksChecknbrDomain_Width) + " characters.");
  // The first number puts the whole amount received on checks.
  if (FCheckNumber.empty() && FCheckAmount.IsZero() && !Trim(value).empty())
    StoreTenders(Currency(), GetAmountReceived());
  // The number is stored as typed, spaces included; trimming served just to tell a blank entry
  // from a real number.
  FCheckNumber = value;
  FPublisher.Notify(pay_list_flag::Cashbox);
  FPublisher.UpdateUI();
}

void TTaxReceiptPayment::SetComments(const std::string& value) {
  // Counted in bytes: 256 are accepted, 257 refused.
  if (value.size() > 256) throw EVNSBRException("Comments too long");
  if (value == FComments) return;
  FComments = value;
  FPublisher.Notify(pay_list_flag::Comments);
}

// Always four lines with three breaks, empty ones included, so the text can be given back to
// SetPayerNameAddress without shifting a line.
std::string TTaxReceiptPayment::GetPayerNameAddress() const {
  return Nameline1 + "\r\n" + Nameline2 + "\r\n" + Nameline3 + "\r\n" + Nameline4;
}

// Five or more lines are cut to four by removing the second until the count fits, which keeps the
// first line and the last three: A, B, C, D, E becomes A, C, D, E.
void TTaxReceiptPayment::SetPayerNameAddress(const std::string& value) {
  std::vector<std::string> lines = PayerTextLines(value);
  while (lines.size() > 4) lines.erase(lines.begin() + 1);
  // Pads a shorter text with empty lines, so the four indexes below exist and old name lines are
  // cleared.
  lines.resize(4);
  if (lines[0] == Nameline1 && lines[1] == Nameline2 && lines[2] == Nameline3 && lines[3] == Nameline4) return;
  Nameline1 = lines[0];
  Nameline2 = lines[1];
  Nameline3 = lines[2];
  Nameline4 = lines[3];
  FPublisher.Notify(pay_list_flag::PayerLines);
}

void TTaxReceiptPayment::SetOtherPayment(Currency value) {
  if (value < Currency()) throw EVNSBRException(kNonNegative);
  CheckWholeCents(value);
  const Currency old = FOtherPayment;
  const Currency received = GetAmountReceived();
  FOtherPayment = value;
  try {
    // The amount received moves by the change alone, so an over- or underpayment already there
    // stays the same size. With 100.00 received, raising the other payment from 5.00 to 8.00 gives
    // 103.00.
    SetAmountreceived(received + value - old);
  } catch (...) {
    FOtherPayment = old;
    // If the failure came after the amount had changed, it is set back to what is due with the old
    // other payment.
    if (GetAmountReceived() != received) ResetAmountReceived();
    throw;
  }
}

void TTaxReceiptPayment::SetPaymentMethodID(int32_t value) {
  if (value == FPaymentMethodID) return;
  const TTblPaymentMethod* method = PaymentMethods()->FindMethodID(value);
  // Raised before anything is stored, so an unknown ID leaves the current method in place.
  if (!method) throw EAssertionFailed("Invalid payment method");
  FPaymentMethodID = value;
  // A pay-as-PIF method leaves the tenders alone. Of the others, a settlement method brings both
  // the money received and the payment to zero, a cash drawer method permits cash, and any other
  // method moves all the money to checks.
  if (!method->GetPayAsPIF()) {
    if (method->GetSettlementAdj()) {
      SetAmountreceived(Currency());
      SetTotalpayment(Currency());
    } else if (method->GetCashdrawer()) {
      FCashAllowed = 1;
    } else {
      FCashAllowed = -1;
      StoreTenders(Currency(), GetAmountReceived());
    }
  }
  FPublisher.Notify(pay_list_flag::Cashbox);
  FPublisher.UpdateUI();
}

void TTaxReceiptPayment::SetSelected(bool value) {
  if (value == FSelected) return;
  // Tested when selecting and not when deselecting, so an entry whose date no longer fits can
  // still be taken off.
  if (value && FList) FList->ValidateSelectPayment(*this);
  // Read while the old selection still holds, because the same amount is shared out again over the
  // new one.
  const Currency received = FList ? FList->GetBatchAmountReceived() : Currency();
  FSelected = value;
  if (!FList) return;
  try {
    FList->ReapplyBatchAmountReceived(received);
  } catch (...) {
    // A refused selection changes nothing: the old selection took the
    // amount before and takes it again.
    FSelected = !value;
    // A second failure is swallowed here so that the rethrow below passes on the first one, which
    // explains the refusal.
    try {
      FList->ReapplyBatchAmountReceived(received);
    } catch (...) {
    }
    throw;
  }
}

void TTaxReceiptPayment::SetAdjustmentType(TPayDifferentialType value) {
  // With a zero difference there is nothing for a type to describe, so the choice is refused.
  if (FAdjustment.IsZero()) throw EVNSBRException("There is no over/under payment amount to define.");
  FAdjustmentType = value;
  FPublisher.Notify(pay_list_flag::Adjust);
  FPublisher.UpdateUI();
}

// The typed marks go together with the amounts; a mark left behind would make the next tender
// typed add to an old one instead of splitting the amount received. No screen is notified here.
void TTaxReceiptPayment::ClearHeaderValues() {
  FCashAmount = Currency();
  FCheckAmount = Currency();
  FCashTyped = false;
  FCheckTyped = false;
  FTenderNotice.clear();
  FCheckNumber.clear();
  FAdjustment = Currency();
  Nameline1.clear();
  Nameline2.clear();
  Nameline3.clear();
  Nameline4.clear();
  FComments.clear();
}

// The common path of the four total setters, each of which passes its new value and the three
// current ones. All limits are tested before the first field changes.
void TTaxReceiptPayment::RecomputeForPIATotals(bool updateScreen, Currency adminFee, Currency penalty,
                                               Currency interest, Currency collectFee) {
  const bool asLoaded = adminFee == LoadedAdminFee && penalty == LoadedPenalty && interest == LoadedInterest &&
                        collectFee == LoadedCollectFee;
  // Going back to exactly the loaded amounts skips the limit. Otherwise admin fee, penalty and
  // interest are each held to it separately, up or down: with a limit of 5.00 and a loaded penalty
  // of 10.00, 15.00 passes and 15.01 is refused. The collection fee is not limited.
  if (!asLoaded) {
    const Currency limit = gGlobalSysOption.GetReceiptMaxPIAChange();
    if (PIAChangeSize(adminFee, LoadedAdminFee) > limit || PIAChangeSize(penalty, LoadedPenalty) > limit ||
        PIAChangeSize(interest, LoadedInterest) > limit)
      throw EVNSBRException("Adjustment cannot be greater than " + CurToString(limit) + ".");
  }
  FDetails.SetCustomPenaltyInterest(FeeLineBearsInterest(), PenaltyOnAdminFee, penalty, interest);
  Totaladminfee = adminFee;
  Totalpenalty = penalty;
  Totalinterest = interest;
  Totalcollectfee = collectFee;
  // Tax 100.00 with admin fee 2.00, penalty 10.00, interest 5.00 and no collection fee gives
  // 117.00.
  Totalpayment = Totaltaxpayment + adminFee + penalty + interest + collectFee;
  // Needs the new totals in place, since the amount due is summed from them.
  if (updateScreen) ResetAmountReceived();
  SetCustomTotals(!asLoaded);
  NotifyAmounts(true);
  if (updateScreen) FPublisher.UpdateUI();
}

void TTaxReceiptPayment::SetTotaladminfee(Currency value) {
  RecomputeForPIATotals(true, value, Totalpenalty, Totalinterest, Totalcollectfee);
}
void TTaxReceiptPayment::SetTotalpenalty(Currency value) {
  RecomputeForPIATotals(true, Totaladminfee, value, Totalinterest, Totalcollectfee);
}
void TTaxReceiptPayment::SetTotalinterest(Currency value) {
  RecomputeForPIATotals(true, Totaladminfee, Totalpenalty, value, Totalcollectfee);
}
void TTaxReceiptPayment::SetTotalcollectfee(Currency value) {
  RecomputeForPIATotals(true, Totaladminfee, Totalpenalty, Totalinterest, value);
}

void TTaxReceiptPayment::ResetCustomTotals() {
  // Passing the loaded amounts counts as unchanged, so the custom mark is cleared as well.
  if (FCustomTotals) RecomputeForPIATotals(true, LoadedAdminFee, LoadedPenalty, LoadedInterest, LoadedCollectFee);
}

void TTaxReceiptPayment::SetCustomTotals(bool value) {
  FCustomTotals = value;
  // A true value keeps the baseline, so later changes are still measured from the bill as loaded.
  // A false value makes the current totals the new baseline.
  if (value) return;
  LoadedAdminFee = Totaladminfee;
  LoadedPenalty = Totalpenalty;
  LoadedInterest = Totalinterest;
  LoadedCollectFee = Totalcollectfee;
}

void TTaxReceiptPayment::LoadAmounts(const TPayRow& row, const std::string& taxPeriod) {
  TotalLevyCurrent = row.LevyCurrent;
  TotalPaidCurrent = row.PaidCurrent;
  TotalDueCurrent = row.DueCurrent;
  Totaltaxpayment = row.TaxPayment;
  Totaladminfee = row.AdminFee;
  Totalpenalty = row.Penalty;
  Totalinterest = row.Interest;
  Totalcollectfee = row.CollectFee;
  Totalpayment = row.Payment;
  Taxyetdue = row.YetDue;
  TPayListBatchReads* batch = FList ? FList->BatchReads() : nullptr;
  // The levy lines of an open batch are passed along; outside a batch, or without a list, null is
  // passed instead.
  FDetails.LoadFromText(row.DetailList, taxPeriod, batch ? &batch->LevyLines() : nullptr);
  // Must follow the totals above, because it copies them as the baseline for limits and for
  // GetTotalPIAAdjustments.
  SetCustomTotals(false);
}
