/*
 * Checks when a TCachedCustomModel reads its table and when it answers from its copy. The
 * fixture's loader builds rows from Table onto Heap and counts the reads; the list is told of
 * changes through Alerter. Without a registration each GetDataSet hands out a fresh read, while a
 * registered list copies the rows, has the fetched ones freed and reads again only after its
 * event. FailReads and FailCopies break the two halves of a reload separately.
 */
#include "foundation/services/observers/cached_custom_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

#include "../model/test_rows.h"
#include "foundation/services/observers/cached_models_registry.h"
#include "foundation/services/observers/vns_table_alerter.h"

namespace {

// A table of numbers read into collections on a heap of the test's own.
class CachedCustomModelTest : public ::testing::Test {
 protected:
  TCachedTableLoader Loader() {
    TCachedTableLoader loader;
    loader.FetchTable = [this] {
      // Counted before the failure, so a read that throws still counts as a read.
      ++Reads;
      if (FailReads) throw std::runtime_error("connection lost");
      auto rows = std::make_unique<TCustomModels>(NumberRows());
      for (int number : Table) static_cast<TNumberRow*>(rows->Add())->SetNumber(number);
      Heap.push_back(std::move(rows));
      return Heap.back().get();
    };
    loader.NewRows = [this] {
      if (FailCopies) throw std::bad_alloc();
      return std::make_unique<TCustomModels>(NumberRows());
    };
    // The fetched pointer is matched by address, and erasing its owner from Heap frees the rows.
    loader.ClearSpecificModel = [this](TCustomModels* fetched) {
      std::erase_if(Heap, [fetched](const auto& kept) { return kept.get() == fetched; });
    };
    return loader;
  }

  static std::vector<int> Numbers(const TCustomModels& rows) {
    std::vector<int> numbers;
    for (int i = 0; i < rows.Count(); ++i) numbers.push_back(NumberAt(rows, i).GetNumber());
    return numbers;
  }

  std::vector<int> Table{1, 2};
  std::vector<std::unique_ptr<TCustomModels>> Heap;
  int Reads = 0;
  bool FailReads = false;
  bool FailCopies = false;
  TVNSTableAlerter Alerter;
};

TEST_F(CachedCustomModelTest, NotObservedReadsTheTableOnEveryUse) {
  TCachedCustomModel list("vns_chg_paym", Loader());
  EXPECT_EQ(list.GetEventName(), "vns_chg_paym");
  TCustomModels* first = list.GetDataSet();
  Table.push_back(3);
  TCustomModels* second = list.GetDataSet();
  EXPECT_EQ(Reads, 2);
  EXPECT_EQ(Numbers(*second), (std::vector<int>{1, 2, 3}));
  // Both reads stay on the heap, for the heap's owner to free.
  EXPECT_EQ(Heap.size(), 2u);
  EXPECT_NE(first, second);
}

TEST_F(CachedCustomModelTest, ObservedListReadsOnceUntilItsTableChanges) {
  TCachedCustomModel list("vns_chg_paym", Loader());
  list.RegisterObserver(&Alerter, true);
  TCustomModels* rows = list.GetDataSet();
  EXPECT_EQ(list.GetDataSet(), rows);
  EXPECT_EQ(Reads, 1);
  EXPECT_TRUE(Heap.empty());

  // The cached rows share the state of the rows as read, which are gone.
  EXPECT_EQ(Numbers(*rows), (std::vector<int>{1, 2}));
  Table = {5};
  EXPECT_EQ(Numbers(*list.GetDataSet()), (std::vector<int>{1, 2}));

  Alerter.Change("vns_chg_txmp");
  EXPECT_EQ(Numbers(*list.GetDataSet()), (std::vector<int>{1, 2}));
  // Two matching events before the next use cost one reload, so Reads goes from 1 to 2 and not to
  // 3.
  Alerter.Change("VNS_CHG_PAYM");
  Alerter.Change("vns_chg_paym");
  EXPECT_EQ(Numbers(*list.GetDataSet()), (std::vector<int>{5}));
  EXPECT_EQ(Reads, 2);
}

TEST_F(CachedCustomModelTest, UnregisteredListIsNotToldAndReadsAfresh) {
  TCachedCustomModel list("vns_chg_paym", Loader());
  list.RegisterObserver(&Alerter, true);
  list.RegisterObserver(&Alerter, true);
  EXPECT_EQ(Alerter.ObserverCount(), 1);
  list.GetDataSet();
  list.RegisterObserver(&Alerter, false);
  EXPECT_FALSE(Alerter.IsRegistered(&list.Observer()));
  EXPECT_FALSE(list.Observed());
  list.GetDataSet();
  list.GetDataSet();
  // One read while observed, then one for each of the two uses after unregistering: 1 + 2 = 3.
  EXPECT_EQ(Reads, 3);

  list.RegisterObserver(&Alerter, true);
  // A null alerter turns Observed off but leaves the earlier registration with Alerter in place.
  list.RegisterObserver(nullptr, true);
  EXPECT_FALSE(list.Observed());
  EXPECT_TRUE(Alerter.IsRegistered(&list.Observer()));
}

TEST_F(CachedCustomModelTest, AFailedReadPropagatesAndTheNextUseReadsAgain) {
  TCachedCustomModel list("vns_chg_paym", Loader());
  list.RegisterObserver(&Alerter, true);
  list.GetDataSet();
  Alerter.Change("vns_chg_paym");
  FailReads = true;
  EXPECT_THROW(list.GetDataSet(), std::runtime_error);
  EXPECT_TRUE(list.Stale());
  // The outdated rows are dropped, not served in place of the failed read.
  EXPECT_EQ(list.Rows(), nullptr);

  FailReads = false;
  FailCopies = true;
  EXPECT_THROW(list.GetDataSet(), std::bad_alloc);
  // This time the read succeeded and the copy failed; the fetched rows must be freed all the same.
  EXPECT_TRUE(Heap.empty());
  EXPECT_TRUE(list.Stale());

  FailCopies = false;
  Table = {4};
  EXPECT_EQ(Numbers(*list.GetDataSet()), (std::vector<int>{4}));
  EXPECT_FALSE(list.Stale());
}

TEST_F(CachedCustomModelTest, RegisteredListsAreKeptForTheProcess) {
  // The registry keeps the list beyond this test, so its loader is empty: one from Loader() would
  // hold a pointer to a fixture that is gone.
  TCachedCustomModel& list =
      RegisterCachedModel(std::make_unique<TCachedCustomModel>("vns_chg_clas", TCachedTableLoader{}));
  const std::vector<TCachedCustomModel*> models = CachedModels();
  ASSERT_FALSE(models.empty());
  EXPECT_EQ(models.back(), &list);
  EXPECT_EQ(models.back()->GetEventName(), "vns_chg_clas");
}

}  // namespace
