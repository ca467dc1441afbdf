// The business rows of the change reasons, fee items and discounts: their
// flags, choices and display texts over the stored columns.
#include <gtest/gtest.h>

#include "admin/rules/code_table_rows.h"
#include "support/taxrules/rules/tax_rules_fixture.h"

namespace {

// Sets a stored column or a typed property on a row object and checks what the other one then
// reads, so the mapping between the two is held from both sides. Most tests need only a row in
// memory; the flag tables feed one shared template that runs the same round trip for fee items and
// change reasons. The last test uses the database fixture, because whether a fee item may be
// deleted depends on committed bill rows. Within a test, steps often reuse one row object, so
// their order matters.
TEST(CodeTableRowsTest, FlagsReadYOrYesAndWriteYOrN) {
  TTblWgFeeItem fee;
  fee.SetInherentyn("Y");
  EXPECT_TRUE(fee.GetInherentBool());
  fee.SetInherentBool(false);
  EXPECT_EQ(fee.GetInherentyn(), "N");
  TTblPVChangeReason reason;
  reason.SetInherentyn("y");
  EXPECT_TRUE(reason.GetInherent());
  EXPECT_EQ(reason.GetEditAllowedMsg(), "For application control use only - cannot be edited or deleted");
  reason.SetOfficial(true);
  EXPECT_EQ(reason.GetOfficialyn(), "Y");
  // Two properties share this column with opposite senses: "Y" reads as manually true and
  // all-bills-at-pay false, and setting all-bills-at-pay to true therefore stores "N".
  fee.SetCanbeusedinbatchyn("Y");
  EXPECT_TRUE(fee.GetManuallyBool());
  EXPECT_FALSE(fee.GetAllBillsAtPayBool());
  fee.SetAllBillsAtPayBool(true);
  EXPECT_EQ(fee.GetCanbeusedinbatchyn(), "N");
}

// A Y/N flag property of a row class over the column it stands for.
template <class TRow, class TBase>
struct RowFlag {
  const char* name;
  bool (TRow::*get)() const;
  void (TRow::*set)(bool);
  // Points to a getter of the base class, while get and set belong to the row class; applying all
  // three to one TRow object requires TRow to derive from TBase.
  std::string (TBase::*column)() const;
};

// Each flag, set true with every other false, writes "Y" to its own column
// and "N" stays in all the others; set false again it reads false.
template <class TRow, class TBase, size_t N>
void ExpectEachFlagWritesItsOwnColumn(const RowFlag<TRow, TBase> (&flags)[N]) {
  for (const auto& flag : flags) {
    SCOPED_TRACE(flag.name);
    // A new row for each flag, so nothing written in an earlier round can hide a setter that
    // misses its column.
    TRow row;
    // Writes an explicit "N" through each setter first, so the later comparison does not depend on
    // what a new row holds in its columns.
    for (const auto& other : flags) (row.*other.set)(false);
    (row.*flag.set)(true);
    EXPECT_TRUE((row.*flag.get)());
    // Comparing addresses tells the flag under test from the others, which works because both
    // loops take references into the same array. With the eight fee flags this makes 64 column
    // checks, eight of them expecting "Y".
    for (const auto& other : flags) EXPECT_EQ((row.*other.column)(), &other == &flag ? "Y" : "N") << other.name;
    (row.*flag.set)(false);
    EXPECT_FALSE((row.*flag.get)());
  }
}

TEST(CodeTableRowsTest, EachFlagReadsAndWritesItsOwnColumn) {
  using FeeFlag = RowFlag<TTblWgFeeItem, TCustomWgfeeitem>;
  // AllBillsAtPayBool has no entry: it shares the column of ManuallyBool and stores "N" for true,
  // so it would fail the one-column-per-flag check. The array size is deduced, so a new flag needs
  // only its own entry here.
  const FeeFlag feeFlags[] = {
      {"ManuallyBool", &TTblWgFeeItem::GetManuallyBool, &TTblWgFeeItem::SetManuallyBool,
       &TCustomWgfeeitem::GetCanbeusedinbatchyn},
      {"OnlyIfForecloserBool", &TTblWgFeeItem::GetOnlyIfForecloserBool, &TTblWgFeeItem::SetOnlyIfForecloserBool,
       &TCustomWgfeeitem::GetOnlyifforeclosureyn},
      {"OnlyifforfeitureBool", &TTblWgFeeItem::GetOnlyifforfeitureBool, &TTblWgFeeItem::SetOnlyifforfeitureBool,
       &TCustomWgfeeitem::GetOnlyifforfeitureyn},
      {"IncludeinterestincalcBool", &TTblWgFeeItem::GetIncludeinterestincalcBool,
       &TTblWgFeeItem::SetIncludeinterestincalcBool, &TCustomWgfeeitem::GetIncludeinterestincalcyn},
      {"InherentBool", &TTblWgFeeItem::GetInherentBool, &TTblWgFeeItem::SetInherentBool,
       &TCustomWgfeeitem::GetInherentyn},
      {"OnlyOncePerTaxBillBool", &TTblWgFeeItem::GetOnlyOncePerTaxBillBool, &TTblWgFeeItem::SetOnlyOncePerTaxBillBool,
       &TCustomWgfeeitem::GetOnceperbillyn},
      {"OnlyIfDelinquentBool", &TTblWgFeeItem::GetOnlyIfDelinquentBool, &TTblWgFeeItem::SetOnlyIfDelinquentBool,
       &TCustomWgfeeitem::GetIncludedelinqyn},
      {"IncludeBankruptcyBool", &TTblWgFeeItem::GetIncludeBankruptcyBool, &TTblWgFeeItem::SetIncludeBankruptcyBool,
       &TCustomWgfeeitem::GetIncludebankruptyn},
  };
  ExpectEachFlagWritesItsOwnColumn(feeFlags);
  using ReasonFlag = RowFlag<TTblPVChangeReason, TCustomPvchangereason>;
  const ReasonFlag reasonFlags[] = {
      {"Uninitialized", &TTblPVChangeReason::GetUninitialized, &TTblPVChangeReason::SetUninitialized,
       &TCustomPvchangereason::GetUninitializedyn},
      {"Initialized", &TTblPVChangeReason::GetInitialized, &TTblPVChangeReason::SetInitialized,
       &TCustomPvchangereason::GetInitializedyn},
      {"Official", &TTblPVChangeReason::GetOfficial, &TTblPVChangeReason::SetOfficial,
       &TCustomPvchangereason::GetOfficialyn},
  };
  ExpectEachFlagWritesItsOwnColumn(reasonFlags);

  // The Y/N flags read "yes" in any case; ManuallyBool reads "Y" only.
  TTblWgFeeItem fee;
  fee.SetOnlyifforeclosureyn("yes");
  fee.SetOnceperbillyn("Yes");
  fee.SetIncludebankruptyn("n");
  fee.SetCanbeusedinbatchyn("yes");
  EXPECT_TRUE(fee.GetOnlyIfForecloserBool());
  EXPECT_TRUE(fee.GetOnlyOncePerTaxBillBool());
  EXPECT_FALSE(fee.GetIncludeBankruptcyBool());
  EXPECT_FALSE(fee.GetManuallyBool());
  TTblPVChangeReason reason;
  reason.SetUninitializedyn("YES");
  EXPECT_TRUE(reason.GetUninitialized());
}

TEST(CodeTableRowsTest, HowAppliedIsOneChoiceThatFalseNeverClears) {
  TTblWgFeeItem fee;
  // The how-applied properties share this one code column: "FR", "PM" or "PT". Setting one to true
  // replaces the code, which makes the previous choice read false without a separate clearing
  // step.
  fee.SetHowapplied("FR");
  fee.SetFlatRateBool(false);
  EXPECT_EQ(fee.GetHowapplied(), "FR");
  fee.SetPercentPermonthBool(true);
  EXPECT_EQ(fee.GetHowapplied(), "PM");
  EXPECT_FALSE(fee.GetFlatRateBool());
  EXPECT_TRUE(fee.GetPercentPermonthBool());
  fee.SetPercentOfTotalBool(true);
  EXPECT_EQ(fee.GetHowapplied(), "PT");
  EXPECT_TRUE(fee.GetPercentOfTotalBool());
  EXPECT_FALSE(fee.GetPercentPermonthBool());
  // False is tried both on the current choice and on one not chosen; "PT" must survive both.
  fee.SetPercentOfTotalBool(false);
  fee.SetPercentPermonthBool(false);
  EXPECT_EQ(fee.GetHowapplied(), "PT");
}

TEST(CodeTableRowsTest, TheSpecificTaxYearAndTheEffectiveDay) {
  TTblWgFeeItem fee;
  // A year that is not a number reads as 0, yet the row still counts as having a specific year, so
  // the flag cannot be derived from the integer being nonzero.
  fee.SetSpecifictaxyear("20A1");
  EXPECT_EQ(fee.GetSpecificTaxYearInt(), 0);
  EXPECT_TRUE(fee.GetSpecificYearBool());
  fee.SetSpecificTaxYearInt(2024);
  EXPECT_EQ(fee.GetSpecifictaxyear(), "2024");
  // Turning the flag off erases the stored year, here "2024".
  fee.SetSpecificYearBool(false);
  EXPECT_EQ(fee.GetSpecifictaxyear(), "");
  fee.SetEffectivemmdd("1231");
  EXPECT_EQ(fee.GetEffectiveMMDDStr(), "12/31");
  const struct {
    const char* typed;
    const char* stored;
  } days[] = {{"12/31", "1231"}, {" 12/31", "1231"}, {"   ", ""}};
  for (const auto& day : days) {
    fee.SetEffectiveMMDDStr(day.typed);
    EXPECT_EQ(fee.GetEffectivemmdd(), day.stored) << "'" << day.typed << "'";
  }
  EXPECT_EQ(fee.GetEffectiveMMDDStr(), "");
}

TEST(CodeTableRowsTest, TheDiscountRateReadsInTheUSForm) {
  TTblTaxesDiscount discount;
  discount.SetDiscountrate(Currency::FromParts(0, 500));
  EXPECT_EQ(discount.GetDiscountRateStr(), "0.05");
  // Two decimals, no thousands separator.
  const std::pair<int64_t, const char*> rates[] = {{12345000, "1234.50"}, {0, "0.00"}, {-2500, "-0.25"}};
  for (const auto& [raw, text] : rates) {
    discount.SetDiscountrate(Currency::FromRaw(raw));
    EXPECT_EQ(discount.GetDiscountRateStr(), text) << raw;
  }
}

class CodeTableRowsDatabaseTest : public TaxRulesDatabaseTest {};

TEST_F(CodeTableRowsDatabaseTest, AFeeItemNamedByABillFeeCannotBeDeleted) {
  TTblWgFeeItem fee;
  fee.SetWgfeeitemid(7);
  // Only the id is set on this row, and no bill fee names item 7 yet, so deletion is allowed.
  EXPECT_TRUE(fee.GetFeeCodeCanBeDeleted());
  Commit(
      "execute block as begin "
      "insert into WGFEEITEMS (WGFEEITEMID, DESCRIPTION, DEFAULTAMOUNT, COMMENTS, FEECODE, HOWAPPLIED, "
      "SPECIFICTAXYEAR, EFFECTIVEMMDD, GLACCOUNTNBR) values (7, 'Fee', 5, '', 'F', 'FR', '', '', ''); "
      "insert into WGTAXBILLS (DELINQUENTID, PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, "
      "PROPERTYCLASS) values (1, '12-345-1', 2024, '2025-03-01', 0, '', '201'); "
      "insert into WGTAXBILLFEES (RECORDID, DELINQUENTID, WGFEEITEMID, EFFECTIVEDATE, LASTEDITDATE, LASTEDITUSER) "
      "values (1, 1, 7, '2025-03-01', '2025-03-01', 'X'); end");
  // The same row object is asked again without being reloaded, so the answer has to follow the
  // committed WGTAXBILLFEES row and not a result kept from the first call.
  EXPECT_FALSE(fee.GetFeeCodeCanBeDeleted());
}

}  // namespace
