/*
 * Checks, through tables of cases, how a short date format gets a four-digit year and which
 * Windows version numbers count as themed, and that the screen reports a colour depth.
 */
#include <gtest/gtest.h>

#include "support/ui/widgets/qt_test_support.h"
#include "ui/widgets/display_info.h"
#include "ui/widgets/short_date_format.h"

namespace {

TEST(ShortDateFormat, TheYearIsWidenedToFourDigits) {
  const struct {
    const char* format;
    const char* widened;
  } cases[] = {
      {"M/d/yy", "M/d/yyyy"},     {"MM/dd/yyyy", "MM/dd/yyyy"}, {"dd.MM.yy", "dd.MM.yyyy"},
      {"yy-MM-dd", "yyyy-MM-dd"}, {"d/M/y", "d/M/y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.format);
    // A lone pair of y becomes four, wherever it stands; a single y, as in "d/M/y", and a year
    // already of four stay as they are.
    EXPECT_EQ(ChangetoFourCharacterYear(c.format), c.widened);
  }
  EXPECT_EQ(StartupShortDateFormat(), "M/d/yyyy");
}

TEST(DisplayInfo, TheThemedLookStartsAtVersionFiveOne) {
  const struct {
    bool nt;
    int major;
    int minor;
    bool themed;
  } cases[] = {
      {true, 5, 0, false}, {true, 5, 1, true},  {true, 5, 2, true},   {true, 6, 0, false},
      {true, 6, 1, true},  {true, 4, 1, false}, {false, 5, 1, false},
  };
  for (const auto& c : cases) {
    // The trace leaves out nt, the only difference between the two 5.1 rows.
    SCOPED_TRACE(std::to_string(c.major) + "." + std::to_string(c.minor));
    EXPECT_EQ(IsWindowsXPVersion(c.nt, c.major, c.minor), c.themed);
  }
}

TEST(DisplayInfo, TheScreenHasAColourDepth) {
  EXPECT_GT(BitsPerPixel(), 0);
}

}  // namespace
