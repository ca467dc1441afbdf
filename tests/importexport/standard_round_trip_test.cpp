/*
 * Sends one unit's tax roll out through the settlement export and back in through the bill
 * importer, and requires the same roll at the end. Roll() is the yardstick: it flattens the stored
 * records to one text, taken once before the export's tables are emptied and once after the
 * import. Between the two, the exported archive is unpacked to a delivery folder, which becomes
 * the importer's source. The export, the first Roll(), the deletes and the import must keep this
 * order, since each works on what the one before left.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "importexport/importer/importer_registry.h"
#include "importexport/settlement/settlement_export.h"
#include "importexport/standard/qor_county_import_bills.h"
#include "platform/zip/zip_archive.h"
#include "storage/storage.h"
#include "taxrules/names/parser_ini_cache.h"
#include "taxrules/support/tax_rules_fixture.h"
#include "export_fixture.h"

namespace {

// The export fixture's unit 010 with its W24 control row.
class StandardRoundTripTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    TaxRulesDatabaseTest::SetUp();
    InitializeINIFilename(ParserINIFilename());
    Commit(ExportFixtureSql);
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('010', 'EAST TOWNSHIP', 'N')");
    Commit("insert into TAXUNITCONTROL (RECORDID, TAXPERIOD, TAXUNIT, ADMINFEERATE, MINADMINFEE, INTERESTRATE, "
           "PENALTYRATE, BEGININTERESTDATE, BEGINPENALTYDATE, DEFERMENTEXPIRESDATE, TAXROLLDATE, SETTLEMENTDATE, "
           "CALCBILLSDATE, SETTLEMENTIMPORTDATE, SETTLEMENTFINALIZEDDATE, ADMINFEETAXID, SENDPAYMENTTO_1, "
           "SENDPAYMENTTO_2, SENDPAYMENTTO_3, SENDPAYMENTTO_4, INTERESTONADMINFEEYN, PENALTYONADMINFEEYN, "
           "XFERPENALTYOWNRATEYN, XFERPENALTYRATE, XFERINTERESTOWNRATEYN, COLLECTAUTHDATE, ADMINTAXACCOUNTNBR, "
           "ADMINPENACCOUNTNBR, ADMININTACCOUNTNBR, OTHERPAYACCOUNTNBR, OVERPAYACCOUNTNBR, ADJUSTPAYACCOUNTNBR, "
           "CASHDEBITACCOUNTNBR) values (0, 'W24', '010', 1.0, 0, 1.0, 3.0, '2025-03-01', '2025-02-15', "
           "'2025-02-15', '2024-12-01', '2025-03-01', '2024-11-20', '2024-12-05', '2025-03-10', 2, 'Treasurer', "
           "'', '', '', 'N', 'N', 'N', 0.5, 'Y', '2024-10-01', '', '', '', '', '', '', '')");
  }
  // Parcels, names, bills and levy lines of unit 010 as the records carry them.
  std::string Roll() {
    // Four parts joined by "|", and a part without rows becomes an empty text. The inner selects
    // sort the rows so that list() joins them in a fixed order. A null inside a concatenation
    // makes the whole entry null, and list() skips it, hence the coalesce around contact fields
    // that may be empty. A blank SORTNAME is replaced by the name built from its parts, so a
    // contact compares equal whether or not it stores one. Contact and tax ids serve only for
    // joins and sorting and are not written out, so new contact ids after the import do no harm.
    return Lookup("select list(PARCELNBR || '/' || PROPERTYCLASS || '/' || SCHOOLDISTRICT, ',') from "
                  "(select * from PARCELS where TAXUNIT = '010' order by PARCELNBR)").value_or("") + "|" +
           Lookup("select list(c.CATEGORYCODE || ':' || coalesce(nullif(trim(q.SORTNAME), ''), "
                  "CONTACT_RULES.SORT_NAME(q.LASTNAME, q.FIRSTNAME, q.MIDDLENAME, q.SUFFIX), '') || ':' || "
                  "coalesce(q.STREETNUMBER, '') || ':' || coalesce(q.CITY, ''), ',') from (select * from PARCELCONTACTS "
                  "order by PARCELNBR, CATEGORYCODE) c join QV_CONTACTS q on q.CONTACTID = c.CONTACTID").value_or("") + "|" +
           Lookup("select list(PARCELNBR || '/' || TAXPERIOD || '/' || TAXABLE_CURRENT || '/' || ASSESSED_CURRENT, ',') "
                  "from (select * from TAXBILLS order by PARCELNBR)").value_or("") + "|" +
           Lookup("select list(t.UITAXCODE || '=' || d.LEVY_CURRENT || '/' || d.LEVY_ORIGINAL, ',') from (select * "
                  "from TAXBILLDETAILS order by PARCELNBR, TAXID) d join TAXES t on t.TAXID = d.TAXID").value_or("");
  }
};

TEST_F(StandardRoundTripTest, TheStandardFilesImportBackToTheSameRoll) {
  // An owner without a sort name, as every contact loaded from the standard files.
  Commit("update QV_CONTACTS set SORTNAME = null, FIRSTNAME = 'ANN' where LASTNAME = 'O''BRIEN'");
  // The closing slash matters, as the file names are appended to this text.
  const std::string folder = Folder().File("settle/");
  std::filesystem::create_directory(folder);
  TSettlementExport run;
  run.Database = &Store().Database();
  run.Key = "QOR-DOS";
  run.Period = "W24";
  run.TaxUnit = "010";
  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", false), folder, "W24", "010", false);
  // The rest of the test reads the archive this run writes, so a failure ends the test here.
  ASSERT_TRUE(run.Run());
  const std::string before = Roll();
  // Pinning the text also proves the roll is not empty; otherwise two empty rolls would compare
  // equal at the end. The ADDR contact has no name at all, which gives the two colons in a row.
  EXPECT_EQ(before,
            "47-010-001/201/33020|ADDR::12:LANSING,OWNER:O'BRIEN ANN:12:LANSING,TBILL:FIRST BANK ESCROW:900:DETROIT|"
            "47-010-001/W24/40000/50000|CNTY=180.4900/180.4900,FEE=1.8000/1.8000");

  const std::string delivery = Folder().File("delivery/");
  std::filesystem::create_directory(delivery);
  TZipArchive archive(run.Files.Archive);
  for (size_t i = 0; i < archive.Count(); ++i)
    std::ofstream(delivery + archive.EntryName(i), std::ios::binary) << archive.ReadEntry(i);
  // Dependent rows go first: bill details before bills, and contact links before the contacts and
  // parcels they join. TAXES stays, because Roll() takes the tax codes from it.
  for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELCONTACTS", "QV_CONTACTS", "PARCELS"})
    Commit(std::string("delete from ") + table);

  // The registry returns the general importer type, so the cast checks that number 10 is a bill
  // importer. The object stays owned by created, and importer only points into it.
  std::unique_ptr<TVNSCustomImporter> created = CreateImporter(10, Store());
  auto* importer = dynamic_cast<TVNSCustomImportBills*>(created.get());
  ASSERT_NE(importer, nullptr);
  importer->SetTaxperiod("W24");
  importer->SetTaxunit("010");
  importer->SetSourcePath(delivery);
  // The parcels table is empty by now, so parcels have to be added and not merely updated.
  importer->AddParcels = true;
  importer->UpdateParcelMasterFile = true;
  importer->UpdateParcelNamesFiles = true;
  importer->UpdateTaxBills = true;
  // Both dates equal the TAXROLLDATE of the control row from SetUp, 1 December 2024.
  importer->Asofdate = EncodeDate(2024, 12, 1);
  importer->Taxrolldate = EncodeDate(2024, 12, 1);
  // The steps build on each other: the batch is recorded, the files are parsed, the parsed data is
  // validated, and only then is it written to the tables.
  importer->AddUpdateBatch();
  importer->ParseFiles();
  importer->ValidateData();
  importer->ImportData();
  EXPECT_EQ(importer->Errors, 0);
  EXPECT_EQ(Roll(), before);
}

}  // namespace
