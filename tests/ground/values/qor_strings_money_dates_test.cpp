/*
 * Checks conversions for dollar amounts, dates and decimal fractions. Dollar texts are whole
 * amounts in both directions, with halves rounded to the even neighbour. Dates are TDateTime day
 * counts in which 0 is 12/30/1899 and also serves as the empty date. Depending on the function,
 * unreadable input gives 0, leaves the text unchanged or raises EConvertError, and the tables fix
 * which case is which.
 */
#include "ground/values/qor_strings_money_dates.h"

#include <ctime>

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

// 1234.50 and 1235.50 both lie on a half and go to 1,234 and 1,236, while 1234.5001 is past it and
// goes up. Negative amounts stand in parentheses, but -0.5 rounds to zero and loses its sign.
TEST(QorStringsMoneyDates, DollarToStrRoundsHalvesToEven) {
  const struct {
    const char* value;
    const char* text;
  } cases[] = {
      {"1234.50", "$1,234"},   {"1235.50", "$1,236"}, {"1234.5001", "$1,235"},     {"0", "$0"},
      {"-1234.5", "($1,234)"}, {"-0.5", "$0"},        {"999999.4999", "$999,999"}, {"100", "$100"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DollarToStr(Currency::Parse(c.value)), c.text);
  }
}

// A minus sign or an opening parenthesis in first place makes the amount negative. Texts such as
// "$" and "abc" give 0 rather than an error.
TEST(QorStringsMoneyDates, StrToDollarReadsWholeDollars) {
  const struct {
    const char* text;
    int dollars;
  } cases[] = {
      {"", 0},
      {"   ", 0},
      {"$", 0},
      {"abc", 0},
      {"-123", -123},
      {"-$123", -123},
      {"(123)", -123},
      {"$1,234.49", 1234},
      {"(12.50)", -12},
      {"2.50", 2},
      {"3.50", 4},
      {"2.501", 3},
      {" $1,000 ", 1000},
      {"+7", 7},
      {".5", 0},
      {"$-5", 5},  // the sign comes from the text's first character
      {"2147483647", 2147483647},
      {"-2147483648", -2147483647 - 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(StrToDollar(c.text), c.dollars);
  }
}

// The message shows the text after dollar signs, commas and parentheses are gone. So
// "(2147483648)" is refused as a positive number that is too large, though "-2147483648" is
// accepted. "2147483647.5" fails because its half rounds up to the even 2147483648.
TEST(QorStringsMoneyDates, StrToDollarNamesTheRefusedDigits) {
  const struct {
    const char* text;
    const char* message;
  } cases[] = {
      {"1.2.3", "1.2.3 Invalid Dollar Amount"},
      {"$1-2", "1-2 Invalid Dollar Amount"},
      {"-", "- Invalid Dollar Amount"},
      {"2147483648", "2147483648 Invalid Dollar Amount"},
      {"(2147483648)", "2147483648 Invalid Dollar Amount"},
      {"2147483647.5", "2147483647.5 Invalid Dollar Amount"},
      {"$-2147483648", "-2147483648 Invalid Dollar Amount"},  // its magnitude has no positive int
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    try {
      StrToDollar(c.text);
      // ADD_FAILURE does not leave the test, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const EConvertError& error) {
      EXPECT_STREQ(error.what(), c.message);
    }
  }
}

// Exactly 0 is blank. NullDate prints as a real date, and 0.5, noon on day zero, prints that day.
TEST(QorStringsMoneyDates, FormatDateOrBlank) {
  EXPECT_EQ(FormatDateOrBlank(0), "");
  EXPECT_EQ(FormatDateOrBlank(EncodeDate(2004, 1, 5)), "01/05/2004");
  EXPECT_EQ(FormatDateOrBlank(EncodeDateTime(2004, 12, 25, 18, 0, 0, 0)), "12/25/2004");
  EXPECT_EQ(FormatDateOrBlank(NullDate), "01/01/0100");
  EXPECT_EQ(FormatDateOrBlank(-1), "12/29/1899");
  EXPECT_EQ(FormatDateOrBlank(0.5), "12/30/1899");
}

// Supplies the year expected for texts that name none, in local time; tm_year counts from 1900.
int ThisYear() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// The parts may come in any of the orders shown, separated by blanks, and the month may end in a
// point. A day outside 1 to 31 gives 0, while "30 Feb 2004" passes that range and fails as a
// calendar date with an exception.
TEST(QorStringsMoneyDates, AlphaMonthStrToDate) {
  const struct {
    const char* text;
    TDateTime date;
  } cases[] = {
      {"5 Jan 2004", EncodeDate(2004, 1, 5)},
      {"January 5 2004", EncodeDate(2004, 1, 5)},
      {"2004 Jan 5", EncodeDate(2004, 1, 5)},
      {"  SEPT. 15 2003 ", EncodeDate(2003, 9, 15)},
      {"5 jan 04", EncodeDate(4, 1, 5)},  // a two-digit year is taken literally
      {"Dec 25", EncodeDate(ThisYear(), 12, 25)},
      {"5 jan.", EncodeDate(ThisYear(), 1, 5)},
      {"Jan 5, 2004", 0},
      {"32 Jan 2004", 0},
      {"0 Jan 2004", 0},
      {"15-Mar-2004", 0},
      {"no month here", 0},
      {"", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(AlphaMonthStrToDate(c.text), c.date);
  }
  EXPECT_THROW(AlphaMonthStrToDate("30 Feb 2004"), EConvertError);
  EXPECT_THROW(AlphaMonthStrToDate("Jan 5 abc"), EConvertError);  // an unreadable year is year 0
}

// The argument keeps the whole part and the fraction is returned. Decimals go to a nearby simple
// fraction: 0.3333 gives 1/3, 2.99 moves up to 3 and 0.04 disappears. Text that is not a number
// stays as it is.
TEST(QorStringsMoneyDates, ExtractFraction) {
  const struct {
    const char* text;
    const char* whole;
    const char* fraction;
  } cases[] = {
      {"2.5", "2", "1/2"},
      {"2.99", "3", ""},
      {"0.25", "0", "1/4"},
      {"0.3333", "0", "1/3"},
      {"1.75", "1", "3/4"},
      {"0.1", "0", "1/10"},
      {"5.125", "5", "1/8"},
      {"0.6666", "0", "2/3"},
      {"3.0", "3", ""},
      {"0.04", "0", ""},
      {" 1.5 ", "1", "1/2"},
      {"2", "2", ""},
      {"abc.d", "abc.d", ""},
      {"", "", ""},
      // The sign stays on the whole part, or on the fraction below 1.
      {"-2.5", "-2", "1/2"},
      {"-2.99", "-3", ""},
      {"-0.25", "0", "-1/4"},
      {"-0.04", "0", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    EXPECT_EQ(ExtractFraction(text), c.fraction);
    EXPECT_EQ(text, c.whole);
  }
}

}  // namespace
