#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "foundation/services/model/custom_model.h"
#include "ground/values/currency.h"
#include "ground/values/string_list.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/payments/pay_list_publisher.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/tax_receipt_payment_details.h"

class TTaxReceiptPayments;
class TTblPaymentMethod;
class TTblPaymentMethods;

// One entry of the pay list: a bill with its amounts due as of the payoff
// date, its spread over levies and the money received for it. The program
// entry (TQVTaxReceiptPayment) reads and recomputes it through the pay
// procedures.
class TTaxReceiptPayment : public TCustomModel {
 public:
  // The amounts and lines of a pay procedure's row.
  struct TPayRow {
    Currency LevyCurrent, PaidCurrent, DueCurrent, TaxPayment, AdminFee, Penalty, Interest, CollectFee, Payment, YetDue;
    std::string DetailList;
  };

  TTaxReceiptPayment();
  ~TTaxReceiptPayment() override;

  // Entries are never copied: raises EAssertionFailed.
  void Clone(const TCustomModel& source) override;
  // The entry's published properties, by the names the screens bind.
  const TPropTable& PropTable() const override;

  // Joins the list: its payoff date, then its default payment method.
  virtual void SetTaxReceiptPayments(TTaxReceiptPayments* list);
  TTaxReceiptPayments* GetTaxReceiptPayments() const { return FList; }
  // Same parcel (the program entry: and tax period).
  virtual bool Matches(const TTaxReceiptPayment& other) const { return other.ParcelNbr == ParcelNbr; }
  virtual void PaymentListChange() {}
  virtual int32_t GetBillID() const = 0;
  virtual void Refresh() {}
  virtual std::string GetWarnings() { return {}; }
  virtual void SetPayoffDate(TDateTime value) { PayoffDate = value; }
  // Paid as of a date of its own (an agent's line dated by the agent): the
  // list's payoff date, and a change of it, leave the entry's date alone.
  bool HasOwnPayoffDate() const { return FOwnPayoffDate; }
  // Before the entry joins its list.
  void SetOwnPayoffDate(bool value) { FOwnPayoffDate = value; }

  // Loaded and computed amounts.
  const std::string& GetParcelNbr() const { return ParcelNbr; }
  const std::string& GetOwnerName() const { return OwnerName; }
  const std::string& GetPropAddress() const { return PropAddress; }
  const std::string& GetTBillName() const { return TBillName; }
  TDateTime GetPayoffDate() const { return PayoffDate; }
  Currency GetTotaltaxpayment() const { return Totaltaxpayment; }
  Currency GetTotaladminfee() const { return Totaladminfee; }
  Currency GetTotalpenalty() const { return Totalpenalty; }
  Currency GetTotalinterest() const { return Totalinterest; }
  Currency GetTotalcollectfee() const { return Totalcollectfee; }
  Currency GetTotalpayment() const { return Totalpayment; }
  Currency GetTaxyetdue() const { return Taxyetdue; }
  Currency GetPayoffAmount() const { return PayoffAmount; }
  Currency GetTotalDueCurrent() const { return TotalDueCurrent; }
  Currency GetTotalLevyCurrent() const { return TotalLevyCurrent; }
  Currency GetTotalPaidCurrent() const { return TotalPaidCurrent; }
  Currency GetFullPaymentTotalDueCurrent() const { return FullPaymentTotalDueCurrent; }
  Currency GetLoadedAdminFee() const { return LoadedAdminFee; }
  Currency GetLoadedPenalty() const { return LoadedPenalty; }
  Currency GetLoadedInterest() const { return LoadedInterest; }
  Currency GetLoadedCollectFee() const { return LoadedCollectFee; }
  TDateTime GetLastdatepaid() const { return Lastdatepaid; }
  TDateTime GetLastEditDate() const { return LastEditDate; }
  const std::string& GetNameline1() const { return Nameline1; }
  const std::string& GetNameline2() const { return Nameline2; }
  const std::string& GetNameline3() const { return Nameline3; }
  const std::string& GetNameline4() const { return Nameline4; }
  bool GetInterestOnAdminFee() const { return InterestOnAdminFee; }
  bool GetPenaltyOnAdminFee() const { return PenaltyOnAdminFee; }
  int32_t GetEPaymentRecordID() const { return EPaymentRecordID; }
  bool GetDiscountAllowed() const { return DiscountAllowed; }
  bool GetDiscountChangeAllowed() const { return DiscountChangeAllowed; }
  int32_t GetDiscountPhase() const { return DiscountPhase; }
  const std::string& GetDiscountCode() const { return DiscountCode; }
  Currency GetDiscountRate() const { return DiscountRate; }
  Currency GetDiscountAdjustment() const { return DiscountAdjustment; }

