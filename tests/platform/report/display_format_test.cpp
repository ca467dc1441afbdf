/*
 * Checks the text a report prints for numbers, dates, switched field texts and check boxes. The
 * number and date tables are run through UnderBothLocales, which repeats the same expectations
 * under a locale with a decimal comma. The switch and check box tables work on text alone and run
 * once.
 */
#include <gtest/gtest.h>

#include "ground/values/null_values.h"
#include "ground/values/regional_formats.h"
#include "platform/report/display_format.h"
#include "support/locale/comma_decimal_locale.h"

namespace {

using report::Value;

// Amounts are given as text, so that 0.135 is not first written as a binary floating point
// literal.
Currency Money(const char* text) {
  return Currency::Parse(text);
}

// Runs the body under the C locale and again under a locale that writes a
// decimal comma: printed output must not change.
template <typename Body>
void UnderBothLocales(Body body) {
  body();
  const TCommaDecimalLocale comma;
  // Without the locale the second run would only repeat the first, so its absence is a failure.
  ASSERT_TRUE(comma.Active()) << comma.Problem();
  body();
}

TEST(DisplayFormat, Numbers) {
  // A pattern holds up to three sections, for positive, negative and zero. The section follows the
  // rounded amount: -0.001 is zero at two places and prints nil. With no negative section a minus
  // sign is put in front. Halves go to the even digit, so 0.125 gives 0.12 and 0.135 gives 0.14.
  // The longest amount is the largest a 64-bit count of ten-thousandths can hold.
  struct Case {
    Value value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {Value::Money(Money("1234.5")), "$#,0.00;($#,0.00)", "$1,234.50"},
      {Value::Money(Money("-1234.5")), "$#,0.00;($#,0.00)", "($1,234.50)"},
      {Value::Money(Money("0")), "$#,0.00;($#,0.00)", "$0.00"},
      {Value::Money(Money("0")), "#,0.00;(#,0.00);'nil'", "nil"},
      {Value::Money(Money("-0.001")), "#,0.00;(#,0.00);'nil'", "nil"},
      {Value::Money(Money("-5")), "#,0.00", "-5.00"},
      {Value::Money(Money("0.125")), "$0.00", "$0.12"},
      {Value::Money(Money("0.135")), "$0.00", "$0.14"},
      {Value::Money(Money("12.5")), "0.####", "12.5"},
      {Value::Money(Money("0.05")), "#.00", ".05"},
      {Value::Money(Money("922337203685477.5807")), "#,0.0000", "922,337,203,685,477.5807"},
      {Value::Integer(1234567), "#,0", "1,234,567"},
      {Value::Integer(7), "000", "007"},
      {Value::Integer(1234), "'Total: '#,0", "Total: 1,234"},
      {Value::Float(2.5), "0.0", "2.5"},
      {Value::Float(-1234.5678), "#,0.00", "-1,234.57"},
  };
  UnderBothLocales([&] {
    for (const Case& c : cases) {
      EXPECT_EQ(report::FormatNumber(c.value, c.pattern), c.text) << c.pattern << " " << report::DescribeValue(c.value);
    }
    // Defaults, and money printed as the screens print it.
    EXPECT_EQ(report::FormatValue(Value::Money(Money("3.1459"))), "3.15");
    EXPECT_EQ(report::FormatValue(Value::Float(0.1)), "0.1");
    EXPECT_EQ(report::FormatValue(Value()), "");
    // These amounts, several of them halfway between two cents and of both signs, are compared
    // with FormatCurrencyText itself, so a change of rounding in one of the two shows up here.
    for (const char* m : {"0.125", "-0.125", "2.675", "1234567.895", "-0.005"}) {
      EXPECT_EQ(report::FormatValue(Value::Money(Money(m)), "$#,0.00;($#,0.00)"), FormatCurrencyText(Money(m), 2)) << m;
    }
  });
}

TEST(DisplayFormat, Dates) {
  TDateTime afternoon = EncodeDateTime(2024, 3, 5, 14, 7, 9, 0);
  TDateTime midnight = EncodeDate(2024, 12, 25);
  // mm means the month, but minutes once it follows an hour: mm/dd gives 03/05 and h:mm gives
  // 2:07. An am/pm mark selects the twelve-hour clock, prints in the pattern's own case, and turns
  // midnight into 12:00.
  struct Case {
    TDateTime value;
    const char* pattern;
    const char* text;
  } cases[] = {
      {afternoon, "mmmm d, yyyy h:nn am/pm", "March 5, 2024 2:07 pm"},
      {afternoon, "mm/dd/yyyy", "03/05/2024"},
      {afternoon, "dddd, mmm d yy", "Tuesday, Mar 5 24"},
      {afternoon, "hh:mm:ss", "14:07:09"},
      {afternoon, "h:mm AM/PM", "2:07 PM"},
      {midnight, "h:nn am/pm m/d", "12:00 am 12/25"},
      {NullDate, "mm/dd/yyyy", "01/01/0100"},
  };
  UnderBothLocales([&] {
    for (const Case& c : cases) EXPECT_EQ(report::FormatDateTime(c.value, c.pattern), c.text) << c.pattern;
    // Without a pattern a date prints without its time of day.
    EXPECT_EQ(report::FormatValue(Value::Date(afternoon)), "03/05/2024");
  });
}

TEST(DisplayFormat, FieldTextSwitches) {
  report::TextSwitches underscore;
  underscore.switchToUnderscore = true;
  report::TextSwitches upperNA;
  upperNA.upperCase = true;
  upperNA.switchNAtoBlank = true;
  report::TextSwitches bothCases;
  bothCases.upperCase = bothCases.lowerCase = true;
  report::TextSwitches dateOld;
  dateOld.switchDateOld = true;
  report::TextSwitches dateDao;
  dateDao.switchDateDao = true;
  // The tag is the number of underscores, and 30 are used when it is zero or negative. Empty text,
  // text without a number and zero amounts are replaced, while (-1) stays. With both case switches
  // set, lower case wins. The old date switch blanks 12/30/1899 and text that is no date; the
  // other date switch blanks 01/01/0100.
  struct Case {
    const char* text;
    report::TextSwitches switches;
    int tag;
    std::string shown;
  } cases[] = {
      {"$0.00", underscore, 12, std::string(12, '_')},
      {"", underscore, 12, std::string(12, '_')},
      {"abc", underscore, 12, std::string(12, '_')},
      {"$(0.00)", underscore, 12, std::string(12, '_')},
      {"$1.00", underscore, 12, "$1.00"},
      {"(-1)", underscore, 12, "(-1)"},
      {"0", underscore, 0, std::string(30, '_')},
      {"0", underscore, -4, std::string(30, '_')},
      {"n/a", upperNA, 0, ""},
      {"n/b", upperNA, 0, "N/B"},
      {"MiXed", bothCases, 0, "mixed"},
      {"12/30/1899", dateOld, 0, ""},
      {"not a date", dateOld, 0, ""},
      {"01/05/2004", dateOld, 0, "01/05/2004"},
      {"01/01/0100", dateDao, 0, ""},
      {"01/05/2004", dateDao, 0, "01/05/2004"},
  };
  for (const Case& c : cases) EXPECT_EQ(report::ApplyTextSwitches(c.text, c.switches, c.tag), c.shown) << c.text;
}

TEST(DisplayFormat, CheckBoxTexts) {
  for (const char* yes : {"y", "T", "true", "TRUE"}) EXPECT_TRUE(report::IsCheckedText(yes)) << yes;
  // Only y, t and true count, in either case; YES and 1 do not.
  for (const char* no : {"YES", "F", "", "1"}) EXPECT_FALSE(report::IsCheckedText(no)) << no;
}

}  // namespace
