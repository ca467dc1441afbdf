#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/storage/storage.h"
#include "parcels/screens/taxpayer_header_frame.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/billviews/tax_bill_parcel_owner_view.h"

namespace {

class TaxpayerHeaderFrameTest : public PayListTest {
 protected:
  void AddNote(int id, const char* parcel, const char* alert) {
    Commit(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE, "
        "LASTEDITUSER, TEXT, AUTOEXPIREDATE, ALERT) values (" +
        std::to_string(id) + ", '" + parcel +
        "', 'GEN', current_timestamp, 'U', current_timestamp, 'U', 'note', "
        "current_date, '" +
        alert + "')");
  }
  const TQVTaxBillParcelOwnerView* Bill(int id) {
    TQvTaxbillParcelOwners* rows =
        Store().TQvTaxbillParcelOwners_ByCreateFirstPage(1, "taxbillid = " + std::to_string(id), "");
    return rows && rows->Count() > 0 ? dynamic_cast<const TQVTaxBillParcelOwnerView*>(rows->GetItem(0)) : nullptr;
  }
  TVNSTaxpayerHeaderframe Header;
};

TEST_F(TaxpayerHeaderFrameTest, TheAlertMarkerShowsForAnAlertNoteOnly) {
  AddNote(1, "12-345-1", "Y");
  AddNote(2, "12-345-2", "N");
  struct Case {
    const char* parcel;
    bool shown;
  } cases[] = {{"12-345-1", true}, {"12-345-2", false}, {"", false}, {"12-345-3", false}};
  for (const Case& c : cases) {
    Header.SetAlertsIndicator(c.parcel);
    EXPECT_EQ(!Header.imgAlert->isHidden(), c.shown) << c.parcel;
  }

  // A double-click on the shown marker goes to the handler with the marker.
  Header.SetAlertsIndicator("12-345-1");
  QObject* sender = nullptr;
  Header.SetOnAlertDblClick([&](QObject* marker) { sender = marker; });
  QTest::mouseDClick(Header.imgAlert, Qt::LeftButton);
  EXPECT_EQ(sender, Header.imgAlert);
}

TEST_F(TaxpayerHeaderFrameTest, ABillShowsItsNameByTheSearchOptionAndItsPeriodWithTheDenialThatBillsIt) {
  const TQVTaxBillParcelOwnerView* bill = Bill(1);
  ASSERT_NE(bill, nullptr);
  Header.DisplayData(bill);
  EXPECT_EQ(Header.edtParcelNbr->text().toStdString(), "12-345-1");
  EXPECT_EQ(Header.lbPropertyOwner->text().toStdString(), "Owner Name");
  EXPECT_EQ(Header.edtOwner->text().toStdString(), "OWNER 1");
  EXPECT_EQ(Header.edtTaxPeriod->text().toStdString(), "W24");

  // The period is read again only for another parcel or period.
  Commit(
      "execute block as begin "
      "insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('D25', 'Denials 2025', 2025); "
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN,"
      " PROPERTYCLASS) values (9, '12-345-1', 'D25', 'N', 'OWNER 1', '010', 'N', '201'); "
      "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, FLATRATE,"
      " SUBJECTTOADMINFEEYN, AUTHORITYCODE, PENALTYYN, INTERESTYN) values (950, 'SCHOP', 'D25',"
      " 'School denied', 'H', 18, 0, 'N', 'SCHOOL', 'N', 'N'); "
      "insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT, LEVY_ORIGINAL,"
      " LEVY_SETTLEMENT, ORIGPERIOD) values (9, '12-345-1', 'D25', 950, 100, 100, 100, 'W24'); end");
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-1", "W24"), "W24");
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-2", "W24"), "W24");
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-1", "W24"), "W24 (Denial 25)");

  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('QV.TAXBILLNAME.SEARCHPREF', 'T') "
      "matching (OPTIONNAME)");
  Header.displayTBIllData("12-345-2", "W24", "SMITH JOHN", "12 MAIN ST");
  EXPECT_EQ(Header.lbPropertyOwner->text().toStdString(), "TBill Name");
  EXPECT_EQ(Header.edtOwner->text().toStdString(), "SMITH JOHN");
  EXPECT_EQ(Header.edtPropertyAddress->text().toStdString(), "12 MAIN ST");

  Header.DisplayData(static_cast<const TQVTaxBillParcelOwnerView*>(nullptr));
  EXPECT_TRUE(Header.edtParcelNbr->text().isEmpty());
}

}  // namespace
