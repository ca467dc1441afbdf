/*
 * Checks the small formatting functions behind a parcel's general page, and the date rule that
 * turns a note into a red alert. They take plain values and return text or a flag, so no database
 * or fixture is needed.
 */
#include <gtest/gtest.h>

#include <string>

#include "ground/values/null_values.h"
#include "ground/values/tdatetime.h"
#include "parcels/rules/parcel_general_texts.h"

namespace {

TEST(ParcelGeneralTexts, CodesYearsAndNumbersShowAsTheGeneralPageShowsThem) {
  EXPECT_EQ(CodeThenName("01", 6, "Township"), "01   Township");
  EXPECT_EQ(CodeThenName("ABCDEF", 6, "Wide"), "ABCDEFWide");
  EXPECT_EQ(CodeThenName("33020", 8, "School"), "33020   School");
  // Only the last two digits of the end year are shown. An end year of 0 or NullInteger leaves the
  // start year alone, without a dash.
  EXPECT_EQ(LevyExemptionYears(2005, 2010), "2005-10");
  EXPECT_EQ(LevyExemptionYears(2005, 0), "2005");
  EXPECT_EQ(LevyExemptionYears(2005, NullInteger), "2005");
  EXPECT_EQ(NoteTaxYearText(0), "");
  EXPECT_EQ(NoteTaxYearText(NullInteger), "");
  EXPECT_EQ(NoteTaxYearText(2024), "2024");
  EXPECT_EQ(AcresText(Currency::Parse("1234567.5")), "1,234,567.500");
  EXPECT_EQ(AcresText(Currency::Parse("0.25")), "0.250");
  EXPECT_EQ(MultiplierText(Currency()), "");
  EXPECT_EQ(MultiplierText(Currency::Parse("1.5")), "1.5");
  // A run of line breaks collapses into one space, and a tab becomes a space too; the text is then
  // held to 512 characters.
  EXPECT_EQ(NoteListText("one\r\n\r\ntwo\tthree"), "one two three");
  EXPECT_EQ(NoteListText(std::string(600, 'x')).size(), 512u);
}

TEST(ParcelGeneralTexts, AnAlertNoteIsRedUntilItsAutoExpireDatePasses) {
  const TDateTime today = EncodeDate(2025, 6, 15);
  struct Case {
    const char* alert;
    TDateTime expires;
    bool red;
  } cases[] = {
      {"Y", today, true},
      {"Y", today + 3, true},
      {"Y", today - 1, false},
      {"Y", 0, false},
      {"Y", NullDate, false},
      {"N", today, false},
  };
  // The clock is set to midday, so an expiry date of today still counts although its midnight has
  // passed. Neither 0 nor NullDate ever shows red, even with the flag at "Y".
  for (const Case& c : cases) EXPECT_EQ(NoteShownAsAlert(c.alert, c.expires, today + 0.5), c.red) << c.expires;
}

}  // namespace
