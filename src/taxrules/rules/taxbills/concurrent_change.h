#pragma once

#include <string>

#include "ground/db/database_error.h"

// The clerk's sentence for a refusal of the database: a change of the same
// tax bill rows at another workstation (the engine's conflict, or the
// posting's stale bill stamp), a privilege the user's rights no longer give,
// or the sentence a procedure raised its named exception with. Empty for any
// other error.
std::string RefusalSentence(const db::EDatabaseError& error);

// Called while `error` is being handled: raises EVNSBRException with its
// sentence, after "<bill>: " when a bill is named ("Parcel #12-345-1
// (W24)"), or rethrows `error` unchanged when it is no refusal.
[[noreturn]] void RaiseRefusal(const db::EDatabaseError& error, const std::string& bill = {});

// Called while an error is being handled: the engine's conflict over the
// bill's rows (another workstation holding them past the lock timeout, or
// changing them meanwhile) and the receipt counter held by another
// workstation's posting come out as RaiseRefusal gives them; every other
// error is rethrown unchanged.
[[noreturn]] void RethrowNamingConflicts(const std::string& bill);

// "Parcel #<parcel> (<period>)": how a refusal names its bill.
std::string RefusedBillName(const std::string& parcelNbr, const std::string& taxPeriod);

// Runs `change` and answers what it answers; a refusal of the database comes
// out as RaiseRefusal gives it. Every other error passes unchanged.
template <class Change>
auto RunExplainingRefusals(Change&& change, const std::string& bill = {}) -> decltype(change()) {
  try {
    return change();
  } catch (const db::EDatabaseError& error) {
    RaiseRefusal(error, bill);
  }
}
