/*
 * Builds SQL text for a set of parcels and what hangs on them; nothing is run here, the caller
 * executes the statements in the order given. Lookup rows come first, then each table row becomes
 * a parcel, an update and two value rows, and last come the districts, TIFAs, contacts, notes and
 * certificates that refer to those parcels. The two exemption lists are separate, so that a test
 * adds them only when it needs them, and they name parcels of the main list.
 */
#include "parcel_rows.h"

namespace {

// One parcel with its 2024 figures. Acres is text because it goes into the SQL unquoted as a
// decimal literal, which keeps "1.25" exact.
struct TParcelRow {
  const char* Parcel;
  const char* Unit;
  const char* Village;
  const char* School;
  const char* Class;
  int Taxable;
  int Assessed;
  const char* Acres;
  int Homestead;
};

// The assessed values add up to 340,000 and the certified taxable values to 286,435; the four
// parcels of unit 010 describe 14.25 acres. A change to a row moves such totals in what the
// reports print. Homestead is either 0 or the full taxable value.
const TParcelRow Parcels[] = {
    {"12-345-1", "010", "", "33010", "201", 83217, 100000, "1.25", 0},
    {"12-345-2", "010", "", "33010", "201", 83217, 100000, "2.50", 0},
    {"12-345-3", "010", "V01", "33020", "401", 50000, 60000, "0.50", 50000},
    {"12-345-4", "010", "V01", "33020", "401", 40000, 45000, "10.00", 40000},
    {"20-100-1", "020", "", "33020", "251", 10000, 10000, "0.00", 0},
    {"20-100-2", "020", "", "33010", "402", 20001, 25000, "5.00", 20001},
};

// The text goes in as it stands, so it must not hold an apostrophe, which would end the SQL
// literal early.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

// The parcel's row when it has none, owned by "OWNER <parcel>".
std::string ParcelRow(const TParcelRow& row, int id) {
  // The insert writes only neutral defaults, such as unit 010 and class 201, and does nothing when
  // the parcel exists. The values of the table come with the update that follows it, so that new
  // and existing parcels end up alike. 1899-12-30, the zero day of TDateTime, fills the date
  // columns that have no real date.
  return "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
         " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
         " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
         " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select " +
         Quoted(row.Parcel) +
         ", '01', '02N', '03W', '', '201', '201', '010', '', '', '', '', '1899-12-30', '', '1899-12-30', 'OWNER " +
         row.Parcel + "', 'MILL RD', 0, '1899-12-30', 0, '1899-12-30', " + std::to_string(id) +
         ", '', '1899-12-30', '', '', '2000-01-01' from RDB$DATABASE where not exists"
         " (select 1 from PARCELS where PARCELNBR = " +
         Quoted(row.Parcel) + ")";
}

// A value row of 2024 as of the given date.
std::string ValueRow(const TParcelRow& row, const char* asOf, int taxable) {
  // The percentage follows from the homestead amount: 50000 gives 100 and 0 gives 0. The amount
  // itself comes from the row and not from the taxable argument, so 12-345-3 keeps a homestead of
  // 50,000 in its final row while its taxable is 52,000.
  const std::string percent = row.Homestead > 0 ? "100" : "0";
  // The taxable argument also fills CAPPED, the assessed value also fills EQUALIZED, and one
  // school code serves both district columns.
  return "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
         " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,"
         " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
         " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values (" +
         Quoted(row.Parcel) + ", " + Quoted(asOf) + ", 1, " + std::to_string(taxable) + ", " +
         std::to_string(row.Assessed) + ", " + std::to_string(row.Assessed) + ", " + std::to_string(taxable) + ", " +
         std::to_string(row.Homestead) + ", " + percent + ", '2024-03-01', 'CLERK', 0, '', 2024, " + Quoted(row.Class) +
         ", " + Quoted(row.School) + ", " + Quoted(row.School) + ", '', 0, 'Y', " + row.Acres +
         ", '1899-12-30', '1899-12-30', 0, '')";
}

// The multiplier is text that goes in unquoted, so that "1.5" reaches the database as a number.
std::string District(const char* parcel, const char* code, const char* multiplier) {
  return "insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values (" + Quoted(parcel) + ", " +
         Quoted(code) + ", " + multiplier + ")";
}

}  // namespace

