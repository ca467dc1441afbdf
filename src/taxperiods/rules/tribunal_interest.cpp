/*
 * Works out simple interest on a principal from dated rates, and finds and sets the rows that hold
 * those rates. Execute first has CalculateRateTable split the time between BeginDate and EndDate
 * wherever a rate changes, with CalculateRateDays adding up each piece, then turns the average
 * into money. The results stay in the object's fields, and the sums start from zero on each
 * calculation.
 */
#include "taxperiods/rules/tribunal_interest.h"

#include <cmath>
#include <stdexcept>

#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "framework/rules/business_rule_errors.h"
#include "ground/values/date_texts.h"
#include "ground/values/money_texts.h"

namespace {

// Every rate, earliest effective date first.
TTribunalinterestrates& RatesByDate() {
  TStorage* storage = Storage();
  if (!storage) throw std::logic_error("The tribunal rates need the tax storage");
  return *storage->TTribunalinterestrates_ByCreateFirstPage(2147483647, "", "EFFECTIVEDATE, INTERESTRATEID");
}

}  // namespace

std::string TTblTribunalInterestRate::GetEffectiveDateStr(const TCustomTribunalinterestrate& row) {
  return DateToString(row.GetEffectivedate());
}

TCustomTribunalinterestrate* TTblTribunalInterestRate::FindByDate(TDateTime date) {
  TTribunalinterestrates& rows = RatesByDate();
  // Both sides lose their time of day before they are compared.
  for (int i = 0; i < rows.Count(); ++i)
    if (DateOf(rows.GetItem(i)->GetEffectivedate()) == DateOf(date)) return rows.GetItem(i);
  return nullptr;
}

void TTblTribunalInterestRate::CheckRate(TDateTime date, Currency rate) {
  // A rate of exactly zero is accepted.
  if (rate < Currency()) throw EVNSBRException("The Rate of " + DateToString(date) + " may not be less than zero.");
}

void TTblTribunalInterestRate::SetDateAndRate(TCustomTribunalinterestrate& row, TDateTime date, Currency rate) {
  // Checked before either setter, so a refused rate leaves the row as it was.
  CheckRate(date, rate);
  row.SetEffectivedate(date);
  row.SetAverageintrate(rate);
}

void TTblTribunalInterestRateBusinessRules::CalculateRateDays(TDateTime periodStart, TDateTime periodEnd,
                                                              double rate) {
  // Part days are cut off and the order of the two ends does not matter. 30 days at 4.5 add 135 to
  // RateDays and 30 to TotalDays.
  const double days = std::trunc(std::fabs(periodEnd - periodStart));
  RateDays += days * rate;
  TotalDays += days;
}

void TTblTribunalInterestRateBusinessRules::CalculateRateTable() {
  AverageRate = TotalDays = RateDays = 0;
  TDateTime start = BeginDate;
  TDateTime end = EndDate;
  double rate = 0;
  bool done = false;
  TTribunalinterestrates& rows = RatesByDate();
  // With days 100 to 200 and rates of 4 from day 50, 6 from day 150 and 8 from day 250, the first
  // row just sets the rate, the second closes 50 days at 4 and the third closes 50 days at 6.
  // RateDays is 500 over 100 days, an average of 5.
  for (int i = 0; i < rows.Count() && !done; ++i) {
    const TCustomTribunalinterestrate& row = *rows.GetItem(i);
    const TDateTime effective = row.GetEffectivedate();
    const double rowRate = row.GetAverageintrate().ToDouble();
    if (start == 0) start = effective;
    if (effective <= start && effective <= end) {
      rate = rowRate;
    } else if (effective >= EndDate) {
      CalculateRateDays(start, EndDate, rate);
      done = true;
    } else {
      end = effective;
      CalculateRateDays(start, effective, rate);
      start = effective;
      rate = rowRate;
    }
  }
  // No row reached the end date, so the last rate runs up to it.
  if (!done) CalculateRateDays(start, EndDate, rate);
  if (TotalDays != 0) AverageRate = RateDays / TotalDays;
}

void TTblTribunalInterestRateBusinessRules::Execute() {
  CalculateRateTable();
  // The rate is a yearly percentage over 365 days, leap years included: 5 percent for 100 days on
  // 1000.00 gives 13.6986, stored as 13.70.
  const double interest = AverageRate / 365 / 100 * TotalDays * Principal.ToDouble();
  Interest = RoundCurrency(2, Currency::FromDouble(interest, RoundingMode::HalfEven));
  Total = Principal + Interest;
}
