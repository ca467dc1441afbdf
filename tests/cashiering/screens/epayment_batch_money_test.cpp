#include <gtest/gtest.h>
#include <unistd.h>

#include <QHeaderView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTreeWidget>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_batch_store.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "cashiering/screens/escrow_agent_form.h"
#include "cashiering/screens/escrow_batch_frame.h"
#include "cashiering/screens/escrow_post_tool_form.h"
#include "cashiering/screens/pay_list_form.h"
#include "cashiering/screens/pay_list_frame.h"
#include "cashiering/screens/receipt_confirmation.h"
#include "data/storage/storage.h"
#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "framework/screens/list_view.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/taxrules/rules/pay_list_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/receipts/tax_receipt.h"
#include "taxrules/rules/receipts/tax_receipt_business_rules.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/key_value_combo.h"

namespace {

// Bills 1 and 2 of W24 in a pay list shown by the pay list's own frame, paid
// as each kind of list pays them: an agent's batch paid as one amount (3), an
// agent that refunds per bill (4), a PILT list at the counter (2).
class EPaymentBatchMoneyTest : public PayListTest {
 protected:
  void SetUp() override {
    PayListTest::SetUp();
    FPrevious = SetDialogService(&Dialogs);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    // The bills' parcels, which the batch load looks up.
    Commit(
        "insert into PARCELS (PARCELNBR, SECTION, TOWNSHIP, RANGE, PARENTPARCEL, PROPERTYCLASS, PREVIOUSCLASS,"
        " TAXUNIT, VILLAGECODE, SCHOOLDISTRICT, DEBTSCHOOLDISTRICT, BANKCODE, SPLITDATE, SWAMPCODE, PURCHASEDATE,"
        " OWNERSORTNAME, PROPSORTADDR, DESCRIBEDACRES, HOMESTEADDATE, SWAMPEXEMPTION, TRANSFERDATEFORCAPPED,"
        " UNIQUEID, ZONE, APPRAISALDATE, TBILLSORTNAME, MAPCODE, CREATEDATE) select PARCELNBR, '01', '02N', '03W',"
        " '', '201', '201', TAXUNIT, '', '', '', '', '1899-12-30', '', '1899-12-30', OWNERSORTNAME, 'MAIN ST', 2.5,"
        " '1899-12-30', 0, '1899-12-30', TAXBILLID, '', '1899-12-30', '', '', '2000-01-01' from TAXBILLS");
    for (const char* agent : {"'B', 'BATCH BANK', 4, 2, 'N'", "'R', 'REFUND BANK', 4, 2, 'Y'"})
      Commit(std::string("insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, "
                         "REFUNDPERBILL) values (") +
             agent + ")");
  }
  void TearDown() override {
    Frame.reset();
    SetDialogService(FPrevious);
    PayListTest::TearDown();
  }

