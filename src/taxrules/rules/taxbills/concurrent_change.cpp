#include "taxrules/rules/taxbills/concurrent_change.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* ChangedElsewhere =
    "This tax bill was changed at another workstation; look it up again and retry.";
// The engine's conflict: another workstation held the bill's rows past the
// lock timeout, or changed them while this one waited.
constexpr const char* BeingChangedElsewhere =
    "This tax bill is being changed at another workstation or has just been changed there; look it up again and "
    "retry.";
constexpr const char* NotAllowed =
    "Your rights do not allow this change: nothing was saved. If an administrator changed your rights, log in "
    "again to go on with them.";

}  // namespace

std::string RefusalSentence(const db::EDatabaseError& error) {
  if (error.IsException("E_BILL_CHANGED")) return ChangedElsewhere;
  if (error.IsUpdateConflict()) return BeingChangedElsewhere;
  if (error.IsNoPermission()) return NotAllowed;
  return error.ExceptionName().empty() ? std::string() : Trim(error.ExceptionMessage());
}

void RaiseRefusal(const db::EDatabaseError& error, const std::string& bill) {
  const std::string sentence = RefusalSentence(error);
  if (sentence.empty()) throw;
  throw EVNSBRException(bill.empty() ? sentence : bill + ": " + sentence);
}

void RethrowNamingConflicts(const std::string& bill) {
  try {
    throw;
  } catch (const db::EDatabaseError& error) {
    // The receipt counter held by a posting elsewhere meets the edit as the
    // bill's rows do.
    if (error.IsUpdateConflict() || error.IsException("E_RECEIPT_NUMBERS_BUSY")) RaiseRefusal(error, bill);
    throw;
  }
}

std::string RefusedBillName(const std::string& parcelNbr, const std::string& taxPeriod) {
  return "Parcel #" + parcelNbr + " (" + taxPeriod + ")";
}
