/*
 * Checks the order of the eight load steps, numbered 0 to 7, and the caption, label and page of a
 * step. Moving past either end stays on the end step, and the way back depends on whether the
 * parse had errors.
 */
#include "importexport/rules/taxroll/load_steps.h"

#include <gtest/gtest.h>

namespace {

TEST(LoadSteps, NextAndBackLeadWhereTheClerkExpects) {
  struct Case {
    int step;
    int direction;
    bool parseHadErrors;
    int expected;
  };
  const Case cases[] = {
      {0, -1, false, 0}, {0, +1, false, 1}, {7, +1, false, 7},  // within the steps
      {3, -1, false, 1}, {3, -1, true, 2},                      // the findings page only after errors
      {2, -1, true, 1},  {4, -1, false, 0}, {5, -1, true, 0},   // back from the configuration starts over
      {6, -1, false, 0}, {6, +1, false, 7},
  };
  for (const Case& c : cases)
    EXPECT_EQ(LoadStepAfter(c.step, c.direction, c.parseHadErrors), c.expected)
        << c.step << (c.direction > 0 ? " next" : " back") << (c.parseHadErrors ? " after errors" : "");
}

TEST(LoadSteps, CaptionAndPageOfEachStep) {
  EXPECT_EQ(LoadStepCaption(0), "County Import - Setup");
  EXPECT_EQ(LoadStepCaption(7), "County Import - Import Complete; Errors and Warnings to Note:");
  // Steps count from 0 but the label counts from 1.
  EXPECT_EQ(LoadStepLabel(0), "Step 1 of 8");
  EXPECT_EQ(LoadStepLabel(7), "Step 8 of 8");
  // Several steps share the warnings page. The array needs one entry for each step up to
  // LastLoadStep, or the loop below would read past its end.
  const TLoadPage pages[] = {TLoadPage::Setup,    TLoadPage::Files,    TLoadPage::Warnings, TLoadPage::Preview,
                             TLoadPage::Warnings, TLoadPage::Warnings, TLoadPage::Warnings, TLoadPage::Warnings};
  for (int step = 0; step <= LastLoadStep; ++step) EXPECT_EQ(LoadStepPage(step), pages[step]) << step;
}

}  // namespace
