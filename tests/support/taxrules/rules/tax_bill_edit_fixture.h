#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ground/values/currency.h"
#include "tax_rules_fixture.h"
#include "taxrules/rules/taxbills/qv_tax_bill.h"
#include "taxrules/rules/taxbills/qv_tax_bill_business_rules.h"

// The worked examples' bill (1, parcel 12-345-1, W24, taxable 83,217,
// homestead 40 %) read as an editable bill, with the storage's date on
// 2025-02-10 (regular cycle). Questions are answered with Answer and kept.
class TaxBillEditTest : public TaxRulesDatabaseTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // A fresh copy of bill 1 under new rules, in view mode.
  TQVTaxBill& LoadBill();
  // LoadBill, then BeginEdit.
  TQVTaxBill& EditBill();
  // "CODE=amount" per line in line order, two decimals.
  std::string Lines() const;
  // The flags of every UI notification since the last call, or-ed.
  TQVTaxBillUIChanges Notified();

  static Currency Money(const char* text) { return Currency::Parse(text); }

  std::unique_ptr<TQVTaxBillBusinessRules> Rules;
  TQVTaxBill* Bill = nullptr;
  int Answer = 6;
  std::vector<std::string> Questions;
  TQVTaxBillUIChanges NotifiedFlags = 0;
  int Notifications = 0;
};
