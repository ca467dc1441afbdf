/*
 * Checks the import of Halvern County's tax bill files, from fixed-width text lines through the
 * staging tables to the loaded parcels, contacts and levies. Lines are either built column by
 * column from a few varying values or taken from the fixture folder. One test compares what is
 * staged for lines with special cases, one loads the county's files completely, and one makes sure
 * that a faulty line is reported while the good line beside it is still staged.
 */
#include "importexport/rules/county/halvern_county_import.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "county_import_fixture.h"
#include "ground/values/string_list.h"
#include "importexport/rules/county/halvern_readers.h"

namespace {

// The number that picks the county's importer. Translations depends on it, as it casts the
// importer to the Halvern class.
constexpr int kHalvern = 2;

class HalvernImportTest : public CountyImportTest {
 protected:
  // Values that differ between test lines; the rest of the line is fixed in Tramst. Tests fill it
  // by position, so the order of the fields matters, and setting a later one means giving those
  // before it.
  struct TMaster {
    std::string Parcel;
    std::string Class = "2";
    std::string Ift = " ";
    std::string Addr1 = "PO BOX 9";
    std::string Period = "2024W";
    std::string Taxable = "41000";
    std::string Tifa = "00";
  };
  static std::string Tramst(const TMaster& m) {
    // Fields are given by start column, counted from 1, and width. The period is split: "2024W"
    // puts 2024 in column 1 and W in column 19, with the parcel between them.
    return Line(322, {{1, 4, m.Period.substr(0, 4)},
                      {5, 14, m.Parcel},
                      {19, 1, m.Period.substr(4)},
                      {20, 30, "SMITH JOHN"},
                      {50, 30, "MAIN ST"},
                      {80, 6, "000123", true},
                      {87, 20, m.Addr1},
                      {127, 15, "LANSING"},
                      {142, 2, "MI"},
                      {144, 9, "48901"},
                      {153, 9, "50000", true},
                      {162, 9, "52000", true},
                      {171, 9, "45000", true},
                      {180, 9, m.Taxable, true},
                      {198, 1, m.Class},
                      {199, 3, "301"},
                      {202, 3, " 12"},
                      {205, 2, m.Tifa},
                      {207, 9, "12000", true},
                      {218, 1, m.Ift},
                      {219, 3, "100", true},
                      {222, 10, "184.50", true},
                      {232, 10, "1.85", true},
                      {242, 10, "186.35", true},
                      {283, 8, "1.040000"}});
  }
  // The fixture's first levy line, of parcel 12345001.
  static std::string LevyLine() {
    // Read in binary, so the carriage return before the line feed survives and is taken off below.
    // The result is then a bare line like those Tramst builds.
    std::ifstream file(Fixtures("halvern") + "TRADET.ASC", std::ios::binary);
    std::string line;
    std::getline(file, line);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  static void Translations(TVNSCustomImportBills& importer) {
    // The cast to a reference throws if the importer is of another class, so a wrong county number
    // cannot go unnoticed.
    auto& halvern = dynamic_cast<TVNSHalvernCountyImportBills&>(importer);
    halvern.PropClassCodes.SetText("2*=201\n3=301\n");
    halvern.IFTIndicators.SetText("Y=NEW\n");
  }
};

TEST_F(HalvernImportTest, MasterLinesAsStaged) {
  // The lines isolate one difference each where possible. 12999991 and 12555551 differ in nothing
  // but their number, yet the first is staged as class 251 and the second as 201 with OPRAF, so
  // the parcel number itself takes part in the result. 12345005 also has a lower-case period
  // letter, which is accepted.
  Deliver("TRAMST.ASC", {Tramst({"12345001", "2", " ", "123 MAIN ST"}), Tramst({"12666661", "4"}), Tramst({"12999991"}),
                         Tramst({"12888888", "2", "Y"}),
                         Tramst({"12345005", "3", "Y", "PO BOX 9", "2024w", "30000", "07"}), Tramst({"12555551"})});
  // Each master line's 184.50 levied in its levy line.
  std::vector<std::string> levies;
  for (const char* parcel : {"12345001", "12666661", "12999991", "12888888", "12345005", "12555551"})
    levies.push_back(LevyLine().replace(4, 8, parcel));
  Deliver("TRADET.ASC", levies);
  Parse(kHalvern, Translations);
  // Class 4 has no translation. That is a warning (W) and not an error: the parcel is still staged
  // below, with an empty class.
  EXPECT_EQ(Logged(), std::vector<std::string>{"W|12-666-661: Parcel has no property class"});
  // School codes are filled to five digits, 301 to 00301 and " 12" to 00012. The flag Y becomes
  // NEW with the taxable value as its base, 30000 for 12-345-005. TIFA code 00 stages nothing,
  // while 07 is paired with its 12000.
  EXPECT_EQ(Staged("IMP_TSUM",
                   "PARCELNBR || '|' || coalesce(CURRENTCLASS, '') || '|' || SCHOOLDISTRICT || '|' || "
                   "DEBTSCHOOL || '|' || coalesce(IFTCERTTYPE, '') || '|' || coalesce(IFTCFTBASE, 0) || "
                   "'|' || coalesce(TIFAS, '') || '|' || coalesce(SPECIALDIST1, '') || '|' || "
                   "coalesce(SPECIALDIST2, '')"),
            "12-345-001|201|00301|00012||0|||,12-345-005|305|00301|00012|NEW|30000|/07=12000/||,"
            "12-555-551|201|00301|00012||0||OPRAF|,12-666-661||00301|00012||0||OPRAN|,"
            "12-888-888|352|00301|00012|NEW|41000|||,12-999-991|251|00301|00012||0|||");
  EXPECT_EQ(Staged("IMP_TSUM",
                   "ASSESSED || '|' || EQUALIZEDVALUE || '|' || CAPPED || '|' || TAXABLEVALUE || '|' || "
                   "HOMESTEADPCT || '|' || TOTALTAXLEVIED || '|' || ADMINFEELEVIED || '|' || "
                   "TOTALTAXBILL || '|' || RZFACTOR || '|' || TBILLZIPCODE",
                   "and PARCELNBR = '12-345-001'"),
            "50000|52000|45000|41000|100.0000|184.5000|1.8500|186.3500|1.040000000000000|48901");
  // The property address comes from the street columns, with 000123 read as 123. City and ZIP code
  // belong to the mailing address, so they are taken over only where both addresses agree, as for
  // 12-345-001; the other parcel's mail goes to PO BOX 9 and its fields stay empty.
  EXPECT_EQ(Staged("IMP_CONTACT",
                   "PARCELNBR || '|' || CATEGORY || '|' || coalesce(STREETNUMBER, '') || '|' || "
                   "coalesce(STREETNAME, '') || '|' || coalesce(CITY, '') || '|' || coalesce(ZIPCODE, '')",
                   "and PARCELNBR in ('12-345-001', '12-666-661') and CATEGORY = 'ADDR'"),
            "12-345-001|ADDR|123|MAIN ST|LANSING|48901,12-666-661|ADDR|123|MAIN ST||");
}

TEST_F(HalvernImportTest, TheCountysFilesLoadRowByRow) {
  TVNSCustomImportBills& importer = NewImporter(kHalvern, Fixtures("halvern"));
  // The codes have to be set before loading: the class 201 checked below comes from them.
  Translations(importer);
  std::string names;
  std::string contents;
  ASSERT_TRUE(LoadAll(importer, names, contents));
  EXPECT_EQ(names, "TRAMST.ASC|TRADET.ASC|TRADES.ASC");
  EXPECT_EQ(contents, "12345001 .. 12345002|12345001 .. 12345002|12345001 .. 12345002");

  EXPECT_EQ(Value("select PROPERTYCLASS || '/' || SCHOOLDISTRICT from PARCELS where PARCELNBR = '12-345-001'"),
            "201/00301");
  EXPECT_EQ(Value("select ASSESSED || '/' || EQUALIZED || '/' || TAXABLE || '/' || HOMESTEADPERCENT from PARCELVALUES "
                  "where PARCELNBR = '12-345-001' and TAXYEAR = 2024"),
            "50000/52000/41000/100.0000");
  // The property address has no name of its own, while owner and tax bill share the name and the
  // mailing address.
  EXPECT_EQ(Value("select list(c.CATEGORYCODE || ':' || coalesce(trim(q.LASTNAME), '') || ':' || "
                  "coalesce(trim(q.CITY), '') || ':' || coalesce(trim(q.ZIPCODE), ''), ',') from (select * from "
                  "PARCELCONTACTS where PARCELNBR = '12-345-001' order by CATEGORYCODE) c join QV_CONTACTS q "
                  "on q.CONTACTID = c.CONTACTID"),
            "ADDR::LANSING:48901,OWNER:SMITH JOHN:LANSING:48901,TBILL:SMITH JOHN:LANSING:48901");
  EXPECT_EQ(LoadedLegal("12-345-001"), "LOT 14 ASSESSORS PLAT NO 3\r\nEXC N 10 FT");
  EXPECT_EQ(LoadedLevies("12-345-001"), "CNTY=184.5000,TWP=39.0000,FEE=2.2400");
}

TEST_F(HalvernImportTest, RefusedLinesAreReportedAndTheOthersStaged) {
  struct Case {
    std::vector<std::string> master;
    const char* logged;
  };
  // Each case pairs a good first line with a faulty second one: a wrong season, a wrong century,
  // and a taxable value with the letter O in place of a zero. The expected text includes the line
  // number, so the faulty line has to stay second.
  const Case cases[] = {
      {{Tramst({"12345001"}), Tramst({"12345002", "2", " ", "PO BOX 9", "2024S"})},
       "E|TRAMST, line 2: Bill tax period (S24) does not match import tax period"},
      // The period's two digits are 2024's, not 1924's.
      {{Tramst({"12345001"}), Tramst({"12345002", "2", " ", "PO BOX 9", "1924W"})},
       "E|TRAMST, line 2: Bill tax year (1924) does not match import tax period: 1924 cannot be a tax period's year: "
       "its two digits stand for 1940 to 2039."},
      {{Tramst({"12345001"}), Tramst({"12345002", "2", " ", "PO BOX 9", "2024W", "41O00"})},
       "E|TRAMST, line 2: Unexpected data layout on line - cannot process (Details: TAXABLEVALUE: '41O00' is not a "
       "valid integer value)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.logged);
    // Removes the files of the previous case, so that each run reads its own delivery.
    ClearDelivery();
    Deliver("TRAMST.ASC", c.master);
    // One levy line is enough, as it belongs to parcel 12345001, the line that gets staged.
    Deliver("TRADET.ASC", {LevyLine()});
    TVNSCustomImportBills& importer = Parse(kHalvern, Translations);
    EXPECT_EQ(Logged(), std::vector<std::string>{c.logged});
    // Counted by batch, so rows staged by an earlier case cannot blur the result.
    EXPECT_EQ(Count("IMP_TSUM where BATCHID = " + std::to_string(importer.BatchID)), 1) << "the good line staged";
  }
  TVNSCustomImportBills& importer = NewImporter(kHalvern, Source);
  // The tax unit follows from the village code: village 021 lies in unit 020.
  importer.SetVillagecode("021");
  EXPECT_EQ(importer.GetTaxunit(), "020");
}

}  // namespace
