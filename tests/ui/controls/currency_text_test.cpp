/*
 * Checks the functions that read, format and limit money text, without any widget. Most tests run
 * a table of cases, each under a trace that names its text, so a failure points to its row.
 * Reading comes first, strict or with a percent sign allowed, then formatting, the filter for
 * single keys, and the range test with the lenient reading of half-typed text.
 */
#include "ui/controls/currency_text.h"

#include <gtest/gtest.h>

namespace {

// Raw values are ten-thousandths, so 1.23456 is rounded to 12346 as it is read. Showing two
// decimals then sends halves to the even digit: 0.125 gives 0.12 and 0.135 gives 0.14. An empty
// text counts as zero, and parentheses mean a negative amount.
TEST(CurrencyText, FirstGenerationParsesAndFormatsTwoDecimals) {
  const struct {
    const char* text;
    int64_t raw;
    const char* shown;
  } cases[] = {
      {"$1,234.5", 12345000, "$1,234.50"},
      {"(12.00)", -120000, "($12.00)"},
      {"", 0, "$0.00"},
      {" 0.125 ", 1250, "$0.12"},
      {"0.135", 1350, "$0.14"},
      {"1.23456", 12346, "$1.23"},
      {"+7", 70000, "$7.00"},
      {".5", 5000, "$0.50"},
      {"00012", 120000, "$12.00"},
      {"123456789012.34", 1234567890123400, "$123,456,789,012.34"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(MoneyTextToCurrency(c.text).Raw(), c.raw);
    EXPECT_EQ(FormatMoneyText(c.text), c.shown);
  }
}

// What the first reading turned into another number ("12a34" into 1234, "1e5"
// into 15, "1/2" into 12, "4,75" into 475) or into 0 is refused.
TEST(CurrencyText, TextThatIsNoNumberIsRefusedWithItsMessage) {
  for (const char* text :
       {"1-2", "$1.2.3", "1+", "-", ".", "$", "abc", "-(12)", "12a34", "1e5", "1/2", "4,75", "4.75%"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(MoneyTextToCurrency(text), std::runtime_error);
    EXPECT_THROW(FormatMoneyText(text, TQorMoneyFormat()), EInvalidCurrencyStringV3);
    EXPECT_THROW(MoneyTextToDouble(text), EInvalidCurrencyStringV3);
  }
  // The percent sign is allowed and dropped, not applied: 4.75% reads as 4.75, not as 0.0475.
  EXPECT_EQ(MoneyTextToCurrency(" 4.75% ", true).Raw(), 47500);
  // A double keeps all six decimals, where a currency value would stop at four.
  EXPECT_EQ(MoneyTextToDouble("(1,234.123456)"), -1234.123456);
  // EXPECT_THROW does not look at the message, so it is caught by hand; FAIL covers the case where
  // nothing is thrown.
  try {
    MoneyTextToCurrency("1-2");
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "1-2 is not a valid dollar amount, please reenter the dollar value.");
  }
}

// The two directions do not mirror each other. Up goes towards the greater number, so 0.121 gives
// 0.13 but -0.129 gives -0.12; down goes towards zero, so 0.129 gives 0.12 and -0.129 gives -0.12.
// A negative amount has parentheses with the dollar sign and a minus without it. BlankIfZero looks
// at the rounded amount, so 0.001 rounded down to two decimals shows nothing.
TEST(CurrencyText, ThirdGenerationFormatsByDecimalsSignCommasAndRounding) {
  const struct {
    const char* text;
    int decimals;
    bool dollar, commas;
    TQORRoundMethod round;
    bool blankIfZero;
    const char* shown;
  } cases[] = {
      {"0.125", 2, true, true, rmDefault, false, "$0.12"},
      {"0.135", 2, true, true, rmDefault, false, "$0.14"},
      {"1.2345", 2, true, true, rmDefault, false, "$1.23"},
      {"1.2345", 2, true, true, rmUp, false, "$1.24"},
      {"0.121", 2, true, true, rmUp, false, "$0.13"},
      {"-0.129", 2, true, true, rmUp, false, "($0.12)"},
      {"0.129", 2, true, true, rmDown, false, "$0.12"},
      {"-0.129", 2, true, true, rmDown, false, "($0.12)"},
      {"2007", 0, false, false, rmDefault, false, "2007"},
      {"2007", 0, false, true, rmDefault, false, "2,007"},
      {"-1234.5", 1, false, true, rmDefault, false, "-1,234.5"},
      {"1234.5", 0, true, true, rmDefault, false, "$1,234"},  // halves to even
      {"1235.5", 0, true, true, rmDefault, false, "$1,236"},
      {"0.12345", 4, false, false, rmDefault, false, "0.1234"},
      {"0", 0, false, false, rmDefault, true, ""},
      {"0.001", 2, true, true, rmDown, true, ""},
      {"0.123456", 5, false, false, rmDefault, false, "0.12346"},
      {"0.123451", 5, false, false, rmUp, false, "0.12346"},
      {"-1234.123456", 6, true, true, rmDefault, false, "($1,234.123456)"},
      {"1234.5", 5, false, true, rmDefault, false, "1,234.50000"},
      {"0", 7, false, false, rmDefault, true, ""},
  };
  for (const auto& c : cases) {
    // The decimals are part of the trace because a text can come up with several, as 1234.5 does
    // with 0 and 5.
    SCOPED_TRACE(std::string(c.text) + " with " + std::to_string(c.decimals));
    TQorMoneyFormat format;
    format.DecimalPlaces = c.decimals;
    format.ShowDollarSign = c.dollar;
    format.ShowCommas = c.commas;
    format.RoundMethod = c.round;
    format.BlankIfZero = c.blankIfZero;
    EXPECT_EQ(FormatMoneyText(c.text, format), c.shown);
  }
}

// Both ends are allowed, so the tests sit on 0 and 10 and one step beyond each.
TEST(CurrencyText, DecimalPlacesAreZeroToTen) {
  EXPECT_NO_THROW(CheckDecimalPlaces(0));
  EXPECT_NO_THROW(CheckDecimalPlaces(10));
  EXPECT_THROW(CheckDecimalPlaces(11), EInvalidDecimalPlacesV3);
  EXPECT_THROW(CheckDecimalPlaces(-1), EInvalidDecimalPlacesV3);
}

// The key is judged by the text it would leave, with the selection replaced. With a maximum of
// 100, a 1 after 10 would make 101 and is refused, while a 0 makes 100 and is taken. A 7 over the
// whole of $1,234.50 leaves just 7, so it is taken too.
TEST(CurrencyText, KeyFilterKeepsSignPointAndRangeRules) {
  TQorMoneyRange none;
  TQorMoneyRange nonNegative;
  nonNegative.HasMinValue = true;
  TQorMoneyRange upTo100;
  upTo100.HasMaxValue = true;
  upTo100.MaxValue = 100;
  const struct {
    const char* text;
    int selStart, selLength;
    char ch;
    int decimals;
    const TQorMoneyRange* range;
    bool accepted;
  } cases[] = {
      {"", 0, 0, '5', 2, &none, true},
      {"", 0, 0, 'a', 2, &none, false},
      {"", 0, 0, ',', 2, &none, false},
      {"", 0, 0, '-', 2, &none, true},
      {"12", 2, 0, '-', 2, &none, false},  // only at the start
      {"", 0, 0, '-', 2, &nonNegative, false},
      {"12", 2, 0, '+', 2, &upTo100, true},  // "12+" is still no number: read as 0
      {"12", 2, 0, '.', 0, &none, false},
      {"12.5", 4, 0, '.', 2, &none, false},
      {"12.5", 2, 2, '.', 2, &none, true},  // the selection covers the point
      {"1", 1, 0, '0', 2, &upTo100, true},
      {"10", 2, 0, '1', 2, &upTo100, false},
      {"10", 2, 0, '0', 2, &upTo100, true},
      {"$1,234.50", 0, 9, '7', 2, &upTo100, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " + " + c.ch);
    EXPECT_EQ(MoneyKeyAccepted(c.text, c.selStart, c.selLength, c.ch, c.decimals, *c.range), c.accepted);
  }
}

TEST(CurrencyText, RangeBoundsAreWholeUnitsInForceByTheirFlags) {
  TQorMoneyRange range;
  range.MinValue = 10;
  range.MaxValue = 20;
  // The limits are set but their flags are not, so 5 passes although it is below 10.
  EXPECT_TRUE(IsInRange(Currency::FromUnits(5), range));
  range.HasMinValue = true;
  range.HasMaxValue = true;
  // 9.9999 and, further down, 20.0001 are the nearest values outside; 10 and 20 themselves belong
  // to the range.
  EXPECT_FALSE(IsInRange(Currency::FromRaw(99999), range));
  EXPECT_TRUE(IsInRange(Currency::FromUnits(10), range));
  EXPECT_TRUE(IsInRange(Currency::FromUnits(20), range));
  EXPECT_FALSE(IsInRange(Currency::FromRaw(200001), range));
  // This reading does not throw on half-typed text: a lone minus or 1-2 gives 0, where
  // MoneyTextToCurrency refuses both.
  EXPECT_EQ(ReadTypedAmount("-").Raw(), 0);
  EXPECT_EQ(ReadTypedAmount("12.").Raw(), 120000);
  EXPECT_EQ(ReadTypedAmount("$1,234.5").Raw(), 12345000);
  EXPECT_EQ(ReadTypedAmount("1-2").Raw(), 0);
}

}  // namespace
