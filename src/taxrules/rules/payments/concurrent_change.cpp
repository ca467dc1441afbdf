/*
 * Turns database errors the clerk can act on into plain sentences and raises them as business rule
 * errors, with the bill named in front when one is given.
 */
#include "taxrules/rules/payments/concurrent_change.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* ChangedElsewhere =
    "This tax bill was changed at another workstation; look it up again and retry.";
constexpr const char* NotAllowed =
    "Your rights do not allow this change: nothing was saved. If an administrator changed your rights, log in "
    "again to go on with them.";

}  // namespace

std::string RefusalSentence(const db::EDatabaseError& error) {
  if (error.IsUpdateConflict() || error.IsException("E_BILL_CHANGED")) return ChangedElsewhere;
  if (error.IsNoPermission()) return NotAllowed;
  return error.ExceptionName().empty() ? std::string() : Trim(error.ExceptionMessage());
}

void RaiseRefusal(const db::EDatabaseError& error, const std::string& bill) {
  const std::string sentence = RefusalSentence(error);
  // An empty sentence means there is nothing to explain, so the original error goes on. The bare
  // throw requires a call from inside a catch handler.
  if (sentence.empty()) throw;
  throw EVNSBRException(bill.empty() ? sentence : bill + ": " + sentence);
}
