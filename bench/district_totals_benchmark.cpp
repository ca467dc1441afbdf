// The district totals over 100,000 parcels with 2024 values, districts (some
// with multipliers), TIFA districts and renaissance-zone levy exemptions:
// the calculator over every parcel against a plain SELECT of the same
// parcel rows; prints both times and their ratio (at most 3 expected), and
// the time of the top-rank report's own run over the same parcels.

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
#include "reports/rules/parcels/jx_rpt_district_exec.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace receipt_bench;

// Builds a database of made-up parcels in a temporary folder, disconnects, reopens it through the
// tax storage and then times three runs over it, one after the other. The parcels are worked out
// from a plain counter, so their values, districts, TIFA and exemption rows come out the same on
// each run. The plain select goes first, and its row count later shows whether the selection found
// the whole set; the calculator and the top-rank report follow on the same open database. The
// verdict decides the exit code only when both row counts are as expected.
constexpr int ParcelCount = 100000;
constexpr int BlockSize = 10000;

// The selection's 45 inputs: null, but the tax year 2024.
std::string SelectionArgs() {
  std::string args = "null";
  // Input 25 is the tax year and the other 44 stay null, the first of them already in the string
  // before the loop. The procedure takes its inputs by position, so a change to its parameter list
  // has to be followed in both 45 and 25.
  for (int input = 2; input <= 45; ++input) args += input == 25 ? ", 2024" : ", null";
  return args;
}

// Each call commits a transaction of its own before it returns, so the rows of one statement are
// there for the next one and for the connection opened later.
void Run(db::Database& database, const std::string& sql) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement statement(database, &transaction);
  statement.ExecuteText(sql);
  transaction.Commit();
}

void BuildParcels(db::Database& database) {
  // The codes go in ahead of the parcels because the block below writes D1, D2, T1 and RZ1 into
  // its rows; RZ1 in turn names the method RENZ, which is inserted just before it.
  for (const char* sql :
       {"insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('401', 'Residential', 'R', "
        "'N')",
        "insert into CLASSES (PROPERTYCLASS, CLASSDESC, PROPERTYTYPE, RETIREDYN) values ('251', 'Personal', 'P', 'N')",
        "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('D1', 'Lake', 'Y')",
        "insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('D2', 'Lights', 'N')",
        "insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown')",
        "insert into LEVYXCODEMETHODS (LEVYXCODEMETHOD, LEVYXMETHODNAME, LEVYXMETHODDESCP, ENDYEARISREQUIREDYN,"
        " REPORTLABEL) values ('RENZ', 'Renaissance zone', '', 'Y', 'Ren Zone')",
        "insert into LEVYXCODES (LEVYXCODE, LEVYXNAME, LEVYXMETHOD, LEVYXVARDEFAULT, LEVYXVARTYPE, COMMENTS,"
        " DEFAULTSTARTTAXYEAR) values ('RZ1', 'Zone', 'RENZ', 0, 'I', '', 2020)"})
    Run(database, sql);
  // Ten blocks, each committed on its own; ParcelCount must stay a multiple of BlockSize, since a
  // block fills its full size. Remainders of the counter pick the rows: every parcel has D1, every
  // second D2, every tenth T1 and the 2024 class 251, every twentieth RZ1. Parcel 60 is
  // '47-0000060' with a taxable value of 20000 + mod(475140, 90000) = 45140, D1 at multiplier 1.5,
  // D2, T1 and RZ1. Owner names repeat after 40,000 parcels, so each owner has two or three.
  for (int first = 0; first < ParcelCount; first += BlockSize)
    Run(database,
        "execute block as\n"
        "  declare i integer = " +
            std::to_string(first) +
            "; declare parcel varchar(25); declare taxable integer;\n"
            "begin\n"
            "  while (i < " +
            std::to_string(first + BlockSize) +
            ") do begin\n"
            "    parcel = '47-' || lpad(i, 7, '0');\n"
            "    taxable = 20000 + mod(i * 7919, 90000);\n"
            "    insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, "
            "PREVIOUSCLASS,\n"
            "      TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, "
            "PURCHASEDATE,\n"
            "      OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
            "      UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
            "    values (:parcel, '01', '02N', '03W', '', '401', '401', '0' || lpad(mod(:i, 9) + 1, 2, '0'),\n"
            "      iif(mod(:i, 4) = 0, 'V01', ''), '33020', '33020', '', '2000-01-01', '', '2000-01-01',\n"
            "      'OWNER ' || lpad(mod(:i, 40000), 5, '0'), 'MAIN ST', 1, '2000-01-01', 0, '2000-01-01', :i + 1, '',\n"
            "      '2000-01-01', '', '', '2000-01-01');\n"
            "    insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, "
            "TAXABLE,\n"
            "      HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, "
            "PROPERTYCLASS,\n"
            "      SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, "
            "HOMESTEADDATE,\n"
            "      TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE) values (:parcel, '2024-03-01', 1, :taxable,\n"
            "      :taxable + 5000, :taxable + 5000, :taxable, iif(mod(:i, 2) = 0, :taxable, 0), iif(mod(:i, 2) = 0, "
            "100, 0),\n"
            "      '2024-03-01', 'BENCH', 0, '', 2024, iif(mod(:i, 10) = 0, '251', '401'), '33020', '33020', '', 0, "
            "'Y',\n"
            "      1.5, '1899-12-30', '1899-12-30', 0, '');\n"
            "    insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER)\n"
            "      values (:parcel, 'D1', iif(mod(:i, 3) = 0, 1.5, 1));\n"
            "    if (mod(:i, 2) = 0) then\n"
            "      insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values (:parcel, 'D2', "
            "1);\n"
            "    if (mod(:i, 10) = 0) then\n"
            "      insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values (:parcel, 'T1', 10000);\n"
            "    if (mod(:i, 20) = 0) then\n"
            "      insert into PARCELLEVYXS (PARCELNBR, LEVYXCODE, LEVYXVAR, LEVYXVARTYPE, STARTTAXYEAR, "
            "LASTEDITDATE,\n"
            "        LASTEDITUSER) values (:parcel, 'RZ1', 2026, 'I', 2020, current_timestamp, 'BENCH');\n"
            "    i = i + 1;\n"
            "  end\n"
            "end");
}

}  // namespace

