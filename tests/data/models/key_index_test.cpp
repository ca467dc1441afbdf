/*
 * Tests that the text made from a row's key identifies that key exactly, and that looking a row up
 * by it stays right however the rows change. KeyText turns one or more key values into a text, and
 * FindKey answers the first row whose key has that text, or null. The index cases start from rows
 * keyed 1, 2 and 3 that have already been looked up, so a change that fails to reach the index
 * shows as a stale answer.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/models/all_table_rows.h"
#include "data/models/row_key.h"
#include "data/models/rows/assessmentyearcontrol.h"
#include "data/models/rows/parcelnotes.h"
#include "test_cache_owner.h"

namespace {

TEST(KeyText, EqualKeysAndOnlyTheyGiveEqualTexts) {
  // Equal numbers must give one text whatever their integer width, and 0.0 and -0.0 compare equal,
  // so their texts must match too.
  EXPECT_EQ(KeyText(int32_t{7}, std::string("01")), KeyText(int16_t{7}, std::string("01")));
  EXPECT_EQ(KeyText(0.0), KeyText(-0.0));
  EXPECT_EQ(KeyText(45000.75), KeyText(45000.75));
  EXPECT_EQ(KeyText(Currency::FromUnits(3)), KeyText(Currency::FromUnits(3)));
  // Each pair guards against a simpler encoding: joining parts without a boundary makes 1, 23 and
  // 12, 3 both read 123, and cutting 2^40 to 32 bits leaves 0.
  const std::vector<std::pair<std::string, std::string>> different = {
      {KeyText(std::string("ab"), std::string("c")), KeyText(std::string("a"), std::string("bc"))},
      {KeyText(1, 23), KeyText(12, 3)},
      {KeyText(std::string("1;"), 2), KeyText(std::string("1"), std::string(";2"))},
      {KeyText(std::string("")), KeyText(std::string(" "))},
      {KeyText(45000.75), KeyText(45000.7500001)},
      {KeyText(Currency::FromUnits(3)), KeyText(Currency::FromUnits(-3))},
      {KeyText(int64_t{1} << 40), KeyText(0)},
  };
  for (const auto& [first, second] : different) EXPECT_NE(first, second) << first;
}

// Three notes of keys 1, 2 and 3 in the owner's working cache, looked up once
// so that the index is built before each change.
class KeyIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int32_t key : {1, 2, 3}) Notes().Add()->SetRecordID(key);
    ASSERT_EQ(Notes().FindKey(KeyText(2)), Notes().GetItem(1));
  }
  TParcelnotes& Notes() { return Owner.Working<TParcelnotes>(); }
  // The index of the row FindKey answers for the key, -1 for none.
  int Found(int32_t key) {
    TCustomModel* row = Notes().FindKey(KeyText(key));
    return row ? row->Index() : -1;
  }

  TTestCacheOwner Owner;
};

TEST_F(KeyIndexTest, FollowsEveryChangeOfTheRowsBetweenLookups) {
  struct Case {
    const char* change;
    std::function<void(TParcelnotes&)> apply;
    // Where keys 1 to 5 are found afterwards (-1: nowhere).
    std::vector<int> found;
  };
  const Case cases[] = {
      {"a key set on a row", [](TParcelnotes& notes) { notes.GetItem(0)->SetRecordID(5); }, {-1, 1, 2, -1, 0}},
      {"a key set through a row outside sharing the state",
       [](TParcelnotes& notes) {
         TDefaultParcelnote outside;
         // Assign makes both rows share one state, so the key set on a row in no collection must
         // still move the cached row 1 from key 2 to 4.
         outside.Assign(*notes.GetItem(1));
         outside.SetRecordID(4);
       },
       {0, -1, 2, 1, -1}},
      {"a state put in place",
       [](TParcelnotes& notes) {
         auto state = std::make_shared<TParcelnoteState>();
         state->SetRecordID(5);
         notes.GetItem(2)->SetObjectState(state);
       },
       {0, 1, -1, -1, 2}},
      {"a row deleted", [](TParcelnotes& notes) { notes.Delete(0); }, {-1, 0, 1, -1, -1}},
      {"a row inserted before another of its key",
       [](TParcelnotes& notes) { static_cast<TCustomParcelnote*>(notes.TCustomModels::Insert(0))->SetRecordID(2); },
       {1, 0, 3, -1, -1}},
      {"a filled row appended",
       [](TParcelnotes& notes) {
         std::unique_ptr<TCustomModel> row = notes.CreateItem();
         static_cast<TCustomParcelnote&>(*row).SetRecordID(4);
         notes.Append(std::move(row));
       },
       {0, 1, 2, 3, -1}},
      {"a row added and keyed through a mirrored collection",
       [](TParcelnotes&) {
         TParcelnotes mirrored;
         mirrored.SyncCache = true;
         mirrored.Add()->SetRecordID(4);
         mirrored.SyncCache = false;  // leaves the twin behind when it goes
       },
       {0, 1, 2, 3, -1}},
      {"the rows cleared", [](TParcelnotes& notes) { notes.Clear(); }, {-1, -1, -1, -1, -1}},
      {"a key set through the row's state object",
       [](TParcelnotes& notes) { notes.GetItem(1)->GetObjectState()->SetRecordID(4); },
       {0, -1, 2, 1, -1}},
      {"a row deleted, then a key changed and a row added",
       [](TParcelnotes& notes) {
         // The keys go from 1, 2, 3 to 1, 3, then 2, 3, then 2, 3, 1, so an index still holding
         // old positions would answer wrongly.
         notes.Delete(1);
         notes.GetItem(0)->SetRecordID(2);
         notes.Add()->SetRecordID(1);
       },
       {2, 0, 1, -1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    // gtest has already run SetUp once for the test, so each case empties the cache and fills it
    // again by hand to start from the same three rows.
    Notes().Clear();
    SetUp();
    c.apply(Notes());
    std::vector<int> found;
    for (int32_t key = 1; key <= 5; ++key) found.push_back(Found(key));
    EXPECT_EQ(found, c.found);
  }
}

TEST_F(KeyIndexTest, CompositeKeysAreFoundWhole) {
  auto& controls = Owner.Working<TAssessmentyearcontrol>();
  auto* first = controls.Add();
  first->SetAssessmentyear(2026);
  first->SetTaxunit("01");
  auto* second = controls.Add();
  second->SetAssessmentyear(2026);
  second->SetTaxunit("02");
  EXPECT_EQ(controls.FindKey(controls.RowKey(*second)), second);
  // The year 2026 alone matches both rows, so the unit decides between them; a key with just one
  // matching part must find nothing.
  EXPECT_EQ(controls.FindKey(KeyText(2026, std::string("01"))), first);
  EXPECT_EQ(controls.FindKey(KeyText(2026, std::string("03"))), nullptr);
  EXPECT_EQ(controls.FindKey(KeyText(2025, std::string("01"))), nullptr);
}

TEST_F(KeyIndexTest, AFindPKBeforeEachAddKeepsTheIndexWithoutRebuilding) {
  // Many adds, each checked for a duplicate first: every lookup must see
  // the row added and keyed just before.
  for (int32_t key = 4; key <= 400; ++key) {
    ASSERT_EQ(Notes().FindItemPK(key), nullptr) << key;
    Notes().Add()->SetRecordID(key);
    ASSERT_EQ(Notes().FindItemPK(key), Notes().GetItem(Notes().Count() - 1)) << key;
  }
}

}  // namespace
