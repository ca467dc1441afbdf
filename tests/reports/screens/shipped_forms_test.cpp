#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "cashiering/rules/epayment_business_rules.h"
#include "cashiering/rules/epayment_error_exec.h"
#include "cashiering/rules/escrow_batch_posting.h"
#include "cashiering/rules/escrow_payment_loader.h"
#include "data/procedures/procedure_results.h"
#include "data/storage/storage.h"
#include "data/storage/work_guards.h"
#include "ground/values/string_list.h"
#include "reportframework/rules/form_print_entries.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reportframework/screens/report_printing.h"
#include "reports/rules/install_tax_reports.h"
#include "reports/screens/qv_receipt_filter_form.h"
#include "support/data/procedures/worked_example.h"
#include "support/reportframework/rules/pdf_print_capture.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reports/rules/report_forms_fixture.h"
#include "taxrules/rules/payments/qv_tax_receipt_payment.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/sysoptions/custom_sys_option.h"
#include "ui/controls/key_value_combo.h"

namespace {

// The shipped templates printed to PDF through the report dispatch as the
// screens print them.
class ShippedFormsTest : public ReportFormsTest {
 protected:
  void TearDown() override {
    ProgramPayList().reset();
    ReportFormsTest::TearDown();
  }

  // The form prints as the screens reach them.
  TFormPrintEntries Entries() {
    return TFormPrintEntries(
        [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
           const TStringList* keyList) {
          EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList);
        },
        User);
  }
  // The receipt forms of the IDs, as the confirmation screen prints them.
  void PrintReceipts(const std::string& ids) { Entries().PrintReceiptFormForIDs(ids, 0); }

  // Agent ESC01's batch 1 of W24 imported: bills 12-345-5 and -6 (made here)
  // tendered 1,411.95 each and 99-999-9 100.00.
  void ImportEscrowBatch() {
    Commit(WorkedExampleBillsSql(5, 2));
    // The parcels of the bills that have none, as the posting load looks them up.
    AddParcelsOfTheBills();
    Commit(
        "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
        "('ESC01', 'First Escrow Co', 4, 1, 'N')");
    TProcedureWork work(Store());
    Store().EpaymentbatchIu(1, "EPayments", "U", "W24", "ESC01", Currency(), 0, Currency(), Currency(), Currency(),
                            Currency(), "", EncodeDate(2025, 2, 10), "CLERK", 0, 0, 0, "escrow.txt");
    for (auto [parcel, tendered] : {std::pair{"12-345-5", "1411.95"}, {"12-345-6", "1411.95"}, {"99-999-9", "100.00"}})
      Store().JxTaxpayEpayImport(parcel, "W24", 1, "ESC01", Money(tendered), "", "", "", "", "", "Y",
                                 EncodeDate(2025, 2, 10));
    work.Apply();
  }
  // The batch loaded into a pay list of 2025-02-10 and posted as the tool posts it.
  void PostEscrowBatchOne() {
    TEscrowLoadRequest request;
    request.TaxPeriod = "W24";
    request.AgentCode = "ESC01";
    request.BatchNbr = 1;
    request.PaymentMethodID = 4;
    request.AgentNameAddress = "First Escrow Co";
    NewList(EncodeDate(2025, 2, 10), 3);
    TCustomSysOption().SetParcelNbrFormat(">99-999-9;1; ");
    TEscrowPaymentLoader loader;
    ASSERT_TRUE(loader.Load(*List, request));
    TEscrowBatchHeader batch;
    batch.BatchNbr = 1;
    batch.NbrOfParcels = 3;
    batch.DateImported = EncodeDate(2025, 2, 10);
    batch.ImportedBy = "CLERK";
    batch.FileNamePath = "escrow.txt";
    PostEscrowBatch(*List, batch, "W24", "ESC01", &loader);
  }
  // The receipt reports dialog as set up by the dispatch, closed with OK on
  // the period typed (none: as it opens); answers the entry it replaces.
  std::function<bool(TStringList&, TReceiptReportFilterOptions&, bool&)> AnswerReceiptDialog(std::string period) {
    auto previous = ReportFilterDialogs().ShowReceiptFilterForm;
    ReportFilterDialogs().ShowReceiptFilterForm = [period](TStringList& criteria, TReceiptReportFilterOptions& options,
                                                           bool&) {
      TQVReceiptFilterForm dialog;
      dialog.ApplyOptions(options, criteria);
      if (!period.empty()) dialog.cbTaxPeriod->SetText(period);
      dialog.WriteOutput(criteria);
      return true;
    };
    return previous;
  }
  // The delinquent bills dialog answered with accounting dates and payment
  // methods, as a clerk fills it; the previous entry is given back.
  std::function<bool(TDeliquentBillsFilterOptions&, TStringList&)> AnswerDelinquentDialog(TDateTime begin,
                                                                                          TDateTime end,
                                                                                          std::string methods) {
    auto previous = ReportFilterDialogs().ShowDeliquentBillsFilterForm;
    ReportFilterDialogs().ShowDeliquentBillsFilterForm = [=](TDeliquentBillsFilterOptions& options, TStringList&) {
      options.Criteria.Clear();
      options.Criteria.BeginAccountingDate = begin;
      options.Criteria.EndAccountingDate = end;
      options.Criteria.PaymentMethodIDs = methods;
      return true;
    };
    return previous;
  }
  // A batch report as the Post E-Payment Reports tool runs it: the tool's
  // lines as the key list; the e-payment dialog answers with what it was given.
  void PrintBatchReport(const std::string& relative) {
    auto previous = ReportFilterDialogs().ShowEPaymentReportsFilterForm;
    ReportFilterDialogs().ShowEPaymentReportsFilterForm = [](TEPaymentFilterOptions& options) {
      options.Values = options.KeyList;
      options.Values.Add("CKBTOPRINTER=TRUE");
      return true;
    };
    TStringList values;
    const TStringList toolLines{"CBTAXPERIOD=W24", "CBESCROWAGENT=ESC01", "EDTBATCHNUMBER=1", "ACCNTDATE=02/10/2025",
                                "REGULARPAY=Y"};
    EditViewExistingReport(Report(relative), "VIEW", &values, true, false, &toolLines);
    ReportFilterDialogs().ShowEPaymentReportsFilterForm = previous;
  }
};

