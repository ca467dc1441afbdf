#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "taxrules/rules/base/qv_business_rules.h"

class TCustomQvJxtaxreceipt;
class TVNSTaxBill;

// One receipt (or bill) that a committed bill change produced.
struct TQVTaxBillEditResultReceipt {
  Currency InsertAmount;
  int16_t InsertCount = 0;
  std::string ParcelNbr;      // at most 25 characters
  std::string ReceiptPrefix;  // one letter
  int32_t ReceiptSequenceNbr = 0;
  int32_t TaxBillID = 0;
  int32_t TaxReceiptID = 0;  // key in QV_JXTAXRECEIPTS
  std::string UIReceiptNbr;  // at most 8 characters
};

// The base of the rules that edit a bill.
class TQVCustomTaxBillBusinessRules : public TQVBusinessRules {
 public:
  using TNotifyEvent = std::function<void(TQVCustomTaxBillBusinessRules& sender)>;

  using TQVBusinessRules::TQVBusinessRules;

  // The bill the rules work on.
  virtual TVNSTaxBill* GetVNSTaxBill() = 0;
  // Starts an edit made from the delinquent bill of that id.
  virtual void BeginWGEdit(int32_t delinquentID) { WGEditDelinquentID = delinquentID; }
  virtual void CancelEdit() = 0;
  virtual void Commit() = 0;

  // 0 until a commit filled the results.
  int GetEditReceiptCount() const { return EditResults ? static_cast<int>(EditResults->size()) : 0; }
  // Raises std::out_of_range for an index outside the results.
  const TQVTaxBillEditResultReceipt& GetEditResult(int index) const;
  // The QV_JXTAXRECEIPTS row of result `index`, null when none is stored
  // (the storage owns the row).
  TCustomQvJxtaxreceipt* GetEditReceipt(int index) const;
  void DoOnValidatedOK();

  TNotifyEvent OnValidatedOK;
  // 0 when the edit is not made from a delinquent bill.
  int32_t WGEditDelinquentID = 0;
  // Absent until a commit fills it.
  std::optional<std::vector<TQVTaxBillEditResultReceipt>> EditResults;
};
