/*
 * Reads rows back through the storage's finders and through the enumerators that build their SQL,
 * and checks statement text, row order, refused conditions and ownership of the results. Rows are
 * written first with Exec, which commits on the test's own connection, and are then read through
 * the storage's connection. An enumerator shows its statement in SqlLines and can feed a
 * collection or a single row, while the storage's finders hand back loaded collections or one row.
 * Where a test checks both, the text explains the rows: a prior page is selected descending and
 * yet delivered ascending.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "data/models/all_prefixed_table_rows.h"
#include "data/models/all_view_rows.h"
#include "data/queries/query_enumerators.h"
#include "data/storage/storage.h"
#include "ground/values/assertion_failed.h"
#include "query_test_fixture.h"
#include "support/schema/tax_bill_builder.h"

namespace {

// Keeps the order of the collection, so comparing the result with a vector checks the sorting as
// well as which rows came back.
std::vector<int32_t> ContactIds(const TQvContacts& rows) {
  std::vector<int32_t> ids;
  for (int i = 0; i < rows.Count(); ++i) ids.push_back(rows.GetItem(i)->GetContactid());
  return ids;
}

// Both ends are included: Range(26, 40) holds 15 ids, the size of one page below. A last below
// first gives an empty vector.
std::vector<int32_t> Range(int first, int last) {
  std::vector<int32_t> ids;
  for (int id = first; id <= last; ++id) ids.push_back(id);
  return ids;
}

// With 40 contacts the last 15 are 26 to 40. With 10 the page is larger than the table, so it
// holds 1 to 10.
TEST_F(QueryFindersTest, LastPagesStandInAscendingOrder) {
  struct Case {
    int Rows;
    std::vector<int32_t> Expected;
  };
  for (const Case& c : {Case{40, Range(26, 40)}, Case{10, Range(1, 10)}}) {
    SCOPED_TRACE(c.Rows);
    // AddContacts numbers from 1 on every call, so the 40 rows of the first case have to go before
    // the second, which expects nothing above 10.
    Exec({"delete from QV_CONTACTS"});
    AddContacts(c.Rows);
    TQvContacts* last = storage->TQvContacts_ByCreateLastPage(15, "", "");
    EXPECT_EQ(ContactIds(*last), c.Expected);
    // The finder returns a plain pointer because the model heap holds the collection, so the test
    // must not delete it.
    EXPECT_TRUE(storage->ModelHeap().Holds(last));
  }
  // Only the text is compared here, so it does not matter that the table holds no contact 42 at
  // this point.
  EXPECT_EQ(TQvContactsEnumerator::CreateNextPage(*storage, 42, 15, "", "")->SqlLines(),
            (std::vector<std::string>{"       select first 15 *", "         from QV_CONTACTS",
                                      "      where (((CONTACTID > 42)))", "        order by ",
                                      "        qv_contacts.contactid"}));
  // The loop leaves contacts 1 to 10 behind. The key itself is excluded, so two rows after 7 are 8
  // and 9, and the page before 3 is cut short at 1 and 2.
  EXPECT_EQ(ContactIds(*storage->TQvContacts_ByCreateNextPage(7, 2, "", "")), (std::vector<int32_t>{8, 9}));
  EXPECT_EQ(ContactIds(*storage->TQvContacts_ByCreatePriorPage(3, 15, "", "")), (std::vector<int32_t>{1, 2}));
  // Nothing stands before the first key, and the answer is an empty collection, not null as for a
  // missing key in ByPK.
  EXPECT_EQ(storage->TQvContacts_ByCreatePriorPage(1, 15, "", "")->Count(), 0);
  // The %s marks where the key condition goes. The filter works before the page is cut, so three
  // rows after 2 are 3, 5 and 6; cutting first would leave just 3 and 5.
  EXPECT_EQ(ContactIds(*storage->TQvContacts_ByCreateNextPage(2, 3, "SORTNAME <> 'C4' and %s", "")),
            (std::vector<int32_t>{3, 5, 6}));
}

TEST_F(QueryFindersTest, AnUnknownKeyAnswersNullAndLeavesOneEmptyCollection) {
  AddContacts(3);
  // Taken before the first lookup, so that the growth caused by the miss alone can be measured.
  const int before = storage->ModelHeap().Count();
  EXPECT_EQ(storage->TQvContacts_ByPK(99), nullptr);
  // The caller gets null, but the collection made for the lookup stays on the heap and is counted
  // there.
  EXPECT_EQ(storage->ModelHeap().Count(), before + 1);
  TCustomQvContact* found = storage->TQvContacts_ByPK(2);
  ASSERT_NE(found, nullptr);
  EXPECT_EQ(found->GetSortname(), "C2");
  // Two reads give two independent rows.
  EXPECT_NE(storage->TQvContacts_ByPK(2), found);
}

TEST_F(QueryFindersTest, AQuoteInAParcelNumberIsDoubledInTheKeyAndTheKeyset) {
  BuildTaxBills(Db(), 3);
  // Inside the SQL literal the quote is written twice, so the stored number is 47-O'B. The finders
  // below are given that plain form and have to double the quote themselves.
  Exec({"update PARCELS set PARCELNBR = '47-O''B' where PARCELNBR = '" + BuiltParcelNumber(1, 3) + "'"});
  const auto pk = TQvParcelsEnumerator::CreatePK(*storage, "47-O'B");
  EXPECT_EQ(pk->SqlLines().back(), " where PARCELNBR = '47-O''B'");
  TCustomQvParcel* parcel = storage->TQvParcels_ByPK("47-O'B");
  ASSERT_NE(parcel, nullptr);
  EXPECT_EQ(parcel->GetParcelnbr(), "47-O'B");
  const auto next = TQvParcelsEnumerator::CreateNextPage(*storage, "47-O'B", 5, "", "");
  EXPECT_EQ(next->SqlLines()[2], "      where (((PARCELNBR > '47-O''B')))");
  TQvParcels* before = storage->TQvParcels_ByCreatePriorPage("47-O'B", 5, "", "");
  // The renamed parcel sorts after the two others, so two rows stand before it and the next page
  // is empty.
  ASSERT_EQ(before->Count(), 2);
  EXPECT_LT(before->GetItem(0)->GetParcelnbr(), before->GetItem(1)->GetParcelnbr());
  EXPECT_EQ(storage->TQvParcels_ByCreateNextPage("47-O'B", 5, "", "")->Count(), 0);
}

// The key has two parts of different kinds: the year is written as a bare number, the tax unit as
// a quoted text. The values must be passed in that order.
TEST_F(QueryFindersTest, TheAssessmentYearKeyTakesTheYearFirst) {
  Exec({"insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) values (2024, '01', 'R', 'U')",
        "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) values (2025, '01', 'I', "
        "'U')"});
  const auto pk = TViewAssessmentyearcontrolEnumerator::CreatePK(*storage, 2025, "01");
  EXPECT_EQ(pk->SqlLines(), (std::vector<std::string>{"select *", "  from VIEW_ASSESSMENTYEARCONTROL",
                                                      " where ASSESSMENTYEAR = 2025", "   and TAXUNIT = '01'"}));
  TCustomViewAssessmentyearcontrol* row = storage->TViewAssessmentyearcontrol_ByPK(2025, "01");
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->GetInittype(), "I");
  EXPECT_EQ(storage->TViewAssessmentyearcontrol_Count("TAXUNIT = '01'", false), 2);
  EXPECT_EQ(storage->TViewAssessmentyearcontrol_Count("TAXUNIT = '02'", false), 0);
  // With no matching row the count is 0 whichever value the flag has.
  EXPECT_EQ(storage->TViewAssessmentyearcontrol_Count("TAXUNIT = '02'", true), 0);
  EXPECT_TRUE(storage->TViewAssessmentyearcontrol_Exists("ASSESSMENTYEAR = 2024"));
  // A second statement behind a semicolon is refused with an exception, so the caller gets no
  // count.
  EXPECT_THROW(storage->TViewAssessmentyearcontrol_Count("1=1; delete from PARCELS", false), std::invalid_argument);
}

TEST_F(QueryFindersTest, CountsAndPagesTakeTheSameConditionsWithSubSelects) {
  Exec({"insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) values (2024, '01', 'R', 'U')",
        "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) values (2025, '01', 'I', "
        "'U')"});
  // The sub-select looks up the latest year of the row's own tax unit. Both rows belong to unit
  // 01, so the 2025 row alone meets the condition.
  const std::string latest =
      "ASSESSMENTYEAR = (select max(a.ASSESSMENTYEAR) from ASSESSMENTYEARCONTROL a where a.TAXUNIT = "
      "VIEW_ASSESSMENTYEARCONTROL.TAXUNIT)";
  EXPECT_EQ(storage->TViewAssessmentyearcontrol_Count(latest, false), 1);
  // A sub-select on the view's base table passes, while the same form on the system table
  // RDB$RELATIONS is among the refused texts below.
  EXPECT_TRUE(storage->TViewAssessmentyearcontrol_Exists("exists (select 1 from ASSESSMENTYEARCONTROL)"));
  TViewAssessmentyearcontrol* page = storage->TViewAssessmentyearcontrol_ByCreateFirstPage(10, latest, "");
  ASSERT_EQ(page->Count(), 1);
  EXPECT_EQ(page->GetItem(0)->GetAssessmentyear(), 2025);
  // These are a system table, a Firebird alternative-quoted literal and an unknown column. In the
  // second, q'{'}' is already a complete literal holding one quote, so the words after it count as
  // SQL and not as text.
  for (const std::string refused :
       {"exists (select 1 from RDB$RELATIONS)", "TAXUNIT = q'{'}' or 1=1) --'", "NOSUCH = 1"}) {
    SCOPED_TRACE(refused);
    EXPECT_THROW(storage->TViewAssessmentyearcontrol_Count(refused, false), std::invalid_argument);
    // The page is tried with the same texts as the count, since both must draw the line at the
    // same place.
    EXPECT_THROW(storage->TViewAssessmentyearcontrol_ByCreateFirstPage(10, refused, ""), std::invalid_argument);
  }
}

TEST_F(QueryFindersTest, APriorPageOfPeriodUnitsEndsAscending) {
  AddPeriodUnits(110, 125);
  const auto prior = TViewTaxperiodsUnitsEnumerator::CreatePriorPage(*storage, 120, 4, "", "");
  EXPECT_EQ(prior->SqlLines()[2], "      where (((RECORDID < 120)))");
  // Descending order makes "first 4" take the rows nearest to 120: 119, 118, 117 and 116.
  // Ascending order would take 110 to 113 instead. The loaded collection is then expected in
  // ascending order.
  EXPECT_EQ(prior->SqlLines()[4], "        view_taxperiods_units.recordid desc");
  TViewTaxperiodsUnits* rows = storage->TViewTaxperiodsUnits_ByCreatePriorPage(120, 4, "", "");
  std::vector<int32_t> ids;
  for (int i = 0; i < rows->Count(); ++i) ids.push_back(rows->GetItem(i)->GetRecordID());
  EXPECT_EQ(ids, (std::vector<int32_t>{116, 117, 118, 119}));
  // AddPeriodUnits builds the unit from the id modulo 100, so record 116 has U16. Its village code
  // is empty, which leaves the unit code to be shown.
  EXPECT_EQ(rows->GetItem(0)->GetUnitvillagecode(), "U16");
}

TEST_F(QueryFindersTest, SpecialColumnsOfTheViews) {
  // A small integer out of range stops the read; a zero-width text stays empty;
  // an entry number above 2^31 loads exactly.
  Exec(
      {"recreate view VIEW_TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UIDESCRIPTION, UISORTORDER, COMMENTS) as"
       " select 'CO', 'County', 'CO - County', 40000, '' from rdb$database",
       "recreate view VIEW_DISTINCTSTREETS (RECORDID, COMPLETENAME, STREETDIRECTION, STREETNAME, STREETTYPE,"
       " QUADRANT) as select 1, 'N MAIN ST', 'N', 'MAIN', 'ST', 'NW' from rdb$database",
       // The log takes only keys its generator has drawn.
       "alter sequence SY_EVT_ENTRIES_ID restart with 3000000000",
       "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_USER, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE,"
       " ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (3000000000, current_timestamp, 'U', '7',"
       " 'E', 'S', 'C', 'S', 'big')",
       "insert into SY_EVT_ENTRIES (ENTRY_ID, ENTRY_STAMP, ENTRY_USER, ENTRY_PROCESS, ENTRY_TYPE, ENTRY_SOURCE,"
       " ENTRY_CATEGORY, ENTRY_SUBCATEGORY, ENTRY_DESCRIPTION) values (5, current_timestamp, 'U', '7', 'W', 'S',"
       " 'C', 'S', 'small')"});
  // The view delivers 40000 as the sort order, above 32767, the largest signed 16-bit number. The
  // read throws instead of returning a wrapped value.
  EXPECT_THROW(storage->TViewTaxauthorities_ByPK("CO"), std::out_of_range);
  TViewDistinctstreets* streets = storage->TViewDistinctstreets_ByCreateAll();
  ASSERT_EQ(streets->Count(), 1);
  EXPECT_EQ(streets->GetItem(0)->GetStreetname(), "MAIN");
  // The view selects NW for this column, yet the row answers an empty text, and the other columns
  // still load.
  EXPECT_EQ(streets->GetItem(0)->GetQuadrant(), "");

  // This collection lives on the test's stack and is filled through LoadInto, so no finder makes
  // it. It takes the class of its rows from the storage's slot.
  TViewSyEvtEntries entries(storage->ViewSyEvtEntryClass);
  // A page size of 2147483647, the largest 32-bit signed number, makes the first page the whole
  // result. The case expression ranks E as 0 and W as 2, so entry 3000000000 comes before entry 5
  // although its id is higher.
  const auto reader = TViewSyEvtEntriesEnumerator::CreateFirstPage(
      *storage, 2147483647, "entry_process = '7' and not (entry_type ='I')",
      "case entry_type when 'E' then 0 when 'C' then 1 else 2 end, entry_id");
  reader->LoadInto(&entries, false);
  ASSERT_EQ(entries.Count(), 2);
  EXPECT_EQ(entries.GetItem(0)->GetEntryId(), 3000000000LL);
  EXPECT_EQ(entries.GetItem(1)->GetEntryDescription(), "small");
  // A second load adds nothing; after Reset it adds the same rows as new objects.
  reader->LoadInto(&entries, false);
  EXPECT_EQ(entries.Count(), 2);
  reader->Reset();
  reader->LoadInto(&entries, false);
  EXPECT_EQ(entries.Count(), 4);
  EXPECT_EQ(entries.GetItem(2)->GetEntryId(), 3000000000LL);
  EXPECT_EQ(entries.GetItem(2)->GetEntryDescription(), "big");
  EXPECT_EQ(entries.GetItem(3)->GetEntryDescription(), "small");
  // A null target is reported as a failed assertion, which the caller can catch.
  EXPECT_THROW(reader->LoadInto(nullptr, false), EAssertionFailed);
}

TEST_F(QueryFindersTest, ABatchStreamsThroughOneRowInParcelOrder) {
  Exec(
      {"insert into IMP_BATCH (BATCHID, STATUS, IMPORTOPTION, IMPORTTYPE, IMPORTYEAR, IMPORTSEASON, PARCELPREFIX,"
       " CREATEYYYYRECORDS, IMPORTNEWPARCELSYN, UNASSIGNEDCLASSCODE, UNASSIGNEDUNITCODE, OWNERNAMESYN, TBILLNAMESYN,"
       " PROPERTYADDRESSYN, TOWNRANGESECTYN, ACRESYN, SWAMPYN, VALUESDATAYN, XFERDATEYN, CAPPEDYN, LIBERPAGEYN,"
       " MBORREPLACEYN, PREQAAGIMPORTMAVREL, PREQAAGTOUSE, CONLOCK, COMMENTS, ASOFDATE, CREATEDATE, CREATEUSER)"
       " values (17, 'P', 'LCTR', 'T', 2024, 'W', '', 2024, 'N', '', '', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N', 'N',"
       " 'N', 'N', 'I', 'C', 0, '', current_date, current_date, 'U')"});
  // Inserted out of order on purpose for the check: the sequence 01, 02, 03 read below can then be
  // put down to the order clause and not to the order of insertion.
  for (const char* parcel : {"03", "01", "02"})
    Exec({std::string("insert into IMP_TSUM (BATCHID, SOURCELINE, PARCELNBR, TBILLZIPCODE, CURRENTCLASS,"
                      " SCHOOLDISTRICT, ASSESSED, EQUALIZEDVALUE, TAXABLEVALUE, TOTALTAXBILL, ADMINEXEMPTYN,"
                      " IFTEXPIRYYEAR, LEVYXS, MIDYEARSPLITYN, PROPERTYSTATE, PROPERTYZIPCODE, QUALIFIEDAGYN, STATUS,"
                      " TAXUNIT) values (17, 1, '") +
          parcel + "', '', '401', '', 0, 0, 100, 12.5, 'N', 0, '', 'N', '', '', 'N', 'P', '01')"});
  const auto batch = TViewImpTbillsumEnumerator::CreateFirstPage(*storage, 2147483647, "batchid=17", "parcelnbr");
  // One row object is refilled by each successful NextItem. Whatever is needed later has to be
  // copied out before the next call, as the loop does with the parcel number.
  TDefaultViewImpTbillsum row;
  std::vector<std::string> parcels;
  while (batch->NextItem(row)) {
    parcels.push_back(row.GetParcelnbr());
    EXPECT_EQ(row.GetTaxbilltotal(), Currency::Parse("12.5"));
    // The inserts name no tax period, and the row answers an empty text for it.
    EXPECT_EQ(row.GetTaxperiod(), "");
  }
  EXPECT_EQ(parcels, (std::vector<std::string>{"01", "02", "03"}));
  EXPECT_EQ(batch->SqlLines()[2], "      where (batchid=17)");
  // The key columns are appended to the order asked for. The parcel number therefore appears
  // twice, once as the caller wrote it and once qualified as part of the key.
  EXPECT_EQ(batch->SqlLines()[4], "        parcelnbr,view_imp_tbillsum.batchid,view_imp_tbillsum.parcelnbr");
  // Asking again after the end still gives false and leaves the row as the last read filled it.
  EXPECT_FALSE(batch->NextItem(row));
  EXPECT_EQ(row.GetParcelnbr(), "03");

  const auto empty = TViewImpTbillsumEnumerator::CreateFirstPage(*storage, 2147483647, "batchid=18", "parcelnbr");
  // Batch 18 has no lines, and the row still shows parcel 03 of the other batch. A caller has to
  // go by the return value, as the row does not tell that nothing was read.
  EXPECT_FALSE(empty->NextItem(row));
  EXPECT_EQ(row.GetParcelnbr(), "03");
}

// A business row class put in a slot: every finder of the family makes it.
class TTestTaxbill : public TCustomViewTaxbill {
 public:
  // Copies a column's value while the hook runs. The test finds the loaded amount in the copy,
  // which shows that the columns are filled before the hook is called.
  void DataInitialized() override { loadedTaxable = GetTaxableCurrent(); }
  int32_t loadedTaxable = 0;
};

TEST_F(QueryFindersTest, FindersMakeRowsOfTheSlotsClass) {
  BuildTaxBills(Db(), 2);
  // Set before the first finder runs, since the finders take the class of their rows from this
  // slot.
  storage->ViewTaxbillClass = RowClass<TTestTaxbill>();
  TCustomViewTaxbill* bill = storage->TViewTaxbills_ByCreateFirstPage(1, "", "")->GetItem(0);
  auto* business = dynamic_cast<TTestTaxbill*>(bill);
  ASSERT_NE(business, nullptr);
  EXPECT_EQ(business->loadedTaxable, 83217);
  // The lookup by key goes through a different finder and has to give the same row class as the
  // page.
  EXPECT_NE(dynamic_cast<TTestTaxbill*>(storage->TViewTaxbills_ByPK(bill->GetTaxbillid())), nullptr);
}

TEST_F(QueryFindersTest, AFilterOffTheHeapBelongsToTheCaller) {
  Exec({"insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('JX.RECEIPT.PREFIX_PAYMENT', 'E')",
        "insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('WG.TRANSF.INCLPP', 'N')"});
  // With false as the last argument the collection is not put on the model heap, so the unique_ptr
  // has to delete it. With true, as in the next call, the heap holds it and the caller must not.
  std::unique_ptr<TQvSysoptions> owned(storage->TQvSysoptions_ByCreateFilter("OPTIONNAME starting with 'JX.'", false));
  TQvSysoptions* kept =
      storage->TQvSysoptions_ByCreateFilter("OPTIONNAME in ('JX.RECEIPT.PREFIX_PAYMENT', 'WG.TRANSF.INCLPP')", true);
  EXPECT_FALSE(storage->ModelHeap().Holds(owned.get()));
  EXPECT_TRUE(storage->ModelHeap().Holds(kept));
  EXPECT_EQ(kept->Count(), 2);
  // After this only the collection owned by the test is read; the one on the heap must not be
  // touched again.
  storage->ClearModels();
  ASSERT_EQ(owned->Count(), 1);
  EXPECT_EQ(owned->GetItem(0)->GetOptionvalue(), "E");
  // A refused statement leaves no snapshot behind: the next read sees the row added since.
  EXPECT_THROW(storage->TQvSysoptions_ByCreateFilter("NOSUCHCOLUMN = 1", false), std::exception);
  EXPECT_FALSE(storage->Transaction().Active());
  // The whole argument is looked up as one option name, quotes included, so the condition inside
  // it has no effect and no row is found.
  EXPECT_EQ(storage->TQvSysoptions_ByPK("x' or '1'='1"), nullptr);
  // A longer name looks up its first 50 characters.
  const std::string fiftyCharacters = "JX." + std::string(47, 'X');
  Exec({"insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + fiftyCharacters + "', 'cut')"});
  TCustomQvSysoption* option = storage->TQvSysoptions_ByPK(fiftyCharacters + "YYYY");
  ASSERT_NE(option, nullptr);
  EXPECT_EQ(option->GetOptionvalue(), "cut");
}

}  // namespace