std::vector<std::string> ParcelFixtureSql() {
  // Unit 010, class 201 and TIFA T1 use "update or insert" because the database may hold them
  // already; ReceiptReportTest::SetUp, for one, inserts unit 010. The other codes are plain
  // inserts and are expected to be new.
  std::vector<std::string> sql = {
      "update or insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Sample Township') matching (TAXUNIT)",
      "insert into TAXUNITS (TAXUNIT, UNITNAME) values ('020', 'Second Township')",
      "insert into VILLAGES (VILLAGECODE, VILLAGENAME) values ('V01', 'CITY OF ALPHA, TWP OF BETA')",
      "update or insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN)"
      " values ('201', 'Commercial', 'R', 'N') matching (PROPERTYCLASS)",
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('251', 'Personal', 'P', 'N')",
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('401', 'Residential', 'R', 'N')",
      "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN)"
      " values ('402', 'Old residential', 'R', 'Y')",
      "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('01', 'District 01', 'Y')",
      "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('02', 'District 02', 'Y')",
      "update or insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown') matching (TIFACODE)"};
  // Raised before use, so the six parcels take the IDs 101 to 106. A parcel that already exists
  // uses up its number but keeps its own UNIQUEID.
  int id = 100;
  for (const TParcelRow& row : Parcels) {
    sql.push_back(ParcelRow(row, ++id));
    // This must come after the insert: it replaces the defaults of a new parcel and the former
    // values of an existing one.
    sql.push_back("update PARCELS set TAXUNIT = " + Quoted(row.Unit) + ", VILLAGECODE = " + Quoted(row.Village) +
                  ", SCHOOLDISTRICT = " + Quoted(row.School) + ", PROPERTYCLASS = " + Quoted(row.Class) +
                  ", DESCRIBEDACRES = " + row.Acres + " where PARCELNBR = " + Quoted(row.Parcel));
    // Each parcel gets two value rows of the same tax year that differ in the as-of date. The
    // taxable total is 286,435 on the first date and 288,435 on the second, which tells apart a
    // report that reads the wrong one.
    sql.push_back(ValueRow(row, "2024-03-01", row.Taxable));
    // The final values: 12-345-3's taxable was raised after the board of review.
    sql.push_back(ValueRow(row, "2024-12-01", std::string(row.Parcel) == "12-345-3" ? 52000 : row.Taxable));
  }
  // 12-345-2 lies in both districts, while 12-345-4 and 20-100-1 lie in none, so the listings meet
  // parcels with two, one and no district rows.
  for (const std::string& statement :
       {District("12-345-1", "01", "1"), District("12-345-2", "01", "1"), District("12-345-2", "02", "1.5"),
        District("12-345-3", "02", "2"), District("20-100-2", "01", "1")})
    sql.push_back(statement);
  // Both base values lie below the parcels' taxable values, 50,000 under 83,217 here and 30,000
  // under 40,000 for the next, so a positive difference remains.
  sql.push_back("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-2', 'T1', 50000)");
  sql.push_back("insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values ('12-345-4', 'T1', 30000)");
  // Owners with mailing lines: OWNER 2 holds 12-345-2 and -3 (one label
  // block twice); 12-345-1 went from OWNER 1 to NEW OWNER on 2024-05-01.
  for (const char* contact :
       {"(9001, 'OWNER 1', 'OWNER 1', '1 OLD RD', 'SAMPLE, MI 49000', '1', 'OLD', 'RD', '49000')",
        "(9002, 'NEW OWNER', 'NEW OWNER', '5 NEW ST', 'SAMPLE, MI 49000', '5', 'NEW', 'ST', '49000')",
        "(9003, 'OWNER 2', 'OWNER 2', '100 MAIN ST', 'SAMPLE, MI 49000', '100', 'MAIN', 'ST', '49000')",
        "(9004, 'OWNER 4', 'OWNER 4', '7 ELM ST', 'SAMPLE, MI 49000', '7', 'ELM', 'ST', '49000')"})
    sql.push_back(std::string("insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, LABELLINE3,"
                              " STREETNUMBER, STREETNAME, STREETTYPE, ZIPCODE) values ") +
                  contact);
  // Covers the four contacts just inserted by their ID range; a contact added outside 9001 to 9004
  // would get no city or state.
  sql.push_back("update QV_CONTACTS set CITY = 'SAMPLE', STATE = 'MI' where CONTACTID between 9001 and 9004");
  for (const char* link : {"'12-345-1', 'OWNER', 9001", "'12-345-2', 'OWNER', 9003", "'12-345-3', 'OWNER', 9003",
                           "'12-345-4', 'OWNER', 9004"})
    sql.push_back(std::string("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID,"
                              " ISFROMCATEGORYCODE) values (0, ") +
                  link + ", '')");
  // Runs after the contacts and links, because the change starts from the OWNER link to 9001 and
  // names contact 9002.
  sql.push_back("execute procedure PARCEL_NAMES.SET_NAME('12-345-1', 'OWNER', 9002, '2024-05-01')");
  sql.push_back(
      "insert into PARCELNOTES (RECORDID, PARCELNBR, NOTECATEGORY, CREATEDATE, CREATEUSER, LASTEDITDATE,"
      " LASTEDITUSER, ISSECUREYN, TEXT, AUTOEXPIREDATE, ALERT, SOURCEAPP) values (1, '12-345-1', 'GENERAL',"
      " '2024-06-03', 'CLERK', '2024-06-03', 'CLERK', 'N', 'Lien filed', '1899-12-30', 'Y', 'JX')");
  // The years 2020 to 2032 enclose the 2024 of the value rows.
  sql.push_back(
      "insert into PARCELIFTCFTS (RECORDID, PARCELNBR, CERTIFICATETYPE, BASEVALUE, LASTEDITDATE, LASTEDITUSER,"
      " CERTIFICATENBR, BASEYEAR, COMMENTS, EXPIRATIONYEAR) values (1, '20-100-1', 'IFT-N', 8000,"
      " '2024-03-01', 'CLERK', '2020-001', 2020, '', 2032)");
  return sql;
}

