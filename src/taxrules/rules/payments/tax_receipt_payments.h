#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/currency.h"
#include "ground/values/persistent.h"
#include "ground/values/tdatetime.h"
#include "taxrules/rules/payments/accounting_date_check.h"
#include "taxrules/rules/payments/pay_list_publisher.h"

class TPayListBatchReads;
class TTaxReceiptPayment;
class TTblPaymentMethods;

// The pay list: the bills about to be paid, their payoff and accounting
// dates, its mode and the header entry whose money values the header
// screen edits. Totals count selected entries only.
class TTaxReceiptPayments : public TPersistent {
 public:
  // Sender, question, answer (6 yes, 7 no), buttons.
  using TAskQuestionEvent =
      std::function<void(void* sender, const std::string& question, int& answer, TMsgDlgButtons buttons)>;

  // Payoff and accounting date: the storage's current date.
  TTaxReceiptPayments();
  ~TTaxReceiptPayments() override;
  TTaxReceiptPayments(const TTaxReceiptPayments&) = delete;
  TTaxReceiptPayments& operator=(const TTaxReceiptPayments&) = delete;

  // The list's published properties, by the names the screens bind.
  const TPropTable& PropTable() const override;

  // No header entry, every entry freed. An entry a screen still follows
  // raises EAssertionFailed.
  virtual void Clear();

  int GetCount() const { return static_cast<int>(FBillPayments.size()); }
  TTaxReceiptPayment* GetPayments(int index) const;
  // The first entry of the bill, -1 when none.
  int IndexOf(int32_t taxBillID) const;
  // Takes the entry out of the list and frees it. When it headed the list the
  // next entry heads it without taking over its amounts: in batch mode the
  // caller sets the batch's amount received again.
  void RemovePayment(const TTaxReceiptPayment* entry);
  int CountSelected() const;
  bool AtLeastOneSelected() const { return CountSelected() > 0; }
  // The n-th selected entry from 0; raises "List index out of bounds (n)".
  TTaxReceiptPayment* GetSelectedPayment(int n) const;
  bool GetDistributionsModified() const;

  Currency GetTotalDuePay() const;
  Currency GetTotalBasePay() const;
  Currency GetTotalAdminPay() const;
  Currency GetTotalInterestPay() const;
  Currency GetTotalPenaltyPay() const;
  Currency GetTotalCollectFeePay() const;
  Currency GetTotalOtherPay() const;
  Currency GetTotalAmountReceived() const;
  Currency GetTotalAdjustments() const;
  Currency GetTotalChangeAndRefund() const;

  // The header entry's values; 0 or empty without one, and writes do nothing.
  Currency GetCashAmount() const;
  void SetCashAmount(Currency value);
  Currency GetCheckAmount() const;
  void SetCheckAmount(Currency value);
  std::string GetCheckNumber() const;
  void SetCheckNumber(const std::string& value);
  std::string GetComments() const;
  void SetComments(const std::string& value);
  std::string GetPayerNameAddress() const;
  void SetPayerNameAddress(const std::string& value);
  int32_t GetPaymentMethodID() const;
  void SetPaymentMethodID(int32_t value);
  // Batch modes only (EPayListException otherwise): the header entry's amount.
  void SetTotalAmountReceived(Currency value);
  // The one amount a batch list received, held by its header entry.
  Currency GetBatchAmountReceived() const;
  // After a change of selection in a batch mode: a selected entry heads the
  // list and takes `amount` against the selected entries, so the over- and
  // under-payment rules judge the list as it now is. Nothing while no entry
  // is selected.
  void ReapplyBatchAmountReceived(Currency amount);

