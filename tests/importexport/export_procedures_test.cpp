/*
 * Runs settlement exports against a small tax database and compares the lines written into the zip
 * archives character by character. The fixture class loads a parcel with its contacts and bill
 * before a test; the test then fills in a TSettlementExport, expands the file names for its key
 * and runs it. The archive is read back through Lines and held against strings built with Left and
 * Right, which mirror the fixed-width columns. The tests share the same fixture rows, so a changed
 * row can shift expected text in more than one of them. The payment test adds receipts on top.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "importexport/settlement/settlement_export.h"
#include "platform/db/database.h"
#include "platform/db/statement.h"
#include "platform/db/testing/test_database.h"
#include "platform/zip/zip_archive.h"
#include "support/tax_schema.h"

namespace {

// One unit 010 parcel of class 201 with owner, tax-bill and property-address
// contacts and a W24 bill of two levy lines, partly paid; a second parcel of
// unit 020.
const char* const FixtureSql =
    "execute block as\n"
    "  declare contact integer; declare bill integer; declare cnty integer; declare fee integer;\n"
    "begin\n"
    "  insert into TAXPERIODS (TAXPERIOD, DESCRIPTION, TAXYEAR) values ('W24', 'Winter 2024', 2024);\n"
    "  insert into TAXES (TAXID, TAXPERIOD, UITAXCODE, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, PENALTYYN,\n"
    "    INTERESTYN) values (0, 'W24', 'CNTY', 'County operating', 'M', 4.5123, 'Y', 'Y') returning TAXID into :cnty;\n"
    "  insert into TAXES (TAXID, TAXPERIOD, UITAXCODE, DESCRIPTION, CALCULATIONMETHOD, MILLAGERATE, PENALTYYN,\n"
    "    INTERESTYN) values (0, 'W24', 'FEE', 'Administration fee', 'A', 0, 'N', 'N') returning TAXID into :fee;\n"
    "  insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,\n"
    "    TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,\n"
    "    OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,\n"
    "    UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE)\n"
    "  values ('47-010-001', '01', '02N', '03W', '', '201', '401', '010', '', '33020', '33020', '', '2000-01-01',\n"
    "    '', '2000-01-01', 'O''BRIEN & SONS', '12 MAIN ST', 1, '2020-05-01', 0, '1899-12-30', 1, '', '2000-01-01',\n"
    "    'BANK', '', '2000-01-01');\n"
    "  insert into QV_CONTACTS (CONTACTID, SORTNAME, LASTNAME, NAMELINE2, STREETNUMBER, STREETDIRECTION, STREETNAME,\n"
    "    STREETTYPE, CITY, STATE, ZIPCODE) values (0, 'O''BRIEN & SONS', 'O''BRIEN', 'C/O ANN', '12', 'N', 'MAIN',\n"
    "    'ST', 'LANSING', 'MI', '48933') returning CONTACTID into :contact;\n"
    "  insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
    "    values (0, '47-010-001', 'OWNER', :contact, '');\n"
    "  insert into QV_CONTACTS (CONTACTID, SORTNAME, STREETNUMBER, STREETNAME, CITY, STATE, ZIPCODE)\n"
    "    values (0, 'FIRST BANK ESCROW', '900', 'BOX', 'DETROIT', 'MI', '48201') returning CONTACTID into :contact;\n"
    "  insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
    "    values (0, '47-010-001', 'TBILL', :contact, '');\n"
    "  insert into QV_CONTACTS (CONTACTID, STREETNUMBER, STREETDIRECTION, STREETNAME, STREETTYPE, CITY)\n"
    "    values (0, '12', 'N', 'MAIN', 'ST', 'LANSING') returning CONTACTID into :contact;\n"
    "  insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, ISFROMCATEGORYCODE)\n"
    "    values (0, '47-010-001', 'ADDR', :contact, '');\n"
    "  insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, OWNERSORTNAME, TBILLSORTNAME, TAXUNIT, VILLAGECODE,\n"
    "    ADMINFEEYN, PROPERTYCLASS, SCHOOLDISTRICT, DEFERREDYN, TAXBILLNBR, ASSESSED_CURRENT, ASSESSED_ORIGINAL,\n"
    "    EQUALIZED_CURRENT, EQUALIZED_ORIGINAL, TAXABLE_CURRENT, TAXABLE_ORIGINAL, HOMESTEAD_CURRENT,\n"
    "    HOMESTEAD_ORIGINAL, HOMESTEADPERCENT_CURRENT, HOMESTEADPERCENT_ORIGINAL, LASTPAID, LASTDATEPAID,\n"
    "    LASTRECEIPTNBR, PENALTYPAID, INTERESTPAID)\n"
    "  values (0, '47-010-001', 'W24', 'O''BRIEN & SONS', 'BANK', '010', '', 'Y', '201', '33020', 'N', 17, 50000,\n"
    "    50000, 50000, 50000, 40000, 40000, 40000, 40000, 100, 100, 100, '2024-12-15', 'E0000042', 0, 0)\n"
    "    returning TAXBILLID into :bill;\n"
    "  insert into TAXBILLDETAILS (TAXBILLDETAILID, TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT,\n"
    "    LEVY_ORIGINAL, LEVY_SETTLEMENT, PAID_CURRENT, LASTPAID)\n"
    "    values (0, :bill, '47-010-001', 'W24', :cnty, 180.49, 180.49, 180.49, 98.2, 98.2);\n"
    "  insert into TAXBILLDETAILS (TAXBILLDETAILID, TAXBILLID, PARCELNBR, TAXPERIOD, TAXID, LEVY_CURRENT,\n"
    "    LEVY_ORIGINAL, LEVY_SETTLEMENT, PAID_CURRENT, LASTPAID)\n"
    "    values (0, :bill, '47-010-001', 'W24', :fee, 1.8, 1.8, 1.8, 1.8, 1.8);\n"
    "end";

// Pads with blanks after the text. The text must not be longer than the width: the unsigned
// difference would wrap to a huge count and the string constructor would throw.
std::string Left(const std::string& text, size_t width) {
  return text + std::string(width - text.size(), ' ');
}
// Same padding in front of the text, for the numeric columns; the same limit on the length holds.
std::string Right(const std::string& text, size_t width) {
  return std::string(width - text.size(), ' ') + text;
}

class ExportProceduresTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }
  // The base set-up has to run first, because the fixture rows and the folder are made through
  // Db() and Folder().
  void SetUp() override {
    DatabaseTest::SetUp();
    Db().ExecuteImmediate(FixtureSql);
    // The slash at the end is needed because the tests join folder_ and the archive name directly.
    folder_ = Folder().File("settle/");
    std::filesystem::create_directory(folder_);
  }
  // Unpacks one entry, chosen by its index in the archive, and splits it at the line feeds. The
  // carriage return stays at the end of a line, so the expected strings carry a "\r" and a missing
  // one is noticed.
  std::vector<std::string> Lines(const std::string& archive, size_t entry) {
    std::istringstream text(TZipArchive(archive).ReadEntry(entry));
    std::vector<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.push_back(line);
    return lines;
  }
  std::string folder_;
};

// The settlement archive holds the summary records as entry 0 and the levy details as entry 1. The
// fixture's single bill gives one summary line and one detail line for each of its two levies.
TEST_F(ExportProceduresTest, StandardSettlementWritesTheStandardRecords) {
  TSettlementExport run;
  run.Database = &Db();
  run.Key = "QOR-DOS";
  run.Period = "W24";
  run.TaxUnit = "010";
  // An SQL expression that replaces the tax code in the output. The fixture's bill is in unit 010
  // with class 201, so CNTY becomes C01, while FEE falls through to the else branch and keeps its
  // code.
  run.RemapSQL =
      "case when (taxunit='010' and propertyclass='201' and uitaxcode='CNTY') then 'C01' else uitaxcode end";
  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", false), folder_, "W24", "010", false);
  ASSERT_TRUE(run.Run());

  // The summary record, field by field from the standard layout.
  const std::string summary =
      Left("47-010-001", 24) + Left("O'BRIEN & SONS", 30) + Left("C/O ANN", 30) + Left("12", 7) + "N" +
      Left("MAIN ST", 22) + Left("LANSING", 15) + Left("MI", 3) + Left("48933", 11) +  // owner
      Left("FIRST BANK ESCROW", 31) + Left("", 30) + Left("900", 7) + Left("", 2) + Left("BOX", 21) +
      Left("DETROIT", 15) + Left("MI", 3) + Left("48201", 11) +  // tax bill
      Left("12", 7) + Left("N", 2) + Left("MAIN ST", 21) + Left("LANSING", 16) +  // property
      Left("201", 4) + Left("401", 4) + "33020" + Right("50000", 9) + Right("0", 10) + Right("100", 4) +
      Right("40000", 9) + Left(" 01 MAY 2020", 13) + Left("", 12) + Right("50000", 9) + Right("40000", 10) +
      Right("17", 7) + Right("180.49", 12) + Right("1.80", 12) + Right("182.29", 12) + Right("4.5123", 10) +
      Right("98.20", 12) + Right("1.80", 12) + Right("100.00", 12) + Right("100.00", 12) + Right("82.29", 12) +
      Left(" 15 DEC 2024", 13) + Left("E0000042", 9) + Right("0.00", 11) + Right("0.00", 12) + Right("100", 5) +
      Right("50000", 10) + Right("50000", 10) + Right("40000", 10) + Right("40000", 10) + Right("180.49", 12) +
      Right("1.80", 12) + Right("182.29", 12);
  // The totals follow from the two levy lines: 180.49 + 1.80 = 182.29 levied, 98.20 + 1.80 =
  // 100.00 paid, and 182.29 - 100.00 = 82.29 due. Checking the length first shows a slip in the
  // expected widths before the long text comparison does.
  ASSERT_EQ(summary.size(), 637u);
  const std::string archive = folder_ + "W24-U010.zip";
  EXPECT_EQ(Lines(archive, 0), std::vector<std::string>{summary + "\r"});

  // Builds one detail line of 140 characters and its carriage return. Levy and paid each fill two
  // columns, so one argument serves both; due is levy less paid, as in 180.49 - 98.20 = 82.29.
  const auto detail = [](const std::string& code, const std::string& description, const std::string& millage,
                         const std::string& levy, const std::string& paid, const std::string& due) {
    return Left("47-010-001", 24) + Left(code, 10) + Left(description, 25) + Right(millage, 9) + Right(levy, 12) +
           Right(paid, 15) + Right(paid, 15) + Right(due, 15) + Right(levy, 15) + "\r";
  };
  // The first line shows the remapped code C01 beside the unchanged description. The fee has no
  // millage but still prints four decimals, and being fully paid it leaves 0.00 due.
  EXPECT_EQ(Lines(archive, 1), (std::vector<std::string>{
                                   detail("C01", "County operating", "4.5123", "180.49", "98.20", "82.29"),
                                   detail("FEE", "Administration fee", "0.0000", "1.80", "1.80", "0.00")}));
}

// Runs the same export twice over different date ranges: the first must find nothing and the
// second must find the parcel.
TEST_F(ExportProceduresTest, NameChangesListOnlyParcelsChangedInTheRange) {
  TSettlementExport run;
  run.Database = &Db();
  run.Key = "QOR-DOS";
  run.NameChanges = true;
  run.Period = "W24";
  run.TaxUnit = "010";
  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", true), folder_, "", "010", false);
  run.ShowMessage = [](const std::string&) {};
  // Edit dates are set by the triggers: everything was edited today.
  db::Statement today(Db(), "select current_date, cast(current_date as char(11)) from rdb$database");
  today.Execute();
  const TDateTime day = today.Fields(0).AsDateTime();
  // Yesterday alone: even with the end date counted as a whole day the range stops before today's
  // edits, so Run has nothing to write and returns false.
  run.BeginDate = day - 1;
  run.EndDate = day - 1;
  EXPECT_FALSE(run.Run());

  run.Files = ExpandSettlementFiles(SettlementFileTemplate("QOR-DOS", true), folder_, "", "010", false);
  // Begin and end are the same day. Edits carry a time of day, so they are found only if the range
  // reaches to the end of that day and not just to its midnight.
  run.BeginDate = day;
  run.EndDate = day;  // the end date counts its whole day
  ASSERT_TRUE(run.Run());
  const std::vector<std::string> lines = Lines(folder_ + "NAMES010.zip", 0);
  ASSERT_EQ(lines.size(), 1u);
  // The length includes the carriage return: the last 16 characters from offset 309 are an
  // 11-character date, " 010" and "\r".
  ASSERT_EQ(lines[0].size(), 325u);
  EXPECT_EQ(lines[0].substr(0, 24), Left("47-010-001", 24));
  // The expected date text is asked of the database, since the edit date is the day of the run and
  // cannot be written as a constant.
  db::Statement text(Db(), "select DAYMONTHYEAR from QV_EXPORT_DATE_TEXT(current_date)");
  text.Execute();
  EXPECT_EQ(lines[0].substr(309), text.Fields(0).AsString() + " 010\r");
}

}  // namespace

namespace {

// Receipts of the fixture's bill: a partial payment, a voided one and its
// reversal, and one of the next month.
const char* const ReceiptsSql =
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

// Two county layouts read the same four receipts; the accounting dates decide which of them are
// listed.
TEST_F(ExportProceduresTest, CountyPaymentFilesListTheReceiptsOfTheAccountingRange) {
  // The receipts name bill 1 outright, whereas the fixture lets the database number its bill, so
  // they count on that bill having been given number 1.
  Db().ExecuteImmediate(ReceiptsSql);
  // Exports with a fresh object per call, so no setting carries over from one county to the next,
  // and returns the lines of the first archive entry. A failed run is reported with EXPECT_TRUE
  // because ASSERT_TRUE cannot be used in a function that returns a value.
  const auto run = [&](const std::string& key, TDateTime from, TDateTime to) {
    TSettlementExport exportRun;
    exportRun.Database = &Db();
    exportRun.Key = key;
    exportRun.Period = "W24";
    exportRun.TaxUnit = "010";
    exportRun.BeginDate = from;
    exportRun.EndDate = to;
    // Answers yes to whatever the run asks, so that it goes through without a user.
    exportRun.Confirm = [](const std::string&) { return true; };
    exportRun.Files = ExpandSettlementFiles(SettlementFileTemplate(key, false), folder_, "W24", "010", false);
    EXPECT_TRUE(exportRun.Run()) << key;
    return Lines(exportRun.Files.Archive, 0);
  };
  // The parcel number stands here without its hyphens, blank-filled to 14 characters, and is
  // followed by the tax year and season letter. The two amounts take 11 characters each,
  // right-aligned.
  const auto trapmt = [](const std::string& date, const std::string& tax, const std::string& fees,
                         const std::string& full) {
    return "47010001      2024W" + date + Right(tax, 11) + Right(fees, 11) + full + "\r";
  };
  // December takes in three receipts and leaves out the one of 10 January. The voided receipt and
  // its reversal are both listed, and their 10.00 and -10.00 cancel out in the sum.
  EXPECT_EQ(run("HALVERN COUNTY", EncodeDate(2024, 12, 1), EncodeDate(2024, 12, 31)),
            (std::vector<std::string>{trapmt("20241215", "98.20", "1.80", "N"),
                                      trapmt("20241220", "10.00", "0.00", "N"),
                                      trapmt("20241220", "-10.00", "0.00", "N")}));
  // This layout keeps the hyphens and adds the receipt number. The four bill amounts are 11 wide,
  // the collection fee 8.
  const auto paid = [](const std::string& receipt, const std::string& date, const std::string& tax,
                       const std::string& fee, const std::string& penalty, const std::string& interest,
                       const std::string& collection) {
    return Left("47-010-001", 22) + "010   W24" + receipt + date + Right(tax, 11) + Right(fee, 11) +
           Right(penalty, 11) + Right(interest, 11) + Right(collection, 8) + "\r";
  };
  // An end date of 0 sets no upper limit here: the receipt of 10 January is still listed. The
  // begin date of 1 January drops the three December receipts.
  EXPECT_EQ(run("OSTREL COUNTY", EncodeDate(2025, 1, 1), 0),
            std::vector<std::string>{paid("E0000045", "20250110", "82.29", "0.00", "2.50", "1.25", "3.00")});
}

}  // namespace
