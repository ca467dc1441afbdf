// The report assignment page over a program folder of its own: the three
// tasks' template rule, moving and dropping templates, the place kept across
// a rebuild, and the copy of one user's set-up over another's.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <cstdlib>

#include "admin/rules/report_setup_copy.h"
#include "admin/rules/report_template_rules.h"
#include "admin/screens/report_preferences_frame.h"
#include "admin/screens/report_preferences_panel.h"
#include "foundation/services/options/option_files.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/preference_controls_fakes.h"
#include "support/reportframework/rules/template_fixture.h"
#include "ui/report/printer_device.h"

namespace {

// Builds a template whose label RTMDMNAME carries the binding that the task rule judges. Both
// arguments go between single quotes unescaped, so neither may contain a quote.
std::string BoundTemplate(const std::string& caption, const std::string& binding) {
  return "object R: Report\n  ArchiveFileName = '" + caption +
         "'\n  Tag = 0\n  object Binding: Label\n"
         "    UserName = 'RTMDMNAME'\n    Caption = '" +
         binding + "'\n  end\nend\n";
}

// Walks the tree at every depth and returns the first item with this text, or null if there is
// none. A misspelt caption therefore does not fail here but leaves the caller without the
// selection it wanted.
QTreeWidgetItem* ItemNamed(QTreeWidget* tree, const char* text) {
  for (QTreeWidgetItemIterator it(tree); *it; ++it)
    if ((*it)->text(0) == text) return *it;
  return nullptr;
}

// Top-level captions in display order, which for the assigned list is the order of the templates.
std::vector<std::string> Texts(const QTreeWidget* tree) {
  std::vector<std::string> texts;
  for (int i = 0; i < tree->topLevelItemCount(); ++i) texts.push_back(tree->topLevelItem(i)->text(0).toStdString());
  return texts;
}

// Fixture for the assignment page: a folder of templates, two task types described in the options,
// and a user's options held in memory. XDG_DATA_HOME is redirected for each test and put back
// afterwards.
class ReportPreferencesPanelTest : public TemplateFilesTest {
 protected:
  void SetUp() override {
    TemplateFilesTest::SetUp();
    // Copied before setenv can invalidate the pointer; nullopt records that the variable was not
    // set at all.
    const char* previous = std::getenv("XDG_DATA_HOME");
    FDataHome = previous ? std::optional<std::string>(previous) : std::nullopt;
    setenv("XDG_DATA_HOME", (Root() + "data").c_str(), 1);
    // These four options are parallel lists split at '&', with '+' standing for a space. Position
    // 0 is "Forms and Reports" (one template per task, printer choice shown), position 1 is
    // "Reports Tab" (several templates, no printer choice). An entry added to one list needs its
    // partner in the others.
    SetOption("ReportPreferences", "TaskListTypeItems", "Forms+and+Reports&Reports+Tab");
    SetOption("ReportPreferences", "TaskListTypeKeyVals", "FormandReports&ReportsTab");
    SetOption("ReportPreferences", "TaskListTypeAllowMoreThanOne", "N&Y");
    SetOption("ReportPreferences", "TaskListTypeShowToPrinter", "Y&N");
    // Each key value above names the section that lists the type's tasks, and the text before '&'
    // is the task's caption. The tests choose by position: type 1 with task 2 is "Lists Tab",
    // which is also the section its assignments are saved under.
    SetOption("FormandReports", "Task01", "Print+Receipts&receipts");
    SetOption("FormandReports", "Task02", "Tax+Bills&taxbills");
    SetOption("ReportsTab", "Task01", "Bills+Tab&bills");
    SetOption("ReportsTab", "Task02", "Receipts+Tab&rcpttab");
    SetOption("ReportsTab", "Task03", "Lists+Tab&lists");
    // Two templates in the same folder, of which only ParcelBill has a binding that "Tax Bills"
    // accepts.
    Write("REPORTS/standard/taxbills/ParcelBill.rtm", BoundTemplate("Parcel Tax Bill", "QV_RPT_PRCLTBILL_EXEC&X"));
    Write("REPORTS/standard/taxbills/TaxSum.rtm", BoundTemplate("Tax Summary", "JX_RPT_TAXSUM_EXEC&X"));
    // The bindings A, B and C mean nothing to the rule, as these templates are assigned to a task
    // it does not restrict.
    Write("REPORTS/standard/lists/First.rtm", BoundTemplate("First List", "A"));
    Write("REPORTS/standard/lists/Second.rtm", BoundTemplate("Second List", "B"));
    Write("REPORTS/standard/lists/Third.rtm", BoundTemplate("Third List", "C"));
  }
  void TearDown() override {
    Panel.reset();
    if (FDataHome)
      setenv("XDG_DATA_HOME", FDataHome->c_str(), 1);
    else
      unsetenv("XDG_DATA_HOME");
    TemplateFilesTest::TearDown();
  }

