#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "support/reportframework/rules/report_run_fixture.h"
#include "support/reportframework/rules/template_fixture.h"
#include "support/taxrules/rules/pay_list_fixture.h"

// The worked example's three bills with the pay list's payment methods, a
// program "QV" in a folder of its own (its report folder "REPORTS/"), the
// report run's screen scripted and "Sample County" as the county's name.
class ReceiptReportTest : public PayListTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Ex 1: bill 1 paid in full in cash on 2025-02-10 (E0001041).
  int PostFullCash(int bill = 1, const char* date = "2025-02-10");
  // Ex 4: 500.00 by check 1001 (method CHK) on bill 2 on 2025-02-20.
  int PostPartialByCheck();
  // Bill 3 paid in full on 2025-03-05, interest and collection fee charged
  // (Ex 3), method CHK: check 1002 for 1,000.00 and the rest in cash.
  int PostAfterReturn();
  // 1,413.25 cash on bill `bill` on 2025-02-10 with Ex 6's limits: change 1.30.
  int PostWithChange(int bill);
  // The reversing receipt of a receipt, accounting date 2025-02-12 (Ex 7).
  int Void(int receiptID);
  // The period's five receipts: E0001041 (Ex 1), E0001042 (Ex 4), E0001043
  // (Ex 3), E0001044 (bill 4, made here, in full) voided by E0001045 (Ex 7).
  void PostFiveReceipts();
  // TAXRULES Ex 10 in periods of its own: the W20 bill of 55-000-1 denied
  // by the state on 2022-06-10 (D22, fee 18.00), the state's share of the
  // interest 50 %, the county's 0, and the denial bill paid in full on the
  // pay list on 2022-07-01 (2,254.50). Answers the receipt's ID.
  int PostDenialInFull();
  int DenialBill = 0;
  // After PostDenialInFull: its twin on 55-000-2 of unit 010, denied by the
  // county on the same day, unpaid; both bills of unit 010 "Sample
  // Township". Answers the twin's bill ID.
  int AddUnpaidDenialTwin();
  // The receipt IDs stored as a key list; its TempDataID.
  int KeyList(const std::vector<int>& receiptIDs);
  // Every row of a query on the second connection, its columns joined by "|".
  std::vector<std::string> Rows(const std::string& sql);
  std::string Receipt(int receiptID);

  // Bill `bill` paid on the pay list of that day as `pay` sets it; the receipt's ID.
  int PostOne(int bill, const char* date, const std::function<void(TQVTaxReceiptPayment&)>& pay);

  TScriptedDialogService Dialogs;
  TScriptedReportRunUi Ui;
  std::unique_ptr<TTestProgramFolder> Program;

 private:
  IDialogService* previousDialogs_ = nullptr;
  IReportRunUi* previousUi_ = nullptr;
};
