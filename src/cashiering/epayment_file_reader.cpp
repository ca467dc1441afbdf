/*
 * Turns an e-payment import file into staged payments, line by line, in one of three layouts: two
 * with fixed columns and one comma-separated. ReadEPaymentFile opens the file, strips line ends
 * and counts lines and bytes; ReadEPaymentLine picks the fields out of one line and throws
 * EEPaymentFileError for a bad one. Nothing here catches that error, so one bad line refuses the
 * whole file. Amounts are parsed in integers, without floating point.
 */
#include "cashiering/epayment_file_reader.h"

#include <fstream>

#include "foundation/values/date_texts.h"
#include "foundation/values/qor_strings_lists.h"
#include "foundation/values/string_list.h"
#include "foundation/values/text_basics.h"

namespace {

const char* const kEPayDecimalPointMessage =
    "One of more lines in the import file for position 210-220 do not contain a decimal point.  Values in this "
    "position are required to be in the following format: ########.##";
const char* const kEPayMortgageAmountMessage =
    "The amount in position 210-220 is not a number.  Values in this position are required to be in the following "
    "format: ########.##";
const char* const kEPayLockBoxAmountMessage =
    "The amount in position 31-42 is not a whole number of cents.  Values in this position are required to be "
    "digits only.";
const char* const kEPayThirdColumnMessage =
    "The third column of the import file is not a number.  Values in this column are required to be a numeric "
    "field.";

// Columns are 1-based; a line shorter than the span gives what it has.
std::string EPayColumns(const std::string& line, size_t first, size_t width) {
  // substr throws when its start lies past the end, so a line of 20 characters asked for column 31
  // must return here.
  if (line.size() < first) return {};
  return line.substr(first - 1, width);
}

// Blank is no date; anything else must be one.
TDateTime EPayDate(const std::string& text, int lineNumber) {
  // StringtoDate's 0 is taken as failure below, so blank text has to leave first or it would be
  // refused.
  if (text.empty()) return 0;
  const TDateTime date = StringtoDate(text);
  if (date == 0) throw EEPaymentFileError("The payment date " + text + " is not a valid date.", lineNumber);
  return date;
}

// True for empty text, which lets the lock-box branch read a blank amount as zero.
bool EPayAllDigits(const std::string& text) {
  for (char ch : text)
    if (!IsAsciiDigit(ch)) return false;
  return true;
}

}  // namespace

EEPaymentFileError::EEPaymentFileError(const std::string& message, int lineNumber)
    : std::runtime_error(message + " (line " + std::to_string(lineNumber) + ")"), LineNumber(lineNumber) {}

int EPayFileLineLength(int formatCode) {
  switch (formatCode) {
    case 0:
      return 530;
    case 1:
      return 42;
    default:
      // Stands for no fixed length, so callers must test for a negative result before using it as
      // a width.
      return -1;
  }
}

// Takes an optional sign and digits with at most one point: ".5" and "5." pass, "." and "1,000" do
// not. On false, amount is left untouched.
bool TryParseEPayAmount(const std::string& text, Currency& amount) {
  size_t at = 0;
  bool negative = false;
  if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
  std::string whole, fraction;
  while (at < text.size() && IsAsciiDigit(text[at])) whole += text[at++];
  if (at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && IsAsciiDigit(text[at])) fraction += text[at++];
  }
  // Fourteen whole digits and four decimals make 18 digits, which int64_t holds; one more could
  // overflow.
  if (at != text.size() || (whole.empty() && fraction.empty()) || whole.size() > 14) return false;
  // Ten-thousandths, the fifth decimal and beyond rounded half to even.
  int64_t raw = 0;
  for (char ch : whole) raw = raw * 10 + (ch - '0');
  // Missing decimals count as 0: "12.5" goes from 12 to 125000.
  for (size_t i = 0; i < 4; ++i) raw = raw * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (fraction.size() > 4) {
    const char next = fraction[4];
    const bool rest = fraction.find_first_not_of('0', 5) != std::string::npos;
    // 0.00005 stays at raw 0 because 0 is even, 0.00015 goes from 1 to 2, and 0.000051 goes up to
    // 1 because more follows the 5.
    if (next > '5' || (next == '5' && (rest || raw % 2 != 0))) ++raw;
  }
  // The sign comes last, so negative amounts round just like positive ones.
  amount = Currency::FromRaw(negative ? -raw : raw);
  return true;
}

