#include "cashiering/rules/epayment_file_reader.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "ground/values/date_texts.h"
#include "ground/values/qor_strings_lists.h"
#include "ground/values/qor_strings_message.h"
#include "ground/values/string_list.h"
#include "ground/values/text_basics.h"
#include "ground/values/text_encoding.h"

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

const char* const kEPayLineLengthMessage =
    "The length of the lines in the file are %1. This does not match the line length required of %2.";
const char* const kEPayTitleLineNote = "Line 1 taken as column titles.";
const char* const kEPayNoPaymentsMessage = "The file holds no payments.";
const char* const kUtf8ByteOrderMark = "\xEF\xBB\xBF";
constexpr size_t kEPayParcelWidth = 25;
// The electronic tax roll's line: its first 530 columns are a Mortgage
// Escrow line, so an agent may send it back as it came.
constexpr size_t kEPayTaxRollLineLength = 791;

// Columns are 1-based; a line shorter than the span gives what it has.
std::string EPayColumns(const std::string& line, size_t first, size_t width) {
  if (line.size() < first) return {};
  return line.substr(first - 1, width);
}

// A payment is money received: an amount of 0.00 or below is refused, so
// no line can cancel or reduce another one.
void EPayRequirePositive(const Currency& amount, const std::string& text, int lineNumber) {
  if (amount > Currency()) return;
  throw EEPaymentFileError("The amount " + text + " is not above 0.00.", lineNumber);
}

// Blank is no date; anything else must be a date the system holds (a date
// before 1900 would be stored as no date, and one past 2099 never typed).
TDateTime EPayDate(const std::string& text, int lineNumber) {
  if (text.empty()) return 0;
  TDateTime date = 0;
  if (!TryStrToDate(text, date))
    throw EEPaymentFileError("The payment date " + text + " is not a valid date.", lineNumber);
  if (!IsTypedDateInRange(date))
    throw EEPaymentFileError(
        "The payment date " + text + " is not a date the system can hold (01/01/1900 to 12/31/2099).", lineNumber);
  return date;
}

bool EPayAllDigits(const std::string& text) {
  for (char ch : text)
    if (!IsAsciiDigit(ch)) return false;
  return true;
}

bool EPayHoldsDigit(const std::string& text) {
  for (char ch : text)
    if (IsAsciiDigit(ch)) return true;
  return false;
}

// Money is received in whole cents: a third decimal other than 0 is refused.
void EPayRequireWholeCents(const std::string& text, int lineNumber) {
  const size_t point = text.find('.');
  if (point == std::string::npos || text.find_first_not_of('0', point + 3) == std::string::npos) return;
  throw EEPaymentFileError("The amount " + text + " is not a whole number of cents.", lineNumber);
}

// The letters and digits of a parcel number, upper case.
std::string EPayParcelSignificant(const std::string& parcel) {
  std::string significant;
  for (char ch : parcel)
    if (IsAsciiDigit(ch) || (AsciiLower(ch) >= 'a' && AsciiLower(ch) <= 'z')) significant += AsciiUpper(ch);
  return significant;
}

// The parcel number brought to the county's format; one the format would
// cut (a digit too many) is refused, never stored shortened.
std::string EPayConditionedParcel(const std::string& typed, const TParcelNbrConditioner& conditionParcel,
                                  int lineNumber) {
  const std::string parcel = conditionParcel(typed);
  const std::string kept = EPayParcelSignificant(parcel), given = EPayParcelSignificant(typed);
  if (parcel.size() > kEPayParcelWidth || kept.size() < given.size() ||
      kept.compare(kept.size() - given.size(), given.size(), given) != 0)
    throw EEPaymentFileError("The parcel number " + typed + " does not fit the parcel number format.", lineNumber);
  return parcel;
}

// A CSV first line is taken as the column titles only when neither its
// parcel nor its amount column holds a digit: a payment with a bad amount is
// refused, not skipped.
bool EPayIsTitleLine(const TStringList& fields) {
  return !EPayHoldsDigit(fields[0]) && !EPayHoldsDigit(fields[2]);
}

// The lines of the text, ended by CR LF, LF or CR alike, each with the
// bytes read up to its end; empty lines at the end of the file are dropped.
struct TEPayLine {
  std::string Text;
  int64_t Position = 0;
};