  // The new panel is built while the old one still exists, and the assignment then destroys the
  // old one. Both work on the same User, so a new panel sees what an earlier one applied.
  TVNSReportPreferencesPanelForm& NewPanel() {
    Panel = std::make_unique<TVNSReportPreferencesPanelForm>(
        std::make_unique<TQORReportPreferences>(*AppOptionsFile, User));
    return *Panel;
  }
  TQORReportPreferencesFrame& Frame() { return *Panel->frameReportPref; }
  // Setting the index from code opens and closes no list, so the close-up handler that reacts to a
  // user's choice is called by hand. The same holds for ChooseTask.
  void ChooseType(int index) {
    Frame().cbPrimaryTaskType->setCurrentIndex(index);
    Frame().cbPrimaryTaskTypeCloseUp();
  }
  void ChooseTask(int index) {
    Frame().cbPrimaryTask->setCurrentIndex(index);
    Frame().cbPrimaryTaskCloseUp();
  }
  // Runs the action without looking at the button, so a test that cares whether the template is
  // allowed asks CanAssign first.
  void Assign(const char* caption) {
    Frame().tvAvailableReports->setCurrentItem(ItemNamed(Frame().tvAvailableReports, caption));
    Frame().actAddExecute();
  }
  // Selects the template to get the answer and leaves it selected.
  bool CanAssign(const char* caption) {
    Frame().tvAvailableReports->setCurrentItem(ItemNamed(Frame().tvAvailableReports, caption));
    return Frame().btnAdd->isEnabled();
  }

  // Stands for the user's stored options; its Updates counter lets a test see how often a save was
  // completed.
  TMemoryOptions User;
  std::unique_ptr<TVNSReportPreferencesPanelForm> Panel;

