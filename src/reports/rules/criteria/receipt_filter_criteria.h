#pragma once

#include <string>
#include <vector>

#include "ground/values/string_list.h"

// What the receipt reports dialog shows, read off its controls: the texts as
// typed (receipt numbers already packed).
struct TReceiptFilterValues {
  std::string TaxPeriod;
  std::string TaxYear;
  std::string TaxUnit;
  std::string AllUnitsText = "All Tax Units";
  std::string BeginAcntDate;
  std::string EndAcntDate;
  std::string BeginPayoffDate;
  std::string EndPayoffDate;
  std::string BeginReceiptNbr;
  std::string EndReceiptNbr;
  std::string BeginParcelNbr;
  std::string EndParcelNbr;
  std::string BlankParcelNbr;
  // OWNER, PAYEE or TBILL.
  std::string NameCategory = "OWNER";
  std::string BeginName;
  std::string EndName;
  // PARTIAL, PAID or BOTH.
  std::string ReceiptStatus = "BOTH";
  // Y, N or O.
  std::string SubTotals = "Y";
  bool Regular = true;
  bool BOR = true;
  bool Split = true;
  bool Other = true;
  std::string User;
  // The key lists' ids while their boxes are ticked, else 0.
  int PickListID = 0;
  int FileListID = 0;
  std::string FileName;
  int FileBegPos = 1;
  int FileEndPos = 18;
  // The Selection page's receipt condition, without a leading " and ".
  std::string SelectionSQL;
  bool PaymentMethodsShown = false;
  std::vector<std::string> PaymentMethodIDs;
  std::vector<std::string> PaymentMethodCaptions;
};

// The receipt frame's own lines, then (after the caller's frames) the unit
// and payment-method lines: Algorithm steps 1, 3 and 5 of the dialog.
void AddReceiptFrameLines(const TReceiptFilterValues& values, TStringList& lines);
void AddReceiptDialogLines(const TReceiptFilterValues& values, TStringList& lines);

// The WHERE clause over receipt rows. Typed dates are read as dates and
// written as ISO literals; a text that is no date raises
// EReportCriteriaError naming its box. Every other value is a literal of
// its column.
std::string ReceiptFilterWhere(const TReceiptFilterValues& values);

// The refusal of OK for a period, or empty when it is accepted.
std::string ReceiptPeriodRefusal(const std::string& period, bool checkKind, bool denialReceipts);

// text with blanks replaced by "z" and padded with "z" to width.
std::string PaddedWithZ(const std::string& text, size_t width);

// A Sort By entry of the dialog.
struct TReceiptSortItem {
  const char* Caption;
  const char* Key;
};
std::vector<TReceiptSortItem> ReceiptSortBy1Items();
// The second sort's entries after the first sort's caption, with the one
// selected; the third's after the second's.
std::vector<TReceiptSortItem> ReceiptSortBy2Items(const std::string& sort1Caption, int& selected);
std::vector<TReceiptSortItem> ReceiptSortBy3Items(const std::string& sort2Caption, int& selected);
