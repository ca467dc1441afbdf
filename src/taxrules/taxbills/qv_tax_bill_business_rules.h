#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "taxrules/taxbills/custom_tax_bill_business_rules.h"
#include "taxrules/taxbills/qv_tax_bill.h"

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
  // Committing a change belongs to the commit rules, not yet in this program.
  void Commit() override;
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
  // Used by the commit: the audit comments and the receipt type.
  std::string AuditComments;
  std::string ReceiptType;

 protected:
  void BeginEdit(bool delinquent);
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