 private:
  // Empty when XDG_DATA_HOME was not set before the test, in which case TearDown unsets it again.
  std::optional<std::string> FDataHome;
};

TEST(ReportTemplateRulesTest, ThreeTasksTakeOnlyTheTemplatesOfTheirForm) {
  const struct {
    const char* task;
    const char* binding;
    // The answer reached before the task's own rule is asked; valid is what must come out after
    // it.
    bool before;
    bool valid;
  } cases[] = {
      {"Tax Bills", "QV_RPT_PRCLTBILL_EXEC&PARCEL", false, true},
      {"Tax Bills", "qv_rpt_taxbill_exec", true, true},
      {"Tax Bills", "JX_RPT_TAXSUM_EXEC", true, false},
      {"Print Denial Receipts", "JX_RPT_DENIALCOLLECTIONRCPT_EXEC", true, true},
      {"Print Denial Receipts", "QV_RPT_TAXBILL_EXEC", true, false},
      {"Manage Delinquent Bills", "WG_RPT_RECORDING", true, true},
      {"Manage Delinquent Bills", "", true, false},
      {"Print Receipts", "ANYTHING", true, true},
      {"Print Receipts", "ANYTHING", false, false},
  };
  // The first row shows the rule turning a refusal into acceptance, the third the reverse, and the
  // second that case does not matter. "Print Receipts" has no rule of its own, so its two rows
  // return the earlier answer unchanged.
  for (const auto& c : cases)
    EXPECT_EQ(BindingFitsTask(c.task, c.binding, c.before), c.valid) << c.task << " / " << c.binding;
  bool valid = true;
  CheckTemplateForTask("Tax Bills", "  ", valid);
  EXPECT_TRUE(valid) << "a blank file keeps the framework's answer";
}

TEST_F(ReportPreferencesPanelTest, ATaxBillsTemplateMustPrintTheBill) {
  // The empty printer list is in force just while the panel is built. It is withdrawn right after,
  // so it cannot reach other tests.
  report::SetInstalledPrinterNamesSource([] { return QStringList(); });  // a desk without a printer
  NewPanel();
  report::SetInstalledPrinterNamesSource({});
  EXPECT_EQ(Frame().cbPrimaryTaskType->currentText(), "Forms and Reports");
  ChooseTask(1);
  EXPECT_EQ(Frame().lblSelReports->text(), "Assigned To Tax Bills");
  // The panel has not been shown, so isVisible would be false for every child. isVisibleTo asks
  // whether the box would appear once the panel does.
  EXPECT_TRUE(Frame().ckbToPrinter->isVisibleTo(Panel.get()));
  EXPECT_TRUE(Frame().lblNoPrinter->isVisibleTo(Panel.get()));
  EXPECT_EQ(Frame().lblNoPrinter->text().toStdString(), "No printer is installed on this computer.");
  EXPECT_FALSE(CanAssign("Tax Summary")) << "bound to JX_RPT_TAXSUM_EXEC";
  EXPECT_TRUE(CanAssign("Parcel Tax Bill")) << "bound to QV_RPT_PRCLTBILL_EXEC";
  Assign("Parcel Tax Bill");
  EXPECT_EQ(Texts(Frame().tvNewReports), std::vector<std::string>{"Parcel Tax Bill"});
  // The second type has N in TaskListTypeShowToPrinter, so both the check box and the printer
  // warning must disappear.
  ChooseType(1);
  EXPECT_FALSE(Frame().ckbToPrinter->isVisibleTo(Panel.get())) << "the reports tab prints no forms";
  EXPECT_FALSE(Frame().lblNoPrinter->isVisibleTo(Panel.get()));
  ChooseType(0);
  SaveScreenshot(Panel.get(), "report_assignment_panel");
}

// Uses "Lists Tab" because its type allows several templates per task; order has no meaning with
// just one.
TEST_F(ReportPreferencesPanelTest, MovesRenumberTheTaskAndADropOnEmptySpaceGoesLast) {
  NewPanel();
  ChooseType(1);
  ChooseTask(2);
  Assign("First List");
  EXPECT_FALSE(Frame().actMoveUp->isEnabled()) << "one template is not moved";
  EXPECT_FALSE(Frame().actMoveDown->isEnabled());
  Assign("Second List");
  Assign("Third List");
  EXPECT_TRUE(Frame().actMoveUp->isEnabled());
  // Item 1 of First, Second, Third is "Second List"; moving it up swaps it with First.
  Frame().tvNewReports->setCurrentItem(Frame().tvNewReports->topLevelItem(1));
  Frame().MoveUp();
  EXPECT_EQ(Texts(Frame().tvNewReports), (std::vector<std::string>{"Second List", "First List", "Third List"}));
  // A null target stands for empty space below the list: Second leaves position 0 and goes to the
  // end, giving First, Third, Second.
  Frame().DropReport(Frame().tvNewReports->topLevelItem(0), nullptr);
  EXPECT_EQ(Texts(Frame().tvNewReports), (std::vector<std::string>{"First List", "Third List", "Second List"}));
  // Dropped on an item, the dragged template takes that item's position: Second goes from 2 to 0
  // and the others move down.
  Frame().DropReport(Frame().tvNewReports->topLevelItem(2), Frame().tvNewReports->topLevelItem(0));
  EXPECT_EQ(Texts(Frame().tvNewReports), (std::vector<std::string>{"Second List", "First List", "Third List"}));
  Panel->ApplyUpdates();
  // The keys count from 1 in display order, and the paths are relative to REPORTS with
  // backslashes.
  EXPECT_EQ(User.ReadString("Lists Tab", "Reports1", ""), "standard\\lists\\Second.rtm");
  EXPECT_EQ(User.ReadString("Lists Tab", "Reports2", ""), "standard\\lists\\First.rtm");
  EXPECT_EQ(User.ReadString("Lists Tab", "Reports3", ""), "standard\\lists\\Third.rtm");
  // Three assignments are written but the options are updated once, for the save as a whole.
  EXPECT_EQ(User.Updates, 1);
}

TEST_F(ReportPreferencesPanelTest, APanelMadeAnewTakesBackTheTypeTaskAndSelections) {
  NewPanel();
  ChooseType(1);
  ChooseTask(2);
  Assign("First List");
  Assign("Second List");
  // The assignments must be stored before the rebuild, because the new panel loads them from User.
  // The place only says what was chosen and selected.
  Panel->ApplyUpdates();
  Frame().tvAvailableReports->setCurrentItem(ItemNamed(Frame().tvAvailableReports, "Third List"));
  Frame().tvNewReports->setCurrentItem(Frame().tvNewReports->topLevelItem(1));
  const TReportPanelPlace place = Panel->SavePlace();
  NewPanel();
  // Checked before RestorePlace, so the later checks cannot pass merely because the new panel
  // happened to open there.
  EXPECT_EQ(Frame().cbPrimaryTask->currentText(), "Print Receipts") << "a new panel opens on the first task";
  Panel->RestorePlace(place);
  EXPECT_EQ(Frame().cbPrimaryTaskType->currentIndex(), 1);
  EXPECT_EQ(Frame().cbPrimaryTask->currentIndex(), 2);
  ASSERT_NE(Frame().tvAvailableReports->currentItem(), nullptr);
  EXPECT_EQ(Frame().tvAvailableReports->currentItem()->text(0), "Third List");
  ASSERT_NE(Frame().tvNewReports->currentItem(), nullptr);
  EXPECT_EQ(Frame().tvNewReports->currentItem()->text(0), "Second List");
}

TEST_F(ReportPreferencesPanelTest, TheCopyReplacesOnlyTheReportSetUp) {
  TMemoryOptions source, target;
  // Source paths come with either slash. Both must find the file, while the copy keeps the text as
  // it was written.
  source.WriteString("TQVTaxBillViewForm", "Reports1", "standard\\lists\\First.rtm");
  source.WriteString("TQVTaxBillViewForm", "Reports2", "standard/lists/Gone.rtm");
  source.WriteString("Tax Bills", "Reports1", "standard/taxbills/ParcelBill.rtm");
  source.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "TRUE&FALSE");
  // The target starts with one assignment that the source replaces, one under a number the source
  // lacks, and two values outside the report set-up that must survive.
  target.WriteString("TQVTaxBillViewForm", "Reports1", "standard/lists/Third.rtm");
  target.WriteString("TQVTaxBillViewForm", "Reports5", "standard/lists/Second.rtm");
  target.WriteString("TQVTaxBillViewForm", "GridLayout", "kept");
  target.WriteString("ReportPreferences", "LastType", "kept too");
  target.WriteString("ReportPreferences", "TaskListTypePrintToPrinter", "FALSE&FALSE");

