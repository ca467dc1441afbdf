/*
 * Turns the values read off a receipt reports dialog into two outputs: name=value criteria lines
 * and the text of a WHERE clause. Both pass the parcel range through TypedParcel and PaddedWithZ,
 * so a changed width or blank test has to change on both paths. ReceiptFilterWhere gathers its
 * conditions in one string, first through Join, then as pieces that bring their own " and ", and
 * strips a leading one at the end. The period check and the sort lists stand apart; the sort lists
 * form a chain in which the caption chosen in one decides the entries of the next.
 */
#include "reports/rules/criteria/receipt_filter_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/date_texts.h"
#include "ground/values/number_texts.h"
#include "ground/values/tdatetime.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "reports/rules/criteria/criteria_literals.h"

namespace {


std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : ",") + item;
  return text;
}

// The parcel as typed, empty when it is only the blank parcel number.
std::string TypedParcel(const std::string& text, const std::string& blank) {
  const std::string parcel = Trim(text);
  return parcel == Trim(blank) ? std::string() : parcel;
}

void AddDate(std::string& sql, const char* condition, const std::string& typed, const char* box) {
  if (!Trim(typed).empty()) sql += condition + DateLiteral(typed, box);
}

// A category other than TBILL or PAYEE falls back to the owner column. The payee column is wrapped
// in UPPER because ReceiptFilterWhere upper-cases the typed names before comparing.
std::string NameColumn(const std::string& category) {
  if (category == "TBILL") return "TBillSortName";
  if (category == "PAYEE") return "UPPER( ReceiptName1 )";
  return "OwnerSortName";
}

void Join(std::string& sql, const std::string& condition) {
  if (condition.empty()) return;
  sql += (Trim(sql).empty() ? "" : " and ") + condition;
}

}  // namespace

// Makes an upper bound for a text range: "AB 1" with width 6 becomes "ABz1zz". A text already at
// or over the width is not cut, only its blanks change.
std::string PaddedWithZ(const std::string& text, size_t width) {
  std::string padded = text;
  for (char& c : padded)
    if (c == ' ') c = 'z';
  if (padded.size() < width) padded.append(width - padded.size(), 'z');
  return padded;
}

void AddReceiptFrameLines(const TReceiptFilterValues& values, TStringList& lines) {
  lines.Add("RECEIPTSTATUS=" + values.ReceiptStatus);
  lines.Add("PRINTSUBTOTALS=" + values.SubTotals);
  lines.Add("REGULAR=" + YesNoFlag(values.Regular));
  lines.Add("BOR=" + YesNoFlag(values.BOR));
  lines.Add("SPLIT=" + YesNoFlag(values.Split));
  lines.Add("OTHER=" + YesNoFlag(values.Other));
  lines.Add("BEGINPARCELNBR=" + TypedParcel(values.BeginParcelNbr, values.BlankParcelNbr));
  const std::string end = TypedParcel(values.EndParcelNbr, values.BlankParcelNbr);
  // An empty end stays empty; padded, it would turn into 25 z's and look like a typed bound.
  lines.Add("ENDPARCELNBR=" + (end.empty() ? end : PaddedWithZ(end, 25)));
  if (values.PickListID > 0) lines.Add("PICKLIST2=" + std::to_string(values.PickListID));
  if (values.FileListID > 0) {
    lines.Add("PRINTFROMFILE2=" + std::to_string(values.FileListID));
    lines.Add("PRINTFILENAME=" + values.FileName);
    lines.Add("PRINTFILEBEGPOS=" + std::to_string(values.FileBegPos));
    lines.Add("PRINTFILEENDPOS=" + std::to_string(values.FileEndPos));
  }
  lines.Add("RPT_NAMECATEGORY=" + values.NameCategory);
  lines.SetValue("CKBWGEDIT", "N");
}

void AddReceiptDialogLines(const TReceiptFilterValues& values, TStringList& lines) {
  const std::string unit = Trim(values.TaxUnit);
  // Choosing all units is written as an empty value, not as the caption. Only the typed unit is
  // trimmed, so AllUnitsText must carry no outer blanks.
  lines.Add("RECEIPTTAXUNIT=" + (unit == values.AllUnitsText ? std::string() : unit));
  if (!values.PaymentMethodsShown) return;
  lines.Add("RPT_PAYTYPES=" + Joined(values.PaymentMethodIDs));
  lines.Add("RPT_PAYTYPEITEMS=" + Joined(values.PaymentMethodCaptions));
}