  // What bills 1 and 2 owe on the day, as "12-345-n,date,amount" lines.
  std::string AgentFileLines() {
    NewList(Day, 1);
    std::string lines;
    for (int bill : {1, 2})
      lines += Parcel(bill) + ",02/10/2025," + Add(bill).GetTotalBasePayPlusPIA().ToString() + "\r\n";
    List.reset();
    return lines;
  }
  // The agent's file of bills 1 and 2 imported as a new batch.
  void ImportAgentFile(const char* agent) {
    // A name of its own: test programs running at once share the folder.
    const std::string file = ::testing::TempDir() + "agent_batch_" + std::to_string(getpid()) + ".csv";
    std::ofstream(file, std::ios::binary) << AgentFileLines();
    TEPaymentsBusinessRules rules;
    Batch.BatchNbr = rules.ImportFileAsNewBatch(file, "W24", agent, 2);
    std::remove(file.c_str());
  }
  // The agent's file imported and loaded as the wizard loads it.
  void LoadAgentBatch(const char* agent, bool refundPerBill) {
    ImportAgentFile(agent);
    Batch.NbrOfParcels = 2;
    Batch.DateImported = Day;
    Batch.ImportedBy = "CLERK";
    NewList(Day, refundPerBill ? 4 : 3);
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = agent;
    request.BatchNbr = Batch.BatchNbr;
    request.PaymentMethodID = 4;
    request.RefundPerBill = refundPerBill;
    request.AgentNameAddress = agent;
    TEscrowPaymentLoader loader;
    ASSERT_TRUE(loader.Load(*List, request));
    ASSERT_EQ(List->GetCount(), 2);
  }
  // A PILT list of bills 1 and 2 whose clerk took what the list owes.
  void LoadPILTList() {
    NewList(Day, 2);
    List->SetPILTPayList(true);
    Add(1);
    Add(2);
    List->SetTotalAmountReceived(List->GetTotalDuePay());
  }
  void ShowInFrame() {
    Frame = std::make_unique<TQVTaxReceiptBatchFrame>();
    Frame->LoadPayments(List.get());
    Frame->resize(900, 400);
    ShowActive(Frame.get());
  }
  // Space on the row, as the clerk ticks or unticks it.
  void ToggleRow(int row) {
    QTreeWidget* rows = Frame->lvTaxBillBatchListView;
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(row));
    QTest::keyClick(rows, Qt::Key_Space);
  }
  // Every receipt's received, adjustment, due, refund and change, "|" between.
  std::vector<std::string> ReceiptMoney() {
    std::vector<std::string> rows;
    const std::string count = Lookup("select count(*) from QV_JXTAXRECEIPTS").value_or("0");
    for (int i = 0; i < std::stoi(count); ++i)
      rows.push_back(Lookup("select AMOUNTRECEIVED || '|' || ADJUSTMENT || '|' || TOTALDUE || '|' || OVERPAYMENT || "
                            "'|' || CHANGERETURNED from QV_JXTAXRECEIPTS order by TAXRECEIPTID rows " +
                            std::to_string(i + 1) + " to " + std::to_string(i + 1))
                         .value_or("-"));
    return rows;
  }
  // Money received that no receipt applies or gives back: received plus
  // absorbed under-payment, less due, refund and change returned.
  std::string Unaccounted(const char* where = "") {
    return Lookup(std::string("select coalesce(sum(AMOUNTRECEIVED + ADJUSTMENT - TOTALDUE - OVERPAYMENT - "
                              "CHANGERETURNED), 0) from QV_JXTAXRECEIPTS ") +
                  where)
        .value_or("-");
  }

  const TDateTime Day = EncodeDate(2025, 2, 10);
  TEscrowBatchHeader Batch;
  std::unique_ptr<TQVTaxReceiptBatchFrame> Frame;
  TScriptedDialogService Dialogs;

 private:
  IDialogService* FPrevious = nullptr;
};

enum class TListKind { AgentBatch, AgentPerBill, PILT };
enum class TSelection { UntickFirst, UntickAll, TickAgain };

struct TMoneyCase {
  const char* name;
  TListKind kind;
  TSelection selection;
};

void PrintTo(const TMoneyCase& c, std::ostream* out) {
  *out << c.name;
}

class EPaymentBatchMoneyCaseTest : public EPaymentBatchMoneyTest, public ::testing::WithParamInterface<TMoneyCase> {};

