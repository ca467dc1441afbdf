#pragma once

#include <string>

#include "ground/values/currency.h"

// The checks of the collections option page.

// The two refusals of one money option.
struct TAmountLimitTexts {
  const char* lessThanZero;
  const char* greaterThanLimit;
};

// The texts of the four money options of the page.
extern const TAmountLimitTexts MaxOverPaymentTexts;
extern const TAmountLimitTexts MaxUnderPaymentTexts;
extern const TAmountLimitTexts MaxChangeReturnedTexts;
extern const TAmountLimitTexts MaxAdjustmentTexts;

// The refusal of an amount outside 0 to 999.99; empty when it passes.
std::string AmountRefusal(Currency value, const TAmountLimitTexts& texts);

// The refusal of a receipt count typed as text; storedCount stands in for a
// text that is no whole number. Empty when it passes.
std::string ReceiptCountRefusal(const std::string& text, int storedCount);
// The refusal of a receipt count that is no number.
inline constexpr const char* ReceiptCountNotANumber = "The number of receipts to print must be a numeric value.";

// The whole number the text holds (blanks around allowed), else fallback.
int IntegerTextOr(const std::string& text, int fallback);
