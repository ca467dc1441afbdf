/*
 * Checks the tax year label of a legal description, the last year read back from that label, and
 * the date cut from a list line.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parcels/rules/legal_description_texts.h"

namespace {

TEST(LegalDescriptionTexts, TheTaxYearsRunToTheNextDescriptionOrCurrent) {
  struct Case {
    std::vector<int32_t> years;
    int selected;
    int32_t currentYear;
    const char* label;
    int32_t lastYear;
  };
  // A description counts from the year after its own up to the next one's year: 2005 followed by
  // 2008 gives "2006-2008", and a single year is written once. "Current" reads back as the year
  // before the current one, 2024. With nothing selected the label is empty and the year 0.
  const Case cases[] = {
      {{2005}, 0, 2025, "2006-Current", 2024},
      {{2005, 2008}, 0, 2025, "2006-2008", 2008},
      {{2005, 2008}, 1, 2025, "2009-Current", 2024},
      {{2005, 2006}, 0, 2025, "2006", 2006},
      {{2005, 2005}, 0, 2025, "2006", 2006},
      {{2025}, 0, 2025, "2026", 2026},
      {{2005}, -1, 2025, "", 0},
  };
  for (const Case& c : cases) {
    const std::string label = LegalTaxYearsText(c.years, c.selected, c.currentYear);
    EXPECT_EQ(label, c.label) << c.years.front() << " " << c.selected;
    EXPECT_EQ(LegalLastTaxYear(label, c.currentYear), c.lastYear) << label;
  }
  EXPECT_EQ(LegalLineDate("2006 - 03/01/2005"), "03/01/2005");
  EXPECT_EQ(LegalLineDate(""), "");
}

}  // namespace
