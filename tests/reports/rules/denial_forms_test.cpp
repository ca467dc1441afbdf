/*
 * Runs four shipped denial templates from dialog answers to printed page. SetUp posts the paid
 * denial and its unpaid twin, and a replaced dialog hook then hands the criteria lines to
 * EditViewExistingReport, which leaves its output in Capture. The tests search the text of the
 * first page for the amounts and parcels expected there, and also compare the pages under a
 * reviewed name. The dialog hooks outlive a single test, so whoever replaces one must put the old
 * one back.
 */
#include <gtest/gtest.h>

#include <string>

#include "ground/values/string_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_filter_dialogs.h"
#include "reportframework/rules/report_filter_options.h"
#include "reports/rules/denials/denial_filter_options.h"
#include "support/reports/rules/report_forms_fixture.h"

namespace {

// The shipped denial templates over TAXRULES Ex 10's paid denial and its
// unpaid twin, each run end to end as from the denial dialog.
class DenialFormsTest : public ReportFormsTest {
 protected:
  void SetUp() override {
    ReportFormsTest::SetUp();
    PostDenialInFull();
    AddUnpaidDenialTwin();
    // The "matching" clause makes this work whether or not the option row already exists. The name
    // is set so that printed pages don't depend on what the database held before.
    Commit(
        "update or insert into QV_SYSOPTIONS (OPTIONNAME, OPTIONVALUE) values ('SYS.DEFAULT_COUNTY_NAME', "
        "'Sample County') matching (OPTIONNAME)");
    previous_ = DenialsFilterDialog();
  }
  void TearDown() override {
    DenialsFilterDialog() = previous_;
    ReportFormsTest::TearDown();
  }
  // Runs the template as if the dialog had answered the lines.
  std::string Print(const std::string& relative, std::vector<std::string> lines) {
    // The lines are captured by value because the hook stays installed after Print returns, until
    // the next Print or TearDown replaces it.
    DenialsFilterDialog() = [lines](const TVNSManagePAFilterInputOptions&, TVNSManagePAFilterOutputOptions& output) {
      output.Criteria.Clear();
      for (const std::string& line : lines) output.Criteria.Add(line);
      return true;
    };
    // The criteria go in empty, so whatever the report filters by comes from the dialog hook
    // above.
    TStringList criteria;
    EditViewExistingReport(Report(relative), "VIEW", &criteria, true, false, nullptr);
    // The newest file is read, so a test may print twice and get its own run each time. With no
    // file the result is an empty string, which makes the text checks fail instead of reading past
    // an empty list.
    return Capture->Files.empty() ? std::string() : PdfPages(Capture->Files.back()).at(0);
  }
  static void ExpectHolds(const std::string& text, std::initializer_list<const char*> texts) {
    for (const char* expected : texts) EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
  }

