/*
 * Gives the web export tests a tax database with the program's storage opened on it, and helpers
 * that change and read its rows from a second connection. SetUp builds from the database up to the
 * open storage, and TearDown takes it down in the opposite order. Changes go through Commit and
 * reads through Lookup, each in a transaction of its own, so both sides see what the other has
 * committed.
 */
#include "web_export_fixture.h"

#include <fstream>
#include <sstream>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "support/schema/tax_schema.h"

namespace {

std::string DateLiteral(const std::string& date) {
  // For example, "2024-12-01" becomes DATE '2024-12-01'.
  return date.empty() ? "NULL" : "DATE '" + date + "'";
}

}  // namespace

std::string ReadFileText(const std::string& fileName) {
  // Binary mode keeps the carriage returns, which the tests compare as part of each line.
  std::ifstream file(fileName, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

db::testing::DatabaseTemplate* WebExportDatabaseTest::Template() {
  return &TaxSchemaTemplate();
}

void WebExportDatabaseTest::SetUp() {
  DatabaseTest::SetUp();
  StartStorageUnit();
  // The storage has to be pointed at the test copy before Open, and DatabasePath is ready only
  // after the base SetUp.
  db::testing::UseTestDatabase(Storage()->Database(), DatabasePath());
  Storage()->Open();
}

void WebExportDatabaseTest::TearDown() {
  // Takes back the day set by SetToday, so that it does not carry over into the next test.
  Storage()->SetTestDate(0);
  Storage()->Close();
  EndStorageUnit();
  DatabaseTest::TearDown();
}

void WebExportDatabaseTest::SetToday(int year, int month, int day) {
  Storage()->SetTestDate(EncodeDate(year, month, day));
}

void WebExportDatabaseTest::Commit(const std::string& sql) {
  db::Transaction transaction(Db());
  db::Statement statement(Db(), sql, &transaction);
  statement.Execute();
  statement.Close();
  transaction.Commit();
}

std::optional<std::string> WebExportDatabaseTest::Lookup(const std::string& sql) {
  db::Transaction transaction(Db());
  db::Statement query(Db(), sql, &transaction);
  query.Execute();
  std::optional<std::string> value;
  // No row stays nullopt, while a null value becomes "". Only the first column of the first row is
  // read.
  if (!query.Eof()) value = query.Fields(0).IsNull() ? std::string() : query.Fields(0).AsString();
  query.Close();
  transaction.Commit();
  return value;
}

std::optional<std::string> WebExportDatabaseTest::Option(const std::string& key) {
  return Lookup("select OPTIONVALUE from QV_SYSOPTIONS where OPTIONNAME = '" + key + "'");
}

void WebExportDatabaseTest::SetOption(const std::string& key, const std::string& value) {
  // Matching on the name makes a second call overwrite the row and not add another.
  Commit("update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('" + key + "', '" + value +
         "') matching (OPTIONNAME)");
}

void WebExportDatabaseTest::AddControl(const std::string& period, const std::string& unit, const std::string& village,
                                       const std::string& taxRollDate, const std::string& settlementDate) {
  // RECORDID counts up from 5000 within a test, so rows do not collide. An empty village is stored
  // as empty text, whereas an empty unit becomes null. The columns fixed to 1899-12-30 hold the
  // empty date.
  Commit(
      "INSERT INTO TAXUNITCONTROL (RECORDID, TAXUNIT, VILLAGECODE, TAXPERIOD, ADMINFEETAXID, SENDPAYMENTTO_1, "
      "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, TAXROLLDATE, SETTLEMENTDATE, CALCBILLSDATE, "
      "SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, "
      "OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE) VALUES (" +
      std::to_string(nextControlID_++) + ", " + (unit.empty() ? std::string("NULL") : "'" + unit + "'") + ", '" +
      village + "', '" + period + "', 0, '', '', '', '', " + DateLiteral(taxRollDate) + ", " +
      DateLiteral(settlementDate) +
      ", DATE '1899-12-30', TIMESTAMP '1899-12-30 00:00:00', TIMESTAMP '1899-12-30 00:00:00', '', '', '', '', '', "
      "'', '', DATE '1899-12-30')");
}
