/*
 * Checks the texts a parcel builds from its own fields and the related rows it reads: districts,
 * legals, tax bills and joined descriptions. The plain tests fill a TParcel through its setters.
 * The fixture tests insert rows first and then fetch the parcel from the storage.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/values/string_list.h"
#include "foundation/values/tdatetime.h"
#include "models/views/view_parcel_districtswithjoin.h"
#include "storage/storage.h"
#include "taxrules/contacts/contact.h"
#include "taxrules/parcels/parcel.h"
#include "taxrules/parcels/parcel_fixture.h"
#include "taxrules/parcels/parcel_view_rows.h"

namespace {

class ParcelViewTest : public ParcelRulesTest {
 protected:
  // Null from the cast means either no row or a row that is not a TParcel. Both throw, so tests
  // can use the result unchecked.
  TParcel* ReadParcel(const std::string& parcelNbr) {
    TParcel* parcel = dynamic_cast<TParcel*>(Store().TQvParcels_ByPK(parcelNbr));
    if (parcel == nullptr) throw std::runtime_error("no QV_PARCELS row " + parcelNbr);
    return parcel;
  }
};

TEST(Parcel, NamesJoinTheirPartsAndLeaveBlanksOut) {
  // The separator is shared by the whole class, so the old value is kept and put back at the end.
  // The checks are EXPECT, not ASSERT, so a failed one still reaches that last line.
  const std::string separator = TContact::GetNameSeparator();
  TContact::SetNameSeparator(",");
  TParcel parcel;
  parcel.SetOwnerlastname("SMITH ");
  parcel.SetOwnerfirstname(" JOHN");
  parcel.SetOwnermiddlename("Q");
  parcel.SetTbillfirstname("ACME LLC");
  EXPECT_EQ(parcel.OwnerName(), "SMITH, JOHN Q");
  // Without a last name the given names stand alone.
  EXPECT_EQ(parcel.TaxBillName(), "ACME LLC");
  parcel.SetOwnerstreetnumber("12");
  parcel.SetOwnerstreetname(" Main ");
  parcel.SetOwnerstreettype("St");
  // The inner texts are trimmed, but the blank before the quadrant stays even while the quadrant
  // is empty.
  EXPECT_EQ(parcel.OwnerAddress(), "12 Main St ");
  parcel.SetOwnerquadrant("NW");
  EXPECT_EQ(parcel.OwnerAddress(), "12 Main St NW");
  TContact::SetNameSeparator(separator);
}

TEST(Parcel, SecuredPropertyAddressShowsStarsWithoutTheRight) {
  TParcel parcel;
  parcel.SetPropstreetnumber("12");
  parcel.SetPropstreetname("Main");
  parcel.SetPropstreettype("St");
  EXPECT_EQ(parcel.PropertyAddress(), "12 Main St");
  // Letters and digits turn into stars and the blanks stay, so the lengths of the words still
  // show.
  parcel.SetAddrsecureyn("Y");
  EXPECT_EQ(parcel.PropertyAddress(), "** **** **");
}

TEST_F(ParcelViewTest, StorageMakesParcelRowsAndDistrictRowsOfTheRulesClasses) {
  AddQvParcel("P-1", "N");
  AddParcelDistrict("P-1", "NOMUL", "0");
  AddParcelDistrict("P-1", "MULT", "1.5");
  TParcel* parcel = ReadParcel("P-1");
  EXPECT_EQ(parcel->PropertyAddress(), "12 Main St");
  TViewParcelDistrictswithjoin* districts = parcel->GetParcelDistricts();
  // NOMUL was added first but MULT is expected first, so the order is not that of insertion. The
  // stored multiplier "0" reads as an empty text.
  ASSERT_EQ(districts->Count(), 2);
  const auto* first = dynamic_cast<TParcelDistrict*>(districts->GetItem(0));
  const auto* second = dynamic_cast<TParcelDistrict*>(districts->GetItem(1));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(first->GetDistrictcode(), "MULT");
  EXPECT_EQ(first->GetFlatRateMultiplierStr(), "1.5");
  EXPECT_EQ(second->GetFlatRateMultiplierStr(), "");
  // "MULT" tracks buildings on leased land.
  EXPECT_TRUE(parcel->IsBLLByParcelDistrict());
}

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
  // The day before the 2005 legal gives null although the 2000 legal is older: there is no falling
  // back to an earlier one.
  EXPECT_EQ(withLegals->ParcelLegalForDate(EncodeDate(2004, 12, 31)), nullptr);
  EXPECT_EQ(withLegals->GetParcellegal()->GetText(), "LOT 2");
  const TStringList& dates = withLegals->GetParcelLegalDatesWithYear();
  ASSERT_EQ(dates.Count(), 2);
  // The oldest legal leads the list, and the year shown is one after its date: 01/01/2000 gives
  // 2001.
  EXPECT_EQ(dates[0], "2001 - 01/01/2000");
}

TEST_F(ParcelViewTest, BillsUsingALegalComeNewestYearFirst) {
  AddQvParcel("P-1", "N");
  AddTaxBill("P-1", "S16", 2016, "", "2010-01-01");
  AddTaxBill("P-1", "W16", 2016, "", "2010-01-01");
  AddTaxBill("P-1", "W15", 2015, "", "2010-01-01");
  AddTaxBill("P-1", "W14", 2014, "", "2012-01-01");
  AddTaxBill("P-1", "W09", 2009, "", "2010-01-01");
  TStringList periods;
  periods.Add("stale");
  // "stale" has to be gone afterwards. W14 drops out because its legal date is 2012, and W09 is
  // left out although its legal date matches. Within 2016, W16 comes before S16 although S16 was
  // added first.
  ReadParcel("P-1")->TaxBillsUsingLegal(2016, periods, EncodeDate(2010, 1, 1));
  ASSERT_EQ(periods.Count(), 3);
  EXPECT_EQ(periods[0], "W16");
  EXPECT_EQ(periods[1], "S16");
  EXPECT_EQ(periods[2], "W15");
}

TEST_F(ParcelViewTest, ParcelMissingFromTheJoinedViewGivesEmptyDescriptions) {
  TParcel parcel;
  parcel.SetParcelnbr("NO-SUCH");
  const TParcelJoinedDescs descs = parcel.ParcelJoinedDescs();
  for (const std::string& text : {descs.TaxUnitName, descs.VillageName, descs.PreviousClassDesc, descs.ClassDesc,
                                  descs.DebtSchoolName, descs.SchoolName})
    EXPECT_EQ(text, "");
}

}  // namespace
