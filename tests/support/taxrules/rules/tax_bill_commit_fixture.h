#pragma once

#include <cstdint>
#include <string>

#include "tax_bill_edit_fixture.h"

// The worked examples' bill changed and committed through the rules, with the
// parcels a split or a new bill goes to: 12-345-1 (the bill's) and 12-345-2
// of unit 010, 12-999-1 of unit 020; 12-345-9 is not on file.
class TaxBillCommitTest : public TaxBillEditTest {
 protected:
  void SetUp() override;

  // "amount amount ..." of the receipt's lines in line order.
  std::string CommitReceiptLines(int32_t receiptId);
  // "original/current" of every stored levy of the bill by tax id.
  std::string StoredLevies(int32_t bill = 1);
  std::string ReceiptCount();
  // The partial payment of 500.00 on 2025-02-20, posted.
  void PostPartialPayment();
};
