#include "cashiering/rules/epayment_return_line.h"

#include <algorithm>

#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"

void AddtoLine(std::string& line, const std::string& value, char justification, int column, int width) {
  std::string text = value;
  if (Trim(text).empty() || width <= 0 || column <= 0) return;
  const size_t span = static_cast<size_t>(width);
  if (text.size() > span) text.resize(span);
  if (justification == 'R' && text.size() < span) text.insert(0, span - text.size(), ' ');
  const size_t start = static_cast<size_t>(column - 1);
  if (line.size() < start) {
    line += text;
    return;
  }
  line.replace(start, std::min(text.size(), line.size() - start), text);
}

void AddtoLine(std::string& line, TDateTime value, char justification, int column, int width) {
  AddtoLine(line, EPayReturnDateText(value), justification, column, width);
}

void AddtoLine(std::string& line, Currency value, char, int column, int width) {
  AddtoLine(line, EPayReturnMoneyText(value), 'R', column, width);
}

std::string EPayReturnDateText(TDateTime value) {
  // The agents' programs read English month names whatever the clerk's locale.
  static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                       "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const DateParts parts = DecodeDate(value);
  std::string day = std::to_string(parts.day);
  if (day.size() < 2) day.insert(0, 1, '0');
  return day + " " + months[parts.month - 1] + " " + std::to_string(parts.year);
}

std::string EPayReturnMoneyText(Currency value) { return value.ToFixed(2); }

std::string EPayReturnLine(const TJxRptEpayExecResult& row, int lineLength, const TEPayAddressLookup& address) {
  std::string line(static_cast<size_t>(std::max(lineLength, 0)), ' ');
  const std::string paidInFull = row.AFTERDUE.IsZero() ? "1" : "0";
  AddtoLine(line, row.PARCELNBR, 'R', 1, 25);
  AddtoLine(line, std::to_string(row.TAXBILLNBR), 'L', 26, 10);
  AddtoLine(line, row.OWNER_NAME1, 'L', 36, 30);
  AddtoLine(line, row.OWNER_NAME2, 'L', 66, 30);
  const struct {
    const char* category;
    int column;
  } blocks[] = {{"OWNER", 96}, {"ADDR", 151}};
  for (const auto& block : blocks) {
    const TEPayAddressParts parts = address(row.PARCELNBR, block.category);
    AddtoLine(line, parts.StreetNumber, 'R', block.column, 6);
    AddtoLine(line, parts.StreetDirection, 'L', block.column + 6, 2);
    AddtoLine(line, parts.StreetName, 'L', block.column + 8, 20);
    AddtoLine(line, parts.City, 'L', block.column + 28, 15);
    AddtoLine(line, parts.State, 'L', block.column + 43, 2);
    AddtoLine(line, parts.ZipCode, 'L', block.column + 45, 10);
  }
  AddtoLine(line, row.TAXPERIOD, 'L', 207, 3);
  AddtoLine(line, row.TAXBILLAMOUNT, 'R', 210, 11);
  AddtoLine(line, row.DUEDATE, 'L', 221, 11);
  AddtoLine(line, paidInFull, 'L', 232, 1);
  AddtoLine(line, row.TAXPERIOD, 'L', 263, 3);
  AddtoLine(line, row.TAXBILLAMOUNT, 'R', 266, 11);
  AddtoLine(line, row.TAXPAID, 'R', 277, 11);
  AddtoLine(line, row.AFTERDUE, 'R', 288, 11);
  AddtoLine(line, row.OVERAGE, 'R', 299, 11);
  AddtoLine(line, row.UNDERAGE, 'R', 310, 11);
  // The date the line was paid: the agent's, else the batch's; blank while none is known.
  const TDateTime paidOn = row.DATEPAID > 0 ? row.DATEPAID : row.PAYOFFDATE;
  if (paidOn > 0) AddtoLine(line, paidOn, 'R', 321, 11);
  AddtoLine(line, row.UIRECEIPTNBR, 'R', 332, 8);
  AddtoLine(line, paidInFull, 'L', 340, 1);
  AddtoLine(line, row.COMMENT_PAYMENT, 'L', 341, 45);
  AddtoLine(line, row.PAID_BY1, 'L', 386, 30);
  AddtoLine(line, row.PAID_BY2, 'L', 416, 30);
  AddtoLine(line, row.PAID_BY3, 'L', 446, 30);
  AddtoLine(line, row.PAID_BY4, 'L', 476, 30);
  return line;
}
