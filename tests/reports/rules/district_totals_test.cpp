#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "ground/db/transaction.h"
#include "reports/rules/parcels/jx_rpt_district_exec.h"
#include "reports/rules/parcels/renaissance_zone_share.h"
#include "support/reports/rules/parcel_report_fixture.h"
#include "support/reports/rules/parcel_rows.h"

namespace {

class DistrictTotalsTest : public ParcelReportTest {
 protected:
  void SetUp() override {
    ParcelReportTest::SetUp();
    for (const std::string& statement : RenaissanceZoneFixtureSql()) Commit(statement);
  }

  // The totals of 2024 (certified unless told) as "UIDescription" ->
  // "parcels/taxable/assessed/non-zone taxable".
  std::map<std::string, std::string> Totals(TJXRptDistrictExec& calculator, int year = 2024,
                                            const char* getMbor = "Y") {
    TJXRptDistrictExecParams params;
    params.Filter_TaxYear = year;
    params.Filter_GetMbor = getMbor;
    calculator.Execute(params);
    EXPECT_EQ(params.GetNames_In, "N");
    return Lines(calculator);
  }

  static std::map<std::string, std::string> Lines(TJXRptDistrictExec& calculator) {
    std::map<std::string, std::string> lines;
    for (const auto& item : calculator.Items)
      lines[item->UIDescription] = std::to_string(item->ParcelCount) + "/" + std::to_string(item->Taxable) + "/" +
                                   std::to_string(item->Assessed) + "/" + std::to_string(item->NonRenZoneTV);
    return lines;
  }

  // The result table's rows as "section:key" in the order readers see them.
  static std::string ResultKeys(report::Table& results) {
    std::string keys;
    for (results.first(); !results.eof(); results.next())
      keys += std::to_string(results.current("Section").AsInteger()) + ":" + results.current("TallyFor").AsText() + ",";
    return keys;
  }

  std::unique_ptr<TJXRptDistrictExec> Calculator() {
    Transaction = std::make_unique<db::Transaction>(Db());
    Transaction->Start();
    return std::make_unique<TJXRptDistrictExec>(Db(), *Transaction);
  }

