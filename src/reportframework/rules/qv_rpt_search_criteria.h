#pragma once

#include <cstdint>
#include <string>

#include "ground/values/currency.h"
#include "reportframework/rules/search_criteria.h"

// The criteria of the tax-period dialogs, read by the tax-bill reports: the
// parcel criteria of its base, restricted to a tax period or year, with the
// value-year choices and the tax-bill conditions.
class TQVRptTaxReportSearchCriteria : public TParcelSearchCriteria {
 public:
  TQVRptTaxReportSearchCriteria() { Clear(); }

  void Clear();
  // The significant leading part of the typed number (empty for the blank mask).
  void SetBeginparcelnbr(const std::string& value) override;
  void SetEndparcelnbr(const std::string& value) override;

  // Tax period, print-by, activity, tax-year restriction, value rows and
  // tax-bill conditions, joined by " and "; empty without criteria.
  std::string GetWhere(const std::string& alias);
  // The bills whose totals (and, behind them, whose values or deferral)
  // match; empty without a totals condition.
  std::string GetTaxBillSQL(const std::string& alias) const;
  // Whether a value or acreage bound is set: such a bound is compared with
  // the value of the default year when no value year is given.
  bool HasValueBounds() const;

  std::string TaxPeriod;
  std::string TaxYear;
  bool ChangedOnly = false;
  bool ExcludeZeroLevy = false;
  // 0 deferred only, 1 not deferred, 2 all.
  uint8_t Deferred = 2;
  uint8_t PaymentStatus = 0;
  bool MissingValuesOnly = false;
  bool MinAsOfDate = false;
  bool MaxAsOfDate = false;
  Currency BeginAcres;
  Currency EndAcres;
};
