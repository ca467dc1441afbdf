/*
 * Fills the test database with the parcels, values and lookup rows that the parcel reports read,
 * on top of what ReportFormsTest sets up. SetUp writes the lookup rows first, then the receipts
 * and the parcels, and then loops over one constant table to give each parcel its unit, village,
 * school, class, acres and two value rows. The parcels must exist before that loop, because it
 * changes them with UPDATE. Links to districts and TIFAs come last. Expected figures in tests rest
 * on these rows, so a changed number here moves report totals.
 */
#include "reports/support/parcel_report_fixture.h"

#include <string>

namespace {

// The strings are pasted into SQL without escaping, so an apostrophe in one would break the
// statement.
struct TParcelRow {
  const char* Parcel;
  const char* Unit;
  const char* Village;
  const char* School;
  const char* Class;
  int Taxable;
  int Assessed;
  // Kept as text and written unquoted, so the database gets the decimal just as typed, such as
  // 1.25.
  const char* Acres;
  // An amount, not a percentage or a flag: either 0 or the whole of Taxable in the rows below.
  int Homestead;
};

// Taxable adds up to 256,434 for unit 010 (83,217 + 83,217 + 50,000 + 40,000) and 30,001 for unit
// 020. The first two parcels tie on taxable value and differ in acres.
const TParcelRow Parcels[] = {
    {"12-345-1", "010", "", "33010", "201", 83217, 100000, "1.25", 0},
    {"12-345-2", "010", "", "33010", "201", 83217, 100000, "2.50", 0},
    {"12-345-3", "010", "V01", "33020", "401", 50000, 60000, "0.50", 50000},
    {"12-345-4", "010", "V01", "33020", "401", 40000, 45000, "10.00", 40000},
    {"20-100-1", "020", "", "33020", "251", 10000, 10000, "0.00", 0},
    {"20-100-2", "020", "", "33010", "402", 20001, 25000, "5.00", 20001},
};

// A value row of 2024 as of the given date.
std::string ValueRow(const TParcelRow& row, const char* asOf, int taxable) {
  // Any homestead amount above 0 counts as 100 percent; there is no partial case.
  const std::string percent = row.Homestead > 0 ? "100" : "0";
  // The `taxable` argument fills both CAPPED and TAXABLE, while ASSESSED and EQUALIZED both take
  // the row's assessed value. For 12-345-3 the later row thus has 52,000 in the first two, 60,000
  // in the others and a homestead still at 50,000.
  return "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
         " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,"
         " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
         " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values ('" + std::string(row.Parcel) + "', '" + asOf +
         "', 1, " + std::to_string(taxable) + ", " + std::to_string(row.Assessed) + ", " + std::to_string(row.Assessed) +
         ", " + std::to_string(taxable) + ", " + std::to_string(row.Homestead) + ", " + percent +
         ", '2024-03-01', 'CLERK', 0, '', 2024, '" + row.Class + "', '" + row.School + "', '" + row.School +
         "', '', 0, 'Y', " + row.Acres + ", '1899-12-30', '1899-12-30', 0, '')";
}

}  // namespace

void ParcelReportTest::SetUp() {
  ReportFormsTest::SetUp();
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'Second Township')");
  Commit("insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('V01', 'CITY OF ALPHA, TWP OF BETA')");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('251', 'Personal', 'P', 'N')");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('401', 'Residential', 'R', 'N')");
  Commit("insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('402', 'Old residential', 'R', 'Y')");
  for (const char* code : {"01", "02"})
    Commit(std::string("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('") + code +
           "', 'District " + code + "', 'Y')");
  Commit("insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')");
  PostFiveReceipts();
  // The loop below relies on these parcels: an UPDATE that matches no row changes nothing and
  // raises no error.
  AddParcelsOfTheBills();
  // The two parcels of unit 020 have no bill.
  Commit("insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
         " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
         " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
         " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select p.PARCELNBR, '01', '02N', '03W',"
         " '', '201', '201', '020', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER ' || p.PARCELNBR,"
         " 'MILL RD', 0, '1899-12-30', 0, '1899-12-30', 100 + p.N, '', '1899-12-30', '', '', '2000-01-01'"
         " from (select '20-100-1' PARCELNBR, 1 N from RDB$DATABASE union all"
         " select '20-100-2', 2 from RDB$DATABASE) p");
  // Replaces the values the parcels were inserted with. 20-100-2, for example, goes in as class
  // 201 with no school and 0 acres, and ends as class 402, school 33010 and 5.00 acres.
  for (const TParcelRow& row : Parcels) {
    Commit("update PARCELS set TAXUNIT = '" + std::string(row.Unit) + "', VILLAGECODE = '" + row.Village +
           "', SCHOOLDISTRICT = '" + row.School + "', PROPERTYCLASS = '" + row.Class + "', DESCRIBEDACRES = " +
           row.Acres + " where PARCELNBR = '" + row.Parcel + "'");
    // Both value rows are of tax year 2024, so only ASOFDATE tells the certified row from the
    // final one.
    Commit(ValueRow(row, "2024-03-01", row.Taxable));
    // The final values: 12-345-3's taxable was raised after the board of review.
    Commit(ValueRow(row, "2024-12-01", std::string(row.Parcel) == "12-345-3" ? 52000 : row.Taxable));
  }
  // 12-345-2 is in both districts, while 12-345-4 and 20-100-1 get none here.
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-1', '01', 1)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-2', '01', 1)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-2', '02', 1.5)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('12-345-3', '02', 2)");
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('20-100-2', '01', 1)");
  // Both base values lie below the taxable value: 83,217 - 50,000 leaves 33,217 here, and 40,000 -
  // 30,000 leaves 10,000 for 12-345-4.
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'T1', 50000)");
  Commit("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-4', 'T1', 30000)");
}
