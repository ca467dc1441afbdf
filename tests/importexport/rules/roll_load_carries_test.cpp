#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "county_import_fixture.h"

namespace {

// A format's delivery: its import type, its fixture folder and what the
// wizard sets for it.
struct TRollFormat {
  const char* Name;
  int ImportType;
  const char* Folder;
  std::function<void(TVNSCustomImportBills&)> Configure;
};

// Each roll format's files loaded as the county loads them (find, parse,
// validate, import): what the staged rows carry of the prior class, the
// homestead (PRE) and transfer dates and the property address is what the
// parcel and its value row hold afterwards, row by row.
class RollLoadCarriesTest : public CountyImportTest {
 protected:
  void Deliver(const std::string& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(Fixtures(folder)))
      if (entry.path().extension() != ".zip")
        std::filesystem::copy_file(entry.path(), Source + entry.path().filename().string());
  }
  // Per parcel: prior class, homestead date, transfer date and the sort
  // address of the staged property address ("-" for none).
  std::string StagedRows(int batch) {
    return Value(
        "select list(R, ',') from (select S.PARCELNBR || '|' || coalesce(nullif(trim(S.PRIORCLASS), ''), '-') || '|' "
        "|| "
        "coalesce(TAX_IMPORT_ROLL.GIVEN_DATE(S.HOMESTEADDATE), '-') || '|' || "
        "coalesce(TAX_IMPORT_ROLL.GIVEN_DATE(S.TRANSFERDATE), '-') || '|' || "
        "coalesce(nullif((select first 1 PROPERTY_SORT_ADDRESS(C.STREETNUMBER, C.STREETDIRECTION, C.STREETNAME, "
        "C.FRACTIONAL, C.STREETTYPE, C.QUADRANT, C.SUITEUNIT) from IMP_CONTACT C where C.BATCHID = S.BATCHID "
        "and C.PARCELNBR = S.PARCELNBR and C.CATEGORY = 'ADDR'), ''), '-') R "
        "from IMP_TSUM S where S.BATCHID = " +
        std::to_string(batch) + " order by S.PARCELNBR)");
  }
  // Drops the last line of a delivered file.
  // The last line's levy becomes the other special assessment, DRAINX.
  void OtherLevyOnLastLine(const std::string& name) {
    std::ifstream in(Source + name, std::ios::binary);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line.substr(0, line.find('\r')));
    in.close();
    lines.back().replace(24, 10, "DRAINX    ");
    CountyImportTest::Deliver(name, lines);
  }
  // The same of the loaded parcels; the value row's dates must be the parcel's.
  std::string LoadedRows() {
    return Value(
        "select list(R, ',') from (select P.PARCELNBR || '|' || coalesce(nullif(trim(P.PREVIOUSCLASS), ''), '-') || "
        "'|' || coalesce(TAX_IMPORT_ROLL.GIVEN_DATE(P.HOMESTEADDATE), '-') || '|' || "
        "coalesce(TAX_IMPORT_ROLL.GIVEN_DATE(P.TRANSFERDATEFORCAPPED), '-') || '|' || "
        "coalesce(nullif(P.PROPSORTADDR, ''), '-') || trim(iif(exists(select 1 from PARCELVALUES V where "
        "V.PARCELNBR = P.PARCELNBR and V.TAXYEAR = 2024 and (V.HOMESTEADDATE <> P.HOMESTEADDATE or "
        "V.TRANSFERDATEFORCAPPED <> P.TRANSFERDATEFORCAPPED)), ' (values differ)', '')) R "
        "from PARCELS P order by P.PARCELNBR)");
  }
  // The first parcel's prior class, dates, street name part and street number part of its sort address.
  std::string FirstParcel() {
    return Value(
        "select first 1 PREVIOUSCLASS || '|' || HOMESTEADDATE || '|' || TRANSFERDATEFORCAPPED || '|' || "
        "trim(substring(PROPSORTADDR from 1 for 59)) || '|' || trim(substring(PROPSORTADDR from 60 for 8)) "
        "from PARCELS order by PARCELNBR");
  }
};

TEST_F(RollLoadCarriesTest, EveryFormatsDatesPriorClassAndPropertyAddressReachTheParcel) {
  struct Case {
    TRollFormat Format;
    std::string First;
  };
  const Case cases[] = {
      {{"standard", 10, "standard", {}}, "201|2010-05-01|2009-01-15|MAIN ST|123"},
      {{"former system", 1, "qordos",
        [](TVNSCustomImportBills& importer) {
          importer.UpdateClasses = true;
          importer.UpdateTaxDefs = true;
          importer.UpdateUnitControl = true;
          importer.IFTDistrictCodes.Add("IFT1=IFT-N");
        }},
       "401|2020-05-01|1899-12-30|MAIN ST  N|12"},
      {{"XML", 6, "xml", [](TVNSCustomImportBills& importer) { importer.UpdateUnitControl = true; }},
       "201|1899-12-30|1899-12-30|MAIN|12"},
      {{"Brenn County", 4, "brenn", {}}, "|1899-12-30|2008-03-15||"},
  };
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('DDA1', 'DOWNTOWN')");
  Commit("insert into TAXESEXEMPTIONS (TAXEXEMPTIONID, TAXEXEMPTIONCODE, DESCRIPTION) values (0, 'NONE', 'None')");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Format.Name);
    for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELCONTACTS", "PARCELCONTACTHISTORY", "QV_CONTACTS",
                              "PARCELLEGALS", "PARCELVALUES", "PARCELDISTRICTS", "PARCELTIFAS", "PARCELS"})
      Commit(std::string("delete from ") + table);
    ClearDelivery();
    Deliver(c.Format.Folder);
    // The standard fixture's last levy line combines a special assessment with a warning: not this test's matter.
    if (c.Format.ImportType == 10) OtherLevyOnLastLine("TDETW24.010");
    TVNSCustomImportBills& importer = NewImporter(c.Format.ImportType, Source);
    if (c.Format.Configure) c.Format.Configure(importer);
    std::string names, contents, staged;
    ASSERT_TRUE(LoadAll(importer, names, contents, [&] {
      importer.ImportConfigData();
      staged = StagedRows(importer.BatchID);
    }));
    EXPECT_EQ(LoadedRows(), staged);
    EXPECT_EQ(FirstParcel(), c.First);
  }
}

}  // namespace
