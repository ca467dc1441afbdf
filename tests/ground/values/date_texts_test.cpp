/*
 * Checks the conversion between date values and text in month, day, year order. A value counts
 * days from 12/30/1899 and carries the time of day as its fraction. The readers meet bad text in
 * different ways: TryStrToDate returns false, StringtoDate gives 0, StrToDateTime throws, and
 * NormalizeTypedDate hands the text back with a message. Where a reader takes a year as an
 * argument, the tests fix it at 2026, so the results do not depend on the day they run.
 */
#include "ground/values/date_texts.h"

#include <gtest/gtest.h>

#include "ground/values/null_values.h"

namespace {

// Only a lone M or d is doubled: "d.M.yy" becomes "dd.MM.yy", while MMM and the year part stay as
// they are.
TEST(DateTexts, ShortDateFormatWidensSingleLetterParts) {
  const struct {
    const char* format;
    char separator;
    const char* widened;
  } cases[] = {
      {"M/d/yyyy", '/', "MM/dd/yyyy"}, {"MM/dd/yyyy", '/', "MM/dd/yyyy"},   {"d.M.yy", '.', "dd.MM.yy"},
      {"yyyy-M-d", '-', "yyyy-MM-dd"}, {"dd/MMM/yyyy", '/', "dd/MMM/yyyy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    EXPECT_EQ(WidenShortDateFormat(c.format, c.separator), c.widened);
  }
  EXPECT_EQ(QorShortDateFormat(), "MM/dd/yyyy");
}

// Both day 0 and NullDate show as blank. The time appears only when there is a fraction, so
// 38000.0 shows the date alone and 38000.5 adds noon. Before day 0 the fraction still counts
// forward from midnight: -1.25 is the day before, 12/29/1899, at a quarter of a day, 6:00 AM.
TEST(DateTexts, DatesShowBlankForNoValueAndUsOrderOtherwise) {
  const struct {
    TDateTime value;
    const char* date;
    const char* dateAndTime;
  } cases[] = {
      {0.0, "", ""},
      {NullDate, "", ""},
      {38000.0, "01/14/2004", "01/14/2004"},
      {38000.5, "01/14/2004", "01/14/2004 12:00:00 PM"},
      {EncodeDateTime(2004, 1, 14, 15, 4, 5, 0), "01/14/2004", "01/14/2004 3:04:05 PM"},
      {EncodeDateTime(2004, 12, 31, 0, 30, 0, 0), "12/31/2004", "12/31/2004 12:30:00 AM"},
      {EncodeDate(1, 1, 1), "01/01/0001", "01/01/0001"},
      {-1.25, "12/29/1899", "12/29/1899 6:00:00 AM"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(DateToString(c.value), c.date);
    EXPECT_EQ(DateandTimeToString(c.value), c.dateAndTime);
  }
  // DateTimeToStr does not treat 0 as blank, unlike the two functions above.
  EXPECT_EQ(DateTimeToStr(0.0), "12/30/1899");
}

// A year of two digits falls in the hundred years that start 50 before the given year: for 2026
// that is 1976 to 2075, so 75 gives 2075 and 76 gives 1976. A missing year is the given year
// itself.
TEST(DateTexts, TryStrToDateReadsMonthDayYear) {
  const struct {
    const char* text;
    int year, month, day;  // year 0: not a date
  } cases[] = {
      {"01/14/2004", 2004, 1, 14},
      {"1/5/2004", 2004, 1, 5},
      {" 1 / 5 / 2004 ", 2004, 1, 5},
      {"2/29/2004", 2004, 2, 29},
      {"1/5/04", 2004, 1, 5},
      {"1/5/75", 2075, 1, 5},
      {"1/5/76", 1976, 1, 5},
      {"1/5", 2026, 1, 5},
      {"2/29/2003", 0, 0, 0},
      {"13/1/2004", 0, 0, 0},
      {"14/01/2004 x", 0, 0, 0},
      {"2004-01-14", 0, 0, 0},
      {"", 0, 0, 0},
      {"abc", 0, 0, 0},
      {"1/5/20041", 0, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    TDateTime result = -1;
    const bool valid = TryStrToDate(c.text, 2026, result);
    EXPECT_EQ(valid, c.year != 0);
    if (valid) {
      EXPECT_EQ(result, EncodeDate(c.year, c.month, c.day));
    }
  }
}

// The 0 for invalid text is the same value that DateToString shows as blank, so a caller cannot
// tell a bad entry from an empty one by this result.
TEST(DateTexts, StringtoDateGivesZeroForInvalidText) {
  EXPECT_EQ(StringtoDate("01/14/2004"), 38000.0);
  EXPECT_EQ(StringtoDate(""), 0.0);
  EXPECT_EQ(StringtoDate("02/30/2004"), 0.0);
}

// The time needs at least hours and minutes, so a bare "3" is refused. With AM or PM the hour must
// fit a 12-hour clock: 12:30 am is 0:30, and 13:00 PM is an error. Empty text throws here too.
TEST(DateTexts, StrToDateTimeReadsAnOptionalTime) {
  EXPECT_EQ(StrToDateTime("01/14/2004"), 38000.0);
  EXPECT_EQ(StrToDateTime("01/14/2004 3:04:05 PM"), EncodeDateTime(2004, 1, 14, 15, 4, 5, 0));
  EXPECT_EQ(StrToDateTime("01/14/2004 12:30 am"), EncodeDateTime(2004, 1, 14, 0, 30, 0, 0));
  EXPECT_EQ(StrToDateTime("01/14/2004 23:59:59"), EncodeDateTime(2004, 1, 14, 23, 59, 59, 0));
  for (const char* text : {"", "01/14/2004 25:00", "01/14/2004 13:00 PM", "01/14/2004 3", "x"}) {
    SCOPED_TRACE(text);
    EXPECT_THROW(StrToDateTime(text), EConvertError);
  }
}

}  // namespace

// Numeric entries may leave out the year, but one with a month name may not: " 1/5 " becomes
// 01/05/2026 and "Jan 5" is refused. Without separators only eight digits are read, so "01152027"
// is a date and "010507" is not.
TEST(DateTexts, TypedDatesTakeLooseSeparatorsAndMonthNames) {
  const struct {
    const char* text;
    const char* shown;  // "": refused
  } cases[] = {
      {"1.5.07", "01/05/2007"},
      {"1-5-07", "01/05/2007"},
      {"1/5/2007", "01/05/2007"},
      {"01 05 07", "01/05/2007"},
      {"1*5*07", "01/05/2007"},
      {"1+5+07", "01/05/2007"},
      {" 1/5 ", "01/05/2026"},
      {"jan 5 07", "01/05/2007"},
      {"5-Jan-2007", "01/05/2007"},
      {"January 5, 2007", "01/05/2007"},
      {"2007 jan 5", "01/05/2007"},
      {"Sept 30 7", "09/30/2007"},
      // Month names take the window of numeric years.
      {"Jan 5 99", "01/05/1999"},
      {"1/5/99", "01/05/1999"},
      {"25 DEC 05", "12/25/2005"},
      {"Jan 5 75", "01/05/2075"},
      {"Jan 5", ""},
      {"13/45/07", ""},
      {"010507", ""},
      // Eight digits: what the date mask 99/99/9999 takes.
      {"01152027", "01/15/2027"},
      {" 12312099 ", "12/31/2099"},
      {"13152027", ""},
      {"02302027", ""},
      {"0115202", ""},
      {"FEB 30 2006", ""},
      {"Jan 45 2007", ""},
      {"abc", ""},
      // Day 0 is no date, the day before it the blank date; years stay in the 1900s and 2000s.
      {"01/01/1900", "01/01/1900"},
      {"12/31/2099", "12/31/2099"},
      {"12/31/1899", ""},
      {"12/30/1899", ""},
      {"12/29/1899", ""},
      {"01/01/1899", ""},
      {"01/01/0001", ""},
      {"01/01/2100", ""},
      {"12/31/9999", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::string output, message;
    const bool valid = NormalizeTypedDate(c.text, 2026, output, message);
    EXPECT_EQ(valid, *c.shown != '\0');
    if (valid) {
      EXPECT_EQ(output, c.shown);
      EXPECT_EQ(message, "");
    } else {
      // A refused entry comes back as typed, so the caller can show it again beside the message.
      EXPECT_EQ(output, c.text);
      EXPECT_EQ(message, InvalidTypedDateMessage(c.text));
    }
  }
  EXPECT_EQ(InvalidTypedDateMessage("Jan 5"),
            "Jan 5 is not a valid date.  Please enter a valid date in mm/dd/yy, mm.dd.yy, mm-dd-yy, mm/dd, mm.dd, "
            "mm-dd, m.d, m/d or m-d format.");
  // A real date out of the typed range is told by the range, in words.
  for (const char* text : {"12/31/1899", "01/01/0001", "01/01/2100", "12/31/9999", "5-Jan-2100"})
    EXPECT_EQ(InvalidTypedDateMessage(text),
              std::string(text) + " is out of range: enter a date from 01/01/1900 to 12/31/2099.");
}
