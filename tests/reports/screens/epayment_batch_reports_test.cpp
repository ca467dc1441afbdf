#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/values/date_texts.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reports/rules/report_forms_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"

namespace {

// A day of agent ESC01 on 02/10/2025: a counter receipt of bill 1, batch 1
// (12-345-5 and -6) and batch 2 (12-345-7) posted by the Post E-Payments
// rules, each bill tendered what it owes (1,411.95).
class EPaymentBatchReportsTest : public ReportFormsTest {
 protected:
  void SetUp() override {
    ReportFormsTest::SetUp();
    Commit(WorkedExampleBillsSql(5, 3));
    AddParcelsOfTheBills();
    Commit(
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
        "('ESC01', 'First Escrow Co', 4, 1, 'N')");
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    PostFullCash(1, "2025-02-10");
    PostBatch(1, {"12-345-5", "12-345-6"});
    PostBatch(2, {"12-345-7"});
    FPrevious = ReportFilterDialogs().ShowReceiptFilterForm;
    // The receipt reports' dialog as it opens from the tool's lines, closed with OK.
    ReportFilterDialogs().ShowReceiptFilterForm = [](TStringList& criteria, TReceiptReportFilterOptions& options,
                                                     bool&) {
      TQVReceiptFilterForm dialog;
      dialog.ApplyOptions(options, criteria);
      dialog.WriteOutput(criteria);
      return true;
    };
  }
  void TearDown() override {
    ReportFilterDialogs().ShowReceiptFilterForm = FPrevious;
    ProgramPayList().reset();
    ReportFormsTest::TearDown();
  }

  void PostBatch(int32_t batchNbr, const std::vector<const char*>& parcels) {
    {
      TProcedureWork work(Store());
      Store().EpaymentbatchIu(batchNbr, "EPayments", "U", "W24", "ESC01", Currency(), 0, Currency(), Currency(),
                              Currency(), Currency(), "", EncodeDate(2025, 2, 10), "CLERK", 0, 0, 0, "escrow.txt");
      for (const char* parcel : parcels)
        Store().JxTaxpayEpayImport(parcel, "W24", batchNbr, "ESC01", Money("1411.95"), "", "", "", "", "", "Y",
                                   EncodeDate(2025, 2, 10));
      work.Apply();
    }
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "ESC01";
    request.BatchNbr = batchNbr;
    request.PaymentMethodID = 4;
    request.AgentNameAddress = "First Escrow Co";
    NewList(EncodeDate(2025, 2, 10), 3);
    TEscrowPaymentLoader loader;
    ASSERT_TRUE(loader.Load(*List, request));
    TEscrowBatchHeader batch;
    batch.BatchNbr = batchNbr;
    batch.NbrOfParcels = static_cast<int32_t>(parcels.size());
    batch.DateImported = EncodeDate(2025, 2, 10);
    batch.ImportedBy = "CLERK";
    batch.FileNamePath = "escrow.txt";
    PostEscrowBatch(*List, batch, "W24", "ESC01", &loader);
  }

  // The report's pages as the Post E-Payment Reports tool prints it for the
  // batch on `day`: the wizard's lines, that day the accounting date.
  std::vector<std::string> PrintForBatch(const char* relative, int32_t batchNbr, TDateTime day) {
    Store().SetTestDate(day);
    TQVPostEscrowReportToolForm tool;
    tool.SetCriteria({"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=" + std::to_string(batchNbr),
                      "ACCNTDATE=" + DateToString(day), "REGULARPAY=Y"});
    TStringList values;
    EditViewExistingReport(Report(relative), "VIEW", &values, true, false, &tool.Criteria);
    return PdfPages(Capture->Files.back());
  }

