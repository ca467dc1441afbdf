/*
 * Reads parcel notes through the generated enumerators and checks what reaches the working and
 * snapshot caches. The tests start from two committed notes and empty caches; MoveNext fetches a
 * record and finds or creates its working row, and Current hands that row out. Edits, deletions
 * and key changes made between reads must not be undone by reading again. Later tests cover dates,
 * page boundaries and the SQL fragments a caller may pass.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "data/models/rows/parcelnotes.h"
#include "data/models/table_model_registry.h"
#include "ground/values/null_values.h"
#include "table_access_fixture.h"

namespace {

class TableReadingTest : public TableAccessTest {
 protected:
  // Two notes in the database (keys 1 and 2, the second without a tax year);
  // the caches are empty again.
  void SetUp() override {
    TableAccessTest::SetUp();
    for (int32_t taxYear : {2020, NullInteger}) {
      TCustomParcelnote* note = storage->ParcelnotesWorking->Add();
      // The temporary key is left in place, so ApplyUpdates draws 1 and then 2 from the generator.
      // The order of the loop therefore decides that key 1 has the year 2020 and key 2 has none.
      FillWithSamples(*note, *FindTableModelInfo("PARCELNOTES"));
      note->SetTaxyear(taxYear);
    }
    storage->ApplyUpdates();
  }
  // The notes the first page yields.
  std::vector<TCustomParcelnote*> ReadNotes() {
    std::vector<TCustomParcelnote*> notes;
    // A page of 10 holds both notes. With no order given the page runs by key, which is why index
    // 0 is key 1 in the tests below.
    auto reader = TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "", "");
    while (reader->MoveNext()) notes.push_back(reader->Current());
    return notes;
  }
  TParcelnotes& Working() { return *storage->ParcelnotesWorking; }
  TParcelnotes& Snapshot() { return *storage->ParcelnotesSnapshot; }
};

TEST_F(TableReadingTest, EachRecordBecomesAWorkingRowWithASnapshotTwin) {
  const std::vector<TCustomParcelnote*> notes = ReadNotes();
  ASSERT_EQ(notes.size(), 2u);
  ASSERT_EQ(Working().Count(), 2);
  ASSERT_EQ(Snapshot().Count(), 2);
  for (TCustomParcelnote* note : notes) {
    // The link runs both ways: each row carries the other's ID in TwinItemID, and the two share
    // one SyncKeyId.
    const TCustomModel* twin = Snapshot().FindItemID(note->TwinItemID);
    ASSERT_NE(twin, nullptr);
    EXPECT_EQ(twin->TwinItemID, note->ID());
    EXPECT_EQ(twin->SyncKeyId, note->SyncKeyId);
    EXPECT_TRUE(twin->Equals(*note));
  }
  EXPECT_EQ(notes[0]->GetTaxyear(), 2020);
  EXPECT_EQ(notes[1]->GetTaxyear(), NullInteger) << "NULL reads as the sentinel";
  EXPECT_TRUE(Pending(storage->ParcelnotesWriter).empty()) << "rows read and left alone write nothing";
}

TEST_F(TableReadingTest, ARowReadAgainIsTheSameObjectWithTheProgramsValues) {
  const std::vector<TCustomParcelnote*> first = ReadNotes();
  first[0]->SetText("edited here");
  // Both stored texts now differ from the cached ones. Reading again must hand back the same
  // pointers and leave their values alone, whether or not the program had edited the row.
  Execute("update PARCELNOTES set TEXT = 'edited elsewhere'");
  EXPECT_EQ(ReadNotes(), first);
  EXPECT_EQ(Working().Count(), 2);
  EXPECT_EQ(Snapshot().Count(), 2);
  EXPECT_EQ(first[0]->GetText(), "edited here");
  EXPECT_NE(first[1]->GetText(), "edited elsewhere");

  // No key is 0, so nothing is yielded and Current stays null. A reader that has run past its last
  // row behaves differently, as the page below shows.
  auto reader = TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "RECORDID = 0", "");
  EXPECT_FALSE(reader->MoveNext());
  EXPECT_EQ(reader->Current(), nullptr);
  // A last page is read from the highest key down, so with a size of 1 it yields key 2, the second
  // note.
  auto page = TParcelnotesEnumerator::CreateLastPage(*storage, 1, "", "");
  ASSERT_TRUE(page->MoveNext());
  EXPECT_EQ(page->Current(), first[1]);
  EXPECT_FALSE(page->MoveNext());
  EXPECT_EQ(page->Current(), first[1]) << "the end keeps the last row";
  // Reset starts the reader over, and the same row object comes back without the cache growing.
  page->Reset();
  ASSERT_TRUE(page->MoveNext());
  EXPECT_EQ(page->Current(), first[1]);
  EXPECT_EQ(Working().Count(), 2);
}

TEST_F(TableReadingTest, ARowDeletedInTheUnitOfWorkIsNotReadBack) {
  std::vector<TCustomParcelnote*> notes = ReadNotes();
  const int32_t deletedKey = notes[0]->GetRecordID();
  // Index 0 is the note read first, key 1. The record is still in the table, since the delete is
  // only pending, so the reader itself has to leave it out of the next page.
  Working().Delete(0);
  notes = ReadNotes();
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_NE(notes[0]->GetRecordID(), deletedKey);
  EXPECT_EQ(Working().Count(), 1);
  EXPECT_EQ(Pending(storage->ParcelnotesWriter),
            std::vector<std::string>{"delete   from PARCELNOTES  where  RECORDID = " + std::to_string(deletedKey)});
}

TEST_F(TableReadingTest, ARowWhoseKeyWasChangedIsFoundByItsKeyAsRead) {
  std::vector<TCustomParcelnote*> notes = ReadNotes();
  // The record still has key 1 in the table while the row says 100. The reader matches on the key
  // as read, so the record comes back as this row and no third row appears.
  notes[0]->SetRecordID(100);
  EXPECT_EQ(ReadNotes(), notes);
  EXPECT_EQ(Working().Count(), 2);
  storage->ApplyUpdates();
  notes = ReadNotes();
  ASSERT_EQ(notes.size(), 2u);
  // Once the new key is stored, the row sorts behind key 2 and moves from index 0 to 1.
  EXPECT_EQ(notes[1]->GetRecordID(), 100);
}

TEST_F(TableReadingTest, ARowTheProgramKeyedBetweenTwoRecordsIsYieldedForItsKey) {
  struct Case {
    const char* change;
    // Answers the row that now has the key of the record not read yet.
    std::function<TCustomParcelnote*(TParcelnotes& working, TCustomParcelnote& firstRead)> apply;
    // Rows in the working cache at the end: 1 when the first row was given key 2, as both records
    // then lead to it, and 2 when a new row stands beside it.
    int workingCount;
  };
  const Case cases[] = {
      {"the row read first takes the key",
       [](TParcelnotes&, TCustomParcelnote& firstRead) {
         firstRead.SetRecordID(2);
         return &firstRead;
       },
       1},
      {"a new row takes the key",
       [](TParcelnotes& working, TCustomParcelnote&) {
         TCustomParcelnote* row = working.Add();
         row->SetRecordID(2);
         return row;
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.change);
    storage->ClearModels();
    // The reader stays open across the change. It has yielded record 1 and fetches record 2 next,
    // and only then does it look for a row that has key 2.
    auto reader = TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "", "");
    ASSERT_TRUE(reader->MoveNext());
    ASSERT_EQ(reader->Current()->GetRecordID(), 1);
    TCustomParcelnote* keyed = c.apply(Working(), *reader->Current());
    ASSERT_TRUE(reader->MoveNext());
    EXPECT_EQ(reader->Current(), keyed);
    EXPECT_FALSE(reader->MoveNext());
    EXPECT_EQ(Working().Count(), c.workingCount);
  }
}

TEST_F(TableReadingTest, DateTimesReadAsWholeDaysAndTheStoredTimeStaysUntilTheDayChanges) {
  // Day 45000 is 2023-03-15. With its time kept, 18:00 would read as 45000.75, so the whole number
  // shows that the time is dropped.
  Execute("update PARCELNOTES set CREATEDATE = '2023-03-15 18:00:00', AUTOEXPIREDATE = '2023-03-16'");
  TCustomParcelnote* note = ReadNotes()[0];
  EXPECT_EQ(note->GetCreatedate(), 45000.0);
  EXPECT_EQ(note->GetAutoexpiredate(), 45001.0);
  const auto stored = [this] {
    db::Transaction transaction(Db());  // its own, to see the last commit
    db::Statement query(Db(), "select CREATEDATE from PARCELNOTES where RECORDID = 1", &transaction);
    query.Execute();
    return query.FieldByName("CREATEDATE").AsString();
  };
  note->SetCreatedate(45000.5);  // the same day: nothing to write
  storage->ApplyUpdates();
  EXPECT_EQ(stored(), "2023-03-15 18:00:00.0000");
  note = ReadNotes()[0];  // applying the updates let go of the rows
  EXPECT_EQ(note->GetCreatedate(), 45000.0);
  // This falls on the next day, so the column is written, but as a day alone: the half day is lost
  // and midnight is stored.
  note->SetCreatedate(45001.5);
  storage->ApplyUpdates();
  EXPECT_EQ(stored(), "2023-03-16 00:00:00.0000");
}

TEST_F(TableReadingTest, AKeyedPageStartsPastItsBoundaryWhateverTheWhereHolds) {
  Execute("update PARCELNOTES set TEXT = '50% paid'");
  struct Case {
    const char* where;
    int32_t first;  // the first key of the next page after key 1, 0 for none
  };
  // The boundary condition takes the place of %s, or is added when the where has none. Beside a
  // %s, a doubled percent sign stands for a single one: '50%% paid' becomes '50% paid' and
  // matches, while '50%%s paid' becomes '50%s paid', which no note holds.
  const Case cases[] = {
      {"", 2},
      {"TEXT like '50%'", 2},
      {"%s and TEXT like '50%'", 2},
      {"TEXT = '50% paid' and %s", 2},
      {"TEXT = '50%% paid' and %s", 2},
      {"TEXT = '50%%s paid' and %s", 0},
      {"TEXT = 'other'", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    storage->ClearModels();
    // The page starts after key 1, so key 2 is the one note that can follow.
    auto reader = TParcelnotesEnumerator::CreateNextPage(*storage, 1, 10, c.where, "");
    if (c.first == 0) {
      EXPECT_FALSE(reader->MoveNext());
      continue;
    }
    ASSERT_TRUE(reader->MoveNext());
    EXPECT_EQ(reader->Current()->GetRecordID(), c.first);
    EXPECT_FALSE(reader->MoveNext()) << "the boundary row must not come again";
  }
  // A prior page runs the other way: of the keys below 2, only 1 exists.
  auto prior = TParcelnotesEnumerator::CreatePriorPage(*storage, 2, 10, "TEXT like '50%'", "");
  ASSERT_TRUE(prior->MoveNext());
  EXPECT_EQ(prior->Current()->GetRecordID(), 1);
  EXPECT_FALSE(prior->MoveNext());
}

TEST_F(TableReadingTest, FragmentsNamingAnythingButTheTablesColumnsAreRefusedBeforeTheEngine) {
  // The exception comes from the Create call, before any MoveNext. The four fragments try a union,
  // a second statement, a comment and a column the table does not have.
  EXPECT_THROW(TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "1 = 1 union select * from USERS", ""),
               ESqlFragmentRefused);
  EXPECT_THROW(TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "", "RECORDID; delete from PARCELNOTES"),
               ESqlFragmentRefused);
  EXPECT_THROW(TParcelnotesEnumerator::CreateNextPage(*storage, 1, 10, "%s -- ", ""), ESqlFragmentRefused);
  EXPECT_THROW(TParcelimagesEnumerator::CreateFilter(*storage, "NOSUCH = 1"), ESqlFragmentRefused);
  // A column may be qualified with the table's name, in lower case too. Only key 2 has no tax
  // year, so it comes first.
  auto reader = TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "parcelnotes.TAXYEAR is null", "RECORDID desc");
  ASSERT_TRUE(reader->MoveNext());
  EXPECT_EQ(reader->Current()->GetRecordID(), 2);
}

}  // namespace
