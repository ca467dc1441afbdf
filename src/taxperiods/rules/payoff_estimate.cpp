/*
 * Works out what paying off a bill costs at three dates and how a given payment is spread. The
 * constructor fills the columns from the bill and its control row without running a payoff; the
 * Recompute methods then fetch a payment entry for each chosen column through ComputeColumns.
 * Callers set a date or payment first and recompute afterwards, since the setters alone refresh
 * nothing. Two free functions supply the dates and the month count, and a third builds the owner's
 * address text.
 */
#include "taxperiods/rules/payoff_estimate.h"

#include "ground/values/null_values.h"
#include "ground/values/text_basics.h"
#include "data/models/prefixed_tables/qv_taxbill_parcel_owners.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "data/storage/work_guards.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/taxperiods/tax_period.h"
#include "taxrules/rules/taxperiods/tax_unit_control_bo.h"

namespace {

TDateTime FirstOfMonthAfter(TDateTime day) {
  int year = 0, month = 0, dayOfMonth = 0;
  DecodeDate(day, year, month, dayOfMonth);
  // December has to roll the year over: any day in December 2023 gives 1 January 2024.
  return month == 12 ? EncodeDate(year + 1, 1, 1) : EncodeDate(year, month + 1, 1);
}

// The amounts of a payment entry as the column shows them.
void ShowEntry(const TQVTaxReceiptPayment& entry, TPayoffColumn& column) {
  column.TaxPayment = entry.GetBasePay();
  column.AdminFee = entry.GetTotaladminfee();
  column.Penalty = entry.GetTotalpenalty();
  column.Interest = entry.GetTotalinterest();
  column.CollectFee = entry.GetTotalcollectfee();
}

}  // namespace

// Only year and month count, so the day of the month has no effect once the payoff date has
// reached the begin date. From 15 November 2023 to 1 February 2024 is 12 * 1 + 2 - 11 + 1 = 4
// months.
int MonthsBetweenEx(TDateTime beginInterestDate, TDateTime payoffDate) {
  if (beginInterestDate == 0 || IsNullDate(beginInterestDate) || DateOf(payoffDate) < DateOf(beginInterestDate))
    return 0;
  int beginYear = 0, beginMonth = 0, day = 0, payoffYear = 0, payoffMonth = 0;
  DecodeDate(beginInterestDate, beginYear, beginMonth, day);
  DecodeDate(payoffDate, payoffYear, payoffMonth, day);
  return 12 * (payoffYear - beginYear) + payoffMonth - beginMonth + 1;
}

std::array<TDateTime, 3> PayoffDatesFrom(TDateTime day) {
  const TDateTime second = FirstOfMonthAfter(day);
  return {DateOf(day), second, FirstOfMonthAfter(second)};
}

TPayoffEstimate::TPayoffEstimate(const TCustomQvTaxbillParcelOwner& bill, TDateTime today)
    : FParcelNbr(bill.GetParcelnbr()),
      FTaxPeriod(bill.GetTaxperiod()),
      FBillAmount(bill.GetLevyCurrent()),
      FAmountDue(bill.GetDueCurrent()) {
  // Without a control row the begin date stays 0, and MonthsBetweenEx then gives 0 months for
  // every column.
  if (const TTaxUnitControlBO* control =
          TTaxPeriod::GetTaxUnitControl(FTaxPeriod, bill.GetTaxunit(), bill.GetVillagecode())) {
    FInterestRate = control->GetInterestrate();
    FBeginInterestDate = control->GetBegininterestdate();
  }
  const std::array<TDateTime, 3> dates = PayoffDatesFrom(today);
  for (int i = 0; i < ColumnCount; ++i) {
    FColumns[i].PayoffDate = dates[i];
    // Payment and payoff start equal, so a first RecomputePayoff without a SetPayment takes the
    // full payoff path.
    FColumns[i].Payment = FAmountDue;
    FColumns[i].PayoffAmount = FAmountDue;
  }
}

bool TPayoffEstimate::IsDenial() const {
  return !FTaxPeriod.empty() && (FTaxPeriod[0] == 'D' || FTaxPeriod[0] == 'd');
}

template <class TCompute>
void TPayoffEstimate::ComputeColumns(int column, TCompute compute) {
  // The work is done on a copy that is stored only after the loop, so an exception at any column
  // leaves FColumns untouched.
  std::array<TPayoffColumn, ColumnCount> computed = FColumns;
  {
    TStorage& storage = RequiredStorage();
    // Never applied: the pay procedures' writes go with the cancel.
    TProcedureWork work(storage);
    for (int i = 0; i < ColumnCount; ++i) {
      if (column != AllColumns && column != i) continue;
      TPayoffColumn& target = computed[i];
      std::unique_ptr<TQVTaxReceiptPayment> entry =
          TQVTaxReceiptPayment::RetrieveTaxBill(FParcelNbr, FTaxPeriod, target.PayoffDate, nullptr);
      // Must run before ShowEntry, because compute may redistribute the entry and the column has
      // to show the resulting amounts.
      compute(*entry, target);
      ShowEntry(*entry, target);
      target.Months = MonthsBetweenEx(FBeginInterestDate, target.PayoffDate);
    }
  }
  FColumns = computed;
}

void TPayoffEstimate::RecomputeBillAtDate(int column) {
  ComputeColumns(column, [](TQVTaxReceiptPayment& entry, TPayoffColumn& target) {
    target.PayoffAmount = entry.GetTotalBasePayPlusPIA();
    target.Payment = target.PayoffAmount;
  });
}

// Each column is computed on its own, as one may need a full payoff and another a partial spread.
// If a later column throws, the earlier ones keep their new values.
void TPayoffEstimate::RecomputePayoff(int column) {
  for (int i = 0; i < ColumnCount; ++i) {
    if (column != AllColumns && column != i) continue;
    if (FColumns[i].Payment == FColumns[i].PayoffAmount)
      RecomputeBillAtDate(i);
    else
      ComputeColumns(i, [](TQVTaxReceiptPayment& entry, TPayoffColumn& target) {
        entry.RecomputeDistributions(target.Payment);
      });
  }
}

std::string OwnerNameAndAddress(const std::string& parcelNbr) {
  TJxNameforreportsExecResultSet* rows = RequiredStorage().JxNameforreportsExec(parcelNbr);
  for (int i = 0; rows && i < rows->Count(); ++i) {
    const TJxNameforreportsExecResult& row = *rows->GetItem(i);
    if (row.CATEGORYCODE != "OWNER") continue;
    std::string text = row.SORTNAME;
    // NAME2 is trimmed only for the test, so a name of blanks adds no empty line to the address.
    if (!Trim(row.NAME2).empty()) text += "\n" + row.NAME2;
    return text + "\n" + row.ADDRESS + "\n" + row.CITYSTZIP;
  }
  return {};
}
