#pragma once

#include <memory>
#include <string>

#include "support/taxrules/rules/tax_rules_fixture.h"

class TWGDenialBill;
class TWGDenialBillNewBusinessRules;

// The denial example: parcel 55-000-1 of owner 123 with its W20 bill (method
// H levy of 18 mills on a taxable value of 100,000, exemption 100 %, 3 %
// penalty from 2021-02-15) and an S21 bill of the previous owner 87 (6 mills,
// exemption 50 %), the D22 denial period with its fee levy (1 %), and the
// rows the storage reads as denial bills and list rows.
class DenialBillFixture : public TaxRulesDatabaseTest {
 protected:
  static constexpr const char* Parcel = "55-000-1";

  void SetUp() override;

  // New-bill rules on the example parcel with the denial date 2022-06-10.
  std::unique_ptr<TWGDenialBillNewBusinessRules> NewExampleBill();
  // Stores the example bill (W20 at 0 %, fee 18.00) and answers its key.
  int32_t StoreExampleBill();
  // The stored bill read as the screen reads it (the storage owns it).
  TWGDenialBill* ReadBill(int32_t taxBillID);
  // The first column of the first row, empty for none.
  std::string Value(const std::string& sql);
  // Makes the bill look transferred to the delinquent-tax side.
  void Transfer(int32_t taxBillID);
};