std::vector<TEPayLine> EPaySplitLines(const std::string& text, size_t start) {
  std::vector<TEPayLine> lines;
  size_t at = start;
  while (at < text.size()) {
    const size_t end = std::min(text.find_first_of("\r\n", at), text.size());
    size_t next = end;
    if (next < text.size()) next += text.compare(next, 2, "\r\n") == 0 ? 2 : 1;
    lines.push_back({text.substr(at, end - at), static_cast<int64_t>(next)});
    at = next;
  }
  while (!lines.empty() && lines.back().Text.empty()) lines.pop_back();
  return lines;
}

}  // namespace

EEPaymentFileError::EEPaymentFileError(const std::string& message, int lineNumber)
    : std::runtime_error(message + " (line " + std::to_string(lineNumber) + ")"), LineNumber(lineNumber) {}

namespace {

std::string EPayRefusedLinesMessage(const std::vector<EEPaymentFileError>& lines, const std::string& fileName) {
  std::string message;
  if (!fileName.empty())
    message = "The payment file \"" + std::filesystem::path(fileName).filename().string() + "\" cannot be imported:\n";
  const size_t listed = std::min(lines.size(), EEPaymentFileRefused::ListedLines);
  for (size_t i = 0; i < listed; ++i) message += (i > 0 ? "\n" : "") + std::string(lines[i].what());
  if (lines.size() > listed) message += "\nand " + std::to_string(lines.size() - listed) + " more lines.";
  return message;
}

}  // namespace

EEPaymentFileRefused::EEPaymentFileRefused(std::vector<EEPaymentFileError> lines, const std::string& fileName)
    : std::runtime_error(EPayRefusedLinesMessage(lines, fileName)), Lines(std::move(lines)) {}

int EPayFileLineLength(int formatCode) {
  switch (formatCode) {
    case 0:
      return 530;
    case 1:
      return 42;
    default:
      return -1;
  }
}

bool EPayLineLengthAccepted(int formatCode, size_t length) {
  const int required = EPayFileLineLength(formatCode);
  if (required < 0 || static_cast<size_t>(required) == length) return true;
  return formatCode == 0 && length == kEPayTaxRollLineLength;
}

bool EPayLineLengthReadable(int formatCode, size_t length) {
  if (EPayLineLengthAccepted(formatCode, length)) return true;
  const int required = EPayFileLineLength(formatCode);
  // The amount is right-justified: a line must hold it whole, only the text
  // columns after it may have lost their trailing blanks.
  const size_t amountEnd = formatCode == 0 ? 220 : static_cast<size_t>(required);
  return length < static_cast<size_t>(required) && length >= amountEnd;
}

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
  if (at != text.size() || (whole.empty() && fraction.empty()) || whole.size() > 14) return false;
  // Ten-thousandths, the fifth decimal and beyond rounded half to even.
  int64_t raw = 0;
  for (char ch : whole) raw = raw * 10 + (ch - '0');
  for (size_t i = 0; i < 4; ++i) raw = raw * 10 + (i < fraction.size() ? fraction[i] - '0' : 0);
  if (fraction.size() > 4) {
    const char next = fraction[4];
    const bool rest = fraction.find_first_not_of('0', 5) != std::string::npos;
    if (next > '5' || (next == '5' && (rest || raw % 2 != 0))) ++raw;
  }
  amount = Currency::FromRaw(negative ? -raw : raw);
  return true;
}

