/*
 * Checks agents' payment files both ways: lines read and imported as batches, and posted rows
 * written back as return lines. The line tests call the reader and the line writers without a
 * database. EPaymentImportTest goes through TEPaymentsBusinessRules into EPAYMENTS and
 * QV_EPAYMENTBATCH, with a scripted dialog service answering the import's questions, and
 * EPaymentBadFileTest adds files written on the spot. Formats are 0 for Mortgage Escrow, 1 for
 * Lock Box and 2 for three-column CSV. Columns named in messages and passed to Padded count from
 * 1, offsets given to substr from 0.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/epayment_file_reader.h"
#include "cashiering/rules/epayment_line_stager.h"
#include "cashiering/rules/epayment_return_line.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "ground/db/database_error.h"
#include "support/data/procedures/worked_example.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

std::string EPayFixture(const std::string& name) {
  return std::string(TAX_FIXTURES_DIR) + "/epayments/" + name;
}

// Binary mode keeps the CR LF line ends, so comparisons with the golden files are byte for byte.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Given to the reader as its parcel function: the number stays as the line has it, and the line
// tests need no parcel format from a database.
std::string SameParcel(const std::string& parcel) {
  return parcel;
}

// The message of the read's error, or "read".
std::string ReadError(const std::string& line, int lineNumber, TEPayFileFormat format) {
  TStagedEPayment payment;
  try {
    // The result is ignored, so a skipped title line also gives "read". An exception of another
    // type is not caught and fails the test.
    ReadEPaymentLine(line, lineNumber, format, SameParcel, payment);
    return "read";
  } catch (const EEPaymentFileError& error) {
    return error.what();
  }
}

// Writes the value over the text at a column counted from 1, first lengthening a short text with
// blanks. Padded("ab", 5, "X") grows the text to five characters and gives "ab  X". A longer text
// keeps its length.
std::string Padded(std::string text, size_t column, const std::string& value) {
  if (text.size() < column - 1 + value.size()) text.resize(column - 1 + value.size(), ' ');
  text.replace(column - 1, value.size(), value);
  return text;
}

TEST(EPaymentFileLines, AmountsAreReadExactlyInEachFormat) {
  // The amount fills its eleven columns, 210 to 220: four blanks and "1234.56".
  const std::string mortgageLine = Padded(Padded(std::string(530, ' '), 1, "12-345-1"), 210, "    1234.56");
  // In a Lock Box line the date stands at columns 21 to 30 and the amount at 31 to 42 in whole
  // cents, so "1234" is 12.34 and a lone "7" is 0.07. A date of 0 means the line gave none. Zeros
  // after the cents do no harm: 100.50000 is still a whole number of cents.
  const struct {
    const char* what;
    TEPayFileFormat format;
    std::string line;
    const char* amount;
    TDateTime date;
  } cases[] = {
      {"mortgage escrow", TEPayFileFormat::MortgageEscrow, mortgageLine, "1234.56", 0},
      {"lock box cents", TEPayFileFormat::LockBox, "12-345-1            02/10/2025        1234", "12.34",
       EncodeDate(2025, 2, 10)},
      {"lock box one cent digit", TEPayFileFormat::LockBox, "12-345-1            02/10/2025           7", "0.07",
       EncodeDate(2025, 2, 10)},
      {"csv with a time after the date", TEPayFileFormat::CsvThreeColumn, "12-345-1, 02/10/2025 10:15 AM ,100.5",
       "100.5", EncodeDate(2025, 2, 10)},
      {"csv with zeros after the cents", TEPayFileFormat::CsvThreeColumn, "12-345-1,,100.50000", "100.50", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TStagedEPayment payment;
    // True means that a payment was read; false is kept for a title line. ASSERT stops here
    // because the payment's fields would otherwise mean nothing.
    ASSERT_TRUE(ReadEPaymentLine(c.line, 2, c.format, SameParcel, payment));
    EXPECT_EQ(payment.ParcelNbr, "12-345-1");
    EXPECT_EQ(payment.Amount, Currency::Parse(c.amount));
    EXPECT_EQ(payment.PaymentDate, c.date);
    EXPECT_EQ(payment.LineNumber, 2);
  }
}

TEST(EPaymentFileLines, AFaultyLineIsRefusedWithItsNumber) {
  // A line with a parcel and no amount; the cases put their own text into columns 210 to 220.
  const std::string mortgage = Padded(std::string(530, ' '), 1, "12-345-1");
  const struct {
    const char* what;
    TEPayFileFormat format;
    std::string line;
    const char* message;
  } cases[] = {
      {"no decimal point", TEPayFileFormat::MortgageEscrow, Padded(mortgage, 210, "     123456"),
       "One of more lines in the import file for position 210-220 do not contain a decimal point.  Values in this "
       "position are required to be in the following format: ########.## (line 4)"},
      {"a point but no number", TEPayFileFormat::MortgageEscrow, Padded(mortgage, 210, "  12.3x    "),
       "The amount in position 210-220 is not a number.  Values in this position are required to be in the "
       "following format: ########.## (line 4)"},
      {"lock box amount with its own point", TEPayFileFormat::LockBox, "12-345-1            02/10/2025       12.34",
       "The amount in position 31-42 is not a whole number of cents.  Values in this position are required to be "
       "digits only. (line 4)"},
      {"lock box date that is no date", TEPayFileFormat::LockBox, "12-345-1            13/45/2025        1234",
       "The payment date 13/45/2025 is not a valid date. (line 4)"},
      {"csv with two fields", TEPayFileFormat::CsvThreeColumn, "12-345-1,02/10/2025",
       "Insufficient columns on line (line 4)"},
      {"csv word amount", TEPayFileFormat::CsvThreeColumn, "12-345-1,02/10/2025,paid",
       "The third column of the import file is not a number.  Values in this column are required to be a numeric "
       "field. (line 4)"},
      {"mortgage zero", TEPayFileFormat::MortgageEscrow, Padded(mortgage, 210, "       0.00"),
       "The amount 0.00 is not above 0.00. (line 4)"},
      {"lock box blank amount", TEPayFileFormat::LockBox, "12-345-1            02/10/2025",
       "The amount 0 is not above 0.00. (line 4)"},
      {"csv negative", TEPayFileFormat::CsvThreeColumn, "12-345-1,02/10/2025,-50.00",
       "The amount -50.00 is not above 0.00. (line 4)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.line, 4, c.format), c.message) << c.what;
}

TEST(EPaymentFileLines, OnlyACsvFirstLineWithoutADigitInParcelAndAmountIsATitleLine) {
  TStagedEPayment payment;
  // A first line counts as titles when neither its parcel nor its amount holds a digit. The date
  // field is not looked at, so "Date 2025" in the next case is still a title.
  EXPECT_FALSE(ReadEPaymentLine("Parcel,Date,Amount", 1, TEPayFileFormat::CsvThreeColumn, SameParcel, payment));
  EXPECT_FALSE(ReadEPaymentLine("Parcel,Date 2025,Amount", 1, TEPayFileFormat::CsvThreeColumn, SameParcel, payment));
  EXPECT_TRUE(ReadEPaymentLine("12-345-1,02/10/2025,100.00", 1, TEPayFileFormat::CsvThreeColumn, SameParcel, payment));
  EXPECT_EQ(payment.Amount, Currency::Parse("100"));
  EXPECT_NE(ReadError("Parcel,Date,Amount", 2, TEPayFileFormat::CsvThreeColumn), "read");
  // One digit in either field makes the line a payment. "$100.00" comes with a parcel number, and
  // "1O0.00" has digits around its letter O, so both are refused rather than skipped as titles,
  // which would lose a payment unnoticed.
  for (const char* payment : {"12-345-1,02/10/2025,$100.00", "Parcel,Date,1O0.00"})
    EXPECT_EQ(ReadError(payment, 1, TEPayFileFormat::CsvThreeColumn),
              "The third column of the import file is not a number.  Values in this column are required to be a "
              "numeric field. (line 1)")
        << payment;
}

TEST(EPaymentFileLines, FixedWidthFilesAreCheckedByTheirFirstLine) {
  // A Mortgage Escrow file may also have the 791 characters of the electronic tax roll. CSV lines
  // have no fixed length: format 2 compares with -1 and comes out as not valid, yet the same file
  // imports well in the tests below. A file that does not exist passes without a message.
  const struct {
    const char* file;
    int format;
    bool valid;
    const char* message;
  } cases[] = {
      {"mortgage_escrow.txt", 0, true, ""},
      {"lock_box.txt", 1, true, ""},
      {"lock_box.txt", 0, false,
       "The length of the lines in the file are 42. This does not match the line length required of 530."},
      {"csv_titles.csv", 2, false,
       "The length of the lines in the file are 18. This does not match the line length required of -1."},
      {"no_such_file.txt", 0, true, ""},
      {"../export/epay/TAXROLL.W24", 0, true, ""},
      {"../export/epay/TAXROLL.W24", 1, false,
       "The length of the lines in the file are 791. This does not match the line length required of 42."},
  };
  for (const auto& c : cases) {
    // Both results start with the wrong value, so a call that leaves either of them unset fails
    // the case.
    bool valid = !c.valid;
    std::string message = "x";
    TEPaymentsBusinessRules::IsFileValid(EPayFixture(c.file), valid, message, c.format);
    EXPECT_EQ(valid, c.valid) << c.file;
    EXPECT_EQ(message, c.message) << c.file;
  }
}

TEST(EPaymentReturnLines, ValuesArePlacedReplacedOrAppended) {
  std::string line(10, '.');
  // The arguments are value, alignment, first column and width. "AB" aligned right in the four
  // columns from 3 gives two blanks and "AB", replacing the dots there.
  AddtoLine(line, "AB", 'R', 3, 4);
  EXPECT_EQ(line, "..  AB....");
  // Four characters for three columns: the value is cut to "XYZ". Columns 9 to 11 reach past the
  // ten characters, so the line grows by one.
  AddtoLine(line, "XYZW", 'L', 9, 3);
  EXPECT_EQ(line, "..  AB..XYZ");
  AddtoLine(line, "   ", 'L', 1, 3);
  EXPECT_EQ(line, "..  AB..XYZ") << "blank leaves the line";
  std::string shortLine = "abc";
  // The line ends long before column 40. The field is put right behind the text, still three wide,
  // and the gap is not filled.
  AddtoLine(shortLine, "7", 'R', 40, 3);
  EXPECT_EQ(shortLine, "abc  7");
  // Half a cent is rounded away from zero, for a negative amount too: -1234.565 becomes -1234.57.
  EXPECT_EQ(EPayReturnMoneyText(Currency::Parse("-1234.565")), "-1234.57");
  EXPECT_EQ(EPayReturnMoneyText(Currency()), "0.00");
  EXPECT_EQ(EPayReturnDateText(EncodeDate(2025, 3, 5)), "05 Mar 2025");
  EXPECT_EQ(EPayReturnDateText(0), "30 Dec 1899");
}

// Two posted rows: one paid in full with both addresses, one short by 12.50
// whose parcel has no property address.
std::vector<TJxRptEpayExecResult> ReturnRows() {
  std::vector<TJxRptEpayExecResult> rows(2);
  rows[0].PARCELNBR = "12-345-1";
  rows[0].TAXBILLNBR = 1041;
  rows[0].OWNER_NAME1 = "SMITH JOHN";
  rows[0].TAXPERIOD = "W24";
  rows[0].TAXBILLAMOUNT = Currency::Parse("1411.95");
  rows[0].TAXPAID = Currency::Parse("1411.95");
  rows[0].DUEDATE = EncodeDate(2025, 2, 14);
  rows[0].DATEPAID = EncodeDate(2025, 2, 10);
  rows[0].UIRECEIPTNBR = "E0001041";
  rows[0].COMMENT_PAYMENT = "";
  rows[0].PAID_BY1 = "FIRST BANK";
  // The second row starts as a copy, so what is not set below, such as owner, dates and bill
  // amount, is the same in both. Its figures agree: 1411.95 less 1399.45 paid leaves 12.50.
  rows[1] = rows[0];
  rows[1].PARCELNBR = "12-345-2";
  rows[1].TAXBILLNBR = 1042;
  rows[1].TAXPAID = Currency::Parse("1399.45");
  rows[1].AFTERDUE = Currency::Parse("12.50");
  rows[1].UNDERAGE = Currency::Parse("12.50");
  rows[1].UIRECEIPTNBR = "E0001042";
  rows[1].COMMENT_PAYMENT = "Payment Amount is less than the a";
  return rows;
}

// The address source passed to the line writers, giving number, direction, street, city, state and
// zip code. The owner's address is the same for both parcels; another category is found for
// 12-345-1 alone, and empty parts stand for no address.
TEPayAddressParts ReturnAddress(const std::string& parcel, const std::string& category) {
  if (category == "OWNER") return {"12", "N", "MAIN ST", "LANSING", "MI", "48933"};
  if (parcel == "12-345-1") return {"1200", "", "ELM", "OKEMOS", "MI", "48864"};
  return {};
}

std::string ReturnFile(int lineLength) {
  std::string text;
  for (const auto& row : ReturnRows()) text += EPayReturnLine(row, lineLength, ReturnAddress) + "\r\n";
  return text;
}

TEST(EPaymentReturnLines, MortgageEscrowLinesMatchTheGoldenFile) {
  const std::string text = ReturnFile(530);
  EXPECT_EQ(text, FileText(EPayFixture("mortgage_escrow_return.txt")));
  // A line is 530 characters and its CR LF two more, so the second line starts at offset 532.
  const std::string full = text.substr(0, 530), shortPaid = text.substr(532, 530);
  // The paid-in-full marks at offsets 231 and 339: "1" for the row paid whole, "0" for the one
  // short by 12.50.
  EXPECT_EQ(full.substr(231, 1), "1");
  EXPECT_EQ(full.substr(339, 1), "1");
  EXPECT_EQ(shortPaid.substr(231, 1), "0");
  EXPECT_EQ(shortPaid.substr(339, 1), "0");
  // Amounts stand right-aligned in eleven columns, here six blanks and "12.50".
  EXPECT_EQ(shortPaid.substr(287, 11), "      12.50");
  EXPECT_EQ(full.substr(95, 6), "    12");
  EXPECT_EQ(shortPaid.substr(150, 55), std::string(55, ' ')) << "no property address";
  EXPECT_EQ(full.substr(220, 11), "14 Feb 2025");
}

// The paid-on column of a line the agent sent without a date is the date its
// batch paid it as of, and blank while the batch has none; never the day
// before the calendar's first.
TEST(EPaymentReturnLines, ALineWithoutItsOwnDateReadsItsBatchsDate) {
  const struct {
    TDateTime Own, Batch;
    const char* PaidOn;
  } cases[] = {{EncodeDate(2025, 2, 3), EncodeDate(2025, 2, 10), "03 Feb 2025"},
               {0, EncodeDate(2025, 2, 10), "10 Feb 2025"},
               {0, 0, "           "}};
  for (const auto& c : cases) {
    // The row's own date is DATEPAID and the batch's is PAYOFFDATE. Offset 320 starts the eleven
    // paid-on columns. With both dates 0 they must be blank, since formatting 0 as a date would
    // print 30 Dec 1899.
    TJxRptEpayExecResult row = ReturnRows()[0];
    row.DATEPAID = c.Own;
    row.PAYOFFDATE = c.Batch;
    EXPECT_EQ(EPayReturnLine(row, 530, ReturnAddress).substr(320, 11), c.PaidOn);
  }
}

// A Lock Box line starts as 42 blanks; every field past them stands in its
// own column as on a Mortgage Escrow line, never run into the one before.
TEST(EPaymentReturnLines, LockBoxLinesKeepEveryFieldInItsColumnPastTheirFortyTwoBlanks) {
  const std::string text = ReturnFile(42);
  EXPECT_EQ(text, FileText(EPayFixture("lock_box_return.txt")));
  // The parcel is aligned right in 25 columns, 17 blanks and eight characters, and the bill number
  // left in the next ten. Together they fill the 35 columns before the owner's name.
  EXPECT_EQ(text.substr(0, 35), std::string(17, ' ') + "12-345-1" + "1041" + std::string(6, ' '));
  EXPECT_EQ(text.substr(35, 30), "SMITH JOHN" + std::string(20, ' ')) << "the owner's name in its 30 columns";
  EXPECT_EQ(text.substr(95, 6), "    12") << "the owner's street number in its columns";
  // Cuts the trailing blanks. For a line of blanks find_last_not_of gives npos, and npos + 1 is 0,
  // so the whole line is erased.
  const auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
  for (const auto& row : ReturnRows()) {
    SCOPED_TRACE(row.PARCELNBR);
    const std::string lockBox = EPayReturnLine(row, 42, ReturnAddress);
    EXPECT_GE(lockBox.size(), 42u);
    // The 530-character line keeps blanks up to its full length, so the two layouts may differ in
    // trailing blanks and in nothing else.
    EXPECT_EQ(trimmed(lockBox), trimmed(EPayReturnLine(row, 530, ReturnAddress)));
  }
}

// A CSV agent's line: the fixed-width fields in their order between commas,
// trimmed, empty ones kept; a field holding a comma or a quote is quoted.
TEST(EPaymentReturnLines, CsvLinesSeparateTheirFieldsWithCommas) {
  std::vector<TJxRptEpayExecResult> rows = ReturnRows();
  EXPECT_EQ(EPayReturnCsvLine(rows[0], ReturnAddress),
            "12-345-1,1041,SMITH JOHN,,12,N,MAIN ST,LANSING,MI,48933,1200,,ELM,OKEMOS,MI,48864,W24,1411.95,"
            "14 Feb 2025,1,W24,1411.95,1411.95,0.00,0.00,0.00,10 Feb 2025,E0001041,1,,FIRST BANK,,,");
  // This parcel has no property address: its six parts stay as six empty fields, so later fields
  // keep their places. A bill number of 0 is written as 0, and quotes inside the quoted name are
  // doubled.
  rows[1].PARCELNBR = "12-345-5";
  rows[1].TAXBILLNBR = 0;
  rows[1].OWNER_NAME1 = "SMITH, JOHN \"JACK\"";
  EXPECT_EQ(
      EPayReturnCsvLine(rows[1], ReturnAddress),
      "12-345-5,0,\"SMITH, JOHN \"\"JACK\"\"\",,12,N,MAIN ST,LANSING,MI,48933,,,,,,,W24,1411.95,14 Feb 2025,0,"
      "W24,1411.95,1399.45,12.50,0.00,12.50,10 Feb 2025,E0001042,0,Payment Amount is less than the a,FIRST BANK,,,");
}

// Runs imports against the test database with the dialog service replaced by a script, so an
// import that asks something needs no user.
class EPaymentImportTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    // The earlier service is kept so that TearDown can put it back.
    FPrevious = SetDialogService(&Dialogs);
  }
  // The service is restored before the base fixture ends; Dialogs is a member of this object, and
  // the program must not keep a pointer to it afterwards.
  void TearDown() override {
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }
  int32_t Import(const std::string& file, int format) {
    return Rules.ImportFileAsNewBatch(EPayFixture(file), "W24", "A1", format);
  }
  // "imported" stands for success, so a file that is wrongly accepted shows up as a text that
  // matches no expected refusal.
  std::string ImportError(const std::string& file, int format) {
    try {
      Import(file, format);
      return "imported";
    } catch (const std::exception& error) {
      return error.what();
    }
  }
  // Lists the rows of EPAYMENTS in the order they were stored, as "batch:parcel=amount@date/agent
  // use/payer". The inner select sorts by RECORDID before the values are joined. For an empty
  // table the text is "", which the tests of refused files rely on.
  std::string Stored() {
    return Lookup(
               "select list(BATCHNBR || ':' || PARCELNBR || '=' || TENDERED || '@' || coalesce(cast(DATEPAID as "
               "varchar(30)), '-') || "
               "'/' || coalesce(AGENTUSE, '') || '/' || coalesce(PAID_BY1, ''), ' ') from (select * from EPAYMENTS "
               "order by RECORDID)")
        .value_or("-");
  }
  // Gives "number:status:parcels:total" per batch, in order of batch number.
  std::string Batches() {
    return Lookup(
               "select list(BATCHNBR || ':' || BATCHSTATUS || ':' || NBROFPARCELS || ':' || TOTALAMTRCVD, ' ') "
               "from (select * from QV_EPAYMENTBATCH order by BATCHNBR)")
        .value_or("-");
  }
  TEPaymentsBusinessRules Rules;
  // The import's questions, answered from a script.
  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

TEST_F(EPaymentImportTest, EachFormatImportsAsANewBatchWithItsTotals) {
  EXPECT_EQ(Import("mortgage_escrow.txt", 0), 1);
  // The amounts add up to the batch total checked next: 1234.56 and 100.00 make 1334.56. Mortgage
  // Escrow lines carry no date, hence "-".
  EXPECT_EQ(Stored(), "1:12-345-1=1234.5600@-/LOAN 77/FIRST BANK 1:12-345-2=100.0000@-//");
  EXPECT_EQ(Batches(), "1:U:2:1334.5600");
  EXPECT_EQ(Import("csv_titles.csv", 2), 2);
  // The import also links each line to its parcel's bill.
  EXPECT_EQ(Lookup("select list(PARCELNBR || '/' || coalesce(TAXBILLID, 0), ' ') from EPAYMENTS where BATCHNBR = 2"),
            "12-345-1/1 12-345-2/2");
  EXPECT_EQ(Batches(), "1:U:2:1334.5600 2:U:2:350.5000") << "the title line is no parcel";
  EXPECT_EQ(Import("lock_box.txt", 1), 3);
  EXPECT_EQ(Lookup("select list(TENDERED, ' ') from (select * from EPAYMENTS where BATCHNBR = 3 order by RECORDID)"),
            "12.3400 0.0700 5.0000");
}

// The one-line handlers store a row and rewrite the batch's totals at once;
// a CSV first line of titles is skipped, a faulty line stores nothing.
TEST_F(EPaymentImportTest, OneLineAtATimeEachFormatStoresItsRowAndTheBatchTotals) {
  const std::string mortgage = Padded(Padded(std::string(530, ' '), 1, "12-345-1"), 210, "    1234.56");
  // A running total that the handlers add to: 250.50, 1234.56 and 12.34 make the 1497.40 checked
  // below. The title line and the faulty line add nothing.
  Currency total;
  {
    // The calls share one unit of work, which Apply completes. The inner block ends it before the
    // tables are read.
    TProcedureWork work(Store());
    // The batch's record comes before its lines, because each stored line rewrites this record's
    // totals.
    Rules.AddNewBatchRecord("lines.txt", "W24", "A1", 7);
    Rules.ImportCSVThreeColumnData("Parcel,Date,Amount", "W24", "A1", "lines.txt", 7, total);
    EXPECT_EQ(total, Currency()) << "the title line stores nothing";
    Rules.ImportCSVThreeColumnData("12-345-2,02/07/2025,250.5", "W24", "A1", "lines.txt", 7, total);
    Rules.ImportMavrelData(mortgage, "W24", "A1", "lines.txt", 7, total);
    Rules.ImportThreeColumnData("12-345-1            02/10/2025        1234", "W24", "A1", "lines.txt", 7, total);
    // A line of two fields throws, and the work goes on: the rows stored before it are kept, so
    // the batch ends with three parcels.
    EXPECT_THROW(Rules.ImportCSVThreeColumnData("12-345-1,02/07/2025", "W24", "A1", "lines.txt", 7, total),
                 std::runtime_error);
    work.Apply();
  }
  EXPECT_EQ(total, Currency::Parse("1497.40"));
  EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || TENDERED, ' ') from (select * from EPAYMENTS order by RECORDID)"),
            "12-345-2=250.5000 12-345-1=1234.5600 12-345-1=12.3400");
  EXPECT_EQ(Batches(), "7:U:3:1497.4000");
}

TEST(EPaymentNumbers, IsFloatNumTakesWhatConvertsToANumber) {
  // Blanks around the number, a sign, an exponent and a missing leading digit are accepted. A
  // thousands comma, a currency sign and a blank text are not.
  for (const char* number : {"12", "-12.5", " 1234.56 ", "1e3", ".5"}) EXPECT_TRUE(IsFloatNum(number)) << number;
  for (const char* other : {"", "  ", "12a", "1,234.56", "Amount", "$12"}) EXPECT_FALSE(IsFloatNum(other)) << other;
}

TEST_F(EPaymentImportTest, ABadFileIsRefusedWithItsLineAndStoresNothing) {
  const struct {
    const char* file;
    int format;
    const char* ending;
  } cases[] = {
      {"mortgage_no_point.txt", 0, "########.## (line 2)"},
      {"lock_box_point.txt", 1, "digits only. (line 2)"},
      {"csv_two_fields.csv", 2, "Insufficient columns on line (line 2)"},
      {"csv_word_amount.csv", 2, "a numeric field. (line 2)"},
      {"csv_bad_date.csv", 2, "The payment date 02/30/2025 is not a valid date. (line 1)"},
      {"lock_box.txt", 0, "This does not match the line length required of 530. (line 3)"},
  };
  for (const auto& c : cases) {
    const std::string message = ImportError(c.file, c.format);
    EXPECT_TRUE(message.size() >= strlen(c.ending) && message.ends_with(c.ending)) << c.file << ": " << message;
    EXPECT_EQ(Stored(), "") << c.file;
    EXPECT_EQ(Batches(), "") << c.file;
  }
  // Batch 1 after six refusals: a number is drawn only for a file that passed its checks.
  EXPECT_EQ(Import("csv_no_titles.csv", 2), 1) << "a refused file draws no batch number";
}

// The import's progress counts the payments, as its "Record" label reads:
// the title line is no payment, and a file's bytes are no records.
TEST_F(EPaymentImportTest, TheProgressCountsThePayments) {
  std::vector<std::string> shown;
  // The handler keeps a reference to the local list, while Rules belongs to the fixture and lives
  // longer, so no import may run after this test's body.
  Rules.OnProgress = [&shown](void*, int32_t position, int32_t size) {
    shown.push_back(std::to_string(position) + " of " + std::to_string(size));
  };
  Import("csv_titles.csv", 2);
  EXPECT_EQ(shown, (std::vector<std::string>{"1 of 2", "2 of 2"}));
}

TEST_F(EPaymentImportTest, ANewBatchNeverReusesANumberOfEitherTable) {
  // Batch 7 exists without lines in EPAYMENTS. Looking at the lines alone would miss it, so the
  // batch table has to be considered too; the import takes 8.
  Commit(
      "insert into QV_EPAYMENTBATCH (BATCHNBR, BATCHTYPE, BATCHSTATUS, TAXPERIOD, AGENTCODE, "
      "NBROFPARCELS, TOTALAMTRCVD) values (7, 'EPayments', 'U', 'W24', 'A1', 0, 0)");
  EXPECT_EQ(Import("csv_no_titles.csv", 2), 8);
  EXPECT_EQ(Batches(), "7:U:0:0.0000 8:U:2:150.0000");
}

// Each line's due is the bill's full payment as the counter computes it on
// the payment's date: before and after the penalty starts, past the return
// date (interest and the collection fee), for a deferred bill, a levy with a
// fraction of a cent, lines paid in part or more than in full, a paid bill,
// and with the fee line charged penalty and interest or not.
TEST_F(EPaymentImportTest, EachLineStoresTheDueTheCounterComputes) {
  // Bills 4 to 6 join the fixture's 1 to 3. The file below also names a seventh parcel that has no
  // bill.
  Commit(WorkedExampleBillsSql(4, 3));
  // The updates give the bills different states: bill 2 a levy with a fraction of a cent, bill 3
  // two lines with payments already on them, bill 4 paid in full and bill 5 deferred.
  Commit("update TAXBILLDETAILS set LEVY_CURRENT = 375.505 where TAXBILLID = 2 and TAXID = 101");
  Commit(
      "update TAXBILLDETAILS set PAID_CURRENT = iif(TAXID = 102, 100, 50) where TAXBILLID = 3 and TAXID in "
      "(102, 104)");
  Commit("update TAXBILLDETAILS set PAID_CURRENT = LEVY_CURRENT where TAXBILLID = 4");
  Commit("update TAXBILLS set DEFERREDYN = 'Y' where TAXBILLID = 5");
  const std::string path = ::testing::TempDir() + "epayment_dues.csv";
  {
    // Seven parcels on three dates make 21 lines. The inner block closes the file before the
    // import reads it.
    std::ofstream file(path, std::ios::binary);
    for (const char* date : {"02/10/2025", "02/20/2025", "04/15/2025"})
      for (int bill = 1; bill <= 7; ++bill) file << "12-345-" << bill << "," << date << ",100.00\r\n";
  }
  // Each pass must end with "18": bills 1 to 6 on three dates, compared with the counter's
  // figures. Lines without a TAXBILLID are left out, and a mismatch would put its own text before
  // the count. The count also shows that the comparison did not run over an empty set.
  for (const char* feeCharged : {"N", "Y"}) {
    Commit(std::string("update TAXUNITCONTROL set PENALTYONADMINFEEYN = '") + feeCharged +
           "', INTERESTONADMINFEEYN = '" + feeCharged + "'");
    // The same file again is taken on purpose.
    if (*feeCharged == 'Y') Dialogs.QueueMessageAnswer(mrYes);
    // The dates after today are taken as the agent gave them.
    Dialogs.QueueMessageAnswer(mrYes);
    const int32_t batch = Rules.ImportFileAsNewBatch(path, "W24", "A1", 2);
    // Seven comments joined by "/" in file order: three empty ones, the paid bill 4, two empty
    // ones and the unknown bill 7.
    EXPECT_EQ(Lookup("select list(COMMENT_IMPORT, '/') from (select * from EPAYMENTS where BATCHNBR = " +
                     std::to_string(batch) + " and DATEPAID = date '2025-02-10' order by RECORDID)"),
              "///Bill already paid///Bill not found");
    // The counter's computation of each stored line: mismatches, then the count compared.
    EXPECT_EQ(
        Lookup("execute block returns (R varchar(8000)) as\n"
               "declare BILL integer; declare ASOF date; declare DUE numeric(18,4); declare LEVY numeric(18,4);\n"
               "declare PEN numeric(18,4); declare INTR numeric(18,4); declare F numeric(18,4);\n"
               "declare L numeric(18,4); declare P numeric(18,4); declare I numeric(18,4); declare N integer = 0;\n"
               "begin\n"
               "  R = '';\n"
               "  for select TAXBILLID, DUEDATE, BEFOREDUE, TAXBILLAMOUNT, PENALTY, INTEREST from EPAYMENTS\n"
               "      where BATCHNBR = " +
               std::to_string(batch) +
               " and TAXBILLID is not null\n"
               "    into :BILL, :ASOF, :DUE, :LEVY, :PEN, :INTR do\n"
               "  begin\n"
               "    execute procedure TAX_PAY.LOAD_LINES(:BILL, null);\n"
               "    select F from TAX_PAY.FULL_PAYMENT(:BILL, :ASOF, null, false) into :F;\n"
               "    select LEVY, PENALTY, INTEREST from TAX_PAY.LINE_TOTALS into :L, :P, :I;\n"
               "    if (F <> DUE or L <> LEVY or P <> PEN or I <> INTR) then\n"
               "      R = R || BILL || '@' || ASOF || ': ' || DUE || ' for ' || F || '; ';\n"
               "    N = N + 1;\n"
               "  end\n"
               "  R = R || N;\n"
               "  suspend;\n"
               "end"),
        "18")
        << "fee charged " << feeCharged;
  }
  // Makes sure penalties did arise, so that the agreement above is not one of zeros alone; the
  // next check does the same for interest and the fee.
  EXPECT_NE(Lookup("select count(*) from EPAYMENTS where PENALTY > 0"), "0");
  EXPECT_NE(Lookup("select count(*) from EPAYMENTS where INTEREST > 0 and BEFOREDUE > TAXBILLAMOUNT + INTEREST"), "0")
      << "the collection fee is charged";
}

// A file longer than the import's chunk keeps its order, and a parcel met
// again after the chunk is still a duplicate.
TEST_F(EPaymentImportTest, OrderAndDuplicatesHoldAcrossChunks) {
  const std::string path = ::testing::TempDir() + "epayment_chunks.csv";
  // Two lines more than a chunk, so the last line, which repeats the first parcel, falls into the
  // next chunk.
  const int lines = TEPaymentLineStager::ChunkLines + 2;
  {
    std::ofstream file(path, std::ios::binary);
    file << "12-345-1,02/10/2025,1411.95\r\n";
    for (int line = 2; line < lines; ++line) file << "50-" << 100 + line / 10 << "-" << line % 10 << ",,1.00\r\n";
    file << "12-345-1,02/10/2025,1411.95\r\n";
  }
  const int32_t batch = Rules.ImportFileAsNewBatch(path, "W24", "A1", 2);
  // The two lines of 1411.95 make 2823.90, and each line between them adds 1.00.
  EXPECT_EQ(Batches(),
            std::to_string(batch) + ":U:" + std::to_string(lines) + ":" + std::to_string(2823 + lines - 2) + ".9000");
  EXPECT_EQ(Lookup("select list(ACTION, '') from (select iif(COMMENT_IMPORT = '', 'I', left(COMMENT_IMPORT, 1)) "
                   "ACTION from EPAYMENTS order by RECORDID)"),
            "I" + std::string(lines - 2, 'B') + "D");
  // Skipping all but two rows leaves the last two lines of the file, one numbered parcel and the
  // repeated first one.
  EXPECT_EQ(Lookup("select list(PARCELNBR, ' ') from (select first 2 skip " + std::to_string(lines - 2) +
                   " PARCELNBR from EPAYMENTS order by RECORDID)"),
            "50-" + std::to_string(100 + (lines - 1) / 10) + "-" + std::to_string((lines - 1) % 10) + " 12-345-1");
}

// The lines of a file of each format, as an agent's system writes them.
std::string MortgageLine(const std::string& parcel, const std::string& amount) {
  // The amount ends at column 220 whatever its length: "1000.00" has seven characters and starts
  // at column 214.
  std::string line = Padded(std::string(530, ' '), 1, parcel);
  return Padded(line, 221 - amount.size(), amount);
}
// The amount is given in cents and ends at column 42: "100000" starts at column 37 and means
// 1000.00.
std::string LockBoxLine(const std::string& parcel, const std::string& cents) {
  std::string line = Padded(std::string(42, ' '), 1, parcel);
  line = Padded(line, 21, "02/10/2025");
  return Padded(line, 43 - cents.size(), cents);
}

// The character at the column written as "é", two bytes in UTF-8.
std::string WithAccent(std::string line, size_t column) {
  // Swaps one byte for two, so the line becomes a byte longer while its number of characters stays
  // the same.
  return line.replace(column - 1, 1, "\xC3\xA9");
}

class EPaymentBadFileTest : public EPaymentImportTest {
 protected:
  // The same file is overwritten for each case, and its name appears in the expected refusals.
  // Binary mode keeps the line ends and the special bytes as the case gives them.
  std::string WriteFile(const std::string& text) {
    const std::string path = ::testing::TempDir() + "epayment_case.txt";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  // "stored: <rows>" with the rows as "parcel=tendered", or the refusal.
  std::string Outcome(const std::string& text, int format) {
    // Imports the text and reports either the stored rows or the refusal. A refusal is also
    // checked to have left both tables empty. After a success the rows are read and then deleted,
    // so the next case starts with empty tables.
    try {
      Rules.ImportFileAsNewBatch(WriteFile(text), "W24", "A1", format);
    } catch (const std::exception& error) {
      EXPECT_EQ(Stored(), "") << "a refused file stores nothing";
      EXPECT_EQ(Batches(), "") << "a refused file stores nothing";
      return error.what();
    }
    const std::string rows =
        Lookup("select list(PARCELNBR || '=' || TENDERED, ' ') from (select * from EPAYMENTS order by RECORDID)")
            .value_or("");
    // Read before the rows are deleted. A refused file leaves the value of an earlier case here,
    // so use it only after an outcome of "stored: ".
    StoredDate = Lookup("select coalesce(cast(DATEPAID as date), '-') from EPAYMENTS order by RECORDID desc rows 1")
                     .value_or("");
    Commit("delete from EPAYMENTS");
    Commit("delete from QV_EPAYMENTBATCH");
    return "stored: " + rows;
  }
  // The last stored row's payment date, "-" for none.
  std::string StoredDate;
};

TEST_F(EPaymentBadFileTest, EachBadInputIsRefusedWithItsLineOrStoredWhole) {
  const std::string mortgage1 = MortgageLine("12-345-1", "1000.00"), mortgage2 = MortgageLine("12-345-2", "100.00");
  const std::string lockBox1 = LockBoxLine("12-345-1", "100000"), lockBox2 = LockBoxLine("12-345-2", "10000");
  const std::string wrongLength = "This does not match the line length required of ";
  const auto trimmed = [](std::string line) { return line.erase(line.find_last_not_of(' ') + 1); };
  // Lengths count characters, not bytes. A Mortgage Escrow line may lack its trailing blanks as
  // long as it reaches column 220, the amount's end, so 219 characters are refused. It may also
  // have the tax roll's 791, but not 790; for Lock Box 42 is the one length taken. Empty lines at
  // the end are passed over, while one between payments is refused. CR, LF and CR LF all end a
  // line.
  const struct {
    const char* what;
    int format;
    std::string text;
    std::string outcome;  // "stored: ..." or the end of the refusal
  } cases[] = {
      {"mortgage whole", 0, mortgage1 + "\r\n" + mortgage2 + "\r\n", "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"mortgage lines with their trailing blanks trimmed", 0,
       trimmed(mortgage1) + "\r\n" + trimmed(MortgageLine("12-345-2", "100.00").replace(385, 5, "SMITH")) + "\r\n",
       "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"mortgage cut before its last amount digit", 0, mortgage1 + "\r\n" + mortgage2.substr(0, 219),
       "The length of the lines in the file are 219. " + wrongLength + "530. (line 2)"},
      {"mortgage UTF-8 character before the amount, one character of its line", 0,
       mortgage1 + "\r\n" + WithAccent(mortgage2, 30) + "\r\n", "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"mortgage sub-cent amount", 0, mortgage1 + "\r\n" + MortgageLine("12-345-2", "123.456") + "\r\n",
       "The amount 123.456 is not a whole number of cents. (line 2)"},
      {"mortgage electronic tax roll returned unchanged", 0, FileText(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24"),
       "stored: 12-345-1=1411.9500 12-345-2=1411.9500"},
      {"mortgage line with the roll's last column cut", 0,
       mortgage1 + "\r\n" + mortgage2 + std::string(260, ' ') + "\r\n",
       "The length of the lines in the file are 790. " + wrongLength + "530. (line 2)"},
      {"lock box of the roll's length", 1, lockBox1 + std::string(749, ' ') + "\r\n",
       "The length of the lines in the file are 791. " + wrongLength + "42. (line 1)"},
      {"mortgage negative amount", 0, MortgageLine("12-345-1", "-5.00") + "\r\n",
       "The amount -5.00 is not above 0.00. (line 1)"},
      {"mortgage blank middle line", 0, mortgage1 + "\r\n\r\n" + mortgage2 + "\r\n",
       "The length of the lines in the file are 0. " + wrongLength + "530. (line 2)"},
      {"mortgage CR line ends, last line without one", 0, mortgage1 + "\r" + mortgage2,
       "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"mortgage trailing empty line", 0, mortgage1 + "\n" + mortgage2 + "\n\n",
       "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"lock box whole", 1, lockBox1 + "\r\n" + lockBox2 + "\r\n", "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"lock box line one byte short", 1, lockBox1 + "\r\n" + lockBox2.substr(0, 41) + "\r\n",
       "The length of the lines in the file are 41. " + wrongLength + "42. (line 2)"},
      {"lock box UTF-8 character in the amount's column", 1, lockBox1 + "\r\n" + WithAccent(lockBox2, 31) + "\r\n",
       "digits only. (line 2)"},
      {"lock box parcel one digit too long", 1, lockBox1 + "\r\n" + LockBoxLine("12-345-27", "10000") + "\r\n",
       "The parcel number 12-345-27 does not fit the parcel number format. (line 2)"},
      {"lock box CR line ends", 1, lockBox1 + "\r" + lockBox2 + "\r", "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"csv whole", 2, "12-345-1,,1000.00\n12-345-2,,100.00\n", "stored: 12-345-1=1000.0000 12-345-2=100.0000"},
      {"csv parcel one digit too long", 2, "12-345-1,,1000.00\n12-345-27,,100.00\n",
       "The parcel number 12-345-27 does not fit the parcel number format. (line 2)"},
      {"csv sub-cent amount", 2, "12-345-1,,1000.00\n12-345-2,,500.005\n",
       "The amount 500.005 is not a whole number of cents. (line 2)"},
      {"csv negative amount", 2, "12-345-1,,-5.00\n12-345-2,,100.00\n", "The amount -5.00 is not above 0.00. (line 1)"},
      {"csv CR line ends", 2, "Parcel,Date,Amount\r12-345-1,,1000.00\r12-345-2,,100.00\r12-345-3,,5.00\r",
       "stored: 12-345-1=1000.0000 12-345-2=100.0000 12-345-3=5.0000"},
      {"csv payment first with a bad amount", 2, "12-345-1,,1O00.00\n12-345-2,,100.00\n", "a numeric field. (line 1)"},
      {"csv blank middle line", 2, "12-345-1,,1000.00\n\n12-345-2,,100.00\n", "The line is blank. (line 2)"},
      {"csv byte-order mark and titles", 2, "\xEF\xBB\xBFParcel,Date,Amount\r\n12-345-1,,1000.00\r\n",
       "stored: 12-345-1=1000.0000"},
  };
  for (const auto& c : cases) {
    const std::string outcome = Outcome(c.text, c.format);
    // Compares endings, so a case may give just the last part of a long refusal.
    EXPECT_TRUE(outcome.ends_with(c.outcome)) << c.what << ": " << outcome;
  }
}

// A payment is money received: a line of nothing or less is refused with its
// line whatever lines come before it, and a file without a payment line is
// refused; either way nothing is stored, so nothing can post a 0.00 receipt.
TEST_F(EPaymentBadFileTest, AFileWithAPaymentOfNothingOrNoPaymentIsRefusedWhole) {
  const std::string noPayments = "The file holds no payments.";
  // The refusal names the file without its folder. A file without a payment line gets the other
  // message, with no such heading.
  const std::string refused = "The payment file \"epayment_case.txt\" cannot be imported:\n";
  // Amounts are not set off against each other: +100 and -100 on one parcel is refused for its
  // second line. The message quotes the amount as the file has it, "000" for Lock Box. A
  // byte-order mark, line ends or titles alone do not count as payments.
  const struct {
    const char* what;
    int format;
    std::string text;
    std::string refusal;
  } cases[] = {
      {"csv 0.00 beside a good line", 2, "12-345-1,,100.00\r\n12-345-2,,0.00\r\n",
       refused + "The amount 0.00 is not above 0.00. (line 2)"},
      {"csv +100 then -100", 2, "12-345-1,,100.00\r\n12-345-1,,-100.00\r\n",
       refused + "The amount -100.00 is not above 0.00. (line 2)"},
      {"csv -50 then +100", 2, "12-345-1,,-50.00\r\n12-345-1,,100.00\r\n",
       refused + "The amount -50.00 is not above 0.00. (line 1)"},
      {"csv +100 then -50", 2, "12-345-1,,100.00\r\n12-345-1,,-50.00\r\n",
       refused + "The amount -50.00 is not above 0.00. (line 2)"},
      {"mortgage 0.00", 0, MortgageLine("12-345-1", "0.00") + "\r\n",
       refused + "The amount 0.00 is not above 0.00. (line 1)"},
      {"mortgage +100 then -100", 0,
       MortgageLine("12-345-1", "100.00") + "\r\n" + MortgageLine("12-345-1", "-100.00") + "\r\n",
       refused + "The amount -100.00 is not above 0.00. (line 2)"},
      {"lock box 0.00 after a good line", 1, LockBoxLine("12-345-1", "10000") + "\r\n" + LockBoxLine("12-345-2", "000"),
       refused + "The amount 000 is not above 0.00. (line 2)"},
      {"csv empty", 2, "", noPayments},
      {"csv byte-order mark only", 2, "\xEF\xBB\xBF", noPayments},
      {"csv byte-order mark and line end only", 2, "\xEF\xBB\xBF\r\n", noPayments},
      {"csv title line only", 2, "Parcel,Date,Amount\r\n", noPayments},
      {"mortgage empty", 0, "", noPayments},
      {"lock box of line ends only", 1, "\r\n\r\n", noPayments},
  };
  // The whole text is compared here, not just its ending, so an additional faulty line would show.
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.text, c.format), c.refusal) << c.what;
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
}

// Every faulty line is named in one refusal, in line order, so that one
// correction of the file is enough; a file of many faulty lines names the
// first twenty and counts the rest.
TEST_F(EPaymentBadFileTest, ARefusedFileNamesEveryFaultyLineAtOnce) {
  std::string many;
  // Five more than the twenty that are named, so the refusal must end with "and 5 more lines."
  for (int i = 0; i < 25; ++i) many += "12-345-1,,0.00\r\n";
  const struct {
    const char* what;
    int format;
    std::string text;
    std::string refusal;
  } cases[] = {
      {"csv: 0.00, a bad date and a parcel too long among good lines", 2,
       "Parcel,Date,Amount\r\n12-345-1,02/10/2025,100.00\r\n12-345-2,02/10/2025,0.00\r\n"
       "12-345-3,02/30/2025,50.00\r\n12-345-4,02/10/2025,75.00\r\n12-345-27,02/10/2025,20.00\r\n",
       "The payment file \"epayment_case.txt\" cannot be imported:\n"
       "The amount 0.00 is not above 0.00. (line 3)\n"
       "The payment date 02/30/2025 is not a valid date. (line 4)\n"
       "The parcel number 12-345-27 does not fit the parcel number format. (line 6)"},
      {"lock box: a short line and a bad amount", 1,
       LockBoxLine("12-345-1", "10000") + "\r\n" + LockBoxLine("12-345-2", "000") + "\r\n" +
           LockBoxLine("12-345-3", "10000").substr(0, 41) + "\r\n",
       "The payment file \"epayment_case.txt\" cannot be imported:\n"
       "The amount 000 is not above 0.00. (line 2)\n"
       "The length of the lines in the file are 41. This does not match the line length required of 42. (line 3)"},
      {"csv: 25 lines of nothing", 2, many,
       [] {
         std::string lines = "The payment file \"epayment_case.txt\" cannot be imported:\n";
         for (int i = 1; i <= 20; ++i) lines += "The amount 0.00 is not above 0.00. (line " + std::to_string(i) + ")\n";
         return lines + "and 5 more lines.";
       }()},
  };
  for (const auto& c : cases) EXPECT_EQ(Outcome(c.text, c.format), c.refusal) << c.what;
}

// A UTF-8 file is read as characters: what ISO-8859-1 holds is stored as the
// program's Latin-1 text, and a line holding a character it cannot hold is
// refused with its line, nothing of the file stored; any other file is read
// byte for byte.
TEST_F(EPaymentBadFileTest, Utf8TextIsConvertedOrRefusedWithItsLine) {
  // A payment of 1000.00 paid by the name, at columns 386-415.
  auto paidBy = [](const std::string& parcel, const std::string& name) {
    // Counts characters by leaving out UTF-8 continuation bytes, those of the form 10xxxxxx.
    // "JOS\xC3\x89" has five bytes and counts as four. As many blanks are replaced as there are
    // characters, so the line keeps its length in characters. A Latin-1 \xC9 is no continuation
    // byte and counts as one.
    size_t characters = 0;
    for (const char byte : name) characters += (static_cast<unsigned char>(byte) & 0xC0) != 0x80;
    return MortgageLine(parcel, "1000.00").replace(385, characters, name) + "\r\n";
  };
  const std::string file = "The payment file \"epayment_case.txt\" cannot be imported:\n";
  const std::string refused = " cannot be stored: the database keeps ISO-8859-1 (Latin-1) text only.";
  // The positions count characters. The payer starts at column 386, so the character after "WANG "
  // is at 391; in the CSV line it is at 23. A further CSV column is checked like the rest but not
  // stored as payer, which is why the last case expects an empty one.
  const struct {
    const char* what;
    int format;
    std::string text;
    std::string outcome;  // the stored parcels and payers, or the refusal
  } cases[] = {
      {"mortgage payer in UTF-8", 0, paidBy("12-345-1", "JOS\xC3\x89 P\xC3\x89REZ"), "12-345-1=JOS\xC9 P\xC9REZ"},
      {"mortgage payer in UTF-8 with a character beyond Latin-1", 0,
       paidBy("12-345-1", "JOS\xC3\x89") + paidBy("12-345-2", "WANG \xE4\xB8\xAD"),
       file + "The character U+4E2D at position 391" + refused + " (line 2)"},
      {"mortgage payer in Latin-1", 0, paidBy("12-345-1", "JOS\xC9 P\xC9REZ"), "12-345-1=JOS\xC9 P\xC9REZ"},
      {"csv in UTF-8 with a character beyond Latin-1 in a further column", 2,
       "\xEF\xBB\xBFParcel,Date,Amount\r\n12-345-1,,100.00,WANG \xE4\xB8\xAD\r\n",
       file + "The character U+4E2D at position 23" + refused + " (line 2)"},
      {"csv in UTF-8", 2, "12-345-1,,100.00,JOS\xC3\x89\r\n", "12-345-1="},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      Rules.ImportFileAsNewBatch(WriteFile(c.text), "W24", "A1", c.format);
    } catch (const std::exception& error) {
      EXPECT_EQ(error.what(), c.outcome);
      EXPECT_EQ(Stored(), "") << "a refused file stores nothing";
      continue;
    }
    // Reached by an accepted file only, since the handler above continues with the next case. The
    // rows are deleted afterwards so that they do not show up there.
    EXPECT_EQ(Lookup("select list(PARCELNBR || '=' || coalesce(PAID_BY1, ''), ' ') from EPAYMENTS"), c.outcome);
    Commit("delete from EPAYMENTS");
    Commit("delete from QV_EPAYMENTBATCH");
  }
}

TEST_F(EPaymentBadFileTest, ATitleLineSkippedIsNamedInTheResult) {
  Outcome("Parcel,Date,Amount\r\n12-345-1,,1000.00\r\n", 2);
  // The notes belong to the last import. The second one, without titles, must find them empty
  // again.
  EXPECT_EQ(Rules.GetImportNotes(), std::vector<std::string>{"Line 1 taken as column titles."});
  Outcome("12-345-1,,1000.00\r\n", 2);
  EXPECT_TRUE(Rules.GetImportNotes().empty());
}

// A payment date sets the interest charged. Today is 02/10/2025 and the
// bills' tax roll date 12/01/2024: a date after today or before the roll is
// put to the clerk with its line, before anything is stored, and the clerk
// takes it, pays the line as of today or refuses the file; a date the system
// cannot hold is refused with its file and line, never stored as no date.
// Each case through both layouts that carry a date, the questioned line
// second.
TEST_F(EPaymentBadFileTest, EachFileDateIsTakenPutToTheClerkOrRefusedWithItsLine) {
  const std::string refused = "The payment file \"epayment_case.txt\" cannot be imported:\nThe payment date ";
  const std::string notHeld = " is not a date the system can hold (01/01/1900 to 12/31/2099). (line 2)";
  // Today and the roll date itself raise no question; the days beyond them do. Yes stores the date
  // as given, No stores 2025-02-10 and Cancel refuses the file. A date outside 1900 to 2099, or
  // one that is no date at all, is refused without asking. A year in two digits is read in this
  // century: 2/11/25 is listed as 02/11/2025.
  const struct {
    const char* what;
    const char* date;
    TModalResult answer;  // mrNone: nothing asked
    const char* asked;    // the questioned line as the question lists it
    std::string outcome;  // the second line's stored date ("-" none), or the refusal
  } cases[] = {
      {"today", "02/10/2025", mrNone, "", "2025-02-10"},
      {"no date", "", mrNone, "", "-"},
      {"a typo two years ahead, taken", "02/10/2027", mrYes, "line 2, parcel 12-345-1: 02/10/2027, after today",
       "2027-02-10"},
      {"a typo two years ahead, paid as of today", "02/10/2027", mrNo,
       "line 2, parcel 12-345-1: 02/10/2027, after today", "2025-02-10"},
      {"a typo two years ahead, refused", "02/10/2027", mrCancel, "line 2, parcel 12-345-1: 02/10/2027, after today",
       refused + "02/10/2027 is after today (02/10/2025). (line 2)"},
      {"tomorrow in two digits, taken", "2/11/25", mrYes, "line 2, parcel 12-345-1: 02/11/2025, after today",
       "2025-02-11"},
      {"before the roll, taken", "11/15/2024", mrYes,
       "line 2, parcel 12-345-1: 11/15/2024, before the tax roll date 12/01/2024", "2024-11-15"},
      {"far past, paid as of today", "06/01/1990", mrNo,
       "line 2, parcel 12-345-1: 06/01/1990, before the tax roll date 12/01/2024", "2025-02-10"},
      {"far past, refused", "06/01/1990", mrCancel,
       "line 2, parcel 12-345-1: 06/01/1990, before the tax roll date 12/01/2024",
       refused + "06/01/1990 is before the bill's tax roll date (12/01/2024). (line 2)"},
      {"the roll date itself", "12/01/2024", mrNone, "", "2024-12-01"},
      {"year one", "01/01/0001", mrNone, "", refused + "01/01/0001" + notHeld},
      {"the day before 1900", "12/31/1899", mrNone, "", refused + "12/31/1899" + notHeld},
      {"the last day there is", "12/31/9999", mrNone, "", refused + "12/31/9999" + notHeld},
      {"no such day", "02/30/2025", mrNone, "", refused + "02/30/2025 is not a valid date. (line 2)"},
      {"not a date", "2/10/2O25", mrNone, "", refused + "2/10/2O25 is not a valid date. (line 2)"},
  };
  // Each layout puts the case's date on its second line, after a line dated today that raises no
  // question. The lambdas capture nothing, so they convert to plain function pointers.
  const struct {
    const char* name;
    int format;
    std::string (*file)(const std::string& date);
  } layouts[] = {
      {"CSV 3 Column", 2,
       [](const std::string& date) { return "12-345-2,02/10/2025,100.00\r\n12-345-1," + date + ",1411.95\r\n"; }},
      {"Lock Box - 3 column", 1,
       [](const std::string& date) {
         const std::string second = Padded(Padded(Padded(std::string(42, ' '), 1, "12-345-1"), 21, date), 37, "141195");
         return LockBoxLine("12-345-2", "10000") + "\r\n" + second + "\r\n";
       }},
  };
  for (const auto& layout : layouts) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(layout.name) + ": " + c.what);
      // The messages of earlier cases stay in the list, so the count before the import tells
      // whether this case asked anything.
      const size_t asked = Dialogs.Messages().size();
      if (c.answer != mrNone) Dialogs.QueueMessageAnswer(c.answer);
      std::string outcome = Outcome(layout.file(c.date), layout.format);
      // For a stored file the interesting part is the date of its last row, which Outcome saved
      // before deleting.
      if (outcome.starts_with("stored: ")) outcome = StoredDate;
      EXPECT_EQ(outcome, c.outcome);
      // An answer left over would be given to the next case's question.
      EXPECT_EQ(Dialogs.PendingAnswers(), 0u);
      // ASSERT, because the last message is read next and has to be the one of this case.
      ASSERT_EQ(Dialogs.Messages().size(), asked + (c.answer != mrNone ? 1 : 0));
      if (c.answer == mrNone) continue;
      const TMessageDialogRequest& question = Dialogs.Messages().back();
      EXPECT_EQ(question.Message,
                "These payment dates of \"epayment_case.txt\" are after today or before their bill's tax roll, and a "
                "payment date sets the interest charged:\n" +
                    std::string(c.asked) +
                    "\n\nYes: take these dates, each for its own line only.\nNo: pay these lines as of today, "
                    "02/10/2025.\nCancel: refuse the "
                    "file; nothing of it is imported.");
      EXPECT_EQ(question.Buttons, (TMsgDlgButtons{mbYes, mbNo, mbCancel}));
      EXPECT_EQ(question.DefaultButton, mbCancel) << "Return takes no date";
    }
  }
  // A Mortgage Escrow line carries no date: nothing to ask.
  EXPECT_EQ(Outcome(MortgageLine("12-345-1", "1411.95") + "\r\n", 0), "stored: 12-345-1=1411.9500");
}

// Many questioned lines make one question, the first twenty listed; refused,
// the file names each of them.
TEST_F(EPaymentBadFileTest, ManyQuestionedDatesAreOneQuestion) {
  std::string file;
  for (int line = 1; line <= 22; ++line) file += "12-345-" + std::to_string(line % 3 + 1) + ",03/01/2025,10.00\r\n";
  // One answer for 22 lines; a second question would find no answer in the queue.
  Dialogs.QueueMessageAnswer(mrCancel);
  const std::string refusal = Outcome(file, 2);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  const std::string& question = Dialogs.Messages().back().Message;
  EXPECT_NE(question.find("line 20, parcel 12-345-3: 03/01/2025, after today\nand 2 more lines.\n"), std::string::npos)
      << question;
  EXPECT_TRUE(
      refusal.ends_with("The payment date 03/01/2025 is after today (02/10/2025). (line 20)\nand 2 more lines."))
      << refusal;
}

TEST_F(EPaymentBadFileTest, TheDatabaseRefusesAnAmountWithAFractionOfACent) {
  // Calls the stored procedure directly, without the file reader, so the refusal has to come from
  // the database itself. The work is not applied.
  TProcedureWork work(Store());
  Rules.AddNewBatchRecord("direct.csv", "W24", "A1", 1);
  try {
    Store().JxTaxpayEpayImport("12-345-1", "W24", 1, "A1", Currency::Parse("500.005"), "", "", "", "", "", "Y", 0);
    // Reached only when the amount was accepted, which would otherwise let the test pass in
    // silence.
    ADD_FAILURE() << "stored";
  } catch (const db::EDatabaseError& error) {
    EXPECT_TRUE(error.IsException("E_EPAY_NOT_WHOLE_CENTS")) << error.what();
  }
}

// A line stored without the reader (one line on its own) is held to the same
// dates: none, or one the system can hold.
TEST_F(EPaymentBadFileTest, TheDatabaseRefusesAPaymentDateTheSystemCannotHold) {
  // A date of 0 means none and is accepted. The first and last day the system holds both belong to
  // the range; the days just outside it are refused.
  const struct {
    TDateTime date;
    bool stored;
  } cases[] = {{0, true},
               {EncodeDate(1900, 1, 1), true},
               {EncodeDate(2099, 12, 31), true},
               {EncodeDate(1, 1, 1), false},
               {EncodeDate(1899, 12, 31), false},
               {EncodeDate(2100, 1, 1), false}};
  TProcedureWork work(Store());
  Rules.AddNewBatchRecord("direct.csv", "W24", "A1", 1);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.date);
    // Each case takes one of two ways, stored or refused, and both compare with the expected
    // result. The named exception tells this refusal from other database errors.
    try {
      Store().JxTaxpayEpayImport("12-345-1", "W24", 1, "A1", Currency::Parse("5.00"), "", "", "", "", "", "Y", c.date);
      EXPECT_TRUE(c.stored);
    } catch (const db::EDatabaseError& error) {
      EXPECT_FALSE(c.stored);
      EXPECT_TRUE(error.IsException("E_EPAY_DATE_NOT_HELD")) << error.what();
    }
  }
}

}  // namespace

namespace {

// The electronic tax roll's lines, as an agent sends them back, read as
// Mortgage Escrow payment lines: each pays its parcel's amount due.
TEST(EPaymentFileLines, TheElectronicTaxRollsLinesReadBackAsPaymentsOfTheAmountDue) {
  // The same roll file that the import test takes whole, read here line by line without a
  // database.
  std::ifstream roll(TAX_FIXTURES_DIR "/export/epay/TAXROLL.W24", std::ios::binary);
  std::vector<std::string> parcels;
  int number = 0;
  for (std::string line; std::getline(roll, line);) {
    // The file is opened in binary mode and getline removes just the LF, so the CR has to go
    // before the line's length is checked.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    TStagedEPayment payment;
    // Lines are numbered from 1, as in the refusals. The lines are longer than the 530 characters
    // of the format, and the reader still finds parcel and amount at their usual columns.
    ASSERT_TRUE(ReadEPaymentLine(line, ++number, TEPayFileFormat::MortgageEscrow, SameParcel, payment));
    EXPECT_EQ(payment.Amount, Currency::Parse("1411.95"));
    parcels.push_back(payment.ParcelNbr);
  }
  EXPECT_EQ(parcels, (std::vector<std::string>{"12-345-1", "12-345-2"}));
}

}  // namespace
