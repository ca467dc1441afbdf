/*
 * Checks what a single row does by itself and towards its collection: its sync key, its read-only
 * state, its questions, comparison, assignment and change reports. The number row from the test
 * helpers stands in for a real model. Sync keys come from one sequence shared by all rows, so
 * tests compare keys with an earlier one and do not expect fixed values.
 */
#include <gtest/gtest.h>

#include <limits>
#include <stdexcept>

#include "foundation/services/model/sync_key_generator.h"
#include "test_rows.h"

namespace {

TEST(SyncKeys, CountDownFromMinusOneAndOverflow) {
  TSyncKeyIDGenerator generator;
  EXPECT_EQ(generator.NextId(), -1);
  EXPECT_EQ(generator.NextId(), -2);
  // Starting one above the smallest 32-bit value leaves room for exactly one more key. The next
  // call must throw, as wrapping round would give positive keys.
  TSyncKeyIDGenerator nearEnd(std::numeric_limits<int32_t>::min() + 1);
  EXPECT_EQ(nearEnd.NextId(), std::numeric_limits<int32_t>::min());
  EXPECT_THROW(nearEnd.NextId(), std::overflow_error);
}

TEST(SyncKeys, EveryRowTakesTheNextKeyWhicheverCollection) {
  TCustomModels first(NumberRows()), second(NumberRows());
  TNumberRow loose;
  // Even a row outside any collection uses up a key. The differences of 1, 2 and 3 below hold only
  // because no other row is made in between.
  const int32_t start = loose.SyncKeyId;
  EXPECT_LT(start, 0);
  EXPECT_EQ(first.Add()->SyncKeyId, start - 1);
  EXPECT_EQ(second.Add()->SyncKeyId, start - 2);
  EXPECT_EQ(first.Insert(0)->SyncKeyId, start - 3);
}

TEST(CustomModel, ANewRowIsEditableAndUnlinked) {
  TNumberRow row;
  EXPECT_EQ(row.TwinItemID, -1);
  EXPECT_FALSE(row.GetModelReadOnly());
  EXPECT_TRUE(row.GetReadOnlyProps().empty());
  EXPECT_EQ(row.Collection(), nullptr);
  EXPECT_EQ(row.ID(), -1);
  row.SetModelReadOnly(true);
  EXPECT_TRUE(row.GetModelReadOnly());
}

TEST(CustomModel, ReadOnlyPropertiesKeepOneLineWithTheLatestReason) {
  TNumberRow row;
  // Property names are compared without regard to case, so the second call replaces the reason and
  // adds no second line.
  row.SetPropState("Taxyear", false, "Bills exist");
  row.SetPropState("TAXYEAR", false, "Period is closed");
  ASSERT_EQ(row.GetReadOnlyProps().size(), 1u);
  EXPECT_EQ(row.GetReadOnlyProps()[0].Reason, "Period is closed");
  std::string reason;
  EXPECT_TRUE(row.IsPropReadOnly("taxyear", reason));
  EXPECT_EQ(reason, "Period is closed");

  // Without a reason an existing line keeps its reason.
  row.SetPropState("taxYear", false);
  EXPECT_TRUE(row.IsPropReadOnly("Taxyear", reason));
  EXPECT_EQ(reason, "Period is closed");
  // A property listed without a reason has an empty one.
  row.SetPropState("Parcelnbr", false);
  EXPECT_TRUE(row.IsPropReadOnly("PARCELNBR", reason));
  EXPECT_EQ(reason, "");

  // Making an unlisted property editable changes nothing; a listed one goes.
  row.SetPropState("Owner", true);
  // The two lines are Taxyear and Parcelnbr; Owner was never listed.
  EXPECT_EQ(row.GetReadOnlyProps().size(), 2u);
  row.SetPropState("TAXYEAR", true, "ignored");
  EXPECT_FALSE(row.IsPropReadOnly("Taxyear"));
  EXPECT_EQ(row.GetReadOnlyProps().size(), 1u);

  std::string untouched = "as before";
  // For an editable property the caller's text is left as it was, so the answer has to be checked
  // before the reason is used.
  EXPECT_FALSE(row.IsPropReadOnly("Taxyear", untouched));
  EXPECT_EQ(untouched, "as before");
}

TEST(CustomModel, AsksItsOwnerOrAnswersZero) {
  TNumberRow row;
  // Without a handler the answer is 0, so callers must be ready for it.
  EXPECT_EQ(row.DoAskQuestion("Continue?"), 0);
  std::string asked;
  row.OnAskQuestion = [&](TCustomModel& sender, const std::string& question, int& answer) {
    EXPECT_EQ(&sender, &row);
    asked = question;
    answer = 7;
  };
  EXPECT_EQ(row.DoAskQuestion("Continue?"), 7);
  EXPECT_EQ(asked, "Continue?");
}

TEST(CustomModel, EqualsOnlyRowsOfTheSameClass) {
  class TOtherRow : public TNumberRow {};
  TNumberRow a, b;
  TOtherRow c;
  // The qualified call passes by the number row's own comparison and reaches the base one, which
  // refuses a derived class even when it adds nothing.
  EXPECT_TRUE(a.TCustomModel::Equals(b));
  EXPECT_FALSE(a.TCustomModel::Equals(c));
}

TEST(CustomModel, AssignSharesTheStateOfItsOwnClass) {
  TNumberRow source, target;
  source.SetNumber(5);
  target.Assign(source);
  EXPECT_TRUE(target.SharesStateWith(source));
  // The sync key goes along with the shared state here, and a number set through the target is
  // then read through the source.
  EXPECT_EQ(target.SyncKeyId, source.SyncKeyId);
  target.SetNumber(6);
  EXPECT_EQ(source.GetNumber(), 6);
}

TEST(CustomModel, ReportsChangesToItsCollectionOnly) {
  TNumberRow loose;
  loose.SetNumber(3);  // no collection: nothing to tell

  TCustomModels rows(NumberRows());
  std::vector<TCustomModel*> changed;
  rows.OnChangeItem = [&](TCustomModels& sender, TCustomModel* item) {
    EXPECT_EQ(&sender, &rows);
    changed.push_back(item);
  };
  // The comma expression adds the row first and then gives index 0, so the row exists when
  // NumberAt looks for it.
  TNumberRow& row = NumberAt(rows, (rows.Add(), 0));
  row.SetNumber(4);
  // Setting the value it already has reports nothing, which leaves one entry in the list.
  row.SetNumber(4);  // no real change
  EXPECT_EQ(changed, std::vector<TCustomModel*>{&row});
}

}  // namespace
