#include "ground/values/currency.h"

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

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
    EXPECT_EQ(value.ToString(), c.text);
    EXPECT_EQ(Currency::Parse(value.ToString()), value);
  }
}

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
  EXPECT_EQ(-Currency::Max(), Currency::Min() + Currency::FromRaw(1));
  EXPECT_THROW(Currency::Max() + Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_THROW(Currency::Min() - Currency::FromRaw(1), ECurrencyOverflow);
  EXPECT_THROW(-Currency::Min(), ECurrencyOverflow);
  EXPECT_THROW(Currency::Max() * 2, ECurrencyOverflow);
  EXPECT_THROW(Currency::FromUnits(INT64_MAX / 1000), ECurrencyOverflow);
  EXPECT_THROW(Currency::FromRaw(1).Div(0, RoundingMode::HalfEven), std::domain_error);
}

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

TEST(Currency, RatesAndDivisionRoundExplicitly) {
  // 1,234.56 at a rate of 18.0000 mills (0.018) = 22.22208 -> 22.2221
  EXPECT_EQ(Currency::Parse("1234.56").MulRate(Currency::Parse("0.018"), RoundingMode::HalfAwayFromZero),
            Currency::Parse("22.2221"));
  EXPECT_EQ(Currency::Parse("100").Div(3, RoundingMode::HalfEven), Currency::Parse("33.3333"));
  EXPECT_EQ(Currency::Parse("-100").Div(3, RoundingMode::Down), Currency::Parse("-33.3334"));
  EXPECT_EQ(Currency::Parse("1").DivBy(Currency::Parse("3"), RoundingMode::HalfEven), Currency::Parse("0.3333"));
  // Large products do not overflow in the intermediate step.
  EXPECT_EQ(Currency::Parse("900000000000").MulRate(Currency::Parse("1"), RoundingMode::HalfEven),
            Currency::Parse("900000000000"));
}

TEST(Currency, FromDoubleSettlesHalvesByMode) {
  EXPECT_EQ(Currency::FromDouble(0.00125, RoundingMode::HalfEven), Currency::Parse("0.0012"));
  EXPECT_EQ(Currency::FromDouble(0.00135, RoundingMode::HalfEven), Currency::Parse("0.0014"));
  EXPECT_EQ(Currency::FromDouble(1234.5), Currency::Parse("1234.5"));
  EXPECT_EQ(Currency::FromDouble(-0.1), Currency::Parse("-0.1"));
}

TEST(NullSentinels, HaveTheirReservedValues) {
  EXPECT_EQ(NullString, std::string(1, '\0'));
  EXPECT_TRUE(IsNullString(NullString));
  EXPECT_FALSE(IsNullString(""));
  EXPECT_EQ(NullInteger, -2147483647);
  EXPECT_EQ(NullCurrency.Raw(), static_cast<int64_t>(0x8000000000000001ULL));
  EXPECT_EQ(NullCurrency.ToString(), "-922337203685477.5807");
  EXPECT_TRUE(IsNullFloat(NullFloat));
  EXPECT_GT(NullFloat, 0.0);
  EXPECT_FALSE(IsNullFloat(0.0));
  EXPECT_EQ(NullDate, -657434.0);
}

}  // namespace
