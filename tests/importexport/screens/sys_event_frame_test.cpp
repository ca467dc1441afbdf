/*
 * Runs the event frame against a test database and checks what it lists, sorts, colours and prints
 * for one run of the log. LogRun writes entries for two runs and returns the first one's process
 * id, which the tests hand to the frame before DisplayData reads the rows. Listed then turns the
 * visible list into plain strings for comparison. The print test needs no log entries: it swaps
 * the installed prints for a recorder and compares the arguments the frame passes on.
 */
#include "importexport/screens/sys_event_frame.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTreeWidget>

#include "foundation/services/eventlog/storage_trx_logger.h"
#include "ground/dbtesting/test_database.h"
#include "reportframework/rules/form_prints.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/schema/tax_schema.h"
#include "ui/controls/key_value_combo.h"
#include "ui/widgets/forms/control_colors.h"

namespace {

class SysEventFrameTest : public db::testing::DatabaseTest {
 protected:
  db::testing::DatabaseTemplate* Template() override { return &TaxSchemaTemplate(); }

  // One run's entries and another run's error.
  std::string LogRun() {
    TStorageTrxLogger logger(Db());
    logger.LogWarningMsg("12-345-001: Parcel not found");
    // The information entry appears in none of the three views' expected lists, so a view that let
    // it through would fail the comparison.
    logger.LogInfoMsg("Start of parse");
    logger.LogErrorMsg("No import data found matching selected options");
    logger.LogCriticalWarningMsg("12-345-002: Class: unknown");
    logger.Commit();
    TStorageTrxLogger other(Db());
    other.LogErrorMsg("another run's error");
    other.Commit();
    return logger.GetProcess();
  }
  // Joins the two columns as "parcel|description" and marks a row whose description is drawn in
  // red. The message "12-345-002: Class: unknown" comes out as "12-345-002| Class: unknown (red)":
  // split at the first colon, with the blank after it kept.
  static std::vector<std::string> Listed(const QTreeWidget* list) {
    std::vector<std::string> rows;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
      const QTreeWidgetItem* item = list->topLevelItem(i);
      rows.push_back(item->text(0).toStdString() + "|" + item->text(1).toStdString() +
                     (item->foreground(1).color() == QColor(Qt::red) ? " (red)" : ""));
    }
    return rows;
  }
};

TEST_F(SysEventFrameTest, ListsTheRunsEntriesByViewWithTheGivenCounts) {
  const std::string process = LogRun();
  TVNSSysEventFrame frame(nullptr, &Db());
  frame.resize(640, 260);
  ShowActive(&frame);
  frame.SetWarnCount(1);
  frame.SetCritWarnCount(1);
  // The log holds one error for this run, so a label showing 7 proves that the number comes from
  // this setter and not from counting rows.
  frame.SetErrorCount(7);
  frame.SetProcessID(process);
  frame.SetTitle("Import File Warnings and Errors found");
  EXPECT_TRUE(frame.Rows().empty()) << "choosing the first view reads nothing";
  frame.DisplayData();
  EXPECT_EQ(frame.lbParseErrors->text(), "7");
  EXPECT_EQ(frame.lbGridDescription->text(), "Import File Warnings and Errors found");

  struct Case {
    int view;
    std::vector<std::string> rows;
  };
  const std::vector<Case> cases = {
      {0,
       {"|No import data found matching selected options (red)", "12-345-001| Parcel not found",
        "12-345-002| Class: unknown (red)"}},
      {1, {"|No import data found matching selected options (red)"}},
      {2, {"12-345-001| Parcel not found", "12-345-002| Class: unknown (red)"}},
  };
  for (const Case& c : cases) {
    frame.cbErrorView->SetItemIndex(c.view);  // re-reads
    EXPECT_EQ(Listed(frame.lvErrors), c.rows) << c.view;
    EXPECT_EQ(frame.lbParseWarnings->text(), "1") << "the counts are the step's, not the list's";
  }
  // The loop ended on view 2 with two rows. Setting the process id puts the view back to the
  // first, yet those two rows stay until DisplayData is called.
  frame.SetProcessID(process);
  EXPECT_EQ(frame.ViewKey(), "A");
  EXPECT_EQ(frame.Rows().size(), 2u) << "selecting the first view again did not read";

  frame.DisplayData();
  frame.lvErrorsColumnClick(1);
  // Sorted by description, " Class: unknown" comes before " Parcel not found" and "No import data
  // found...", because the leading blank sorts ahead of letters.
  EXPECT_EQ(Listed(frame.lvErrors).front(), "12-345-002| Class: unknown (red)");
  SaveScreenshot(&frame, "import_findings_frame");

  // Case-sensitive, by the sort column: capitals before small letters.
  QTreeWidgetItem upper({"b", "Zed"});
  QTreeWidgetItem lower({"B", "abc"});
  // "Zed" against "abc" is negative here because capital Z has the lower character code; a
  // comparison that ignored case would give the opposite sign.
  EXPECT_LT(frame.lvErrorsCompare(upper, lower), 0) << "by the description";
  frame.lvErrorsColumnClick(0);
  EXPECT_GT(frame.lvErrorsCompare(upper, lower), 0) << "by the parcel number";
}

