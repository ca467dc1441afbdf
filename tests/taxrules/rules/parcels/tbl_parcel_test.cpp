/*
 * Exercises the editable parcel TTblParcel, its child lists and its business rules against a test
 * database. A test inserts rows, fetches the parcel through Parcel(), changes it or its lists, and
 * then validates it or has the store write the changes. Child lists are obtained from the parcel
 * and kept by it, so a change of parcel number can reach the rows already loaded. Rules report
 * "property=text" messages, with "?" in front of a warning; some checks throw instead when they
 * are told to or get no list. New rows take dates from the store's test date or from a year's
 * official date.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "data/models/rows/parceldistricts.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/msg_dlg_types.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/contacts/contact_business_rules.h"
#include "taxrules/rules/parcels/tbl_parcel.h"
#include "taxrules/rules/parcels/tbl_parcel_business_rules.h"
#include "taxrules/rules/parcels/tbl_parcel_children.h"
#include "taxrules/rules/parcels/tbl_parcel_district.h"
#include "taxrules/rules/parcels/tbl_parcel_levyx.h"
#include "taxrules/rules/parcels/tbl_parcel_value.h"

namespace {

class ParcelEditTest : public ParcelRulesTest {
 protected:
  void SetUp() override {
    ParcelRulesTest::SetUp();
    // The base SetUp runs first, then the date is pinned. It stands in for the server's date, so a
    // value row that is dated "today" gets 10 June 2024 on any day the tests run.
    Store().SetTestDate(EncodeDate(2024, 6, 10));
  }

  // TTblParcel_ByPK gives null for an unknown number. The exception turns a mistake in a test's
  // data into a clear failure, where a null reference would be undefined behaviour.
  TTblParcel& Parcel(const std::string& parcelNbr) {
    TTblParcel* parcel = TTblParcel_ByPK(parcelNbr);
    if (parcel == nullptr) throw std::runtime_error("no parcel " + parcelNbr);
    return *parcel;
  }
  // A value row of the parcel; official date 'yyyy-mm-dd'.
  void AddValue(const std::string& parcelNbr, int year, const std::string& asOfDate, int taxable) {
    // One figure fills the assessed, equalized and taxable columns. The 4.5 described acres are
    // read back by the board-of-review test, so changing them here breaks it.
    Commit(
        "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
        " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
        " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
        " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('" +
        parcelNbr + "', " + std::to_string(year) + ", '" + asOfDate + "', 1, 0, " + std::to_string(taxable) + ", " +
        std::to_string(taxable) + ", " + std::to_string(taxable) +
        ", 0, 0, 0, '', '401', '33020', '33020', '', 0, 'Y', 4.5, '1899-12-30', '1899-12-30', 0, '')");
  }
  // A value row dated on its unit's official date counts as certified. A year with no entry for
  // the unit is tentative, which the tax unit tests below depend on.
  void OfficialYear(int year, const std::string& unit, const std::string& official) {
    Commit("insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values (" +
           std::to_string(year) + ", '" + unit + "', 'R', 'SYSDBA', '" + official + "')");
  }
};

TEST_F(ParcelEditTest, ByPKGivesTheRulesRowOrNone) {
  AddParcel("P-1");
  EXPECT_NE(TTblParcel_ByPK("P-1"), nullptr);
  EXPECT_EQ(TTblParcel_ByPK("P-2"), nullptr);
}

// The number is compared with stored parcels other than the row itself: "P-1" with id 0 is a
// duplicate, but with id 7, the id of the stored row, it is the same parcel and passes. A number
// with a blank inside is incomplete, and an apostrophe is allowed.
TEST_F(ParcelEditTest, ParcelNumberChecks) {
  AddParcel("P-1", "01", "33020", 7);
  struct Case {
    const char* number;
    int uniqueID;
    const char* message;
  } cases[] = {{"12 34", 0, "ParcelNbr=Parcel number is incomplete."},
               {"P-1", 0, "ParcelNbr=Parcel number already exists within database."},
               {"P-1", 7, ""},
               {"O'NEIL-1", 0, ""}};
  for (const Case& c : cases) {
    TTblParcel parcel;
    parcel.SetParcelnbr(c.number);
    parcel.SetUniqueid(c.uniqueID);
    TStringList errors;
    EXPECT_EQ(parcel.ValidateParcelNbr(&errors), *c.message == 0) << c.number;
    EXPECT_EQ(errors.Text(), *c.message == 0 ? std::string() : TStringList({c.message}).Text()) << c.number;
  }
}

// Unit "01" settles the school district, so it is filled in and locked. Moving to "02" clears it
// and opens it for entry, and going back to "01" overwrites the "44000" entered meanwhile.
TEST_F(ParcelEditTest, GeneralEditKeepsTheSchoolDistrictWithTheTaxUnit) {
  AddParcel("P-1", "01", "33020");
  TTblParcel& parcel = Parcel("P-1");
  TTblParcelBusinessRulesGeneralEdit rules(&parcel);
  EXPECT_TRUE(parcel.IsPropReadOnly("Schooldistrict"));
  EXPECT_TRUE(parcel.IsPropReadOnly("Purchasedate"));
  parcel.SetTaxunit("02");
  EXPECT_EQ(parcel.GetSchooldistrict(), "");
  EXPECT_FALSE(parcel.IsPropReadOnly("Schooldistrict"));
  rules.Validate();
  // Just the presence of this message is checked here; the count of 0 further down covers the
  // clean case.
  EXPECT_GE(rules.GetValidateErrors().IndexOf("SchoolDistrict=You must enter a school district for this parcel."), 0);
  parcel.SetSchooldistrict("44000");
  parcel.SetTaxunit("01");
  EXPECT_EQ(parcel.GetSchooldistrict(), "33020");
  EXPECT_TRUE(parcel.IsPropReadOnly("Schooldistrict"));
  // The general page reports neither contacts nor the parcel number.
  rules.Validate();
  EXPECT_EQ(rules.GetValidateErrors().Count(), 0) << rules.GetValidateErrors().Text();
}

// VALUED has a nonzero value on the official date and BILLED has a tax bill, so both are bound to
// their unit. EMPTY may move: its certified value is 0, and its 5000 belongs to 2024, a year with
// no official date.
TEST_F(ParcelEditTest, AParcelWithCertifiedValueOrBillsStaysInItsTaxUnit) {
  const std::string refused = "taxunit=Taxunit cannot be changed because parcel has certified value and/or tax bills.";
  OfficialYear(2023, "01", "2023-03-01");
  AddParcel("VALUED");
  AddValue("VALUED", 2023, "2023-03-01", 5000);
  AddParcel("BILLED");
  AddTaxBill("BILLED", "W23", 2023);
  AddParcel("EMPTY");
  AddValue("EMPTY", 2023, "2023-03-01", 0);
  AddValue("EMPTY", 2024, "2024-03-01", 5000);  // tentative
  for (const char* number : {"VALUED", "BILLED", "EMPTY"}) {
    TTblParcel& parcel = Parcel(number);
    TTblParcelBusinessRulesGeneralEdit rules(&parcel);
    parcel.SetTaxunit("02");
    // A school district is given so that the exception expected below is not raised merely because
    // the district is missing.
    parcel.SetSchooldistrict("44000");
    rules.Validate();
    EXPECT_EQ(rules.GetValidateErrors().IndexOf(refused) >= 0, std::string(number) != "EMPTY") << number;
    if (std::string(number) != "EMPTY") {
      EXPECT_THROW(rules.ValidateGeneralEdit(true), EVNSBRException);
    }
    // Returning to the stored unit passes even right after a refused change, so the rule compares
    // with what is stored and not with the last value set.
    parcel.SetTaxunit("01");
    EXPECT_NO_THROW(rules.ValidateGeneralEdit(true)) << number;
  }
}

TEST_F(ParcelEditTest, AValueHistoryMayNotMoveIntoATentativeRoll) {
  OfficialYear(2023, "01", "2023-03-01");
  OfficialYear(2022, "03", "2022-03-01");
  OfficialYear(2023, "04", "2023-03-01");
  AddParcel("HIST");
  // Two value rows in one year make up a change history. Their zero values keep the
  // certified-value rule of the previous test from applying.
  AddValue("HIST", 2023, "2023-03-01", 0);
  AddValue("HIST", 2023, "2023-07-01", 0);
  const std::string refused =
      "taxunit=A parcel with a value change history cannot be moved into a taxunit with tentative assessment roll";
  // Unit "03" is official only up to 2022, so the 2023 history would enter a tentative roll and is
  // refused. Unit "04" has an official date for 2023 and is accepted.
  for (const char* unit : {"03", "04"}) {
    TTblParcel& parcel = Parcel("HIST");
    TTblParcelBusinessRulesGeneralEdit rules(&parcel);
    parcel.SetTaxunit(unit);
    parcel.SetSchooldistrict("44000");
    rules.Validate();
    EXPECT_EQ(rules.GetValidateErrors().IndexOf(refused) >= 0, std::string(unit) == "03") << unit;
    // The unit is put back so that the next pass starts from "01" even if the store hands out the
    // same row again.
    parcel.SetTaxunit("01");
  }
}

TEST_F(ParcelEditTest, TownshipRangeAndSectionAreCheckedByTheDatabase) {
  AddParcel("P-1");
  TTblParcel& parcel = Parcel("P-1");
  TTblParcelBusinessRules rules(&parcel);
  parcel.SetSection("7");
  // The check also corrects the value: a section of "7" is written back to the parcel as "07".
  rules.ValidateGeneralEdit(true);
  EXPECT_EQ(parcel.GetSection(), "07");
  parcel.SetTownship("X9");
  parcel.SetSection("40");
  rules.Validate();
  const TStringList& errors = rules.GetValidateErrors();
  // At least two messages are asked for, not exactly two, because the full rules may report more,
  // such as the missing owner contact. Township comes before section.
  ASSERT_GE(errors.Count(), 2);
  EXPECT_EQ(errors.Names(0), "Township");
  EXPECT_EQ(errors.Names(1), "section");
  TStringList list;
  // An empty township is skipped, so the one entry concerns the range and carries the name passed
  // in last. With a null list, the same kind of error is thrown, not collected.
  TTblParcelBusinessRules::CheckTownRange("", "9Q", &list, "Range");
  EXPECT_EQ(list.Names(0), "Range");
  EXPECT_THROW(TTblParcelBusinessRules::CheckTownRange("X9", "", nullptr, "Township"), EVNSBRException);
}

// Having a contact is not enough; one of them must be the owner, so "ADDR" alone fails. The list
// may be null when the caller wants just the answer.
TEST_F(ParcelEditTest, ContactsNeedAnOwner) {
  AddParcel("P-1");
  AddContact("P-1", "ADDR", 9200);
  TStringList errors;
  EXPECT_FALSE(Parcel("P-1").ValidateContacts(&errors));
  EXPECT_EQ(errors.Text(), TStringList({"ownercontactid=Parcel owner contact must be specified."}).Text());
  AddParcel("P-2");
  AddContact("P-2", "OWNER", 9201);
  TTblParcel& owned = Parcel("P-2");
  EXPECT_TRUE(owned.ValidateContacts(nullptr));
  const std::string separator = TContact::GetNameSeparator();
  TContact::SetNameSeparator(",");
  EXPECT_EQ(owned.GetOwnerName(), "SMITH, JOHN");
  TContact::SetNameSeparator(separator);
}

// Street warnings of the names: with property-address rules in use, the
// "ADDR" contact is checked through them (as the clerk edits it), once.
TEST_F(ParcelEditTest, ThePropertyAddressIsCheckedThroughItsRulesWhenTheParcelHasThem) {
  // The index knows one street, OAK ST from 1 to 99. The fixture's contacts live on MAIN ST, so
  // their addresses warn unless a test changes them.
  Commit(
      "insert into QV_STREETINDEX (TAXUNIT, STREETDIRECTION, STREETNAME, STREETTYPE, LOWERADDRESSRANGE, "
      "UPPERADDRESSRANGE, ODDEVENBOTH) values ('01', '', 'OAK', 'ST', '1', '99', 'B')");
  const std::string ownerWarning =
      "?ownercontactid=Street MAIN ST is not in the street index. Do you wish to accept it anyway?";
  // ValidateContacts must return true although it lists warnings: a "?" message asks the clerk and
  // does not make the contacts invalid.
  const auto warnings = [](TTblParcel& parcel) {
    TStringList errors;
    EXPECT_TRUE(parcel.ValidateContacts(&errors));
    return errors.Text();
  };
  AddParcel("P-1");
  AddContact("P-1", "OWNER", 9500);
  AddContact("P-1", "ADDR", 9501);
  TTblParcel& parcel = Parcel("P-1");
  EXPECT_EQ(warnings(parcel),
            TStringList({ownerWarning,
                         "?addrcontactid=Street MAIN ST is not in the street index. Do you wish to accept it anyway?"})
                .Text());

  // The first call creates the address rules and later calls return the same object. From then on,
  // ValidateContacts checks the rules' data in place of the stored address.
  TContactBusinessRules* address = parcel.GetAddADDRContactBR();
  EXPECT_EQ(parcel.GetAddADDRContactBR(), address);
  EXPECT_EQ(address->Contact()->GetContactid(), 9501);
  // Loading first copies the stored contact into the data, which is why the later warning reads
  // "ELM ST" although the test sets no street type.
  address->LoadContactData();
  address->Data().SetValue("STREETNBR", "5");
  address->Data().SetValue("STREETNAME", "Oak");
  // Number 5 on "Oak" matches the index entry whatever the letter case. Nothing has been saved, so
  // the check sees the edit as it stands.
  EXPECT_EQ(warnings(parcel), TStringList({ownerWarning}).Text()) << "the stored MAIN ST is not checked";
  address->Data().SetValue("STREETNAME", "Elm");
  EXPECT_EQ(warnings(parcel),
            TStringList({ownerWarning,
                         "?addrcontactid=Street ELM ST is not in the street index. Do you wish to accept it anyway?"})
                .Text());

  // Without an "ADDR" contact the rules stand alone, over a new contact.
  AddParcel("P-2");
  AddContact("P-2", "OWNER", 9502);
  TTblParcel& bare = Parcel("P-2");
  TContactBusinessRules* standalone = bare.GetAddADDRContactBR();
  ASSERT_NE(standalone->Contact(), nullptr);
  // The new contact must not be the owner's, or editing the property address would change the
  // owner. Nothing is loaded here, so the street type is set by hand.
  EXPECT_NE(standalone->Contact()->GetContactid(), 9502);
  standalone->Data().SetValue("STREETNBR", "7");
  standalone->Data().SetValue("STREETNAME", "Oak");
  standalone->Data().SetValue("STREETTYPE", "St");
  EXPECT_EQ(warnings(bare), TStringList({ownerWarning}).Text());
  // Asking for the address rules creates no other contacts: categories the parcel lacks still give
  // null.
  EXPECT_EQ(bare.GetViewContactTBILL(), nullptr);
  EXPECT_EQ(bare.GetViewContactANOTE(), nullptr);
}

// "No" comes first because the parcel has to survive that pass for the second one to find it. The
// rules ask through OnAskQuestion, and the handler answers by setting its last argument.
TEST_F(ParcelEditTest, DeleteAsksAndDeletesOnlyOnYes) {
  AddParcel("P-1");
  for (int answer : {mrNo, mrYes}) {
    TTblParcel& parcel = Parcel("P-1");
    TTblParcelBusinessRules rules(&parcel);
    std::string asked;
    rules.OnAskQuestion = [&](TQORCustomBusinessRules&, const std::string& question, TMsgDlgButtons, int& reply) {
      asked = question;
      reply = answer;
    };
    rules.Delete();
    EXPECT_EQ(asked, TTblParcelBusinessRules::DeleteQuestion);
    // The test itself applies no updates, so Delete carries the change through to the database on
    // its own.
    EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = 'P-1'"), answer == mrYes ? "0" : "1");
  }
}

TEST_F(ParcelEditTest, ARefusedDeleteCancelsItsUnitAndDeletesNothing) {
  AddParcel("P-1");
  Commit("create exception E_PARCEL_KEPT 'The parcel is kept.'");
  // The trigger refuses every delete from PARCELS, so the failure comes from the database, after
  // the user has already agreed.
  Commit(
      "create trigger PARCELS_KEEP for PARCELS active before delete position 0 as"
      " begin exception E_PARCEL_KEPT; end");
  TTblParcelBusinessRules rules(&Parcel("P-1"));
  rules.OnAskQuestion = [](TQORCustomBusinessRules&, const std::string&, TMsgDlgButtons, int& reply) { reply = mrYes; };
  try {
    rules.Delete();
    // Reaching this line means that the exception was swallowed and the caller would believe the
    // parcel was gone.
    ADD_FAILURE() << "the refused delete was reported as done";
  } catch (const std::exception& error) {
    EXPECT_NE(std::string(error.what()).find("The parcel is kept."), std::string::npos) << error.what();
  }
  // A failed delete must close its unit of work, or the next change would join a unit that was
  // already broken.
  EXPECT_FALSE(Store().UpdatesStarted());
  EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = 'P-1'"), "1");
  // Nothing of the cancelled delete is written by the next unit.
  Store().StartUpdates();
  Store().ApplyUpdates();
  EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = 'P-1'"), "1");
}

// The lists are loaded while the parcel is still P-1, because the test is about rows already in
// memory. A row made by the list's own Add takes the parcel's number at once; changing the number
// afterwards reaches stored and added rows alike.
TEST_F(ParcelEditTest, ChildListsFollowTheParcelNumber) {
  AddParcel("P-1");
  AddParcelDistrict("P-1", "ANY", "0");
  AddValue("P-1", 2023, "2023-03-01", 100);
  TTblParcel& parcel = Parcel("P-1");
  TTblParcelDistricts* districts = parcel.GetDistricts();
  ASSERT_EQ(districts->Count(), 1);
  ASSERT_EQ(parcel.GetValues()->Count(), 1);
  auto* added = static_cast<TTblParcelDistrict*>(districts->Add());
  EXPECT_EQ(added->GetParcelnbr(), "P-1");
  parcel.SetParcelnbr("P-9");
  EXPECT_EQ(districts->GetItem(0)->GetParcelnbr(), "P-9");
  EXPECT_EQ(parcel.GetValues()->GetItem(0)->GetParcelnbr(), "P-9");
  // The added district reached the working cache, sharing its values.
  ASSERT_NE(Store().ParceldistrictsWorking->FindSyncKeyId(*added), nullptr);
  EXPECT_EQ(static_cast<TCustomParceldistrict*>(Store().ParceldistrictsWorking->FindSyncKeyId(*added))->GetParcelnbr(),
            "P-9");
}

// Legal descriptions, recordings and TIFAs are read once by the parcel's
// number; a new number reaches the loaded legals and recordings, and rows
// added take it, except TIFA rows, which are left as they are.
TEST_F(ParcelEditTest, LegalsRecordingsAndTIFAsFollowTheParcelNumberButAddedTIFAsDoNot) {
  // P-2 has a legal of its own to show that the lists are filtered by parcel: its date of 1
  // January 2020 must not turn up among the dates of P-1.
  AddParcel("P-1");
  AddParcel("P-2");
  AddLegal("P-1", "2022-03-01", "Lot 2");
  AddLegal("P-1", "2019-06-01", "Lot 1");
  AddLegal("P-2", "2020-01-01", "Other");
  Commit(
      "insert into RECORDINGS (RECORDINGID, BOOK, BOOKPAGE, EXTENSION, INSTRUMENTCODE, RECORDINGDATE, "
      "INSTRUMENTDATE, REVIEWDATE, REVIEWEDBYUSER, DISPOSITIONFLAG, AMOUNT, DOCUMENTID, COMMENTS, ISSECURE) "
      "values (71, 'B7', '1', '', 'WD', '2022-03-01', '2022-03-01', '2022-03-01', '', '', 0, 'DOC7', '', 'N')");
  Commit("insert into PARCELRECORDINGS (RECORDID, PARCELNBR, RECORDINGID) values (0, 'P-1', 71)");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('P-1', 'DDA', 1200)");
  TTblParcel& parcel = Parcel("P-1");
  TTblParcelLegals* legals = parcel.GetLegalDescriptions();
  TTblParcelRecordings* recordings = parcel.GetRecordings();
  TTblParcelTIFAs* tifas = parcel.GetTIFAs();
  EXPECT_EQ(parcel.GetLegalDescriptions(), legals) << "read once";
  // Dates come oldest first although the newer legal was inserted first.
  EXPECT_EQ(parcel.GetLegalDescriptionDates().Text(), TStringList({"06/01/2019", "03/01/2022"}).Text());
  ASSERT_EQ(recordings->Count(), 1);
  EXPECT_EQ(recordings->GetItem(0)->GetRecordingid(), 71);
  ASSERT_EQ(tifas->Count(), 1);
  EXPECT_EQ(tifas->GetItem(0)->GetTifacode(), "DDA");

  EXPECT_EQ(static_cast<TTblParcelLegal*>(legals->Add())->GetParcelnbr(), "P-1");
  EXPECT_EQ(static_cast<TTblParcelRecording*>(recordings->Add())->GetParcelnbr(), "P-1");
  EXPECT_EQ(tifas->Add()->GetParcelnbr(), "") << "a TIFA row takes no parcel number";
  parcel.SetParcelnbr("P-9");
  for (int i = 0; i < legals->Count(); ++i) EXPECT_EQ(legals->GetItem(i)->GetParcelnbr(), "P-9");
  for (int i = 0; i < recordings->Count(); ++i) EXPECT_EQ(recordings->GetItem(i)->GetParcelnbr(), "P-9");
  // The stored row keeps "P-1" and the added one stays empty, so code that adds a TIFA has to set
  // the number itself.
  EXPECT_EQ(tifas->GetItem(0)->GetParcelnbr(), "P-1");
  EXPECT_EQ(tifas->GetItem(1)->GetParcelnbr(), "");
}

// The description in force: the newest, the one of an exact date, and the
// one in force on 31 December before a tax year.
TEST_F(ParcelEditTest, TheLegalDescriptionOfADateOrATaxYear) {
  AddParcel("P-1");
  AddParcel("BARE");
  AddLegal("P-1", "2022-03-01", "Lot 2");
  AddLegal("P-1", "2019-06-01", "Lot 1");
  TTblParcel& parcel = Parcel("P-1");
  // Turning a null row into "none" lets a failed comparison print what was found, where a
  // dereference would crash the test.
  const auto text = [](const TTblParcelLegal* legal) { return legal ? legal->GetText() : std::string("none"); };
  EXPECT_EQ(text(parcel.GetLegalDescription()), "Lot 2");
  EXPECT_EQ(text(parcel.LegalDescriptionForDate(EncodeDate(2019, 6, 1))), "Lot 1");
  EXPECT_EQ(text(parcel.LegalDescriptionForDate(EncodeDate(2019, 6, 2))), "none");
  const struct {
    int year;
    const char* text;
  } years[] = {{2019, "none"}, {2020, "Lot 1"}, {2022, "Lot 1"}, {2023, "Lot 2"}};
  // Tax year 2020 looks at 31 December 2019, when "Lot 1" of June 2019 was in force. Tax year 2022
  // still gives "Lot 1", because "Lot 2" starts in March 2022, after the cut-off. For 2019 the
  // cut-off lies before both legals.
  for (const auto& y : years) EXPECT_EQ(text(parcel.LegalDescriptionForTaxYear(y.year)), y.text) << y.year;
  EXPECT_EQ(text(Parcel("BARE").GetLegalDescription()), "none");
  EXPECT_EQ(Parcel("BARE").GetLegalDescriptionDates().Count(), 0);
}

// The value rows are keyed by parcel, tax year and as-of date: the last key
// of a year is its latest row.
TEST_F(ParcelEditTest, ValueRowsAreLookedUpByYear) {
  // P-1, P-2 and P-3 get the same three rows, so the groups of checks below can add rows to one
  // parcel without upsetting the counts of another.
  for (const char* parcelNbr : {"P-1", "P-2", "P-3", "BARE"}) {
    AddParcel(parcelNbr);
    if (std::string(parcelNbr) == "BARE") continue;
    AddValue(parcelNbr, 2022, "2022-03-01", 80);
    AddValue(parcelNbr, 2023, "2023-03-01", 90);
    AddValue(parcelNbr, 2023, "2023-05-01", 95);
  }
  const auto taxable = [](const TTblParcelValue* row) { return row ? static_cast<int>(row->GetTaxable()) : -1; };
  TTblParcel& parcel = Parcel("P-1");
  EXPECT_EQ(taxable(parcel.GetCurrentValue()), 95);
  EXPECT_EQ(taxable(parcel.TaxBillValue(2022)), 80);
  // The plain lookups want the exact year, while the MostRecent ones fall back to an earlier year:
  // 2024 gives the 95 of May 2023. They never look forward, so 2021 finds nothing.
  EXPECT_EQ(taxable(parcel.TaxBillValue(2024)), -1);
  EXPECT_EQ(taxable(parcel.MostRecentTaxBillValue(2024)), 95);
  EXPECT_EQ(taxable(parcel.MostRecentTaxBillValue(2021)), -1);
  EXPECT_EQ(taxable(parcel.MBORValue(2023)), 95);
  EXPECT_EQ(taxable(parcel.MBORValue(2024)), -1);
  EXPECT_EQ(taxable(parcel.MostRecentMBORValue(2024)), 95);

  // The board-of-review row to edit: the year's first row of Values ...
  TTblParcel& edited = Parcel("P-2");
  // This one takes the first row of 2023, from March, where MBORValue returns the last one, from
  // May. The count of 3 shows that nothing was added.
  TTblParcelValue* first = edited.GetAddMBORValue(2023);
  EXPECT_EQ(first->GetAsofdate(), EncodeDate(2023, 3, 1));
  EXPECT_EQ(edited.GetAddMBORValue(2023), first) << "kept for its year";
  EXPECT_EQ(edited.GetValues()->Count(), 3);
  // ... else a copy of the latest earlier year's first row, dated on the year's official date ...
  TTblParcel& later = Parcel("P-3");
  TTblParcelValue* copied = later.GetAddMBORValue(2025);
  EXPECT_EQ(copied->GetTaxyear(), 2025);
  EXPECT_EQ(copied->GetAsofdate(), EncodeDate(2025, 3, 1));
  // The 90 comes from the March row of 2023. A copy of the year's last row would give 95.
  EXPECT_EQ(taxable(copied), 90);
  EXPECT_EQ(later.GetValues()->Count(), 4);
  // ... else a new row dated on the server's date.
  TTblParcelValue* fresh = Parcel("BARE").GetAddMBORValue(2024);
  EXPECT_EQ(fresh->GetAsofdate(), EncodeDate(2024, 6, 10));
  EXPECT_EQ(fresh->GetParcelnbr(), "BARE");

  // Acres go to the last row of the year after the date's year, else to the parcel.
  later.SetAcresForDate(Currency::Parse("7.25"), EncodeDate(2022, 8, 1));
  EXPECT_EQ(later.GetValues()->LastInTaxYear(2023)->GetDescribedacres(), Currency::Parse("7.25"));
  EXPECT_EQ(later.GetAcresForDate(EncodeDate(2022, 8, 1)), Currency::Parse("7.25"));
  TTblParcel& bare = Parcel("BARE");
  bare.SetAcresForDate(Currency::Parse("3.5"), EncodeDate(2030, 1, 1));
  EXPECT_EQ(bare.GetDescribedacres(), Currency::Parse("3.5"));
}

// One call to ApplyUpdates writes the additions and the deletion across three child tables. The
// stored "ANY" district is deleted after "MULT" is added, so it is still item 0 at that moment.
TEST_F(ParcelEditTest, ChildRowsAddedAndDeletedAreSavedWithTheUnitOfWork) {
  AddParcel("P-1");
  AddParcelDistrict("P-1", "ANY", "0");
  TTblParcel& parcel = Parcel("P-1");
  auto* district = static_cast<TTblParcelDistrict*>(parcel.GetDistricts()->Add());
  district->SetDistrictcode("MULT");
  district->SetFlatRateMultiplierStr("1.5");
  parcel.GetDistricts()->Delete(0);
  auto* exemption = static_cast<TTblParcelLevyX*>(parcel.GetLevyxs()->Add());
  exemption->SetLevyxcode("ABC");
  exemption->SetStarttaxyear(2020);
  TTblParcelValue* value = parcel.GetAddValue(2024);
  value->SetTaxable(1000);
  Store().ApplyUpdates();
  // The test never sets the equalization factor, so the 1 comes from the new row itself; a factor
  // of 0 would show up here.
  EXPECT_EQ(Lookup("select TAXYEAR || ':' || TAXABLE || ':' || EQUALIZATIONFACTOR from PARCELVALUES"
                   " where PARCELNBR = 'P-1'"),
            "2024:1000:1.000000000000000");
  // list() joins the district rows of the parcel, so a leftover "ANY" row would appear beside
  // "MULT".
  EXPECT_EQ(Lookup("select list(DISTRICTCODE || '=' || FLATRATEMULTIPLIER) from PARCELDISTRICTS"
                   " where PARCELNBR = 'P-1'"),
            "MULT=1.5000");
  EXPECT_EQ(Lookup("select LEVYXCODE || STARTTAXYEAR from PARCELLEVYXS where PARCELNBR = 'P-1'"), "ABC2020");
}

TEST_F(ParcelEditTest, ValidateCopiesTheChildRowsMessages) {
  AddParcel("P-1");
  AddContact("P-1", "OWNER", 9300);
  AddParcelDistrict("P-1", "MULT", "0");
  AddParcelLevyX("P-1", "ABC", 2015, 2018);
  AddTaxBill("P-1", "W15", 2015);
  TTblParcel& parcel = Parcel("P-1");
  // Both calls are made for their effect of loading the lists before validation. The results are
  // not needed at this point.
  parcel.GetDistricts();
  parcel.GetLevyxs();
  TTblParcelBusinessRules rules(&parcel);
  rules.Validate();
  const TStringList& errors = rules.GetValidateErrors();
  // The row's own property name is replaced by the name of the list: a multiplier error becomes
  // "districts=", and a warning keeps its "?" in front as "?Levyxs=".
  EXPECT_GE(errors.IndexOf("districts=Multiplier value cannot be less than 1"), 0) << errors.Text();
  EXPECT_GE(errors.IndexOf("?Levyxs=Warning:Tax Bills may need Exemption corrections: W15"), 0) << errors.Text();
  // The lookup returns a function that builds the rules object for a row of the named list. For
  // "values" it returns an empty function, so callers have to test the result before calling it.
  EXPECT_EQ(rules.CollectionPropBRClass("Districts")(parcel.GetDistricts()->GetItem(0))->GetData(),
            parcel.GetDistricts()->GetItem(0));
  EXPECT_FALSE(rules.CollectionPropBRClass("values"));
}

// Grids and rules reach the parcel's lists, rows and name texts by property name.
TEST_F(ParcelEditTest, ListsRowsAndNamesArePublishedByName) {
  AddParcel("P-1");
  AddContact("P-1", "OWNER", 9310);
  AddParcelDistrict("P-1", "MULT", "0");
  TTblParcel& parcel = Parcel("P-1");
  // Properties are fetched by their text names, so renaming a published property breaks this at
  // run time and not when compiling.
  const auto object = [&parcel](const char* name) { return GetPropValue(parcel, name).AsObject(); };
  const struct {
    const char* name;
    const void* expected;
  } lists[] = {
      {"Districts", parcel.GetDistricts()}, {"Levyxs", parcel.GetLevyxs()},
      {"XNPHPs", parcel.GetXNPHPs()},       {"LegalDescriptions", parcel.GetLegalDescriptions()},
      {"Contacts", parcel.GetContacts()},   {"Recordings", parcel.GetRecordings()},
      {"Values", parcel.GetValues()},       {"IFTCFTs", parcel.GetIFTCFTs()},
      {"TIFAs", parcel.GetTIFAs()},         {"ViewContactADDR", nullptr},
  };
  for (const auto& list : lists) {
    SCOPED_TRACE(list.name);
    TPersistent* published = object(list.name);
    // The null entry is expected: the parcel has no "ADDR" contact, and its property then gives
    // null and no empty object.
    EXPECT_EQ(published == nullptr, list.expected == nullptr);
    if (published == nullptr) continue;
    // Casting to void* gives the start of the whole object, so the comparison does not depend on
    // which base class the property returns.
    EXPECT_EQ(dynamic_cast<void*>(published), list.expected);
  }
  const auto* owner = dynamic_cast<TCustomQvContact*>(object("ViewContactOWNER"));
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(owner->GetContactid(), 9310);
  EXPECT_EQ(GetPropValue(parcel, "OwnerName").AsString(), parcel.GetOwnerName());
  EXPECT_EQ(GetPropValue(parcel, "PropertyAddress").AsString(), "");
  SetPropValue(parcel, "ParentSwampExemption", Variant(int32_t{250}));
  EXPECT_EQ(parcel.ParentSwampExemption, 250);

  TTblParcelBusinessRules rules(&parcel);
  // A child row can be edited by list name, property name and index. The list is found as
  // "districts" although it is published as "Districts", so case does not matter.
  rules.SetCollectionPropertyWithValidate("districts", "FlatRateMultiplierStr", 0, Variant(std::string("1.5")));
  EXPECT_EQ(parcel.GetDistricts()->GetItem(0)->GetFlatRateMultiplierStr(), "1.50");
}

TEST_F(ParcelEditTest, LegalDescriptionDatesArePublishedOneALine) {
  AddParcel("P-1");
  AddLegal("P-1", "2022-03-01", "Lot 2");
  AddLegal("P-1", "2019-06-01", "Lot 1");
  // A line break follows the last date as well, so splitting the text on breaks leaves an empty
  // piece at the end. No legals give an empty text, without a break.
  EXPECT_EQ(GetPropValue(Parcel("P-1"), "LegalDescriptionDates").AsString(), "06/01/2019\r\n03/01/2022\r\n");
  AddParcel("BARE");
  EXPECT_EQ(GetPropValue(Parcel("BARE"), "LegalDescriptionDates").AsString(), "");
}

// ONTIME already has a row on the board's date, 1 March 2023, and gets no second one. LATE has
// just a row from May, so a March row is added in front of it.
TEST_F(ParcelEditTest, BoardOfReviewRowIsAddedOnlyWhenTheYearLacksOne) {
  AddParcel("ONTIME");
  AddValue("ONTIME", 2023, "2023-03-01", 100);
  AddParcel("LATE");
  AddValue("LATE", 2023, "2023-05-01", 100);
  AddParcel("NONE");
  TTblParcel& onTime = Parcel("ONTIME");
  onTime.EnsureMBORValueExists(2023, false, nullptr, false);
  EXPECT_EQ(onTime.GetValues()->Count(), 1);

  TTblParcel& late = Parcel("LATE");
  late.EnsureMBORValueExists(2023, false, nullptr, false);
  ASSERT_EQ(late.GetValues()->Count(), 2);
  const TTblParcelValue* board = late.GetValues()->FirstInTaxYear(2023);
  EXPECT_EQ(board->GetAsofdate(), EncodeDate(2023, 3, 1));
  // The added row starts at zero and does not copy the 100 of the May row, but its factor is 1.
  EXPECT_EQ(board->GetTaxable(), 0);
  EXPECT_EQ(board->GetEqualizationfactor(), 1.0);
  EXPECT_EQ(board->GetParcelnbr(), "LATE");

  TTblParcel& none = Parcel("NONE");
  // Minus one currency unit is the answer for "no acres known", which keeps it apart from a real
  // 0. Callers have to test for it before calculating.
  EXPECT_EQ(none.GetAcresForDate(EncodeDate(2023, 1, 1)), Currency::FromUnits(-1));
  none.EnsureMBORValueExists(2023, false, nullptr, false);
  ASSERT_EQ(none.GetValues()->Count(), 1);
  // With no value row to draw on, the new row's school district matches the parcel's own.
  EXPECT_EQ(none.GetValues()->GetItem(0)->GetSchooldistrict(), "33020");
  // This takes out rows that were added but not yet saved, so the list is empty again.
  none.ClearPendingValueAdds();
  EXPECT_EQ(none.GetValues()->Count(), 0);
  // A date in 2022 reads the last row of 2023. That is the stored May row with 4.5 acres, not the
  // March row added above.
  EXPECT_EQ(late.GetAcresForDate(EncodeDate(2022, 7, 1)), Currency::Parse("4.5"));
}

// Both coordinates live in one text. Setting X on an empty parcel fills Y with 0, and setting Y
// afterwards keeps X, so either may be set first. Before that, X reads as empty text and not as
// "0".
TEST_F(ParcelEditTest, CoordinatesAreAWellKnownTextPoint) {
  TTblParcel parcel;
  EXPECT_EQ(parcel.GetCoordX(), "");
  parcel.SetCoordX("12.5");
  EXPECT_EQ(parcel.GetCoordinates(), "POINT(12.5 0)");
  parcel.SetCoordY("-3");
  EXPECT_EQ(parcel.GetCoordX(), "12.5");
  EXPECT_EQ(parcel.GetCoordY(), "-3");
}

}  // namespace
