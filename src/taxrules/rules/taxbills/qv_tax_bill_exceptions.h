#pragma once

#include <string>

#include "framework/rules/business_rule_errors.h"
#include "taxrules/rules/taxbills/qv_tax_bill_ui_changes.h"

class TQVTaxBill;

// A refusal of an editable bill that the screens answer: FocusField puts the
// focus back on the control just entered, UIChanges tells what to show again.
// Making one adds its changes to the bill's and notifies the screen.
class EQVTaxBillException : public EVNSBRException {
 public:
  EQVTaxBillException(TQVTaxBill* bill, const std::string& message, bool focusField = false,
                      TQVTaxBillUIChanges uiChanges = 0);

  TQVTaxBill* Bill;
  bool FocusField;
  TQVTaxBillUIChanges UIChanges;
};

// The levy being added is already on the bill.
class EQVTaxBillLevyExists : public EQVTaxBillException {
 public:
  using EQVTaxBillException::EQVTaxBillException;
};

// The billing cycle forbids the change.
class EQVTaxBillInvalidCycle : public EQVTaxBillException {
 public:
  using EQVTaxBillException::EQVTaxBillException;
};