// The first bill (the one holding a batch's money) is unticked with Space,
// then the second too or the first ticked again; what posts must account for
// every cent received.
TEST_P(EPaymentBatchMoneyCaseTest, EveryCentReceivedIsAppliedOrGivenBack) {
  const TMoneyCase& c = GetParam();
  if (c.kind == TListKind::PILT)
    LoadPILTList();
  else
    LoadAgentBatch(c.kind == TListKind::AgentBatch ? "B" : "R", c.kind == TListKind::AgentPerBill);
  const Currency received = List->GetTotalAmountReceived();
  const Currency firstDue = List->GetPayments(0)->GetTotalBasePayPlusPIA();
  ShowInFrame();

  ToggleRow(0);
  EXPECT_FALSE(List->GetPayments(0)->GetSelected());
  EXPECT_EQ(Frame->lvTaxBillBatchListView->topLevelItem(0)->checkState(0), Qt::Unchecked);
  if (c.selection == TSelection::UntickAll) ToggleRow(1);
  if (c.selection == TSelection::TickAgain) ToggleRow(0);
  if (c.kind != TListKind::AgentPerBill && c.selection == TSelection::UntickFirst) {
    EXPECT_EQ(List->GetTotalAmountReceived(), received) << "the batch's money moves to a bill still paid";
    EXPECT_EQ(List->GetTotalChangeAndRefund(), firstDue) << "what the left-out bill owed is given back";
  }
  if (c.selection == TSelection::TickAgain) {
    EXPECT_EQ(List->GetTotalChangeAndRefund(), Currency());
  }

  if (c.selection == TSelection::UntickAll) {
    Dialogs.QueueMessageAnswer(mrOk);
    Frame->GoToFirstSelectedDetail();
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "Please select one or more tax bills in the pay list before paying bills");
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "0");
    return;
  }
  const int paid = c.selection == TSelection::TickAgain ? 2 : 1;
  if (c.kind == TListKind::PILT)
    List->CommitPayments();
  else
    PostEscrowBatch(*List, Batch, "W24", c.kind == TListKind::AgentBatch ? "B" : "R");
  const std::vector<std::string> receipts = ReceiptMoney();
  ASSERT_EQ(receipts.size(), static_cast<size_t>(paid));
  EXPECT_TRUE(Money(Unaccounted().c_str()).IsZero()) << ::testing::PrintToString(receipts);
  if (c.kind == TListKind::AgentPerBill) {
    EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS where AMOUNTRECEIVED + ADJUSTMENT <> TOTALDUE + "
                     "OVERPAYMENT + CHANGERETURNED"),
              "0")
        << "each bill's receipt balances on its own";
  }
  if (c.kind == TListKind::PILT) return;
  EXPECT_EQ(Lookup("select TOTALAMTRCVD from QV_EPAYMENTBATCH"),
            Lookup("select sum(AMOUNTRECEIVED) from QV_JXTAXRECEIPTS"))
      << "the batch received what its receipts received";
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS e where not exists (select 1 from TAXRECEIPTINFO i where "
                   "i.EPAYMENTRECORDID = e.RECORDID)"),
            std::to_string(2 - paid))
      << "a line left out stays unpaid";
  EXPECT_EQ(Lookup("select count(*) from EPAYMENTS e where not exists (select 1 from TAXRECEIPTINFO i where "
                   "i.EPAYMENTRECORDID = e.RECORDID) and (coalesce(e.AFTERSTATUS, '') <> '' or e.TAXPAID <> 0)"),
            "0")
      << "and its row reads nothing applied";
}

INSTANTIATE_TEST_SUITE_P(
    ListsAndSelections, EPaymentBatchMoneyCaseTest,
    ::testing::Values(TMoneyCase{"BatchFirstLeftOut", TListKind::AgentBatch, TSelection::UntickFirst},
                      TMoneyCase{"BatchAllLeftOut", TListKind::AgentBatch, TSelection::UntickAll},
                      TMoneyCase{"BatchFirstTakenBack", TListKind::AgentBatch, TSelection::TickAgain},
                      TMoneyCase{"PerBillFirstLeftOut", TListKind::AgentPerBill, TSelection::UntickFirst},
                      TMoneyCase{"PerBillAllLeftOut", TListKind::AgentPerBill, TSelection::UntickAll},
                      TMoneyCase{"PerBillFirstTakenBack", TListKind::AgentPerBill, TSelection::TickAgain},
                      TMoneyCase{"PILTFirstLeftOut", TListKind::PILT, TSelection::UntickFirst},
                      TMoneyCase{"PILTAllLeftOut", TListKind::PILT, TSelection::UntickAll},
                      TMoneyCase{"PILTFirstTakenBack", TListKind::PILT, TSelection::TickAgain}),
    [](const ::testing::TestParamInfo<TMoneyCase>& info) { return std::string(info.param.name); });

