/*
 * Posts receipts and denials through the program's own pay list and stored procedures, so that
 * report tests read rows made the way the program makes them. SetUp replaces the global dialog and
 * run screen with the fixture's scripted ones, and TearDown puts the former ones back. The posting
 * helpers go through PostOne, except for the denial, which is added by parcel and period. Receipt
 * numbers follow the order of posting, so a test that expects certain numbers must keep that
 * order.
 */
#include "receipt_report_fixture.h"

#include <stdexcept>

#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/db/statement.h"
#include "ground/db/transaction.h"
#include "ground/values/tdatetime.h"
#include "support/data/procedures/denial_example.h"
#include "support/data/procedures/worked_example.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"

namespace {

// Reads fixed positions of "yyyy-mm-dd", so months and days need their leading zero; "2025-02-10"
// gives 2025, 2 and 10.
TDateTime IsoDate(const char* text) {
  const std::string date(text);
  return EncodeDate(std::stoi(date.substr(0, 4)), std::stoi(date.substr(5, 2)), std::stoi(date.substr(8, 2)));
}

}  // namespace

void ReceiptReportTest::SetUp() {
  PayListTest::SetUp();
  Program = std::make_unique<TTestProgramFolder>();
  // The former services are kept because these pointers are global and would otherwise outlive the
  // fixture's members.
  previousDialogs_ = SetDialogService(&Dialogs);
  previousUi_ = SetReportRunUi(&Ui);
  Commit(
      "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE, OPTIONDESCRIPTION) values "
      "('SYS.DEFAULT_COUNTY_NAME', 'Sample County', 'County') matching (OPTIONNAME)");
  Commit("insert into TAXUNITS (TAXUNIT, UNITNAME) values ('010', 'Sample Township')");
}

void ReceiptReportTest::TearDown() {
  SetReportRunUi(previousUi_);
  SetDialogService(previousDialogs_);
  Program.reset();
  PayListTest::TearDown();
}

// The entry is changed by `pay` after it joins the list and before the commit, so `pay` overrides
// the defaults of a new entry. One payment gives one receipt ID, which is why the whole text can
// be read as a number; an empty text means nothing was posted and throws.
int ReceiptReportTest::PostOne(int bill, const char* date, const std::function<void(TQVTaxReceiptPayment&)>& pay) {
  NewList(IsoDate(date));
  TQVTaxReceiptPayment& entry = Add(bill);
  pay(entry);
  List->CommitPayments();
  const std::string ids = List->GetReceiptIDs();
  if (ids.empty()) throw std::runtime_error("nothing was posted");
  return std::stoi(ids);
}

int ReceiptReportTest::PostFullCash(int bill, const char* date) {
  // The empty function leaves the entry's defaults, which pay the bill in full in cash.
  return PostOne(bill, date, [](TQVTaxReceiptPayment&) {});
}

int ReceiptReportTest::PostPartialByCheck() {
  // Total and check are both 500.00, so no cash is left to account for.
  return PostOne(2, "2025-02-20", [](TQVTaxReceiptPayment& entry) {
    entry.SetTotalpayment(Money("500.00"));
    entry.SetCheckNumber("1001");
    entry.SetCheckAmount(Money("500.00"));
    entry.SetPaymentMethodID(2);
  });
}

int ReceiptReportTest::PostAfterReturn() {
  return PostOne(3, "2025-03-05", [](TQVTaxReceiptPayment& entry) {
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("1002");
    entry.SetCheckAmount(Money("1000.00"));
  });
}

int ReceiptReportTest::PostWithChange(int bill) {
  // Of the 1,413.25 received 1.30 goes back as change, which leaves 1,411.95 for the bill.
  return PostOne(bill, "2025-02-10", [](TQVTaxReceiptPayment& entry) {
    entry.SetAmountreceived(Money("1413.25"));
    entry.SetAdjustmentType(TPayDifferentialType::dtChangeReturned);
  });
}

int ReceiptReportTest::Void(int receiptID) {
  TProcedureWork work(Store());
  const TJxReceiptVoidExecResult* result = Store().JxReceiptVoidExec(receiptID, "N", EncodeDate(2025, 2, 12), "", "");
  // Answers -1 when the procedure gives no row; nothing is thrown, so a caller that needs the
  // reversal must check.
  const int id = result ? result->VOIDINGTAXRECEIPTID : -1;
  work.Apply();
  return id;
}

