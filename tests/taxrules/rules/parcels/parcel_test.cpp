/*
 * Reads parcel view rows through the storage object and checks what TParcel derives from them:
 * joined names and addresses, legals by date, tax periods, labels, values and the current
 * recording. A database test first inserts its rows with fixture helpers or plain SQL and then
 * calls ReadParcel, so that the parcel sees the data when it is read. The name separator and the
 * QorIbxAuthDataModule pointer are shared by the whole process; a test that changes one puts it
 * back before it ends. Saving goes through TParcelBusinessRules, which is validated first.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/models/views/view_parcel_districtswithjoin.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "ground/db/database.h"
#include "ground/dbtesting/test_database.h"
#include "ground/values/qor_typinfo.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "support/taxrules/rules/parcel_fixture.h"
#include "taxrules/rules/contacts/contact.h"
#include "taxrules/rules/names/mailing_address.h"
#include "taxrules/rules/parcels/parcel.h"
#include "taxrules/rules/parcels/parcel_business_rules.h"
#include "taxrules/rules/parcels/parcel_view_rows.h"

namespace {

class ParcelViewTest : public ParcelRulesTest {
 protected:
  // The cast gives null both when the row is missing and when storage made a row of another class,
  // so either case ends the test with the same exception. Callers get a plain pointer and do not
  // delete it.
  TParcel* ReadParcel(const std::string& parcelNbr) {
    TParcel* parcel = dynamic_cast<TParcel*>(Store().TQvParcels_ByPK(parcelNbr));
    if (parcel == nullptr) throw std::runtime_error("no QV_PARCELS row " + parcelNbr);
    return parcel;
  }
};

// The separator is static, so it is saved here and restored on the last line; without that, later
// tests would join names differently. EXPECT is used throughout because a failed ASSERT would
// leave before the restore.
TEST(Parcel, NamesJoinTheirPartsAndLeaveBlanksOut) {
  const std::string separator = TContact::GetNameSeparator();
  TContact::SetNameSeparator(",");
  TParcel parcel;
  parcel.SetOwnerlastname("SMITH ");
  parcel.SetOwnerfirstname(" JOHN");
  parcel.SetOwnermiddlename("Q");
  parcel.SetTbillfirstname("ACME LLC");
  // Parts are trimmed before they are joined: "SMITH " and " JOHN" give "SMITH, JOHN", with one
  // blank after the separator and none left over from the input.
  EXPECT_EQ(parcel.OwnerName(), "SMITH, JOHN Q");
  // Without a last name the given names stand alone.
  EXPECT_EQ(parcel.TaxBillName(), "ACME LLC");
  parcel.SetOwnerstreetnumber("12");
  parcel.SetOwnerstreetname(" Main ");
  parcel.SetOwnerstreettype("St");
  // The blank before an empty quadrant stays in the owner's address. PropertyAddress leaves no
  // such blank at its end, as the next test shows, so the two texts are not interchangeable.
  EXPECT_EQ(parcel.OwnerAddress(), "12 Main St ");
  parcel.SetOwnerquadrant("NW");
  EXPECT_EQ(parcel.OwnerAddress(), "12 Main St NW");
  TContact::SetNameSeparator(separator);
}

// The flag alone is enough to mask the address: the parcel is made by hand, and this test sets up
// no rights object that could lift the mask.
TEST(Parcel, SecuredPropertyAddressShowsStarsWithoutTheRight) {
  TParcel parcel;
  parcel.SetPropstreetnumber("12");
  parcel.SetPropstreetname("Main");
  parcel.SetPropstreettype("St");
  EXPECT_EQ(parcel.PropertyAddress(), "12 Main St");
  parcel.SetAddrsecureyn("Y");
  EXPECT_EQ(parcel.PropertyAddress(), "** **** **");
}

// The districts are inserted as NOMUL, MULT and come back as MULT, NOMUL, so their order does not
// follow insertion. The casts show that storage creates the rules classes for the joined view too.
TEST_F(ParcelViewTest, StorageMakesParcelRowsAndDistrictRowsOfTheRulesClasses) {
  AddQvParcel("P-1", "N");
  AddParcelDistrict("P-1", "NOMUL", "0");
  AddParcelDistrict("P-1", "MULT", "1.5");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->PropertyAddress(), "12 Main St");
  TViewParcelDistrictswithjoin* districts = parcel->GetParcelDistricts();
  ASSERT_EQ(districts->Count(), 2);
  const auto* first = dynamic_cast<TParcelDistrict*>(districts->GetItem(0));
  const auto* second = dynamic_cast<TParcelDistrict*>(districts->GetItem(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetDistrictcode(), "MULT");
  // This view row shows a multiplier without padding and a zero as empty text, unlike
  // TTblParcelDistrict, where the same values read "1.50" and "0.00".
  EXPECT_EQ(first->GetFlatRateMultiplierStr(), "1.5");
  EXPECT_EQ(second->GetFlatRateMultiplierStr(), "");
  // "MULT" tracks buildings on leased land.
  EXPECT_TRUE(parcel->IsBLLByParcelDistrict());
}

// The right reaches the clerk in two steps: the group QV_SECURE holds jx.name_view_secured, and
// CLERK belongs to the group. The same parcel object answers first with stars and later in plain
// text, so the address is worked out at each call and not remembered.
TEST_F(ParcelViewTest, SecuredPropertyAddressIsPlainWithTheSecuredNamesRight) {
  AddQvParcel("P-1", "Y");
  Commit("insert into SY_ATH_USERS values ('CLERK', 'Cora', 'Clerk')");
  Commit("insert into SY_ATH_GROUPS values ('QV_SECURE', 'Secured names')");
  Commit("insert into SY_ATH_GROUPS_RIGHTS values ('QV_SECURE', 'jx.name_view_secured')");
  Commit("insert into SY_ATH_GROUPS_USERS values ('QV_SECURE', 'CLERK')");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->PropertyAddress(), "** **** **");

  // The rights are read over a second connection that names CLERK as its user. The rows above are
  // committed, since another connection would not see them otherwise.
  db::Database clerk;
  db::testing::UseTestDatabase(clerk, DatabasePath());
  clerk.SetParam("user_name", "CLERK");
  clerk.Connect();
  {
    // The inner block destroys the rights object before the connection it was given is closed. The
    // global pointer is cleared inside the block too, so it never points at a dead object.
    TQorIbxAuthDataModule rights(clerk, "qv");
    QorIbxAuthDataModule = &rights;
    EXPECT_EQ(parcel->PropertyAddress(), "12 Main St");
    QorIbxAuthDataModule = nullptr;
  }
  clerk.Disconnect();
}

// A parcel without legals gives null and an empty date list. With legals, 31 December 2004 finds
// nothing although "LOT 1" was in force that day, because this lookup wants the exact date; the
// current legal is the newest.
TEST_F(ParcelViewTest, LegalsAreFoundByTheirExactDate) {
  AddQvParcel("P-1", "N");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->GetParcellegal(), nullptr);
  EXPECT_EQ(parcel->GetParcelLegalDates().Count(), 0);

  AddQvParcel("P-2", "N");
  AddLegal("P-2", "2005-01-01", "LOT 2");
  AddLegal("P-2", "2000-01-01", "LOT 1");
  TParcel* withLegals = ReadParcel("P-2");
  ASSERT_NE(withLegals->ParcelLegalForDate(EncodeDate(2005, 1, 1)), nullptr);
  EXPECT_EQ(withLegals->ParcelLegalForDate(EncodeDate(2005, 1, 1))->GetText(), "LOT 2");
  EXPECT_EQ(withLegals->ParcelLegalForDate(EncodeDate(2004, 12, 31)), nullptr);
  EXPECT_EQ(withLegals->GetParcellegal()->GetText(), "LOT 2");
  // Dates come oldest first although the newer legal was inserted first. The year in front is the
  // one after the legal's date: 1 January 2000 is listed under 2001.
  const TStringList& dates = withLegals->GetParcelLegalDatesWithYear();
  ASSERT_EQ(dates.Count(), 2);
  EXPECT_EQ(dates[0], "2001 - 01/01/2000");
}

// The legal sought is that of 1 January 2010. W14 names another legal and drops out; W09 names the
// right one, but its year lies before the legal's date and it is left out as well. Within 2016 the
// winter bill comes before the summer bill.
TEST_F(ParcelViewTest, BillsUsingALegalComeNewestYearFirst) {
  AddQvParcel("P-1", "N");
  AddTaxBill("P-1", "S16", 2016, "", "2010-01-01");
  AddTaxBill("P-1", "W16", 2016, "", "2010-01-01");
  AddTaxBill("P-1", "W15", 2015, "", "2010-01-01");
  AddTaxBill("P-1", "W14", 2014, "", "2012-01-01");
  AddTaxBill("P-1", "W09", 2009, "", "2010-01-01");
  TStringList periods;
  // The entry put in beforehand shows that the call replaces the list's contents; if it appended,
  // the count would be 4.
  periods.Add("stale");
  ReadParcel("P-1")->TaxBillsUsingLegal(2016, periods, EncodeDate(2010, 1, 1));
  ASSERT_EQ(periods.Count(), 3);
  EXPECT_EQ(periods[0], "W16");
  EXPECT_EQ(periods[1], "S16");
  EXPECT_EQ(periods[2], "W15");
}

// The edit is made on a row of the parcel's own legal list, and Save carries it to the database.
// The count of 2 afterwards shows that the edited legal was updated in place, not inserted again,
// and that the untouched one survived.
TEST_F(ParcelViewTest, SaveWritesEveryLegalOfTheParcel) {
  AddQvParcel("P-1", "N");
  AddLegal("P-1", "2000-01-01", "LOT 1");
  AddLegal("P-1", "2005-01-01", "LOT 2");
  TParcel* parcel = ReadParcel("P-1");
  parcel->GetParcelLegals()->GetItem(0)->SetText("LOT 1 AND 2");
  TParcelBusinessRules rules(parcel);
  rules.Validate();
  rules.Save();
  EXPECT_EQ(Lookup("select TEXT from PARCELLEGALS where PARCELNBR = 'P-1' and ASOFDATE = '2000-01-01'"), "LOT 1 AND 2");
  EXPECT_EQ(Lookup("select count(*) from PARCELLEGALS where PARCELNBR = 'P-1'"), "2");
  // Rules of an empty page neither check nor save anything.
  std::unique_ptr<TParcelBusinessRules> empty = TParcelBusinessRules::CreateEmpty();
  EXPECT_NO_THROW(empty->Validate());
  EXPECT_NO_THROW(empty->Save());
}

// The label lines and the value row are written by SQL before the parcel is read. A value is
// looked up for its very year: asking for 2022 gives null and does not fall forward to the 2023
// row.
TEST_F(ParcelViewTest, LabelsAndValuesComeFromTheParcelProcedures) {
  AddQvParcel("P-1", "N");
  AddContact("P-1", "OWNER", 9500);
  Commit("update QV_CONTACTS set LABELLINE1 = 'JOHN SMITH', LABELLINE2 = '12 MAIN ST' where CONTACTID = 9500");
  Commit(
      "insert into PARCELVALUES (PARCELNBR, TAXYEAR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED,"
      " TAXABLE, HOMESTEAD, HOMESTEADPERCENT, CHANGEREASONID, COMMENTS, PROPERTYCLASS, SCHOOLDISTRICT,"
      " DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
      " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('P-1', 2023, '2023-03-01', 1, 0, 700, 700,"
      " 700, 0, 0, 0, '', '401', '33020', '33020', '', 0, 'Y', 0, '1899-12-30', '1899-12-30', 0, '')");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->GetOwnerMailingLabel()->GetLine1(), "JOHN SMITH");
  EXPECT_EQ(parcel->GetOwnerMailingLabel()->GetLine2(), "12 MAIN ST");
  ASSERT_NE(parcel->GetCurrentParcelValue(2023), nullptr);
  EXPECT_EQ(parcel->GetCurrentParcelValue(2023)->TAXABLE, 700);
  EXPECT_EQ(parcel->GetCurrentParcelValue(2022), nullptr);
}

TEST_F(ParcelViewTest, MailingLabelsArePublishedByName) {
  AddQvParcel("P-1", "N");
  AddContact("P-1", "OWNER", 9500);
  Commit("update QV_CONTACTS set LABELLINE1 = 'JOHN SMITH', LABELLINE4 = 'LANSING MI' where CONTACTID = 9500");
  TParcel* parcel = ReadParcel("P-1");
  // Reading the property by name returns the same object as the getter, so callers must not delete
  // it.
  TPersistent* owner = GetPropValue(*parcel, "OwnerMailingLabel").AsObject();
  EXPECT_EQ(owner, parcel->GetOwnerMailingLabel()) << "made once, owned by the row";
  ASSERT_NE(owner, nullptr);
  EXPECT_EQ(GetPropValue(*owner, "FullLabel").AsString(), "JOHN SMITH\r\nLANSING MI");
  TPersistent* address = GetPropValue(*parcel, "PropertyAddressMailingLabel").AsObject();
  // A missing contact still yields a label object whose text is empty, so callers by name need no
  // null check for it.
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(GetPropValue(*address, "FullLabel").AsString(), "") << "the parcel has no ADDR name";
}

// The data rules out the easy wrong answers: 72 has the latest date but was inserted first, while
// 73 was inserted last and has the highest id but the oldest date. Picking by id or by insertion
// order would therefore fail.
TEST_F(ParcelViewTest, TheCurrentRecordingIsTheLastByItsDates) {
  AddQvParcel("P-1", "N");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->GetCurrentRecording(), nullptr) << "none without recordings";
  const struct {
    int id;
    const char* recorded;
  } recordings[] = {{72, "2023-05-01"}, {71, "2021-02-01"}, {73, "2019-07-01"}};
  for (const auto& r : recordings) {
    Commit(
        "insert into RECORDINGS (RECORDINGID, BOOK, BOOKPAGE, EXTENSION, INSTRUMENTCODE, RECORDINGDATE, "
        "INSTRUMENTDATE, REVIEWDATE, REVIEWEDBYUSER, DISPOSITIONFLAG, AMOUNT, DOCUMENTID, COMMENTS, ISSECURE) "
        "values (" +
        std::to_string(r.id) + ", 'B', '1', '', 'WD', '" + r.recorded + "', '" + r.recorded + "', '" + r.recorded +
        "', '', '', 0, 'DOC', '', 'N')");
    Commit("insert into PARCELRECORDINGS (RECORDID, PARCELNBR, RECORDINGID) values (0, 'P-1', " + std::to_string(r.id) +
           ")");
  }
  // The parcel is read again because the first row was asked for its recording before there were
  // any.
  TParcel* reread = ReadParcel("P-1");
  ASSERT_NE(reread->GetCurrentRecording(), nullptr);
  EXPECT_EQ(reread->GetCurrentRecording()->RECORDINGID, 72);
}

// The parcel is made by hand because ReadParcel would throw for a number that is not in the
// database. The lookup itself does not throw; its six texts simply stay empty.
TEST_F(ParcelViewTest, ParcelMissingFromTheJoinedViewGivesEmptyDescriptions) {
  TParcel parcel;
  parcel.SetParcelnbr("NO-SUCH");
  const TParcelJoinedDescs descs = parcel.ParcelJoinedDescs();
  for (const std::string& text : {descs.TaxUnitName, descs.VillageName, descs.PreviousClassDesc, descs.ClassDesc,
                                  descs.DebtSchoolName, descs.SchoolName})
    EXPECT_EQ(text, "");
}

}  // namespace
