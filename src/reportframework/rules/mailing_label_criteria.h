#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// What the name-category page shows: the codes chosen under "Always Print"
// and "Print if different from owner", the first label's row and column as
// typed, and the address boxes where they are shown.
struct TMailingLabelState {
  std::vector<std::string> AlwaysCodes;
  std::vector<std::string> IfDiffCodes;
  std::string RowText = "1";
  std::string ColumnText = "1";
  int LabelRows = 0;
  bool SkipDupShown = true;
  bool SkipDup = true;
  bool BlankAddrShown = true;
  bool PrintBlankAddr = false;
};

// The two category lists the page offers, codes and descriptions parallel.
struct TMailingLabelCategories {
  TStringList AlwaysCodes, AlwaysDescriptions;
  TStringList IfDiffCodes, IfDiffDescriptions;
  // The position of "TBILL" among IfDiffCodes, or -1.
  int TBillIndex = -1;
};

// Every category under "Always Print" and all but "OWNER" under "Print if
// different"; a non-empty categoryList keeps only the codes it contains.
TMailingLabelCategories MailingLabelCategories(const TStringList& codes, const TStringList& descriptions,
                                               const std::string& categoryList);
// The first label's number: labels count down a column first.
int StartingLabel(int row, int column, int labelRows);
// A whole number of the text, 0 when it is none.
int LabelPositionOr0(const std::string& text);
// The "Category_Always2=" .. "SKIPBLANKADDR=" lines; a code chosen in both
// lists counts only as "always".
void AddMailingLabelLines(const TMailingLabelState& state, TStringList& lines);

// A row or column number checked against 1 and the bound: the corrected
// number and the message to show (empty when none). A text that is not a
// whole number raises the standard conversion error.
struct TLabelPositionCheck {
  int Value = 1;
  std::string Message;
};
TLabelPositionCheck CheckLabelPosition(const std::string& text, int bound, const std::string& what);
