#include <gtest/gtest.h>

#include <string>

#include "reportframework/core/form_print_entries.h"
#include "reportframework/core/report_dispatch.h"
#include "reportframework/core/report_filter_dialogs.h"
#include "reports/tax_bill_fixture.h"
#include "reports/taxbills/qv_rpt_tax_bill_exec.h"

namespace {

// The Tax Bills list's "Print" of one bill: the shipped form in preview.
TEST_F(TaxBillReportsTest, TheTaxBillsListPrintsTheSelectedBillOnTheShippedForm) {
  TFormPrintEntries entries(
      [](const std::string& file, const std::string& mode, TStringList& criteria, bool printToPrinter, bool noDialog,
         const TStringList* keyList) { EditViewExistingReport(file, mode, &criteria, printToPrinter, noDialog, keyList); },
      User);
  Store().SetTestDate(EncodeDate(2025, 2, 20));
  entries.ViewTaxBillSingleRecordReport("W24", "12-345-2");
  Store().SetTestDate(0);
  ASSERT_FALSE(Capture->Files.empty());
  const std::string text = PdfPages(Capture->Files.back()).at(0);
  ExpectAmounts(text, {"12-345-2", "$1,411.95", "E0001042", "$500.00", "$926.37", "02/20/2025", "$953.90"});
}

// Ex 2 and 3: the bill's lines, its receipt, the balance and the payoffs at
// two dates; the voided receipt of 12-345-4 leaves its whole levy due.
TEST_F(TaxBillReportsTest, TheTaxBillShowsItsLinesReceiptsBalanceAndPayoffs) {
  const std::vector<std::string> dates{"EDTPAYOFFDATE1=02/20/2025", "EDTPAYOFFDATE2=03/05/2025"};
  std::vector<std::string> lines = dates;
  lines.insert(lines.end(), {"EDTBEGINPARCELNBR=12-345-2", "EDTENDPARCELNBR=12-345-2"});
  const std::string text = Print("TaxBill1.rtm", lines);
  ExpectPagesAsReviewed("tax_bill_12_345_2", 1);
  ExpectAmounts(text, {"$13.53", "$375.50", "$45.00", "$898.76", "$79.16", "$1,411.95", "E0001042", "$500.00",
                       "$926.37", "$953.90", "$972.69"});
  lines = dates;
  lines.insert(lines.end(), {"EDTBEGINPARCELNBR=12-345-4", "EDTENDPARCELNBR=12-345-4"});
  ExpectAmounts(Print("TaxBill1.rtm", lines), {"$1,411.95", "$1,453.90", "$1,482.56"});
}

}  // namespace

namespace {

// The listing's detail/totals answer: "B" attaches the tax balance under
// the bills, "D" prints the bills alone.
class TaxBillListingTest : public TaxBillReportsTest {
 protected:
  std::string PrintAnswering(const std::string& answer) {
    auto previous = ReportFilterDialogs().AskDetailTotalsBoth;
    ReportFilterDialogs().AskDetailTotalsBoth = [answer](const std::string&) { return answer; };
    const std::string text = Print("TBillList.rtm");
    ReportFilterDialogs().AskDetailTotalsBoth = previous;
    return text;
  }
};

TEST_F(TaxBillListingTest, BothListsTheBillsWithTheBalanceAndDetailListsThemAlone) {
  const std::string both = PrintAnswering("B");
  ExpectPagesAsReviewed("tax_bill_listing", 1);
  ExpectAmounts(both, {"12-345-1", "12-345-4", "$5,647.80", "$2,338.32", "Excess of Roll", "$0.03"});
  const std::string detail = PrintAnswering("D");
  ExpectAmounts(detail, {"$5,647.80", "$2,338.32"});
  EXPECT_EQ(detail.find("Excess of Roll"), std::string::npos) << detail;
}

}  // namespace
