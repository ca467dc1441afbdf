/*
 * Places a date in a billing cycle and a settlement state by comparing it with a control row's
 * dates, and turns both results into the codes or texts used elsewhere. A boundary date belongs to
 * the later stage.
 */
#include "taxrules/rules/taxperiods/billing_cycle.h"

#include "ground/values/null_values.h"

namespace {

// A date read from a null column stands for none, as 0 does.
bool BillingDateIsNone(TDateTime value) {
  return value == 0 || IsNullDate(value);
}

}  // namespace

std::string SPBillingCycleCode(TBillingCycle cycle) {
  switch (cycle) {
    case TBillingCycle::bcPreLevy:
      return "O";
    case TBillingCycle::bcRegular:
      return "S";
    case TBillingCycle::bcPostSettlement:
      return "P";
  }
  return "";
}

std::string SettlementStateText(TSettlementState state) {
  switch (state) {
    case TSettlementState::ssInProgress:
      return "Settlement In-Progress";
    case TSettlementState::ssFinalized:
      return "Settlement Completed";
    case TSettlementState::ssPreSettlement:
      break;
  }
  return "";
}

TBillingCycle BillingCycleOn(TDateTime asOf, TDateTime taxRollDate, TDateTime settlementDate) {
  // Tested first, so without a tax-roll date the settlement date has no effect. With roll date 100
  // and settlement date 200, day 99 is pre-levy, 100 regular and 200 post-settlement.
  if (BillingDateIsNone(taxRollDate) || taxRollDate > asOf) return TBillingCycle::bcPreLevy;
  if (BillingDateIsNone(settlementDate) || settlementDate > asOf) return TBillingCycle::bcRegular;
  return TBillingCycle::bcPostSettlement;
}

TSettlementState SettlementStateOn(TDateTime today, TDateTime settlementDate, TDateTime settlementImportDate) {
  // Settlement outranks import: once its date is reached, the import date no longer matters.
  if (settlementDate > 0 && settlementDate <= today) return TSettlementState::ssFinalized;
  if (settlementImportDate > 0 && settlementImportDate <= today) return TSettlementState::ssInProgress;
  return TSettlementState::ssPreSettlement;
}
