/*
 * Checks how a collection owns its rows and in what order it tells of their coming, going and
 * changing. A recording subclass turns events and notifications into one log, so whole sequences
 * can be compared as text. Other tests follow item ids, the revision counter, sync keys,
 * comparison, validation and assignment. The collection frees the rows it deletes, so references
 * taken earlier are used only for rows still in it.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "test_rows.h"

namespace {

// Records the collection's events and notifications as short texts.
class TRecordingModels : public TCustomModels {
 public:
  // The handlers capture this object, so it must not be copied or moved while they are set.
  explicit TRecordingModels(TModelFactory factory = NumberRows()) : TCustomModels(std::move(factory)) {
    OnNewItem = [this](TCustomModels&, TCustomModel* item) { log.push_back("new " + Name(item)); };
    OnDeleteItem = [this](TCustomModels&, TCustomModel* item) { log.push_back("delete " + Name(item)); };
    OnChangeItem = [this](TCustomModels&, TCustomModel* item) { log.push_back("change " + Name(item)); };
  }

  // Adds first and sets the number afterwards, so the log shows the row joining as 0 and then
  // changing.
  TNumberRow& AddNumber(int number) {
    auto& row = static_cast<TNumberRow&>(*Add());
    row.SetNumber(number);
    return row;
  }

  std::vector<std::string> log;

 protected:
  void Notify(TCustomModel& item, TNotification action) override {
    log.push_back(std::string(action == TNotification::Added ? "added " : "deleting ") + Name(&item));
  }
  void Update(TCustomModel* item) override { log.push_back("update " + Name(item)); }

 private:
  // A null item means the collection as a whole and is logged as "all". Otherwise the number is
  // read from the row, which must therefore still be alive when a deletion is told.
  static std::string Name(TCustomModel* item) {
    return item ? std::to_string(static_cast<TNumberRow*>(item)->GetNumber()) : "all";
  }
};

TEST(CustomModels, AddAndInsertFireNewItemOnceTheRowIsIn) {
  TCustomModels rows(NumberRows());
  int countSeen = -1;
  rows.OnNewItem = [&](TCustomModels& sender, TCustomModel* item) {
    countSeen = sender.Count();
    EXPECT_EQ(item->Collection(), &sender);
  };
  TCustomModel* first = rows.Add();
  EXPECT_EQ(countSeen, 1);
  TCustomModel* inserted = rows.Insert(0);
  EXPECT_EQ(countSeen, 2);
  EXPECT_EQ(rows.GetItem(0), inserted);
  EXPECT_EQ(rows.GetItem(1), first);
  // Ids follow the order of creation and not the position: the inserted row stands first but has
  // id 1.
  EXPECT_EQ(first->ID(), 0);
  EXPECT_EQ(inserted->ID(), 1);
  // With two rows, 3 lies beyond the end for an insert and 2 is beyond the last row for a read.
  EXPECT_THROW(rows.Insert(3), std::out_of_range);
  EXPECT_THROW(rows.GetItem(2), std::out_of_range);
}

TEST(CustomModels, ItemIdsAreNeverReused) {
  TCustomModels rows(NumberRows());
  rows.Add();
  rows.Add();
  rows.Delete(1);
  // Id 1 went with the deleted row and is not given out again, so an id kept by a caller cannot
  // come to mean another row.
  EXPECT_EQ(rows.Add()->ID(), 2);
  EXPECT_EQ(rows.FindItemID(0), rows.GetItem(0));
  EXPECT_EQ(rows.FindItemID(1), nullptr);
}

TEST(CustomModels, FindsEveryItemIdWhateverTheOrderOfTheRows) {
  TCustomModels rows(NumberRows());
  for (int n = 0; n < 5; ++n) rows.Add();
  // Ids 0, 1, 3 and 4 remain, so id 3 now stands at index 2 and an id can no longer serve as an
  // index.
  rows.Delete(2);
  EXPECT_EQ(rows.FindItemID(3), rows.GetItem(2));
  EXPECT_EQ(rows.FindItemID(2), nullptr);
  rows.Insert(1);  // item 5 now stands before item 1
  // The ids now run 6, 0, 5, 1, 3, 4. A search that relied on rising ids would miss some of them,
  // so each row is looked up in turn.
  rows.Insert(0);  // item 6 first
  for (int index = 0; index < rows.Count(); ++index) {
    EXPECT_EQ(rows.FindItemID(rows.GetItem(index)->ID()), rows.GetItem(index));
  }
  EXPECT_EQ(rows.FindItemID(2), nullptr);
  // Id 7 has not been given out yet.
  EXPECT_EQ(rows.FindItemID(7), nullptr);
}

TEST(CustomModels, AppendTakesAFilledRowAsItIs) {
  class TDefaultedRow : public TNumberRow {
   public:
    void SetDefaults() override { SetNumber(7); }
  };
  TRecordingModels rows([] { return std::make_unique<TDefaultedRow>(); });
  std::unique_ptr<TCustomModel> row = rows.CreateItem();
  // The row belongs to no collection yet, so this change is not logged.
  static_cast<TNumberRow&>(*row).SetNumber(3);
  const std::uint64_t revision = rows.Revision();
  TCustomModel* appended = rows.Append(std::move(row));
  // Had Append set the defaults, the log would show a change to 7. A row filled by its maker has
  // to keep its 3.
  EXPECT_EQ(rows.log, (std::vector<std::string>{"added 3", "new 3"})) << "no defaults";
  EXPECT_EQ(appended->Collection(), &rows);
  EXPECT_EQ(rows.GetItem(0), appended);
  EXPECT_NE(rows.Revision(), revision);

  EXPECT_THROW(rows.Append(nullptr), std::invalid_argument);
}

TEST(CustomModels, TheRevisionChangesWhenRowsJoinOrLeave) {
  TCustomModels rows(NumberRows());
  std::uint64_t revision = rows.Revision();
  // Compares with the last revision seen and then moves on to the current one, so each call covers
  // only the steps since the call before.
  auto changed = [&] {
    const bool result = rows.Revision() != revision;
    revision = rows.Revision();
    return result;
  };
  rows.Add();
  EXPECT_TRUE(changed());
  static_cast<TNumberRow&>(*rows.GetItem(0)).SetNumber(4);
  EXPECT_FALSE(changed()) << "a value is no membership";
  rows.Insert(0);
  EXPECT_TRUE(changed());
  rows.Delete(0);
  EXPECT_TRUE(changed());
  rows.Clear();
  EXPECT_TRUE(changed());
  rows.Clear();
  // Clearing an empty collection removes no row, so the revision stays.
  EXPECT_FALSE(changed());
}

TEST(CustomModels, DeleteTellsBeforeTheRowIsFreed) {
  TRecordingModels rows;
  rows.AddNumber(1);
  rows.AddNumber(2);
  rows.log.clear();
  rows.Delete(0);
  // The event comes before the notification, and both can still read the number of the row about
  // to go.
  EXPECT_EQ(rows.log, (std::vector<std::string>{"delete 1", "deleting 1"}));
  EXPECT_EQ(rows.Count(), 1);
  EXPECT_EQ(NumberAt(rows, 0).GetNumber(), 2);
}

TEST(CustomModels, DeleteByPredicateGoesFromLastToFirst) {
  TRecordingModels rows;
  for (int n : {1, 2, 3, 4}) rows.AddNumber(n);
  rows.log.clear();
  // Going from the last row to the first means a removal does not shift the rows still to be
  // tested.
  rows.Delete([](const TCustomModel& row) { return static_cast<const TNumberRow&>(row).GetNumber() % 2 == 0; });
  EXPECT_EQ(rows.log, (std::vector<std::string>{"delete 4", "deleting 4", "delete 2", "deleting 2"}));
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(NumberAt(rows, 1).GetNumber(), 3);
}

TEST(CustomModels, ClearTellsEachRowOnlyWhenMirrored) {
  struct Case {
    bool syncCache;
    bool byPredicate;  // Delete without a predicate is Clear
    std::vector<std::string> log;
  };
  // Without SyncCache a clear sends one event for the whole and drops the rows silently. With it,
  // that event is followed by an event and a notification for each row, from last to first.
  const Case cases[] = {
      {false, false, {"delete all"}},
      {false, true, {"delete all"}},
      {true, false, {"delete all", "delete 2", "deleting 2", "delete 1", "deleting 1"}},
      {true, true, {"delete all", "delete 2", "deleting 2", "delete 1", "deleting 1"}},
  };
  for (const Case& c : cases) {
    TRecordingModels rows;
    rows.AddNumber(1);
    rows.AddNumber(2);
    rows.SyncCache = c.syncCache;
    rows.log.clear();
    if (c.byPredicate) {
      // An empty predicate selects everything and must give the same log as Clear.
      rows.Delete(TCustomModels::TPredicate{});
    } else {
      rows.Clear();
    }
    EXPECT_EQ(rows.log, c.log) << c.syncCache << c.byPredicate;
    EXPECT_EQ(rows.Count(), 0);
  }
}

TEST(CustomModels, NotifiesAdditionsAndUpdates) {
  TRecordingModels rows;
  TNumberRow& row = rows.AddNumber(5);
  // Changed() reaches the Update override, while setting a number fires the change event; the log
  // keeps the two apart.
  row.Changed();
  // The row is added with its initial number 0, then set to 5.
  EXPECT_EQ(rows.log, (std::vector<std::string>{"added 0", "new 0", "change 5", "update 5"}));
}

TEST(CustomModels, DefaultsFollowTheJoinAndPrecedeTheNewItemEvent) {
  class TDefaultedRow : public TNumberRow {
   public:
    void SetDefaults() override { SetNumber(7); }
  };
  TRecordingModels rows([] { return std::make_unique<TDefaultedRow>(); });
  rows.Insert(0);
  // The defaults are set after the row has joined, hence the logged change, but before the
  // new-item event, whose handlers already see 7.
  EXPECT_EQ(rows.log, (std::vector<std::string>{"added 0", "change 7", "new 7"}));
}

TEST(CustomModels, FindsAndDeletesTheFirstRowOfASyncKey) {
  TCustomModels rows(NumberRows());
  TNumberRow& first = static_cast<TNumberRow&>(*rows.Add());
  TNumberRow& second = static_cast<TNumberRow&>(*rows.Add());
  TNumberRow& third = static_cast<TNumberRow&>(*rows.Add());
  // The number set next is shared as well, so first and third both hold 3 and differ only in
  // position.
  third.Assign(first);  // shares the first row's sync key
  third.SetNumber(3);

  EXPECT_EQ(rows.FindSyncKeyId(third), &first);
  EXPECT_EQ(rows.FindSyncKeyId(second.SyncKeyId), &second);
  EXPECT_EQ(rows.FindSyncKeyId(12345), nullptr);

  // The third row is passed, but the first row with that key is the one deleted; second and third
  // remain.
  rows.DeleteWithSyncKeyId(third);
  ASSERT_EQ(rows.Count(), 2);
  EXPECT_EQ(rows.GetItem(0), &second);
  rows.DeleteWithSyncKeyId(12345);
  EXPECT_EQ(rows.Count(), 2);
}

TEST(CustomModels, EqualsComparesRowsByPosition) {
  TCustomModels a(NumberRows()), b(NumberRows());
  EXPECT_TRUE(a.Equals(b));

  static_cast<TNumberRow*>(a.Add())->SetNumber(1);
  static_cast<TNumberRow*>(a.Add())->SetNumber(2);
  static_cast<TNumberRow*>(b.Add())->SetNumber(1);
  EXPECT_FALSE(a.Equals(b));
  // The counter in the number row shows that different lengths settle the answer before any row is
  // compared.
  EXPECT_EQ(NumberAt(a, 0).equalsCalls, 0);  // lengths differ: no row compared

  static_cast<TNumberRow*>(b.Add())->SetNumber(3);
  EXPECT_FALSE(a.Equals(b));
  static_cast<TNumberRow&>(NumberAt(b, 1)).SetNumber(2);
  EXPECT_TRUE(a.Equals(b));
}

TEST(CustomModels, ValidateReportsTheFirstFailingRowOnce) {
  TCustomModels rows(NumberRows());
  TStringList messages;
  messages.Add("older line");
  // An empty collection is valid, and the call clears the older line from the list.
  EXPECT_TRUE(rows.Validate(&messages));
  EXPECT_TRUE(messages.IsEmpty());

  // The bad rows are at index 1 and index 3. Validation stops at the first, so -4 is not
  // mentioned.
  for (int n : {1, -2, 3, -4, 5}) static_cast<TNumberRow*>(rows.Add())->SetNumber(n);
  EXPECT_FALSE(rows.Validate(&messages));
  ASSERT_EQ(messages.Count(), 1);
  EXPECT_EQ(messages[0], "Number -2 is negative.");
  EXPECT_EQ(std::any_cast<const TCustomModel*>(messages.Objects(0)), rows.GetItem(1));
  // A count of 0 proves that the rows after the failing one were not asked.
  EXPECT_EQ(NumberAt(rows, 2).validateCalls, 0);
  EXPECT_EQ(NumberAt(rows, 4).validateCalls, 0);

  EXPECT_FALSE(rows.Validate(nullptr));
  // Both bad rows are mended, since the second would otherwise fail once the first no longer stops
  // the check.
  NumberAt(rows, 1).SetNumber(2);
  NumberAt(rows, 3).SetNumber(4);
  EXPECT_TRUE(rows.Validate(nullptr));
}

TEST(CustomModels, AssignCopiesRowsAndReportsOneChange) {
  TRecordingModels source, target;
  source.AddNumber(1);
  source.AddNumber(2);
  target.AddNumber(9);
  target.log.clear();

  // Assigning a collection to itself must do nothing; clearing the target first would lose the
  // very rows to be copied.
  target.Assign(target);
  EXPECT_TRUE(target.log.empty());

  target.Assign(source);
  ASSERT_EQ(target.Count(), 2);
  EXPECT_TRUE(NumberAt(target, 1).SharesStateWith(NumberAt(source, 1)));
  // The new rows join with their initial 0 and take the source's state afterwards. Neither the old
  // row's removal nor the single values are logged; one change for the whole stands for them.
  EXPECT_EQ(target.log, (std::vector<std::string>{"added 0", "added 0", "change all"}));
}

}  // namespace