// Returns false only for a skipped title line; bad data throws. The reset of payment keeps fields
// of an earlier line from lingering.
bool ReadEPaymentLine(const std::string& line, int lineNumber, TEPayFileFormat format,
                      const TParcelNbrConditioner& conditionParcel, TStagedEPayment& payment) {
  payment = TStagedEPayment{};
  payment.LineNumber = lineNumber;
  switch (format) {
    case TEPayFileFormat::MortgageEscrow: {
      payment.ParcelNbr = Trim(EPayColumns(line, 1, 25));
      const std::string amount = EPayColumns(line, 210, 11);
      // Checked apart from the parsing, because TryParseEPayAmount would accept "1234" and read it
      // as 1234.00.
      if (amount.find('.') == std::string::npos) throw EEPaymentFileError(kEPayDecimalPointMessage, lineNumber);
      if (!TryParseEPayAmount(Trim(amount), payment.Amount))
        throw EEPaymentFileError(kEPayMortgageAmountMessage, lineNumber);
      payment.AgentUse = Trim(EPayColumns(line, 233, 30));
      // The four fields start at columns 386, 416, 446 and 476; a short line leaves the later ones
      // empty.
      for (size_t i = 0; i < 4; ++i) payment.PaidBy[i] = Trim(EPayColumns(line, 386 + 30 * i, 30));
      return true;
    }
    case TEPayFileFormat::LockBox: {
      payment.ParcelNbr = conditionParcel(Trim(EPayColumns(line, 1, 20)));
      payment.PaymentDate = EPayDate(Trim(EPayColumns(line, 21, 10)), lineNumber);
      // Whole cents: "1234" is 12.34, blank is 0.00.
      const std::string cents = Trim(EPayColumns(line, 31, 12));
      if (!EPayAllDigits(cents) || cents.size() > 16) throw EEPaymentFileError(kEPayLockBoxAmountMessage, lineNumber);
      int64_t value = 0;
      for (char ch : cents) value = value * 10 + (ch - '0');
      // Raw units are ten-thousandths, so cents are multiplied by 100: "1234" becomes 123400.
      payment.Amount = Currency::FromRaw(value * 100);
      return true;
    }
    case TEPayFileFormat::CsvThreeColumn:
    default: {
      TStringList fields;
      SplitCSV(line, fields);
      if (fields.Count() < 3) throw EEPaymentFileError("Insufficient columns on line", lineNumber);
      // Spreadsheets quote text fields.
      const std::string amount = Trim(StripEnclosingQuotes(fields[2]));
      // The amount is parsed before the other fields because it alone tells the titles apart; a
      // title line thus never reaches the parcel or date conversion.
      if (!TryParseEPayAmount(amount, payment.Amount)) {
        if (lineNumber == 1) return false;  // the column titles
        throw EEPaymentFileError(kEPayThirdColumnMessage, lineNumber);
      }
      payment.ParcelNbr = conditionParcel(Trim(StripEnclosingQuotes(fields[0])));
      // A date followed by a time keeps the date.
      std::string date = Trim(StripEnclosingQuotes(fields[1]));
      // Without a blank, find gives npos and substr keeps the whole text.
      date = date.substr(0, date.find(' '));
      payment.PaymentDate = EPayDate(date, lineNumber);
      return true;
    }
  }
}

std::vector<TStagedEPayment> ReadEPaymentFile(const std::string& fileName, TEPayFileFormat format,
                                              const TParcelNbrConditioner& conditionParcel,
                                              const TEPayReadProgress& progress) {
  // Binary mode leaves line ends untranslated, so the bytes counted below agree with the file
  // size.
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open file \"" + fileName + "\".");
  file.seekg(0, std::ios::end);
  const int64_t size = file.tellg();
  file.seekg(0, std::ios::beg);
  std::vector<TStagedEPayment> payments;
  std::string line;
  int lineNumber = 0;
  int64_t position = 0;
  while (std::getline(file, line)) {
    // getline drops the '\n', so 1 is added back unless the file ended without one: "ab\ncd"
    // counts 3, then 5. The '\r' must still be on the line here.
    position += static_cast<int64_t>(line.size()) + (file.eof() ? 0 : 1);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    ++lineNumber;
    if (progress) progress(position, size);
    TStagedEPayment payment;
    if (!ReadEPaymentLine(line, lineNumber, format, conditionParcel, payment)) continue;
    payment.FilePosition = position;
    payments.push_back(std::move(payment));
  }
  // A read error ends the loop just as the end of the file does; without this test a partial list
  // would pass as complete.
  if (file.bad()) throw std::runtime_error("Cannot read file \"" + fileName + "\".");
  return payments;
}