 private:
  TDenialsFilterDialog previous_;
};

TEST_F(DenialFormsTest, TheDenialBillsWithTheirTotals) {
  const std::string text =
      Print("standard/denials/dnlrpts/DenialBills.rtm", {"CBTAXYEAR=2022", "EDTPAYOFFDATE1=09/15/2022"});
  ExpectPagesAsReviewed("denial_bills", 1);
  // The unpaid twin owes 1,800.00 levy + 54.00 penalty + 18.00 fee + 427.50 interest = $2,299.50.
  // The totals cover both bills: 2 x 1,800 = $3,600.00, 2 x 54 = $108.00 and 2 x 18 = $36.00.
  ExpectHolds(text, {"Denial Bills", "55-000-1", "55-000-2", "$2,299.50", "$427.50", "$3,600.00", "$1,800.00",
                     "$108.00", "$54.00", "$36.00", "$18.00", "County", "State of Michigan", "$191.25", "$382.50"});
}

TEST_F(DenialFormsTest, TheSettlementInterestSummaryOfTheUnpaidBill) {
  const std::string text =
      Print("standard/denials/dnlrpts/DenialIntSummary.rtm", {"CBTAXYEAR=2022", "EDTPAYOFFDATE1=09/15/2022"});
  ExpectPagesAsReviewed("denial_interest_summary", 1);
  ExpectHolds(text, {"Denial Settlement Interest Summary", "55-000-2", "$427.50"});
  EXPECT_EQ(text.find("55-000-1"), std::string::npos) << "the paid bill adds no line";
}

TEST_F(DenialFormsTest, Form4142ShowsThePaidBillsInterestAndItsPortions) {
  // This form asks through the receipt dialog, which the fixture doesn't restore, so the test
  // keeps the old hook and puts it back before its checks.
  auto previous = ReportFilterDialogs().ShowReceiptFilterForm;
  ReportFilterDialogs().ShowReceiptFilterForm = [](TStringList& criteria, TReceiptReportFilterOptions&, bool&) {
    criteria.Clear();
    return true;
  };
  TStringList criteria;
  EditViewExistingReport(Report("standard/denials/dnlrpts/Form4142.rtm"), "VIEW", &criteria, true, false, nullptr);
  ReportFilterDialogs().ShowReceiptFilterForm = previous;
  ExpectPagesAsReviewed("denial_form4142", 1);
  ExpectHolds(PdfPages(Capture->Files.back()).at(0), {"Form 4142", "55-000-1", "$382.50", "$191.25", "$0.00"});
}

TEST_F(DenialFormsTest, TheMailingLabelsSkipDuplicateAddresses) {
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, LABELLINE3, LASTEDITDATE, "
      "LASTEDITUSER) values (81, 'ANN', 'ANN OWNER', '12 MAIN ST', 'TOWN MI 49001', current_timestamp, 'T')");
  Commit(
      "insert into QV_CONTACTS (CONTACTID, SORTNAME, LABELLINE1, LABELLINE2, LABELLINE3, LASTEDITDATE, "
      "LASTEDITUSER) values (82, 'BOB', 'BOB OWNER', '12 MAIN ST', 'TOWN MI 49001', current_timestamp, 'T')");
  Commit("update TAXBILLS_DENIALS set OWNERCONTACTID = iif(PARCELNBR = '55-000-1', 81, 82)");
  // Each string supplies both the record id and the parcel number. Its first two characters are
  // reused as the contact id, so the ids here must have two digits.
  for (const char* name : {"81, '55-000-1'", "82, '55-000-2'"})
    Commit(std::string("insert into PARCELCONTACTS (RECORDID, PARCELNBR, CATEGORYCODE, CONTACTID, LASTEDITDATE, "
                       "LASTEDITUSER, ISFROMCATEGORYCODE) values (") +
           name + ", 'OWNER', " + std::string(name, 2) + ", current_timestamp, 'T', '')");
  const std::string text =
      Print("standard/denials/dnlrpts/DenialLabels.rtm", {"CBTAXYEAR=2022", "SKIPDUPS=TRUE", "Category_Always=OWNER"});
  ExpectPagesAsReviewed("denial_labels", 1);
  ExpectHolds(text, {"ANN OWNER", "12 MAIN ST"});
  EXPECT_EQ(text.find("BOB OWNER"), std::string::npos) << "the second label of the address is skipped";

  // Labels print from top to bottom, as the dialog says: the second label
  // goes under the first, not beside it.
  const std::string both =
      Print("standard/denials/dnlrpts/DenialLabels.rtm", {"CBTAXYEAR=2022", "SKIPDUPS=FALSE", "Category_Always=OWNER"});
  const size_t ann = both.find("ANN OWNER"), bob = both.find("BOB OWNER");
  // Both names must be found before the text between them is cut out, since substr throws when its
  // start is npos.
  ASSERT_NE(ann, std::string::npos) << both;
  ASSERT_NE(bob, std::string::npos) << both;
  EXPECT_NE(both.substr(ann, bob - ann).find('\n'), std::string::npos) << "on a line of its own: " << both;
}

}  // namespace
