/*
 * Builds the lines of the return file sent to an agent from the result rows of a batch.
 * EPayReturnFields is the one place that sets the fields, their order and their columns;
 * EPayReturnLine places them in a fixed-width line through AddtoLine, and EPayReturnCsvLine joins
 * the same list with commas. A change to the list therefore alters both kinds of file.
 */
#include "cashiering/rules/epayment_return_line.h"

#include <algorithm>

#include "ground/values/text_basics.h"
#include "data/procedures/procedure_results.h"

void AddtoLine(std::string& line, const std::string& value, char justification, int column, int width) {
  std::string text = value;
  if (Trim(text).empty() || width <= 0 || column <= 0) return;
  const size_t span = static_cast<size_t>(width);
  // Cut on the right whatever the justification: "ABCDEF" in a width of 4 becomes "ABCD".
  if (text.size() > span) text.resize(span);
  if (justification == 'R' && text.size() < span) text.insert(0, span - text.size(), ' ');
  const size_t start = static_cast<size_t>(column - 1);
  // The gap up to the column is not filled here, so the text lands at the line's end.
  // EPayReturnLine fills the gap beforehand to keep the columns.
  if (line.size() < start) {
    line += text;
    return;
  }
  // Only characters the line still has are replaced, and the rest of the text lengthens it. In a
  // line of 10, "ABCDE" at column 8 replaces the last 3 characters and leaves a line of 12. A
  // left-justified text shorter than its width leaves the remainder of its span untouched.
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

std::vector<TEPayReturnField> EPayReturnFields(const TJxRptEpayExecResult& row, const TEPayAddressLookup& address) {
  std::vector<TEPayReturnField> fields;
  const auto text = [&fields](const std::string& value, char justification, int column, int width) {
    fields.push_back({value, column, width, justification});
  };
  const auto money = [&text](Currency value, int column, int width) {
    text(EPayReturnMoneyText(value), 'R', column, width);
  };
  // "1" when nothing remains due after the payment, else "0"; it is written in two places, at
  // columns 232 and 340.
  const std::string paidInFull = row.AFTERDUE.IsZero() ? "1" : "0";
  text(row.PARCELNBR, 'R', 1, 25);
  text(std::to_string(row.TAXBILLNBR), 'L', 26, 10);
  text(row.OWNER_NAME1, 'L', 36, 30);
  text(row.OWNER_NAME2, 'L', 66, 30);
  const struct {
    const char* category;
    int column;
  } blocks[] = {{"OWNER", 96}, {"ADDR", 151}};
  // Each address block is 55 columns wide, so OWNER fills 96 to 150 and ADDR 151 to 205. The
  // lookup runs once for each block.
  for (const auto& block : blocks) {
    const TEPayAddressParts parts = address(row.PARCELNBR, block.category);
    text(parts.StreetNumber, 'R', block.column, 6);
    text(parts.StreetDirection, 'L', block.column + 6, 2);
    text(parts.StreetName, 'L', block.column + 8, 20);
    text(parts.City, 'L', block.column + 28, 15);
    text(parts.State, 'L', block.column + 43, 2);
    text(parts.ZipCode, 'L', block.column + 45, 10);
  }
  text(row.TAXPERIOD, 'L', 207, 3);
  money(row.TAXBILLAMOUNT, 210, 11);
  text(EPayReturnDateText(row.DUEDATE), 'L', 221, 11);
  text(paidInFull, 'L', 232, 1);
  // Period and bill amount are repeated here from columns 207 and 210. Columns 233 to 262 belong
  // to no field and stay blank in a fixed-width line.
  text(row.TAXPERIOD, 'L', 263, 3);
  money(row.TAXBILLAMOUNT, 266, 11);
  money(row.TAXPAID, 277, 11);
  money(row.AFTERDUE, 288, 11);
  money(row.OVERAGE, 299, 11);
  money(row.UNDERAGE, 310, 11);
  // The date the line was paid: the agent's, else the batch's; blank while none is known.
  const TDateTime paidOn = row.DATEPAID > 0 ? row.DATEPAID : row.PAYOFFDATE;
  text(paidOn > 0 ? EPayReturnDateText(paidOn) : std::string(), 'R', 321, 11);
  text(row.UIRECEIPTNBR, 'R', 332, 8);
  text(paidInFull, 'L', 340, 1);
  text(row.COMMENT_PAYMENT, 'L', 341, 45);
  text(row.PAID_BY1, 'L', 386, 30);
  text(row.PAID_BY2, 'L', 416, 30);
  text(row.PAID_BY3, 'L', 446, 30);
  text(row.PAID_BY4, 'L', 476, 30);
  return fields;
}

std::string EPayReturnLine(const TJxRptEpayExecResult& row, int lineLength, const TEPayAddressLookup& address) {
  // A length of -1, given for formats without a fixed line, starts an empty line that grows with
  // its fields.
  std::string line(static_cast<size_t>(std::max(lineLength, 0)), ' ');
  // For a line of 42, a field at column 207 first extends it with blanks to 206 characters. Blank
  // fields extend nothing, so a line may end before the last columns.
  for (const TEPayReturnField& field : EPayReturnFields(row, address)) {
    // Every field stands in its own column, past the end of a short line too.
    if (line.size() + 1 < static_cast<size_t>(field.Column) && !Trim(field.Text).empty())
      line.append(static_cast<size_t>(field.Column) - 1 - line.size(), ' ');
    AddtoLine(line, field.Text, field.Justification, field.Column, field.Width);
  }
  return line;
}

std::string EPayReturnCsvLine(const TJxRptEpayExecResult& row, const TEPayAddressLookup& address) {
  std::string line;
  bool first = true;
  // Empty fields still get their comma, so each line has the same 34 fields.
  for (const TEPayReturnField& field : EPayReturnFields(row, address)) {
    const std::string value = Trim(field.Text);
    if (!first) line += ',';
    first = false;
    if (value.find_first_of(",\"\r\n") == std::string::npos) {
      line += value;
      continue;
    }
    line += '"';
    // A value of 5" pipe, new is written as "5"" pipe, new".
    for (char c : value) line += c == '"' ? std::string("\"\"") : std::string(1, c);
    line += '"';
  }
  return line;
}
