#pragma once

#include <array>
#include <string>
#include <string_view>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

namespace report {
class FunctionRegistry;
}

// The tax system's report-language functions, category "VNS Routines": the
// band helpers, the tax look-ups, the payment-line helpers and the six
// report-options functions, registered in one order.
inline constexpr const char* VnsRoutinesCategory = "VNS Routines";
void AddVnsRoutines(report::FunctionRegistry& registry);

// The check digit of a payment line: digits at odd places (from 1 on the
// left) count once, at even places twice (products kept whole), anything
// else 0; 10 - sum mod 10, so 10 for a multiple of 10.
int CalculateCheckDigit(std::string_view value);
// The amount rounded to `impliedDecimals` places, zero-filled to
// `totalLength` digits without its decimal point; a minus sign stays in
// front and a wider whole part is written whole.
std::string PackNumber(Currency amount, int totalLength, int impliedDecimals);
// The tax year on that day: the year from April on, else the year before.
int TaxYearOn(TDateTime day);
// Today, the first of next month and the first of the month after.
std::array<TDateTime, 3> DefaultPayoffDates(TDateTime today);
