/*
 * Tests the list of tax units and villages and the holder that makes up its entries. The list is
 * filled from the database by period, from control rows already in memory, or from the parcels of
 * a village. Most loads replace the contents, but the one for a village appends. Entries are
 * compared in serialized form, N or Y for unit or village followed by the code, which checks
 * content and order at once.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/models/views/view_taxunitcontrol.h"
#include "foundation/services/model/custom_models.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/taxunits/vns_tax_unit_villages.h"

namespace {

class TaxUnitVillagesTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    // Code 000 is stored like the others so that the tests can show it being left out of the
    // lists.
    for (const char* unit : {"000", "010", "020"})
      Commit(std::string("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('") + unit + "', 'Unit " + unit + "')");
    // No village rows: the village half of VIEW_TAXUNITSVILLAGES cannot be read yet.
    Control("W24", "010");
    // Each period has a control row for just one unit, so loading within W24 and loading outside
    // it give different units.
    Control("S24", "020");
  }
  // Both arguments are quoted here, so callers pass bare codes. The row has no village code.
  void Control(const std::string& period, const std::string& unit) {
    Commit(
        "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEETAXID, SENDPAYMENTTO_1, "
        "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, CALCBILLSDATE, SETTLEMENTIMPORTDATE, "
        "SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, "
        "OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) values (0, '" +
        period + "', '" + unit +
        "', 1, '', '', '', '', current_date, current_timestamp, current_timestamp, '', '', '', '', '', '', '', "
        "current_date)");
  }
  static std::vector<std::string> Serialized(const TVNSTaxUnitVillages& list) {
    std::vector<std::string> items;
    for (int i = 0; i < list.Count(); ++i) items.push_back(list.GetVNSItem(i).GetSerialized());
    return items;
  }
  // GoogleTest builds a new fixture object for each test, so the list starts out empty every time.
  TVNSTaxUnitVillages List;
};

TEST_F(TaxUnitVillagesTest, LoadsByKindAndPeriodAndNeverListCode000) {
  using Items = std::vector<std::string>;
  struct Case {
    const char* period;
    bool within, units, villages;
    Items expected;
  };
  // Without a period, "within" finds nothing and "not within" finds every unit except 000. In the
  // last case % acts as a wildcard: %24 covers W24 and S24, which have rows for 010 and 020, so no
  // unit is left outside.
  const Case cases[] = {
      {"", false, true, true, Items{"N010", "N020"}},
      {"", false, true, false, Items{"N010", "N020"}},
      {"", false, false, true, Items{}},
      {"", false, false, false, Items{}},
      {"", true, true, true, Items{}},
      {"W24", true, true, true, Items{"N010"}},
      {"W24", false, true, true, Items{"N020"}},
      {"%24", false, true, true, Items{}},
  };
  for (const Case& c : cases) {
    // The same list is reused for all cases, so each load must clear what the previous one left.
    List.LoadAllByTaxPeriod(c.period, c.within, c.units, c.villages);
    EXPECT_EQ(Serialized(List), c.expected) << "'" << c.period << "' " << c.within << c.units << c.villages;
  }
  List.LoadAllExceptTaxPeriod("", true, true);
  EXPECT_EQ(List.GetVNSItem(0).UIDescription, "010 - Unit 010");
  // The list holds 010 and 020 at positions 0 and 1, so 2 is the first position past the end.
  EXPECT_THROW(List.GetVNSItem(2), std::out_of_range);
}

TEST_F(TaxUnitVillagesTest, ControlRowsListEachUnitOnceWithItsDescription) {
  // These rows are made in memory and given only a unit code, so the descriptions expected below
  // have to be looked up. The cast is valid because the factory makes exactly this row type.
  TCustomModels rows([] { return std::make_unique<TCustomViewTaxunitcontrol>(); });
  for (const char* unit : {"010", "010", "020"}) static_cast<TCustomViewTaxunitcontrol*>(rows.Add())->SetTaxunit(unit);
  List.LoadFromTUCs(rows);
  EXPECT_EQ(Serialized(List), (std::vector<std::string>{"N010", "N020"}));
  EXPECT_EQ(List.GetVNSItem(1).UIDescription, "020 - Unit 020");
  // The second argument tells whether the code is a unit; 010 is in the list as a unit and is not
  // found as a village.
  EXPECT_EQ(List.IndexOf("010", true), 0);
  EXPECT_EQ(List.IndexOf("010", false), -1);

  List.LoadByTaxPeriod("S24", false);
  EXPECT_EQ(Serialized(List), std::vector<std::string>{"N020"});
}

TEST_F(TaxUnitVillagesTest, TheUnitsOfAVillagesParcelsAreAppendedOnceEach) {
  Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('V01', 'Village')");
  // Village V01 has two parcels in unit 020 and one in 010. The last parcel has no village and
  // must not bring in unit 000.
  const struct {
    const char* parcel;
    const char* unit;
    const char* village;
  } parcels[] = {{"12-1", "020", "V01"}, {"12-2", "010", "V01"}, {"12-3", "020", "V01"}, {"12-4", "000", ""}};
  // Gives each parcel its own UNIQUEID.
  int uniqueId = 1;
  for (const auto& p : parcels)
    Commit(std::string("insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, "
                       "PREVIOUSCLASS, TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, "
                       "SWAMPCODE, PURCHASEDATE, OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, "
                       "SWAMPEXEMPTION, TRANSFERDATEFORCAPPED, UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, "
                       "CREATEDATE) values ('") +
           p.parcel + "', '', '', '', '', '201', '', '" + p.unit + "', '" + p.village +
           "', '', '', '', date '2000-01-01', '', date '2000-01-01', 'OWNER', '', 0, date '2000-01-01', 0, "
           "date '2000-01-01', " +
           std::to_string(uniqueId++) +
           ", '', date '2000-01-01', 'OWNER', '', "
           "date '2000-01-01')");
  List.LoadByTaxPeriod("S24", false);
  List.LoadUnitsForVillage("V01");
  // The first N020 comes from S24, and the village adds 010 and 020 once each. Repeats are dropped
  // among the village's parcels, but not against entries already in the list.
  EXPECT_EQ(Serialized(List), (std::vector<std::string>{"N020", "N010", "N020"})) << "appended, not cleared";
  EXPECT_EQ(List.GetVNSItem(1).UIDescription, "010 - Unit 010");
  List.LoadUnitsForVillage("V99");
  EXPECT_EQ(List.Count(), 3) << "a village without parcels adds nothing";
}

// A holder keeps one code and moves it between unit and village, so 010 becomes Y010 and then unit
// 010 again. The event fires once for each real change and not when the kind stays the same.
TEST(TaxUnitVillage, TurningIntoAVillageKeepsTheCodeAndTellsOnce) {
  TVNSTaxUnitVillage holder("010", "");
  int changes = 0;
  holder.OnChange = [&changes](TVNSTaxUnitVillage&) { ++changes; };
  holder.SetIsVillage(false);
  EXPECT_EQ(changes, 0) << "no change, no event";
  holder.SetIsVillage(true);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(holder.GetSerialized(), "Y010");
  EXPECT_EQ(holder.GetColumnName(), "villagecode");
  holder.SetIsVillage(false);
  EXPECT_EQ(holder.GetTaxunit(), "010");
  EXPECT_EQ(changes, 2);
}

}  // namespace