TEST_F(ShippedFormsTest, EachPostedReceiptPrintsItsForm) {
  Commit(WorkedExampleBillsSql(4, 1));
  const int full = PostFullCash();
  const int partial = PostPartialByCheck();
  const int afterReturn = PostAfterReturn();
  const int change = PostWithChange(4);
  struct Case {
    std::function<int()> id;
    const char* name;
    std::vector<const char*> texts;
  } cases[] = {
      {[&] { return full; },
       "receipt_e0001041",
       {"Sample County", "E0001041", "02/10/2025", "12-345-1", "$1,411.95", "Paid in Full"}},
      {[&] { return partial; }, "receipt_e0001042", {"$500.00", "1001", "$926.37", "Partial Payment"}},
      {[&] { return afterReturn; }, "receipt_e0001043", {"$14.13", "$56.48", "$1,482.56"}},
      {[&] { return change; }, "receipt_e0001044", {"$1,413.25", "$1.30"}},
      {[&] { return Void(full); }, "receipt_e0001045", {"($1,411.95)", "Reversing receipt: E0001041", "VOID"}},
  };
  for (const Case& c : cases) {
    PrintReceipts(std::to_string(c.id()));
    ExpectPagesAsReviewed(c.name, 1);
    const std::string text = PdfPages(Capture->Files.back()).at(0);
    for (const char* expected : c.texts)
      EXPECT_NE(text.find(expected), std::string::npos) << c.name << ": " << expected;
  }
  EXPECT_EQ(Capture->Copies, std::vector<int>(5, 1)) << "JX.RECEIPT.NUMBER";

  PrintReceipts(std::to_string(partial) + "," + std::to_string(full));
  const std::vector<std::string> pages = PdfPages(Capture->Files.back());
  ASSERT_EQ(pages.size(), 2u) << "one form a receipt";
  EXPECT_NE(pages[0].find("E0001041"), std::string::npos) << "receipt-number order";
  EXPECT_NE(pages[1].find("E0001042"), std::string::npos);
}

