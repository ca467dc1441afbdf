// The parcel listing over 100,000 parcels with their values: its count, its
// fetch and the sort by owner, timed against a plain SELECT of the same rows
// and columns (its running count aside) sorted by the database, each side's
// best of three run turn about; then the parcel data report over 5,000
// parcels with its four per-parcel queries laid out and printed to PDF.
// Prints the times, the listing's ratio (read against a goal of 2) and pages
// per second.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <string>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "platform/reportdb/db_row_source.h"
#include "receipt_report_bench.h"
#include "support/schema/tax_schema.h"

namespace {

using namespace receipt_bench;

constexpr int ParcelCount = 100000;
constexpr int FormParcels = 5000;

// Parcels 47-0000000 on, each with its 2024 values, a district on every
// tenth and a TIFA district on every twentieth.
void BuildParcels(db::Database& database) {
  db::Transaction transaction(database);
  transaction.Start();
  db::Statement block(database, &transaction);
  block.ExecuteText(
      "execute block as\n"
      "  declare i integer = 0; declare parcel varchar(25);\n"
      "begin\n"
      "  insert into DISTRICTCODES (DISTRICTCODE, DESCRIPTION, CANUSEMULTIPLIERYN) values ('01', 'District 01', 'Y');\n"
      "  insert into TIFAS (TIFACODE, DESCRIPTION) values ('T1', 'Downtown');\n"
      "  while (i < " + std::to_string(ParcelCount) + ") do begin\n"
      "    parcel = '47-' || lpad(i, 7, '0');\n"
      "    insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
      "      TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
      "      OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
      "      UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
      "    values (:parcel, '01', '02N', '03W', '', '401', '401', '010', '', '33020', '33020', '', '2000-01-01', '',\n"
      "      '2000-01-01', 'OWNER ' || lpad(mod(:i * 7919, " + std::to_string(ParcelCount) + "), 7, '0'),\n"
      "      'MAIN ST ' || :i, 1, '2000-01-01', 0, '2000-01-01', :i + 1, '', '2000-01-01', '', '', '2000-01-01');\n"
      "    insert into PARCELVALUES (PARCELNBR, ASOFDATE, EQUALIZATIONFACTOR, CAPPED, ASSESSED, EQUALIZED, TAXABLE,\n"
      "      HOMESTEAD, HOMESTEADPERCENT, LASTEDITDATE, LASTEDITUSER, CHANGEREASONID, COMMENTS, TAXYEAR, PROPERTYCLASS,\n"
      "      SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, SWAMPCODE, SWAMPEXEMPTION, ADMINFEEYN, DESCRIBEDACRES, HOMESTEADDATE,\n"
      "      TRANSFERDATEFORCAPPED, TAXEXEMPTIONID, LANDUSECODE)\n"
      "    values (:parcel, '2024-03-01', 1, 50000, 60000 + :i, 60000 + :i, 50000 + :i, 0, 0, '2024-03-01', 'BENCH',\n"
      "      0, '', 2024, '401', '33020', '33020', '', 0, 'Y', 1, '2000-01-01', '2000-01-01', 0, '');\n"
      "    if (mod(i, 10) = 0) then\n"
      "      insert into PARCELDISTRICTS (PARCELNBR, DISTRICTCODE, FLATRATEMULTIPLIER) values (:parcel, '01', 1);\n"
      "    if (mod(i, 20) = 0) then\n"
      "      insert into PARCELTIFAS (PARCELNBR, TIFACODE, BASEVALUE) values (:parcel, 'T1', 40000);\n"
      "    i = i + 1;\n"
      "  end\n"
      "end");
  transaction.Commit();
}

// The 45 inputs of the parcel listing: names as given, the year 2024 and
// the certified values, the parcels from first to last when given.
std::string ListingArgs(const char* names, const std::string& first = "null", const std::string& last = "null") {
  std::string args = std::string("'") + names + "', " + first + ", " + last;
  for (int i = 3; i < 45; ++i) args += i == 24 ? ", 2024" : i == 25 ? ", 'Y'" : ", null";
  return args;
}

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("parcel_report_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  db::Database database;
  db::testing::CreateTestDatabase(database, folder.File("parcels.fdb"));
  RunTaxSchemaScripts(database);
  BuildParcels(database);
  report::Table warm;
  // Both sides read from a warm cache.
  Fetch(database, "select count(*), sum(v.TAXABLE), max(p.OWNERSORTNAME) from PARCELS p join PARCELVALUES v on "
                  "v.PARCELNBR = p.PARCELNBR", warm);

  // Each side three times, turn about; each side's best run is compared, so
  // that one slowed by the machine's other work does not decide the ratio.
  report::Table listing;
  double countSeconds = 0, fetchSeconds = 0, sortSeconds = 0;
  double listingSeconds = 1e9, plainSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    report::Table count, rows;
    const double counted =
        Fetch(database, "select PARCELCOUNT from JX_RPT_PARCEL_EXEC(" + ListingArgs("X") + ")", count);
    const double fetched = Fetch(database, "select * from JX_RPT_PARCEL_EXEC(" + ListingArgs("N") + ")", rows);
    const Clock::time_point sortStart = Clock::now();
    rows.setIndex({{"OWNERSORTNAME", report::SortOrder::Asc}});
    rows.first();
    const double sorted = Seconds(sortStart);
    if (counted + fetched + sorted < listingSeconds) {
      listingSeconds = counted + fetched + sorted;
      countSeconds = counted;
      fetchSeconds = fetched;
      sortSeconds = sorted;
    }
    listing = std::move(rows);
    report::Table plain;
    plainSeconds = std::min(
        plainSeconds,
        Fetch(database,
              "select p.PARCELNBR, v.TAXYEAR, p.TAXUNIT, p.VILLAGECODE, "
              "v.SCHOOLDISTRICT, v.PROPERTYCLASS, c.PROPERTYTYPE, c.CLASSDESC, v.ASSESSED, v.EQUALIZED, v.TAXABLE, "
              "v.HOMESTEADPERCENT, v.DESCRIBEDACRES, v.SWAMPCODE, p.PROPSORTADDR, p.OWNERSORTNAME, p.TBILLSORTNAME, "
              "cast(null as varchar(60)) MAILINGNAME, cast(null as varchar(60)) MAILINGADDRESS1, "
              "cast(null as varchar(60)) MAILINGADDRESS2, cast(null as varchar(60)) MAILINGADDRESS3, "
              "cast(null as varchar(60)) MAILINGADDRESS4, cast(null as varchar(10)) MAILINGZIPCODE, "
              "p.DEBTSCHOOLDISTRICT, v.HOMESTEAD, v.TAXABLE - v.HOMESTEAD NONHOMESTEAD, p.SWAMPEXEMPTION, "
              "cast(null as varchar(120)) MAILINGSTREET, cast(null as varchar(60)) MAILINGCITYSTATEZIP "
              "from PARCELS p join PARCELVALUES v on v.PARCELNBR = p.PARCELNBR and v.TAXYEAR = 2024 "
              "left join CLASSES c on c.PROPERTYCLASS = v.PROPERTYCLASS order by p.OWNERSORTNAME",
              plain));
  }
  std::printf("parcel listing: count %.3f s, fetch %.3f s, sort by owner %.3f s\n", countSeconds, fetchSeconds,
              sortSeconds);
  Report(verdict, "parcel listing", listingSeconds, plainSeconds, listing.size(), 2);