std::string ReceiptFilterWhere(const TReceiptFilterValues& values) {
  std::string sql;
  const std::string period = Trim(values.TaxPeriod);
  if (!period.empty()) Join(sql, " TaxPeriod = " + TSystaxperiodDomain_AsSqlString(period));
  const std::string year = Trim(values.TaxYear);
  if (!year.empty()) Join(sql, " TaxYear = " + WholeNumber(year, "Tax Year"));
  const std::string unit = Trim(values.TaxUnit);
  if (!unit.empty() && unit != values.AllUnitsText) Join(sql, " TaxUnit = " + TSystaxunitcodeDomain_AsSqlString(unit));

  AddDate(sql, " and AccountingDate >= ", values.BeginAcntDate, "Beginning Accounting Date");
  AddDate(sql, " and AccountingDate <= ", values.EndAcntDate, "Ending Accounting Date");
  AddDate(sql, " and PayoffDate >= ", values.BeginPayoffDate, "Beginning Payment Date");
  AddDate(sql, " and PayoffDate <= ", values.EndPayoffDate, "Ending Payment Date");
  const std::string beginReceipt = Trim(values.BeginReceiptNbr);
  if (!beginReceipt.empty()) sql += " and UIReceiptNbr >= " + TSysreceiptnbrDomain_AsSqlString(beginReceipt);
  const std::string endReceipt = Trim(values.EndReceiptNbr);
  // As text, "1234" sorts after "12"; padded to "12zzzzzz", the bound still takes in numbers that
  // begin with 12.
  if (!endReceipt.empty())
    sql += " and UIReceiptNbr <= " + TSysreceiptnbrDomain_AsSqlString(PaddedWithZ(endReceipt, 8));
  const std::string beginParcel = TypedParcel(values.BeginParcelNbr, values.BlankParcelNbr);
  if (!beginParcel.empty()) sql += " and ParcelNbr >= " + TSysparcelnbrDomain_AsSqlString(beginParcel);
  const std::string endParcel = TypedParcel(values.EndParcelNbr, values.BlankParcelNbr);
  if (!endParcel.empty()) sql += " and ParcelNbr <= " + TSysparcelnbrDomain_AsSqlString(PaddedWithZ(endParcel, 25));
  const std::string column = NameColumn(values.NameCategory);
  const std::string beginName = UpperCase(Trim(values.BeginName));
  if (!beginName.empty()) sql += " and " + column + " >= " + TSysownernameDomain_AsSqlString(beginName);
  // Upper-casing comes before the padding, so the filler stays a lower-case z: "smith" gives SMITH
  // followed by 35 of them.
  const std::string endName = UpperCase(Trim(values.EndName));
  if (!endName.empty()) sql += " and " + column + " <= " + TSysownernameDomain_AsSqlString(PaddedWithZ(endName, 40));
  if (values.ReceiptStatus == "PARTIAL") sql += " and TaxYetDue <> 0";
  if (values.ReceiptStatus == "PAID") sql += " and TaxYetDue = 0";
  // These two conditions are added whatever was typed, so the text is never empty from here on.
  sql += " and (COMMENTS NOT CONTAINING " + QuotedSqlMemo("WG Edit") + ")";
  sql += " and (COMMENTS NOT CONTAINING " + QuotedSqlMemo("WG Bill Edited") + ")";
  const std::pair<bool, const char*> kinds[] = {
      {values.Regular, "R"}, {values.BOR, "B"}, {values.Split, "S"}, {values.Other, "M"}};
  const bool every = values.Regular && values.BOR && values.Split && values.Other;
  const bool any = values.Regular || values.BOR || values.Split || values.Other;
  // All four kinds ticked and none ticked both leave the type open. Regular and Split alone give
  // (ReceiptType = 'R' or ReceiptType = 'S'), in parentheses so that the "or" does not loosen the
  // conditions around it.
  if (!every && any) {
    std::string types;
    for (const auto& [checked, code] : kinds)
      if (checked) types += (types.empty() ? "" : " or ") + std::string("ReceiptType = ") + QuotedSqlMemo(code);
    sql += " and (" + types + ")";
  }
  const std::string user = Trim(values.User);
  if (!user.empty()) sql += " and LastEditUser = " + TSysusernameDomain_AsSqlString(user);
  // With both lists set a parcel must be in each, as the two conditions are joined by "and".
  if (values.PickListID > 0)
    sql += " and ParcelNbr in ( select KeyValue from sy_temp_data where TempDataID = " +
           IntegerSqlLiteral(values.PickListID) + ")";
  if (values.FileListID > 0)
    sql += " and ParcelNbr in (select KeyValue from sy_temp_data where TempDataID = " +
           IntegerSqlLiteral(values.FileListID) + ") ";
  sql = Trim(sql);

  Join(sql, values.SelectionSQL);
  if (!values.PaymentMethodIDs.empty()) {
    std::string ids;
    for (const std::string& id : values.PaymentMethodIDs) ids += (ids.empty() ? "" : ",") + WholeNumber(id, "Payment Method");
    Join(sql, " PaymentMethodID in (" + ids + ")");
  }
  // If no period, year or unit was given, the text begins with the "and" of a later piece, which
  // must go before the clause can be used.
  return WhereWithoutLeadingAnd(sql);
}

