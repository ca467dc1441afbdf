// Clones a winter period of 150 tax units with 3,000 levies (each with a
// restriction and a parcel range) into the next year through the tax period
// unit rules, against one EXECUTE BLOCK that copies the same rows into
// another year. Prints both times and their ratio (at most 3 expected), so a
// clone that reads or writes row by row shows.

#include <chrono>
#include <cstdio>
#include <string>

#include "bench_support.h"
#include "bench_verdict.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "support/schema/tax_schema.h"
#include "taxperiods/rules/tax_period_row_classes.h"
#include "taxperiods/rules/tax_period_unit_business_rules.h"
#include "taxrules/rules/rowclasses/row_class_registration.h"

namespace {

using bench::Clock;
using bench::Seconds;
using bench::RunSql;

// The unit codes are i + 100 cut to three characters, here 100 to 249. Above 900 units the number
// reaches 1000, which lpad cuts back to '100', so codes would repeat.
constexpr int UnitCount = 150;
// Each levy brings one restriction and one parcel range, so 3,000 levies mean 9,000 rows to copy.
constexpr int LevyCount = 3000;

// The order matters: AddSourcePeriod lists its values by position against these names, from the
// unit code to the closing 'N'. CopyByOneBlock uses the same list as both target and source
// columns, so a column added here needs a matching value only in AddSourcePeriod.
const char* const ControlColumns =
    "TAXUNIT, VILLAGECODE, ADMINFEERATE, MINADMINFEE, INTERESTRATE, PENALTYRATE, BEGININTERESTDATE, "
    "BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, ADMINFEEDISBURSETO, ADMINFEETAXID, SENDPAYMENTTO_1, SENDPAYMENTTO_2, "
    "SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, PENALTYONADMINFEEYN, CALCBILLSDATE, "
    "SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINTAXACCOUNTNBR, ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, "
    "OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, CASHDEBITACCOUNTNBR, COLLECTAUTHDATE, "
    "XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN";

// Fills W23, the source that both the clone and the block copy read, so it has to run before
// either of them.
void AddSourcePeriod(db::Database& database) {
  RunSql(database,
         "insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION, BILLINGDATE) values ('W23', 2023, "
         "'Winter 2023', '2023-12-01')");
  // Each pass adds a unit and its control row under the same code :u, giving 150 of each.
  RunSql(database, "execute block as declare i integer = 0; declare u varchar(3); begin "
                   "while (i < " + std::to_string(UnitCount) + ") do begin u = lpad(i + 100, 3, '0'); "
                   "insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN, TREASURER_1) "
                   "values (:u, 'Unit ' || :u, 'N', 'Treasurer ' || :u); "
                   "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXROLLDATE, SETTLEMENTDATE, " +
                       std::string(ControlColumns) +
                       ") values (0, 'W23', '2023-12-01', '2024-03-01', :u, null, 1, 3.5, 1, 3, '2024-03-01', "
                       "'2024-02-15', '2024-02-15', 'UNKNOWN', 0, 'Treasurer ' || :u, 'PO Box 1', 'Town', '', "
                       "'Y', 'N', '1899-12-30', '1899-12-30', '1899-12-30', '', '', '', '', '', '', '', "
                       "'1899-12-30', 'Y', 0, 'N'); i = i + 1; end end");
  // The id is drawn into t first because the restriction and the range must carry the same TAXID
  // as their levy. The codes run from L0 to L2999.
  RunSql(database, "execute block as declare i integer = 0; declare t integer; begin "
                   "while (i < " + std::to_string(LevyCount) + ") do begin t = gen_id(jx_taxes_id, 1); "
                   "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, "
                   "LASTEDITDATE, LASTEDITUSER) values (:t, 'L' || :i, 'W23', 'Levy', 'M', 4.5, current_timestamp, "
                   "'BENCH'); "
                   "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, "
                   "OPERATION) values (0, :t, '33020', 'I', 'SCHOOL', 'O'); "
                   "insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, "
                   "INCLUDEOREXCLUDE) values (0, :t, '10-001', '10-099', 'I'); i = i + 1; end end");
}

// The same rows copied by the engine alone, into W25.
void CopyByOneBlock(db::Database& database) {
  // The loop keeps the old id in o and draws a new one into n: the levy is inserted under n first,
  // then its restrictions and ranges are selected by o and stored under n. The control rows need
  // no new key passed on, so one insert from a select copies them after the loop. Every select is
  // limited to W23 or one of its levies, so the W24 rows already cloned are not picked up.
  RunSql(database,
         "execute block as declare o integer; declare n integer; begin "
         "insert into TAXPERIODS (TAXPERIOD, TAXYEAR, DESCRIPTION, BILLINGDATE) select 'W25', 2025, DESCRIPTION, "
         "BILLINGDATE from TAXPERIODS where TAXPERIOD = 'W23'; "
         "for select TAXID from TAXES where TAXPERIOD = 'W23' into :o do begin n = gen_id(jx_taxes_id, 1); "
         "insert into TAXES (TAXID, UITAXCODE, TAXPERIOD, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, "
         "LASTEDITDATE, LASTEDITUSER) select :n, UITAXCODE, 'W25', DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, "
         "LASTEDITDATE, LASTEDITUSER from TAXES where TAXID = :o; "
         "insert into QV_TAXESDISTRICTS (RECORDID, TAXID, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION) "
         "select 0, :n, DISTRICTCODE, INCLUDEOREXCLUDE, CATEGORY, OPERATION from QV_TAXESDISTRICTS where TAXID = :o; "
         "insert into QV_TAXESPARCELRANGES (RECORDID, TAXID, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE) "
         "select 0, :n, BEGINPARCELNBR, ENDPARCELNBR, INCLUDEOREXCLUDE from QV_TAXESPARCELRANGES where TAXID = :o; "
         "end "
         "insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, " +
         std::string(ControlColumns) + ") select 0, 'W25', " + ControlColumns +
         " from TAXUNITCONTROL where TAXPERIOD = 'W23'; end");
}

// Table and period become part of the SQL text unchanged, so callers pass plain literals, and the
// table must have a TAXPERIOD column.
int Count(db::Database& database, const std::string& table, const std::string& period) {
  return bench::ScalarInt(database, "select count(*) from " + table + " where TAXPERIOD = '" + period + "'");
}

}  // namespace

