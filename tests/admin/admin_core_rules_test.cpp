/*
 * Checks, on plain strings, how comma lists are tidied and how the general page's choices become
 * stored codes.
 */
#include <gtest/gtest.h>

#include "admin/core/general_prefs_rules.h"
#include "admin/core/list_text.h"

namespace {

TEST(AdminCoreRulesTest, ListTextSortsWithoutCaseAndKeepsEachItemOnce) {
  const struct {
    const char* items;
    const char* text;
  } cases[] = {
      {"", ""},
      {"Take payments", "Take payments"},
      {"void receipts,Take payments, edit bills", "edit bills, Take payments, void receipts"},
      {"B,b, a,A", "a, B"},
      {",,  x,", "x"},
  };
  // For "B,b, a,A" the first spelling of each letter is kept, and sorting without regard to case
  // then gives "a, B".
  for (const auto& c : cases) EXPECT_EQ(ListText(c.items), c.text) << c.items;
}

TEST(AdminCoreRulesTest, TheGeneralPageStoresTheUnitCodeAndAMethodOrMinusOne) {
  EXPECT_EQ(TaxUnitCodeOfLine("010   Alpha Township"), "010");
  EXPECT_EQ(TaxUnitCodeOfLine(""), "");
  EXPECT_EQ(TaxUnitCodeOfLine("020"), "020");
  EXPECT_EQ(PaymentMethodToStore("12"), 12);
  EXPECT_EQ(PaymentMethodToStore(""), -1);
  EXPECT_EQ(PaymentMethodToStore("12a"), -1);
}

}  // namespace
