#pragma once

#include <memory>
#include <string>

#include "ground/values/currency.h"
#include "ground/values/tdatetime.h"
#include "tax_rules_fixture.h"

class TMavrelIniFile;
class TQorIbxAuthDataModule;
class TQVTaxReceiptPayment;
class TQVTaxReceiptPayments;

// Three bills of the worked example ("12-345-1" to "-3", period W24) with
// the payment methods CASH (id 1, cash drawer), CHK (2), ZPLT (3), EPAY (4)
// and ZSET (5); the storage's user holds the staff rights and the dates
// are the storage's test date.
class PayListTest : public TaxRulesDatabaseTest {
 protected:
  PayListTest();
  ~PayListTest() override;
  void SetUp() override;
  void TearDown() override;

  static Currency Money(const char* text) { return Currency::Parse(text); }
  static std::string Parcel(int bill) { return "12-345-" + std::to_string(bill); }

  // A new pay list dated `date` in `mode`.
  TQVTaxReceiptPayments& NewList(TDateTime date, int mode = 1);
  // Adds bill `bill` of W24 to the list.
  TQVTaxReceiptPayment& Add(int bill);
  // Every committed receipt, detail and check row, and each bill's lines.
  std::string CommittedState();
  // With false the storage's user holds no right at all.
  void GrantRights(bool granted);

  std::unique_ptr<TQVTaxReceiptPayments> List;

 private:
  std::unique_ptr<TMavrelIniFile> FUserOptions;
  std::unique_ptr<TQorIbxAuthDataModule> FRights;
};
