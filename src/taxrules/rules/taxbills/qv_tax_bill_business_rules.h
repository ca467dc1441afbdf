#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "taxrules/rules/taxbills/custom_tax_bill_business_rules.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"

class TTaxUnitControlBO;

// Puts a bill into a mode, guards the billing cycle a change may be recorded
// in, and begins and cancels changes. Questions go to the question handler;
// a "no" ends the operation silently (EAbort) in view mode.
class TQVTaxBillBusinessRules : public TQVCustomTaxBillBusinessRules {
 public:
  // Works on `bill`, which it does not own.
  explicit TQVTaxBillBusinessRules(TQVTaxBill* bill);
  // Works on a standalone bill of its own.
  static std::unique_ptr<TQVTaxBillBusinessRules> CreateEmpty();
  // Cancels a running change; frees the bill when it owns it.
  ~TQVTaxBillBusinessRules() override;

  TVNSTaxBill* GetVNSTaxBill() override { return FBill; }
  TQVTaxBill* GetQVTaxBill() const { return FBill; }
  TQVTaxBillMode GetMode() const { return FMode; }
  void SetMode(TQVTaxBillMode mode);

  // Moves a bill in view mode into edit mode (see the steps in the source).
  void BeginEdit() { BeginEdit(false); }
  // An edit made from the delinquent bill of that id: post-settlement only.
  void BeginWGEdit(int32_t delinquentID) override;
  // Back to view mode; the bill keeps what was changed until it is reloaded.
  void CancelEdit() override;
  // Split and new-bill modes (see the steps in the sources).
  void BeginSplit();
  void BeginNew();

  // Sends the change of the current mode with the stored audit comments and
  // receipt type; OwnTransaction is `ownTransaction` while it runs.
  void Commit() override { Commit(true); }
  void Commit(bool ownTransaction);
  // Each commit runs in a transaction of its own while OwnTransaction is
  // true, else in the caller's. A failed edit or split ends in view mode, a
  // failed new bill stays in new mode; nothing of the change is kept.
  void CommitEdit(const std::string& auditComments, const std::string& receiptType);
  void CommitSplit();
  void CommitNew(const std::string& auditComments, const std::string& receiptType);
  // Writes the bill off to what has been paid: every levy becomes its paid
  // amount, committed as a miscellaneous ("M") edit in the regular cycle.
  void CreateOffset(const std::string& auditComments);
  void Validate() override;
  void Save() override {}
  void Delete() override {}

  bool BillingCycleValid(TBillingCycle cycle) const;
  TBillingCycle GetEditBillingCycle() const;
  void SetEditBillingCycle(TBillingCycle cycle);
  // Always false: payments are never allowed within an edit.
  bool GetEditPaymentsAllowed() const;
  // Whether a levy line differs from its settlement value.
  bool PostSettlementEditsExist() const;

  // Fills the reason list: nothing in a pre-levy edit, else "Board of Review"
  // (key "B") and "Miscellaneous" (key "M"). Any list with Clear and
  // AddItemValuePair(text, key) serves, the key-value combo box among them,
  // so the rules stay free of widgets.
  template <class KeyValueList>
  void LoadReasonEditCombo(KeyValueList& list) const {
    RequireEditOrNew();
    list.Clear();
    if (FMode == TQVTaxBillMode::tbmNew || FEditBillingCycle != TBillingCycle::bcPreLevy) {
      list.AddItemValuePair("Board of Review", "B");
      list.AddItemValuePair("Miscellaneous", "M");
    }
  }

  // Whether the rules made their own transaction for a commit.
  bool OwnTransaction = true;
  // Set by a caller that has just read the bill: the next edit begins
  // without reading it again.
  bool BillJustRead = false;
  // Used by the commit: the audit comments and the receipt type.
  std::string AuditComments;
  std::string ReceiptType;

 protected:
  void BeginEdit(bool delinquent);
  // Raises `refusal` when the period has levies of an unknown authority.
  void CheckLevyDefinitions(const char* refusal) const;
  // The bill's control row; a bill without one is refused.
  const TTaxUnitControlBO& BillTaxUnitControl() const;
  // The pre-levy question; "no" aborts in view mode.
  void AskTaxRollDate(const TTaxUnitControlBO& control);
  void RequireEditOrNew() const;
  // Yes (6) from the question handler, or a silent abort in view mode.
  void AskOrAbort(const std::string& question);

 private:
  TQVTaxBill* FBill;
  std::unique_ptr<TQVTaxBill> FOwnedBill;
  TQVTaxBillMode FMode = TQVTaxBillMode::tbmView;
  TBillingCycle FEditBillingCycle = TBillingCycle::bcRegular;
  bool FEditPaymentsAllowed = false;
};
