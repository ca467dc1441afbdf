/*
 * Builds the SQL conditions of the delinquent bills report from its search fields. GetWhere joins
 * the results of GetPrintByWhere and GetSelectionSQL; both return conditions on the report's rows
 * and, separately, conditions on another table, which GetWhere wraps in a subselect on TaxBills or
 * Classes. The parcel number setters tidy what was typed before it is stored.
 * PaymentMethodCondition stands apart: GetWhere does not include it, so a caller has to add it.
 */
#include "reportframework/rules/delinquent_bills_criteria.h"

#include "data/dictionary/domain_renderers.h"
#include "data/dictionary/sql_literals.h"
#include "ground/values/number_texts.h"
#include "ground/values/text_basics.h"
#include "reportframework/rules/criteria_lists.h"
#include "taxrules/rules/lookups/tax_utilities.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

std::string PaddedWithZ(std::string text, size_t width) {
  // Makes an upper bound take in whatever begins with the text: in plain character order
  // "smithson" lies above "smith" but below "smithzzz". Text already at the width is left alone.
  if (text.size() < width) text.append(width - text.size(), 'z');
  return text;
}

// The name as compared: lower case, without commas.
std::string NameKey(const std::string& name) {
  // "Smith, John" becomes "smith john"; the lower case matches the lower() put around the column.
  std::string key;
  for (char c : name)
    if (c != ',') key += Latin1Lower(c);
  return key;
}

// "((column >= b) and (column <= e))" or one bound, over rendered bounds.
std::string Range(const std::string& column, const std::string& begin, const std::string& end) {
  if (!begin.empty() && !end.empty()) return "((" + column + " >= " + begin + ") and (" + column + " <= " + end + "))";
  if (!begin.empty()) return "(" + column + " >= " + begin + ")";
  if (!end.empty()) return "(" + column + " <= " + end + ")";
  return {};
}

// An empty clause stays empty rather than becoming "( )", which would be broken SQL.
std::string Wrapped(const std::string& clause) { return clause.empty() ? clause : " (" + clause + ") "; }

}  // namespace

void TQVRptDeliquentBillsSearchCriteria::Clear() {
  BeginTaxYear = EndTaxYear = 0;
  BeginAccountingDate = EndAccountingDate = BeginPayoffDate = EndPayoffDate = 0;
  for (std::string* text : {&TaxUnit, &BeginReceiptNbr, &EndReceiptNbr, &BeginParcelNbr, &EndParcelNbr, &NameCategory,
                            &BeginName, &EndName, &User, &PropertyTypes, &RollTypes, &PropertyClasses, &Schools,
                            &TaxExemptionIDs, &PaymentMethodIDs})
    text->clear();
  // GetPrintByWhere tests for 0 and 1 only, so 2 means no condition on the amount due.
  YetDueStatus = 2;
  // No receipt type chosen selects the same rows as all four chosen: neither adds a condition.
  Regular = BoardOfReview = Split = Other = false;
  HomesteadStatus = 0;
}

std::string TQVRptDeliquentBillsSearchCriteria::BlankParcelNbr() const { return TCachedSysOption().GetBlankParcelNbr(); }

void TQVRptDeliquentBillsSearchCriteria::SetBeginparcelnbr(const std::string& value) {
  const std::string typed = Trim(value);
  // Text equal to the blank parcel number counts as nothing typed and is stored empty, which later
  // gives no lower bound.
  BeginParcelNbr = typed == Trim(BlankParcelNbr()) ? "" : GetPartialParcelNbr(typed, BlankParcelNbr());
}

void TQVRptDeliquentBillsSearchCriteria::SetEndparcelnbr(const std::string& value) {
  const std::string typed = Trim(value);
  // Stored without padding; GetPrintByWhere pads it when it builds the upper bound.
  EndParcelNbr = typed == Trim(BlankParcelNbr()) ? "" : GetPartialParcelNbr(typed, BlankParcelNbr());
}

