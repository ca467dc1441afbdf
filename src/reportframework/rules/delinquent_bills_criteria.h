#pragma once

#include <cstdint>
#include <string>

#include "ground/values/tdatetime.h"
#include "reportframework/rules/search_criteria.h"

// The criteria of the delinquent bills dialog over receipt rows (tax years,
// accounting and payoff dates, receipt numbers, parcels, names, user,
// receipt kinds), turned into the WHERE text of the receipt reports that
// list payments over a range of tax years. Every value reaches the text as
// a literal of its column's domain, dates as ISO literals.
class TQVRptDeliquentBillsSearchCriteria : public TVNSSearchCriteria {
 public:
  TQVRptDeliquentBillsSearchCriteria() { Clear(); }

  void Clear();
  // Trimmed; the blank parcel mask is no bound; else the typed leading part.
  void SetBeginparcelnbr(const std::string& value);
  void SetEndparcelnbr(const std::string& value);

  // The whole condition over the receipt rows; empty without criteria.
  std::string GetWhere(const std::string& alias) const;
  // Bill conditions (over TaxBills) and row conditions.
  void GetPrintByWhere(std::string& billWhere, const std::string& alias, std::string& rowWhere) const;
  // Class conditions (over Classes) and row conditions.
  void GetSelectionSQL(std::string& classWhere, const std::string& alias, std::string& rowWhere) const;

  int32_t BeginTaxYear = 0;
  int32_t EndTaxYear = 0;
  std::string TaxUnit;
  TDateTime BeginAccountingDate = 0;
  TDateTime EndAccountingDate = 0;
  TDateTime BeginPayoffDate = 0;
  TDateTime EndPayoffDate = 0;
  std::string BeginReceiptNbr;
  std::string EndReceiptNbr;
  std::string BeginParcelNbr;
  std::string EndParcelNbr;
  // "OWNER", "PAYEE" or "TBILL".
  std::string NameCategory;
  std::string BeginName;
  std::string EndName;
  // 0 tax yet due, 1 nothing yet due, 2 both.
  uint8_t YetDueStatus = 2;
  std::string User;
  bool Regular = false;
  bool BoardOfReview = false;
  bool Split = false;
  bool Other = false;
  // Code lists as the selection frame writes them ('R','P' or R,P).
  std::string PropertyTypes;
  std::string RollTypes;
  std::string PropertyClasses;
  std::string Schools;
  std::string TaxExemptionIDs;
  // 0 none, 1 above 0 %, 2 100 %, 3 0 %, 4 between 0 and 100 %.
  uint8_t HomesteadStatus = 0;
  // The chosen payment methods' ids joined by "," (empty: every method).
  std::string PaymentMethodIDs;

 protected:
  // The empty parcel number as the mask shows it (the system option's).
  virtual std::string BlankParcelNbr() const;
};

// " (PaymentMethodID in (1,2)) " over the ids (alias-qualified); empty for an
// empty list. Raises EReportCriteriaError naming an item that is no whole number.
std::string PaymentMethodCondition(const std::string& ids, const std::string& alias);
