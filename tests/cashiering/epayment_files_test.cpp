/*
 * Follows electronic payments from text lines to stored batches and back out to return lines. The
 * first tests feed single lines to the reader and compare the staged payment or the exact error
 * text. The next ones build return lines from two fixed rows and match them against golden files.
 * The last group imports fixture files into a database and reads both tables back as one string
 * each, so a batch's rows, number and totals are checked together. Batch numbers there depend on
 * the imports made earlier in the same test.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>

#include "cashiering/epayment_business_rules.h"
#include "cashiering/epayment_file_reader.h"
#include "cashiering/epayment_return_line.h"
#include "queries/procedures/procedure_results.h"
#include "taxrules/sysoptions/custom_sys_option.h"
#include "taxrules/payments/pay_list_fixture.h"

namespace {

std::string EPayFixture(const std::string& name) { return std::string(TAX_FIXTURES_DIR) + "/epayments/" + name; }

// Binary mode keeps the "\r\n" line ends that the return files are compared with. A file that
// cannot be opened gives an empty string, so a missing golden file shows up as a mismatch.
std::string FileText(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Passed as the reader's parcel callback; it hands the number back unchanged, so the tests see the
// text just as it was cut from the line.
std::string SameParcel(const std::string& parcel) { return parcel; }

// The message of the read's error, or "read".
std::string ReadError(const std::string& line, int lineNumber, TEPayFileFormat format) {
  TStagedEPayment payment;
  try {
    // The result is dropped here, so a skipped title line also gives "read". Exceptions of other
    // types pass through and fail the test.
    ReadEPaymentLine(line, lineNumber, format, SameParcel, payment);
    return "read";
  } catch (const EEPaymentFileError& error) {
    return error.what();
  }
}

// Columns count from 1, as in the error messages, so column must be at least 1. The text grows
// with blanks if it is too short, then the value overwrites what was there: 11 characters at
// column 210 fill columns 210 to 220.
std::string Padded(std::string text, size_t column, const std::string& value) {
  if (text.size() < column - 1 + value.size()) text.resize(column - 1 + value.size(), ' ');
  text.replace(column - 1, value.size(), value);
  return text;
}

TEST(EPaymentFileLines, AmountsAreReadExactlyInEachFormat) {
  const std::string mortgageLine = Padded(Padded(std::string(530, ' '), 1, "12-345-1"), 210, "    1234.56");
  // Lock box lines hold the date in columns 21-30 and whole cents in 31-42, so "1234" is 12.34 and
  // "7" is 0.07. The last case separates two rounding rules: 0.00005 lies halfway between 0 and
  // 0.0001, and half to even gives 0.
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
      {"lock box blank amount and date", TEPayFileFormat::LockBox, "12-345-1", "0", 0},
      {"csv with a time after the date", TEPayFileFormat::CsvThreeColumn, "12-345-1, 02/10/2025 10:15 AM ,100.5",
       "100.5", EncodeDate(2025, 2, 10)},
      {"csv beyond four decimals, half to even", TEPayFileFormat::CsvThreeColumn, "12-345-1,,0.00005", "0", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A new payment for each case, so a blank amount or date cannot pass on a value left by the
    // case before.
    TStagedEPayment payment;
    ASSERT_TRUE(ReadEPaymentLine(c.line, 2, c.format, SameParcel, payment));
    EXPECT_EQ(payment.ParcelNbr, "12-345-1");
    EXPECT_EQ(payment.Amount, Currency::Parse(c.amount));
    EXPECT_EQ(payment.PaymentDate, c.date);
    EXPECT_EQ(payment.LineNumber, 2);
  }
}

TEST(EPaymentFileLines, AFaultyLineIsRefusedWithItsNumber) {
  const std::string mortgage = Padded(std::string(530, ' '), 1, "12-345-1");
  // The two mortgage cases reach different checks: "123456" has no point at all, while "12.3x"
  // passes that check and then fails as a number.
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
      {"lock box amount with its own point", TEPayFileFormat::LockBox,
       "12-345-1            02/10/2025       12.34",
       "The amount in position 31-42 is not a whole number of cents.  Values in this position are required to be "
       "digits only. (line 4)"},
      {"lock box date that is no date", TEPayFileFormat::LockBox, "12-345-1            13/45/2025        1234",
       "The payment date 13/45/2025 is not a valid date. (line 4)"},
      {"csv with two fields", TEPayFileFormat::CsvThreeColumn, "12-345-1,02/10/2025",
       "Insufficient columns on line (line 4)"},
      {"csv word amount", TEPayFileFormat::CsvThreeColumn, "12-345-1,02/10/2025,paid",
       "The third column of the import file is not a number.  Values in this column are required to be a numeric "
       "field. (line 4)"},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadError(c.line, 4, c.format), c.message) << c.what;
}

TEST(EPaymentFileLines, OnlyACsvFirstLineWithoutANumberIsATitleLine) {
  TStagedEPayment payment;
  EXPECT_FALSE(ReadEPaymentLine("Parcel,Date,Amount", 1, TEPayFileFormat::CsvThreeColumn, SameParcel, payment));
  EXPECT_TRUE(ReadEPaymentLine("12-345-1,02/10/2025,100.00", 1, TEPayFileFormat::CsvThreeColumn, SameParcel, payment));
  EXPECT_EQ(payment.Amount, Currency::Parse("100"));
  EXPECT_NE(ReadError("Parcel,Date,Amount", 2, TEPayFileFormat::CsvThreeColumn), "read");
}

TEST(EPaymentFileLines, FixedWidthFilesAreCheckedByTheirFirstLine) {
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
  };
  for (const auto& c : cases) {
    // Both outputs start with wrong values, so the call has to set them even when the file is
    // valid and the message empty. A file that does not exist counts as valid here, and the CSV
    // file refused for its length still imports in the batch test below.
    bool valid = !c.valid;
    std::string message = "x";
    TEPaymentsBusinessRules::IsFileValid(EPayFixture(c.file), valid, message, c.format);
    EXPECT_EQ(valid, c.valid) << c.file;
    EXPECT_EQ(message, c.message) << c.file;
  }
}

TEST(EPaymentReturnLines, ValuesArePlacedReplacedOrAppended) {
  std::string line(10, '.');
  // Right-aligned in four columns from column 3, "AB" becomes "  AB" and replaces columns 3 to 6.
  AddtoLine(line, "AB", 'R', 3, 4);
  EXPECT_EQ(line, "..  AB....");
  // "XYZW" is cut to its width of three, and the ten-character line grows by one to hold columns 9
  // to 11.
  AddtoLine(line, "XYZW", 'L', 9, 3);
  EXPECT_EQ(line, "..  AB..XYZ");
  AddtoLine(line, "   ", 'L', 1, 3);
  EXPECT_EQ(line, "..  AB..XYZ") << "blank leaves the line";
  std::string shortLine = "abc";
  // A position beyond the end does not pad the line up to column 40; the value is appended
  // straight after "abc".
  AddtoLine(shortLine, "7", 'R', 40, 3);
  EXPECT_EQ(shortLine, "abc  7");
  // Halves round away from zero here, unlike the import: half to even would give -1234.56.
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
  // Copied once row 0 is complete, so the rows differ just in the fields set below. The shortfall
  // fits the amounts: 1411.95 - 1399.45 = 12.50.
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

// The owner's address is the same for both parcels. For other categories just the first parcel has
// one; the second gets empty parts, which must leave blanks in the line.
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
  // Each line takes 532 characters with its "\r\n", so the second starts at offset 532. The
  // offsets below count from 0: 231 is column 232.
  const std::string full = text.substr(0, 530), shortPaid = text.substr(532, 530);
  EXPECT_EQ(full.substr(231, 1), "1");
  EXPECT_EQ(full.substr(339, 1), "1");
  EXPECT_EQ(shortPaid.substr(231, 1), "0");
  EXPECT_EQ(shortPaid.substr(339, 1), "0");
  EXPECT_EQ(shortPaid.substr(287, 11), "      12.50");
  EXPECT_EQ(full.substr(95, 6), "    12");
  EXPECT_EQ(shortPaid.substr(150, 55), std::string(55, ' ')) << "no property address";
  EXPECT_EQ(full.substr(220, 11), "14 Feb 2025");
}

TEST(EPaymentReturnLines, LockBoxLinesAppendAfterTheirFortyTwoBlanks) {
  const std::string text = ReturnFile(42);
  EXPECT_EQ(text, FileText(EPayFixture("lock_box_return.txt")));
  EXPECT_EQ(text.substr(0, 35), std::string(17, ' ') + "12-345-1" + "1041" + std::string(6, ' '));
  // The name fills columns 36 to 45 and so passes the 42 blanks. The street number belongs at
  // column 96, now beyond the end, and is therefore appended at once, right-aligned in six.
  EXPECT_EQ(text.substr(35, 16), "SMITH JOHN    12") << "the owner's street number follows the name";
  EXPECT_EQ(ReturnFile(-1).substr(0, 25), std::string(17, ' ') + "12-345-1") << "CSV lines start empty";
}

class EPaymentImportTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
  }
  // Returns the number of the new batch. The format is a plain number here: 0 mortgage escrow, 1
  // lock box, 2 CSV.
  int32_t Import(const std::string& file, int format) {
    return Rules.ImportFileAsNewBatch(EPayFixture(file), "W24", "A1", format);
  }
  // Catches every standard exception, so a refusal for line length is reported as well as a faulty
  // line.
  std::string ImportError(const std::string& file, int format) {
    try {
      Import(file, format);
      return "imported";
    } catch (const std::exception& error) {
      return error.what();
    }
  }
  // Gives one entry per payment in RECORDID order, as batch:parcel=amount@date/AGENTUSE/PAID_BY1.
  // The nullable fields are coalesced because a single null would make the whole entry null and
  // drop it from the list. With no rows the tests expect "", not "-".
  std::string Stored() {
    return Lookup("select list(BATCHNBR || ':' || PARCELNBR || '=' || TENDERED || '@' || coalesce(cast(DATEPAID as varchar(30)), '-') || "
                  "'/' || coalesce(AGENTUSE, '') || '/' || coalesce(PAID_BY1, ''), ' ') from (select * from EPAYMENTS "
                  "order by RECORDID)")
        .value_or("-");
  }
  std::string Batches() {
    return Lookup("select list(BATCHNBR || ':' || BATCHSTATUS || ':' || NBROFPARCELS || ':' || TOTALAMTRCVD, ' ') "
                  "from (select * from QV_EPAYMENTBATCH order by BATCHNBR)")
        .value_or("-");
  }
  TEPaymentsBusinessRules Rules;
};

TEST_F(EPaymentImportTest, EachFormatImportsAsANewBatchWithItsTotals) {
  EXPECT_EQ(Import("mortgage_escrow.txt", 0), 1);
  EXPECT_EQ(Stored(),
            "1:12-345-1=1234.5600@-/LOAN 77/FIRST BANK 1:12-345-2=100.0000@-//");
  // 1234.56 + 100.00 = 1334.56 over two parcels.
  EXPECT_EQ(Batches(), "1:U:2:1334.5600");
  EXPECT_EQ(Import("csv_titles.csv", 2), 2);
  // A parcel stored without a bill would show as "/0", so this also checks that each one was
  // matched to its bill.
  EXPECT_EQ(Lookup("select list(PARCELNBR || '/' || coalesce(TAXBILLID, 0), ' ') from EPAYMENTS where BATCHNBR = 2"), "12-345-1/1 12-345-2/2");
  EXPECT_EQ(Batches(), "1:U:2:1334.5600 2:U:2:350.5000") << "the title line is no parcel";
  EXPECT_EQ(Import("lock_box.txt", 1), 3);
  // The row with a blank amount is stored as zero, not skipped.
  EXPECT_EQ(Lookup("select list(TENDERED, ' ') from (select * from EPAYMENTS where BATCHNBR = 3 order by RECORDID)"),
            "12.3400 0.0700 0.0000");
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
      {"lock_box.txt", 0, "This does not match the line length required of 530."},
  };
  for (const auto& c : cases) {
    const std::string message = ImportError(c.file, c.format);
    EXPECT_TRUE(message.size() >= strlen(c.ending) && message.ends_with(c.ending)) << c.file << ": " << message;
    EXPECT_EQ(Stored(), "") << c.file;
    EXPECT_EQ(Batches(), "") << c.file;
  }
}

TEST_F(EPaymentImportTest, ANewBatchNeverReusesANumberOfEitherTable) {
  // Batch 7 has no payments, so a number taken from EPAYMENTS alone would be 1; the import must
  // look at the batch table and go on to 8.
  Commit("insert into QV_EPAYMENTBATCH (BATCHNBR, BATCHTYPE, BATCHSTATUS, TAXPERIOD, AGENTCODE, "
         "NBROFPARCELS, TOTALAMTRCVD) values (7, 'EPayments', 'U', 'W24', 'A1', 0, 0)");
  EXPECT_EQ(Import("csv_no_titles.csv", 2), 8);
  EXPECT_EQ(Batches(), "7:U:0:0.0000 8:U:2:150.0000");
}

}  // namespace
