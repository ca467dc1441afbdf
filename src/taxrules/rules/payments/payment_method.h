#pragma once

#include <string>

#include "foundation/services/observers/cached_custom_model.h"
#include "framework/rules/business_rules.h"
#include "data/models/rows/paymentmethods.h"

// A payment method (a PAYMENTMETHODS row) with the meaning of its reserved
// codes: "ZPIF", "ZSET", "ZPLT", "ZNPH" and "EPAY". Codes compare exactly.
class TTblPaymentMethod : public TCustomPaymentmethod {
 public:
  const TPropTable& PropTable() const override;

  bool GetCashdrawer() const;
  void SetCashdrawer(bool value);
  bool GetPayAsPIF() const;
  bool GetSettlementAdj() const;
  bool GetPILTPIF() const;
  bool GetNPHPPIF() const;
  bool GetWGCleanUpMethod() const;
  // The code, " - " and the description, cut to 22 characters (the code and
  // the separator to 7).
  std::string GetPaymentMethodCodeAndDesc() const;
  // Code and description empty, id 0, not a cash-drawer method.
  void Clear();
};

// Methods in list order, rows of TTblPaymentMethod.
class TTblPaymentMethods : public TPaymentmethods {
 public:
  TTblPaymentMethods();

  TTblPaymentMethod* GetItem(int index) const;
  // From the last row to the first; null when none has the id.
  TTblPaymentMethod* FindMethodID(int32_t methodID) const;
  // Some row has the code of `method`.
  bool CheckExists(const TCustomPaymentmethod& method) const;
  // The first cash-drawer method, else -1.
  int32_t GetDefaultCashDrawerMethodID() const;
  // The first "ZPLT" method, else -1.
  int32_t GetDefaultPILTMethodID() const;
  // The first "EPAY" method, else -1.
  int32_t GetDefaultEscrowMethodID() const;

 private:
  int32_t FirstMethodID(bool (*matches)(const TTblPaymentMethod&)) const;
};

// The rules of one method row as the payment-methods panel edits it.
class TTblPaymentMethodBusinessRules : public TQORBusinessRulesWithPublisher {
 public:
  enum TEditState { esView = 0, esEdit = 1, esNew = 2 };

  // Marks the row read-only until the panel makes it editable.
  explicit TTblPaymentMethodBusinessRules(TTblPaymentMethod* method);

  void SetParentCollection(const TTblPaymentMethods* collection) { FParentCollection = collection; }
  // Collects "property=text" lines for a duplicate new code and a blank code
  // or description.
  void Validate() override;
  void Delete() override {}

  int EditState = esView;

 private:
  TTblPaymentMethod* FMethod;
  const TTblPaymentMethods* FParentCollection = nullptr;
};

// The methods ordered by code, read again after "vns_chg_paym".
class TCachedPaymentMethods : public TCachedCustomModel {
 public:
  TCachedPaymentMethods();
  // Every row, read now onto the storage's model heap.
  TTblPaymentMethods* FetchTable();
};

TCachedPaymentMethods& gCachedPaymentMethods();
// The current list, read on first use and after each change.
TTblPaymentMethods* gPaymentMethods();
