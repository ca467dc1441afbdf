#pragma once

#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "data/models/rows/tribunalinterestrates.h"

// A row of the tribunal's interest rates (TRIBUNALINTERESTRATES).
class TTblTribunalInterestRate : public TCustomTribunalinterestrate {
 public:
  // The effective date as short-date text; empty for no date.
  static std::string GetEffectiveDateStr(const TCustomTribunalinterestrate& row);
  // The first row effective on exactly that day; null when none. The date
  // is compared in the program, never written into a query.
  static TCustomTribunalinterestrate* FindByDate(TDateTime date);
  // A rate below zero, which the tribunal never publishes, is refused
  // (EVNSBRException, naming the date).
  static void CheckRate(TDateTime date, Currency rate);
  // Sets the row's effective date and rate once CheckRate passes them.
  static void SetDateAndRate(TCustomTribunalinterestrate& row, TDateTime date, Currency rate);
};

// Interest on a principal between two dates at the day-weighted average of
// the tribunal's rates in force.
class TTblTribunalInterestRateBusinessRules {
 public:
  // Inputs: a BeginDate of 0 starts at the earliest effective date.
  TDateTime BeginDate = 0;
  TDateTime EndDate = 0;
  Currency Principal;
  // Outputs.
  double AverageRate = 0;
  double TotalDays = 0;
  double RateDays = 0;
  Currency Interest;
  Currency Total;

  // AverageRate and TotalDays over the rates ordered by effective date:
  // each day carries the rate of the last row effective at its sub-period's
  // start, days before the first row 0.
  void CalculateRateTable();
  // Adds one sub-period: whole days between its ends times the rate.
  void CalculateRateDays(TDateTime periodStart, TDateTime periodEnd, double rate);
  // The rate table, then Interest (to the ten-thousandth with halves to
  // even, then to cents with halves away from zero) and Total.
  void Execute();
};
