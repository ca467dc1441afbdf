/*
 * Checks a control row's rates and minimum fee in a fixed order and reports the first negative one
 * with its message; zero is accepted.
 */
#include "taxrules/rules/taxperiods/control_rates.h"

std::optional<TControlRateRefusal> ControlRateBelowZero(const TControlRates& rates) {
  const struct {
    Currency Value;
    TControlRate Rate;
    const char* Message;
  } checks[] = {
      {rates.AdminFeeRate, TControlRate::AdminFeeRate, "The Percentage Rate may not be less than zero."},
      {rates.PenaltyRate, TControlRate::PenaltyRate, "The Penalty Rate may not be less than zero."},
      {rates.InterestRate, TControlRate::InterestRate, "The Interest Rate may not be less than zero."},
      {rates.MinAdminFee, TControlRate::MinAdminFee, "The Minimum Amount may not be less than zero."},
      {rates.XferPenaltyRate, TControlRate::XferPenaltyRate, "The Transfer Penalty Rate may not be less than zero."},
  };
  // The array order decides which refusal is shown: if PenaltyRate and MinAdminFee are both -1,
  // only the penalty rate is reported.
  for (const auto& check : checks)
    if (check.Value < Currency()) return TControlRateRefusal{check.Rate, check.Message};
  return std::nullopt;
}
