#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"

class TLevyLineTextCache;

// One levy of a pay-list entry: what this payment puts on it.
class TTaxReceiptPaymentDetail {
 public:
  bool DistibutionModified() const { return ThisPay != LoadedPay; }
  bool IsAdminFee() const { return CalculationMethod == "A"; }

  int32_t TaxID = 0;
  // The pay-in-full amount when the line was made; never changed afterwards.
  Currency LoadedPay;
  Currency ThisPay;
  Currency Penalty;
  Currency Interest;
  // The line's share of a hand-set penalty or interest change.
  Currency CustomPenalty;
  Currency CustomInterest;
  std::string Description;
  std::string UITaxCode;
  std::string SubjectToAdminFeeYN;
  std::string SubjectToDiscountYN;
  std::string CalculationMethod;
  // The levy's own penalty and interest flags; blank on a denial bill,
  // whose levy lines bear the penalty and interest of their denial rows.
  std::string PenaltyYN;
  std::string InterestYN;
};

// The levy lines of an entry, in the order their tax ids first came.
class TTaxReceiptPaymentDetails {
 public:
  int Count() const { return static_cast<int>(FItems.size()); }
  TTaxReceiptPaymentDetail* GetTaxReceiptPaymentDetail(int index) const;
  TTaxReceiptPaymentDetail* ItemForTaxId(int32_t taxID) const;
  // An existing line takes the amounts and loses its custom shares; a new
  // line is loaded with `pay`.
  void AddToList(int32_t taxID, Currency pay, Currency penalty, Currency interest);
  bool GetDistributionsModified() const;
  Currency GetTotalThisPay() const;
  Currency GetTotalThisPayNoAdmin() const;

  // Reads "/taxid=pay=penalty=interest/..." as the procedures write it, then
  // the levies' descriptions (from `levies` when given, which reads those it
  // has not read yet). A malformed text raises EAssertionFailed; an amount
  // that does not convert raises std::runtime_error.
  void LoadFromText(const std::string& text, const std::string& taxPeriod, TLevyLineTextCache* levies = nullptr);
  void LoadDescriptions(bool denial, TLevyLineTextCache* levies = nullptr);
  // "/taxid=pay=penalty=interest/..." with two decimals, custom shares added;
  // "/" without lines.
  std::string GetPaymentDetailsText() const;
  // Spreads the new penalty and interest totals over the lines that bear
  // them, in proportion to their pay, handing out the leftover cents; a
  // line that does not bear a charge keeps what the procedures charged it.
  // The admin-fee line bears interest when `interestOnAdminFee`, penalty
  // when `penaltyOnAdminFee`; a levy line unless its levy says "N". When
  // the totals cannot be reached it raises and the shares stay as they were.
  void SetCustomPenaltyInterest(bool interestOnAdminFee, bool penaltyOnAdminFee, Currency penalty, Currency interest);

 private:
  void SpreadCustomPenaltyInterest(bool interestOnAdminFee, bool penaltyOnAdminFee, Currency penalty,
                                   Currency interest);
  // One charge (penalty or interest) spread to `target` over the lines that
  // bear it.
  template <class Bears, class Charged, class Share>
  void SpreadCharge(Currency target, Bears bears, Charged charged, Share share);

  std::vector<std::unique_ptr<TTaxReceiptPaymentDetail>> FItems;
};
