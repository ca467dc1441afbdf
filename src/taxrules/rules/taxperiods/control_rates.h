#pragma once

#include <optional>
#include <string>

#include "ground/values/currency.h"

// The rates and minimum fee of a tax unit control row.
struct TControlRates {
  Currency AdminFeeRate;
  Currency PenaltyRate;
  Currency InterestRate;
  Currency MinAdminFee;
  Currency XferPenaltyRate;
};

enum class TControlRate { AdminFeeRate, PenaltyRate, InterestRate, MinAdminFee, XferPenaltyRate };

struct TControlRateRefusal {
  TControlRate Rate;
  std::string Message;
};

// No county has a control rate or minimum below zero: the first one that
// is, in the order the Tax Roll Setup checks them; none when all are 0 or more.
std::optional<TControlRateRefusal> ControlRateBelowZero(const TControlRates& rates);
