#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ground/values/tdatetime.h"
#include "taxrules/rules/taxperiods/billing_cycle.h"

class TTaxReceiptPayments;
class TTblPaymentMethods;

// The owner name and property address a payment shows for its parcel.
struct TPayParcelNames {
  bool Found = false;
  std::string OwnerName;
  std::string PropAddress;
};

// The parcel's row read now; not Found when the parcel is not on file.
TPayParcelNames ReadPayParcelNames(const std::string& parcelNbr);

// The dates of a control row that set a bill's billing cycle.
struct TControlRowDates {
  TDateTime TaxRollDate = 0;
  TDateTime SettlementDate = 0;
  // 0 asks for the storage's current date.
  TBillingCycle CycleOn(TDateTime asOf) const;
};

// The control row of the period for the village, else the unit, read now;
// none when there is no such row.
std::optional<TControlRowDates> ReadControlRowDates(const std::string& taxPeriod, const std::string& taxUnit,
                                                    const std::string& villageCode);

// What the pay list checks of a bill before it takes the bill.
struct TPayBillChecks {
  bool OnDelinquentRecord = false;
  // The tax roll date of the bill's control row; a null date when none.
  TDateTime TaxRollDate = 0;
};

// What a levy line shows of its levy (a VIEW_TAXES row).
struct TLevyLineTexts {
  std::string TaxPeriod;
  std::string Description;
  std::string UITaxCode;
  std::string SubjectToAdminFeeYN;
  std::string CalculationMethod;
  std::string SubjectToDiscountYN;
  std::string PenaltyYN;
  std::string InterestYN;
};

// Levy rows by tax id, each read once.
class TLevyLineTextCache {
 public:
  // Reads the rows of the ids not read yet, all in one query.
  void Read(const std::vector<int32_t>& taxIDs);
  // Null when the levy was not found.
  const TLevyLineTexts* Find(int32_t taxID) const;

 private:
  std::map<int32_t, TLevyLineTexts> FRows;
  std::set<int32_t> FRead;
};

// What a batch of pay-list work (an e-payment batch loaded, a pay list
// posted) would otherwise read again for every bill, read once for the
// batch: rows that the batch does not change and that the clerk could not
// change in the middle of it.
class TPayListBatchReads {
 public:
  TPayListBatchReads();
  ~TPayListBatchReads();

  // The payment methods as they were at the first use in the batch.
  TTblPaymentMethods& PaymentMethods();
  const TPayParcelNames& ParcelNames(const std::string& parcelNbr);
  // Reads the names of those of the parcels not read yet, many to a query;
  // a parcel not on file is then known as not Found.
  void ReadParcelNames(const std::vector<std::string>& parcelNbrs);
  // Reads the checks of those of the bills not read yet, many to a query;
  // a bill not on file is left to be checked on its own.
  void ReadBillChecks(const std::vector<int32_t>& taxBillIDs);
  // Null when the bill's checks were not read ahead.
  const TPayBillChecks* BillChecks(int32_t taxBillID) const;
  std::optional<TControlRowDates> ControlRow(const std::string& taxPeriod, const std::string& taxUnit,
                                             const std::string& villageCode);
  TLevyLineTextCache& LevyLines() { return FLevyLines; }

 private:
  std::unique_ptr<TTblPaymentMethods> FPaymentMethods;
  std::map<std::string, TPayParcelNames> FParcels;
  std::map<int32_t, TPayBillChecks> FBillChecks;
  std::map<std::tuple<std::string, std::string, std::string>, std::optional<TControlRowDates>> FControlRows;
  TLevyLineTextCache FLevyLines;
};

// Opens a batch on the list for its lifetime: the list's reads are kept
// until the outermost batch ends.
class TPayListBatch {
 public:
  explicit TPayListBatch(TTaxReceiptPayments& list);
  ~TPayListBatch();
  TPayListBatch(const TPayListBatch&) = delete;
  TPayListBatch& operator=(const TPayListBatch&) = delete;

 private:
  TTaxReceiptPayments& FList;
};
