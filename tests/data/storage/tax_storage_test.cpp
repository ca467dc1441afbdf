/*
 * Tests what the storage does around its tables: creating caches from row classes, handing out
 * temporary keys, cascading generator keys, ordering the unit of work, and counting the starts and
 * ends of the shared storage. The fixture leaves its storage closed, because row classes and
 * writers have to be in place before Open creates the caches. Tests that need caches therefore
 * open it themselves. For the order of work, recording writers stand in for the real ones and log
 * their calls in one list.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/models/all_prefixed_table_rows.h"
#include "data/models/all_view_rows.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/parcels.h"
#include "data/models/table_model_registry.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "support/schema/tax_schema.h"

namespace {

// Records what the unit of work asks of each table's writer.
class TRecordingWriter : public TCustomModelMutator {
 public:
  // The list is shared by the writers of all tables, so the position of an entry shows the order
  // across tables and not just within one.
  TRecordingWriter(std::string table, std::vector<std::string>& calls) : table_(std::move(table)), calls_(calls) {}
  void PrimeUpdates() override { calls_.push_back("prime " + table_); }
  void CheckUpdates() override { calls_.push_back("check " + table_); }
  // Leaves no entry of its own. Used by the unit of work, it would show as a delete directly
  // followed by a write of the same table, which differs from the separate phases the order test
  // expects.
  void ApplyUpdates() override {
    ApplyDeletes();
    ApplyInsertsAndUpdates();
  }
  void ApplyDeletes() override { calls_.push_back("delete " + table_); }
  void ApplyInsertsAndUpdates() override { calls_.push_back("write " + table_); }

 private:
  std::string table_;
  std::vector<std::string>& calls_;
};

class TaxStorageTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    storage = std::make_unique<TStorage>();
    db::testing::UseTestDatabase(storage->Database(), DatabasePath());
  }
  // Writer factories are registered for the class and outlive the storage. Those of the order test
  // refer to a list local to that test, so they must be gone before another storage could call
  // them.
  void TearDown() override {
    for (const TTableModelInfo& table : TableModelRegistry())
      TStorage::RegisterTableWriter(std::string(table.Table), nullptr);
    storage.reset();
    DatabaseTest::TearDown();
  }

  std::unique_ptr<TStorage> storage;
};

TEST_F(TaxStorageTest, OpenCreatesEveryTablesCachesFromItsRowClass) {
  EXPECT_EQ(storage->WorkingCache("PARCELNOTES"), nullptr) << "no caches while closed";
  class TBusinessNote : public TDefaultParcelnote {};
  // Set before Open, so that the working cache makes its rows from this class.
  storage->ParcelnoteClass = RowClass<TBusinessNote>();
  storage->Open();
  EXPECT_EQ(TableCacheOwner(), storage.get());
  for (const TTableModelInfo& table : TableModelRegistry()) {
    ASSERT_NE(storage->WorkingCache(table.Table), nullptr) << table.Table;
    // The two caches must be separate objects, since changes are found by comparing one with the
    // other.
    EXPECT_NE(storage->AsReadCache(table.Table), storage->WorkingCache(table.Table));
  }
  EXPECT_EQ(storage->WorkingCache("PARCELNOTES"), storage->ParcelnotesWorking.get());
  EXPECT_EQ(storage->AsReadCache("PARCELNOTES"), storage->ParcelnotesSnapshot.get());
  EXPECT_EQ(storage->WorkingCache("NO_SUCH_TABLE"), nullptr);
  // Adding a row shows which class the cache really makes: the replaced one for notes, and the
  // default for parcels, whose slot was left alone.
  EXPECT_NE(dynamic_cast<TBusinessNote*>(storage->ParcelnotesWorking->Add()), nullptr);
  EXPECT_NE(dynamic_cast<TDefaultParcel*>(storage->ParcelsWorking->Add()), nullptr);
}

TEST_F(TaxStorageTest, PrefixedTableAndViewSlotsHoldTheirDefaultRowClasses) {
  // Calling the slot makes a row, which works here although the storage has not been opened.
  EXPECT_NE(dynamic_cast<TDefaultQvContact*>(storage->QvContactClass().get()), nullptr);
  EXPECT_NE(dynamic_cast<TDefaultViewAssessmentyearcontrol*>(storage->ViewAssessmentyearcontrolClass().get()), nullptr);
}

TEST_F(TaxStorageTest, TemporaryKeysCountDownPerTableForTheLifeOfTheStorage) {
  storage->Open();
  EXPECT_EQ(storage->ParcelnotesWorking->Add()->GetRecordID(), -1);
  EXPECT_EQ(storage->ParcelnotesWorking->Add()->GetRecordID(), -2);
  // Recordings count on their own, so their first key is -1 although the notes are already at -2.
  EXPECT_EQ(storage->Gen_Recordings_ID(), -1);
  storage->ClearModels();
  storage->Close();
  storage->Open();
  // The caches were freed and made anew, but the counter goes on from -2. A temporary key is thus
  // not given out twice by one storage.
  EXPECT_EQ(storage->ParcelnotesWorking->Add()->GetRecordID(), -3);
  EXPECT_EQ(storage->NextTemporaryId("SY_EVT_ENTRIES"), -1);
  // PARCELS has no temporary keys to hand out, so asking for one is refused.
  EXPECT_THROW(storage->NextTemporaryId("PARCELS"), std::logic_error);
}

// Two new bills hold the temporary keys -1 and -2, and rows of two other tables refer to them. The
// cascade finds the referring rows by the old temporary key, so each must follow its own bill: the
// first fee takes the first bill's key, the second fee and the base row take the second's.
TEST_F(TaxStorageTest, CascadeGivesEachChildItsOwnParentsGeneratorKey) {
  storage->Open();
  auto* first = storage->WgtaxbillsWorking->Add();
  auto* second = storage->WgtaxbillsWorking->Add();
  ASSERT_EQ(first->GetDelinquentid(), -1);
  ASSERT_EQ(second->GetDelinquentid(), -2);
  auto* firstFee = storage->WgtaxbillfeesWorking->Add();
  firstFee->SetDelinquentid(-1);
  auto* secondFee = storage->WgtaxbillfeesWorking->Add();
  secondFee->SetDelinquentid(-2);
  auto* base = storage->WgtaxbillbaseWorking->Add();
  base->SetDelinquentid(-2);
  // A read row's twin takes the key as well.
  auto* twin = storage->WgtaxbillsSnapshot->Add();
  twin->SetDelinquentid(-1);

  storage->Cascade_Wgtaxbills_ID(twin, *first);
  // A bill that was not read from the database has no snapshot twin, hence the null.
  storage->Cascade_Wgtaxbills_ID(nullptr, *second);
  // The test asks only for a positive key and for the next one in line, not for a particular start
  // of the generator.
  EXPECT_GT(first->GetDelinquentid(), 0);
  EXPECT_EQ(second->GetDelinquentid(), first->GetDelinquentid() + 1);
  EXPECT_EQ(twin->GetDelinquentid(), first->GetDelinquentid());
  EXPECT_EQ(firstFee->GetDelinquentid(), first->GetDelinquentid());
  EXPECT_EQ(secondFee->GetDelinquentid(), second->GetDelinquentid());
  EXPECT_EQ(base->GetDelinquentid(), second->GetDelinquentid());

  const int32_t key = first->GetDelinquentid();
  // A second cascade finds a key that is no longer temporary and changes nothing, so a unit that
  // is applied again keeps its keys.
  storage->Cascade_Wgtaxbills_ID(twin, *first);
  EXPECT_EQ(first->GetDelinquentid(), key) << "a final key is kept";
}

TEST_F(TaxStorageTest, UnitOfWorkRunsTheWritersInTheFixedOrder) {
  std::vector<std::string> calls;
  for (const TTableModelInfo& table : TableModelRegistry()) {
    // The name is captured by value because the factory is called after the loop has ended, while
    // the list is captured by reference so that the test sees the entries.
    TStorage::RegisterTableWriter(std::string(table.Table), [&calls, name = std::string(table.Table)](
                                                                TStorageCore&, TCustomModels&, TCustomModels&) {
      return std::make_unique<TRecordingWriter>(name, calls);
    });
  }
  storage->Open();
  // No row has been added or edited, yet the writers of all tables are still called.
  storage->ApplyUpdates();

  // Every table is primed, then checked, before any statement; the two
  // tables that are never written come last, so that their writers refuse.
  ASSERT_EQ(calls.size(), 4u * 63);
  EXPECT_EQ(calls.front(), "prime DS4410TVS");
  EXPECT_EQ(calls[59], "prime SY_RPT_PARAMS");
  EXPECT_EQ(calls[60], "prime SY_RPT_FILTERS_DETAIL");
  EXPECT_EQ(calls[61], "prime LEVYXCODES");
  EXPECT_EQ(calls[62], "prime PARCELTAXABLEXS");
  EXPECT_EQ(calls[63], "check DS4410TVS");
  EXPECT_EQ(calls[125], "check PARCELTAXABLEXS");
  EXPECT_EQ(calls[126], "delete PARCELTAXABLEXS");
  EXPECT_EQ(calls[188], "delete DS4410TVS");
  EXPECT_EQ(calls[189], "write DS4410TVS");
  EXPECT_EQ(calls.back(), "write PARCELTAXABLEXS");
  auto position = [&calls](const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) - calls.begin();
  };
  // A parcel has to exist before its notes are written, and its notes have to go before it is
  // deleted.
  EXPECT_LT(position("write PARCELS"), position("write PARCELNOTES"));
  EXPECT_LT(position("delete PARCELNOTES"), position("delete PARCELS"));
}

// Starts and ends are counted: the two starts bring the count to 2, the first end leaves 1 and the
// storage stays, the second reaches 0 and frees it together with the default logger.
TEST(StorageUnitTest, OnlyTheFirstStartCreatesAndOnlyTheMatchingEndFrees) {
  EXPECT_EQ(Storage(), nullptr);
  StartStorageUnit();
  TStorage* first = Storage();
  ASSERT_NE(first, nullptr);
  // Starting creates the storage but does not open it.
  EXPECT_FALSE(first->Active());
  IQorLogger* logger = DefaultLogger();
  EXPECT_NE(logger, nullptr) << "the default logger comes with the storage";
  StartStorageUnit();
  EXPECT_EQ(Storage(), first);
  EndStorageUnit();
  EXPECT_EQ(Storage(), first);
  EXPECT_EQ(DefaultLogger(), logger);
  EndStorageUnit();
  EXPECT_EQ(Storage(), nullptr);
  EXPECT_EQ(DefaultLogger(), nullptr);
}

}  // namespace