bool ReadEPaymentLine(const std::string& line, int lineNumber, TEPayFileFormat format,
                      const TParcelNbrConditioner& conditionParcel, TStagedEPayment& payment) {
  payment = TStagedEPayment{};
  payment.LineNumber = lineNumber;
  switch (format) {
    case TEPayFileFormat::MortgageEscrow: {
      payment.ParcelNbr = Trim(EPayColumns(line, 1, 25));
      const std::string amount = EPayColumns(line, 210, 11);
      if (amount.find('.') == std::string::npos) throw EEPaymentFileError(kEPayDecimalPointMessage, lineNumber);
      if (!TryParseEPayAmount(Trim(amount), payment.Amount))
        throw EEPaymentFileError(kEPayMortgageAmountMessage, lineNumber);
      EPayRequireWholeCents(Trim(amount), lineNumber);
      EPayRequirePositive(payment.Amount, Trim(amount), lineNumber);
      payment.AgentUse = Trim(EPayColumns(line, 233, 30));
      for (size_t i = 0; i < 4; ++i) payment.PaidBy[i] = Trim(EPayColumns(line, 386 + 30 * i, 30));
      return true;
    }
    case TEPayFileFormat::LockBox: {
      payment.ParcelNbr = EPayConditionedParcel(Trim(EPayColumns(line, 1, 20)), conditionParcel, lineNumber);
      payment.PaymentDate = EPayDate(Trim(EPayColumns(line, 21, 10)), lineNumber);
      // Whole cents: "1234" is 12.34, blank is 0.00.
      const std::string cents = Trim(EPayColumns(line, 31, 12));
      if (!EPayAllDigits(cents) || cents.size() > 16) throw EEPaymentFileError(kEPayLockBoxAmountMessage, lineNumber);
      int64_t value = 0;
      for (char ch : cents) value = value * 10 + (ch - '0');
      payment.Amount = Currency::FromRaw(value * 100);
      EPayRequirePositive(payment.Amount, cents.empty() ? "0" : cents, lineNumber);
      return true;
    }
    case TEPayFileFormat::CsvThreeColumn:
    default: {
      TStringList fields;
      SplitCSV(line, fields);
      if (fields.Count() < 3) throw EEPaymentFileError("Insufficient columns on line", lineNumber);
      // Spreadsheets quote text fields.
      const std::string amount = Trim(StripEnclosingQuotes(fields[2]));
      if (lineNumber == 1 && EPayIsTitleLine(fields)) return false;
      if (!TryParseEPayAmount(amount, payment.Amount)) throw EEPaymentFileError(kEPayThirdColumnMessage, lineNumber);
      EPayRequireWholeCents(amount, lineNumber);
      EPayRequirePositive(payment.Amount, amount, lineNumber);
      payment.ParcelNbr = EPayConditionedParcel(Trim(StripEnclosingQuotes(fields[0])), conditionParcel, lineNumber);
      // A date followed by a time keeps the date.
      std::string date = Trim(StripEnclosingQuotes(fields[1]));
      date = date.substr(0, date.find(' '));
      payment.PaymentDate = EPayDate(date, lineNumber);
      return true;
    }
  }
}

TEPaymentFile ReadEPaymentFile(const std::string& fileName, TEPayFileFormat format,
                               const TParcelNbrConditioner& conditionParcel, const TEPayReadProgress& progress) {
  std::ifstream file(fileName, std::ios::binary);
  if (!file) throw std::runtime_error("Cannot open file \"" + fileName + "\".");
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  if (file.bad()) throw std::runtime_error("Cannot read file \"" + fileName + "\".");
  const bool csv = format == TEPayFileFormat::CsvThreeColumn;
  const size_t start = csv && text.starts_with(kUtf8ByteOrderMark) ? 3 : 0;
  const int lineLength = EPayFileLineLength(static_cast<int>(format));
  const int64_t size = static_cast<int64_t>(text.size());

  // A UTF-8 file's lines are converted first, so that columns count characters.
  const bool utf8 = IsMeantAsUtf8(text);
  TEPaymentFile result;
  result.FileSize = size;
  std::vector<EEPaymentFileError> refused;
  int lineNumber = 0;
  for (const TEPayLine& line : EPaySplitLines(text, start)) {
    ++lineNumber;
    if (progress) progress(line.Position, size);
    try {
      std::string lineText = line.Text;
      if (utf8) {
        TLatin1Text latin1 = Utf8ToLatin1Text(lineText);
        if (!latin1.Whole()) throw EEPaymentFileError(latin1.Refusal() + ".", lineNumber);
        lineText = std::move(latin1.Text);
      }
      // In a file of another encoding a byte is a character: one of two bytes shifts every column after it.
      // A shorter line that holds its amount whole is read as its columns stand: the blanks an editor
      // trims at its end read as blank.
      if (!EPayLineLengthReadable(static_cast<int>(format), lineText.size()))
        throw EEPaymentFileError(
            FormatStringMessage(kEPayLineLengthMessage, {std::to_string(lineText.size()), std::to_string(lineLength)}),
            lineNumber);
      if (Trim(lineText).empty()) throw EEPaymentFileError("The line is blank.", lineNumber);
      const std::string read = lineLength > 0 ? lineText.substr(0, static_cast<size_t>(lineLength)) : lineText;
      TStagedEPayment payment;
      if (!ReadEPaymentLine(read, lineNumber, format, conditionParcel, payment)) {
        result.Notes.push_back(kEPayTitleLineNote);
        continue;
      }
      payment.FilePosition = line.Position;
      result.Payments.push_back(std::move(payment));
    } catch (const EEPaymentFileError& error) {
      // Every faulty line is named, so that one correction of the file is enough.
      refused.push_back(error);
    }
  }
  if (!refused.empty()) throw EEPaymentFileRefused(std::move(refused), fileName);
  if (result.Payments.empty()) throw EEPaymentFileEmpty(kEPayNoPaymentsMessage);
  return result;
}