  // Derived values.
  Currency GetBasePay() const { return FDetails.GetTotalThisPayNoAdmin(); }
  Currency GetBasePayPlusAdmin() const { return FDetails.GetTotalThisPay(); }
  Currency GetTotalBasePayPlusPIA() const;
  Currency GetTotalPIAAdjustments() const;
  Currency GetDueCurrentPlusPI() const { return PayoffAmount + GetTotalPIAAdjustments(); }
  Currency GetAmountReceived() const { return FCashAmount + FCheckAmount; }
  Currency GetBalanceDue() const { return Totalpayment; }
  Currency GetSPAdjustment() const;
  Currency GetSPChangeReturned() const;
  Currency GetSPOverPayment() const;
  bool GetCashAllowed();
  bool GetAdjustmentAllowed() const;
  bool GetDistributionAllowed() const;
  bool GetInterestChangeAllowed() const;
  bool GetPenaltyChangeAllowed() const;
  bool GetCollectFeeChangeAllowed() const;
  bool GetAdminFeeChangeAllowed() const { return false; }
  bool GetDistributionsModified() const { return FDetails.GetDistributionsModified(); }
  bool DistributionsInBalance() const { return GetBasePay() == Totaltaxpayment; }
  Currency GetMinimumUOPayment() const;
  Currency GetMaximumUOPayment() const;
  Currency GetMaximumChangeReturned() const;
  // The entry's method row; null without one.
  TTblPaymentMethod* GetPayMethod() const;

  // Money received.
  Currency GetCashAmount() const { return FCashAmount; }
  Currency GetCheckAmount() const { return FCheckAmount; }
  // Refuses an amount above MaxAmountReceived.
  void SetAmountreceived(Currency value);
  void ResetAmountReceived();
  // The clerk's tenders. While the other tender is one the clerk typed, the
  // amount received follows the two (the over- and under-payment rules judge
  // it, and a refusal changes nothing); otherwise the other tender takes the
  // rest of the amount received.
  void SetCashAmount(Currency value);
  void SetCheckAmount(Currency value);
  // Whether the cash (the checks) stand as the clerk typed them. A rule that
  // moves a typed tender tells it (TakeTenderNotice) and it counts as typed
  // no more.
  bool GetCashTyped() const { return FCashTyped; }
  bool GetCheckTyped() const { return FCheckTyped; }
  void SetTendersTyped(bool cash, bool checks) {
    FCashTyped = cash;
    FCheckTyped = checks;
  }
  // The typed tenders the rules moved since the last call, a line each;
  // empty when none moved.
  std::string TakeTenderNotice();
  // The largest amount received a receipt holds.
  static Currency MaxAmountReceived();
  const std::string& GetCheckNumber() const { return FCheckNumber; }
  void SetCheckNumber(const std::string& value);
  const std::string& GetComments() const { return FComments; }
  void SetComments(const std::string& value);
  // Nameline1 to Nameline4 joined by CR LF.
  std::string GetPayerNameAddress() const;
  void SetPayerNameAddress(const std::string& value);
  Currency GetOtherPayment() const { return FOtherPayment; }
  void SetOtherPayment(Currency value);
  int32_t GetPaymentMethodID() const { return FPaymentMethodID; }
  void SetPaymentMethodID(int32_t value);
  bool GetSelected() const { return FSelected; }
  void SetSelected(bool value);
  // The clerk was shown this entry's tender: its payment method, money and
  // check number. The screen that shows it says so.
  bool GetTenderShown() const { return FTenderShown; }
  void MarkTenderShown() { FTenderShown = true; }

  // Over and under payment.
  Currency GetAdjustment() const { return FAdjustment; }
  TPayDifferentialType GetAdjustmentType() const { return FAdjustmentType; }
  TPayDifferentialTypes GetValidAdjustmentTypes() const { return FValidAdjustmentTypes; }
  // The set as its bits: 1 adjustment, 2 change returned, 4 refund due.
  int32_t GetValidAdjustmentTypeBits() const { return FValidAdjustmentTypes.Bits(); }
  void SetAdjustmentType(TPayDifferentialType value);
  // The header values a batch list moves to its new header entry: cash,
  // checks, check number, adjustment, payer lines and comments emptied.
  void ClearHeaderValues();
  // The adjustment type as it was on the old header entry.
  void RestoreAdjustmentType(TPayDifferentialType value) { FAdjustmentType = value; }
  virtual void ComputeOverOrUnderPayment(Currency amountReceived) = 0;