int main() {
  bench::Verdict verdict("tax_period_clone_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("clone.fdb");
  // This connection outlives the storage: it builds the source rows, later runs the block and
  // finally counts the rows of both copies.
  db::Database database;
  db::testing::CreateTestDatabase(database, path);
  RunTaxSchemaScripts(database);
  AddSourcePeriod(database);

  // The storage unit is started before Storage() is dereferenced, and the row classes are
  // registered before the rules run.
  StartStorageUnit();
  TStorage& storage = *Storage();
  db::testing::UseTestDatabase(storage.Database(), path);
  storage.Open();
  RegisterTaxRulesRowClasses(storage);
  RegisterTaxPeriodRowClasses(storage);

  // Opening the storage and registering the classes stay outside the measured time.
  const Clock::time_point cloneStart = Clock::now();
  // The target is year 2024 with "W" and the source year is 2023, so W23 is cloned into W24, the
  // period counted below.
  TTaxPeriodUnitBusinessRules::CreateEmpty()->CloneTaxPeriodUnit("2024", "W", 0, 0, 0, "2023");
  const double clone = Seconds(cloneStart);
  // The storage is closed and ended before the block is timed, so the reference taken above must
  // not be used from here on.
  storage.Close();
  EndStorageUnit();

  const Clock::time_point blockStart = Clock::now();
  CopyByOneBlock(database);
  const double block = Seconds(blockStart);

  // Both lines should show 150 control rows and 3,000 levies; different counts would mean the two
  // times measure different work.
  std::printf("W24 cloned through the rules: %d control rows, %d levies\n", Count(database, "TAXUNITCONTROL", "W24"),
              Count(database, "TAXES", "W24"));
  std::printf("W25 copied by one block:      %d control rows, %d levies\n", Count(database, "TAXUNITCONTROL", "W25"),
              Count(database, "TAXES", "W25"));
  std::printf("clone through the rules: %.3f s\n", clone);
  std::printf("one EXECUTE BLOCK:       %.3f s\n", block);
  // The limit applies to the ratio, not to seconds: a clone of 1.2 s against a block of 0.5 s
  // gives 2.4, which is within 3.
  verdict.AtMost("clone through the rules / EXECUTE BLOCK", clone / block, 3);
  return verdict.ExitCode();
}