// The order follows the references: the method, then the code that names it, then the parcel's row
// that names the code. Parcel 12-345-3 comes from ParcelFixtureSql, which has to run first.
std::vector<std::string> RenaissanceZoneFixtureSql() {
  return {
      "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN,"
      " REPORTLABEL) values ('RENZN', 'Renaissance zone', '', 'Y', 'Ren Zone')",
      "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, DEFAULTSTARTTAXYEAR,"
      " LEVYXMETHOD) values ('RZ1', 'Riverside zone', 2026, 'I', '', 2020, 'RENZN')",
      "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, LASTEDITDATE,"
      " LASTEDITUSER) values ('12-345-3', 'RZ1', 2026, 'I', 2020, '2024-03-01', 'CLERK')"};
}

// Writes the code and the parcel's row only; unlike RENZN above, the method XNPHP gets no row
// here. Parcel 12-345-1 has to exist first.
std::vector<std::string> NonZoneExemptionFixtureSql() {
  return {
      "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS, DEFAULTSTARTTAXYEAR,"
      " LEVYXMETHOD) values ('XN1', 'Not a zone', 0, 'I', '', 2020, 'XNPHP')",
      "insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, LASTEDITDATE,"
      " LASTEDITUSER) values ('12-345-1', 'XN1', 0, 'I', 2020, '2024-03-01', 'CLERK')"};
}
