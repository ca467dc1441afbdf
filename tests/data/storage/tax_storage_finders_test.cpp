/*
 * Tests the storage's page finders on PARCELNOTES, its row counts and the initialising of found
 * rows, against a database seeded with notes 6 to 9. A reader defined here is registered under the
 * table's name, and a finder's request becomes SQL that this reader runs. The reader puts a row it
 * has not met before into the storage's snapshot and working caches as a pair of twins, so later
 * pages meet the same cached rows again. Registration belongs to the storage class and not to one
 * storage, so the fixture registers before each test and takes it back afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/dictionary/sql_fragment_check.h"
#include "data/models/rows/imp_tdet.h"
#include "data/models/rows/parcelnotes.h"
#include "data/models/rows/parcels.h"
#include "data/models/rows/wgtaxbillfees.h"
#include "data/storage/storage.h"
#include "support/schema/tax_schema.h"

namespace {

// A PARCELNOTES reader of literal SQL, caching as the table readers do.
class TNotesReader : public TTableReader {
 public:
  TNotesReader(TStorage& storage, std::string sql) : storage_(storage), sql_(std::move(sql)) {}

  // The first call runs the SQL and later calls step the cursor, so the cursor already stands on
  // the row to yield. Reset drops the statement, which makes the next call start again from the
  // first row.
  bool MoveNext() override {
    if (!query_) {
      query_ = storage_.GetNewQuery();
      query_->SetSql(sql_);
      query_->Execute();
    } else {
      query_->Next();
    }
    // The search below stops as soon as current_ is set, so a row left from the previous call
    // would end it at once. It also makes Current() null at the end of the rows.
    current_ = nullptr;
    if (query_->Eof()) return false;
    const int32_t key = query_->FieldByName("RECORDID").AsInteger();
    TParcelnotes& working = *storage_.ParcelnotesWorking;
    // A row that is already cached is yielded as it stands, edits included; its TEXT is not read
    // from the query again.
    for (int i = 0; i < working.Count() && !current_; ++i) {
      if (working.GetItem(i)->GetRecordID() == key) current_ = working.GetItem(i);
    }
    if (!current_) {
      TCustomParcelnote* snapshot = storage_.ParcelnotesSnapshot->Add();
      snapshot->SetRecordID(key);
      snapshot->SetText(query_->FieldByName("TEXT").AsString());
      current_ = working.Add();
      current_->Clone(*snapshot);
      // The twins find each other by item ID, which is separate from the RECORDID key.
      current_->TwinItemID = snapshot->ID();
      snapshot->TwinItemID = current_->ID();
    }
    return true;
  }
  void Reset() override { query_.reset(); }
  TCustomModel* Current() const override { return current_; }

 private:
  TStorage& storage_;
  std::string sql_;
  std::unique_ptr<db::Statement> query_;
  TCustomParcelnote* current_ = nullptr;
};

// Pages taken from the end are read backwards, because "first n" keeps the first rows of the sort
// order. For a last page of 3, ascending order would give 6, 7, 8, while descending gives 9, 8, 7.
// The finder has to turn such a page round, as the tests expect ascending keys.
std::string NotesSql(const TReaderRequest& request) {
  std::string sql = "select first " + std::to_string(request.RowCount) + " RECORDID, TEXT from PARCELNOTES";
  if (request.Kind == TReaderKind::PriorPage) sql += " where RECORDID < " + std::to_string(request.BoundaryKey);
  if (request.Kind == TReaderKind::NextPage) sql += " where RECORDID > " + std::to_string(request.BoundaryKey);
  const bool descending = request.Kind == TReaderKind::LastPage || request.Kind == TReaderKind::PriorPage;
  return sql + " order by RECORDID" + (descending ? " desc" : "");
}

class TaxStorageFindersTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    DatabaseTest::SetUp();
    db::Transaction transaction(Db());
    for (int key : {6, 7, 8, 9}) {
      db::Statement insert(Db(),
                           "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, "
                           "LASTEDITDATE, LASTEDITUSER, TEXT, AUTOEXPIREDATE) values (" +
                               std::to_string(key) + ", '01-001', 'GEN', current_timestamp, 'U', current_timestamp, " +
                               "'U', 'note " + std::to_string(key) + "', current_date)",
                           &transaction);
      insert.Execute();
    }
    // The notes must be committed before the storage reads them, since it uses a database object
    // and transaction of its own.
    transaction.Commit();
    TStorage::RegisterTableReader("PARCELNOTES", [](TStorageCore& storage, const TReaderRequest& request) {
      return std::make_unique<TNotesReader>(static_cast<TStorage&>(storage), NotesSql(request));
    });
    storage = std::make_unique<TStorage>();
    db::testing::UseTestDatabase(storage->Database(), DatabasePath());
    storage->Open();
  }
  void TearDown() override {
    // A null factory takes the registration back, so that it does not last into tests that expect
    // no reader.
    TStorage::RegisterTableReader("PARCELNOTES", nullptr);
    storage.reset();
    DatabaseTest::TearDown();
  }

  static std::vector<int32_t> Keys(const TParcelnotes& notes) {
    std::vector<int32_t> keys;
    for (int i = 0; i < notes.Count(); ++i) keys.push_back(notes.GetItem(i)->GetRecordID());
    return keys;
  }

  std::unique_ptr<TStorage> storage;
};

TEST_F(TaxStorageFindersTest, PagesComeBackInAscendingKeyOrder) {
  TParcelnotes* last = storage->TParcelnotes_ByCreateLastPage(3, "", "");
  EXPECT_EQ(Keys(*last), (std::vector<int32_t>{7, 8, 9}));
  // The page belongs to the model heap, so the test does not free it.
  EXPECT_TRUE(storage->ModelHeap().Holds(last));
  // The boundary key itself is left out: before 8 come 7 and 6, and after 7 only 8 and 9 are left
  // although five rows are asked for.
  EXPECT_EQ(Keys(*storage->TParcelnotes_ByCreatePriorPage(8, 2, "", "")), (std::vector<int32_t>{6, 7}));
  EXPECT_EQ(Keys(*storage->TParcelnotes_ByCreateNextPage(7, 5, "", "")), (std::vector<int32_t>{8, 9}));
  TParcelnotes* first = storage->TParcelnotes_ByCreateFirstPage(2, "", "");
  EXPECT_EQ(Keys(*first), (std::vector<int32_t>{6, 7}));
  // The rows of two pages share the cached row's state.
  last->GetItem(0)->SetText("edited");
  // Note 7 is the first row of the last page and the second row of the first page.
  EXPECT_EQ(first->GetItem(1)->GetText(), "edited");
  // The four pages hold 3 + 2 + 2 + 2 = 9 rows, but each of the four notes is cached once.
  EXPECT_EQ(storage->ParcelnotesWorking->Count(), 4);

  storage->ParcelnotesCacheReset(nullptr);
  EXPECT_EQ(storage->ParcelnotesWorking->Count(), 0);
  EXPECT_EQ(storage->ParcelnotesSnapshot->Count(), 0);
  TParcelnotes* again = storage->TParcelnotes_ByCreateFirstPage(1, "", "");
  EXPECT_EQ(again->GetItem(0)->GetText(), "note 6") << "read afresh after the reset";
}

TEST_F(TaxStorageFindersTest, CountsAndTablesWithoutAReader) {
  EXPECT_EQ(storage->TWgtaxbillfees_Count("1 = 1", false), 0);
  EXPECT_FALSE(storage->TWgtaxbillfees_Exists("1 = 1"));
  EXPECT_EQ(storage->TImpTdet_Count("BATCHID = 1", false), 0);
  // The fragment closes a bracket it never opened, which would let it break out of the condition
  // it is placed in.
  EXPECT_THROW(storage->TImpTdet_Count("1 = 1) or exists (select 1 from SY_ATH_USERS", false), ESqlFragmentRefused);
  EXPECT_THROW(storage->TParcels_ByPK("01-001"), std::logic_error);
  // The one entry comes from the failed TParcels_ByPK; the counts before it put nothing on the
  // heap.
  EXPECT_EQ(storage->ModelHeap().Count(), 1) << "the collection stays on the heap";
}

// A business row that derives its values once the data is there.
class TInitCountingNote : public TCustomParcelnote {
 public:
  void DataInitialized() override { ++Initialized; }
  int Initialized = 0;
};

TEST_F(TaxStorageFindersTest, FinderRowsAreInitialisedOnceEach) {
  // Must be set before the finder runs, because the page's rows are made from this class and the
  // static_cast below relies on it.
  storage->ParcelnoteClass = RowClass<TInitCountingNote>();
  TParcelnotes* page = storage->TParcelnotes_ByCreateFirstPage(3, "", "");
  ASSERT_EQ(page->Count(), 3);
  for (int i = 0; i < page->Count(); ++i) {
    // The value 0 would mean that a row's derived values were never set, and 2 that they were
    // derived twice.
    EXPECT_EQ(static_cast<TInitCountingNote*>(page->GetItem(i))->Initialized, 1) << "row " << i;
  }
}

}  // namespace
