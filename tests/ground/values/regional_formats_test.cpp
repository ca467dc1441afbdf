/*
 * Pins how Currency amounts become dollar text, with grouping, rounding and parentheses for
 * negatives.
 */
#include "ground/values/regional_formats.h"

#include <gtest/gtest.h>

namespace {

TEST(RegionalFormats, CurrencyTextFollowsUnitedStatesConventions) {
  // Ties round to the even digit: 1.005 gives $1.00, 1.015 gives $1.02. An amount that rounds to
  // zero loses its parentheses, as -0.004 does. The last rows are the limits of a 64-bit count of
  // ten-thousandths.
  const struct {
    const char* value;
    int decimals;
    const char* text;
  } cases[] = {
      {"1234.5", 2, "$1,234.50"},
      {"1.005", 2, "$1.00"},
      {"1.015", 2, "$1.02"},
      {"-1", 2, "($1.00)"},
      {"0", 2, "$0.00"},
      {"999.995", 2, "$1,000.00"},
      {"-0.004", 2, "$0.00"},
      {"1234567.1234", 4, "$1,234,567.1234"},
      {"922337203685477.5807", 2, "$922,337,203,685,477.58"},
      {"-922337203685477.5808", 0, "($922,337,203,685,478)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(FormatCurrencyText(Currency::Parse(c.value), c.decimals), c.text);
  }
}

}  // namespace
