// The parcel listing over 100,000 parcels with their values as the program
// runs it (its count, its fetch of the template's columns and the sort by
// owner), timed against a plain SELECT of the same rows and columns sorted by
// the database, each side's best of three run turn about; then the parcel
// data report over 5,000 parcels, the program's own run of it, laid out and
// printed to PDF from its own pipelines. Prints the times, the listing's ratio
// (read against a goal of 2) and pages per second.
#include <QGuiApplication>
#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "bench_tax_storage.h"
#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/dbtesting/temp_folder.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/pipeline.h"
#include "platform/report/table.h"
#include "receipt_report_bench.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/parcels/qv_rpt_parcel_exec.h"
#include "reports/rules/parcels/qv_rpt_parcel_tbill_exec.h"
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

}  // namespace

int main(int argc, char* argv[]) {
  bench::Verdict verdict("parcel_report_benchmark");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  db::testing::TempFolder folder;
  const std::string path = folder.File("parcels.fdb");
  {
    db::Database database;
    db::testing::CreateTestDatabase(database, path);
    RunTaxSchemaScripts(database);
    BuildParcels(database);
    database.Disconnect();
  }
  db::Database& database = bench::OpenTaxStorage(path).Database();
  report::Table warm;
  // Both sides read from a warm cache.
  Fetch(database, "select count(*), sum(v.TAXABLE), max(p.OWNERSORTNAME) from PARCELS p join PARCELVALUES v on "
                  "v.PARCELNBR = p.PARCELNBR", warm);

  // The listing as the program runs it (its count, its fetch and the sort by
  // owner), then the plain side, turn about three times; each side's best run
  // is compared, so that one slowed by the machine's other work does not
  // decide the ratio.
  std::unique_ptr<TVNSQVRptParcelExec> listing;
  double listingSeconds = 1e9, plainSeconds = 1e9;
  for (int round = 0; round < 3; ++round) {
    listing = std::make_unique<TVNSQVRptParcelExec>(std::string(TAX_SOURCE_DIR) +
                                                    "/resources/reports/standard/parcels/pclstats/ParcelList.rtm");
    listing->SetReportMode("VIEW");
    const TStringList criteria{"CBTAXYEAR=2024", "ORDERBY1=OwnerSortName", "UIORDERBY1=Owner Name"};
    listing->AssignUnitProp(criteria);
    listing->TVNSQVRptCommonExec1::AssignUnitProperties(criteria, TTaxReportFilterOptions());
    listing->AssignUnitProperties(criteria);
    Clock::time_point start = Clock::now();
    listing->ExecuteAsSubReport();
    listingSeconds = std::min(listingSeconds, Seconds(start));
    report::Table plain;
    plainSeconds = std::min(
        plainSeconds,
        Fetch(database,
              "select p.TAXUNIT, p.PARCELNBR, v.PROPERTYCLASS, v.SCHOOLDISTRICT, p.VILLAGECODE, p.PROPSORTADDR, "
              "v.TAXABLE, v.ASSESSED, v.DESCRIBEDACRES, p.OWNERSORTNAME from PARCELS p join PARCELVALUES v on "
              "v.PARCELNBR = p.PARCELNBR and v.TAXYEAR = 2024 order by p.OWNERSORTNAME",
              plain));
  }
  const size_t listed = listing->ReportDM->tblParcels().size();
  Report(verdict, "parcel listing", listingSeconds, plainSeconds, listed, 2);
  listing.reset();

  // The parcel data report as the program runs it over the first parcels:
  // its count and rows, then its per-parcel pipelines laid out and printed.
  size_t dataRows = 0;
  {
    TVNSQVRptParcelTbillExec data(std::string(TAX_SOURCE_DIR) +
                                  "/resources/reports/standard/parcels/pcldata/PrclData.rtm");
    data.SetReportMode("VIEW");
    const TStringList criteria{"EDTBEGINPARCELNBR=47-0000000",
                               "EDTENDPARCELNBR=47-" + std::string(7 - std::to_string(FormParcels - 1).size(), '0') +
                                   std::to_string(FormParcels - 1),
                               "CBTAXYEAR=2024", "ORDERBY1=ParcelNbr", "UIORDERBY1=Parcel Number"};
    data.AssignUnitProp(criteria);
    data.TVNSQVRptCommonExec1::AssignUnitProperties(criteria, TTaxReportFilterOptions());
    data.AssignUnitProperties(criteria);
    const Clock::time_point start = Clock::now();
    data.ExecuteAsSubReport();
    dataRows = data.ReportDM->tblParcels().size();
    std::printf("parcel data: %zu parcels counted and fetched in %.3f s\n", dataRows, Seconds(start));
    // The run for the tables hides the report's rows from the engine; the
    // print shows them, as a view of the report does.
    data.ReportDM->Pipeline("Parcels").visible = true;
    PrintToPdf("parcel data", "standard/parcels/pcldata/PrclData.rtm", data.ReportDM->Pipelines(),
               folder.File("parcels.pdf"));
  }
  Storage()->Close();
  EndStorageUnit();
  if (listed != static_cast<size_t>(ParcelCount) || dataRows != static_cast<size_t>(FormParcels)) return 1;
  return verdict.ExitCode();
}