void TQVRptDeliquentBillsSearchCriteria::GetPrintByWhere(std::string& billWhere, const std::string& alias,
                                                         std::string& rowWhere) const {
  // Both results are emptied first, so earlier text is lost, and the two must be different
  // strings.
  billWhere.clear();
  rowWhere.clear();
  std::string clause;
  // The rows carry a tax period, not a year, so the years are matched in TaxPeriods and the
  // periods found there are compared.
  StringToRangeClause(BeginTaxYear, EndTaxYear, clause, " and ", "taxyear");
  if (!clause.empty())
    AddCondition(rowWhere, "( " + FieldNameIs("taxperiod", alias) + " in (select TaxPeriod from TaxPeriods where " +
                               clause + ")) ");
  // The same clause string serves the ranges in turn, which relies on StringToRangeClause
  // replacing its old text.
  StringToRangeClause(FieldNameIs("accountingdate", alias), " and ", BeginAccountingDate, EndAccountingDate, clause);
  AddCondition(rowWhere, Wrapped(clause));
  StringToRangeClause(FieldNameIs("payoffdate", alias), " and ", BeginPayoffDate, EndPayoffDate, clause);
  AddCondition(rowWhere, Wrapped(clause));
  // A blank receipt number gives an empty bound, which Range leaves out.
  const auto receipt = [](const std::string& nbr) {
    return Trim(nbr).empty() ? std::string() : TSysreceiptnbrDomain_AsSqlString(Trim(nbr));
  };
  AddCondition(rowWhere,
               Wrapped(Range(FieldNameIs("uireceiptnbr", alias), receipt(BeginReceiptNbr), receipt(EndReceiptNbr))));
  // The end is padded to 25 characters, so an end of "33-01" still takes in "33-01-100". The
  // beginning needs no padding, as a prefix already sorts before its longer forms.
  const std::string endParcel = Trim(EndParcelNbr);
  AddCondition(rowWhere, Wrapped(Range(FieldNameIs("parcelnbr", alias),
                                       BeginParcelNbr.empty() ? "" : TSysparcelnbrDomain_AsSqlString(BeginParcelNbr),
                                       endParcel.empty() ? "" : TSysparcelnbrDomain_AsSqlString(PaddedWithZ(endParcel, 25)))));
  // Status 0 keeps rows with tax still due and 1 those with none; other values add nothing.
  if (YetDueStatus == 0) AddCondition(rowWhere, " (" + FieldNameIs("taxyetdue", alias) + " <> 0 ) ");
  if (YetDueStatus == 1) AddCondition(rowWhere, " (" + FieldNameIs("taxyetdue", alias) + " = 0 ) ");
  if (!Trim(User).empty())
    AddCondition(rowWhere, " (" + FieldNameIs("lastedituser", alias) + " = " + TSysusernameDomain_AsSqlString(Trim(User)) + ") ");
  // Regular and Split chosen give receipttype 'R' or 'S'. Wrapped encloses the whole, because "or"
  // binds more loosely than the "and" that joins it to other conditions.
  if (!(Regular && BoardOfReview && Split && Other)) {
    std::string kinds;
    for (auto [chosen, code] : {std::pair{Regular, "R"}, {BoardOfReview, "B"}, {Split, "S"}, {Other, "M"}}) {
      if (!chosen) continue;
      if (!kinds.empty()) kinds += " or ";
      kinds += " (" + FieldNameIs("receipttype", alias) + " = '" + code + "') ";
    }
    AddCondition(rowWhere, Wrapped(kinds));
  }

  // Goes with the bill conditions and needs no alias, since GetWhere puts it inside the subselect
  // on TaxBills.
  if (!Trim(TaxUnit).empty()) AddCondition(billWhere, " (taxunit = " + TSystaxunitcodeDomain_AsSqlString(Trim(TaxUnit)) + ") ");
  // The payer is the receipt row's own name; the owner and tax-bill names are the bill's.
  const std::string category = UpperCase(Trim(NameCategory));
  const bool payee = category == "PAYEE";
  // Any category other than PAYEE and TBILL, a blank one included, compares the owner's name.
  const std::string nameColumn = payee ? FieldNameIs("receiptname1", alias)
                                       : category == "TBILL" ? "tbillsortname" : "ownersortname";
  const std::string beginName = NameKey(BeginName);
  // Trimmed before the padding, as a trailing blank would spoil it: "smith zzz" sorts below
  // "smithson" and would shut that name out.
  const std::string endName = NameKey(Trim(EndName));
  AddCondition(payee ? rowWhere : billWhere,
               Wrapped(Range(" lower(" + nameColumn + ") ",
                             beginName.empty() ? "" : TSysownernameDomain_AsSqlString(beginName),
                             endName.empty() ? "" : TSysownernameDomain_AsSqlString(PaddedWithZ(endName, 40)))));
}

