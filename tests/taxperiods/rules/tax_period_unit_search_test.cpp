/*
 * Checks the search over tax period units: the condition text built from season, year and unit,
 * the keyset condition that continues a page, the pages themselves, and the rules object wrapped
 * around the current row. Filter fills Models with the first page, NextPage goes on from a given
 * row, and the view service hands out business rules for the row it stands on. Unit names come
 * through a cache that ResetOwned empties. The database tests share the base fixture's W23 rows
 * and the V23 village row added in SetUp.
 */
#include <gtest/gtest.h>

#include <string>

#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/model/custom_models.h"
#include "ground/values/string_list.h"
#include "support/taxperiods/rules/tax_period_fixture.h"
#include "taxperiods/rules/tax_period_unit.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"
#include "taxperiods/rules/tax_period_unit_search.h"
#include "taxrules/rules/taxunits/vns_tax_unit_village.h"

namespace {

TEST(TaxRollSetUpFilter, SeasonYearAndUnitConditions) {
  const TVNSTaxUnitVillage village("", "121");
  const TVNSTaxUnitVillage unit("010", "");
  const TVNSTaxUnitVillage quoted("0'1", "");
  struct Case {
    const char* season;
    const char* year;
    const TVNSTaxUnitVillage* holder;
    const char* where;
  };
  // Season and year together are compared with the whole period, so W and 24 give 'W24'. One of
  // them alone is compared with its part of TaxPeriod, the season at position 1 and the year from
  // position 2. With neither, 1=1 remains, which lets further conditions be joined with "and". A
  // quote in a unit code is doubled.
  const Case cases[] = {
      {"W", "24", nullptr, "1=1 and TaxPeriod = 'W24'"},
      {"", "24", nullptr, "1=1 and SubStr255(TaxPeriod, 2, 3) = '24'"},
      {"W", "", nullptr, "1=1 and SubStr255(TaxPeriod, 1, 1) = 'W'"},
      {"", "", nullptr, "1=1"},
      {"V", "24", &village, "1=1 and TaxPeriod = 'V24' and villagecode = '121'"},
      {"", "", &unit, "1=1 and taxunit = '010'"},
      {"", "", &quoted, "1=1 and taxunit = '0''1'"},
  };
  for (const Case& c : cases) EXPECT_EQ(TaxRollSetUpFilter(c.season, c.year, c.holder), c.where) << c.where;
}

class TaxPeriodUnitSearchTest : public TaxPeriodFixture {
 protected:
  void SetUp() override {
    TaxPeriodFixture::SetUp();
    Commit("insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION) values ('V23', 2023, 'Village 2023')");
    // With W23 for units 010 and 020 this makes three control rows, the number the paging test
    // counts on.
    AddControlRow("V23", "121", "'1899-12-30'", "VILLAGECODE");
  }
};

TEST_F(TaxPeriodUnitSearchTest, KeysetWhereComparesDescendingYearsBackwardsAndTheRestForwards) {
  TVNSTaxPeriodUnitSearch search(Store());
  TTaxPeriodUnit row;
  row.SetTaxyear(2023);
  row.SetTaxperiod("W23");
  row.SetUnitvillagecode("010");
  search.BaseFilter = "1=1";
  // The descending year continues with smaller values, the ascending columns with greater ones. A
  // later column counts only while the earlier ones are equal, so after 2023, W23, 010 comes W23
  // with 020 and then any period above W23.
  const std::string order =
      "(taxyear < 2023  or ((taxyear = 2023) and (TaxPeriod > 'W23'  or ((TaxPeriod = 'W23') and "
      "(Unitvillagecode > '010' )))))";
  // The column spelling follows the order list (taxyear, TaxPeriod), not the key list passed
  // beside it.
  const std::string same = "taxyear=2023 and TaxPeriod='W23' and Unitvillagecode='010'";
  EXPECT_EQ(search.ComputeWhereClause(false, row, "Taxyear,Taxperiod,Unitvillagecode",
                                      "taxyear desc,TaxPeriod,Unitvillagecode"),
            "( (" + same + " and (%s)) or (" + order + ")) and (1=1 and ((" + same + ") or " + order + "))");
}

TEST_F(TaxPeriodUnitSearchTest, PagesHoldTaxPeriodUnitsAndTheServiceWrapsTheCurrentOne) {
  TVNSTaxPeriodUnitSearch search(Store());
  // Two rows a page split the three rows. All are of 2023, so the period decides: V23 121 and W23
  // 010 come first, W23 020 is left for the second page.
  search.RecordsPerPage = 2;
  const std::string order = "taxyear desc,TaxPeriod,Unitvillagecode";
  search.Filter("", order);
  ASSERT_NE(search.Models, nullptr);
  ASSERT_EQ(search.Models->Count(), 2);
  TTaxPeriodUnit* first = TViewTaxPeriodUnits::GetItem(*search.Models, 0);
  EXPECT_EQ(first->GetTaxperiod() + first->GetUnitvillagecode(), "V23121");
  EXPECT_EQ(first->GetVillageCodeandName(), Text("select UIDESCRIPTION from VIEW_VILLAGES where VILLAGECODE = '121'"));
  // Copied before NextPage, after which Models holds the next page.
  const std::string lastKey = TViewTaxPeriodUnits::GetItem(*search.Models, 1)->GetUnitvillagecode();
  // The last row of the page is the key from which the next page continues, so it is not repeated
  // there.
  search.NextPage(*search.Models->GetItem(1), "Taxyear,Taxperiod,Unitvillagecode", order);
  ASSERT_EQ(search.Models->Count(), 1);
  EXPECT_EQ(lastKey + "," + TViewTaxPeriodUnits::GetItem(*search.Models, 0)->GetUnitvillagecode(), "010,020");

  search.Filter("TaxPeriod = 'W23'", order);
  TVNSTaxPeriodUnitViewService service(search);
  service.First();
  TTaxPeriodUnitBusinessRules* rules = service.GetTaxPeriodUnitBusinessRules();
  ASSERT_NE(rules, nullptr);
  TTaxPeriodUnit* unit = rules->GetTaxPeriodUnit();
  EXPECT_EQ(unit->GetTaxUnitandName(), Text("select UIDESCRIPTION from VIEW_TAXUNITS where TAXUNIT = '010'"));
  EXPECT_EQ(unit->GetInterestRateStr() + " " + unit->GetPenaltyRateStr() + " " + unit->GetAdminFeeRateStr(),
            "1.000 3.000 1.000");
  EXPECT_EQ(unit->GetTaxRollDateStr() + " " + unit->GetSettlementDateStr(), "12/01/2023 03/01/2024");
  EXPECT_TRUE(unit->GetInterestonadminfee());
  EXPECT_FALSE(unit->GetPenaltyonadminfee());
  EXPECT_EQ(unit->GetMessages()->Values("HEADING1"), "Alden Township");
  // Both ids are output parameters. They start at 0 so that the -1 for a type without a message is
  // seen to be written by the call.
  int32_t messageID = 0, unitMessageID = 0;
  unit->GetIDsforMessage("SHORT", messageID, unitMessageID);
  EXPECT_EQ(messageID, -1);
  EXPECT_EQ(unitMessageID, -1);
  unit->GetIDsforMessage("WGPriorYR", messageID, unitMessageID);
  EXPECT_GT(messageID, 0);
  EXPECT_EQ(std::to_string(unitMessageID),
            Text("select u.RECORDID from TAXUNITMESSAGES u join TAXBILLMESSAGES m on m.MESSAGEID = u.MESSAGEID "
                 "where u.TAXUNIT = '010' and m.MESSAGETYPE = 'WGPriorYR'"));
  EXPECT_EQ(rules->GetBillsYN(), "N");
}

TEST_F(TaxPeriodUnitSearchTest, NameCacheKeepsTheLastCodeUntilReset) {
  TTaxPeriodUnit row;
  row.SetTaxunit("040");
  const std::string cedar = row.GetTaxUnitandName();
  EXPECT_NE(cedar.find("Cedar"), std::string::npos) << cedar;
  // The name changes in the table only; the row object still gets the old one until the cache is
  // reset.
  Commit("update TAXUNITS set UNITNAME = 'Renamed' where TAXUNIT = '040'");
  EXPECT_EQ(row.GetTaxUnitandName(), cedar) << "the same code is answered from the cache";
  TTaxPeriodUnitBusinessRules::ResetOwned();
  EXPECT_NE(row.GetTaxUnitandName().find("Renamed"), std::string::npos);
  row.SetTaxunit("099");
  EXPECT_EQ(row.GetTaxUnitandName(), "099") << "an unknown code shows as itself";
}

TEST_F(TaxPeriodUnitSearchTest, AccountsAreSavedAsTyped) {
  TVNSTaxPeriodUnitSearch search(Store());
  search.Filter("TaxPeriod = 'W23' and TaxUnit = '020'", "TaxPeriod");
  ASSERT_EQ(search.Models->Count(), 1);
  TTaxPeriodUnit* unit = TViewTaxPeriodUnits::GetItem(*search.Models, 0);
  unit->SetAdmintaxaccountnbr("101-000-123.45");
  unit->SetCashdebitaccountnbr("O'Neil's cash");
  {
    // The block ends the work before the table is read back, so the query sees what Apply has
    // stored.
    TProcedureWork work(Store());
    unit->SaveTUCAccounts();
    work.Apply();
  }
  EXPECT_EQ(Text("select ADMINTAXACCOUNTNBR || '|' || CASHDEBITACCOUNTNBR from TAXUNITCONTROL where TAXPERIOD = "
                 "'W23' and TAXUNIT = '020'"),
            "101-000-123.45|O'Neil's cash");
}

}  // namespace