  TDateTime GetPayoffDate() const { return FPayoffDate; }
  // Refuses what RequirePayoffDate refuses; re-reads every entry.
  virtual void SetPayoffDate(TDateTime value);
  // The check of every date a bill is paid as of, the list's or an entry's
  // own: refuses 0, dates on or after the maximum, and what
  // ValidatePayoffDate refuses. A bill's roll date is held by
  // ValidateSelectPayment.
  void RequirePayoffDate(TDateTime value);
  // December 31 ten years after the year of the user's default tax period;
  // December 14, 2035 without one.
  virtual TDateTime GetMaxPayoffDate();
  TDateTime GetAccountingDate() const { return FAccountingDate; }
  // Paid and accounted as of today, as the database tells it; the entries
  // that follow the list's date are read again when it moves.
  void ResetDatesToToday();
  // Empty, and the counter's own again whoever borrowed it: the cashier's
  // mode, no PILT, no batch, and today's dates.
  void StartAfresh();
  // Refuses none and a date more than a year from today; a date more than a
  // month away is taken when the clerk confirms it (EAccountingDateRefused).
  void SetAccountingDate(TDateTime value);
  // The list's accounting date held to the same window, now: a list kept
  // open for days may have drifted out of it. Asks before a posting starts.
  void RequireAccountingDate();
  TTaxReceiptPayment* GetBatchPayReceipt() const { return FBatchPayReceipt; }
  // In batch modes the header values move to the new header entry.
  void SetBatchPayReceipt(TTaxReceiptPayment* entry);
  uint8_t GetMode() const { return FMode; }
  void SetMode(uint8_t value) { FMode = value; }
  bool GetPILTPayList() const { return FPILTPayList; }
  void SetPILTPayList(bool value) { FPILTPayList = value; }
  int32_t GetBatchNumber() const { return FBatchNumber; }
  void SetBatchNumber(int32_t value) { FBatchNumber = value; }
  const std::string& GetReceiptIDs() const { return FReceiptIDs; }
  // The receipt numbers (UIRECEIPTNBR) of the last posting, in posting order,
  // joined by ", ".
  const std::string& GetReceiptNbrs() const { return FReceiptNbrs; }

  void Refresh();
  // The tenders the clerk typed that the rules moved since the last call,
  // over every entry (TTaxReceiptPayment::TakeTenderNotice).
  std::string TakeTenderNotices();
  bool GetCopyFromPreviousPaymentAllowed() const;
  // The nearest earlier selected entry gives the header entry its comments,
  // payer lines and check number.
  void CopyPreviousPaymentInfo();
  // The handler's answer; 0 without one.
  int DoAskQuestion(const std::string& question, TMsgDlgButtons buttons);
  TPayListPublisher& GetPublisher() { return FPublisher; }
  // What the batch under way has read (TPayListBatch); null outside a batch.
  TPayListBatchReads* BatchReads() const { return FBatchReads.get(); }
  // The payment methods of the batch under way, else the program's list.
  TTblPaymentMethods* PaymentMethods() const;

  // Runs when an entry is selected again; nothing here.
  virtual void ValidateSelectPayment(const TTaxReceiptPayment& entry) {}
  virtual void CommitPayments() {}
  // A further check of a new payoff date, after the built-in ones; nothing here.
  virtual void ValidatePayoffDate(TDateTime value) {}
  // The class of the list's entries; an entry of another class never joins.
  virtual const std::type_info& PayItemClass() const;

  TAskQuestionEvent OnAskQuestion;

 protected:
  // Whether a new entry may join; every entry may here.
  virtual bool ValidateAdd(const TTaxReceiptPayment& entry) { return true; }
  // Checks of the bill itself; nothing here.
  virtual void ValidateTaxBill(const TTaxReceiptPayment& entry) {}
  // Runs just before a new entry joins; nothing here.
  virtual void InternalBeforeAdd(TTaxReceiptPayment& entry) {}
  // Joins the entry to the list and appends it; the first entry becomes the
  // header entry. An entry not of PayItemClass raises EAssertionFailed.
  void Append(std::unique_ptr<TTaxReceiptPayment> entry);
  void SetReceiptIDs(std::string value) { FReceiptIDs = std::move(value); }
  void SetReceiptNbrs(std::string value) { FReceiptNbrs = std::move(value); }

 private:
  template <class Value>
  Currency SumSelected(Value value) const;

  std::vector<std::unique_ptr<TTaxReceiptPayment>> FBillPayments;
  TDateTime FAccountingDate = 0;
  TAccountingDateGuard FAccountingDateGuard;
  TDateTime FPayoffDate = 0;
  int32_t FBatchNumber = 0;
  TTaxReceiptPayment* FBatchPayReceipt = nullptr;
  uint8_t FMode = 0;
  bool FPILTPayList = false;
  std::string FReceiptIDs;
  std::string FReceiptNbrs;
  TPayListPublisher FPublisher;
  std::shared_ptr<TQVTaxBillPaymentProxyUpdater> FProxyUpdater;
  friend class TPayListBatch;
  int FBatchDepth = 0;
  std::unique_ptr<TPayListBatchReads> FBatchReads;
};

// The program's one pay list; null until the program makes it.
std::unique_ptr<TTaxReceiptPayments>& ProgramPayList();
