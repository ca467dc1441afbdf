/*
 * Tests the unit of work from edit to commit: new rows get generator keys, deletions go before
 * other writes, a failed unit keeps its edits for another try, and a cancelled one drops them. The
 * tests edit the working caches, apply, and then compare the list of statements with the rows read
 * back over a separate connection. Failures are provoked by a text too long for its column, a
 * throwing hook or a missing writer. The last tests cover the guard object, generators, row counts
 * and the limit of temporary keys.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "data/storage/work_guards.h"
#include "test_tables.h"

namespace {

using Rows = std::vector<std::string>;

class UnitOfWorkTest : public StorageTest {
 protected:
  // A committed parent 1 with children 10 and 11, read into the caches.
  void ReadFamily() {
    db::Transaction transaction(Db());
    for (const char* sql : {"insert into PARENTS values (1, 0, 'p')", "insert into CHILDREN values (10, 1, 'a')",
                            "insert into CHILDREN values (11, 1, 'b')"}) {
      db::Statement insert(Db(), sql, &transaction);
      insert.Execute();
    }
    // Committed first, because the storage reads in a transaction of its own and would not see the
    // rows otherwise.
    transaction.Commit();
    TTestReader parents(*storage, storage->Parents, "select * from PARENTS");
    // The body is empty since MoveNext itself puts the rows into the caches.
    while (parents.MoveNext()) {
    }
    TTestReader children(*storage, storage->Children, "select * from CHILDREN");
    while (children.MoveNext()) {
    }
  }
};

TEST_F(UnitOfWorkTest, NewParentAndChildrenCommitWithGeneratorKeys) {
  storage->StartUpdates();
  TTestRow& parent = storage->AddRow(storage->Parents, 0, "parent");
  ASSERT_EQ(parent.Id(), -1);
  // The child refers to its parent by the temporary key -1. Priming the parent draws 1 and
  // rewrites this reference, so the child is saved as 1:1:first. The child's own key is also -1,
  // but it comes from another counter and is not touched by the parent's cascade.
  storage->AddRow(storage->Children, parent.Id(), "first");
  storage->AddRow(storage->Children, parent.Id(), "second");
  storage->ApplyUpdates();

  EXPECT_EQ(Committed("PARENTS"), Rows{"1:0:parent"});
  EXPECT_EQ(Committed("CHILDREN"), (Rows{"1:1:first", "2:1:second"}));
  EXPECT_EQ(storage->Written, (Rows{"insert PARENTS 1", "insert CHILDREN 1", "insert CHILDREN 2"}));
  EXPECT_EQ(storage->Parents.Working->Count(), 0) << "a successful unit clears the caches";
  EXPECT_FALSE(storage->UpdatesStarted());
  EXPECT_FALSE(storage->Transaction().Active());
  // Temporary keys keep counting down for the life of the storage.
  storage->Close();
  storage->Open();
  EXPECT_EQ(storage->AddRow(storage->Parents, 0, "next").Id(), -2);
}

// The second child's text has 12 characters for a column of 10, so the parent and the first child
// are inserted before the failure, and the rollback must undo both.
TEST_F(UnitOfWorkTest, AFailedUnitKeepsItsEditsAndKeysAndCanBeAppliedAgain) {
  storage->StartUpdates();
  TTestRow& parent = storage->AddRow(storage->Parents, 0, "parent");
  TTestRow& first = storage->AddRow(storage->Children, parent.Id(), "first");
  TTestRow& second = storage->AddRow(storage->Children, parent.Id(), "far too long");  // the third statement fails
  EXPECT_THROW(storage->ApplyUpdates(), std::exception);

  EXPECT_TRUE(Committed("PARENTS").empty()) << "nothing of the failed unit is committed";
  EXPECT_FALSE(storage->Transaction().Active());
  EXPECT_EQ(storage->Transaction().AutoStopAction(), db::TransactionAction::Rollback);
  ASSERT_EQ(storage->Children.Working->Count(), 2);
  // The references taken before the failure are still valid because the caches were not cleared,
  // and the rows already show their final keys.
  EXPECT_EQ(parent.Id(), 1);
  EXPECT_EQ(first.ParentId(), 1);
  EXPECT_EQ(second.Id(), 2);
  // Generators stand outside transactions, so the rollback does not give the drawn keys back.
  EXPECT_EQ(GeneratorValue("PARENTS_ID"), 1);
  EXPECT_EQ(GeneratorValue("CHILDREN_ID"), 2);

  second.SetTxt("second");
  storage->Written.clear();
  // Applied again without a new StartUpdates. Priming skips the rows, as their keys are no longer
  // negative.
  storage->ApplyUpdates();
  EXPECT_EQ(Committed("PARENTS"), Rows{"1:0:parent"});
  EXPECT_EQ(Committed("CHILDREN"), (Rows{"1:1:first", "2:1:second"}));
  EXPECT_EQ(GeneratorValue("PARENTS_ID"), 1) << "keys already drawn are not drawn again";
  EXPECT_EQ(GeneratorValue("CHILDREN_ID"), 2);
}

TEST_F(UnitOfWorkTest, AParentAndItsChildrenAreDeletedTogether) {
  ReadFamily();
  storage->StartUpdates();
  storage->Parents.Working->Delete(0);
  // With null instead of an index, all rows of the cache are deleted.
  storage->Children.Working->Delete(nullptr);
  storage->ApplyUpdates();
  // Children go first, since the foreign key would refuse to delete a parent that still has some.
  EXPECT_EQ(storage->Written, (Rows{"delete CHILDREN 10", "delete CHILDREN 11", "delete PARENTS 1"}));
  EXPECT_TRUE(Committed("CHILDREN").empty());
  EXPECT_TRUE(Committed("PARENTS").empty());
}

TEST_F(UnitOfWorkTest, DeletionsRunBeforeInsertsAndUpdates) {
  ReadFamily();
  TTestRow& parent = RowAt(*storage->Parents.Working, 0);
  parent.SetTxt("changed");
  storage->Children.Working->Delete(0);
  // Gets key 1 from the generator, which is still unused because children 10 and 11 were inserted
  // with explicit keys.
  storage->AddRow(storage->Children, 1, "new");
  // Without StartUpdates: the reading transaction is rolled back first.
  storage->ApplyUpdates();
  // Child 11 was read but not edited, so it has no statement.
  EXPECT_EQ(storage->Written, (Rows{"delete CHILDREN 10", "update PARENTS 1", "insert CHILDREN 1"}));
  EXPECT_EQ(Committed("CHILDREN"), (Rows{"1:1:new", "11:1:b"}));
}

TEST_F(UnitOfWorkTest, FailuresBeforeWritingRollBackAndKeepTheEdits) {
  storage->AddRow(storage->Notes, 0, "note");
  storage->OnBeforeApplyUpdates = [](TCustomModelStorage&) { throw std::runtime_error("refused"); };
  storage->StartUpdates();
  EXPECT_THROW(storage->ApplyUpdates(), std::runtime_error);
  EXPECT_FALSE(storage->Transaction().Active());
  EXPECT_EQ(storage->Notes.Working->Count(), 1);

  storage->OnBeforeApplyUpdates = nullptr;
  // The note is still waiting from the refused unit, so the core now meets a row that nobody can
  // write. It must report this and keep the row.
  storage->Notes.Writer.reset();
  try {
    storage->ApplyUpdates();
    FAIL() << "rows of a table without a writer must not be dropped silently";
  } catch (const std::logic_error& error) {
    EXPECT_STREQ(error.what(), "The rows of table NOTES cannot be saved: the table has no writer.");
  }
  EXPECT_EQ(storage->Notes.Working->Count(), 1);
}

TEST_F(UnitOfWorkTest, CancelDropsEveryEdit) {
  ReadFamily();
  storage->StartUpdates();
  RowAt(*storage->Parents.Working, 0).SetTxt("changed");
  // The edit existed only in memory, so clearing both caches is enough to forget it; a later read
  // fetches the rows again.
  storage->CancelUpdates();
  EXPECT_EQ(storage->Parents.Working->Count(), 0);
  EXPECT_EQ(storage->Parents.Snapshot->Count(), 0);
  EXPECT_FALSE(storage->UpdatesStarted());
  EXPECT_FALSE(storage->Transaction().Active());
}

// In the first part the exception leaves the guard's scope, and its destructor cancels the unit.
// In the second part the failure is caught while the guard still lives, so the edits stay, the
// text can be mended and a second Apply succeeds.
TEST_F(UnitOfWorkTest, GuardCancelsUnlessAnApplySucceeded) {
  try {
    TUnitOfWork work(*storage);
    storage->AddRow(storage->Parents, 0, "far too long");
    work.Apply();
  } catch (const std::exception&) {
  }
  EXPECT_EQ(storage->Parents.Working->Count(), 0) << "the guard dropped the failed edits";

  TUnitOfWork work(*storage);
  TTestRow& parent = storage->AddRow(storage->Parents, 0, "far too long");
  EXPECT_THROW(work.Apply(), std::exception);
  parent.SetTxt("fixed");
  work.Apply();
  // Only the number of rows is compared. The key is 2, because the dropped unit had already used
  // up 1.
  EXPECT_EQ(Committed("PARENTS").size(), 1u);
}

TEST_F(UnitOfWorkTest, GeneratorsAndCounts) {
  EXPECT_EQ(storage->GenID("NOTES_ID", 5), 5);
  EXPECT_EQ(storage->GenID("NOTES_ID", 0), 5);
  EXPECT_THROW(storage->GenID("NO_SUCH_GENERATOR", 1), std::exception);
  ReadFamily();
  EXPECT_EQ(storage->CountRows("CHILDREN", "PARENTID = 1", false), 2);
  // With the last argument true the count stops at the first match, giving 1 for two children,
  // which is enough to tell whether a row exists.
  EXPECT_EQ(storage->CountRows("CHILDREN", "PARENTID = 1", true), 1);
  EXPECT_EQ(storage->CountRows("CHILDREN", "PARENTID = 2", true), 0);
  EXPECT_EQ(storage->CountRows("CHILDREN", "TXT like '%a%'", false), 1);

  // One step above the lowest value, so one more key can be drawn. The next would wrap round to a
  // positive number, which would pass for a final key, and has to throw instead.
  int32_t counter = std::numeric_limits<int32_t>::min() + 1;
  EXPECT_EQ(TTestStorage::NextTemporaryKey(counter), std::numeric_limits<int32_t>::min());
  EXPECT_THROW(TTestStorage::NextTemporaryKey(counter), std::overflow_error);
}

}  // namespace