  std::unique_ptr<db::Transaction> Transaction;
};

// Each section totals the parcels of its key: an empty village adds nothing,
// a district that may carry a multiplier adds a line keyed by the code and
// the multiplier (shortest form, empty caption), the zone exempts 75 % of
// 12-345-3's taxable value in 2024.
TEST_F(DistrictTotalsTest, EachSectionTotalsTheParcelsOfItsKeys) {
  auto calculator = Calculator();
  const std::map<std::string, std::string> expected = {
      {"Unit: 010", "4/256434/305000/218934"},
      {"Unit: 020", "2/30001/35000/30001"},
      {"Village: V01", "2/90000/105000/52500"},
      {"School: 33010", "3/186435/225000/186435"},
      {"School: 33020", "3/100000/115000/62500"},
      {"Class: 201", "2/166434/200000/166434"},
      {"Class: 251", "1/10000/10000/10000"},
      {"Class: 401", "2/90000/105000/52500"},
      {"Class: 402", "1/20001/25000/20001"},
      {"ParcelType: Personal", "1/10000/10000/10000"},
      {"ParcelType: Real", "4/256434/305000/218934"},
      {"ParcelType: Retired", "1/20001/25000/20001"},
      {"Districts: 01", "3/186435/225000/186435"},
      {" 01 x 1", "3/186435/225000/186435"},
      {"Districts: 02", "2/133217/160000/95717"},
      {" 02 x 1.5", "1/83217/100000/83217"},
      {" 02 x 2", "1/50000/60000/12500"},
      {"TIFA: T1", "2/123217/145000/123217"},
      {"Ren Zone: RZ1", "1/50000/60000/12500"},
  };
  EXPECT_EQ(Totals(*calculator), expected);
  EXPECT_EQ(calculator->GetItems(calculator->GetItemCount()), nullptr);
  ASSERT_NE(calculator->FindItem("02 x 1.5", 7), nullptr);
  EXPECT_EQ(calculator->FindItem("02 x 1.5", 7)->Description, "");
  EXPECT_EQ(calculator->FindItem("010", 2), nullptr);
  // Readers see the rows by section, then key.
  EXPECT_EQ(ResultKeys(calculator->Results),
            "1:010,1:020,2:V01,3:33010,3:33020,5:201,5:251,5:401,5:402,6:Personal,6:Real,6:Retired,"
            "7:01,7:01 x 1,7:02,7:02 x 1.5,7:02 x 2,9:T1,10:RZ1,");
  // The final values: 12-345-3's taxable is 52,000.
  EXPECT_EQ(Totals(*calculator, 2024, "N").at("Unit: 010"), "4/258434/305000/219434");

  // An active exemption of another method is no zone: it cuts no value and adds no zone line.
  for (const std::string& statement : NonZoneExemptionFixtureSql()) Commit(statement);
  Commit("update PARCELLEVYXS set LEVYXVAR = 2030 where LEVYXCODE = 'XN1'");
  Transaction->Commit();
  Transaction->Start();
  EXPECT_EQ(Totals(*calculator), expected);
  for (const auto& [line, total] : Totals(*calculator, 0)) EXPECT_EQ(line.find("XN1"), std::string::npos) << line;
}

// The exempt share over the exemption's last years, and the exemption
// counted only in the years it covers; tax year 0 counts every exemption
// and reduces nothing.
TEST_F(DistrictTotalsTest, TheZoneShareFollowsTheExemptionsLastYears) {
  struct Case {
    int year;
    int percent;
  } shares[] = {{2023, 100}, {2024, 75}, {2025, 50}, {2026, 25}};
  for (const Case& c : shares) EXPECT_EQ(RenZoneExemptPercent(c.year, 2026), c.percent) << c.year;

  Commit("update PARCELVALUES set TAXABLE = 10001 where PARCELNBR = '12-345-3'");
  auto calculator = Calculator();
  struct Final {
    int finalYear;
    const char* zone;  // RZ1's line, or "" when the exemption is not counted
  } finals[] = {{2027, "1/10001/60000/0"},
                {2026, "1/10001/60000/2501"},
                {2025, "1/10001/60000/5001"},
                {2024, "1/10001/60000/7501"},
                {2023, ""}};
  for (const Final& c : finals) {
    Commit("update PARCELLEVYXS set LEVYXVAR = " + std::to_string(c.finalYear));
    Transaction->Commit();
    Transaction->Start();
    const auto lines = Totals(*calculator);
    const auto zone = lines.find("Ren Zone: RZ1");
    EXPECT_EQ(zone == lines.end() ? "" : zone->second, c.zone) << c.finalYear;
  }
  // Tax year 0: the last year of values, the exemption counted, nothing exempt.
  const auto lines = Totals(*calculator, 0);
  EXPECT_EQ(lines.at("Ren Zone: RZ1"), "1/10001/60000/10001");
  EXPECT_EQ(lines.at("Unit: 010"), "4/216435/305000/216435");
}

// Cancel after the third row: three rows counted, the result table keeps
// the previous run; a parcel number with a quote is read like any other.
TEST_F(DistrictTotalsTest, CancelKeepsThePreviousResultsAndQuotesAreData) {
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('30-O''NEIL', '01', '02N',"
      " '03W', '', '201', '201', '020', '', '', '', '', '1899-12-30', '', '1899-12-30', 'QUOTE OWNER', 'MILL RD',"
      " 0, '1899-12-30', 0, '1899-12-30', 900, '', '1899-12-30', '', '', '2000-01-01')");
  Commit(
      "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
      " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,"
      " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
      " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('30-O''NEIL', '2024-03-01', 1, 700, 800, 800,"
      " 700, 0, 0, '2024-03-01', 'CLERK', 0, '', 2024, '201', '33010', '33010', '', 0, 'Y', 0, '1899-12-30',"
      " '1899-12-30', 0, '')");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('30-O''NEIL', '02', 1.5)");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('30-O''NEIL', 'T1', 0)");
  auto calculator = Calculator();
  auto lines = Totals(*calculator);
  EXPECT_EQ(lines.at("Unit: 020"), "3/30701/35800/30701");
  EXPECT_EQ(lines.at("TIFA: T1"), "3/123917/145800/123917");
  EXPECT_EQ(lines.at(" 02 x 1.5"), "2/83917/100800/83917");
  const std::string before = ResultKeys(calculator->Results);

  int steps = 0;
  int counted = 0;
  calculator->OnStep = [&](TJXRptDistrictExec&, int row, bool& cancel, int recordCount) {
    ++steps;
    counted = recordCount;
    if (row == 3) cancel = true;
  };
  TJXRptDistrictExecParams params;
  params.Filter_TaxYear = 2024;
  params.Filter_TaxUnit_List = "010";
  calculator->Execute(params);
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(counted, 4);
  ASSERT_NE(calculator->FindItem("010", 1), nullptr);
  EXPECT_EQ(calculator->FindItem("010", 1)->ParcelCount, 3);
  EXPECT_EQ(ResultKeys(calculator->Results), before);
}

}  // namespace
