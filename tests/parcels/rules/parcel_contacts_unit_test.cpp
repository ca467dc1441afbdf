/*
 * Runs the unit that adds, transfers, deletes and reads back a parcel's contact names against a
 * database seeded anew for each test. Writes go through the unit, while most results are checked
 * by direct SQL, so a change held only in memory would not pass. Rows are addressed by record id,
 * which the tests look up by category while that category still has a single row. The last test
 * also watches the store's transaction, because a refused save must not keep rows locked.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <stdexcept>
#include <string>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "parcels/rules/parcel_contacts_unit.h"
#include "support/taxrules/rules/parcel_fixture.h"

namespace {

// P-1 with OWNER 9101, TBILL 9102, ADDR 9103 and a list name "LIEN" 9104;
// contact 9105 holds no name.
class ParcelContactsUnitTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    AddParcel("P-1");
    AddContact("P-1", "OWNER", 9101);
    AddContact("P-1", "TBILL", 9102);
    AddContact("P-1", "ADDR", 9103);
    AddContact("P-1", "LIEN", 9104);
    // The tests use this spare contact as the newly assigned one, so a PARCELCONTACTS row carrying
    // 9105 can only come from the test itself.
    Commit("insert into QV_CONTACTS (CONTACTID, LASTNAME, SORTNAME, ISSECUREYN) values (9105, 'NEW', 'NEW OWNER', 'N')");
  }
  // The argument is spliced in as the whole where clause. The count comes back as text, hence
  // comparisons with "1" rather than 1, and a lookup without a value gives "?", which matches no
  // expected count.
  std::string Count(const std::string& where) {
    return Lookup("select count(*) from PARCELCONTACTS where " + where).value_or("?");
  }
  // CATEGORYCODE=CONTACTID of each current name, in category order.
  std::vector<std::string> Names(TQVParcelContactsUnit& unit) {
    std::vector<std::string> names;
    // The result set is null while the unit has read no parcel; the loop's null test turns that
    // into an empty list.
    TQvNameGetparcelnamesResultSet* rows = unit.GetParcelNames();
    for (int index = 0; rows != nullptr && index < rows->Count(); ++index)
      names.push_back(rows->GetItem(index)->CATEGORYCODE + "=" + std::to_string(rows->GetItem(index)->CONTACTID));
    return names;
  }
  // Throws when the category has no row. The query does not filter by parcel, so it suits a
  // fixture with one parcel, and it should run before a second row of the category is added.
  int32_t RecordID(const std::string& category) {
    return std::stoi(Lookup("select RECORDID from PARCELCONTACTS where CATEGORYCODE = '" + category + "'").value());
  }
};

TEST_F(ParcelContactsUnitTest, OnlyTheFourOneNameCategoriesRefuseMultiples) {
  for (const char* code : {"OWNER", "ADDR", "TBILL", "ANOTE"}) EXPECT_FALSE(TQVParcelContactsUnit::CategoryAllowsMultiples(code)) << code;
  // The match is exact and case-sensitive: "owner" in lower case counts as an ordinary category,
  // and so does an empty code.
  for (const char* code : {"owner", "LIEN", "PA123", ""}) EXPECT_TRUE(TQVParcelContactsUnit::CategoryAllowsMultiples(code)) << code;
}

TEST_F(ParcelContactsUnitTest, NamesAreReadAfreshAndFoundByRecordID) {
  TQVParcelContactsUnit unit(Store());
  EXPECT_EQ(unit.GetParcelNames(), nullptr);
  const int32_t lien = RecordID("LIEN");
  const TQvNameGetparcelnamesResult* row = unit.GetParcelName("P-1", lien);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->CONTACTID, 9104);
  EXPECT_EQ(unit.ParcelNumber, "P-1");
  EXPECT_EQ(unit.GetParcelName("P-1", 999999), nullptr);
  // The row is changed behind the unit's back. Seeing 9105 on the next call proves that the names
  // were read again and not served from the earlier load.
  Commit("update PARCELCONTACTS set CONTACTID = 9105 where RECORDID = " + std::to_string(lien));
  EXPECT_EQ(unit.GetParcelName("P-1", lien)->CONTACTID, 9105);
}

TEST_F(ParcelContactsUnitTest, AListNameIsAddedWithPlainFlagsAndTheDatabaseUser) {
  TQVParcelContactsUnit unit(Store());
  // A record id of -1 asks for a new row, so the LIEN row of contact 9104 stays and the count goes
  // from 1 to 2.
  unit.Save("P-1", "LIEN", 9105, -1, true);
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN'"), "2");
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN' and CONTACTID = 9105 and ISADDITIONALYN = 'N' and ISGENERICYN = 'N'"
                  " and ISFROMYN = 'N' and ISFROMCATEGORYCODE = '' and LASTEDITUSER = CURRENT_USER"),
            "1");
  // A contact id of -1 saves nothing.
  unit.Save("P-1", "LIEN", -1, -1, false);
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN'"), "2");
}

TEST_F(ParcelContactsUnitTest, AnOwnerTransferKeepsTheFormerOwnerInTheHistory) {
  TQVParcelContactsUnit unit(Store());
  // An existing record id makes this a transfer of that row from 9101 to 9105. With the last
  // argument false, TBILL must stay at 9102.
  unit.Save("P-1", "OWNER", 9105, RecordID("OWNER"), false);
  const std::vector<std::string> names = Names(unit);
  EXPECT_NE(std::find(names.begin(), names.end(), "OWNER=9105"), names.end());
  EXPECT_NE(std::find(names.begin(), names.end(), "TBILL=9102"), names.end());
  EXPECT_EQ(Lookup("select count(*) from VNS_GETPARCELOWNERHISTORY('P-1', 'N') where CONTACTID = 9101 and CURRENTYN = 'N'"),
            "1");
  // With the flag the bill recipient moves along.
  unit.Save("P-1", "OWNER", 9104, RecordID("OWNER"), true);
  // TBILL had stayed at 9102 through the first transfer; now it follows the new owner to 9104.
  EXPECT_EQ(Count("CATEGORYCODE = 'TBILL' and CONTACTID = 9104"), "1");
}

TEST_F(ParcelContactsUnitTest, DeleteAsksAndOnlyYesDeletes) {
  TQVParcelContactsUnit unit(Store());
  const int32_t lien = RecordID("LIEN");
  EXPECT_FALSE(unit.Delete(lien));  // no question handler
  std::vector<std::string> asked;
  int answer = mrNo;
  // The handler captures the answer by reference, so setting it to mrYes further down changes the
  // reply without installing another handler.
  unit.OnAskQuestion = [&](const std::string& text, TMsgDlgButtons buttons) {
    asked.push_back(text);
    EXPECT_EQ(buttons, (TMsgDlgButtons{mbYes, mbNo}));
    return answer;
  };
  EXPECT_FALSE(unit.Delete(lien));
  EXPECT_FALSE(unit.Delete(-1));
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN'"), "1");
  answer = mrYes;
  EXPECT_TRUE(unit.Delete(lien));
  EXPECT_EQ(Count("CATEGORYCODE = 'LIEN'"), "0");
  // Four calls to Delete asked only two questions: the first had no handler to ask, and the id -1
  // is refused before asking.
  EXPECT_EQ(asked, (std::vector<std::string>(2, DeleteRecordsWarning)));
}

// A refused save is rolled back at once: its transaction holds nothing
// against other users until some later work starts.
TEST_F(ParcelContactsUnitTest, ARefusedSaveEndsItsTransaction) {
  TQVParcelContactsUnit unit(Store());
  const int32_t lien = RecordID("LIEN");
  // One category that allows several names and one that does not, so that both kinds of save are
  // seen to roll back. Contact 424242 is not among those the fixture adds.
  for (const char* category : {"LIEN", "OWNER"}) {
    EXPECT_THROW(unit.Save("P-1", category, 424242, lien, false), std::exception) << category;
    EXPECT_FALSE(Store().Transaction().Active()) << category;
  }
  // Writes to the very row the refused save was given, which a transaction left open could block.
  Commit("update PARCELCONTACTS set CONTACTID = 9101 where RECORDID = " + std::to_string(lien));
  EXPECT_EQ(Count("RECORDID = " + std::to_string(lien) + " and CONTACTID = 9101"), "1");
}

}  // namespace