  const TReportFolders folders{Root() + "REPORTS/", Root() + "custom/"};
  // The map gives a caption to sections named after a form. "Tax Bills" is not in it and appears
  // under its own section name.
  const TReportSetup setup = ListReportSetup(source, {{"TQVTaxBillViewForm", "Tax Bills Screen"}}, folders);
  ASSERT_EQ(setup.Entries.size(), 3u);
  EXPECT_EQ(setup.Entries[0].TaskCaption, "Tax Bills Screen");
  EXPECT_EQ(setup.Entries[0].ReportCaption, "First List");
  EXPECT_EQ(setup.Entries[1].TaskCaption, "Tax Bills Screen");
  EXPECT_FALSE(setup.Entries[1].HasTemplate()) << "the file is gone: the task shows alone";
  EXPECT_EQ(setup.Entries[2].TaskCaption, "Tax Bills");

  // Works from the listed set-up, not from the source options, so an entry listed without a
  // template has nothing to copy.
  CopyReportSetup(setup, target);
  EXPECT_EQ(target.ReadString("TQVTaxBillViewForm", "Reports1", ""), "standard\\lists\\First.rtm");
  EXPECT_FALSE(target.ValueExists("TQVTaxBillViewForm", "Reports2")) << "a missing template is not copied";
  EXPECT_FALSE(target.ValueExists("TQVTaxBillViewForm", "Reports5")) << "the target's own assignment goes";
  EXPECT_EQ(target.ReadString("Tax Bills", "Reports1", ""), "standard/taxbills/ParcelBill.rtm");
  EXPECT_EQ(target.ReadString("ReportPreferences", "TaskListTypePrintToPrinter", ""), "TRUE&FALSE");
  EXPECT_EQ(target.ReadString("TQVTaxBillViewForm", "GridLayout", ""), "kept");
  EXPECT_EQ(target.ReadString("ReportPreferences", "LastType", ""), "kept too");
}

}  // namespace
