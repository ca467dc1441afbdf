/*
 * Checks the money limits and the receipt count. A refusal comes back as the text to show, and an
 * empty string means the value passes.
 */
#include "admin/rules/collection_option_rules.h"

#include <algorithm>
#include <cctype>
#include <charconv>

const TAmountLimitTexts MaxOverPaymentTexts{"The adjustments allowed over amount may not be less than zero.",
                                            "The adjustments allowed over amount may not be greater than 999.99."};
const TAmountLimitTexts MaxUnderPaymentTexts{"The adjustments allowed under amount may not be less than zero.",
                                             "The adjustments allowed under amount may not be greater than 999.99."};
const TAmountLimitTexts MaxChangeReturnedTexts{"The maximum change returned may not be less than zero.",
                                               "The maximum change returned may not be greater than 999.99."};
const TAmountLimitTexts MaxAdjustmentTexts{"The maximum adjustment allowed may not be less than zero.",
                                           "The maximum adjustment allowed may not be greater than 999.99."};

std::string AmountRefusal(Currency value, const TAmountLimitTexts& texts) {
  if (value < Currency()) return texts.lessThanZero;
  // The second part counts ten-thousandths, so 9900 is 99 cents; exactly 999.99 still passes.
  if (value > Currency::FromParts(999, 9900)) return texts.greaterThanLimit;
  return {};
}

int IntegerTextOr(const std::string& text, int fallback) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return fallback;
  const auto last = text.find_last_not_of(' ');
  const char* begin = text.data() + first;
  const char* end = text.data() + last + 1;
  // std::from_chars takes a minus sign but no plus, so a plus is stepped over first.
  if (*begin == '+') ++begin;
  int value = 0;
  const auto [ptr, error] = std::from_chars(begin, end, value);
  if (error != std::errc() || ptr != end) return fallback;
  return value;
}

std::string ReceiptCountRefusal(const std::string& text, int storedCount) {
  // Comes before the digit check, which would also refuse the minus sign but with the wrong
  // message. With a stored count of 2, "-3" is refused here, "1.5" falls back to 2 and is refused
  // below, and a blank text passes both.
  if (IntegerTextOr(text, storedCount) < 0) return "The number of receipts to print may not be less than zero.";
  const bool digitsAndBlanks =
      std::all_of(text.begin(), text.end(), [](unsigned char c) { return c == ' ' || std::isdigit(c); });
  if (!digitsAndBlanks) return ReceiptCountNotANumber;
  return {};
}