std::string ReceiptPeriodRefusal(const std::string& period, bool checkKind, bool denialReceipts) {
  const std::string text = Trim(period);
  if (text.empty()) return "You must enter a tax period before you may continue.";
  if (!checkKind) return {};
  // front() needs the non-empty text that the first test ensures. A period counts as denial by its
  // first letter, D or d.
  const bool denial = UpperCase(text).front() == 'D';
  if (denialReceipts && !denial) return "Denial receipt reports cannot be printed for non-denial tax periods.";
  if (!denialReceipts && denial) return "Regular receipt reports cannot be printed for denial tax periods.";
  return {};
}

std::vector<TReceiptSortItem> ReceiptSortBy1Items() {
  return {{"Receipt Number", "UIRECEIPTNBR"}, {"Accounting Date", "ACCOUNTINGDATE"}, {"Payoff Date", "PAYOFFDATE"},
          {"Payer Name", "RECEIPTNAME1"},     {"Parcel Number", "PARCELNBR"},        {"Owner Name", "OWNERSORTNAME"},
          {"Tax Bill Name", "TBILLSORTNAME"}};
}

std::vector<TReceiptSortItem> ReceiptSortBy2Items(const std::string& sort1Caption, int& selected) {
  selected = 0;
  if (sort1Caption == "Receipt Number") return {{"<None>", "<NONE>"}};
  std::vector<TReceiptSortItem> items;
  const TReceiptSortItem all[] = {{"Parcel Number", "PARCELNBR"},
                                  {"Payer Name", "RECEIPTNAME1"},
                                  {"Receipt Number", "UIRECEIPTNBR"},
                                  {"Owner Name", "OWNERSORTNAME"},
                                  {"Tax Bill Name", "TBILLSORTNAME"}};
  // The entry already used as first sort is left out by comparing captions, so the captions must
  // be spelled alike in both lists.
  for (const TReceiptSortItem& item : all)
    if (std::string(item.Key) == "UIRECEIPTNBR" || sort1Caption != item.Caption) items.push_back(item);
  // A fixed position, in range because at most one of the five entries is dropped. After
  // Accounting Date it is Receipt Number, after Parcel Number it is Owner Name.
  selected = 2;
  return items;
}

std::vector<TReceiptSortItem> ReceiptSortBy3Items(const std::string& sort2Caption, int& selected) {
  selected = 0;
  // Only a name as second sort opens a third level, with Receipt Number preselected.
  if (sort2Caption == "Payer Name" || sort2Caption == "Owner Name" || sort2Caption == "Tax Bill Name") {
    selected = 1;
    return {{"Parcel Number", "PARCELNBR"}, {"Receipt Number", "UIRECEIPTNBR"}};
  }
  return {{"<None>", "<NONE>"}};
}
