#pragma once

#include <functional>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

class TJxRptEpayExecResult;

// Placement of values in a line of an agent's return file. A value empty
// after trimming leaves the line as it is; a longer one is cut to `width`;
// "R" pads it on the left to `width`. It replaces the span from `column`
// (1-based), or is appended when the line ends before that column.
void AddtoLine(std::string& line, const std::string& value, char justification, int column, int width);
// "dd mmm yyyy" with English month abbreviations; 0 is "30 Dec 1899".
void AddtoLine(std::string& line, TDateTime value, char justification, int column, int width);
// "#######0.00", always right-justified.
void AddtoLine(std::string& line, Currency value, char justification, int column, int width);

std::string EPayReturnDateText(TDateTime value);
std::string EPayReturnMoneyText(Currency value);

// The address parts of a parcel's name row of one category ("OWNER",
// "ADDR"); all empty when it has none.
struct TEPayAddressParts {
  std::string StreetNumber, StreetDirection, StreetName, City, State, ZipCode;
};
using TEPayAddressLookup = std::function<TEPayAddressParts(const std::string& parcelNbr, const std::string& category)>;

// One field of a return line: its text as written (a date as "dd mmm yyyy",
// money as "#######0.00"), where it goes and how it is justified.
struct TEPayReturnField {
  std::string Text;
  int Column;
  int Width;
  char Justification;
};

// The fields of a row's return line, in column order.
std::vector<TEPayReturnField> EPayReturnFields(const TJxRptEpayExecResult& row, const TEPayAddressLookup& address);

// One line of a fixed-width return file (without its line end): blanks as
// long as the format's fixed line, the fields placed in column order.
std::string EPayReturnLine(const TJxRptEpayExecResult& row, int lineLength, const TEPayAddressLookup& address);

// One line of a CSV agent's return file: the same fields in the same order,
// each whole and trimmed, separated by commas; a field holding a comma, a
// quote or a line end is quoted, its quotes doubled.
std::string EPayReturnCsvLine(const TJxRptEpayExecResult& row, const TEPayAddressLookup& address);
