/*
 * Pays the state's denial first; the twin builds on its setup.
 */
#include "denial_report_fixture.h"

void DenialReportTest::SetUp() {
  ReceiptReportTest::SetUp();
  PaidReceipt = PostDenialInFull();
  TwinBill = AddUnpaidDenialTwin();
}
