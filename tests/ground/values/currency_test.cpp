/*
 * Checks a fixed-point amount kept as a signed 64-bit count of ten-thousandths, and the sentinels
 * that stand for NULL in several types. Most expected amounts are parsed from decimal text, so the
 * first two tests, which pin parsing against raw counts and refusals, support the later ones.
 * After them come exact arithmetic, rounding by an explicit mode and conversion from double. The
 * last test sets each sentinel against the ordinary values nearest to it.
 */
#include "ground/values/currency.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "ground/values/date_texts.h"
#include "ground/values/null_values.h"

namespace {

// Raw is the amount times 10,000, so 0.05 is 500 and 12.34 is 123400. Both ends of int64_t are
// listed because the negative side reaches one ten-thousandth further than the positive side.
TEST(Currency, TextRoundTripsAcrossTheWholeRange) {
  const struct {
    const char* text;
    int64_t raw;
  } cases[] = {
      {"0", 0},
      {"0.05", 500},
      {"1250", 12500000},
      {"-0.0001", -1},
      {"922337203685477.5807", INT64_MAX},
      {"-922337203685477.5808", INT64_MIN},
      {"-922337203685477.5807", INT64_MIN + 1},
      {"12.34", 123400},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const Currency value = Currency::Parse(c.text);
    EXPECT_EQ(value.Raw(), c.raw);
    // The text must come back character for character, so only the shortest form belongs in this
    // table: "1250.00" would come back as "1250".
    EXPECT_EQ(value.ToString(), c.text);
    EXPECT_EQ(Currency::Parse(value.ToString()), value);
  }
}

// Among the refused texts are a fifth decimal, a thousands comma, a leading blank and the first
// amount above the maximum. TryParse answers them with an empty optional, Parse by throwing.
TEST(Currency, ParseRefusesMalformedText) {
  for (const char* text : {"", "-", ".", "1.23456", "1,000", "$5", "12a", "922337203685477.5808", " 1"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(Currency::TryParse(text).has_value());
    EXPECT_THROW(Currency::Parse(text), ECurrencyFormat);
  }
  EXPECT_EQ(Currency::Parse("+.5").Raw(), 5000);
  EXPECT_EQ(Currency::Parse("7.").Raw(), 70000);
}

TEST(Currency, ArithmeticIsExactAndOverflowIsRaised) {
  const Currency a = Currency::Parse("0.1");
  const Currency b = Currency::Parse("0.2");
  EXPECT_EQ(a + b, Currency::Parse("0.3"));
  EXPECT_EQ(b - a - a, Currency());
  EXPECT_EQ(a * 3, Currency::Parse("0.3"));
  // The minimum has no positive counterpart: the negated maximum lies one step above it, and
  // negating the minimum itself must throw.
  EXPECT_EQ(-Currency::Max(), Currency::Min() + Currency::FromRaw(1));
  EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_THROW(Currency::Min() - Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_THROW(-Currency::Min(), ECurrencyOverflow);
  EXPECT_THROW(Currency::Max() * 2, ECurrencyOverflow);
  // The argument fits in int64_t, but units are scaled by 10,000, which makes this about ten times
  // too large for the raw count.
  EXPECT_THROW(Currency::FromUnits(INT64_MAX / 1000), ECurrencyOverflow);
  EXPECT_THROW(Currency::FromRaw(1).Div(0, RoundingMode::HalfEven), std::domain_error);
}

// The half modes part ways only on an exact half: 0.125 is 12.5 hundredths, which goes to the even
// 12 or away from zero to 13. Down and Up follow the number line, so -0.1201 goes down to -0.13,
// where TowardZero would give -0.12.
TEST(Currency, RoundingModes) {
  const struct {
    const char* value;
    RoundingMode mode;
    const char* expected;
  } cases[] = {
      {"0.125", RoundingMode::HalfEven, "0.12"},
      {"0.135", RoundingMode::HalfEven, "0.14"},
      {"-0.125", RoundingMode::HalfEven, "-0.12"},
      {"0.125", RoundingMode::HalfAwayFromZero, "0.13"},
      {"-0.125", RoundingMode::HalfAwayFromZero, "-0.13"},
      {"0.1299", RoundingMode::TowardZero, "0.12"},
      {"-0.1299", RoundingMode::TowardZero, "-0.12"},
      {"-0.1201", RoundingMode::Down, "-0.13"},
      {"0.1201", RoundingMode::Up, "0.13"},
      {"0.1201", RoundingMode::Down, "0.12"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(Currency::Parse(c.value).Round(2, c.mode), Currency::Parse(c.expected));
  }
  EXPECT_EQ(Currency::Parse("2.5").ToFixed(0, RoundingMode::HalfEven), "2");
  EXPECT_EQ(Currency::Parse("-1.005").ToFixed(2, RoundingMode::HalfAwayFromZero), "-1.01");
  EXPECT_EQ(Currency::Parse("0.5").ToFixed(4), "0.5000");
}

// In raw counts the first case is 12,345,600 * 180 = 2,222,208,000, and dividing by the scale of
// 10,000 gives 222,220.8, rounded to 222,221. The product carries the scale twice, so it can
// outgrow 64 bits even when the result fits.
TEST(Currency, RatesAndDivisionRoundExplicitly) {
  // 1,234.56 at a rate of 18.0000 mills (0.018) = 22.22208 -> 22.2221
  EXPECT_EQ(Currency::Parse("1234.56").MulRate(Currency::Parse("0.018"), RoundingMode::HalfAwayFromZero),
            Currency::Parse("22.2221"));
  EXPECT_EQ(Currency::Parse("100").Div(3, RoundingMode::HalfEven), Currency::Parse("33.3333"));
  // The quotient lies between -33.3334 and -33.3333, and Down takes the lower one.
  EXPECT_EQ(Currency::Parse("-100").Div(3, RoundingMode::Down), Currency::Parse("-33.3334"));
  EXPECT_EQ(Currency::Parse("1").DivBy(Currency::Parse("3"), RoundingMode::HalfEven), Currency::Parse("0.3333"));
  // Large products do not overflow in the intermediate step.
  EXPECT_EQ(Currency::Parse("900000000000").MulRate(Currency::Parse("1"), RoundingMode::HalfEven),
            Currency::Parse("900000000000"));
}

// 0.00125 is 12.5 ten-thousandths and settles on the even 12, while 0.00135 is 13.5 and settles on
// 14. Neither double equals its decimal exactly, yet the results must be those of the decimal
// halves.
TEST(Currency, FromDoubleSettlesHalvesByMode) {
  EXPECT_EQ(Currency::FromDouble(0.00125, RoundingMode::HalfEven), Currency::Parse("0.0012"));
  EXPECT_EQ(Currency::FromDouble(0.00135, RoundingMode::HalfEven), Currency::Parse("0.0014"));
  EXPECT_EQ(Currency::FromDouble(1234.5), Currency::Parse("1234.5"));
  EXPECT_EQ(Currency::FromDouble(-0.1), Currency::Parse("-0.1"));
}

// Each type's NULL is its own sentinel and none of the ordinary values next
// to it: an empty text, zero, the smallest integer, a zero amount, the date 0.
// A NULL date is 1 January 0100, and its text is blank.
TEST(NullSentinels, EachTypeTellsItsNullFromTheValuesBesideIt) {
  EXPECT_TRUE(IsNullString(NullString));
  for (const std::string& text : {std::string(), std::string("0"), std::string(2, '\0')})
    EXPECT_FALSE(IsNullString(text)) << text.size();
  EXPECT_TRUE(IsNullInteger(NullInteger));
  for (int32_t value : {0, -1, std::numeric_limits<int32_t>::min(), NullInteger + 1})
    EXPECT_FALSE(IsNullInteger(value)) << value;
  EXPECT_TRUE(IsNullCurrency(NullCurrency));
  // INT64_MIN + 2 is the direct neighbour of the sentinel, whose raw count is INT64_MIN + 1.
  for (Currency value : {Currency(), Currency::FromRaw(INT64_MIN + 2), Currency::Parse("-0.0001")})
    EXPECT_FALSE(IsNullCurrency(value)) << value.ToString();
  EXPECT_EQ(NullCurrency.ToString(), "-922337203685477.5807");
  EXPECT_TRUE(IsNullFloat(NullFloat));
  // The smallest positive double counts as NULL, while its negative and both zeros stay ordinary
  // values.
  EXPECT_TRUE(IsNullFloat(std::numeric_limits<double>::denorm_min()));
  for (double value : {0.0, -0.0, -std::numeric_limits<double>::denorm_min(), 1e-300}) EXPECT_FALSE(IsNullFloat(value));
  EXPECT_TRUE(IsNullDate(NullDate));
  EXPECT_TRUE(IsNullDate(EncodeDate(100, 1, 1)));
  EXPECT_FALSE(IsNullDate(EncodeDate(100, 1, 2)));
  EXPECT_FALSE(IsNullDate(0));
  EXPECT_EQ(DateToString(NullDate), "");
  EXPECT_EQ(DateToString(EncodeDate(100, 1, 2)), "01/02/0100");
}

}  // namespace
