/*
 * Checks three report helpers at their edges: the cut of a long id list, the payoff dates across
 * month and year ends, and the tentative-cycle question where it must answer without a database.
 */
#include <gtest/gtest.h>

#include "reportframework/rules/report_utils.h"

namespace {

std::string IdList(int count) {
  std::string text;
  for (int id = 1; id <= count; ++id) text += std::to_string(id) + (id < count ? "/" : "");
  return text;
}

TEST(ReportUtils, TaxIdListsAreCutToFiftyIds) {
  std::string fifty = IdList(50);
  ChopTaxIDList(fifty);
  EXPECT_EQ(fifty, IdList(50)) << "unchanged";
  // The cut falls behind the separator of the fiftieth id, so the shortened list ends in a slash
  // while a list of exactly fifty does not.
  std::string more = IdList(51);
  ChopTaxIDList(more);
  EXPECT_EQ(more, IdList(50) + "/");
}

TEST(ReportUtils, PayoffDatesAreTheBaseThenTheFirstOfTheNextTwoMonths) {
  struct Case {
    const char* base;
    const char* dates[3];
  } cases[] = {
      {"01/31/2024", {"01/31/2024", "02/01/2024", "03/01/2024"}},
      {"12/15/2024", {"12/15/2024", "01/01/2025", "02/01/2025"}},
      {"11/01/2024", {"11/01/2024", "12/01/2024", "01/01/2025"}},
  };
  // The later dates are firsts of a month, so 01/31/2024 gives 02/01/2024 without ever forming a
  // February 31.
  for (const Case& c : cases) {
    std::string d1, d2, d3;
    GetPayoffDateInitialStates(d1, d2, d3, std::string(c.base));
    EXPECT_EQ(d1, c.dates[0]) << c.base;
    EXPECT_EQ(d2, c.dates[1]) << c.base;
    EXPECT_EQ(d3, c.dates[2]) << c.base;
  }
}

TEST(ReportUtils, YearZeroIsNeverTentativeAndIsNotLookedUp) {
  // No database is open: a look-up would fail.
  EXPECT_FALSE(AnyUnitsInTenativeCycle(0, TStringList{"01", "02"}));
  EXPECT_FALSE(AnyUnitsInTenativeCycle(-1, TStringList{"01"}));
  EXPECT_FALSE(AnyUnitsInTenativeCycle(2024, TStringList{}));
}

}  // namespace