// E-payment money is one kind, "Other", on every report and on what is
// stored: an agent's receipts keep it as the amount received alone (no
// cash, no checks, no check row) and so does the batch, where it was checks
// and, per bill, half the batch. A void of the first receipt (of the whole
// list when the batch was paid as one amount) leaves each line it applied
// due again under the reversing receipt, in the batch's rows and in every
// format of the return file, which dropped the line (a batch paid as one
// amount came out empty).
TEST_F(EPaymentBatchMoneyTest, AnEPaymentIsOtherMoneyAndItsVoidReadsDueAgainInTheReturnFile) {
  for (const bool perBill : {false, true}) {
    SCOPED_TRACE(perBill ? "refunds per bill" : "paid as one amount");
    const char* agent = perBill ? "R" : "B";
    LoadAgentBatch(agent, perBill);
    PostEscrowBatch(*List, Batch, "W24", agent);
    const std::string batch = std::to_string(Batch.BatchNbr);
    const std::string ofBatch =
        " from QV_JXTAXRECEIPTS r join TAXRECEIPTINFO i on i.TAXRECEIPTID = r.TAXRECEIPTID join EPAYMENTS e on "
        "e.RECORDID = i.EPAYMENTRECORDID where e.BATCHNBR = " +
        batch;
    EXPECT_EQ(
        Lookup("select list(AMOUNTRECEIVED || '/' || TOTALCASH || '/' || TOTALCHECKS, ' ') from (select r.*" + ofBatch +
               " order by r.TAXRECEIPTID)"),
        perBill ? "1411.9500/0.0000/0.0000 1411.9500/0.0000/0.0000" : "2823.9000/0.0000/0.0000 0.0000/0.0000/0.0000");
    EXPECT_EQ(Lookup("select count(*) from TAXRECEIPTCHECKS c where c.TAXRECEIPTID in (select r.TAXRECEIPTID" +
                     ofBatch + ")"),
              "0");
    EXPECT_EQ(Lookup("select TOTALAMTRCVD || '/' || CASHRCVD || '/' || CHECKSRCVD from QV_EPAYMENTBATCH where "
                     "BATCHNBR = " +
                     batch),
              "2823.9000/0.0000/0.0000");
    const std::string receipts = "(select r.TAXRECEIPTID" + ofBatch + ")";
    EXPECT_EQ(Lookup("select sum(TOTALCASH) || '/' || sum(TOTALCHECKS) || '/' || sum(TOTALOTHER) from "
                     "QV_RPT_DEPOSITSLIP_EXEC('n', 'TaxReceiptID in " +
                     receipts + "')"),
              "0.0000/0.0000/2823.9000")
        << "the deposit slip";
    EXPECT_EQ(Lookup("select sum(s.TOTALCASH) || '/' || sum(s.TOTALCHECKS) || '/' || sum(s.TOTALCC) || '/' || "
                     "sum(s.TOTALOTHER) from JX_RPT_RCPT_EXEC(null, null, null, null, null, null, null, null, null, "
                     "null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, "
                     "null, null, null, null, null, null, 'N', 'Y') s where s.TAXRECEIPTID in " +
                     receipts),
              "0.0000/0.0000/0.0000/2823.9000")
        << "the receipt listing";

    const int32_t first = std::stoi(Lookup("select min(r.TAXRECEIPTID)" + ofBatch).value_or("0"));
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(first));
    ASSERT_NE(receipt, nullptr);
    TTaxReceiptBusinessRules rules(receipt);
    rules.VoidReceipt("", "", Day);
    const std::string reversing =
        Lookup("select max(TAXRECEIPTID) from TAXRECEIPTINFO where REVERSESTAXRECEIPTID = " + std::to_string(first))
            .value_or("-");
    const std::string reversingNbr =
        Lookup("select UIRECEIPTNBR from QV_JXTAXRECEIPTS where TAXRECEIPTID = " + reversing).value_or("-");
    // Paid as one amount the whole list is voided; per bill the first alone.
    const std::string reversedRow = "1/1411.9500/0.0000/Payment reversed by receipt ";
    const std::string lines = Lookup(
                                  "select list(AFTERSTATUS || '/' || AFTERDUE || '/' || TAXPAID || '/' || "
                                  "COMMENT_PAYMENT, '|') from (select * from EPAYMENTS where BATCHNBR = " +
                                  batch + " order by RECORDID)")
                                  .value_or("-");
    EXPECT_EQ(lines.substr(0, reversedRow.size() + 8), reversedRow + reversingNbr);
    EXPECT_EQ(lines.find("|" + reversedRow) != std::string::npos, !perBill) << lines;

    TEPaymentsBusinessRules files;
    for (const int format : {0, 1, 2}) {
      SCOPED_TRACE("format " + std::to_string(format));
      const std::string file = ::testing::TempDir() + "return_" + std::to_string(getpid()) + ".txt";
      files.ExportEPayments("W24", agent, file, Batch.BatchNbr, format);
      std::ifstream in(file, std::ios::binary);
      std::vector<std::string> returned;
      for (std::string line; std::getline(in, line);) returned.push_back(line);
      std::remove(file.c_str());
      ASSERT_EQ(returned.size(), 2u) << "every line of the batch, the reversed ones too";
      EXPECT_NE(returned[0].find(reversingNbr), std::string::npos) << returned[0];
      EXPECT_NE(returned[0].find("Payment reversed by receipt " + reversingNbr), std::string::npos);
      if (format == 0) {
        EXPECT_EQ(returned[0].substr(231, 1), "0") << "not paid in full";
        EXPECT_EQ(returned[0].substr(276, 11), "       0.00") << "nothing applied";
        EXPECT_EQ(returned[0].substr(287, 11), "    1411.95") << "due again";
        EXPECT_EQ(returned[0].substr(331, 8), reversingNbr);
        EXPECT_EQ(returned[1].substr(331, 8) == reversingNbr, false);
      }
    }
  }
}

