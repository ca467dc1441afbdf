/*
 * Stores one parcel or two payment methods, then asks the storage's finders for them and checks
 * the identity, count and owner of what comes back. Key finders answer a new collection on the
 * current model heap whose items share their values with the working row, while the All finder
 * answers the working cache itself. The first test also nests a second heap around ApplyUpdates,
 * so the order of PushModels, ApplyUpdates and PopModels decides which collections are still held.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/models/rows/parcels.h"
#include "data/models/rows/paymentmethods.h"
#include "data/models/table_model_registry.h"
#include "table_access_fixture.h"

namespace {

// The storage's finders over the generated readers: what they hand out, who
// owns it, and how long it lives.
class TableFindersTest : public TableAccessTest {
 protected:
  // One parcel, "01-001", in the database; the caches are empty again.
  void SetUp() override {
    TableAccessTest::SetUp();
    TCustomParcel* parcel = storage->ParcelsWorking->Add();
    FillWithSamples(*parcel, *FindTableModelInfo("PARCELS"));
    parcel->SetParcelnbr("01-001");
    storage->ApplyUpdates();
  }
  int64_t Count(const std::string& sqlFrom) {
    // The argument is pasted in after "from", so it may carry a where clause as well as a table
    // name.
    db::Statement query(Db(), "select count(*) from " + sqlFrom);
    query.Execute();
    return query.Fields(0).AsInt64();
  }
};

TEST_F(TableFindersTest, KeyFindersShareTheCachedRowOrAnswerNothing) {
  TParcels* missing = storage->TParcels_ByPK("no such");
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->Count(), 0);
  EXPECT_TRUE(storage->ModelHeap().Holds(missing)) << "an empty answer is still on the heap";
  EXPECT_EQ(storage->TCustomParcel_ByPK("no such"), nullptr);

  TParcels* first = storage->TParcels_ByPK("01-001");
  TParcels* second = storage->TParcels_ByPK("01-001");
  ASSERT_EQ(first->Count(), 1);
  ASSERT_EQ(second->Count(), 1);
  EXPECT_NE(first, second);
  TCustomParcel* cached = storage->TCustomParcel_ByPK("01-001");
  ASSERT_EQ(cached, storage->ParcelsWorking->GetItem(0)) << "the working row itself";
  EXPECT_EQ(first->GetItem(0)->SyncKeyId, cached->SyncKeyId);
  // The two collections are distinct objects, yet a value set through one must show through the
  // other and in the cache.
  first->GetItem(0)->SetOwnersortname("changed through one");
  EXPECT_EQ(second->GetItem(0)->GetOwnersortname(), "changed through one");
  EXPECT_EQ(cached->GetOwnersortname(), "changed through one");
  EXPECT_EQ(storage->ParcelsWorking->Count(), 1);

  // Only the current heap's collections can be cleared one by one.
  storage->PushModels();
  EXPECT_FALSE(storage->ClearSpecificModel(first));
  TParcels* nested = storage->TParcels_ByPK("01-001");
  // Runs inside the pushed heap: it stores the owner name set earlier and releases the nested
  // collection, while the outer one must survive.
  storage->ApplyUpdates();
  EXPECT_FALSE(storage->ModelHeap().Holds(nested));
  storage->PopModels();
  EXPECT_TRUE(storage->ModelHeap().Holds(first)) << "the outer work's collection outlives the nested unit";
  EXPECT_EQ(Count("PARCELS where OWNERSORTNAME = 'changed through one'"), 1);
  EXPECT_TRUE(storage->ClearSpecificModel(first));
  EXPECT_FALSE(storage->ModelHeap().Holds(first));
}

TEST_F(TableFindersTest, AllReadsEveryRowIntoTheOneWorkingCache) {
  for (int32_t key : {1, 2}) {
    TCustomPaymentmethod* method = storage->PaymentmethodsWorking->Add();
    FillWithSamples(*method, *FindTableModelInfo("PAYMENTMETHODS"));
    method->SetPaymentmethodid(key);
    method->SetPaymentmethodcode("M" + std::to_string(key));
  }
  storage->ApplyUpdates();
  const int64_t stored = Count("PAYMENTMETHODS");
  ASSERT_EQ(stored, 2);
  TPaymentmethods* all = storage->TPaymentmethods_All();
  EXPECT_EQ(all, storage->PaymentmethodsWorking.get());
  EXPECT_EQ(all->Count(), stored);
  EXPECT_FALSE(storage->ModelHeap().Holds(all)) << "the cache is the storage's, not the heap's";

  // This row is not stored, so the cache holds 3 rows and the table 2. Asking for all again must
  // neither repeat the stored rows nor drop this one.
  TCustomPaymentmethod* added = all->Add();
  EXPECT_EQ(storage->TPaymentmethods_All(), all);
  EXPECT_EQ(all->Count(), stored + 1) << "nothing read twice, the caller's row kept";
  EXPECT_EQ(all->GetItem(static_cast<int>(stored)), added);

  // The enumerator yields database records only, 2 here, and meets them again as cached rows, so
  // the cache stays at 3.
  auto reader = storage->TPaymentmethodsEnumerator_All();
  int yielded = 0;
  while (reader->MoveNext()) ++yielded;
  EXPECT_EQ(yielded, stored);
  EXPECT_EQ(all->Count(), stored + 1);
}

}  // namespace
