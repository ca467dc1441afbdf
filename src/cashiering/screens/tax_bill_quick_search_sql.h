#pragma once

#include <string>

#include "data/dictionary/sql_literals.h"

// Status bits of a tax-bill search.
inline constexpr int TaxBillStatusPaid = 1;
inline constexpr int TaxBillStatusBalanceDue = 2;
inline constexpr int TaxBillStatusDelinquent = 4;
inline constexpr int TaxBillStatusAll = 7;

// What the tax-bill quick search's controls hold.
struct TTaxBillSearchCriteria {
  std::string ParcelNbr;       // the masked edit's text
  std::string BlankParcelNbr;  // the edit's text with nothing typed
  std::string Season;
  std::string Year;
  std::string Name;
  bool SearchOwnerName = true;  // by the owner's sort name, else the bill's
  std::string AddressWhere;     // the property-address frame's condition
  int Status = TaxBillStatusPaid | TaxBillStatusBalanceDue;
};

// The WHERE text over QV_TAXBILL_PARCEL_OWNERS and the two parts kept for
// later searches, none with a leading "and".
struct TTaxBillSearchSql {
  std::string Where;
  std::string WhereWithoutStatus;
  std::string NameAndAddress;  // parcel, name and address conditions only
};

// Every value is rendered by its column's domain. Prelevy bills are never
// found. Paid and balance due together add no State condition.
TTaxBillSearchSql BuildTaxBillSearchSql(const TTaxBillSearchCriteria& criteria);

// What an empty list of paid (1) or balance-due (2) bills leaves out: the
// number of bills of the other status the same search finds, and how to
// list them; empty when there are none.
std::string NoBillsOfTheStatusHint(int status, int others);

// The TaxYearDsc range of every period of the two-digit year.
void TaxYearDscRange(const std::string& year, int& low, int& high);
