/*
 * Pins the exact SQL that writers and readers build, down to the spaces. The writer tests put rows
 * straight into the working and snapshot caches, edit or delete them, and compare the statements
 * from Pending, so no stored record is needed. New values come from the working row and the where
 * clause from its snapshot. The reader tests create enumerators and compare their SqlLines without
 * fetching anything.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/models/rows/parcelnotes.h"
#include "ground/values/null_values.h"
#include "table_access_fixture.h"

namespace {

using Lines = std::vector<std::string>;

class TableSqlTextTest : public TableAccessTest {
 protected:
  // Builds a note as if it had been read with this key. The values are set first and then cloned
  // into the twin, so the row starts with nothing to write; only what a test sets afterwards
  // counts as a change.
  TCustomParcelnote* Note(int32_t key) {
    TCustomParcelnote* note = Loaded(*storage->ParcelnotesWorking, *storage->ParcelnotesSnapshot);
    note->SetRecordID(key);
    note->SetParcelnbr("12-345");
    note->SetText("Old");
    note->SetTaxyear(2020);
    TakeSnapshot(*note, *storage->ParcelnotesSnapshot);
    return note;
  }
};

TEST_F(TableSqlTextTest, UpdatesSetOnlyTheChangedColumnsFoundByTheKeyAsRead) {
  struct Case {
    const char* what;
    void (*edit)(TCustomParcelnote&);
    Lines expected;
  };
  const Case cases[] = {
      {"unchanged", [](TCustomParcelnote&) {}, {}},
      {"text",
       [](TCustomParcelnote& n) { n.SetText("It's new"); },
       {"update PARCELNOTES    set TEXT = 'It''s new'  where  RECORDID = 5 and TEXT = 'Old'"}},
      // A changed column must still hold its value as read; the time stamp is
      // matched by the key alone.
      {"to NULL",
       [](TCustomParcelnote& n) { n.SetTaxyear(NullInteger); },
       {"update PARCELNOTES    set TAXYEAR = null  where  RECORDID = 5 and TAXYEAR = 2020"}},
      {"time stamp",
       [](TCustomParcelnote& n) { n.SetLasteditdate(45000); },
       {"update PARCELNOTES    set LASTEDITDATE = current_timestamp  where  RECORDID = 5"}},
      {"key and text",
       [](TCustomParcelnote& n) {
         // The set list takes the new key 6, while the where clause keeps 5 from the snapshot. The
         // key is matched once, although it is also a changed column.
         n.SetRecordID(6);
         n.SetText("B");
       },
       {"update PARCELNOTES    set RECORDID = 6,TEXT = 'B'  where  RECORDID = 5 and TEXT = 'Old'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TCustomParcelnote* note = Note(5);
    c.edit(*note);
    EXPECT_EQ(Pending(storage->ParcelnotesWriter), c.expected);
    // Without this the note of one case would still be pending in the next, and its statement
    // would be listed there too.
    storage->ClearModels();
  }
}

TEST_F(TableSqlTextTest, InsertListsEveryColumnWithNullForTheSentinel) {
  TCustomParcelnote* note = storage->ParcelnotesWorking->Add();
  // A new row starts with a temporary key. Giving it 7 puts a fixed key into the expected
  // statement.
  ASSERT_EQ(note->GetRecordID(), -1);
  note->SetRecordID(7);
  note->SetParcelnbr("12-345");
  note->SetNotecategory("GEN");
  // Day 45000 is 2023-03-15. This column is written with a midnight time, while the expiry date
  // below, day 45001, is written as a bare date. The last edit date is not set at all, yet the
  // statement gives it the server's time.
  note->SetCreatedate(45000);
  note->SetCreateuser("ANN");
  note->SetLastedituser("BOB");
  note->SetIssecureyn("N");
  note->SetText("It's");
  note->SetAutoexpiredate(45001);
  note->SetAlert("Y");
  note->SetSourceapp("JX");
  note->SetTaxyear(NullInteger);
  EXPECT_EQ(Pending(storage->ParcelnotesWriter),
            Lines{"insert into PARCELNOTES     (RECORDID,PARCELNBR,NOTECATEGORY,CREATEDATE,CREATEUSER,LASTEDITDATE,"
                  "LASTEDITUSER,ISSECUREYN,TEXT,AUTOEXPIREDATE,ALERT,SOURCEAPP,TAXYEAR)values (7,'12-345','GEN',"
                  "'2023-03-15 00:00:00','ANN',current_timestamp,'BOB','N','It''s','2023-03-16','Y','JX',null)"});
}

TEST_F(TableSqlTextTest, CompositeKeysStandInKeyOrderInEveryWhereClause) {
  auto* control = Loaded(*storage->AssessmentyearcontrolWorking, *storage->AssessmentyearcontrolSnapshot);
  control->SetAssessmentyear(2010);
  control->SetTaxunit("05");
  TakeSnapshot(*control, *storage->AssessmentyearcontrolSnapshot);
  // Only the working row moves to "06". The snapshot keeps "05", so the update finds the record by
  // the unit it was read with.
  control->SetTaxunit("06");
  EXPECT_EQ(
      Pending(storage->AssessmentyearcontrolWriter),
      Lines{"update ASSESSMENTYEARCONTROL    set TAXUNIT = '06'  where  ASSESSMENTYEAR = 2010 and TAXUNIT = '05'"});
  // Deleting the edited row replaces its pending update with a delete, which again takes the key
  // from the snapshot.
  storage->AssessmentyearcontrolWorking->Delete(0);
  EXPECT_EQ(Pending(storage->AssessmentyearcontrolWriter),
            Lines{"delete   from ASSESSMENTYEARCONTROL  where  ASSESSMENTYEAR = 2010 and TAXUNIT = '05'"});

  // Here the key has four parts, numbers and texts mixed. They must be set before TakeSnapshot,
  // because the delete reads them from the twin.
  auto* contact = Loaded(*storage->ImpContactWorking, *storage->ImpContactSnapshot);
  contact->SetBatchid(3);
  contact->SetParcelnbr("P-1");
  contact->SetCategory("OWN");
  contact->SetContactid(9);
  TakeSnapshot(*contact, *storage->ImpContactSnapshot);
  storage->ImpContactWorking->Delete(0);
  EXPECT_EQ(Pending(storage->ImpContactWriter),
            Lines{"delete   from IMP_CONTACT  where  BATCHID = 3 and PARCELNBR = 'P-1' and CATEGORY = 'OWN' and "
                  "CONTACTID = 9"});
}

TEST_F(TableSqlTextTest, ANullReadStaysNullUntilChanged) {
  auto* detail = Loaded(*storage->ImpTdetWorking, *storage->ImpTdetSnapshot);
  // The sentinel stands in both the row and its twin, so the two agree and no update arises.
  detail->SetOriginallevy(NullCurrency);
  TakeSnapshot(*detail, *storage->ImpTdetSnapshot);
  EXPECT_EQ(Pending(storage->ImpTdetWriter), Lines{});

  auto* parcel = Loaded(*storage->ParcelsWorking, *storage->ParcelsSnapshot);
  parcel->SetParcelnbr("P-2");
  parcel->SetCoordinates("POINT(1 2)");
  TakeSnapshot(*parcel, *storage->ParcelsSnapshot);
  // The string sentinel is written as null and not as an empty text, and the old value joins the
  // where clause like that of any changed column.
  parcel->SetCoordinates(NullString);
  EXPECT_EQ(Pending(storage->ParcelsWriter),
            Lines{"update PARCELS    set COORDINATES = null  where  PARCELNBR = 'P-2' and COORDINATES = 'POINT(1 2)'"});
}

TEST_F(TableSqlTextTest, ReaderQueryLines) {
  // Thirty characters, of which the query below keeps the first 25: the reader cuts a key that is
  // too long before quoting it.
  const std::string parcel30 = "123456789012345678901234567890";
  EXPECT_EQ(TImpTsumEnumerator::CreatePK(*storage, 7, parcel30)->SqlLines(),
            (Lines{"       select *", "         from IMP_TSUM", " where BATCHID = 7",
                   "   and PARCELNBR = '1234567890123456789012345'"}));
  // The quote inside the key is doubled, as in the writers' statements.
  EXPECT_EQ(TSyTempDataEnumerator::CreatePK(*storage, 12, "O'Neil")->SqlLines(),
            (Lines{"       select *", "         from SY_TEMP_DATA", " where TEMPDATAID = 12",
                   "   and KEYVALUE = 'O''Neil'"}));
  EXPECT_EQ(TPaymentmethodsEnumerator::CreateAll(*storage)->SqlLines(), (Lines{"select *", "  from PAYMENTMETHODS"}));
  EXPECT_EQ(TParcelcontactsEnumerator::CreateParcelnbrFK(*storage, "P-1")->SqlLines(),
            (Lines{"       select *", "         from PARCELCONTACTS", " where PARCELNBR = 'P-1'"}));
  EXPECT_EQ(TParcellevyxsEnumerator::CreateFilter(*storage, "LEVYXCODE = 'A'")->SqlLines(),
            (Lines{"       select *", "         from PARCELLEVYXS", "        where LEVYXCODE = 'A'"}));

  // The lines shared by the PARCELNOTES pages of size 10. The lambda appends what differs, the
  // where and order lines, so each check below shows only its own tail.
  const Lines head{"       select first 10 *", "         from PARCELNOTES"};
  auto page = [&](Lines tail) {
    Lines lines = head;
    lines.insert(lines.end(), tail.begin(), tail.end());
    return lines;
  };
  EXPECT_EQ(TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "", "")->SqlLines(),
            page({"        order by ", "        PARCELNOTES.RECORDID  "}));
  // The caller's order already names the key, so no key column is added after it.
  EXPECT_EQ(
      TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "TAXYEAR = 2020", "PARCELNOTES.RECORDID desc")->SqlLines(),
      page({"      where (TAXYEAR = 2020)", "        order by ", "        PARCELNOTES.RECORDID desc"}));
  // Several notes can share a creation date. The key is appended to give them one fixed order,
  // without which a page could not be cut at a definite row.
  EXPECT_EQ(TParcelnotesEnumerator::CreateFirstPage(*storage, 10, "", "CREATEDATE")->SqlLines(),
            page({"        order by ", "        CREATEDATE", "        , PARCELNOTES.RECORDID  "}));
  // The last page is the first page of the reversed order, hence the desc.
  EXPECT_EQ(TParcelnotesEnumerator::CreateLastPage(*storage, 10, "", "")->SqlLines(),
            page({"        order by ", "        PARCELNOTES.RECORDID desc  "}));
  // A next page asks for keys above the boundary in rising order. The prior page below asks for
  // smaller keys in falling order and puts its condition where the caller wrote %s.
  EXPECT_EQ(TParcelnotesEnumerator::CreateNextPage(*storage, 5, 10, "", "")->SqlLines(),
            page({"      where (((RECORDID > 5)))", "        order by ", "        PARCELNOTES.RECORDID  "}));
  EXPECT_EQ(TParcelnotesEnumerator::CreatePriorPage(*storage, 5, 10, "TAXYEAR = 2020 and %s", "")->SqlLines(),
            page({"      where (TAXYEAR = 2020 and ((RECORDID < 5)))", "        order by ",
                  "        PARCELNOTES.RECORDID desc  "}));
  // The caller names one column of a five-part key, which does not settle the order. The whole key
  // is appended, so PARCELNBR appears twice.
  EXPECT_EQ(
      TParcelsplitscombinesEnumerator::CreateFirstPage(*storage, 3, "", "PARCELSPLITSCOMBINES.PARCELNBR")->SqlLines(),
      (Lines{
          "       select first 3 *", "         from PARCELSPLITSCOMBINES", "        order by ",
          "        PARCELSPLITSCOMBINES.PARCELNBR",
          "        , PARCELSPLITSCOMBINES.PARCELNBR , PARCELSPLITSCOMBINES.TAXYEAR , PARCELSPLITSCOMBINES.ASOFDATE , "
          "PARCELSPLITSCOMBINES.TRANSACTIONTYPE , PARCELSPLITSCOMBINES.CHILDPARCELNUMBER  "}));
}

TEST_F(TableSqlTextTest, ReadersRefuseWhatTheServerOrTheFormatCannotUse) {
  // The filter text is the whole of the where line, so an empty one would leave nothing behind the
  // word.
  EXPECT_ANY_THROW(TParcelimagesEnumerator::CreateFilter(*storage, ""));
  // The percent sign stands outside quotes and the where also has a %s to fill, unlike the quoted
  // '50% paid' that the reading tests let through.
  EXPECT_THROW(TParcelnotesEnumerator::CreateNextPage(*storage, 5, 10, "TAXYEAR = 100% and %s", ""),
               std::invalid_argument);
}

}  // namespace