// A void of an e-payment, on a later day, is that day's "Other" money given
// back: never checks on the deposit slip or the receipt listing. Paid as one
// amount, voiding any receipt of the list gives back the whole list and
// leaves each of its lines due again.
TEST_F(EPaymentBatchMoneyTest, AnEPaymentsVoidIsOtherMoneyOnItsOwnDay) {
  for (const bool perBill : {false, true}) {
    SCOPED_TRACE(perBill ? "refunds per bill" : "paid as one amount");
    const char* agent = perBill ? "R" : "B";
    LoadAgentBatch(agent, perBill);
    PostEscrowBatch(*List, Batch, "W24", agent);
    const std::string batch = std::to_string(Batch.BatchNbr);
    const std::string posted =
        "(select i.TAXRECEIPTID from TAXRECEIPTINFO i join EPAYMENTS e on e.RECORDID = i.EPAYMENTRECORDID where "
        "e.BATCHNBR = " +
        batch + ")";
    // Paid as one amount, the list's last receipt (0.00 received) is chosen.
    const int32_t chosen = std::stoi(
        Lookup(std::string(perBill ? "select min" : "select max") + "(TAXRECEIPTID) from " + posted).value_or("0"));
    auto* receipt = dynamic_cast<TTaxReceipt*>(Store().TQvJxtaxreceipts_ByPK(chosen));
    ASSERT_NE(receipt, nullptr);
    TTaxReceiptBusinessRules(receipt).VoidReceipt("", "", Day + 1);
    const std::string voids = "(select TAXRECEIPTID from TAXRECEIPTINFO where REVERSESTAXRECEIPTID in " + posted + ")";
    const std::string voided = perBill ? "-1411.9500" : "-2823.9000";
    EXPECT_EQ(
        Lookup("select count(*) || '/' || max(ACCOUNTINGDATE) from QV_JXTAXRECEIPTS where TAXRECEIPTID in " + voids),
        std::string(perBill ? "1" : "2") + "/2025-02-11");
    EXPECT_EQ(Lookup("select sum(TOTALCASH) || '/' || sum(TOTALCHECKS) || '/' || sum(CHECKCOUNT) || '/' || "
                     "sum(TOTALOTHER) from QV_RPT_DEPOSITSLIP_EXEC('n', 'TaxReceiptID in " +
                     voids + "')"),
              "0.0000/0.0000/0/" + voided)
        << "the deposit slip";
    EXPECT_EQ(Lookup("select sum(s.TOTALCASH) || '/' || sum(s.TOTALCHECKS) || '/' || sum(s.TOTALCC) || '/' || "
                     "sum(s.TOTALOTHER) from JX_RPT_RCPT_EXEC(null, null, null, null, null, null, null, null, null, "
                     "null, null, null, null, null, null, null, null, null, null, null, null, null, null, null, "
                     "null, null, null, null, null, null, 'N', 'Y') s where s.TAXRECEIPTID in " +
                     voids),
              "0.0000/0.0000/0.0000/" + voided)
        << "the receipt listing";
    EXPECT_EQ(Lookup("select count(*) from EPAYMENTS where AFTERSTATUS = '1' and AFTERDUE = 1411.95 and TAXPAID = 0 "
                     "and COMMENT_PAYMENT starting with 'Payment reversed by receipt' and BATCHNBR = " +
                     batch),
              std::string(perBill ? "1" : "2"))
        << "due again";
  }
}

TEST_F(EPaymentBatchMoneyTest, ADeletedBatchsNumberIsNeverGivenAgain) {
  LoadAgentBatch("B", false);
  const int32_t first = Batch.BatchNbr;
  Dialogs.QueueMessageAnswer(mrYes);  // the same file again, on purpose
  LoadAgentBatch("B", false);
  const int32_t second = Batch.BatchNbr;
  EXPECT_GT(second, first);
  DeleteEscrowBatch("W24", "B", second);
  Dialogs.QueueMessageAnswer(mrYes);
  LoadAgentBatch("B", false);
  EXPECT_GT(Batch.BatchNbr, second) << "the deleted batch's number stays its own";
}

