/*
 * Writes and reads parcel test data as plain SQL text. Adding and deleting go through Commit,
 * while Count and SortedColumn read results back for a test to compare. Arguments join the SQL as
 * they are, so a single quote in one would end its literal.
 */
#include "report_db_fixture.h"

#include <algorithm>

#include "ground/db/statement.h"
#include "ground/db/transaction.h"

void ReportDbTest::AddParcel(const std::string& parcelNbr, const std::string& ownerSortName) {
  Commit(
      "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
      " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
      " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
      " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) values ('" +
      parcelNbr +
      "', '01', '02N', '03W', '', '401', '401', '01', '', '33020', '33020', '', '1899-12-30', '',"
      " '1899-12-30', '" +
      ownerSortName +
      "', 'MAIN ST', 2.5, '1899-12-30', 0, '1899-12-30', 1, '', '1899-12-30',"
      " '', '', '2000-01-01')");
}

void ReportDbTest::DeleteParcel(const std::string& parcelNbr) {
  Commit("delete from PARCELS where PARCELNBR = '" + parcelNbr + "'");
}

// A lookup without a value counts as 0, while text that does not start with a number makes
// std::stoi throw.
int ReportDbTest::Count(const std::string& sql) {
  return std::stoi(Lookup(sql).value_or("0"));
}

// Sorting here makes the result independent of the row order the query gives; duplicates stay.
// Values compare as text, so "10" comes before "9".
std::vector<std::string> ReportDbTest::SortedColumn(const std::string& sql) {
  db::Transaction transaction(Db());
  db::Statement query(Db(), sql, &transaction);
  std::vector<std::string> values;
  for (query.Execute(); !query.Eof(); query.Next()) values.push_back(query.Fields(0).AsString());
  query.Close();
  transaction.Commit();
  std::sort(values.begin(), values.end());
  return values;
}