  // The amount paid and its spread.
  virtual void SetTotalpayment(Currency value) = 0;
  virtual Currency ComputeMaximumDistribution() { return Currency(); }
  virtual void RecomputeDistributions(Currency payment) = 0;
  virtual void RecomputeFromBase() = 0;
  // Changes admin fee, penalty, interest and collection fee within the
  // option's limit and spreads penalty and interest over the levies.
  void RecomputeForPIATotals(bool updateScreen, Currency adminFee, Currency penalty, Currency interest,
                             Currency collectFee);
  // Whether the admin-fee line bears interest at the entry's payoff date.
  virtual bool FeeLineBearsInterest() const { return InterestOnAdminFee; }
  void SetTotaladminfee(Currency value);
  void SetTotalpenalty(Currency value);
  void SetTotalinterest(Currency value);
  void SetTotalcollectfee(Currency value);
  void ResetCustomTotals();
  bool GetCustomTotals() const { return FCustomTotals; }
  void SetCustomTotals(bool value);

  TTaxReceiptPaymentDetails& Details() { return FDetails; }
  const TTaxReceiptPaymentDetails& Details() const { return FDetails; }
  TPayListPublisher& GetPublisher() { return FPublisher; }

  std::string ParcelNbr;
  TDateTime Lastdatepaid = 0;
  TDateTime LastEditDate = 0;
  TDateTime PayoffDate = 0;
  std::string Nameline1, Nameline2, Nameline3, Nameline4;
  std::string TBillName;
  std::string OwnerName;
  std::string PropAddress;
  bool InterestOnAdminFee = false;
  bool PenaltyOnAdminFee = false;
  int32_t EPaymentRecordID = 0;
  Currency TotalLevyCurrent, TotalPaidCurrent, TotalDueCurrent, FullPaymentTotalDueCurrent;
  Currency Totaltaxpayment, Totaladminfee, Totalpenalty, Totalinterest, Totalcollectfee, Totalpayment, Taxyetdue;
  Currency PayoffAmount;
  Currency LoadedAdminFee, LoadedPenalty, LoadedInterest, LoadedCollectFee;
  // No discount is ever offered: both flags stay false, the list of
  // discounts available stays empty and nothing changes an amount.
  bool DiscountAllowed = false;
  bool DiscountChangeAllowed = false;
  int32_t DiscountPhase = 0;
  std::string DiscountCode;
  Currency DiscountRate;
  TStringList DiscountsAvailable;
  Currency DiscountAdjustment;

 protected:
  // The list the entry is read for, before it joins.
  void SetListOnly(TTaxReceiptPayments* list) { FList = list; }
  // The list's payment methods; the program's list for an entry of none.
  TTblPaymentMethods* PaymentMethods() const;
  uint8_t ListMode() const;
  bool ListIsPILT() const;
  // Flags 100 to 103, then 106 when asked.
  void NotifyAmounts(bool distribution);
  void LoadAmounts(const TPayRow& row, const std::string& taxPeriod);
  void SetAdjustment(Currency value, TPayDifferentialType type) {
    FAdjustment = value;
    FAdjustmentType = type;
  }
  void SetValidAdjustmentTypes(TPayDifferentialTypes value) { FValidAdjustmentTypes = value; }

 private:
  // Cash and checks as a rule leaves them; a typed tender that moves is noted.
  void StoreTenders(Currency cash, Currency checks);
  // Both tenders as typed: the amount received becomes their sum.
  void ReceiveTenders(Currency cash, Currency checks);
  bool FollowsTypedTenders() const;

  TTaxReceiptPayments* FList = nullptr;
  TTaxReceiptPaymentDetails FDetails;
  TPayListPublisher FPublisher;
  Currency FCashAmount, FCheckAmount, FOtherPayment;
  std::string FCheckNumber, FComments;
  int32_t FPaymentMethodID = 0;
  bool FSelected = true;
  bool FTenderShown = false;
  bool FCashTyped = false;
  bool FCheckTyped = false;
  std::string FTenderNotice;
  Currency FAdjustment;
  TPayDifferentialType FAdjustmentType = TPayDifferentialType::dtAdjustment;
  TPayDifferentialTypes FValidAdjustmentTypes;
  bool FCustomTotals = false;
  bool FOwnPayoffDate = false;
  // 0 not yet known, 1 cash allowed, -1 not allowed.
  int FCashAllowed = 0;
};
