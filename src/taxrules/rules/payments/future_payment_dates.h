#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ground/values/tdatetime.h"

// A payment date sets the interest charged: one after today charges interest
// not yet owed, so every road that takes one asks the clerk first.
inline constexpr const char* PaymentDateSetsInterest = "a payment date sets the interest charged";

// "The payment date 02/10/2027 is after today (02/10/2025)", without a stop.
std::string PaymentDateAfterToday(TDateTime date, TDateTime today);

// The question about the payment dates after today of the bills to be posted
// (parcel number and date, in list order): one date is named in a sentence,
// several are listed a line each. Empty when there are none.
std::string FuturePaymentDatesQuestion(const std::vector<std::pair<std::string, TDateTime>>& dates, TDateTime today);