// The pay list's "Payment" column lies whole inside the list's viewport.
::testing::AssertionResult PaymentColumnFits(QTreeWidget* rows) {
  const int payment = 4;
  if (rows->headerItem()->text(payment) != QStringLiteral("Payment")) return ::testing::AssertionFailure() << "column";
  const int right = rows->header()->sectionViewportPosition(payment) + rows->columnWidth(payment);
  if (rows->header()->sectionViewportPosition(0) < 0 || right > rows->viewport()->width())
    return ::testing::AssertionFailure() << "the Payment column ends at " << right << " of "
                                         << rows->viewport()->width();
  return ::testing::AssertionSuccess();
}

// At the counter, two bills of a long owner name in the pay list of a screen
// of 1280x720.
TEST_F(EPaymentBatchMoneyTest, TheCountersPayListShowsItsPaymentColumnWholeAt1280x720) {
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  ProgramPayList()->SetMode(1);
  bool already = false;
  for (int bill : {1, 2})
    static_cast<TQVTaxReceiptPayments&>(*ProgramPayList()).AddPayment(Parcel(bill), "W24", already)->OwnerName =
        "THE LONG NAMED FAMILY TRUST OF THE NORTH HALF OF SECTION ONE";
  {
    TQVTaxReceiptBatchForm form;
    form.resize(1280, 720);
    ShowActive(&form);
    QTreeWidget* rows = form.framePayList->lvTaxBillBatchListView;
    ASSERT_EQ(rows->topLevelItemCount(), 2);
    // As after "Rece&ipt Details" closes.
    form.framePayList->UpdateBillSummary();
    EXPECT_TRUE(PaymentColumnFits(rows));
    EXPECT_EQ(form.actPayBills->text().toStdString(), "Pay Bills >>");
    SaveScreenshot(&form, "counter_pay_list_1280x720");
  }
  ProgramPayList()->Clear();
  ProgramPayList().reset();
}

// The wizard posts an agent's batch whole: its pay list has no check box
// and keeps every bill paid whatever key the clerk presses; its captions are
// its own; the pay list fits the wizard at 1280x720.
TEST_F(EPaymentBatchMoneyTest, TheWizardPostsTheBatchWholeUnderItsOwnCaptions) {
  ImportAgentFile("B");
  TQVPostEscrowToolForm form;
  TQORTestCustomComboBox* periods = form.frameAgent->cbTaxPeriod;
  if (periods->findText(QStringLiteral("W24")) < 0) periods->AddItemValuePair("W24", "W24");
  periods->setCurrentIndex(periods->findText(QStringLiteral("W24")));
  form.frameAgent->cbEscrowAgent->SetKeyValue("B");
  form.frameAgent->cbEscrowAgentSelect();
  form.resize(1280, 720);
  ShowActive(&form);
  form.btnNextClick();
  ASSERT_EQ(form.pcWizard->currentIndex(), 1);
  form.pcPayList->setCurrentIndex(0);

  TQVTaxReceiptBatchFrame& payList = *form.framePayList;
  QTreeWidget* rows = payList.lvTaxBillBatchListView;
  ASSERT_EQ(rows->topLevelItemCount(), 2);
  for (int row = 0; row < 2; ++row) {
    EXPECT_FALSE(rows->topLevelItem(row)->data(0, Qt::CheckStateRole).isValid()) << "row " << row;
    rows->setFocus();
    rows->setCurrentItem(rows->topLevelItem(row));
    QTest::keyClick(rows, Qt::Key_Space);
  }
  EXPECT_EQ(payList.PayList()->CountSelected(), 2) << "no bill is left out by hand";
  EXPECT_EQ(payList.btnAdjustThisPay->text().toStdString(), "&View Details");
  EXPECT_TRUE(payList.btnAdjustThisPay->isEnabled());
  EXPECT_EQ(rows->headerItem()->text(3).toStdString(), "Pre Balance");
  EXPECT_TRUE(PaymentColumnFits(rows));
  SaveScreenshot(&form, "epayment_batch_pay_list_1280x720");

  form.PayBills();
  ASSERT_EQ(form.pcWizard->currentIndex(), 2);
  EXPECT_EQ(Lookup("select count(*) from QV_JXTAXRECEIPTS"), "2");
  EXPECT_EQ(form.frameConfirmations->btnPrintDirect->text().toStdString(), "&Print Receipts");
  EXPECT_EQ(form.frameConfirmations->btnPrint->text().toStdString(), "P&rint");
  SaveScreenshot(&form, "epayment_batch_receipts_1280x720");
}

}  // namespace
