/*
 * Runs the parcel side of the stored procedures against a test database and compares what they
 * return, and what they leave in the tables, with fixed texts. A test inserts its rows with plain
 * SQL or through Store(), calls a procedure, then reads the result object or a query whose rows
 * are squeezed into one string. Writes through Store() that have to last are made under a
 * TProcedureWork, and its Apply is called before the outcome is read. The fixture adds two
 * helpers: one writes contact rows with predictable names and labels, the other renders the owner
 * history of parcel P1.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "data/procedures/procedure_results.h"
#include "data/storage/work_guards.h"
#include "procedure_test_fixture.h"

namespace {

class ParcelProceduresTest : public ProcedureDatabaseTest {
 protected:
  // The names go into the SQL text unescaped, so they must not contain a quote. The fixed middle
  // name Q shows up in full names: first Ann and last Old give "Ann Q Old", the sort name "Old
  // Ann" and the label "Label of Ann".
  void AddContact(int id, const std::string& first, const std::string& last) {
    Sql("insert into QV_CONTACTS (CONTACTID, TITLE, FIRSTNAME, MIDDLENAME, LASTNAME, SUFFIX, SORTNAME, LABELLINE1, "
        "LASTEDITDATE, LASTEDITUSER) values (" +
        std::to_string(id) + ", '', '" + first + "', 'Q', '" + last + "', '', '" + last + " " + first +
        "', 'Label of " + first + "', current_timestamp, 'T')");
  }
  // Joins the history rows in the order the procedure returns them, so the comparisons below also
  // pin the row order. One row reads category:full name:current flag, as in "OWNER:Ann Q Old:Y";
  // no rows give an empty string.
  std::string History() {
    TVnsGetparcelownerhistoryResultSet* rows = Store().VnsGetparcelownerhistory("P1", "Y");
    std::string text;
    for (int i = 0; i < rows->Count(); ++i) {
      const TVnsGetparcelownerhistoryResult* r = rows->GetItem(i);
      text += (i ? "," : "") + r->CATEGORYCODE + ":" + r->FULLNAME + ":" + r->CURRENTYN;
    }
    return text;
  }
};

TEST_F(ParcelProceduresTest, ATransferKeepsTheFormerNameAsHistory) {
  AddContact(1, "Ann", "Old");
  AddContact(2, "Bob", "New");
  {
    // The two links are written by two different procedures, and both must appear in the history
    // afterwards.
    TProcedureWork work(Store());
    Store().QvParcelcontactsIu(0, "P1", "OWNER", 1, 0, 0, "T", "N", "N", "N", "");
    Store().ParcelcontactsIu(0, "P1", "TBILL", 1, 0, 0, "T", "N", "N", "N", "");
    work.Apply();
  }
  EXPECT_EQ(History(), "OWNER:Ann Q Old:Y,TBILL:Ann Q Old:Y");
  {
    TProcedureWork work(Store());
    // The call names only OWNER, yet it returns 2 because contact 1 also held the TBILL link and
    // that one moves along. The history check below shows both categories with Bob as current and
    // Ann as former.
    EXPECT_EQ(Store().JxContactTransferExec("P1", "OWNER", 0, 2, EncodeDate(2025, 3, 1), "Y"), 2);
    EXPECT_EQ(Store().JxContactTransferExec("P1", "OWNER", 0, 2, EncodeDate(2025, 3, 2), "N"), 0)
        << "the current name again changes nothing";
    work.Apply();
  }
  EXPECT_EQ(History(), "OWNER:Bob Q New:Y,OWNER:Ann Q Old:N,TBILL:Bob Q New:Y,TBILL:Ann Q Old:N");
  // The inner query sorts by RECORDID before list() joins the rows; without it the order of the
  // joined text would not be fixed.
  EXPECT_EQ(Text("select list(CATEGORYCODE || '=' || CONTACTID, ',') from "
                 "(select * from PARCELCONTACTS order by RECORDID)"),
            "OWNER=2,TBILL=2")
      << "the links hold the current names only, the former ones are history";
  // The last argument picks the name: 1 gives the label of Ann, the former owner, and 0 that of
  // the current one. CURRENTCONTACTID is still contact 2 when the historic label is asked for.
  TJxGethistoriclabelExecResult* label = Store().JxGethistoriclabelExec("P1", "OWNER", 1);
  EXPECT_EQ(label->CURRENTCONTACTID, "2");
  EXPECT_EQ(label->LABELLINE1, "Label of Ann") << "the historic owner's label";
  EXPECT_EQ(Store().JxGethistoriclabelExec("P1", "OWNER", 0)->LABELLINE1, "Label of Bob");

  // Contact 99 was never added, so neither the transfer nor a new link may accept it. This work is
  // left without Apply.
  TProcedureWork work(Store());
  EXPECT_THROW(Store().JxContactTransferExec("P1", "OWNER", 0, 99, EncodeDate(2025, 3, 1), "N"), std::exception);
  EXPECT_THROW(Store().QvParcelcontactsIu(0, "P1", "ADDR", 99, 0, 0, "T", "N", "N", "N", ""), std::exception);
}

// Every road that gives a parcel its property address keeps its sort
// address: the screens' link and transfer, the edit of the contact, a stale
// write of the parcel row and the removal of the link.
TEST_F(ParcelProceduresTest, ThePropertySortAddressFollowsThePropertyAddress) {
  Sql("insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS, TAXUNIT, "
      "VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE, OWNERSORTNAME, "
      "PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, ZONE, "
      "APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('P1', '', '', '', '', '401', '', '010', '', '', '', "
      "'', '1899-12-30', '', '1899-12-30', '', 'TYPED BY HAND', 0, '1899-12-30', 0, '1899-12-30', 1, '', "
      "'1899-12-30', '', '', current_date)");
  // The second address has no direction, which covers a sort address made of street name and
  // number alone.
  for (const auto& [id, number, direction, street] :
       std::vector<std::tuple<int, const char*, const char*, const char*>>{{1, "12", "N", "Main St"},
                                                                           {2, "1400", "", "Oak"}})
    Sql("insert into QV_CONTACTS (CONTACTID, LASTNAME, STREETNUMBER, STREETDIRECTION, STREETNAME, LASTEDITDATE, "
        "LASTEDITUSER) values (" +
        std::to_string(id) + ", '', '" + number + "', '" + direction + "', '" + street + "', current_timestamp, 'T')");
  // Cuts the sort address into its two columns, 59 characters of street and 8 of number, and
  // appends the full length. A built address is 59 + 8 = 67 long, while the 13 typed characters
  // all fall in the first column. trim drops the padding, so the length is what proves the columns
  // are filled out.
  const auto sortAddress = [this] {
    return Text(
        "select trim(substring(PROPSORTADDR from 1 for 59)) || '/' || trim(substring(PROPSORTADDR from 60 "
        "for 8)) || '/' || char_length(PROPSORTADDR) from PARCELS where PARCELNBR = 'P1'");
  };
  EXPECT_EQ(sortAddress(), "TYPED BY HAND//13") << "no property address: the text written stays";
  struct Step {
    const char* road;
    std::function<void()> run;
    const char* sorted;
  };
  // The steps build on each other and must keep this order: the edit changes the number of the
  // contact linked before it, and the stale write omits a number that must come back as 14.
  // Removing the link leaves an empty sort address, not the text typed at the start.
  const Step steps[] = {
      {"the names screen links the address",
       [&] { Store().QvParcelcontactsIu(0, "P1", "ADDR", 1, 0, 0, "T", "N", "N", "N", ""); }, "MAIN ST  N/12/67"},
      {"the contact is edited", [&] { Sql("update QV_CONTACTS set STREETNUMBER = '14' where CONTACTID = 1"); },
       "MAIN ST  N/14/67"},
      {"a screen writes the row it read before",
       [&] { Sql("update PARCELS set PROPSORTADDR = 'MAIN ST  N' where PARCELNBR = 'P1'"); }, "MAIN ST  N/14/67"},
      {"the address is transferred",
       [&] { Store().JxContactTransferExec("P1", "ADDR", 0, 2, EncodeDate(2025, 3, 1), "N"); }, "OAK/1400/67"},
      {"the link is removed", [&] { Sql("delete from PARCELCONTACTS where CATEGORYCODE = 'ADDR'"); }, "//0"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.road);
    // Each step gets its own work and applies it before the address is read, so the next step
    // starts from finished changes.
    TProcedureWork work(Store());
    step.run();
    work.Apply();
    EXPECT_EQ(sortAddress(), step.sorted);
  }
}

TEST_F(ParcelProceduresTest, TheCurrentRecordingComesLast) {
  EXPECT_EQ(Store().JxRecordingsByparcel("P1")->Count(), 0);
  // The dates are deliberately out of step with the ids: 2020 for recording 1, 2024 for 2 and 2018
  // for 3. Recording 2 can only end up last if the rows are sorted by date, not by id or insertion
  // order.
  Sql("insert into RECORDINGS (RECORDINGID, BOOK, BOOKPAGE, EXTENSION, INSTRUMENTCODE, RECORDINGDATE, INSTRUMENTDATE, "
      "REVIEWDATE, REVIEWEDBYUSER, DISPOSITIONFLAG, AMOUNT, DOCUMENTID, COMMENTS, ISSECURE) "
      "select i, 'B' || i, '1', '', 'WD', d, d, d, '', '', 0, 'DOC' || i, '', 'N' from (select 1 i, date '2020-05-01' "
      "d "
      "from rdb$database union all select 2, date '2024-02-01' from rdb$database union all select 3, "
      "date '2018-01-01' from rdb$database)");
  Sql("insert into PARCELRECORDINGS (RECORDID, PARCELNBR, RECORDINGID) select RECORDINGID, 'P1', RECORDINGID "
      "from RECORDINGS");
  TJxRecordingsByparcelResultSet* rows = Store().JxRecordingsByparcel("P1");
  ASSERT_EQ(rows->Count(), 3);
  EXPECT_EQ(rows->GetItem(2)->DOCUMENTID, "DOC2");
}

TEST_F(ParcelProceduresTest, TownRangeAndSectionComeBackInTheirStoredForm) {
  struct Case {
    const char* town;
    const char* range;
    const char* section;
    const char* stored;    // town/range/section
    const char* messages;  // which of town, range, section were refused
  };
  // Accepted values are padded and upper-cased and lose their leading letter: "3n" becomes "03N",
  // "T4S" becomes "04S" and section "5" becomes "05". Refused ones come back as typed: a town
  // without a direction, a range ending in X, and sections 0 and 37, while 36 still passes. A
  // blank part is not an error.
  const std::vector<Case> cases{
      {"", "", "5", "//05", "---"},
      {"3n", "12w", "", "03N/12W/", "---"},
      {"T4S", "R2E", "36", "04S/02E/36", "---"},
      {"4", "2X", "37", "4/2X/37", "TRS"},
      {"", "", "0", "//0", "--S"},
  };
  for (const Case& c : cases) {
    TVnsChecktownrangesectResult* r = Store().VnsChecktownrangesect(c.town, c.range, c.section);
    EXPECT_EQ(r->TOWN + "/" + r->RANGE + "/" + r->SECTION, c.stored) << c.town << c.range << c.section;
    // Reduces the three validation texts to one mark each, so a case checks which parts were
    // refused and not the wording.
    const std::string messages = std::string(r->TOWNVALIDATION.empty() ? "-" : "T") +
                                 (r->RANGEVALIDATION.empty() ? "-" : "R") + (r->SECTIONVALIDATION.empty() ? "-" : "S");
    EXPECT_EQ(messages, c.messages) << c.town << c.range << c.section;
  }
}

TEST_F(ParcelProceduresTest, TheLegalDescriptionInForceOnADate) {
  {
    TProcedureWork work(Store());
    // The third call repeats the date of the second and overwrites its text, hence two rows. A
    // lookup takes the latest description dated on or before the day asked for: the end of 2022
    // still gives "First". Before 2020 there is none, and a result with an empty text comes back.
    Store().ParcellegalsIu("P1", EncodeDate(2020, 1, 1), "First", 0, "T");
    Store().ParcellegalsIu("P1", EncodeDate(2023, 6, 1), "Second", 0, "T");
    Store().ParcellegalsIu("P1", EncodeDate(2023, 6, 1), "Second, corrected", 0, "T");
    work.Apply();
  }
  EXPECT_EQ(Count("PARCELLEGALS"), 2) << "parcel and as-of date are the key";
  EXPECT_EQ(Store().JxParcelAsoflegalExec("P1", EncodeDate(2022, 12, 31), "")->TEXT, "First");
  EXPECT_EQ(Store().JxParcelAsoflegalExec("P1", EncodeDate(2023, 12, 31), "")->TEXT, "Second, corrected");
  EXPECT_EQ(Store().JxParcelAsoflegalExec("P1", EncodeDate(2019, 12, 31), "")->TEXT, "");
}

TEST_F(ParcelProceduresTest, TheCleanUpRemovesOnlyContactsNothingUses) {
  // Contacts 1 to 4 get names of their own, while 5 and 6 are both "Pat Name5" and so form the
  // duplicate pair for the second clean-up.
  for (int id = 1; id <= 6; ++id) AddContact(id, "Pat", "Name" + std::to_string(id <= 4 ? id : 5));
  Sql("update QV_CONTACTS set RETAINONCLEANUPYN = 'Y' where CONTACTID = 3");
  // RECORDID is set to the contact id, so the final query can sort by it and show which contact
  // each link points to after the merge.
  Sql("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, LASTEDITDATE, LASTEDITUSER, "
      "ISFROMCATEGORYCODE) select CONTACTID, 'P' || CONTACTID, 'OWNER', CONTACTID, current_timestamp, 'T', '' "
      "from QV_CONTACTS where CONTACTID in (1, 5, 6)");
  Sql("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, OWNERCONTACTID) values (1, 'P9', 'W24', 4)");
  {
    TProcedureWork work(Store());
    // Of the six contacts only 2 is free to go: 1, 5 and 6 have parcel links, 3 is marked as
    // retained and 4 is the owner on a tax bill.
    TJxCleanupContactsResultSet* rows = Store().JxCleanupContacts("N", "Y", "N", "N", 0, 0);
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_EQ(rows->GetItem(0)->ACTIONTAKEN + std::to_string(rows->GetItem(0)->SOURCEID), "O2");
    work.Apply();
  }
  EXPECT_EQ(Text("select list(CONTACTID, ',') from (select CONTACTID from QV_CONTACTS order by 1)"), "1,3,4,5,6")
      << "linked, retained and billed contacts stay";
  {
    TProcedureWork work(Store());
    // A different switch merges duplicates instead. Contact 6 is dropped in favour of 5 although
    // it is linked, so its link has to be moved and not lost.
    TJxCleanupContactsResultSet* rows = Store().JxCleanupContacts("N", "N", "Y", "N", 0, 0);
    ASSERT_EQ(rows->Count(), 1);
    EXPECT_EQ(rows->GetItem(0)->ACTIONTAKEN + std::to_string(rows->GetItem(0)->SOURCEID) + ">" +
                  std::to_string(rows->GetItem(0)->MATCHID),
              "C6>5");
    work.Apply();
  }
  EXPECT_EQ(Text("select list(CONTACTID, ',') from (select CONTACTID from PARCELCONTACTS order by RECORDID)"), "1,5,5")
      << "the duplicate's link moves to the contact it matched";
}

TEST_F(ParcelProceduresTest, ANewBillsParcelIsCreatedWithItsValuesAndNamesOnce) {
  AddContact(1, "Ann", "Owner");
  // Kept as a lambda because the same import runs twice. When the procedure throws, the work is
  // left before Apply is reached.
  const auto create = [&] {
    TProcedureWork work(Store());
    Store().JxTbillImportLocalParcel("P7", 1, 1, 0, "05", "03N", "12W", "201", "", "", "", "010", "", "12345", "", "",
                                     0, "", 0, "Y", Currency::Parse("2.5"), 0, 0, 0, "N", "N", 60000, 0,
                                     Currency::Parse("0"), 0, 60000, 48000, 1.0, 0, "", "IFT-N", 30000, 2020, "C1",
                                     2030, "", "", EncodeDate(2024, 12, 1), 2024, "N", "N", "N", "N", "N", "N", "N", 0);
    work.Apply();
  };
  create();
  // The owner's sort name is taken from contact 1, and the split date 1899-12-30 is what a date
  // value of 0 stands for.
  EXPECT_EQ(Text("select PROPERTYCLASS || '/' || TAXUNIT || '/' || OWNERSORTNAME || '/' || SPLITDATE from PARCELS"),
            "201/010/Owner Ann/1899-12-30");
  EXPECT_EQ(Text("select TAXYEAR || '/' || TAXABLE || '/' || EQUALIZED from PARCELVALUES"), "2024/48000/60000");
  EXPECT_EQ(Text("select list(CATEGORYCODE || '=' || CONTACTID, ',') from "
                 "(select * from PARCELCONTACTS order by CATEGORYCODE)"),
            "OWNER=1,TBILL=1");
  EXPECT_EQ(Text("select CERTIFICATETYPE || '/' || BASEYEAR from PARCELIFTCFTS"), "IFT-N/2020");
  EXPECT_THROW(create(), std::exception) << "an existing parcel is not created again";
  EXPECT_EQ(Count("PARCELVALUES"), 1);
}

}  // namespace
