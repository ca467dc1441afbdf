/*
 * Tests that the standard tax roll files of unit 010 in period W24 carry the same roll out of the
 * database and back in. Roll() flattens parcels, contacts, bills and levy lines into one string,
 * which the tests compare with a literal or with its value before the data was deleted. Export()
 * and the unit tax roll export write the files, and Import() loads them through the standard
 * importer. One fixture starts from the export fixture's rows; the other starts from the worked
 * example's levies, so a test there has to import the standard files before it can post a payment
 * or export. The golden tests also compare the written files byte for byte with stored ones.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "county_import_fixture.h"
#include "data/storage/storage.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "importexport/rules/importer/importer_registry.h"
#include "importexport/rules/rollexport/unit_tax_roll_export.h"
#include "importexport/rules/settlement/settlement_export.h"
#include "importexport/rules/standard/qor_county_import_bills.h"
#include "platform/zip/zip_archive.h"
#include "support/importexport/rules/export_fixture.h"
#include "support/taxrules/rules/tax_rules_fixture.h"
#include "taxrules/rules/names/parser_ini_cache.h"

namespace {

// The roll of unit 010 in W24 that the standard files carry.
class StandardRollTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override {
    // Runs after the base SetUp and before a test creates an importer.
    TaxRulesDatabaseTest::SetUp();
    InitializeINIFilename(ParserINIFilename());
  }
  // Parcels, names, bills and levy lines of unit 010 as the records carry them.
  std::string Roll() {
    // Each of the four parts sorts its rows in a subquery so that list() joins them in a
    // repeatable order. A part without a value becomes empty text, so the bars between parts stay.
    // A blank or null SORTNAME is replaced by the name CONTACT_RULES.SORT_NAME builds from its
    // pieces, so a contact compares equal whether or not its sort name was stored. Paid amounts
    // are not included.
    return Lookup(
               "select list(PARCELNBR || '/' || PROPERTYCLASS || '/' || SCHOOLDISTRICT, ',') from "
               "(select * from PARCELS where TAXUNIT = '010' order by PARCELNBR)")
               .value_or("") +
           "|" +
           Lookup(
               "select list(c.CATEGORYCODE || ':' || coalesce(nullif(trim(q.SORTNAME), ''), "
               "CONTACT_RULES.SORT_NAME(q.LASTNAME, q.FIRSTNAME, q.MIDDLENAME, q.SUFFIX), '') || ':' || "
               "coalesce(q.STREETNUMBER, '') || ':' || coalesce(q.CITY, ''), ',') from (select * from PARCELCONTACTS "
               "order by PARCELNBR, CATEGORYCODE) c join QV_CONTACTS q on q.CONTACTID = c.CONTACTID")
               .value_or("") +
           "|" +
           Lookup(
               "select list(PARCELNBR || '/' || TAXPERIOD || '/' || TAXABLE_CURRENT || '/' || ASSESSED_CURRENT, ',') "
               "from (select * from TAXBILLS order by PARCELNBR)")
               .value_or("") +
           "|" +
           Lookup(
               "select list(t.UITAXCODE || '=' || d.LEVY_CURRENT || '/' || d.LEVY_ORIGINAL, ',') from (select * "
               "from TAXBILLDETAILS order by PARCELNBR, TAXID) d join TAXES t on t.TAXID = d.TAXID")
               .value_or("");
  }
  // Imports the standard files of the folder through the standard importer.
  void Import(const std::string& folder, bool legals = false) {
    std::unique_ptr<TVNSCustomImporter> created = CreateImporter(10, Store());
    // The pointer is borrowed from created, which must outlive it. If the cast fails, the
    // assertion leaves only this helper and the calling test goes on.
    auto* importer = dynamic_cast<TVNSCustomImportBills*>(created.get());
    ASSERT_NE(importer, nullptr);
    SetFullLoadOfW24Unit010(*importer);
    importer->UpdateLegalDescriptions = legals;
    // The folder and the options are set before ParseFiles, and the steps run in the order parse,
    // validate, import.
    importer->SetSourcePath(folder);
    importer->AddUpdateBatch();
    importer->ParseFiles();
    importer->ValidateData();
    importer->ImportData();
    EXPECT_EQ(importer->Errors, 0);
  }
  // Exports the standard settlement of unit 010 in W24 into a folder of its
  // own; the run's files.
  TSettlementFiles Export() {
    const std::string folder = Folder().File("settle/");
    std::filesystem::create_directory(folder);
    TSettlementExport run;
    run.Database = &Store().Database();
    run.Key = "QOR-DOS";
    run.Period = "W24";
    run.TaxUnit = "010";
    run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", false), folder, "W24", "010", false);
    // EXPECT rather than ASSERT, because a fatal assertion can't be used in a function that
    // returns a value. A failed run is reported, yet callers still receive the file names and go
    // on to open the archive.
    EXPECT_TRUE(run.Run());
    return run.Files;
  }
};

// The export fixture's unit 010 with its W24 control row.
class StandardRoundTripTest : public StandardRollTest {
 protected:
  void SetUp() override {
    StandardRollTest::SetUp();
    Commit(ExportFixtureSql);
    Commit("insert into TAXUNITS (TAXUNIT, UNITNAME, SUMMERSETTLEMENTYN) values ('010', 'EAST TOWNSHIP', 'N')");
    Commit(W24Unit010ControlSql("0", 2));
  }
};

TEST_F(StandardRoundTripTest, TheStandardFilesImportBackToTheSameRoll) {
  // An owner without a sort name, as every contact loaded from the standard files.
  Commit("update QV_CONTACTS set SORTNAME = null, FIRSTNAME = 'ANN' where LASTNAME = 'O''BRIEN'");
  // The export runs before the tables are emptied below; its archive is then the only source of
  // the deleted rows.
  const TSettlementFiles files = Export();
  const std::string before = Roll();
  // Pinning the text keeps the final comparison from passing on two empty rolls. O'BRIEN ANN is
  // built from the last and first name, since SORTNAME was just set to null.
  EXPECT_EQ(before,
            "47-010-001/201/33020|ADDR::12:LANSING,OWNER:O'BRIEN ANN:12:LANSING,TBILL:FIRST BANK ESCROW:900:DETROIT|"
            "47-010-001/W24/40000/50000|CNTY=180.4900/180.4900,FEE=1.8000/1.8000");

  const std::string delivery = Folder().File("delivery/");
  std::filesystem::create_directory(delivery);
  TZipArchive archive(files.Archive);
  // Binary mode keeps the line ends as packed. Each stream is a temporary that closes at the end
  // of its statement, so the files are complete before the import reads them.
  for (size_t i = 0; i < archive.Count(); ++i)
    std::ofstream(delivery + archive.EntryName(i), std::ios::binary) << archive.ReadEntry(i);
  // Rows that refer to others go first: details before bills, parcel contacts before contacts,
  // parcels last. TAXES stays, because Roll() joins it for the tax codes.
  for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELCONTACTS", "QV_CONTACTS", "PARCELS"})
    Commit(std::string("delete from ") + table);

  Import(delivery);
  EXPECT_EQ(Roll(), before);
}

std::string Fixtures(const std::string& folder) {
  // The result ends in a slash, so callers append a file name directly.
  return std::string(TAX_FIXTURES_DIR) + "/" + folder + "/";
}

std::string FileText(const std::string& path) {
  // Read as binary for an exact comparison. A file that can't be opened gives empty text, which
  // shows up as a mismatch against any entry with content.
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The roll that the standard fixture's files give, with the worked example's
// partial payment on 12-345-001: what the settlement golden files carry.
constexpr const char* GoldenRoll =
    "12-345-001/201/33010,12-345-002/201/33010,12-345-003/201/33010|"
    "ADDR::123:LANSING,OWNER:SMITH JOHN:123:LANSING,TBILL:SMITH JOHN:123:LANSING,"
    "ADDR::45:OKEMOS,OWNER:DOE JANE:45:OKEMOS,TBILL:DOE JANE:PO:HOLT,"
    "ADDR:::DANSVILLE,OWNER:ROE RICHARD:9:MASON,TBILL:ROE RICHARD:9:MASON|"
    "12-345-001/W24/83217/180000,12-345-002/W24/50000/180000,12-345-003/W24/0/0|"
    "CNTY=375.5000/375.5000,SCHOP=898.7600/898.7600,TWP=79.1600/79.1600,DRAIN=45.0000/45.0000,FEE=13.5300/13.5300,"
    "CNTY=225.6200/225.6200,DRAIN=90.5000/90.5000,FEE=4.2100/4.2100";

// Unit 010 of period W24 with the worked example's levies and control row,
// receipts numbered from 1041.
class StandardSettlementGoldenTest : public StandardRollTest {
 protected:
  void SetUp() override {
    StandardRollTest::SetUp();
    for (const std::string& sql : W24Unit010Sql(WorkedExampleLevies)) Commit(sql);
    Commit(W24Unit010ControlSql());
    Commit("update JX_RECEIPTCOUNTER set LASTSEQUENCENBR = 1040 where COUNTERID = 1");
    Commit(
        "insert into PAYMENTMETHODS (PAYMENTMETHODID, PAYMENTMETHODCODE, PAYMENTMETHODDESC, CASHDRAWERYN, "
        "INHERENTYN, PAYMENTCATEGORYID) values (1, 'CASH', 'Cash', 'Y', 'N', 1)");
  }
  // Each parcel's legal text, its lines joined by "/".
  std::string LegalTexts() {
    // Line breaks are matched as CR LF pairs, so LOT 14 ASSESSORS PLAT NO 3 and EXC N 10 FT come
    // out joined by one slash. The cast limits a text to 2000 characters.
    return Lookup(
               "select list(PARCELNBR || ':' || replace(cast(TEXT as varchar(2000)), ascii_char(13) || "
               "ascii_char(10), '/'), ',') from (select * from PARCELLEGALS order by PARCELNBR)")
        .value_or("");
  }
  // The worked example's partial payment: 500.00 in cash on 2025-02-20 on
  // 12-345-001, split and posted by the payment procedures; the receipt number.
  std::string PostPartialPayment() {
    db::Transaction work(Db());
    // The first procedure splits the 500.00, and its totals and TAXDETAIL_LIST feed the second,
    // which posts them. Both take their values from the bill row of 12-345-001, so the roll must
    // already be imported; without that bill no row comes back.
    db::Statement post(
        Db(),
        "select r.UIRECEIPTNBR from TAXBILLS b "
        "cross join (select first 1 * from JX_TAXPAY_PARTIALPAY_EXEC((select TAXBILLID from TAXBILLS where "
        "PARCELNBR = '12-345-001' and TAXPERIOD = 'W24'), date '2025-02-20', 500, 'N', null)) x "
        "cross join JX_TAXPAY_POSTPAYMENT_EXEC_UI(b.TAXBILLID, 'R', b.PARCELNBR, b.TAXPERIOD, 'S', date '2025-02-20', "
        "date '2025-02-20', 'SMITH JOHN', '', '', '', '', 500, x.TOTALTAXPAYMENT, x.TOTALADMINFEE, x.TOTALPENALTY, "
        "x.TOTALINTEREST, 500, 0, 500, x.TAXYETDUE, 500, 0, 0, 0, 500, 0, x.TAXDETAIL_LIST, '=0/', b.LASTEDITDATE, "
        "1, 0, 0) r "
        "where b.PARCELNBR = '12-345-001' and b.TAXPERIOD = 'W24'",
        &work);
    post.Execute();
    // The receipt number is read before the statement closes. No row gives an empty string, which
    // fails the callers' check for E0001041.
    const std::string receipt = post.Eof() ? "" : post.Fields(0).AsString();
    post.Close();
    work.Commit();
    return receipt;
  }
};

TEST_F(StandardSettlementGoldenTest, TheSettlementOfTheStandardRollEqualsItsGoldenFiles) {
  Import(Fixtures("import/standard"));
  ASSERT_EQ(PostPartialPayment(), "E0001041");
  // The five paid amounts add up to 485.58 and the penalties to 14.42, together the 500.00
  // received. The last line, 4.65, bears no penalty.
  EXPECT_EQ(Lookup("select list(cast(PAID_CURRENT as numeric(18,2)) || '+' || cast(PENALTY_CURRENT as numeric(18,2)), "
                   "',') from (select * from TAXBILLDETAILS where PARCELNBR = '12-345-001' order by TAXID)"),
            "129.13+3.87,309.09+9.27,27.23+0.82,15.48+0.46,4.65+0.00")
      << "the worked example's split";
  // The payment doesn't show here, because Roll() reads levies and values only. Parcel 12-345-003
  // has a 0/0 bill and no levy lines, so the last part ends with the second parcel.
  EXPECT_EQ(Roll(), GoldenRoll);

  const TSettlementFiles files = Export();
  TZipArchive archive(files.Archive);
  // Fatal, because the checks below read entries 0 and 1.
  ASSERT_EQ(archive.Count(), 2u);
  EXPECT_EQ(archive.EntryName(0), "TSUMW24.010");
  EXPECT_EQ(archive.EntryName(1), "TDETW24.010");
  EXPECT_EQ(archive.ReadEntry(0), FileText(Fixtures("export/standard") + "TSUMW24.010"));
  EXPECT_EQ(archive.ReadEntry(1), FileText(Fixtures("export/standard") + "TDETW24.010"));
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(files.Archive).parent_path()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(left, std::vector<std::string>{"W24-U010.zip"}) << "the text files are gone";
}

TEST_F(StandardSettlementGoldenTest, TheGoldenFilesImportIntoAFreshDatabaseAsTheSameRoll) {
  // The golden files were written after the partial payment, yet none is posted here: the roll
  // text leaves paid amounts out.
  Import(Fixtures("export/standard"));
  EXPECT_EQ(Roll(), GoldenRoll);
}

TEST_F(StandardSettlementGoldenTest, TheTaxRollsStandardStepWritesTheGoldenFilesThatImportBack) {
  // Legal descriptions are switched on because this export also writes a LEGAL file, which has to
  // match its golden copy.
  Import(Fixtures("import/standard"), true);
  ASSERT_EQ(PostPartialPayment(), "E0001041");
  const std::string legals = LegalTexts();
  ASSERT_EQ(legals,
            "12-345-001:LOT 14 ASSESSORS PLAT NO 3/EXC N 10 FT,12-345-002:COM AT NE COR SEC 12 T2N R1W,"
            "12-345-003:HIGHWAY PARCEL");

  const std::string folder = Folder().File("roll/");
  std::filesystem::create_directory(folder);
  TUnitTaxRollExport run;
  run.Database = &Store().Database();
  run.Key = "STANDARD";
  run.Period = "W24";
  run.Codes = {"010"};
  run.Folder = folder;
  std::vector<int> steps;
  // Packs both numbers into one: 13, 23 and 33 mean files 1, 2 and 3 of 3.
  run.OnFile = [&](int file, int files) { steps.push_back(file * 10 + files); };
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(steps, (std::vector<int>{13, 23, 33}));
  const std::string archive = folder + "W24-U010.zip";
  // The archive's full path comes first, then its entries indented by one blank, then an empty
  // line.
  EXPECT_EQ(run.Results(), (std::vector<std::string>{archive, " TSUMW24.010", " TDETW24.010", " LEGALW24.010", ""}));
  TZipArchive zip(archive);
  ASSERT_EQ(zip.Count(), 3u);
  for (size_t i = 0; i < zip.Count(); ++i)
    EXPECT_EQ(zip.ReadEntry(i), FileText(Fixtures("export/standard") + zip.EntryName(i))) << zip.EntryName(i);
  EXPECT_FALSE(std::filesystem::exists(folder + "LEGALW24.010")) << "packed and removed";

  // The archive's files load back into an empty roll as the same roll.
  const std::string delivery = Folder().File("delivery/");
  std::filesystem::create_directory(delivery);
  for (size_t i = 0; i < zip.Count(); ++i)
    std::ofstream(delivery + zip.EntryName(i), std::ios::binary) << zip.ReadEntry(i);
  // PARCELLEGALS is emptied too, so the legal texts compared at the end can come only from the
  // delivery.
  for (const char* table : {"TAXBILLDETAILS", "TAXBILLS", "PARCELCONTACTS", "QV_CONTACTS", "PARCELLEGALS", "PARCELS"})
    Commit(std::string("delete from ") + table);
  Import(delivery, true);
  EXPECT_EQ(Roll(), GoldenRoll);
  EXPECT_EQ(LegalTexts(), legals);
}

// Legal texts longer than a record's 50 characters, in separate folders.
TEST_F(StandardSettlementGoldenTest, ALongLegalLineGoesOnInTheNextRecordsAndSeparateFoldersAreNotPacked) {
  Import(Fixtures("import/standard"), true);
  // 120 characters fill two records of 50 and leave 20 for a third.
  const std::string line(120, 'X');
  Commit("update PARCELLEGALS set TEXT = '" + line +
         "' || ascii_char(13) || ascii_char(10) || 'LAST' "
         "where PARCELNBR = '12-345-003'");
  const std::string folder = Folder().File("roll/");
  std::filesystem::create_directory(folder);
  TUnitTaxRollExport run;
  run.Database = &Store().Database();
  run.Key = "STANDARD";
  run.Period = "W24";
  run.Codes = {"010", "030"};
  run.Folder = folder;
  // Without packing, the files stay in a subfolder per period and unit, here W24/010/, and the
  // results list their full paths without the indent.
  run.Zip = false;
  std::vector<std::string> messages;
  run.ShowMessage = [&](const std::string& text) { messages.push_back(text); };
  ASSERT_TRUE(run.Run());
  const std::string unit = folder + "W24/010/";
  EXPECT_EQ(run.Results(),
            (std::vector<std::string>{unit + "TSUMW24.010", unit + "TDETW24.010", unit + "LEGALW24.010", ""}));
  EXPECT_EQ(messages, std::vector<std::string>{"No records were found that match the specified criteria."})
      << "unit 030 has no bills; the loop went on";
  std::istringstream legal(FileText(unit + "LEGALW24.010"));
  std::vector<std::string> lines;
  // The 57 characters from offset 22 are a 7-character prefix with the record number and 50
  // characters of text; anything after them, such as a carriage return, is cut off.
  for (std::string text; std::getline(legal, text);)
    if (text.starts_with("12-345-003")) lines.push_back(text.substr(22, 57));
  // 57 less the prefix of 7 and the 20 remaining X leaves 30 blanks of padding. LAST follows a
  // line break in the text, so it starts record 4 instead of filling up record 3.
  const std::string tail = std::string(57 - 7 - 20, ' ');
  EXPECT_EQ(lines,
            (std::vector<std::string>{"    1  " + line.substr(0, 50), "    2  " + line.substr(50, 50),
                                      "    3  " + line.substr(100) + tail, "    4  LAST" + std::string(46, ' ')}));
  EXPECT_FALSE(std::filesystem::exists(unit + "W24-U010.zip"));
}

}  // namespace