  // The parcel data report: its rows, then each parcel's four queries as the
  // layout asks for them.
  report::Table parcels;
  const std::string last = "'47-" + std::string(7 - std::to_string(FormParcels - 1).size(), '0') +
                           std::to_string(FormParcels - 1) + "'";
  const double dataSeconds = Fetch(database,
                                   "select * from QV_RPT_PARCELDATA_EXEC(" + ListingArgs("N", "'47-0000000'", last) +
                                       ", 'N', null, null, 'N', 0, 'N', 2021, 2024) order by PARCELNBR",
                                   parcels);
  std::printf("parcel data: %zu parcels fetched in %.3f s\n", parcels.size(), dataSeconds);

  report::Table sysOptions = CountyOptions();
  report::Table ranges, filters, placeholder;
  ranges.defineColumns({{"RangePline1", report::ColumnType::String, 200},
                        {"RangePline2", report::ColumnType::String, 200}});
  ranges.append()
      .set("RangePline1", report::Value::Text("Tax Year:"))
      .set("RangePline2", report::Value::Text("2024"))
      .post();
  filters.defineColumns({{"FieldNames", report::ColumnType::String, 50}, {"FieldValues", report::ColumnType::String, 200}});
  placeholder.defineColumns({{"ParcelNbr", report::ColumnType::String, 25}});
  db::Transaction details(database);
  details.Start();
  const report::QueryFactory factory = report::DbQueryFactory(database, &details);
  report::PipelineSet pipelines;
  report::Pipeline& master = pipelines.add("ppDBParcels", "Parcels", &parcels);
  pipelines.add("ppDBSysOptions", "SysOptions", &sysOptions);
  pipelines.add("ppRanges", "Ranges", &ranges);
  pipelines.add("ppFilters", "Filters", &filters);
  pipelines.add("ppDBDetails", "Details", &placeholder)
      .linkByParameters(master, "Select * from qv_rpt_codes_union_exec (:ParcelNbr)", factory);
  pipelines.add("ppIFTCFT", "IFTCFT", &placeholder)
      .linkByParameters(master,
                        "Select first 2 * from qv_parceliftcft_forparcelnbr(:parcelnbr, 'N', :ReportYear) order by "
                        "baseyear desc",
                        factory, {{"ReportYear", report::Value::Integer(2024)}});
  pipelines.add("ppTIFA", "TIFA", &placeholder)
      .linkByParameters(master, "Select first 2 * from view_parceltifas where ParcelNbr = :ParcelNbr Order by TifaCode",
                        factory);
  pipelines.add("ppTBILLSummary", "TBILLSummary", &placeholder)
      .linkByParameters(master, "select * from qv_rpt_parcel_taxsum_exec(:parcelnbr, 'y', :BeginYear, :EndYear)",
                        factory,
                        {{"BeginYear", report::Value::Integer(2021)}, {"EndYear", report::Value::Integer(2024)}});
  PrintToPdf("parcel data", "standard/parcels/pcldata/PrclData.rtm", pipelines, folder.File("parcels.pdf"));
  details.Commit();
  return verdict.ExitCode();
}
