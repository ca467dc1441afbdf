/*
 * Checks how report templates on disk become entries of the report dialog, and what a clicked
 * entry hands to the printing side. Each test points the program's file name into a folder of its
 * own, writes small templates below its REPORTS folder and lets LoadReports find them. Captions
 * come from the template text, the order from the dialog, and the entries can be used once a
 * FormPrints is there to run them.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>

#include "cashiering/screens/escrow_post_report_tool_form.h"
#include "foundation/services/files/program_info.h"
#include "framework/screens/list_box_frame.h"
#include "reportframework/rules/form_prints.h"
#include "reportframework/rules/report_files.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/recording_form_prints.h"

namespace {

// A program folder of its own whose REPORTS folder holds the templates a test writes.
class EPaymentReportsTest : public ::testing::Test {
 protected:
  // The report folder is derived from the program's file name, which is global, so the old name is
  // kept for TearDown. The folder is cleared first, because an aborted earlier run may have left
  // templates in it.
  void SetUp() override {
    FPreviousProgram = ProgramFileName();
    // One folder per test: ctest runs them side by side.
    Folder = std::filesystem::path(::testing::TempDir()) /
             ("epayment_reports_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
    // No file named QV is created; the name alone is enough to place REPORTS beside it.
    SetProgramFileName((Folder / "QV").string());
  }
  // The old name goes back before the folder is deleted, so the global never points into a folder
  // that is gone.
  void TearDown() override {
    SetProgramFileName(FPreviousProgram);
    std::filesystem::remove_all(Folder);
  }
  // A template below the report folder; an empty caption writes no ArchiveFileName.
  void Install(const std::string& relative, const std::string& archiveLine) {
    const std::filesystem::path path = Folder / "REPORTS" / relative;
    std::filesystem::create_directories(path.parent_path());
    // Binary mode keeps the written \r\n as it is; text mode would turn it into \r\r\n on Windows.
    std::ofstream file(path, std::ios::binary);
    file << "object Report1: Report\r\n";
    if (!archiveLine.empty()) file << "  ArchiveFileName = " << archiveLine << "\r\n";
    file << "  Tag = 0\r\nend\r\n";
  }
  // Reads the captions in row order, so comparing the result checks the order as well as the
  // content.
  std::vector<std::string> Entries(const TQVPostEscrowReportToolForm& form) {
    std::vector<std::string> entries;
    for (int i = 0; i < form.frameReports->lbItems->count(); ++i)
      entries.push_back(form.frameReports->lbItems->item(i)->text().toStdString());
    return entries;
  }

  std::filesystem::path Folder;

 private:
  std::string FPreviousProgram;
};

TEST_F(EPaymentReportsTest, TheReportFolderIsBesideTheProgramAndCaptionsComeFromTheTemplates) {
  EXPECT_EQ(GetReportFilesPath(), (Folder / "REPORTS").string() + "/");
  struct Case {
    std::string archiveLine;
    std::string caption;
  };
  // A doubled quote stands for one and #13 for a carriage return, with the quoted pieces around it
  // joined: 'Agent''s Batch'#13'x' gives Agent's Batch, \r, x. An empty caption and a missing line
  // both fall back to the template's file name.
  for (const Case& c : std::vector<Case>{{"'Escrow Receipts'", "Escrow Receipts"},
                                         {"'Agent''s Batch'#13'x'", "Agent's Batch\rx"},
                                         {"''", "TBillStat.rtm"},
                                         {"", "TBillStat.rtm"}}) {
    // The same path in each round, so every case overwrites the template of the one before.
    Install("standard/receipts/TBillStat.rtm", c.archiveLine);
    EXPECT_EQ(GetReportCaption((Folder / "REPORTS/standard/receipts/TBillStat.rtm").string()), c.caption)
        << c.archiveLine;
  }
}

TEST_F(EPaymentReportsTest, OnlyTheInstalledTemplatesAreListedInTheirOrder) {
  {
    TQVPostEscrowReportToolForm form;
    form.LoadReports();
    EXPECT_TRUE(Entries(form).empty()) << "none installed";
  }
  Install("standard/collect/TaxPayF.rtm", "'Tax Payments'");
  {
    TQVPostEscrowReportToolForm form;
    form.LoadReports();
    EXPECT_EQ(Entries(form), std::vector<std::string>{"Tax Payments"});
    // Reports runs parallel to the rows of the list: index 0 holds the path behind the first
    // entry.
    EXPECT_EQ(form.Reports[0].TemplatePath, (Folder / "REPORTS/standard/collect/TaxPayF.rtm").string());
  }
  // Installed in another order than the one expected below, so the listing can follow neither the
  // time of writing nor the caption: "Bill Statements" comes last. Other.rtm lies in the same
  // folder as two listed templates and still stays out.
  Install("standard/receipts/TBillStat.rtm", "'Bill Statements'");
  Install("standard/collect/PostPayA.rtm", "'Posted Payments'");
  Install("standard/receipts/EscrowRcpt.rtm", "'Escrow Receipts'");
  Install("standard/collect/Other.rtm", "'Not an e-payment report'");
  TQVPostEscrowReportToolForm form;
  form.LoadReports();
  EXPECT_EQ(Entries(form),
            (std::vector<std::string>{"Escrow Receipts", "Posted Payments", "Tax Payments", "Bill Statements"}));
}

TEST_F(EPaymentReportsTest, WithoutPrintsTheEntriesAreDisabledAndSaySo) {
  // The precondition of the whole test: a FormPrints left registered by another test would enable
  // the entries.
  ASSERT_EQ(FormPrints(), nullptr);
  Install("standard/collect/TaxPayF.rtm", "'Tax Payments'");
  TQVPostEscrowReportToolForm form;
  form.LoadReports();
  const QListWidgetItem* entry = form.frameReports->lbItems->item(0);
  EXPECT_FALSE(entry->flags() & Qt::ItemIsEnabled);
  EXPECT_EQ(entry->toolTip().toStdString(), "Report printing is not available yet.");
  // Has to return quietly although nothing can print; a disabled entry does not stop a direct
  // call.
  form.RunReport(0);  // nothing to run it with
}

TEST_F(EPaymentReportsTest, AClickedEntryRunsItsTemplateWithTheBatchCriteria) {
  // Must exist before LoadReports: with the recorder alive the entries come up enabled and without
  // the tooltip, and runs are noted instead of printed.
  TRecordingFormPrints prints;
  Install("standard/receipts/EscrowRcpt.rtm", "'Escrow Receipts'");
  // A caption holding "=" still runs its own template.
  Install("standard/collect/PostPayA.rtm", "'Payments = Posted'");
  TQVPostEscrowReportToolForm form;
  form.Criteria =
      TStringList{"CBTAXPERIOD=W24", "CBESCROWAGENT=7", "EDTBATCHNUMBER=3", "ACCNTDATE=02/10/2025", "REGULARPAY=Y"};
  form.LoadReports();
  form.resize(360, 220);
  ShowActive(&form);
  QListWidget* list = form.frameReports->lbItems;
  EXPECT_TRUE(list->item(0)->flags() & Qt::ItemIsEnabled);
  EXPECT_TRUE(list->item(0)->toolTip().isEmpty());
  const QPoint second = list->visualItemRect(list->item(1)).center();
  // A mouse move without a button, sent to the viewport because item views take their mouse events
  // there; it puts the pointer over the second entry for the screenshot.
  QMouseEvent move(QEvent::MouseMove, second, list->viewport()->mapToGlobal(second), Qt::NoButton, Qt::NoButton,
                   Qt::NoModifier);
  QApplication::sendEvent(list->viewport(), &move);
  SaveScreenshot(&form, "escrow_post_reports");

  // Emits the signal itself, so the run does not depend on where the click would land. The
  // criteria must arrive complete and in the order they were set.
  emit list->itemClicked(list->item(1));
  ASSERT_EQ(prints.Runs.size(), 1u);
  const TRecordingFormPrints::TRun& run = prints.Runs[0];
  EXPECT_EQ(run.TemplatePath, (Folder / "REPORTS/standard/collect/PostPayA.rtm").string());
  EXPECT_EQ(run.Mode, "VIEW");
  EXPECT_EQ(run.Criteria, (std::vector<std::string>{"CBTAXPERIOD=W24", "CBESCROWAGENT=7", "EDTBATCHNUMBER=3",
                                                    "ACCNTDATE=02/10/2025", "REGULARPAY=Y"}));
  EXPECT_FALSE(run.SkipFilterDialog);
  EXPECT_FALSE(run.PrintDirectly);
}

}  // namespace