int main() {
  bench::Verdict verdict("district_totals_benchmark");
  db::testing::TempFolder folder;
  const std::string path = folder.File("district_totals.fdb");
  {
    // This connection serves only to build the data and is disconnected before the storage opens
    // the same file.
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    BuildParcels(database);
    database.Disconnect();
  }
  db::Database& database = bench::OpenTaxStorage(path).Database();

  report::Table rows;
  const double plainSeconds = Fetch(database, "select * from JX_RPT_PARCEL_EXEC(" + SelectionArgs() + ")", rows);

  db::Transaction transaction(database);
  transaction.Start();
  // The clock takes in the calculator's construction and its whole run, but neither the start of
  // the transaction nor its commit.
  const Clock::time_point start = Clock::now();
  TJXRptDistrictExec calculator(database, transaction);
  TJXRptDistrictExecParams params;
  params.Filter_TaxYear = 2024;
  calculator.Execute(params);
  const double calculatorSeconds = Seconds(start);
  transaction.Commit();
  // A null item means there is no RZ1 total, and the line printed next then shows 0 instead of
  // reading through the pointer. The data gives RZ1 to 5,000 parcels.
  const TJXRptDistExecResult* zone = calculator.FindItem("RZ1", TJXRptDistrictExec::RenZoneSection);
  std::printf("district totals: %d totals, zone parcels %d\n", calculator.GetItemCount(),
              zone != nullptr ? zone->ParcelCount : 0);
  Report(verdict, "district totals of 100,000 parcels", calculatorSeconds, plainSeconds, rows.size(), 3.0);

  // The top rank as the program runs it: the fifteen largest owners of 2024.
  TVNSQVRptTopRankExec topRank(std::string(TAX_SOURCE_DIR) +
                               "/resources/reports/standard/parcels/pclstats/TopRank.rtm");
  topRank.SetReportMode("VIEW");
  // The 15 owners asked for here are the 15 the return statement checks, so the two change
  // together.
  const TStringList criteria{"CBTAXYEAR=2024", "EDTNBROFOWNERS=15"};
  topRank.AssignUnitProp(criteria);
  // The qualified name calls the version of that class itself, whatever a derived class overrides.
  // The criteria are all handed over before the clock starts, so only the report's run is timed.
  topRank.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, TTaxReportFilterOptions());
  topRank.TakeCriteria(criteria);
  const Clock::time_point rankStart = Clock::now();
  topRank.ExecuteAsSubReport();
  const double rankSeconds = Seconds(rankStart);
  // The number of owners is read while the storage is still open and kept for the check after it
  // has closed.
  const size_t ranked = topRank.ReportDM->tblParcels().size();
  std::printf("top rank of 100,000 parcels: %.3f s (%zu owners)\n", rankSeconds, ranked);
  Storage()->Close();
  EndStorageUnit();
  // A wrong row count gives exit code 1 whatever the times were, as a ratio over an incomplete run
  // would mean nothing.
  return rows.size() == static_cast<size_t>(ParcelCount) && ranked == 15 ? verdict.ExitCode() : 1;
}
