#include "taxrules/rules/payments/concurrent_change.h"

#include "framework/rules/business_rule_errors.h"
#include "ground/values/text_basics.h"

namespace {

constexpr const char* ChangedElsewhere =
    "This tax bill was changed at another workstation; look it up again and retry.";

}  // namespace

std::string RefusalSentence(const db::EDatabaseError& error) {
  if (error.IsUpdateConflict() || error.IsException("E_BILL_CHANGED")) return ChangedElsewhere;
  return error.ExceptionName().empty() ? std::string() : Trim(error.ExceptionMessage());
}

void RaiseRefusal(const db::EDatabaseError& error, const std::string& bill) {
  const std::string sentence = RefusalSentence(error);
  if (sentence.empty()) throw;
  throw EVNSBRException(bill.empty() ? sentence : bill + ": " + sentence);
}