TEST_F(SysEventFrameTest, RowsAlternateTheGivenColoursWhateverTheirSelection) {
  const std::string process = LogRun();
  TVNSSysEventFrame frame(nullptr, &Db());
  TQorSetControlColors colours;
  colours.OddRowColor = QColor(0x11, 0x22, 0x33);
  colours.EvenRowColor = QColor(0x44, 0x55, 0x66);
  frame.SetQorSetControlColors(&colours);
  frame.SetProcessID(process);
  frame.DisplayData();
  // The current row is chosen and the list sorted afterwards, so neither a selection nor a row's
  // old place may decide its colour.
  frame.lvErrors->setCurrentItem(frame.lvErrors->topLevelItem(1));
  frame.lvErrorsColumnClick(1);
  std::vector<std::string> backgrounds;
  for (int row = 0; row < frame.lvErrors->topLevelItemCount(); ++row)
    for (int column = 0; column < 2; ++column)
      backgrounds.push_back(frame.lvErrors->topLevelItem(row)->background(column).color().name().toStdString());
  EXPECT_EQ(backgrounds, (std::vector<std::string>{"#445566", "#445566", "#112233", "#112233", "#445566", "#445566"}))
      << "even rows first, repainted after the new sort";
}

// Prints that keep the event-entry prints asked of them, installed while alive.
class TRecordingEventPrints : public IFormPrints {
 public:
  // SetFormPrints returns the prints it replaces; they are kept and put back by the destructor, so
  // nested recorders have to be destroyed in reverse order.
  TRecordingEventPrints() : FPrevious(SetFormPrints(this)) {}
  ~TRecordingEventPrints() override { SetFormPrints(FPrevious); }
  void PrintReceiptFormForIDs(const std::string&, int) override {}
  void ViewTaxBillSingleRecordReport(const std::string&, const std::string&) override {}
  void PrintParcelFormForParcelNbr(const std::string&) override {}
  void PrintReceiptAppReport(const std::string&, const std::string&, const std::string&, bool, int) override {}
  void EditViewExistingReport(const std::string&, const std::string&, const TStringList&, const TStringList&, bool,
                              bool) override {}
  void PrintSysEventEntries(const std::string& processId, const std::string& title, bool errors, bool critWarnings,
                            bool warnings, bool information) override {
    // The four flags become letters in the fixed order E, C, W, I, so errors with both kinds of
    // warnings read "ECW".
    Prints.push_back(processId + "|" + title + "|" + (errors ? "E" : "") + (critWarnings ? "C" : "") +
                     (warnings ? "W" : "") + (information ? "I" : ""));
  }
  std::vector<std::string> Prints;

 private:
  IFormPrints* FPrevious;
};

// Each view prints its own types of the run's entries under the report's title.
TEST_F(SysEventFrameTest, PrintsTheViewsTypesThroughTheInstalledPrints) {
  TVNSSysEventFrame frame(nullptr, &Db());
  // This has to run before the recorder below is constructed, since from then on prints are
  // installed and the call would succeed.
  EXPECT_THROW(frame.PrintData(), std::exception) << "no prints installed";
  frame.SetProcessID("{RUN}");
  TRecordingEventPrints prints;
  for (const auto& [view, types] : {std::pair{0, "ECW"}, {1, "E"}, {2, "CW"}}) {
    frame.cbErrorView->SetItemIndex(view);
    prints.Prints.clear();
    frame.PrintData();
    EXPECT_EQ(prints.Prints, std::vector<std::string>{std::string("{RUN}|Import Errors and Warnings Report|") + types})
        << view;
  }
}

}  // namespace
