#pragma once

#include "receipt_report_fixture.h"

// TAXRULES Ex 10's denial of 55-000-1 (by the state, paid in full on
// 2022-07-01) and its twin on 55-000-2 of unit 010, denied by the county on
// the same day and unpaid; no share row for the county.
class DenialReportTest : public ReceiptReportTest {
 protected:
  void SetUp() override;

  int PaidReceipt = 0;
  int TwinBill = 0;
};
