#pragma once

#include <string>

#include "ground/values/tdatetime.h"

// Where a date falls in a control row's year.
enum class TBillingCycle { bcPreLevy, bcRegular, bcPostSettlement };

// The procedures' letter of a cycle: "O", "S" or "P".
std::string SPBillingCycleCode(TBillingCycle cycle);

enum class TSettlementState { ssPreSettlement, ssInProgress, ssFinalized };

// The empty text, "Settlement In-Progress" or "Settlement Completed".
std::string SettlementStateText(TSettlementState state);

// Dates are 0 for none. Pre-levy before the tax-roll date, regular until the
// settlement date, post-settlement from it.
TBillingCycle BillingCycleOn(TDateTime asOf, TDateTime taxRollDate, TDateTime settlementDate);

// Finalized from the settlement date, in progress from the import date.
TSettlementState SettlementStateOn(TDateTime today, TDateTime settlementDate, TDateTime settlementImportDate);
