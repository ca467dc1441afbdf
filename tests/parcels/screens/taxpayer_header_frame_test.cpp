/*
 * Checks the header that shows a tax bill's parcel, owner, address and period above other screens.
 * The tests fill it from a bill row or from plain values and read its labels, while alert notes
 * and options are committed to the database first because the header looks them up there. It
 * remembers the last parcel and period it resolved, so the order of calls decides what it reads
 * again.
 */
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
#include "ui/widgets/os_version.h"

namespace {

class TaxpayerHeaderFrameTest : public PayListTest {
 protected:
  // Only the parcel and the alert flag vary; the expiry is the database's current date. The texts
  // are put between quotes as they are, so they must contain none, and each id may be used once in
  // a test.
  void AddNote(int id, const char* parcel, const char* alert) {
    Commit(
        "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE, "
        "LASTEDITUSER, TEXT, AUTOEXPIREDATE, ALERT) values (" +
        std::to_string(id) + ", '" + parcel +
        "', 'GEN', current_timestamp, 'U', current_timestamp, 'U', 'note', "
        "current_date, '" +
        alert + "')");
  }
  // Gives null when no bill has this id or when the row is not of the view's class, so callers
  // check the result before using it. The caller does not free the row.
  const TQVTaxBillParcelOwnerView* Bill(int id) {
    TQvTaxbillParcelOwners* rows =
        Store().TQvTaxbillParcelOwners_ByCreateFirstPage(1, "taxbillid = " + std::to_string(id), "");
    return rows && rows->Count() > 0 ? dynamic_cast<const TQVTaxBillParcelOwnerView*>(rows->GetItem(0)) : nullptr;
  }
  // As a member, the header is built before SetUp runs and lives until after TearDown, so its
  // constructor cannot count on data that SetUp adds.
  TVNSTaxpayerHeaderframe Header;
};

TEST_F(TaxpayerHeaderFrameTest, TheAlertMarkerShowsForAnAlertNoteOnly) {
  AddNote(1, "12-345-1", "Y");
  AddNote(2, "12-345-2", "N");
  struct Case {
    const char* parcel;
    bool shown;
  } cases[] = {{"12-345-1", true}, {"12-345-2", false}, {"", false}, {"12-345-3", false}};
  // The same header takes all cases in turn. The marker shown for the first parcel must therefore
  // go away again for a note without an alert, for an empty parcel number and for a parcel that
  // gets no note here.
  for (const Case& c : cases) {
    Header.SetAlertsIndicator(c.parcel);
    EXPECT_EQ(!Header.lbAlerts->isHidden(), c.shown) << c.parcel;
  }

  // A double-click on the shown marker goes to the handler with the marker.
  Header.SetAlertsIndicator("12-345-1");
  QObject* sender = nullptr;
  Header.SetOnAlertDblClick([&](QObject* marker) { sender = marker; });
  QTest::mouseDClick(Header.lbAlerts, Qt::LeftButton);
  EXPECT_EQ(sender, Header.lbAlerts);
}

// The steps depend on each other: the first display makes the header remember parcel 12-345-1 with
// W24, and the denial is committed only after that.
TEST_F(TaxpayerHeaderFrameTest, ABillShowsItsNameByTheSearchOptionAndItsPeriodWithTheDenialThatBillsIt) {
  const TQVTaxBillParcelOwnerView* bill = Bill(1);
  ASSERT_NE(bill, nullptr);
  Header.DisplayData(bill);
  EXPECT_EQ(Header.lblParcel->text().toStdString(), "12-345-1");
  EXPECT_EQ(Header.lbPropertyOwner->text().toStdString(), "Owner Name");
  EXPECT_EQ(Header.lbPropertyOwnerValue->text().toStdString(), "OWNER 1");
  EXPECT_EQ(Header.lblTaxPeriod->text().toStdString(), "W24");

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
  // Still plain W24, although the denial bill is now stored: the pair is the one DisplayData has
  // just resolved, so nothing is read again.
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-1", "W24"), "W24");
  // Asking for another parcel replaces the remembered pair. Only then does the next call read
  // 12-345-1 afresh and find bill 9 of period D25, whose detail names W24 as its original period,
  // which gives "W24 (Denial 25)".
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-2", "W24"), "W24");
  EXPECT_EQ(Header.TaxPeriodWithDenialCheck("12-345-1", "W24"), "W24 (Denial 25)");

  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('QV.TAXBILLNAME.SEARCHPREF', 'T') "
      "matching (OPTIONNAME)");
  // The option was changed after the header was built and used, yet the caption follows it, so it
  // has to be looked up at display time.
  Header.displayTBIllData("12-345-2", "W24", "SMITH JOHN", "12 MAIN ST");
  EXPECT_EQ(Header.lbPropertyOwner->text().toStdString(), "TBill Name");
  EXPECT_EQ(Header.lbPropertyOwnerValue->text().toStdString(), "SMITH JOHN");
  EXPECT_EQ(Header.lblPropertyAddress->text().toStdString(), "12 MAIN ST");