// Bill 4 has to be made before it is paid. The last line posts two receipts, the payment and its
// reversal.
void ReceiptReportTest::PostFiveReceipts() {
  Commit(WorkedExampleBillsSql(4, 1));
  PostFullCash();
  PostPartialByCheck();
  PostAfterReturn();
  Void(PostFullCash(4));
}

int ReceiptReportTest::PostDenialInFull() {
  Commit(DenialExampleSetupSql());
  Commit("insert into DENIALINTERESTSHARES (DENIEDBY, COUNTYSHARE, STATESHARE) values ('S', 0, 50)");
  {
    // The block ends this work before the pay list looks for the new bill.
    TProcedureWork work(Store());
    DenialBill = Store().WgTbilldenialNewExec("55-000-1", EncodeDate(2022, 6, 10), "D22", "D", "S", "N", "Y", "N", "",
                                              "N", 0, "", 0, "", "N", "/W20=0/", Money("18.00"), "N");
    work.Apply();
  }
  NewList(IsoDate("2022-07-01"));
  bool already = false;
  // The bill is found by parcel and period instead of by ID, so PostOne does not fit here.
  if (!List->AddPayment("55-000-1", "D22", already)) throw std::runtime_error("the denial bill was not added");
  List->CommitPayments();
  const std::string ids = List->GetReceiptIDs();
  if (ids.empty()) throw std::runtime_error("nothing was posted");
  return std::stoi(ids);
}

int ReceiptReportTest::AddUnpaidDenialTwin() {
  Commit(
      "insert into TAXBILLS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXUNIT, PROPERTYCLASS, TAXABLE_CURRENT, "
      "HOMESTEADPERCENT_CURRENT, HOMESTEAD_CURRENT) values (21, '55-000-2', 'W20', '010', '401', 100000, 100, 100000)");
  Commit("insert into TAXBILLDETAILS (TAXBILLID, PARCELNBR, TAXPERIOD, TAXID) values (21, '55-000-2', 'W20', 201)");
  int twin = 0;
  {
    TProcedureWork work(Store());
    // Differs from the first denial in the parcel and in "C" for the county where that one has "S"
    // for the state.
    twin = Store().WgTbilldenialNewExec("55-000-2", EncodeDate(2022, 6, 10), "D22", "D", "C", "N", "Y", "N", "", "N", 0,
                                        "", 0, "", "N", "/W20=0/", Money("18.00"), "N");
    work.Apply();
  }
  // The fixture has no parcel rows to take the unit from.
  Commit("update TAXBILLS_DENIALS set TAXUNIT = '010', PROPERTYCLASS = '401'");
  return twin;
}

int ReceiptReportTest::KeyList(const std::vector<int>& receiptIDs) {
  // Static, so each list of the test process gets its own ID, the first being 901. An empty vector
  // gives an ID without rows.
  static int next = 900;
  const int list = ++next;
  for (int id : receiptIDs)
    Commit("insert into SY_TEMP_DATA (TEMPDATAID, KEYVALUE) values (" + std::to_string(list) + ", '" +
           std::to_string(id) + "')");
  return list;
}

std::vector<std::string> ReceiptReportTest::Rows(const std::string& sql) {
  // The query has a transaction of its own, so it sees only what the tests have committed.
  db::Transaction transaction(Db());
  db::Statement query(Db(), sql, &transaction);
  std::vector<std::string> rows;
  for (query.Execute(); !query.Eof(); query.Next()) {
    std::string row;
    for (size_t i = 0; i < query.FieldCount(); ++i)
      row += (i ? "|" : "") + query.Fields(static_cast<int>(i)).AsString();
    rows.push_back(row);
  }
  query.Close();
  transaction.Commit();
  return rows;
}

// Answers the printed number, such as E0001041, or an empty text when the ID has no receipt.
std::string ReceiptReportTest::Receipt(int receiptID) {
  return Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + std::to_string(receiptID))
      .value_or("");
}
