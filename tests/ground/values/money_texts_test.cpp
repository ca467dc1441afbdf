/*
 * Checks how money is shown, how shown or typed amounts are read back, and how amounts are cut to
 * a number of decimals. There are two kinds of reader: StringtoCurr is lenient and gives 0 for
 * most text it cannot read, while PlainTypedNumber and TryTypedNumberToCurrency refuse such text.
 * Where both accept a text without a percent sign, they must agree on the value. Rounding differs
 * by function: showing and reading settle halves on the even digit, RoundCurrency moves them away
 * from zero.
 */
#include "ground/values/money_texts.h"

#include <gtest/gtest.h>

#include "ground/values/qor_exceptions.h"
#include "ground/values/tdatetime.h"

namespace {

// Parse throws on malformed text, so a slip in a table cannot pass as 0, as it could with
// StringtoCurr.
Currency Amount(const char* text) {
  return Currency::Parse(text);
}

// The sign is judged after rounding, so -0.004 shows as $0.00 without parentheses. A carry can
// lengthen the number: 999.995 is 99,999.5 cents, goes to the even 100,000 and shows as $1,000.00.
TEST(MoneyTexts, CurToStringShowsDollarsAndCentsWithEvenHalves) {
  const struct {
    const char* amount;
    const char* text;
  } cases[] = {
      {"0", "$0.00"},
      {"1234.5", "$1,234.50"},
      {"0.125", "$0.12"},
      {"0.135", "$0.14"},
      {"1.005", "$1.00"},
      {"1.015", "$1.02"},
      {"0.0051", "$0.01"},
      {"-5", "($5.00)"},
      {"-1234567.891", "($1,234,567.89)"},
      {"-0.004", "$0.00"},
      {"999.995", "$1,000.00"},
      {"100", "$100.00"},
      {"922337203685477.5807", "$922,337,203,685,477.58"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    EXPECT_EQ(CurToString(Amount(c.amount)), c.text);
  }
}

// Only a complete pair of parentheses makes an amount negative, so "(12" and "12)" are both 12. An
// amount too large for Currency gives 0, as unreadable text does. Halves go to the even digit:
// 0.00005 is half a ten-thousandth and becomes 0, but a 1 far behind it lifts it over the half, to
// 0.0001.
TEST(MoneyTexts, StringtoCurrReadsShownAndTypedAmounts) {
  const struct {
    const char* text;
    const char* amount;
  } cases[] = {
      {"$1,234.56", "1234.56"},
      {"(5.00)", "-5"},
      {"$(1,234.50)", "-1234.50"},
      {"(1,234.50)", "-1234.50"},
      {"($1,234.50)", "-1234.50"},
      {"(12", "12"},
      {"12)", "12"},
      {"-7.25", "-7.25"},
      {"  42  ", "42"},
      {"1.23456", "1.2346"},
      {"1.23445", "1.2344"},
      {"(0)", "0"},
      {"", "0"},
      {"abc", "0"},
      {"1.2.3", "0"},
      {"$", "0"},
      {"12-", "0"},
      {"99999999999999999999", "0"},
      // Long digit runs are read from the text itself, not a copy gone out of scope.
      {"0000000001234.56", "1234.56"},
      {"  0000000000000000000000000001234.56  ", "1234.56"},
      {"1e5", "0"},
      // Decimals far beyond the fourth decide only the rounding.
      {"0.00005000000000000000000000000000000000000000000001", "0.0001"},
      {"0.00005000000000000000000000000000000000000000000000", "0"},
      {"0.00015", "0.0002"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StringtoCurr(c.text), Amount(c.amount));
  }
}

// Parentheses already mean negative, so a minus sign inside them raises an error instead of giving
// 0 or a positive amount.
TEST(MoneyTexts, StringtoCurrRefusesANegativeNumberInParentheses) {
  EXPECT_THROW(StringtoCurr("(-5)"), EAssertionFailed);
  EXPECT_THROW(StringtoCurr("$(-1,234.50)"), EAssertionFailed);
}

// IsCurrencyString looks at the digits, signs and points alone; IsMoneyText
// agrees with StringtoCurr.
TEST(MoneyTexts, CurrencyStringsAndMoneyTexts) {
  // A true IsCurrencyString does not promise a readable amount: "12 apples" passes on its digits,
  // yet StringtoCurr gives 0 for it. IsMoneyText is the one to ask before trusting a 0.
  const struct {
    const char* text;
    bool currencyString;
    bool moneyText;
  } cases[] = {
      {"$1,234.56", true, true}, {"(5.00)", true, true},     {"-3", true, true},
      {".5", true, true},        {"12 apples", true, false}, {"USD 1 234.50", true, false},
      {"", false, false},        {"abc", false, false},      {"1.2.3", false, false},
      {"+-5", false, false},     {"5-", false, false},       {".", false, false},
      {"$", false, false},       {"1e5", true, false},       {"0x10", true, false},
      {"inf", false, false},     {"nan", false, false},      {"0000000001234.56", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(IsCurrencyString(c.text), c.currencyString);
    EXPECT_EQ(IsMoneyText(c.text), c.moneyText);
    // A text that is no amount reads as 0.
    if (!c.moneyText) {
      EXPECT_EQ(StringtoCurr(c.text), Currency());
    }
  }
}

// What a clerk types into a box: StringtoCurr's number where it reads one,
// and no number where it would give 0 or another number.
TEST(MoneyTexts, TypedNumbersAreReadAsShownOrRefused) {
  // Commas must part groups of three, so "1,250.00" is read while "4,75" and "1234,567" are not. A
  // percent sign is accepted only when the flag allows it. The plain form loses signs and grouping
  // but keeps its decimals, so 12.34567 stays whole here and is rounded only on conversion to
  // Currency. Blank text counts as valid and gives an empty plain form.
  const struct {
    const char* text;
    bool percent;
    const char* plain;  // nullptr: no number
  } cases[] = {
      {"$25.00", false, "25.00"},
      {"1,250.00", false, "1250.00"},
      {"12.34567", false, "12.34567"},
      {"  -7.25 ", false, "-7.25"},
      {"+7", false, "7"},
      {"-$5", false, "-5"},
      {"$-5", false, "-5"},
      {"$ 1,234,567.5", false, "1234567.5"},
      {"(1,234.50)", false, "-1234.50"},
      {"($1,234.50)", false, "-1234.50"},
      {"$(1,234.50)", false, "-1234.50"},
      {".5", false, "0.5"},
      {"12.", false, "12"},
      {"", false, ""},
      {"   ", true, ""},
      {"4.75%", true, "4.75"},
      {"(4.75%)", true, "-4.75"},
      {"4.75 %", true, "4.75"},
      {"4.75%", false, nullptr},
      {"%", true, nullptr},
      {"4,75", false, nullptr},
      {"1,2345", false, nullptr},
      {"1234,567", false, nullptr},
      {",123", false, nullptr},
      {"12a34", false, nullptr},
      {"1e5", false, nullptr},
      {"1/2", false, nullptr},
      {"abc", false, nullptr},
      {"-", false, nullptr},
      {"$", false, nullptr},
      {".", false, nullptr},
      {"1.2.3", false, nullptr},
      {"12-", false, nullptr},
      {"- 5", false, nullptr},
      {"+-5", false, nullptr},
      {"(-5)", false, nullptr},
      {"-(12)", false, nullptr},
      {"(12", false, nullptr},
      {"1 000", false, nullptr},
      {"0x10", false, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string plain = "unchanged";
    const bool number = PlainTypedNumber(c.text, c.percent, plain);
    EXPECT_EQ(number, c.plain != nullptr);
    if (!number) continue;
    EXPECT_EQ(plain, c.plain);
    Currency value;
    ASSERT_TRUE(TryTypedNumberToCurrency(c.text, c.percent, value));
    // Percent entries and blanks are left out of the comparison with StringtoCurr.
    if (!c.percent && !plain.empty()) {
      EXPECT_EQ(value, StringtoCurr(c.text));
    }
  }
  Currency value;
  // The amount is 123,456.5 ten-thousandths, a half that settles on the even 123,456.
  EXPECT_TRUE(TryTypedNumberToCurrency("12.34565", false, value));
  EXPECT_EQ(value, Amount("12.3456"));
  EXPECT_FALSE(TryTypedNumberToCurrency("99999999999999999999", false, value));
  EXPECT_TRUE(TryTypedNumberToCurrency("922,337,203,685,477.5807", false, value));
  EXPECT_EQ(value, Currency::Max());
}

// Blank means 0, but other text that is no number raises an error, so a typing mistake is not
// taken for zero. A comma is not accepted as a decimal sign.
TEST(MoneyTexts, StrToFloatOrBlankTreatsBlankAsZeroAndRaisesOnText) {
  EXPECT_EQ(StrToFloatOrBlank(""), 0);
  EXPECT_EQ(StrToFloatOrBlank("   "), 0);
  EXPECT_EQ(StrToFloatOrBlank(" 2.5 "), 2.5);
  EXPECT_EQ(StrToFloatOrBlank("-1E3"), -1000);
  EXPECT_THROW(StrToFloatOrBlank("abc"), EConvertError);
  EXPECT_THROW(StrToFloatOrBlank("1,5"), EConvertError);
}

// TruncCurrency drops digits towards zero and refuses negative decimals. RoundCurrency takes them
// as places left of the point: -1250 to -2 decimals is -12.5 hundreds, which goes to -13 and gives
// -1300. More than four decimals change nothing, since Currency holds no more.
TEST(MoneyTexts, TruncAndRoundCurrency) {
  const struct {
    int decimals;
    const char* value;
    const char* truncated;  // nullptr: decimals outside TruncCurrency's range
    const char* rounded;
  } cases[] = {
      {2, "12.3456", "12.34", "12.35"},
      {2, "-12.3456", "-12.34", "-12.35"},
      {2, "1.235", "1.23", "1.24"},
      {2, "-1.235", "-1.23", "-1.24"},
      {0, "2.99", "2", "3"},
      {0, "2.5", "2", "3"},
      {0, "-2.5", "-2", "-3"},
      {4, "1.2345", "1.2345", "1.2345"},
      {9, "-1.2345", "-1.2345", "-1.2345"},
      {-1, "125", nullptr, "130"},
      {-2, "-1250", nullptr, "-1300"},
      {-2, "1249.99", nullptr, "1200"},
      {-20, "922337203685477", nullptr, "0"},
      {37, "1.5", nullptr, "1.5"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " to " + std::to_string(c.decimals));
    if (c.truncated) {
      EXPECT_EQ(TruncCurrency(c.decimals, Amount(c.value)), Amount(c.truncated));
    } else {
      EXPECT_THROW(TruncCurrency(c.decimals, Amount(c.value)), std::invalid_argument);
    }
    EXPECT_EQ(RoundCurrency(c.decimals, Amount(c.value)), Amount(c.rounded));
  }
  // 37 decimals are still accepted above, so 38 is the first refused count on the positive side.
  EXPECT_THROW(RoundCurrency(38, Amount("1")), std::invalid_argument);
  EXPECT_THROW(RoundCurrency(-38, Amount("1")), std::invalid_argument);
}

}  // namespace
