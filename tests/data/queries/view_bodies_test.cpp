/*
 * Checks what the database's views and stored columns work out from the tables beneath them:
 * amounts due, bill totals, the year key of a bill, and joined descriptions. The tests change
 * table rows through Exec and read the result through the storage's finders, so the calculation
 * under test is the one made in the database. The bill tests share one bill, built and partly paid
 * in SetUp.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "data/models/all_prefixed_table_rows.h"
#include "data/models/all_view_rows.h"
#include "query_test_fixture.h"
#include "support/schema/tax_bill_builder.h"

namespace {

// The worked-example bill (W24: CNTY, DRAIN, SCHOP, TWP and the fee line),
// with the 500.00 part payment of 2025-02-20 written straight into its lines.
class ViewBodiesTest : public QueryFindersTest {
 protected:
  void SetUp() override {
    QueryFindersTest::SetUp();
    BuildTaxBills(Db(), 1);
    // The fixture's maps hold amounts as text, which goes into the statement unquoted as a number.
    // The tax code picks the line through TAXES, because the detail lines refer to a tax by its
    // id.
    for (const auto& [code, paid] : Paid)
      Exec({"update TAXBILLDETAILS d set PAID_CURRENT = " + paid + ", PAID_SETTLEMENT = " + paid +
            " where exists (select 1 from TAXES t where t.TAXID = d.TAXID and t.UITAXCODE = '" + code + "')"});
  }
  // Keyed by UITAXCODE. These amounts add up to 485.58, the difference between the bill's levy and
  // the amount due that is checked below.
  const std::map<std::string, std::string> Paid{
      {"FEE", "4.65"}, {"CNTY", "129.13"}, {"DRAIN", "15.48"}, {"SCHOP", "309.09"}, {"TWP", "27.23"}};
  // Adds up to 1411.95, the bill's total levy. Both maps need the same codes, since each line is
  // looked up in both.
  const std::map<std::string, std::string> Levy{
      {"FEE", "13.53"}, {"CNTY", "375.50"}, {"DRAIN", "45.00"}, {"SCHOP", "898.76"}, {"TWP", "79.16"}};
};

Currency Money(const std::string& text) {
  return Currency::Parse(text);
}

TEST_F(ViewBodiesTest, LineColumnsDeriveFromLevyAndPaid) {
  TViewTaxesDetail* lines = storage->TViewTaxesDetail_ByCreateSQL("from VIEW_TAXES_DETAIL order by UITAXCODE");
  // Must stop here on a wrong number, as the loop alone would not notice a missing line.
  ASSERT_EQ(lines->Count(), 5);
  for (int i = 0; i < lines->Count(); ++i) {
    const TCustomViewTaxesDetail& line = *lines->GetItem(i);
    const std::string code = line.GetUitaxcode();
    SCOPED_TRACE(code);
    const Currency levy = Money(Levy.at(code));
    const Currency paid = Money(Paid.at(code));
    EXPECT_EQ(line.GetLevycurrent(), levy);
    // For CNTY this is 375.50 - 129.13 = 246.37. The settlement figure is the same because SetUp
    // writes the same payment to both columns.
    EXPECT_EQ(line.GetDueCurrent(), levy - paid);
    EXPECT_EQ(line.GetDueSettlement(), levy - paid);
    EXPECT_EQ(line.GetPaidPostsettlement(), Currency());
    EXPECT_EQ(line.GetAdjustTotal(), Currency());
    // The fee counts towards the levy but is no base tax, so its line shows zero here.
    EXPECT_EQ(line.GetBasetaxCurrent(), code == "FEE" ? Currency() : levy);
  }
  // Other screens filter the lines by their original period.
  Exec({"update TAXBILLDETAILS set ORIGPERIOD = 'S24' where LEVY_CURRENT = 45"});
  // The update chose its line by a levy of 45, which DRAIN alone has, so exactly one line moves to
  // S24.
  TViewTaxesDetail* moved = storage->TViewTaxesDetail_ByCreateSQL("from VIEW_TAXES_DETAIL where origperiod = 'S24'");
  ASSERT_EQ(moved->Count(), 1);
  EXPECT_EQ(moved->GetItem(0)->GetUitaxcode(), "DRAIN");
}

TEST_F(ViewBodiesTest, BillTotalsAndOwnerFollowTheirTables) {
  TCustomQvTaxbillParcelOwner* bill = storage->TQvTaxbillParcelOwners_ByCreateFirstPage(1, "", "")->GetItem(0);
  EXPECT_EQ(bill->GetLevyCurrent(), Money("1411.95"));
  // 1411.95 levied less 485.58 paid leaves 926.37.
  EXPECT_EQ(bill->GetDueCurrent(), Money("926.37"));
  EXPECT_EQ(bill->GetAdminfeeCurrent(), Money("13.53"));
  EXPECT_EQ(bill->GetState(), 0) << "part paid: money due";
  EXPECT_EQ(bill->GetTaxyeardsc(), 0);  // no period row yet
  // Copied as text before the pointer is set to a newly read row further down.
  const std::string parcel = bill->GetParcelnbr();
  Exec({"update PARCELS set OWNERSORTNAME = 'NEW OWNER' where PARCELNBR = '" + parcel + "'",
        "update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT"});
  // Read again after the update, so the checks below see the new owner and the full payment.
  bill = storage->TQvTaxbillParcelOwners_ByCreateFirstPage(1, "", "")->GetItem(0);
  EXPECT_EQ(bill->GetBillparcelowner(), "NEW OWNER");
  EXPECT_EQ(bill->GetDueCurrent(), Currency());
  EXPECT_EQ(bill->GetState(), 1) << "paid in full";
  EXPECT_EQ(storage->TQvParcels_ByPK(parcel)->GetOwnersortname(), "NEW OWNER");

  TCustomViewTaxbill* viewBill = storage->TViewTaxbills_ByPK(bill->GetTaxbillid());
  ASSERT_NE(viewBill, nullptr);
  EXPECT_EQ(viewBill->GetNonhomesteadCurrent(), Money("49930.2"));
  // The count goes through another view than the page above and has to find the same single bill.
  EXPECT_EQ(storage->TViewTaxbills_Count("PARCELNBR = '" + parcel + "'", false), 1);
}

// Bills page by the year of their period descending, kept on the bill:
// -((year - 1900) * 128 + the period's season letter), so that the year's
// periods fall in the range a search by year reads. It follows every change
// of the bill's period row and of the bill's period; no period, no value.
TEST_F(ViewBodiesTest, BillYearFollowsItsPeriod) {
  // The steps build on each other and must keep this order. Adding S23 changes nothing while the
  // bill is still on W24. Renaming S23 to S22 leaves the bill's period without a row, hence 0, and
  // renaming it back with the year 2022 brings a value again.
  const struct {
    std::string change;
    int year;
    char season;
  } steps[] = {
      {"insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024)", 2024, 'W'},
      {"update TAXPERIODS set TAXYEAR = 2025 where TAXPERIOD = 'W24'", 2025, 'W'},
      {"insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('S23', 'Summer 2023', 2023)", 2025, 'W'},
      {"update TAXBILLS set TAXPERIOD = 'S23'", 2023, 'S'},
      {"update TAXPERIODS set TAXPERIOD = 'S22' where TAXPERIOD = 'S23'", 0, 0},
      {"update TAXPERIODS set TAXPERIOD = 'S23', TAXYEAR = 2022 where TAXPERIOD = 'S22'", 2022, 'S'},
      {"delete from TAXPERIODS where TAXPERIOD = 'S23'", 0, 0},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.change);
    Exec({step.change});
    // For 2024 and W, whose character code is 87, this is -(124 * 128 + 87) = -15959. A letter's
    // code is below 128, so it cannot reach into the next year's range. A step with year 0 stands
    // for a bill without a period row.
    const int expected = step.year == 0 ? 0 : -((step.year - 1900) * 128 + step.season);
    EXPECT_EQ(storage->TQvTaxbillParcelOwners_ByCreateFirstPage(1, "", "")->GetItem(0)->GetTaxyeardsc(), expected);
  }
}

TEST_F(ViewBodiesTest, DescriptionsForListsJoinCodeAndText) {
  // The longest description fills the 31 characters exactly.
  Exec({"insert into CLASSES (PROPERTYCLASS, CLASSDESC) values ('401', 'RESIDENTIAL IMPROVED SITE')"});
  TCustomViewClasse* residential = storage->TViewClasses_ByPK("401");
  ASSERT_NE(residential, nullptr);
  // The code, the separator and the text take 3 + 3 + 25 = 31 characters, so nothing may be cut
  // off.
  EXPECT_EQ(residential->GetUidescription(), "401 - RESIDENTIAL IMPROVED SITE");
  std::map<std::string, std::string> methods;
  TViewTaxcalcmethods* all = storage->TViewTaxcalcmethods_ByCreateAll();
  for (int i = 0; i < all->Count(); ++i)
    methods[all->GetItem(i)->GetCalculationmethod()] = all->GetItem(i)->GetUidescription();
  // The map keeps one entry per code, so this counts distinct methods. It also comes before the
  // lookups with [], which would add an entry for a missing code.
  EXPECT_EQ(methods.size(), 8u);
  EXPECT_EQ(methods["A"], "A - Administration fee");
  EXPECT_EQ(methods["H"], "H - Millage on non-homestead value");
}

TEST_F(ViewBodiesTest, AUnitOrVillageRowIsKnownByItsOwnCode) {
  Exec({"insert into TAXUNITS (TAXUNIT, UNITNAME) values ('T01', 'BATH TOWNSHIP')",
        "insert into VILLAGES (VILLAGECODE, VILLAGENAME, TAXUNIT) values ('V01', 'BATH VILLAGE', 'T01')"});
  // Keyed by the shown code. The filter on T01 finds the unit's own row and that of its village,
  // which belongs to T01 but is listed under V01.
  std::map<std::string, std::string> described;
  TViewTaxunitsvillages* all =
      storage->TViewTaxunitsvillages_ByCreateSQL("from view_taxunitsvillages where taxunit = 'T01'");
  for (int i = 0; i < all->Count(); ++i)
    described[all->GetItem(i)->GetUnitvillagecode()] = all->GetItem(i)->GetUidescription();
  EXPECT_EQ(described,
            (std::map<std::string, std::string>{{"T01", "T01 - BATH TOWNSHIP"}, {"V01", "V01 - BATH VILLAGE"}}));

  // Record 1 starts with unit U1 and no village; the update below turns it to the unit and village
  // created above.
  AddPeriodUnits(1, 1);
  Exec({"update TAXUNITCONTROL set TAXUNIT = 'T01', VILLAGECODE = 'V01' where RECORDID = 1"});
  // A village code takes precedence over the unit code. Once it is emptied, the same record shows
  // T01.
  EXPECT_EQ(storage->TViewTaxunitcontrol_ByPK(1)->GetUnitvillagecode(), "V01");
  EXPECT_EQ(storage->TViewTaxperiodsUnits_ByPK(1)->GetUnitvillagecode(), "V01");
  Exec({"update TAXUNITCONTROL set VILLAGECODE = '' where RECORDID = 1"});
  EXPECT_EQ(storage->TViewTaxperiodsUnits_ByPK(1)->GetUnitvillagecode(), "T01");
}

}  // namespace
