#pragma once

#include <array>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"

class TCustomQvTaxbillParcelOwner;

// Months of interest "per month or fraction of a month": 0 without a
// begin-interest date or when the payoff date is before it; otherwise the
// months from the begin month to the payoff month, both counted.
int MonthsBetweenEx(TDateTime beginInterestDate, TDateTime payoffDate);

// The day, the first of the next month and the first of the month after.
std::array<TDateTime, 3> PayoffDatesFrom(TDateTime day);

// One column of the payoff estimate: the payoff at its date and how its
// payment spreads.
struct TPayoffColumn {
  TDateTime PayoffDate = 0;
  Currency Payment, PayoffAmount;
  Currency TaxPayment, AdminFee, Penalty, Interest, CollectFee;
  int Months = 0;
  Currency Balance() const { return PayoffAmount - Payment; }
};

// What it takes to pay a bill off at three dates, and how a smaller payment
// spreads at each, read from the pay procedures inside a procedure work
// that is always cancelled: nothing is stored.
class TPayoffEstimate {
 public:
  static constexpr int ColumnCount = 3;
  // Every column at once.
  static constexpr int AllColumns = -1;

  // The bill's identity and its control row's interest rate and
  // begin-interest date (unit, or the village's when it has one); the
  // columns start at PayoffDatesFrom(today), each payment at the amount due.
  TPayoffEstimate(const TCustomQvTaxbillParcelOwner& bill, TDateTime today);

  const std::string& ParcelNbr() const { return FParcelNbr; }
  const std::string& TaxPeriod() const { return FTaxPeriod; }
  // A denial period ("D...") counts no months.
  bool IsDenial() const;
  Currency BillAmount() const { return FBillAmount; }
  Currency AmountDue() const { return FAmountDue; }
  Currency PaidToDate() const { return FBillAmount - FAmountDue; }
  Currency InterestRate() const { return FInterestRate; }
  TDateTime BeginInterestDate() const { return FBeginInterestDate; }

  const TPayoffColumn& Column(int index) const { return FColumns.at(index); }
  void SetPayoffDate(int index, TDateTime date) { FColumns.at(index).PayoffDate = date; }
  void SetPayment(int index, Currency payment) { FColumns.at(index).Payment = payment; }

  // The payoff at the column's date (or every column's); its payment
  // becomes the payoff amount. On an error the columns keep their values.
  void RecomputeBillAtDate(int column);
  // The column's payment spread at its date; a payment equal to the payoff
  // amount recomputes the payoff instead.
  void RecomputePayoff(int column);

 private:
  template <class TCompute>
  void ComputeColumns(int column, TCompute compute);

  std::string FParcelNbr, FTaxPeriod;
  Currency FBillAmount, FAmountDue, FInterestRate;
  TDateTime FBeginInterestDate = 0;
  std::array<TPayoffColumn, ColumnCount> FColumns;
};

// The parcel owner's name and mailing address for the calculator's memo:
// the first "OWNER" row of JX_NAMEFORREPORTS_EXEC as SORTNAME, NAME2 when
// not blank, ADDRESS and CITYSTZIP, one a line; empty without such a row.
std::string OwnerNameAndAddress(const std::string& parcelNbr);