 private:
  std::function<bool(TStringList&, TReceiptReportFilterOptions&, bool&)> FPrevious;
};

bool Shows(const std::vector<std::string>& pages, const std::string& text) {
  for (const std::string& page : pages)
    if (page.find(text) != std::string::npos) return true;
  return false;
}

// Each batch's receipts and its collections by levy hold that batch's
// receipts only, printed the day they were posted and ten days later.
TEST_F(EPaymentBatchReportsTest, EachBatchsReportsTotalThatBatchsReceiptsWhateverDayTheyPrint) {
  struct Case {
    int32_t batch;
    std::vector<const char*> parcels, others;
    const char* total;
    std::vector<const char*> notTotals;
  };
  const Case cases[] = {
      {1, {"12-345-5", "12-345-6"}, {"12-345-1", "12-345-7"}, "$2,823.90", {"$4,235.85", "$5,647.80"}},
      {2, {"12-345-7"}, {"12-345-1", "12-345-5", "12-345-6"}, "$1,411.95", {"$2,823.90", "$4,235.85"}}};
  for (TDateTime day : {EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 20)}) {
    for (const Case& c : cases) {
      SCOPED_TRACE("batch " + std::to_string(c.batch) + " printed " + DateToString(day));
      const std::vector<std::string> receipts = PrintForBatch("standard/receipts/EscrowRcpt.rtm", c.batch, day);
      EXPECT_EQ(receipts.size(), c.parcels.size()) << "one form a receipt of the batch";
      for (const char* parcel : c.parcels) EXPECT_TRUE(Shows(receipts, parcel)) << parcel;
      for (const char* parcel : c.others) EXPECT_FALSE(Shows(receipts, parcel)) << parcel;
      const std::vector<std::string> levies = PrintForBatch("standard/receipts/TBillStat.rtm", c.batch, day);
      EXPECT_TRUE(Shows(levies, c.total)) << ::testing::PrintToString(levies);
      for (const char* total : c.notTotals) EXPECT_FALSE(Shows(levies, total)) << total;
    }
  }
}

// From the Reports menu, without a batch, the receipts of the day's
// accounting date: the counter's and both batches'.
TEST_F(EPaymentBatchReportsTest, WithoutABatchTheReceiptsAreThoseOfTheAccountingDate) {
  const TStringList menuLines{"CBTAXPERIOD=W24", "ACCNTDATE=02/10/2025", "REGULARPAY=Y"};
  TStringList values;
  EditViewExistingReport(Report("standard/receipts/EscrowRcpt.rtm"), "VIEW", &values, true, false, &menuLines);
  const std::vector<std::string> receipts = PdfPages(Capture->Files.back());
  EXPECT_EQ(receipts.size(), 4u);
  for (const char* parcel : {"12-345-1", "12-345-5", "12-345-6", "12-345-7"}) EXPECT_TRUE(Shows(receipts, parcel));
}

// The e-payment collections by levy from the Reports menu: the day's
// e-payments of both batches, not the counter's receipt; the void of an
// e-payment gives its money back there, a counter void does not show.
TEST_F(EPaymentBatchReportsTest, FromTheMenuTheCollectionsByLevyTotalTheEPaymentsOnly) {
  const auto print = [this] {
    const TStringList menuLines{"CBTAXPERIOD=W24", "ACCNTDATE=02/10/2025", "REGULARPAY=Y"};
    TStringList values;
    EditViewExistingReport(Report("standard/receipts/TBillStat.rtm"), "VIEW", &values, true, false, &menuLines);
    return PdfPages(Capture->Files.back());
  };
  std::vector<std::string> levies = print();
  EXPECT_TRUE(Shows(levies, "$4,235.85")) << ::testing::PrintToString(levies);
  EXPECT_FALSE(Shows(levies, "$5,647.80")) << "the counter's receipt is no e-payment";

  for (const char* parcel : {"12-345-1", "12-345-7"}) {
    const std::string id =
        Lookup(std::string("select TAXRECEIPTID from QV_JXTAXRECEIPTS where PARCELNBR = '") + parcel + "'").value();
    TProcedureWork work(Store());
    Store().JxReceiptVoidExec(std::stoi(id), "N", EncodeDate(2025, 2, 10), "", "");
    work.Apply();
  }
  levies = print();
  EXPECT_TRUE(Shows(levies, "$2,823.90")) << ::testing::PrintToString(levies);
  EXPECT_FALSE(Shows(levies, "$4,235.85"));
  EXPECT_FALSE(Shows(levies, "$1,411.95")) << "the counter's void is no e-payment";
}

}  // namespace
