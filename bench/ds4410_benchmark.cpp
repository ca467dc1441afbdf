// The state form DS4410 and the tax-system parcel report over 100,000 bills
// of one period and their parcels: the DS4410 tabulation from the prior
// period (the form's own report run: count and procedure) timed against a
// plain grouped SELECT of the same sums, and the parcel report of every
// parcel with its values against a plain SELECT of the same rows. Prints
// both times and their ratios (read against a goal of 2).
#include <cstdio>
#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/stateforms/jx_rpt_ds4410_report.h"
#include "support/schema/tax_bill_builder.h"
#include "support/schema/tax_schema.h"

namespace {

using bench::RunSql;

using namespace receipt_bench;

constexpr int BillCount = 100000;

}  // namespace

int main() {
  bench::Verdict verdict("ds4410_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("ds4410.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    RunSql(database,
           "update or insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024',"
           " 2024) matching (TAXPERIOD)");
    BuildTaxBills(database, BillCount);
    // A value row of 2024 for each parcel.
    RunSql(database,
           "insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,"
           " HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,"
           " SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,"
           " TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) select PARCELNBR, '2024-03-01', 1, 83217, 100000,"
           " 100000, 83217, 0, 0, '2024-03-01', 'BENCH', 0, '', 2024, '401', '33020', '33020', '', 0, 'Y', 1,"
           " '1899-12-30', '1899-12-30', 0, '' from PARCELS");
    database.Disconnect();
  }
  db::Database& database = bench::OpenTaxStorage(path).Database();
  report::Table warm;
  Fetch(database, "select count(*), sum(LEVY_CURRENT) from TAXBILLDETAILS", warm);

  // The tabulation as the program runs it: W24's bills for their current
  // values, from the prior period's form.
  TVNSJXRptDS4410Report form(std::string(TAX_SOURCE_DIR) + "/resources/reports/standard/stateforms/DS4410.rtm");
  form.SetReportMode("VIEW");
  const TStringList criteria{"CBTAXPERIOD=W24", "TabulateFrom=P", "TabulateFor=C"};
  form.AssignUnitProp(criteria);
  form.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, TTaxReportFilterOptions());
  form.AssignUnitProperties(criteria);
  const Clock::time_point start = Clock::now();
  form.ExecuteAsSubReport();
  const double tabulation = Seconds(start);
  const report::Table& tabulated = form.ReportDM->tblParcels();
  report::Table grouped;
  const double plainTabulation =
      Fetch(database,
            "select b.TAXUNIT, b.PROPERTYCLASS, t.UITAXCODE, count(distinct b.PARCELNBR) PARCELCOUNT,"
            " sum(b.TAXABLE_CURRENT) TAXABLE, sum(d.LEVY_CURRENT) LEVIED from TAXBILLS b join TAXBILLDETAILS d on d.TAXBILLID = b.TAXBILLID"
            " left join TAXES t on t.TAXID = d.TAXID where b.TAXPERIOD = 'W24'"
            " group by b.TAXUNIT, b.PROPERTYCLASS, t.UITAXCODE",
            grouped);
  Report(verdict, "DS4410 tabulation", tabulation, plainTabulation, tabulated.size(), 2);

  report::Table parcels, plainParcels;
  const double parcelReport =
      Fetch(database, "select * from VNS_RPT_PARCEL_EXEC('N', 'Y', 'OWNER', 'Y', 2024, '', '') order by PARCELNBR",
            parcels);
  const double plainParcelSeconds =
      Fetch(database,
            "select p.PARCELNBR, p.OWNERSORTNAME, p.PROPSORTADDR, p.TAXUNIT, p.VILLAGECODE, v.PROPERTYCLASS,"
            " v.SCHOOLDISTRICT, v.TAXYEAR, v.ASSESSED, v.TAXABLE from PARCELS p left join PARCELVALUES v"
            " on v.PARCELNBR = p.PARCELNBR and v.TAXYEAR = 2024 and v.ASOFDATE = (select min(w.ASOFDATE) from"
            " PARCELVALUES w where w.PARCELNBR = p.PARCELNBR and w.TAXYEAR = 2024) order by p.PARCELNBR",
            plainParcels);
  Report(verdict, "tax-system parcel report", parcelReport, plainParcelSeconds, parcels.size(), 2);
  const bool tabulatedAny = tabulated.size() > 0;
  Storage()->Close();
  EndStorageUnit();
  return tabulatedAny ? verdict.ExitCode() : 1;
}
