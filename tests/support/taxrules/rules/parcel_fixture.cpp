/*
 * Stores the code rows that parcel rules look up and gives tests one-line helpers for parcels and
 * the rows that hang on them. Each helper builds its insert from its arguments and commits it at
 * once, and fills columns a test does not choose with fixed values. Rows are tied together by the
 * parcel number, so a test passes the same number to each helper; AddQvParcel shows the usual
 * order, parcel first and contact after.
 */
#include "parcel_fixture.h"

#include <initializer_list>

namespace {

// The text as an SQL literal's inside: single quotes doubled.
std::string ParcelFixtureQuotes(const std::string& text) {
  // Turns O'Neil into O''Neil, which SQL reads back as one quote.
  std::string doubled;
  for (char ch : text) {
    doubled += ch;
    if (ch == '\'') doubled += ch;
  }
  return doubled;
}

}  // namespace

void ParcelRulesTest::SetUp() {
  TaxRulesDatabaseTest::SetUp();
  // The third value decides on the multiplier: Y takes one, N refuses it, and an empty text leaves
  // it open.
  for (const char* values :
       {"'MULT', 'Multiplied', 'Y', 'B'", "'NOMUL', 'Flat only', 'N', ''", "'ANY', 'Either', '', ''"})
    Commit(std::string("insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN, TRACKINGTYPE)"
                       " values (") +
           values + ")");
  // The methods come before the codes, since each code below names one of them.
  for (const char* values : {"'XNPHP', 'Nonprofit housing', '', 'N', 'NPHP'", "'ENDYR', 'Ends', '', 'Y', 'Ends'",
                             "'OPEN', 'Open', '', 'N', 'Open'"})
    Commit(std::string("insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP,"
                       " ENDYEARISREQUIREDYN, REPORTLABEL) values (") +
           values + ")");
  // ABC and abc differ only in case, so a lookup that ignores case would mix them up.
  for (const char* values : {"'NPHP', 'Nonprofit housing', 'XNPHP'", "'ABC', 'Abc', 'OPEN'",
                             "'abc', 'Lower abc', 'OPEN'", "'END', 'Ending', 'ENDYR'"})
    Commit(std::string("insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXMETHOD, LEVYXVARDEFAULT, LEVYXVARTYPE,"
                       " COMMENTS, DEFAULTSTARTTAXYEAR) values (") +
           values + ", 0, 'I', '', 0)");
}

void ParcelRulesTest::AddParcel(const std::string& parcelNbr, const std::string& taxUnit,
                                const std::string& schoolDistrict, int uniqueID) {
  // The one school district argument fills both the operating and the debt district. The date
  // 1899-12-30 stands for no date, as in the control rows.
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
      parcelNbr + "', '01', '02N', '03W', '', '401', '401', '" + taxUnit + "', '', '" + schoolDistrict + "', '" +
      schoolDistrict + "', '', '1899-12-30', '', '1899-12-30', 'OWNER', 'MAIN ST', 2.5, '1899-12-30', 0," +
      " '1899-12-30', " + std::to_string(uniqueID) + ", '', '1899-12-30', '', '', '2000-01-01')");
}

void ParcelRulesTest::AddParcelLevyX(const std::string& parcelNbr, const std::string& code, int startYear,
                                     int finalYear) {
  // The final year is kept in LEVYXVAR with type I, not in a year column of its own. A call with
  // start 2020 and final year 2025 stores 2025 there and 2020 in STARTTAXYEAR.
  Commit("insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR) values ('" + parcelNbr +
         "', '" + code + "', " + std::to_string(finalYear) + ", 'I', " + std::to_string(startYear) + ")");
}

void ParcelRulesTest::AddDelinquentBill(const std::string& parcelNbr, int taxYear) {
  // The bill becomes delinquent on 1 March of the year after the tax year: 2020 gives 2021-03-01.
  // Quotes in the parcel number are doubled here, so a number containing one can be stored.
  Commit("insert into WGTAXBILLS (PARCELNBR, TAXYEAR, DELINQDATE, LASTPAID, LASTRECEIPTNBR, PROPERTYCLASS) values ('" +
         ParcelFixtureQuotes(parcelNbr) + "', " + std::to_string(taxYear) + ", '" + std::to_string(taxYear + 1) +
         "-03-01', 0, '', '401')");
}

void ParcelRulesTest::AddLegal(const std::string& parcelNbr, const std::string& isoDate, const std::string& text) {
  // The text is put between quotes as given, so a single quote inside it must come doubled.
  Commit("insert into PARCELLEGALS (PARCELNBR, ASOFDATE, TEXT) values ('" + parcelNbr + "', '" + isoDate + "', '" +
         text + "')");
}

void ParcelRulesTest::AddParcelDistrict(const std::string& parcelNbr, const std::string& code,
                                        const std::string& multiplier) {
  // The multiplier is placed without quotes, so it has to be an SQL value such as 2.5 or null.
  Commit("insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values ('" + parcelNbr + "', '" +
         code + "', " + multiplier + ")");
}

void ParcelRulesTest::AddTaxBill(const std::string& parcelNbr, const std::string& period, int taxYear,
                                 const std::string& levyXCode, const std::string& legalIsoDate) {
  // Matching on the period lets several bills share one. A repeated call does not fail but
  // overwrites the year, so bills of one period should be given the same year.
  Commit("update or insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('" + period + "', '" + period +
         "', " + std::to_string(taxYear) + ") matching (TAXPERIOD)");
  Commit("insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, DESCASOFDATE) values (0, '" + parcelNbr + "', '" +
         period + "', '" + legalIsoDate + "')");
  // The exemption is tied to the bill by parcel and period, not by the bill's key, which is
  // therefore not read back.
  if (!levyXCode.empty())
    Commit("insert into TAXBILLLEVYXS (PARCELNBR, TAXPERIOD, LEVYXCODE) values ('" + parcelNbr + "', '" + period +
           "', '" + levyXCode + "')");
}

void ParcelRulesTest::AddContact(const std::string& parcelNbr, const std::string& category, int contactID,
                                 const std::string& issecureYN) {
  // The contact is inserted before the link that names it. The caller picks the key, so it must be
  // new in this database.
  Commit(
      "insert into QV_CONTACTS (CONTACTID, LASTNAME, FIRSTNAME, SORTNAME, STREETNUMBER, STREETNAME, STREETTYPE,"
      " CITY, STATE, ZIPCODE, ISSECUREYN) values (" +
      std::to_string(contactID) +
      ", 'SMITH', 'JOHN', 'SMITH JOHN', '12', 'Main', 'St', 'Lansing', 'MI',"
      " '48933', '" +
      issecureYN + "')");
  Commit("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE) values (0, '" +
         parcelNbr + "', '" + category + "', " + std::to_string(contactID) + ", '')");
}

void ParcelRulesTest::AddQvParcel(const std::string& parcelNbr, const std::string& addrSecureYN) {
  // The counter is static and runs on through the whole test program: the first parcel gets
  // contact 9001, the next 9002. Several parcels in one test thus get separate contacts, provided
  // a test keeps its own keys out of that range.
  static int contactID = 9000;
  AddParcel(parcelNbr);
  AddContact(parcelNbr, "ADDR", ++contactID, addrSecureYN);
}
