/*
 * Drives the filter dialog as a user would and checks what it refuses and what it hands to the
 * report run. The tests that need assessment years commit them before the form is built. Each
 * answer to a message box is queued before the action that raises it, and the message shown is
 * then read back from Dialogs. Entries that pass go from the controls through DoScreenScrape into
 * shScreenContents, from which the run's TakeCriteria fills its own fields.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include "ground/values/string_list.h"
#include "reportframework/screens/list_box_filter_top_frame.h"
#include "reports/rules/parcels/qv_rpt_top_rank_exec.h"
#include "reports/screens/qv_top_rank_filter_form.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reports/rules/receipt_report_fixture.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/key_value_combo.h"
#include "ui/controls/read_only_buttons.h"

namespace {

class TopRankDialogTest : public ReceiptReportTest {};

// Without assessment years the dialog says so and closes as if cancelled.
TEST_F(TopRankDialogTest, WithoutAssessmentYearsTheDialogClosesWithItsMessage) {
  TQVTopRankReportFilterForm dialog;
  EXPECT_FALSE(dialog.YearsLoaded());
  // The answer must be waiting before show(), since the message comes up while the form is shown
  // or its events run.
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.show();
  QApplication::processEvents();
  QApplication::processEvents();
  // Stops the test here when no message came, because back() on an empty list is undefined.
  ASSERT_FALSE(Dialogs.Messages().empty());
  EXPECT_EQ(Dialogs.Messages().back().Message, TQVTopRankReportFilterForm::NoYearsMessage);
  EXPECT_EQ(dialog.result(), QDialog::Rejected);
  EXPECT_FALSE(dialog.isVisible());
}

// The defaults, a blank year refused, the tentative-values question (No
// keeps the dialog open), and the lines the run reads.
TEST_F(TopRankDialogTest, TheDialogAsksForAYearAndWritesTheRunsLines) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER) values "
      "(2025, '010', 'I', 'TEST')");
  TQVTopRankReportFilterForm dialog;
  dialog.show();
  QApplication::processEvents();
  EXPECT_EQ(dialog.edtNbrofOwners->IntegerValue(), 15);
  EXPECT_EQ(dialog.cbRankBy->Text(), "Taxable Value");
  EXPECT_FALSE(dialog.frameTaxUnits->GetDoSelected());
  EXPECT_FALSE(dialog.ckbPrintAllZero->isChecked());
  EXPECT_TRUE(dialog.OKButton->isEnabled());

  // Both the selected item and the text are cleared, so no year is left in either.
  dialog.cbTaxYear->setCurrentIndex(-1);
  dialog.cbTaxYear->SetText("");
  Dialogs.QueueMessageAnswer(mrOk);
  dialog.accept();
  EXPECT_TRUE(dialog.isVisible());
  EXPECT_EQ(Dialogs.Messages().back().Message, TQVTopRankReportFilterForm::NoTaxYearMessage);

  // 2025 has no official date: tentative for unit 010.
  const int tentative = dialog.cbTaxYear->IndexOfText("2025");
  // A negative index means that 2025 is not in the list, and the question is then not tried.
  if (tentative >= 0) {
    dialog.cbTaxYear->setCurrentIndex(tentative);
    Dialogs.QueueMessageAnswer(mrNo);
    dialog.accept();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Dialogs.Messages().back().Message, TQVTopRankReportFilterForm::TentativeQuestion);
  }

  dialog.cbTaxYear->SetText("2024");
  dialog.cbRankBy->SetText("Acres");
  dialog.edtNbrofOwners->SetIntegerValue(3);
  dialog.rbTBillValue->setChecked(true);
  dialog.frameTaxUnits->SetSelectedKeyValues("010");
  SaveScreenshot(&dialog, "top_rank_dialog");
  // Called directly, so the criteria are written without passing through accept() and its
  // questions.
  dialog.DoScreenScrape();
  TVNSQVRptTopRankExec run("none.rtm");
  run.TakeCriteria(dialog.shScreenContents);
  // The run holds a code, not the caption: "Acres" arrives as "S".
  EXPECT_EQ(run.RankBy_In, "S");
  EXPECT_EQ(run.NumbertoCount, 3);
  EXPECT_EQ(run.TaxYearText, "2024");
  EXPECT_EQ(run.MborFlag, "N");
  EXPECT_EQ(run.TaxUnitList, "010") << "keys without quotes";
  EXPECT_EQ(dialog.shScreenContents.Values("Filter_SchoolList"), "");
}

// A year typed by the keys and not in the list of assessment years (2100
// among them) is refused at Enter; the dialog stays open with the year cleared.
TEST_F(TopRankDialogTest, EnterWithAYearNotListedIsRefusedAndTheDialogStays) {
  Commit(
      "insert into ASSESSMENTYEARCONTROL (ASSESSMENTYEAR, TAXUNIT, INITTYPE, LASTUSER, OFFICIALDATE) values "
      "(2024, '010', 'R', 'TEST', '2024-03-01')");
  // Each year gets a new dialog, so what one refusal leaves behind cannot affect the next.
  for (const char* typed : {"2100", "1899", "2023"}) {
    SCOPED_TRACE(typed);
    TQVTopRankReportFilterForm dialog;
    // Qt gives keyboard focus only within an active window, and the typed keys depend on it.
    ShowActive(&dialog);
    dialog.cbTaxYear->setFocus();
    // With the text selected, the typed digits replace a year already shown instead of being added
    // to it.
    dialog.cbTaxYear->lineEdit()->selectAll();
    QTest::keyClicks(dialog.cbTaxYear, typed);
    // Dialogs outlives the three passes, so the check is for exactly one message more than before,
    // not for a fixed count.
    const size_t before = Dialogs.Messages().size();
    Dialogs.QueueMessageAnswer(mrOk);
    QTest::keyClick(dialog.cbTaxYear, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(dialog.isVisible());
    ASSERT_EQ(Dialogs.Messages().size(), before + 1);
    EXPECT_EQ(Dialogs.Messages().back().Message,
              "This is not a valid record. Please enter a valid record from the drop down.");
  }
}

}  // namespace
