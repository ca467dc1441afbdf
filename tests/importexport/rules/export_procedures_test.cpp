/*
 * Exercises the settlement export end to end against a fixture database: each test fills a
 * TSettlementExport, runs it and reads the zip archive it leaves in a folder of its own. Expected
 * records are built field by field with the padding helpers, so a wrong width or a swapped column
 * shows up as a text difference. The later tests insert receipts or alter a contact before the
 * run, or interrupt it, and then check what is listed or what remains on disk. The folder starts
 * empty for each test, which the checks of leftover files rely on.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ground/db/database.h"
#include "ground/db/statement.h"
#include "ground/dbtesting/test_database.h"
#include "importexport/rules/settlement/settlement_export.h"
#include "platform/zip/zip_archive.h"
#include "support/importexport/rules/export_fixture.h"
#include "support/schema/tax_schema.h"

namespace {

// Left-aligned field, filled with blanks on the right. The text must fit: the subtraction is
// unsigned, so a text longer than the width wraps to a huge count and the string constructor
// throws instead of cutting the text.
std::string TextField(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}
// Right-aligned counterpart for amounts and counts, with the same limit on length:
// NumberField("17", 7) gives five blanks and then 17.
std::string NumberField(const std::string& text, size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

// Positions 1 to 309 of the fixture parcel's summary and name-change
// records: parcel, owner, tax-bill and property names and addresses.
std::string FixtureAddresses() {
  // The owner part ends after 143 characters (24+30+30+7+1+22+15+3+11), the tax bill part adds 120
  // and the property part 46, which makes the 309. Tests that cut a name out of a record count
  // from these offsets, so a changed width here moves them too.
  return TextField("47-010-001", 24) + TextField("O'BRIEN & SONS", 30) + TextField("C/O ANN", 30) + TextField("12", 7) +
         "N" + TextField("MAIN ST", 22) + TextField("LANSING", 15) + TextField("MI", 3) +
         TextField("48933", 11) +  // owner
         TextField("FIRST BANK ESCROW", 31) + TextField("", 30) + TextField("900", 7) + TextField("", 2) +
         TextField("BOX", 21) + TextField("DETROIT", 15) + TextField("MI", 3) + TextField("48201", 11) +  // tax bill
         TextField("12", 7) + TextField("N", 2) + TextField("MAIN ST", 21) + TextField("LANSING", 16);    // property
}

class ExportProceduresTest : public db::testing::DatabaseTest {
 protected:
  // The database of each test comes from the tax schema template; the fixture rows are added on
  // top in SetUp.
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  void SetUp() override {
    // The base class goes first, because the statements below already use its database and folder.
    DatabaseTest::SetUp();
    Db().ExecuteImmediate(ExportFixtureSql);
    // The trailing slash matters: file names are appended to this string as they are. A subfolder
    // keeps other files of the test out of the way when its contents are listed.
    folder_ = Folder().File("settle/");
    std::filesystem::create_directory(folder_);
  }
  // A run of unit 010 in W24 of the type, its files in the settlement folder.
  void Prepare(TSettlementExport& run, const std::string& key, bool nameChanges = false) {
    // Sets what a run needs beyond its defaults. RemapSQL, the callbacks and the date range stay
    // untouched, so a test sets those after this call.
    run.Database = &Db();
    run.Key = key;
    run.NameChanges = nameChanges;
    run.Period = "W24";
    run.TaxUnit = "010";
    run.Files = ExpandSettlementFiles(SettlementFileTemplate(key, nameChanges), folder_, "W24", "010", false);
  }
  // Splits one archive entry at line feeds. The carriage return stays at the end of each line,
  // which is why the expected records end in "\r" and a missing one would fail the comparison.
  std::vector<std::string> Lines(const std::string& archive, size_t entry) {
    std::istringstream text(TZipArchive(archive).ReadEntry(entry));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::string folder_;
};

TEST_F(ExportProceduresTest, StandardSettlementWritesTheStandardRecords) {
  TSettlementExport run;
  run.Database = &Db();
  run.Key = "QOR-DOS";
  run.Period = "W24";
  run.TaxUnit = "010";
  // The expression is evaluated per tax line: the fixture's parcel is in unit 010 with class 201,
  // so its CNTY levy is exported as C01, while the fee line falls through to the else branch and
  // stays FEE.
  run.RemapSQL = "case when (taxunit='010' and propertyclass='201' and uitaxcode='CNTY') then 'C01' else uitaxcode end";
  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", false), folder_, "W24", "010", false);
  ASSERT_TRUE(run.Run());

  // The summary record, field by field from the standard layout.
  const std::string summary =
      FixtureAddresses() + TextField("201", 4) + TextField("401", 4) + "33020" + NumberField("50000", 9) +
      NumberField("0", 10) + NumberField("100", 4) + NumberField("40000", 9) + TextField(" 01 MAY 2020", 13) +
      TextField("", 12) + NumberField("50000", 9) + NumberField("40000", 10) + NumberField("17", 7) +
      NumberField("180.49", 12) + NumberField("1.80", 12) + NumberField("182.29", 12) + NumberField("4.5123", 10) +
      NumberField("98.20", 12) + NumberField("1.80", 12) + NumberField("100.00", 12) + NumberField("100.00", 12) +
      NumberField("82.29", 12) + TextField(" 15 DEC 2024", 13) + TextField("E0000042", 9) + NumberField("0.00", 11) +
      NumberField("0.00", 12) + NumberField("100", 5) + NumberField("50000", 10) + NumberField("50000", 10) +
      NumberField("40000", 10) + NumberField("40000", 10) + NumberField("180.49", 12) + NumberField("1.80", 12) +
      NumberField("182.29", 12);
  // 309 characters of names and addresses plus 328 of values. Checking the length first separates
  // a slip in the expected text from a fault in the export.
  ASSERT_EQ(summary.size(), 637u);
  const std::string archive = folder_ + "W24-U010.zip";
  // The amounts hang together: 40000 at 4.5123 per thousand is 180.49, the fee of 1.80 brings it
  // to 182.29, and the payment of 98.20 plus 1.80 leaves 82.29 due.
  EXPECT_EQ(Lines(archive, 0), std::vector<std::string>{summary + "\r"});

  // The levy and the paid amount each stand twice in a detail record, so the helper takes them
  // once and repeats them: levy in the 12 and the last 15 wide column, paid in two neighbouring
  // ones.
  const auto detail = [](const std::string& code, const std::string& description, const std::string& millage,
                         const std::string& levy, const std::string& paid, const std::string& due) {
    return TextField("47-010-001", 24) + TextField(code, 10) + TextField(description, 25) + NumberField(millage, 9) +
           NumberField(levy, 12) + NumberField(paid, 15) + NumberField(paid, 15) + NumberField(due, 15) +
           NumberField(levy, 15) + "\r";
  };
  // Due is worked out per line: 180.49 less 98.20 leaves 82.29 on the county levy, and the fee is
  // fully paid. Together the lines agree with the 82.29 of the summary record.
  EXPECT_EQ(Lines(archive, 1),
            (std::vector<std::string>{detail("C01", "County operating", "4.5123", "180.49", "98.20", "82.29"),
                                      detail("FEE", "Administration fee", "0.0000", "1.80", "1.80", "0.00")}));
}

TEST_F(ExportProceduresTest, NameChangesListOnlyParcelsChangedInTheRange) {
  TSettlementExport run;
  run.Database = &Db();
  run.Key = "QOR-DOS";
  run.NameChanges = true;
  run.Period = "W24";
  run.TaxUnit = "010";
  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", true), folder_, "", "010", false);
  // Takes any message of the run and drops it, so the empty range below is judged by the return
  // value alone.
  run.ShowMessage = [](const std::string&) {};
  // Edit dates are set by the triggers: everything was edited today.
  db::Statement today(Db(), "select current_date, cast(current_date as char(11)) from rdb$database");
  today.Execute();
  // The day is read from the database server and not from the test's own clock, because the edit
  // dates it is compared with are set there.
  const TDateTime day = today.Fields(0).AsDateTime();
  // A range that ends yesterday holds none of today's edits, so the run has nothing to list and
  // returns false.
  run.BeginDate = day - 1;
  run.EndDate = day - 1;
  EXPECT_FALSE(run.Run());

  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", true), folder_, "", "010", false);
  run.BeginDate = day;
  run.EndDate = day;  // the end date counts its whole day
  ASSERT_TRUE(run.Run());
  const std::vector<std::string> lines = Lines(folder_ + "NAMES010.zip", 0);
  // The record ends with the edit date as text. It changes with the day the test runs, so the
  // expected text comes from the database's own date procedure.
  db::Statement text(Db(), "select DAYMONTHYEAR from QV_EXPORT_DATE_TEXT(current_date)");
  text.Execute();
  EXPECT_EQ(lines, std::vector<std::string>{FixtureAddresses() + text.Fields(0).AsString() + " 010\r"});
}

}  // namespace

namespace {

// Receipts of the fixture's bill: a partial payment, a voided one and its
// reversal, and one of the next month.
const char* const ExportReceiptsSql =
    "execute block as begin\n"
    "  insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXBILLID, PARCELNBR, TAXPERIOD, ACCOUNTINGDATE,\n"
    "    TAXPAID, ADMINFEEPAID, PENALTYPAID, INTERESTPAID, TAXYETDUE, HASBEENVOIDEDYN, TAXUNIT, VILLAGECODE,\n"
    "    COLLECTFEEPAID, PAYMENTMETHODID)\n"
    "  values (0, 'E0000042', 1, '47-010-001', 'W24', '2024-12-15', 98.2, 1.8, 0, 0, 82.29, 'N', '010', '', 0, 1);\n"
    "  insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXBILLID, PARCELNBR, TAXPERIOD, ACCOUNTINGDATE,\n"
    "    TAXPAID, ADMINFEEPAID, PENALTYPAID, INTERESTPAID, TAXYETDUE, HASBEENVOIDEDYN, TAXUNIT, VILLAGECODE,\n"
    "    COLLECTFEEPAID, PAYMENTMETHODID)\n"
    "  values (0, 'E0000043', 1, '47-010-001', 'W24', '2024-12-20', 10, 0, 0, 0, 72.29, 'Y', '010', '', 0, 1);\n"
    "  insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXBILLID, PARCELNBR, TAXPERIOD, ACCOUNTINGDATE,\n"
    "    TAXPAID, ADMINFEEPAID, PENALTYPAID, INTERESTPAID, TAXYETDUE, HASBEENVOIDEDYN, TAXUNIT, VILLAGECODE,\n"
    "    COLLECTFEEPAID, PAYMENTMETHODID)\n"
    "  values (0, 'E0000044', 1, '47-010-001', 'W24', '2024-12-20', -10, 0, 0, 0, 82.29, 'N', '010', '', 0, 1);\n"
    "  insert into QV_JXTAXRECEIPTS (TAXRECEIPTID, UIRECEIPTNBR, TAXBILLID, PARCELNBR, TAXPERIOD, ACCOUNTINGDATE,\n"
    "    TAXPAID, ADMINFEEPAID, PENALTYPAID, INTERESTPAID, TAXYETDUE, HASBEENVOIDEDYN, TAXUNIT, VILLAGECODE,\n"
    "    COLLECTFEEPAID, PAYMENTMETHODID)\n"
    "  values (0, 'E0000045', 1, '47-010-001', 'W24', '2025-01-10', 82.29, 0, 2.5, 1.25, 0, 'N', '010', '', 3, 1);\n"
    "end";

TEST_F(ExportProceduresTest, CountyPaymentFilesListTheReceiptsOfTheAccountingRange) {
  // The receipts carry the balance along: 82.29 after the first, 72.29 after the voided 10.00,
  // 82.29 again after its reversal and 0 after the January payment. The execute block lets one
  // statement insert all four rows.
  Db().ExecuteImmediate(ExportReceiptsSql);
  // One complete run for a county key and accounting range. It returns the lines of the archive's
  // first entry; a failed run is reported with its key, since both counties go through here.
  const auto run = [&](const std::string& key, TDateTime from, TDateTime to) {
    TSettlementExport exportRun;
    exportRun.Database = &Db();
    exportRun.Key = key;
    exportRun.Period = "W24";
    exportRun.TaxUnit = "010";
    exportRun.BeginDate = from;
    exportRun.EndDate = to;
    // Answers yes to whatever the run asks, so no question can stop it.
    exportRun.Confirm = [](const std::string&) { return true; };
    exportRun.Files = ExpandSettlementFiles(SettlementFileTemplate(key, false), folder_, "W24", "010", false);
    EXPECT_TRUE(exportRun.Run()) << key;
    return Lines(exportRun.Files.Archive, 0);
  };
  // In this layout the parcel number loses its dashes and is padded to 14 characters, and the
  // period W24 is written as 2024W.
  const auto trapmt = [](const std::string& date, const std::string& tax, const std::string& fees,
                         const std::string& full) {
    return "47010001      2024W" + date + NumberField(tax, 11) + NumberField(fees, 11) + full + "\r";
  };
  // The voided receipt and its reversal are both listed, as 10.00 and -10.00, so the December tax
  // still sums to 98.20. The January receipt is outside the range.
  EXPECT_EQ(
      run("HALVERN COUNTY", EncodeDate(2024, 12, 1), EncodeDate(2024, 12, 31)),
      (std::vector<std::string>{trapmt("20241215", "98.20", "1.80", "N"), trapmt("20241220", "10.00", "0.00", "N"),
                                trapmt("20241220", "-10.00", "0.00", "N")}));
  // This layout keeps the dashes and the W24 form of the period, and gives penalty, interest and
  // collection fee columns of their own.
  const auto paid = [](const std::string& receipt, const std::string& date, const std::string& tax,
                       const std::string& fee, const std::string& penalty, const std::string& interest,
                       const std::string& collection) {
    return TextField("47-010-001", 22) + "010   W24" + receipt + date + NumberField(tax, 11) + NumberField(fee, 11) +
           NumberField(penalty, 11) + NumberField(interest, 11) + NumberField(collection, 8) + "\r";
  };
  // An end date of 0 sets no upper limit: the receipt of 10 January is found, and the December
  // ones fall before the start.
  EXPECT_EQ(run("OSTREL COUNTY", EncodeDate(2025, 1, 1), 0),
            std::vector<std::string>{paid("E0000045", "20250110", "82.29", "0.00", "2.50", "1.25", "3.00")});
}

TEST_F(ExportProceduresTest, AContactWithoutASortNameIsNamedByItsNameParts) {
  // The doubled quote is SQL's escape for the apostrophe in O'BRIEN. Only the owner loses the sort
  // name, so the tax bill contact serves as the control.
  Db().ExecuteImmediate("update QV_CONTACTS set SORTNAME = null, FIRSTNAME = 'Ann' where LASTNAME = 'O''BRIEN'");
  TSettlementExport run;
  Prepare(run, "QOR-DOS");
  ASSERT_TRUE(run.Run());
  const std::vector<std::string> summary = Lines(run.Files.Archive, 0);
  ASSERT_EQ(summary.size(), 1u);
  // Offset 24 is right behind the parcel number. Without a sort name the last name comes first,
  // then the first name, in upper case: O'BRIEN ANN.
  EXPECT_EQ(summary[0].substr(24, 30), TextField("O'BRIEN ANN", 30));
  // Offset 143 is where the tax bill part begins.
  EXPECT_EQ(summary[0].substr(143, 31), TextField("FIRST BANK ESCROW", 31)) << "a sort name still wins";
}

TEST_F(ExportProceduresTest, TheMavrelFormatPacksOneXmlFile) {
  TSettlementExport run;
  Prepare(run, "XML");
  run.RemapSQL = "t.uitaxcode";
  int parcels = 0;
  // The callback receives the number of parcels written so far; the fixture has one, so the last
  // value seen is 1.
  run.OnXmlParcel = [&](int written) { parcels = written; };
  ASSERT_TRUE(run.Run());
  EXPECT_EQ(parcels, 1);
  TZipArchive archive(folder_ + "W24-U010.zip");
  ASSERT_EQ(archive.Count(), 1u);
  EXPECT_EQ(archive.EntryName(0), "W24-U010.xml");
  const std::string xml = archive.ReadEntry(0);
  EXPECT_NE(xml.find("<uitaxcode>CNTY</uitaxcode>"), std::string::npos);
  EXPECT_NE(xml.find("<bills>"), std::string::npos);
  EXPECT_EQ(xml.find("<contacts>"), std::string::npos) << "bills and details only";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "W24-U010.xml")) << "the XML file is deleted once packed";

  // Names in name-change mode; a failing export leaves no file and no archive.
  TSettlementExport names;
  // The name-change archive is NAMES010.zip although W24 is passed here as well: the period has no
  // place in that name.
  Prepare(names, "XML", true);
  ASSERT_TRUE(names.Run());
  const std::string nameXml = TZipArchive(folder_ + "NAMES010.zip").ReadEntry(0);
  EXPECT_NE(nameXml.find("<contacts>"), std::string::npos);
  EXPECT_EQ(nameXml.find("<bills>"), std::string::npos);
  // Removed first, so that an archive found after the failing run could only have come from that
  // run.
  std::filesystem::remove(folder_ + "NAMES010.zip");
  names.Confirm = [](const std::string&) { return true; };
  // A directory that already holds the XML file's name makes opening the file for writing fail.
  // The upper-case extension has to match the name the export uses where file names are
  // case-sensitive.
  std::filesystem::create_directory(folder_ + "NAMES010.XML");  // the file cannot be saved
  EXPECT_THROW(names.Run(), std::exception);
  std::vector<std::string> left;
  for (const auto& entry : std::filesystem::directory_iterator(folder_)) left.push_back(entry.path().filename());
  // A directory iterator returns entries in no defined order, so they are sorted before the
  // comparison. What remains is the blocking directory and the archive of the first run.
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"NAMES010.XML", "W24-U010.zip"})) << "no archive, no partial file";
  EXPECT_FALSE(std::filesystem::exists(folder_ + "NAMES010.zip"));
}

TEST_F(ExportProceduresTest, CancelStopsTheXmlFileAtTheNextParcel) {
  TSettlementExport run;
  Prepare(run, "XML");
  // Cancel is called from inside the run, during the callback for the fixture's only parcel. Even
  // a cancel at the last parcel must therefore make Run return false.
  run.OnXmlParcel = [&](int) { run.Cancel(); };
  EXPECT_FALSE(run.Run());
  EXPECT_TRUE(run.Cancelled());
  EXPECT_TRUE(std::filesystem::is_empty(folder_)) << "no XML file, no archive";
}

}  // namespace
