/*
 * Keyed paging over a sorted table is compared with the same rows read by plain SQL. The fixture
 * fills PARCELNOTES, opens a storage on the same database and hands its page finders to the
 * search, four rows to a page. Filter reads the first page into Models, and each later read starts
 * from a boundary row taken out of the current page. The tests walk both ways through the data,
 * feed the search finders that do not advance, and check that failed or merely asking calls leave
 * the current page alone.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/models/rows/parcelnotes.h"
#include "data/storage/storage.h"
#include "data/storage/table_readers.h"
#include "framework/rules/keyed_search.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/assertion_failed.h"
#include "support/schema/tax_schema.h"

namespace {

// The directions are mixed on purpose: moving forward means a higher parcel, or the same parcel
// with a lower year.
constexpr const char* kSort = "parcelnbr,taxyear desc";
// Properties of the boundary row, in the same order as the sort columns.
constexpr const char* kProps = "Parcelnbr,Taxyear";

// Notes on a real database read through the generated PARCELNOTES finders.
class KeyedSearchPagingTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  // 40 notes: four parcels that begin SMI (with repeated parcel and tax
  // year pairs, so the key breaks ties), one O'BRIEN 50%, and others.
  void SetUp() override {
    // The base class makes the database that Db and DatabasePath refer to, so it has to run first.
    DatabaseTest::SetUp();
    db::Transaction transaction(Db());
    const char* parcels[] = {"SMI-01", "SMI-02", "SMITH", "SMI-03", "O'BRIEN 50%", "ADAMS", "TAYLOR", "SMZ-01"};
    for (int key = 1; key <= 40; ++key) {
      // Each parcel gets five notes: SMI-01 has keys 8, 16, 24, 32 and 40. The years repeat every
      // three keys, so 8 and 32 both fall in 2002 and only the key tells them apart.
      std::string parcel = parcels[key % 8];
      std::string quoted;
      // The value goes into the SQL text as a literal, where a single quote has to be doubled:
      // O'BRIEN becomes O''BRIEN.
      for (char ch : parcel) quoted += ch == '\'' ? std::string("''") : std::string(1, ch);
      db::Statement insert(Db(),
                           "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, "
                           "LASTEDITDATE, LASTEDITUSER, TEXT, AUTOEXPIREDATE, TAXYEAR) values (" +
                               std::to_string(key) + ", '" + quoted +
                               "', 'GEN', current_timestamp, 'U', current_timestamp, 'U', 'note', current_date, " +
                               std::to_string(2000 + key % 3) + ")",
                           &transaction);
      insert.Execute();
    }
    // The storage reads through a connection of its own and would not see uncommitted notes.
    transaction.Commit();
    RegisterTableReaders();
    storage = std::make_unique<TStorage>();
    db::testing::UseTestDatabase(storage->Database(), DatabasePath());
    storage->Open();
    // The finders come in the order first, last, next, prior, followed by the function that gives
    // a row's key.
    search = std::make_unique<TQORKeyedSearch>(
        *storage, StoragePageFinders(*storage, &TStorage::TParcelnotes_ByCreateFirstPage,
                                     &TStorage::TParcelnotes_ByCreateLastPage, &TStorage::TParcelnotes_ByCreateNextPage,
                                     &TStorage::TParcelnotes_ByCreatePriorPage, [](const TCustomModel& row) {
                                       // The cast is unchecked and holds because these finders
                                       // return parcel notes only.
                                       return static_cast<const TCustomParcelnote&>(row).GetRecordID();
                                     }));
    // Small enough that the 20 SMI notes fill five pages and all 40 notes ten, so paging has many
    // boundaries to cross.
    search->RecordsPerPage = 4;
  }
  void TearDown() override {
    // The search was built on the storage, so it goes first; the storage in turn lets go of the
    // database before the base class cleans up.
    search.reset();
    storage.reset();
    DatabaseTest::TearDown();
  }

  // The keys in the whole sort, read straight from the table.
  std::vector<int32_t> KeysInOrder(const std::string& where) {
    std::vector<int32_t> keys;
    db::Transaction transaction(Db());
    // The condition must not be empty, so callers pass 1=1 for all rows. RECORDID comes last in
    // the order, as the tie-breaker the paging is expected to use.
    db::Statement query(
        Db(), "select RECORDID from PARCELNOTES where " + where + " order by PARCELNBR, TAXYEAR desc, RECORDID",
        &transaction);
    query.Execute();
    for (; !query.Eof(); query.Next()) keys.push_back(query.FieldByName("RECORDID").AsInteger());
    return keys;
  }
  std::vector<int32_t> PageKeys() const {
    std::vector<int32_t> keys;
    for (int i = 0; i < search->Models->Count(); ++i)
      keys.push_back(static_cast<TCustomParcelnote*>(search->Models->GetItem(i))->GetRecordID());
    return keys;
  }
  // The row belongs to the page now in Models, so it is fetched anew for each read.
  TCustomModel& Row(int index) const { return *search->Models->GetItem(index); }

  // The keys of the current page and of every page `step` reads after it,
  // in sort order (pages read backwards go in front). Stops at an empty page,
  // or with a failure at a page that brings no row not seen before.
  std::vector<int32_t> PageThrough(const std::function<void()>& step, bool backwards) {
    std::vector<int32_t> keys = PageKeys();
    std::set<int32_t> seen(keys.begin(), keys.end());
    while (search->Models->Count() > 0) {
      step();
      const std::vector<int32_t> page = PageKeys();
      if (page.empty()) break;
      bool fresh = false;
      // The insert stands before the or, so it runs for every key; the other way round, the first
      // new key would keep the rest out of the set.
      for (int32_t key : page) fresh = seen.insert(key).second || fresh;
      // Without this stop, a search that keeps returning the same page would loop for ever.
      if (!fresh) {
        ADD_FAILURE() << "a page brought no new row; paging stopped";
        break;
      }
      // A page that overlaps in part is added whole, so its repeated keys show up as a difference
      // from the expected list.
      keys.insert(backwards ? keys.begin() : keys.end(), page.begin(), page.end());
    }
    return keys;
  }

  std::unique_ptr<TStorage> storage;
  std::unique_ptr<TQORKeyedSearch> search;
};

TEST_F(KeyedSearchPagingTest, LikeFilterPagesForwardAndBackThroughEveryRow) {
  for (const char* filter : {"PARCELNBR LIKE 'SMI%'", ""}) {
    SCOPED_TRACE(filter);
    // The empty filter means every row to the search, but the plain query needs a condition after
    // where.
    const std::vector<int32_t> expected = KeysInOrder(*filter ? filter : "1=1");
    search->Filter(filter, kSort);
    const std::vector<int32_t> forward =
        PageThrough([&] { search->NextPage(Row(search->Models->Count() - 1), kProps, kSort); }, false);
    EXPECT_EQ(forward, expected);

    // Walking forward ended on an empty page, which has no row to start back from, so the way back
    // begins with a fresh read of the end.
    search->LastPage(kSort);
    ASSERT_EQ(search->Models->Count(), 4) << "the last page reads the reversed order into the form's order";
    // The boundary is the first row of the page, since the rows wanted lie before it.
    const std::vector<int32_t> backward = PageThrough([&] { search->PriorPage(Row(0), kProps, kSort); }, true);
    EXPECT_EQ(backward, expected);
  }
}

// A WHERE text that does not move past its boundary row brings that row
// back: the search stops with an error instead of paging round for ever.
TEST_F(KeyedSearchPagingTest, APageThatBringsItsBoundaryRowBackStopsWithAnError) {
  // First and last work as usual, while next and prior ignore key and condition and hand back the
  // first page each time.
  TQorPageFinders stuck{
      [this](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return storage->TParcelnotes_ByCreateFirstPage(n, w, o);
      },
      [this](int32_t n, const std::string& w, const std::string& o) -> TCustomModels* {
        return storage->TParcelnotes_ByCreateLastPage(n, w, o);
      },
      [this](int32_t, int32_t n, const std::string&, const std::string&) -> TCustomModels* {
        return storage->TParcelnotes_ByCreateFirstPage(n, "", kSort);
      },
      [this](int32_t, int32_t n, const std::string&, const std::string&) -> TCustomModels* {
        return storage->TParcelnotes_ByCreateFirstPage(n, "", kSort);
      },
      [](const TCustomModel& row) { return static_cast<const TCustomParcelnote&>(row).GetRecordID(); },
  };
  TQORKeyedSearch stuckSearch(*storage, stuck);
  stuckSearch.RecordsPerPage = 4;
  // The first page is all ADAMS: keys 5 and 29 of 2002, then 13 and 37 of 2001. Its last row is
  // therefore key 37, the boundary for next, and its first is key 5, the boundary for prior.
  struct Case {
    const char* name;
    std::function<void()> page;
    const char* message;
  } cases[] = {
      {"next", [&] { stuckSearch.NextPage(*stuckSearch.Models->GetItem(3), kProps, kSort); },
       "Paging stopped: the next page read from the row with key 37 holds that row again."},
      {"prior", [&] { stuckSearch.PriorPage(*stuckSearch.Models->GetItem(0), kProps, kSort); },
       "Paging stopped: the prior page read from the row with key 5 holds that row again."},
      {"prior exists", [&] { stuckSearch.PriorExists(*stuckSearch.Models->GetItem(0), kProps, kSort); },
       "Paging stopped: the prior page read from the row with key 5 holds that row again."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case starts again from the first page, whatever the failed read before it left behind.
    stuckSearch.Filter("", kSort);
    try {
      c.page();
      ADD_FAILURE() << "no error";
    } catch (const EKeyedPageRepeated& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
    ASSERT_NE(stuckSearch.Models, nullptr);
    EXPECT_GT(stuckSearch.Models->Count(), 0) << "the page read stays usable";
  }
}

TEST_F(KeyedSearchPagingTest, KeyedPageStartsAtTheBoundaryRowsFirstEqual) {
  const std::vector<int32_t> expected = KeysInOrder("1=1");
  search->Filter("", kSort);
  search->NextPage(Row(3), kProps, kSort);
  const std::vector<int32_t> second = PageKeys();
  // The second page holds keys 21, 20, 4 and 28, so the boundary is key 4, at index 6 of the whole
  // order: four rows of the first page and two of the second precede it. Key 28 has the same
  // parcel and year, and key 4 is the first of the two.
  search->KeyedPage(Row(2), kProps, kSort);
  const std::vector<int32_t> keyed = PageKeys();
  ASSERT_FALSE(keyed.empty());
  const auto at = std::find(expected.begin(), expected.end(), keyed.front());
  ASSERT_NE(at, expected.end());
  EXPECT_LE(at - expected.begin(), 6) << "it starts at or before the boundary, at its first equal";
  // Starting early must not push the boundary row itself off the page.
  EXPECT_NE(std::find(keyed.begin(), keyed.end(), second[2]), keyed.end());
}

TEST_F(KeyedSearchPagingTest, PriorExistsReadsOneRowBeforeTheBoundary) {
  search->Filter("PARCELNBR LIKE 'SMI%'", kSort);
  const std::vector<int32_t> first = PageKeys();
  // Ten ADAMS and O'BRIEN notes sort before this row in the table, but the filter leaves them out,
  // so the answer is no.
  EXPECT_FALSE(search->PriorExists(Row(0), kProps, kSort));
  EXPECT_TRUE(search->PriorExists(Row(1), kProps, kSort));
  EXPECT_EQ(PageKeys(), first) << "the page is left alone";
  // The first row of the second page has the whole first page before it.
  search->NextPage(Row(3), kProps, kSort);
  EXPECT_TRUE(search->PriorExists(Row(0), kProps, kSort));
}

TEST_F(KeyedSearchPagingTest, QuoteAndPercentValuesReachTheEngineOnce) {
  // A filter is SQL text, so the caller doubles the quote; it must not be doubled a second time on
  // the way to the engine.
  search->Filter("PARCELNBR >= 'O''BRIEN 50%'", "parcelnbr");
  ASSERT_GT(search->Models->Count(), 0);
  EXPECT_EQ(static_cast<TCustomParcelnote&>(Row(0)).GetParcelnbr(), "O'BRIEN 50%");
  // Here the value is passed raw, with its single quote, and the search has to quote it. The keys
  // begin at 1, so key 0 puts the boundary before all rows with this value.
  search->NextPage(Variant(int32_t{0}), Variant(std::string("O'BRIEN 50%")), "Parcelnbr", "parcelnbr");
  ASSERT_GT(search->Models->Count(), 0);
  EXPECT_EQ(static_cast<TCustomParcelnote&>(Row(0)).GetParcelnbr(), "O'BRIEN 50%")
      << "the single-value page includes the value's rows after key 0";
}

TEST_F(KeyedSearchPagingTest, AnUnknownSortPropertyReadsNothing) {
  search->Filter("", kSort);
  // Kept to show that the very same page object survives the failed call, not an equal copy.
  TCustomModels* page = search->Models;
  const std::vector<int32_t> keys = PageKeys();
  // The unknown name has to be found out before anything is read or the current page is replaced.
  EXPECT_THROW(search->NextPage(Row(3), "Nosuch,Taxyear", kSort), EAssertionFailed);
  EXPECT_EQ(search->Models, page);
  EXPECT_EQ(PageKeys(), keys) << "the page is still there and usable";
  // The same boundary row still works after the error, and four of the 36 remaining notes fill the
  // page.
  search->NextPage(Row(3), kProps, kSort);
  EXPECT_EQ(search->Models->Count(), 4);
}

}  // namespace
