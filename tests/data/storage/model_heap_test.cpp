/*
 * Exercises the heap that owns collections of found rows, and the stack of such heaps. Find keeps
 * a new collection on the current heap and fills it through a reader, which also puts the rows in
 * the table's cache. The tests then check the order of the rows, the state they share with the
 * cached ones, and which collections survive when heaps are pushed, cleared and popped.
 */
#include <gtest/gtest.h>

#include "ground/values/assertion_failed.h"
#include "test_tables.h"

namespace {

class ModelHeapTest : public StorageTest {
 protected:
  void SetUp() override {
    StorageTest::SetUp();
    db::Transaction transaction(Db());
    // The text of each note follows from its key, as in 'n7' for 7, so a test can tell from it
    // which row it holds.
    for (int id : {7, 8, 9, 10}) {
      db::Statement insert(Db(),
                           "insert into NOTES values (" + std::to_string(id) + ", 0, 'n" + std::to_string(id) + "')",
                           &transaction);
      insert.Execute();
    }
    transaction.Commit();
  }

  // The heap owns the returned collection, so the pointer is good only until that heap is cleared
  // or the collection is freed.
  TCustomModels* Find(const std::string& sql,
                      TTestStorage::TRowPlacement placement = TTestStorage::TRowPlacement::Append) {
    TCustomModels* rows = storage->ModelHeap().Keep(std::make_unique<TCustomModels>(TestRows()));
    TTestReader reader(*storage, storage->Notes, sql);
    TTestStorage::FillFromReader(*rows, reader, placement);
    return rows;
  }

  static std::vector<int> Ids(const TCustomModels& rows) {
    std::vector<int> ids;
    for (int i = 0; i < rows.Count(); ++i) ids.push_back(RowAt(rows, i).Id());
    return ids;
  }
};

TEST_F(ModelHeapTest, ALastPageReadDescendingComesBackAscending) {
  // The query yields 9, 8, 7; putting each row before the earlier ones gives 9, then 8 9, then 7 8
  // 9.
  TCustomModels* page =
      Find("select first 3 * from NOTES where ID < 10 order by ID desc", TTestStorage::TRowPlacement::Prepend);
  EXPECT_EQ(Ids(*page), (std::vector<int>{7, 8, 9}));
  EXPECT_TRUE(storage->ModelHeap().Holds(page));
}

TEST_F(ModelHeapTest, FoundRowsShareTheCachedRowsState) {
  TCustomModels* first = Find("select * from NOTES where ID = 8");
  TCustomModels* second = Find("select * from NOTES where ID = 8");
  ASSERT_EQ(first->Count(), 1);
  EXPECT_EQ(storage->Notes.Working->Count(), 1) << "the second read finds the cached row";
  TTestRow& row = RowAt(*first, 0);
  TTestRow& cached = RowAt(*storage->Notes.Working, 0);
  EXPECT_TRUE(row.SharesStateWith(cached));
  EXPECT_EQ(row.SyncKeyId, cached.SyncKeyId);
  EXPECT_EQ(row.TwinItemID, -1);
  EXPECT_EQ(row.dataInitializedCalls, 1);
  // An edit through one found row must show in the other collection, because both rows share the
  // cached row's state.
  row.SetTxt("edited");
  EXPECT_EQ(RowAt(*second, 0).Txt(), "edited");
  EXPECT_TRUE(Ids(*Find("select * from NOTES where ID = 99")).empty());
}

TEST_F(ModelHeapTest, PopModelsFreesOnlyWhatItsLevelCreated) {
  TCustomModels* outer = Find("select * from NOTES where ID = 7");
  storage->PushModels();
  // Kept on the heap that PushModels made current, so clearing that heap takes this collection and
  // leaves the outer one.
  TCustomModels* inner = Find("select * from NOTES where ID = 8");
  EXPECT_FALSE(storage->ClearSpecificModel(outer)) << "a saved heap's collection is not freed";
  EXPECT_TRUE(storage->ModelHeap().Holds(inner));
  storage->ApplyUpdates();  // clears the current heap and the caches
  EXPECT_FALSE(storage->ModelHeap().Holds(inner));
  storage->PopModels();
  EXPECT_TRUE(storage->ModelHeap().Holds(outer));
  EXPECT_EQ(RowAt(*outer, 0).Txt(), "n7") << "the outer collection and its shared state live on";

  // After the pop the outer heap is current again, so the same call that was refused above now
  // succeeds and empties it.
  EXPECT_TRUE(storage->ClearSpecificModel(outer));
  EXPECT_EQ(storage->ModelHeap().Count(), 0);
  try {
    // The single push has already been matched by a pop, so one more must throw.
    storage->PopModels();
    FAIL();
  } catch (const EAssertionFailed& error) {
    EXPECT_STREQ(error.what(), "Attempt to pop empty model heaps stack");
  }
}

}  // namespace