  // The cast gives the null pointer the type of a bill view. Showing no bill must blank the labels
  // instead of leaving the last parcel on screen.
  Header.DisplayData(static_cast<const TQVTaxBillParcelOwnerView*>(nullptr));
  EXPECT_TRUE(Header.lblParcel->text().isEmpty());
}

TEST_F(TaxpayerHeaderFrameTest, ControlsGoByTheirNamesAndTheTaxPeriodWaitsForTheHost) {
  // Each control must carry its member's name as its object name and be reachable by it as a child
  // of the header, so renaming one side alone breaks the test.
  const std::pair<QWidget*, const char*> controls[] = {{Header.lbParcelNumber, "lbParcelNumber"},
                                                       {Header.lbPropertyOwner, "lbPropertyOwner"},
                                                       {Header.lbPropertyAddrHeader, "lbPropertyAddrHeader"},
                                                       {Header.lbTaxPeriod, "lbTaxPeriod"},
                                                       {Header.lblParcel, "lblParcel"},
                                                       {Header.lbPropertyOwnerValue, "lbPropertyOwnerValue"},
                                                       {Header.lblPropertyAddress, "lblPropertyAddress"},
                                                       {Header.lblTaxPeriod, "lblTaxPeriod"},
                                                       {Header.lbAlerts, "lbAlerts"},
                                                       {Header.imgPaperClip, "imgPaperClip"}};
  for (const auto& [control, name] : controls) {
    ASSERT_NE(control, nullptr) << name;
    EXPECT_EQ(control->objectName().toStdString(), name);
    EXPECT_EQ(Header.findChild<QWidget*>(QString::fromLatin1(name)), control) << name;
  }
  EXPECT_EQ(Header.lbParcelNumber->text().toStdString(), "Parcel Number:");
  EXPECT_EQ(Header.lbPropertyAddrHeader->text().toStdString(), "Property Address:");
  EXPECT_TRUE(Header.lbTaxPeriod->isHidden() && Header.lblTaxPeriod->isHidden()) << "hidden until the host shows it";
  Header.SetTaxPeriodVisible(true);
  // The caption and the value have to appear together; one of them still hidden is enough to fail.
  EXPECT_FALSE(Header.lbTaxPeriod->isHidden() || Header.lblTaxPeriod->isHidden());
  Header.SetTaxPeriodVisible(false);
  EXPECT_TRUE(Header.lbTaxPeriod->isHidden() && Header.lblTaxPeriod->isHidden());
}

TEST_F(TaxpayerHeaderFrameTest, TheRedBannerGoesWithTheAlertMarkerOnWindowsOnly) {
  AddNote(1, "12-345-1", "Y");
  Header.SetAlertsIndicator("12-345-1");
  EXPECT_FALSE(Header.lbAlerts->isHidden());
  EXPECT_EQ(Header.lbAlerts->cursor().shape(), Qt::PointingHandCursor);
  // The expected state comes from the same system check, so the test holds both on systems with
  // the banner and on those without it.
  EXPECT_EQ(Header.shpAlertsBanner->isHidden(), !IsWinVistaOrWin7());
  Header.ClearFields();
  EXPECT_TRUE(Header.lbAlerts->isHidden());
  EXPECT_TRUE(Header.shpAlertsBanner->isHidden()) << "the banner goes with the marker";
}

}  // namespace
