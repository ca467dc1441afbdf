/*
 * Turns the choices of a mailing label page into the NAME=VALUE lines of a report run.
 * MailingLabelCategories prepares the two code lists to offer, AddMailingLabelLines writes the
 * chosen codes with the first label's number, and CheckLabelPosition corrects a typed row or
 * column. The two readers of typed numbers differ: the line writer takes unreadable text as 0,
 * while the check raises an error. Nothing is kept between calls.
 */
#include "reportframework/rules/mailing_label_criteria.h"

#include <algorithm>
#include <stdexcept>

#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"

namespace {

// With quoted set, each code becomes a text literal with inner quotes doubled: OWNER and O'X give
// 'OWNER','O''X'.
std::string CodeList(const std::vector<std::string>& codes, bool quoted) {
  std::string text;
  for (const std::string& code : codes) {
    if (!text.empty()) text += ',';
    if (!quoted) {
      text += code;
      continue;
    }
    text += '\'';
    for (char c : code) text += c == '\'' ? std::string("''") : std::string(1, c);
    text += '\'';
  }
  return text;
}

const char* TrueFalse(bool value) {
  return value ? "TRUE" : "FALSE";
}

}  // namespace

TMailingLabelCategories MailingLabelCategories(const TStringList& codes, const TStringList& descriptions,
                                               const std::string& categoryList) {
  TMailingLabelCategories lists;
  for (int i = 0; i < codes.Count(); ++i) {
    const std::string& code = codes[i];
    if (!categoryList.empty() && categoryList.find(code) == std::string::npos) continue;
    // A code beyond the end of the descriptions describes itself, so the lists stay parallel.
    const std::string description = i < descriptions.Count() ? descriptions[i] : code;
    lists.AlwaysCodes.Add(code);
    lists.AlwaysDescriptions.Add(description);
    if (code == "OWNER") continue;
    lists.IfDiffCodes.Add(code);
    lists.IfDiffDescriptions.Add(description);
  }
  // The search runs on the filtered list, so the index counts neither OWNER nor the codes left
  // out.
  lists.TBillIndex = lists.IfDiffCodes.IndexOf("TBILL");
  return lists;
}

int StartingLabel(int row, int column, int labelRows) {
  // With 10 label rows, row 2 of column 3 is label 2 + 2 * 10 = 22.
  return row + (column - 1) * labelRows;
}

int LabelPositionOr0(const std::string& text) {
  int64_t value = 0;
  // The range test has to precede the cast, since the parsed 64-bit value may not fit an int.
  if (!TryParseInteger(Trim(text), value) || value < INT32_MIN || value > INT32_MAX) return 0;
  return static_cast<int>(value);
}

void AddMailingLabelLines(const TMailingLabelState& state, TStringList& lines) {
  // A category printed always is never also printed only when different.
  std::vector<std::string> ifDiff;
  for (const std::string& code : state.IfDiffCodes)
    if (std::find(state.AlwaysCodes.begin(), state.AlwaysCodes.end(), code) == state.AlwaysCodes.end())
      ifDiff.push_back(code);
  lines.Add("Category_Always2=" + CodeList(state.AlwaysCodes, true));
  lines.Add("Category_Always=" + CodeList(state.AlwaysCodes, false));
  lines.Add("Category_IfDiff2=" + CodeList(ifDiff, true));
  lines.Add("Category_IfDiff=" + CodeList(ifDiff, false));
  lines.Add("StartingColumn=" + std::to_string(StartingLabel(LabelPositionOr0(state.RowText),
                                                             LabelPositionOr0(state.ColumnText), state.LabelRows)));
  // A box that is not shown counts as FALSE whatever its state.
  lines.Add(std::string("SKIPDUPS=") + TrueFalse(state.SkipDupShown && state.SkipDup));
  lines.Add(std::string("SKIPBLANKADDR=") + TrueFalse(state.BlankAddrShown && state.PrintBlankAddr));
}

TLabelPositionCheck CheckLabelPosition(const std::string& text, int bound, const std::string& what) {
  int64_t value = 0;
  if (!TryParseInteger(Trim(text), value) || value < INT32_MIN || value > INT32_MAX)
    throw std::invalid_argument("'" + text + "' is not a valid integer value");
  TLabelPositionCheck check{static_cast<int>(value), {}};
  // With a bound of 5, the text 0 gives 1 and the text 9 gives 5, each with its message.
  if (check.Value < 1) {
    check.Message = what + " may not be less than one";
    check.Value = 1;
  }
  if (check.Value > bound) {
    check.Message = what + " may not be greater than " + std::to_string(bound);
    check.Value = bound;
  }
  return check;
}
