/*
 * Exercises adding a new tax bill against a test database: which periods may take one, how class,
 * values and levies fill in, what is refused, and what a commit stores or leaves alone. NewBill
 * puts the fixture's Rules and Bill into new mode with unit and parcel set; a test then adds value
 * and levies and calls Rules->CommitNew. Checks read the bill in memory through Lines and its
 * getters, and the tables through Lookup and StoredLevies. Refusals arrive as exceptions, which
 * RefusalOf turns into text to compare.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include "data/storage/storage.h"
#include "ground/values/string_list.h"
#include "support/taxrules/rules/tax_bill_commit_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "taxrules/rules/taxbills/qv_tax_bill_detail.h"
#include "taxrules/rules/taxbills/qv_tax_bill_exceptions.h"
#include "taxrules/rules/taxbills/tax_bill_new_info.h"

namespace {

// TAXUNIT and TAXPERIOD must stay the first two names, because CopyControl cuts this text at its
// second comma and puts its own values in their place.
const char* const NewBillControlColumns =
    "TAXUNIT, TAXPERIOD, ADMINFEERATE, MINADMINFEE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, "
    "SETTLEMENTDATE, INTERESTRATE, PENALTYRATE, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, SENDPAYMENTTO_3, "
    "SENDPAYMENTTO_4, INTERESTONADMINFEEYN, TAXROLLDATE, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
    "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
    "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, PENALTYONADMINFEEYN, COLLECTAUTHDATE";

class TaxBillNewTest : public TaxBillCommitTest {
 protected:
  void SetUp() override {
    TaxBillCommitTest::SetUp();
    InitializeINIFilename(std::string(TAX_SOURCE_DIR) + "/resources/nameaddr.ini");
  }
  void TearDown() override {
    TaxBillCommitTest::TearDown();
    FreeParserINICache();
  }

  // A copy of W24's control row of unit 010 for another unit or period.
  void CopyControl(int recordID, const std::string& unit, const std::string& period) {
    const std::string columns = NewBillControlColumns;
    // The substr starts at the second comma, so for record 2, unit 020 and period W24 the select
    // reads 2, '020', 'W24', ADMINFEERATE and so on. That matches the insert's column order, with
    // the remaining columns copied from record 1.
    Commit("insert into TAXUNITCONTROL (RECORDID, " + columns + ") select " + std::to_string(recordID) + ", '" + unit +
           "', '" + period + "'" + columns.substr(columns.find(',', columns.find(',') + 1)) +
           " from TAXUNITCONTROL where RECORDID = 1");
  }

  // A new bill of unit 010 in W24 for the parcel.
  TQVTaxBill& NewBill(const std::string& parcel) {
    Rules = TQVTaxBillBusinessRules::CreateEmpty();
    Bill = Rules->GetQVTaxBill();
    // Hooked up before BeginNew, so that changes announced from there on are gathered in
    // NotifiedFlags.
    Bill->OnUIChange = [this](TQVTaxBill&, TQVTaxBillUIChanges changes) { NotifiedFlags |= changes; };
    Rules->BeginNew();
    Bill->BO_SetTaxUnit("010");
    Bill->GetNewInfo().SetParcelnbr(parcel);
    return *Bill;
  }

  // Returns the message of what the call raised. The fixed text for a call that raises nothing
  // lets a test tell success from a refusal, even one with an empty message. An exception not
  // derived from std::exception passes through.
  std::string RefusalOf(const std::function<void()>& call) {
    try {
      call();
    } catch (const std::exception& error) {
      return error.what();
    }
    return "nothing raised";
  }
};

TEST_F(TaxBillNewTest, ValidPeriodsAreListedOnceNewestFirst) {
  // Together with record 1 the controls are now W24 for 010, W24 for 020 and S25 for 010, so a
  // list taken row by row would name W24 twice.
  CopyControl(2, "020", "W24");
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S25', 'Summer 2025', 2025)");
  CopyControl(3, "010", "S25");
  TStringList periods;
  TQVTaxBillNewInfo::ValidTaxPeriods(periods);
  EXPECT_EQ(periods.Text(), "S25\r\nW24\r\n");
}

TEST_F(TaxBillNewTest, WithoutAValidPeriodNoBillCanBeAdded) {
  Commit("delete from TAXUNITCONTROL");
  Rules = TQVTaxBillBusinessRules::CreateEmpty();
  // BeginNew itself refuses, before a unit or parcel is given, and the rules are still in view
  // mode afterwards.
  EXPECT_EQ(RefusalOf([&] { Rules->BeginNew(); }),
            "No pre-settlement tax periods exist to which a new bill can be added.");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
}

TEST_F(TaxBillNewTest, ANewBillForAMissingParcelImportsTheParcel) {
  NewBill("12-345-9");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmNew);
  EXPECT_EQ(Bill->GetTaxperiod(), "W24");
  EXPECT_EQ(Bill->GetNewInfo().Isowneroccupiedyn, "Y");
  EXPECT_TRUE(Bill->GetNewInfo().GetNameAutoFormat());
  EXPECT_TRUE(Bill->GetNewInfo().GetAddressAutoFormat()) << "a new bill formats both";
  Bill->BO_SetPropertyclass("201");
  Bill->BO_SetTaxableCurrent(50000);
  Bill->AddLevy(101);
  Bill->AddLevy(103);
  // The test adds two levies and gets three lines: the fee comes with them, at one percent of
  // 225.62 + 47.56 = 273.18, so 2.73.
  EXPECT_EQ(Lines(), "CNTY=225.62 FEE=2.73 TWP=47.56");

  Rules->CommitNew("New parcel", "m");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmView);
  EXPECT_EQ(Lookup("select TAXUNIT || '/' || PROPERTYCLASS from PARCELS where PARCELNBR = '12-345-9'"), "010/201");
  // The new bill's number is not known beforehand and is taken from the first edit result, so
  // there must be one before it is read.
  ASSERT_EQ(Rules->GetEditReceiptCount(), 1);
  const int32_t bill = Rules->GetEditResult(0).TaxBillID;
  EXPECT_EQ(Lookup("select PARCELNBR || '/' || TAXPERIOD || '/' || TAXABLE_CURRENT from TAXBILLS where TAXBILLID = " +
                   std::to_string(bill)),
            "12-345-9/W24/50000");
  // In each pair only the second amount is filled for levies added now. The order is not that of
  // Lines: here the fee comes last.
  EXPECT_EQ(StoredLevies(bill), "0.00/225.62 0.00/47.56 0.00/2.73") << "added after the roll";
}

// A parcel not on file takes the default class as it stands, not the class
// (and the certificate) of the parcel typed before it.
TEST_F(TaxBillNewTest, AParcelNotOnFileAfterAnIFTParcelIsBilledInFullUnderTheDefaultClass) {
  // Class 201 becomes an IFT class, while 401 gets no roll code and is made the default, so the
  // two parcels below differ in class and in how their levies are worked out.
  Commit("update CLASSES set TAXROLLCODE = 'IFT' where PROPERTYCLASS = '201'");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE) values ('401', 'Residential', 'R')");
  TSysOption().SetSystemOption("VNS.PARCEL.DEFAULT_NEW_CLASS", "401", "");
  NewBill("12-345-2");
  ASSERT_TRUE(Bill->GetIsIFTCFTClass()) << "the parcel on file is of an IFT class";
  Bill->BO_SetTaxableCurrent(50000);
  Bill->AddLevy(101);
  Bill->AddLevy(103);
  // 225.62 and 47.56 halve to 112.81 and 23.78, and the fee is one percent of their sum, 136.59,
  // so 1.37.
  EXPECT_EQ(Lines(), "CNTY=112.81 FEE=1.37 TWP=23.78") << "an IFT-N bill pays half";

  // Only the parcel changes here. The value of 50000 and the two levies stay, so the full amounts
  // below come from the change of class alone.
  Bill->GetNewInfo().SetParcelnbr("12-345-9");
  EXPECT_EQ(Bill->GetPropertyclass(), "401");
  EXPECT_FALSE(Bill->GetIsIFTCFTClass());
  EXPECT_EQ(Bill->TaxBillIFTCertType(), "");
  EXPECT_EQ(Lines(), "CNTY=225.62 FEE=2.73 TWP=47.56") << "the levies follow the class at once";
  Rules->CommitNew("New parcel", "m");
  EXPECT_EQ(Lookup("select PROPERTYCLASS from PARCELS where PARCELNBR = '12-345-9'"), "401");
  EXPECT_EQ(Lookup("select count(*) from PARCELIFTCFTS where PARCELNBR = '12-345-9'"), "0");
}

TEST_F(TaxBillNewTest, ANewBillForAParcelOnFileIsNotImported) {
  NewBill("12-345-2");
  Bill->BO_SetTaxableCurrent(50000);
  Bill->AddLevy(101);
  Rules->CommitNew("", "M");  // an import would refuse a parcel on file
  EXPECT_EQ(Lookup("select count(*) from TAXBILLS where PARCELNBR = '12-345-2'"), "1");
}

TEST_F(TaxBillNewTest, NewBillRefusals) {
  NewBill("12-345-9");
  TQVTaxBillNewInfo& info = Bill->GetNewInfo();
  // The refusal comes when the number is set, not at the commit.
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr("12-345-1"); }),
            "A tax bill already exists for parcel 12-345-1 in tax period W24.");
  // A number made of blanks counts as missing, while a blank inside a number makes it incomplete.
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr(" "); }), "A parcel number is required for the tax bill.");
  EXPECT_EQ(RefusalOf([&] { info.SetParcelnbr("12 345"); }), "Incomplete parcel number not allowed.");
  EXPECT_EQ(RefusalOf([&] { Bill->SetTaxPeriodWithoutValidate("  "); }), "A tax period must be specified.");
  EXPECT_EQ(RefusalOf([&] { Bill->GetSplitInfo(); }), "SplitInfo property only available in split mode");
}

TEST_F(TaxBillNewTest, APeriodChangeLoadsThatYearsValuesBeforeTheLevies) {
  Commit("insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S25', 'Summer 2025', 2025)");
  CopyControl(3, "010", "S25");
  Commit(
      "execute procedure TAX_IMPORT.WRITE_VALUE('12-345-2', 2024, date '2024-03-01', 1, 0, 60000, 60000, 50000, "
      "0, 0, 0)");
  Commit(
      "execute procedure TAX_IMPORT.WRITE_VALUE('12-345-2', 2025, date '2025-03-01', 1, 0, 80000, 80000, 70000, "
      "0, 0, 0)");
  NewBill("12-345-2");  // the newest valid period first
  EXPECT_EQ(Bill->GetTaxperiod(), "S25");
  EXPECT_EQ(Bill->GetTaxableCurrent(), 70000);
  Bill->AddLevy(101);
  EXPECT_EQ(Bill->Details().LineOfTaxID(101)->GetLevycurrent(), Money("315.86"));
  // The levy must be worked out from the 2024 values: 50000 gives 225.62, whereas the 70000 of
  // S25, if still in place, would leave it at 315.86.
  Bill->BO_SetTaxperiod("W24");
  EXPECT_EQ(Bill->GetTaxableCurrent(), 50000);
  EXPECT_EQ(Bill->GetAssessedCurrent(), 60000);
  EXPECT_EQ(Bill->Details().LineOfTaxID(101)->GetLevycurrent(), Money("225.62"));
}

TEST_F(TaxBillNewTest, AFailedNewBillCommitKeepsNewModeAndChangesNothing) {
  // The competing bill is inserted after this call, because SetParcelnbr refuses a parcel that
  // already has a bill in the period. The clash therefore comes up only in the commit.
  NewBill("12-345-9");
  Bill->BO_SetTaxableCurrent(50000);
  Bill->AddLevy(101);
  // Another clerk adds the parcel's bill meanwhile.
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DEFERREDYN, OWNERSORTNAME, TAXUNIT, ADMINFEEYN, "
      "PROPERTYCLASS, TAXABLE_CURRENT, TAXABLE_ORIGINAL, TAXABLE_SETTLEMENT, HOMESTEADPERCENT_CURRENT) values "
      "(50, '12-345-9', 'W24', 'N', '', '010', 'Y', '201', 1, 1, 1, 0)");
  // The parcel import must be undone along with the bill, as the count of 0 in PARCELS shows. The
  // rules stay in new mode, unlike after a failed split, which ends in view mode.
  EXPECT_NE(RefusalOf([&] { Rules->CommitNew("", "M"); }), "nothing raised");
  EXPECT_EQ(Rules->GetMode(), TQVTaxBillMode::tbmNew);
  EXPECT_EQ(Rules->GetEditReceiptCount(), 0);
  EXPECT_EQ(Lookup("select count(*) from PARCELS where PARCELNBR = '12-345-9'"), "0");
  EXPECT_EQ(ReceiptCount(), "0");
}

TEST_F(TaxBillNewTest, TheParcelsLocationIsCheckedBeforeItIsStored) {
  NewBill("12-345-9");
  TQVTaxBillNewInfo& info = Bill->GetNewInfo();
  // Drops the changes gathered during NewBill, so that the check below sees only those of the
  // three setters.
  Notified();
  info.SetTownship(" 3N ");
  info.SetRange("12W");
  info.SetSection("7");
  EXPECT_EQ(info.Township, "3N");
  EXPECT_EQ(info.Range, "12W");
  EXPECT_EQ(info.Section, "07") << "as the database writes it";
  EXPECT_NE(Notified() & UIChangeBit(tbuiNewParcel), 0);

  // A refused value leaves the one stored before it in place.
  EXPECT_EQ(RefusalOf([&] { info.SetTownship("3X"); }),
            "Town 3X must be a number of one or two digits followed by N or S.");
  EXPECT_EQ(RefusalOf([&] { info.SetSection("37"); }), "Section 37 must be a number from 1 to 36.");
  EXPECT_EQ(info.Township, "3N");
  EXPECT_EQ(info.Section, "07");
}

}  // namespace