TEST_F(ShippedFormsTest, ThePayListPrintsItsBillsByParcelNumber) {
  NewList(EncodeDate(2025, 2, 20));
  Add(2).SetTotalpayment(Money("500.00"));
  Add(1);
  ProgramPayList() = std::move(List);
  TStringList none;
  EditViewExistingReport(Report("other/PayList2.rtm"), "VIEW", &none, true, false, nullptr);
  ExpectPagesAsReviewed("pay_list", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  EXPECT_LT(text.find("12-345-1"), text.find("12-345-2"));
  EXPECT_NE(text.find("$1,953.90"), std::string::npos) << "the total payment";
}

TEST_F(ShippedFormsTest, TheEPaymentPayListShowsTheAgentTheBatchAndTheTenderedAmounts) {
  Commit(
      "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
      "('ESC01', 'First Escrow Co', 4, 1, 'N')");
  Commit("insert into QV_EPAYMENTBATCH (BATCHNBR, TAXPERIOD, AGENTCODE) values (31, 'W24', 'ESC01')");
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  Add(2);
  List->SetBatchNumber(31);
  ProgramPayList() = std::move(List);
  TStringList tendered{"12-345-1=1,411.95", "12-345-2=1,500.00"};
  EditViewExistingReport(Report("other/PayList.rtm"), "VIEW", &tendered, true, false, nullptr);
  ExpectPagesAsReviewed("epayment_pay_list", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"First Escrow Co", "31", "$1,500.00", "$88.05"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(ShippedFormsTest, ThePostingMessagesPrintWithTheirBatch) {
  InstallReportFormPrints();
  TVNSQVEPayErrorExec errors(Report("other/EPayError.rtm"));
  errors.SaveErrors("W24", "First Escrow Co",
                    {{"12-345-1", "WARNING:Parcel is in import file twice."}, {"12-345-9", "ERROR:Bill not found"}},
                    31);
  errors.ViewReport();
  ExpectPagesAsReviewed("epayment_messages", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"W24", "First Escrow Co", "31", "WARNING:Parcel is in import file twice."})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

TEST_F(ShippedFormsTest, EditRTMOpensThePayListInTheDesignerSavingOnlyWithTheRight) {
  NewList(EncodeDate(2025, 2, 10));
  Add(1);
  ProgramPayList() = std::move(List);
  for (const bool granted : {true, false}) {
    if (granted)
      Commit(
          "update or insert into SY_ATH_GROUPS_RIGHTS (GROUP_CODE, RIGHT_CODE) values ('QV_STAFF', "
          "'QV_Edit_Reports') matching (GROUP_CODE, RIGHT_CODE)");
    GrantRights(granted);
    Ui.Designs = 0;
    TStringList none;
    EditViewExistingReport(Report("other/PayList2.rtm"), "EDIT", &none, false, false, nullptr);
    EXPECT_EQ(Ui.Designs, 1);
    EXPECT_EQ(Ui.DesignSaveAllowed, granted) << "QV_Edit_Reports";
  }
}

// The worked example's five receipts of W24 (E0001044 voided by E0001045),
// from the menu without the dialog: the statistics' grand totals add up to
// the 3,394.51 received.
TEST_F(ShippedFormsTest, TheReceiptStatisticsShowTheLinesAndTheGrandTotalsOfThePeriod) {
  PostFiveReceipts();
  TStringList criteria{"CBTAXPERIOD=W24"};
  EditViewExistingReport(Report("standard/receipts/RcptStats.rtm"), "VIEW", &criteria, true, true, nullptr);
  ExpectPagesAsReviewed("receipt_statistics", 1);
}

// The same receipts over the authority columns: County, Drain, School and
// Township, the fee under its levy's authority.
TEST_F(ShippedFormsTest, TheReceiptsByAuthoritySpreadThePeriodsReceiptsOverTheAuthorities) {
  for (const char* values :
       {"'CNTY', 'County', 1", "'DRAIN', 'Drain', 2", "'SCHOOL', 'School', 3", "'TWP', 'Township', 4"})
    Commit(std::string("insert into TAXAUTHORITIES (AUTHORITYCODE, DESCRIPTION, UISORTORDER) values (") + values + ")");
  PostFiveReceipts();
  TStringList criteria{"CBTAXPERIOD=W24"};
  EditViewExistingReport(Report("standard/receipts/RcptByAuth.rtm"), "VIEW", &criteria, true, true, nullptr);
  ExpectPagesAsReviewed("receipts_by_authority", 1);
}

// The statistics of one unit and period, printed without a dialog after a
// collection: the same grand totals.
TEST_F(ShippedFormsTest, TheReceiptsApplicationReportPrintsTheUnitsStatisticsOfThePeriod) {
  PostFiveReceipts();
  Entries().PrintReceiptAppReport("010", "", "W24", true, 0);
  ExpectPagesAsReviewed("receipts_application", 1);
}

// Agent ESC01's batch 1 of W24: bills 12-345-5 and -6 tendered 1,411.95 each
// and 99-999-9 tendered 100.00, imported; the batch report's dialog answers
// with the batch.
TEST_F(ShippedFormsTest, TheEPaymentBatchListsEveryImportedRowWithItsComments) {
  ImportEscrowBatch();
  PrintBatchReport("standard/collect/TaxPayF.rtm");
  ExpectPagesAsReviewed("epayment_batch", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"$2,923.90", "Bill not found", "First Escrow Co"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// Agent ESC01's mortgage-escrow file pays 12-345-6 short. Loaded and posted,
// the row keeps the line's warning whole and the batch report prints it whole;
// the return file's comment columns hold its first 45 characters.
TEST_F(ShippedFormsTest, TheEPaymentBatchPrintsALoadedLinesWarningWhole) {
  Commit(WorkedExampleBillsSql(5, 2));
  AddParcelsOfTheBills();
  Commit(
      "insert into EPAYMENTAGENTS (AGENTCODE, NAME_LINE1, PAYMENTMETHODID, FILETYPE, REFUNDPERBILL) values "
      "('ESC01', 'First Escrow Co', 4, 1, 'N')");
  const std::string agentFile = ::testing::TempDir() + "escrow_short.txt";
  {
    std::ofstream out(agentFile, std::ios::binary);
    for (auto [parcel, paid] : {std::pair<std::string, std::string>{"12-345-5", "1411.95"},
                                {"12-345-6", "1000.00"},
                                {"99-999-9", "100.00"}}) {
      std::string line(530, ' ');
      line.replace(0, parcel.size(), parcel);
      line.replace(220 - paid.size(), paid.size(), paid);
      out << line << "\r\n";
    }
  }
  ASSERT_EQ(TEPaymentsBusinessRules().ImportFileAsNewBatch(agentFile, "W24", "ESC01", 0), 1);
  std::remove(agentFile.c_str());
  PostEscrowBatchOne();
  const std::string warning = Lookup("select COMMENT_PAYMENT from EPAYMENTS where PARCELNBR = '12-345-6'").value_or("");
  ASSERT_EQ(warning, "Payment Amount is less than the amount due by $411.95.") << "the bill's own shortfall";
  EXPECT_EQ(Lookup("select UNDERAGE from EPAYMENTS where PARCELNBR = '12-345-6'"), "411.95");

  PrintBatchReport("standard/collect/TaxPayF.rtm");
  ExpectPagesAsReviewed("epayment_batch_loaded", 1);
  const std::string page = std::regex_replace(PdfPages(Capture->Files.back()).at(0), std::regex("\\s+"), " ");
  EXPECT_NE(page.find(warning), std::string::npos) << "wrapped or not, the whole warning\n" << page;

  const std::string returnFile = ::testing::TempDir() + "escrow_short_return.txt";
  TEPaymentsBusinessRules().ExportEPayments("W24", "ESC01", returnFile, 1, 0);
  std::ifstream in(returnFile, std::ios::binary);
  std::string line, shortPaid;
  while (std::getline(in, line))
    if (line.compare(0, 25, std::string(17, ' ') + "12-345-6") == 0) shortPaid = line;
  std::remove(returnFile.c_str());
  ASSERT_EQ(shortPaid.size(), 531u) << "530 characters and the carriage return";
  EXPECT_EQ(shortPaid.substr(340, 45), warning.substr(0, 45));
  EXPECT_NE(shortPaid.substr(309, 11).find("411.95"), std::string::npos)
      << "the shortfall: " << shortPaid.substr(309, 11);
  EXPECT_EQ(shortPaid.substr(385, 30), std::string(30, ' ')) << "paid by, line 1, stays where it is";
}

// The same batch posted through the Post E-Payments rules: the two bills
// found, their receipts, the agent and the batch in the header.
TEST_F(ShippedFormsTest, ThePostedEPaymentsListThePaymentsTheBatchPosted) {
  ImportEscrowBatch();
  PostEscrowBatchOne();
  PrintBatchReport("standard/collect/PostPayA.rtm");
  ExpectPagesAsReviewed("posted_epayments", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"Agent Name:", "First Escrow Co", "Batch Number:", "12-345-5", "12-345-6", "$2,823.90"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(text.find("99-999-9"), std::string::npos) << "the bill not found was never posted";
}

// The receipt form from the menu: the receipt dialog on W24 chooses the
// period's five receipts, one form each.
TEST_F(ShippedFormsTest, TheReceiptFormFromTheMenuPrintsThePeriodsReceiptsChosenInTheDialog) {
  PostFiveReceipts();
  auto previous = AnswerReceiptDialog("W24");
  TStringList criteria;
  EditViewExistingReport(Report("standard/receipts/Receipt1.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  const std::vector<std::string> forms = PdfPages(Capture->Files.back());
  ASSERT_EQ(forms.size(), 5u);
  for (size_t i = 0; i < forms.size(); ++i)
    EXPECT_NE(forms[i].find("E000104" + std::to_string(i + 1)), std::string::npos) << forms[i];
}

// The batch's receipts and their statistics through the receipt reports
// dialog preset by the tool's lines: the period, the day's accounting date
// and regular payments.
TEST_F(ShippedFormsTest, TheBatchsReceiptsAndCollectionsByLevyComeThroughThePresetReceiptDialog) {
  ImportEscrowBatch();
  PostEscrowBatchOne();
  auto previous = AnswerReceiptDialog("");
  PrintBatchReport("standard/receipts/EscrowRcpt.rtm");
  const std::vector<std::string> forms = PdfPages(Capture->Files.back());
  ASSERT_EQ(forms.size(), 2u) << "one form a posted payment";
  EXPECT_NE(forms[0].find("12-345-5"), std::string::npos);
  EXPECT_NE(forms[1].find("12-345-6"), std::string::npos);
  KeepFirstPagePicture(Capture->Files.back(), "epayment_receipts");
  PrintBatchReport("standard/receipts/TBillStat.rtm");
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  ExpectPagesAsReviewed("epayment_collections_by_levy", 1);
  EXPECT_NE(PdfPages(Capture->Files.back()).at(0).find("$2,823.90"), std::string::npos);
}

// The deposit slip of a span of accounting dates: the receipts of the span
// but the voided pair, cash receipts first; one day alone; the check method alone.
TEST_F(ShippedFormsTest, TheDepositSlipListsTheSpansReceiptsVoidedLaterOrNotWithTheirMoneyByKind) {
  PostFiveReceipts();
  struct Case {
    const char* name;
    TDateTime begin, end;
    const char* methods;
    std::vector<const char*> present, absent;
  };
  // E0001044 was taken on 02/10 and voided by E0001045 on 02/12.
  const std::vector<Case> cases = {
      {"deposit_slip",
       EncodeDate(2025, 2, 10),
       EncodeDate(2025, 3, 5),
       "",
       {"E0001041", "E0001042", "E0001043", "E0001044", "E0001045", "1001", "1002", "$1,894.51", "$1,500.00",
        "$3,394.51", "02/10/2025 to 03/05/2025"},
       {}},
      {"",
       EncodeDate(2025, 2, 10),
       EncodeDate(2025, 2, 10),
       "",
       {"E0001041", "E0001044", "$2,823.90"},
       {"E0001042", "E0001043", "E0001045"}},
      {"", EncodeDate(2025, 2, 12), EncodeDate(2025, 2, 12), "", {"E0001045", "($1,411.95)"}, {"E0001041", "E0001044"}},
      {"",
       EncodeDate(2025, 2, 10),
       EncodeDate(2025, 3, 5),
       "2",
       {"E0001042", "E0001043", "$1,500.00", "$482.56", "$1,982.56"},
       {"E0001041", "$1,411.95"}},
  };
  for (const Case& c : cases) {
    auto previous = AnswerDelinquentDialog(c.begin, c.end, c.methods);
    TStringList criteria;
    EditViewExistingReport(Report("standard/receipts/DepositSlip.rtm"), "VIEW", &criteria, true, false, nullptr);
    ReportFilterDialogs().ShowDeliquentBillsFilterForm = previous;
    const std::string text = PdfPages(Capture->Files.back()).at(0);
    for (const char* expected : c.present)
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    for (const char* left : c.absent) EXPECT_EQ(text.find(left), std::string::npos) << left << "\n" << text;
    if (*c.name) ExpectPagesAsReviewed(c.name, 1);
  }
}

// One paper check that pays two bills of one pay list is typed on both
// receipts; the slip counts it once. The same number from another payer is
// another check.
TEST_F(ShippedFormsTest, TheDepositSlipCountsACheckOnceHoweverManyBillsItPays) {
  Commit(WorkedExampleBillsSql(5, 2));
  NewList(EncodeDate(2025, 2, 10));
  TQVTaxReceiptPayment& first = Add(5);
  TQVTaxReceiptPayment& second = Add(6);
  first.SetPaymentMethodID(2);
  first.SetCheckNumber("2001");
  List->SetBatchPayReceipt(&second);
  List->CopyPreviousPaymentInfo();  // the payer and the check number
  second.SetPaymentMethodID(2);
  List->CommitPayments();
  PostOne(1, "2025-02-10", [](TQVTaxReceiptPayment& entry) {
    entry.SetPaymentMethodID(2);
    entry.SetCheckNumber("2001");
  });

  auto previous = AnswerDelinquentDialog(EncodeDate(2025, 2, 10), EncodeDate(2025, 2, 10), "");
  TStringList criteria;
  EditViewExistingReport(Report("standard/receipts/DepositSlip.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowDeliquentBillsFilterForm = previous;
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  const size_t caption = text.find("Number of Checks:");
  ASSERT_NE(caption, std::string::npos) << text;
  const size_t count = text.find_first_not_of(" \n", caption + std::string("Number of Checks:").size());
  EXPECT_EQ(text.substr(count, text.find_first_of(" \n", count) - count), "2") << text;
  EXPECT_NE(text.find("$4,235.85"), std::string::npos) << "each receipt's check money stays\n" << text;
}

// One check 2001 pays three owners' bills on one pay list of 02/10, each
// receipt naming its own bill's owner. A day's slip counts the check once
// while any of its money is in that day's deposit; a day that only gives
// money of it back shows the money going back, and no check.
TEST_F(ShippedFormsTest, TheDepositSlipCountsACheckWhileAnyOfItsMoneyIsInTheDeposit) {
  Commit(WorkedExampleBillsSql(5, 3));
  const struct {
    const char* what;
    std::vector<int> voided;  // of the list's receipts, in posting order
    int voidDay, slipDay;     // of February 2025
    const char *checks, *deposit, *count, *receipts;
  } cases[] = {
      {"no void", {}, 0, 10, "$4,235.85", "$4,235.85", "1", "3"},
      {"the first receipt voided the same day", {0}, 10, 10, "$2,823.90", "$2,823.90", "1", "4"},
      {"another receipt voided the same day", {1}, 10, 10, "$2,823.90", "$2,823.90", "1", "4"},
      {"every receipt voided the same day", {0, 1, 2}, 10, 10, "$0.00", "$0.00", "0", "6"},
      {"voided the next day: the payment's day", {1}, 11, 10, "$4,235.85", "$4,235.85", "1", "3"},
      {"voided the next day: the void's day", {1}, 11, 11, "($1,411.95)", "($1,411.95)", "0", "1"},
      {"two voided the next day: the void's day", {0, 2}, 11, 11, "($2,823.90)", "($2,823.90)", "0", "2"},
      {"both days on one slip", {1}, 11, 0, "$2,823.90", "$2,823.90", "1", "4"},
  };
  // The figure printed after a caption of the slip's totals.
  const auto figure = [](const std::string& text, const std::string& caption) {
    const size_t at = text.find(caption);
    if (at == std::string::npos) return std::string("no \"" + caption + "\"");
    const size_t begin = text.find_first_not_of(" \n", at + caption.size());
    return text.substr(begin, text.find_first_of(" \n", begin) - begin);
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* table : {"QV_TAXRECEIPTDETAILS", "TAXRECEIPTCHECKS", "TAXRECEIPTINFO", "QV_JXTAXRECEIPTS"})
      Commit(std::string("delete from ") + table);
    Commit("update TAXBILLDETAILS set PAID_CURRENT = 0, PAID_SETTLEMENT = 0");
    Store().ClearModels();
    NewList(EncodeDate(2025, 2, 10));
    for (int bill : {5, 6, 7}) {
      TQVTaxReceiptPayment& entry = Add(bill);
      entry.SetPayerNameAddress("OWNER " + std::to_string(bill));
      entry.SetPaymentMethodID(2);
      entry.SetCheckNumber("2001");
    }
    List->CommitPayments();
    const std::vector<std::string> ids = Rows("select TAXRECEIPTID from QV_JXTAXRECEIPTS order by TAXRECEIPTID");
    ASSERT_EQ(ids.size(), 3u);
    for (int n : c.voided) {
      TProcedureWork work(Store());
      Store().JxReceiptVoidExec(std::stoi(ids[n]), "N", EncodeDate(2025, 2, c.voidDay), "", "");
      work.Apply();
    }
    const TDateTime begin = EncodeDate(2025, 2, c.slipDay ? c.slipDay : 10);
    auto previous = AnswerDelinquentDialog(begin, c.slipDay ? begin : EncodeDate(2025, 2, 11), "");
    TStringList criteria;
    EditViewExistingReport(Report("standard/receipts/DepositSlip.rtm"), "VIEW", &criteria, true, false, nullptr);
    ReportFilterDialogs().ShowDeliquentBillsFilterForm = previous;
    const std::string text = PdfPages(Capture->Files.back()).at(0);
    EXPECT_EQ(figure(text, "Total Checks:"), c.checks) << text;
    EXPECT_EQ(figure(text, "Deposit:"), c.deposit) << text;
    EXPECT_EQ(figure(text, "Number of Checks:"), c.count) << text;
    EXPECT_EQ(figure(text, "Receipts:"), c.receipts) << text;
  }
}

// The receipt listing of W24 through the receipt dialog: the five receipts by
// period with what paid them, the period's totals and the grand totals.
TEST_F(ShippedFormsTest, TheReceiptListingShowsThePeriodsReceiptsWithTheirMoneyByKindAndThePeriodTotals) {
  PostFiveReceipts();
  auto previous = AnswerReceiptDialog("W24");
  TStringList criteria;
  EditViewExistingReport(Report("standard/receipts/RcptList.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  ExpectPagesAsReviewed("receipt_listing", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"E0001041", "E0001045", "($1,411.95)", "$1,894.51", "$1,500.00", "$3,394.51"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
}

// The listing by tax year through the delinquent bills dialog, 2024 to
// 2024: the same five receipts in accounting date order.
TEST_F(ShippedFormsTest, TheReceiptListingByTaxYearListsTheYearsReceiptsByAccountingDate) {
  PostFiveReceipts();
  auto previous = ReportFilterDialogs().ShowDeliquentBillsFilterForm;
  ReportFilterDialogs().ShowDeliquentBillsFilterForm = [](TDeliquentBillsFilterOptions&, TStringList& criteria) {
    criteria.Clear();
    for (const char* line : {"EDTBEGINTAXYEAR=2024", "EDTENDTAXYEAR=2024", "RECEIPTSTATUS=BOTH", "REGULAR=Y", "BOR=Y",
                             "SPLIT=Y", "OTHER=Y"})
      criteria.Add(line);
    return true;
  };
  TStringList criteria;
  EditViewExistingReport(Report("standard/receipts/RcptListYears.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowDeliquentBillsFilterForm = previous;
  ExpectPagesAsReviewed("receipt_listing_by_year", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  size_t at = 0;
  for (const char* receipt : {"E0001041", "E0001044", "E0001045", "E0001042", "E0001043"}) {
    const size_t found = text.find(receipt);
    ASSERT_NE(found, std::string::npos) << receipt;
    EXPECT_GT(found, at) << receipt << " out of accounting date order";
    at = found;
  }
}

// Receipts within the county's authority for its levy 101: the tax, penalty
// and interest each receipt paid on it, through the receipt dialog's lines.
TEST_F(ShippedFormsTest, TheReceiptsWithinAnAuthorityShowWhatEachReceiptPaidOnTheChosenLevies) {
  PostFiveReceipts();
  Commit("update TAXES set AUTHORITYCODE = 'CNTY', REPORTTITLE = 'County' where TAXID = 101");
  auto previous = ReportFilterDialogs().ShowReceiptFilterForm;
  ReportFilterDialogs().ShowReceiptFilterForm = [](TStringList& criteria, TReceiptReportFilterOptions&, bool&) {
    criteria.Clear();
    for (const char* line : {"CBTAXPERIOD=W24", "CBTAXAUTHORITIES=CNTY", "TaxIDList_In=101"}) criteria.Add(line);
    return true;
  };
  TStringList criteria;
  EditViewExistingReport(Report("standard/receipts/RcptWithinAuth.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  ExpectPagesAsReviewed("receipts_within_authority", 1);
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"CNTY", "$880.13", "$3.87", "$3.76", "$887.76"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

// The denial bill paid in full on the pay list: its receipt printed as the
// confirmation prints it comes out as the denial receipt with the denied
// period and the interest split; the denial listing shows it the same way.
TEST_F(ShippedFormsTest, APaidDenialPrintsItsDenialReceiptAndListsWithItsDeniedPeriodAndInterestSplit) {
  PostFiveReceipts();
  const int receipt = PostDenialInFull();
  PrintReceipts(std::to_string(receipt));
  ExpectPagesAsReviewed("denial_receipt", 1);
  std::string text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"Denial Receipt", "$2,254.50", "W20", "$1,800.00", "$54.00", "$382.50", "$191.25"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;

  auto previous = ReportFilterDialogs().ShowReceiptFilterForm;
  ReportFilterDialogs().ShowReceiptFilterForm = [](TStringList& criteria, TReceiptReportFilterOptions&, bool&) {
    criteria.Clear();
    criteria.Add("CBTAXPERIOD=W24");
    return true;
  };
  TStringList criteria;
  EditViewExistingReport(Report("standard/denials/dnlcoll/DenialRcptList.rtm"), "VIEW", &criteria, true, false,
                         nullptr);
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  ExpectPagesAsReviewed("denial_receipt_listing", 1);
  text = PdfPages(Capture->Files.back()).at(0);
  for (const char* expected : {"55-000-1", "$2,254.50", "W20", "$382.50", "$191.25", "$0.00"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  EXPECT_EQ(text.find("12-345-1"), std::string::npos) << "the listing holds the denial periods only";
}

}  // namespace
