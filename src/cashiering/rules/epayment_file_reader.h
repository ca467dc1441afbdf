#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

// The payment-file formats of the collection agents.
enum class TEPayFileFormat : uint8_t { MortgageEscrow = 0, LockBox = 1, CsvThreeColumn = 2 };

// 530 for Mortgage Escrow, 42 for Lock Box, -1 for every other code.
int EPayFileLineLength(int formatCode);
// Whether a fixed-width line of the format may be that long: its own length,
// or for Mortgage Escrow also the electronic tax roll's 791 (read as its
// first 530 columns). Every length for a format without one.
bool EPayLineLengthAccepted(int formatCode, size_t length);
// Whether the reader takes a line that long: any accepted length, or a
// shorter one (its trailing blanks trimmed) that still holds its amount
// whole (Mortgage Escrow: columns 210-220), its missing columns read blank.
bool EPayLineLengthReadable(int formatCode, size_t length);

// One payment line of an agent's file, read and checked, not yet stored.
struct TStagedEPayment {
  int LineNumber = 0;
  // Bytes of the file read up to the end of this line.
  int64_t FilePosition = 0;
  std::string ParcelNbr;
  Currency Amount;
  TDateTime PaymentDate = 0;
  std::string AgentUse;
  std::string PaidBy[4];
};

// A line of the file that cannot be imported; the message names the line.
class EEPaymentFileError : public std::runtime_error {
 public:
  EEPaymentFileError(const std::string& message, int lineNumber);
  int LineNumber;
};

// Every faulty line of a file, in line order. The message names the file
// (when given) and lists each line with its reason, one a line (the first
// ListedLines of them, then how many more there are).
class EEPaymentFileRefused : public std::runtime_error {
 public:
  static constexpr size_t ListedLines = 20;
  explicit EEPaymentFileRefused(std::vector<EEPaymentFileError> lines, const std::string& fileName = {});
  std::vector<EEPaymentFileError> Lines;
};

// A file without a single payment line (empty, a byte-order mark alone, a
// title line alone).
class EEPaymentFileEmpty : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Brings a parcel number typed by the agent to the county's parcel format.
using TParcelNbrConditioner = std::function<std::string(const std::string&)>;
// Bytes read so far and the file's size.
using TEPayReadProgress = std::function<void(int64_t position, int64_t total)>;

// The payments of a file and what the read tells the clerk besides.
struct TEPaymentFile {
  std::vector<TStagedEPayment> Payments;
  // The file's size in bytes.
  int64_t FileSize = 0;
  // "Line 1 taken as column titles."
  std::vector<std::string> Notes;
};

// Reads every payment line of the file; a file with faulty lines is refused
// with EEPaymentFileRefused naming all of them, and a file without a payment
// line with EEPaymentFileEmpty, so nothing of a bad file reaches the database.
// Lines end in CR LF, LF or CR; empty lines at the end are ignored. Every
// line of a fixed-width format has the format's length in characters. A
// file that is UTF-8 (see text_encoding.h) is converted to the program's
// ISO-8859-1 line by line, and a line holding a character ISO-8859-1 cannot
// hold is refused; any other file is read byte for byte. A CSV file may
// start with a UTF-8 byte-order mark, and its title line is skipped.
TEPaymentFile ReadEPaymentFile(const std::string& fileName, TEPayFileFormat format,
                               const TParcelNbrConditioner& conditionParcel, const TEPayReadProgress& progress = {});

// One line (numbered from 1); false when it is a CSV title line (line 1
// without a digit in its parcel and amount columns). Amounts must be whole
// cents above 0.00; a parcel number the conditioner would cut is refused.
bool ReadEPaymentLine(const std::string& line, int lineNumber, TEPayFileFormat format,
                      const TParcelNbrConditioner& conditionParcel, TStagedEPayment& payment);

// A plain decimal number ("-12.5", "1234.56") in ten-thousandths, further
// decimals rounded half to even; false for anything else.
bool TryParseEPayAmount(const std::string& text, Currency& amount);