void TQVRptDeliquentBillsSearchCriteria::GetSelectionSQL(std::string& classWhere, const std::string& /*alias*/,
                                                         std::string& rowWhere) const {
  classWhere.clear();
  rowWhere.clear();
  // Adds "column in (...)" to the given text, or nothing when the list holds no keys; a bad
  // exemption ID raises from here.
  const auto in = [](std::string& where, const char* column, const std::string& list, TCriteriaListKind kind) {
    const std::string items = CriteriaSqlList(list, kind);
    if (!items.empty()) AddCondition(where, std::string(" ") + column + " in ( " + items + ") ");
  };
  // Property type and tax roll are conditions on Classes, so they go to classWhere; the three
  // lists after them apply to the rows directly.
  in(classWhere, "propertytype", PropertyTypes, TCriteriaListKind::PropertyType);
  in(classWhere, "taxrollcode", RollTypes, TCriteriaListKind::RollType);
  in(rowWhere, "propertyclass", PropertyClasses, TCriteriaListKind::PropertyClass);
  in(rowWhere, "schooldistrict", Schools, TCriteriaListKind::School);
  in(rowWhere, "taxexemptionid", TaxExemptionIDs, TCriteriaListKind::TaxExemptionID);
  // 1 is some homestead share, 2 the full 100 percent, 3 none and 4 a part of it, such as 50; 0
  // and other values add no condition.
  switch (HomesteadStatus) {
    case 1: AddCondition(rowWhere, " homesteadpercent > 0 "); break;
    case 2: AddCondition(rowWhere, " homesteadpercent = 100 "); break;
    case 3: AddCondition(rowWhere, " homesteadpercent = 0 "); break;
    case 4: AddCondition(rowWhere, " (homesteadpercent > 0) and (HomesteadPercent < 100) "); break;
    default: break;
  }
}

std::string TQVRptDeliquentBillsSearchCriteria::GetWhere(const std::string& alias) const {
  std::string where;
  std::string bills;
  std::string rows;
  GetPrintByWhere(bills, alias, rows);
  AddCondition(where, rows);
  std::string classes;
  // Clears and refills rows, so the print-by conditions must already have been added to where.
  GetSelectionSQL(classes, alias, rows);
  AddCondition(where, rows);
  // Tested because an empty text would leave the subselect with a bare WHERE.
  if (!bills.empty())
    AddCondition(where, " (" + FieldNameIs("TaxBillID", alias) + " in (select TaxBillID from TaxBills WHERE " + bills + ")) ");
  if (!classes.empty())
    AddCondition(where, " (PropertyClass in (select PropertyClass from Classes WHERE " + classes + ")) ");
  return where;
}

std::string PaymentMethodCondition(const std::string& ids, const std::string& alias) {
  std::string list;
  for (const std::string& item : CriteriaListKeys(ids)) {
    int64_t id = 0;
    // The list is written from the parsed number, not from the typed text, so "1, '2'" becomes 1,2
    // and a word raises.
    if (!TryParseInteger(item, id)) throw EReportCriteriaError("\"" + item + "\" is not a payment method.");
    list += (list.empty() ? "" : ",") + IntegerSqlLiteral(id);
  }
  // With no ids the result is empty, not an "in ()" that could not run.
  return list.empty() ? list : " (" + TVNSSearchCriteria::FieldNameIs("PaymentMethodID", alias) + " in (" + list + ")) ";
}
