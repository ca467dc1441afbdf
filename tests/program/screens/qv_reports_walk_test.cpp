/*
 * Drives one parcel report from the Reports menu to its preview and checks what each window
 * showed. The fixture prepares the options, the database and the user before it shows the main
 * window. The test then registers a handler for each of the three windows, in the order they
 * appear, and only afterwards triggers the menu entry. The handlers copy what they see into
 * locals, which are checked once the run is over. Keys go to whichever widget has the focus, so a
 * window has to be active before it is typed into.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <algorithm>

#include "foundation/services/options/option_files.h"
#include "ground/dbtesting/test_database.h"
#include "platform/report/device.h"
#include "platform/report/page.h"
#include "qv_main_form_fixture.h"
#include "qv_report_printing_scope.h"
#include "reportframework/rules/report_class_registry.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/screens/app_report_selection_form.h"
#include "reportframework/screens/tax_reports_filter_form.h"
#include "support/foundation/services/temp_folder.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/layout/layout_faults.h"
#include "support/reportframework/rules/filters_header_template.h"
#include "support/reportframework/rules/report_test_procedure.h"
#include "support/reportframework/screens/tax_dialog_test_report.h"
#include "ui/report/preview_window.h"

namespace {

QWidget* Focused() {
  return QApplication::focusWidget();
}

void Press(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  // The cast selects the overload for key codes rather than the one for characters.
  QTest::keyClick(Focused(), static_cast<Qt::Key>(key), modifiers);
}

// Tab until the named control has the focus; false when it never comes.
bool TabTo(const char* name) {
  // The bound ends the search when the control is not in the tab order, where Tab would go round
  // for ever. The focus is tested before each press, so a control already focused needs no Tab and
  // one three Tabs away is found at i = 3.
  for (int i = 0; i < 40; ++i) {
    if (Focused() && Focused()->objectName() == name) return true;
    Press(Qt::Key_Tab);
  }
  return false;
}

class QVReportsWalkTest : public QVMainFormTest {
 protected:
  void SetUp() override {
    QVMainFormTest::SetUp();
    UseShippedAppOptions();
    OnTestDatabase([](db::Database& database) { AddReportTestProcedure(database); });
    GivenUser("CLERK", "QV_ADMINS");
    GrantPrivileges();
    Main->resize(1280, 720);
    Main->show();
    ShowActive(Main.get());
  }
  void TearDown() override {
    // The main form is destroyed first, while what the base fixture set up still stands.
    Main.reset();
    QVMainFormTest::TearDown();
  }
};

// Reports > Parcels, the template chosen in the selection dialog, the tax
// reports filter dialog filled and confirmed with the keyboard alone, and
// the preview's header names the chosen parcel range.
TEST_F(QVReportsWalkTest, AClerkRunsAParcelReportThroughTheFilterDialogByKeyboard) {
  TempFolder reports;
  // Points the program's report folder at the temporary one, so the template written below is the
  // one offered.
  AppOptionsFile->WriteString("Paths", "Reports", reports.Path());
  // A parcel report kept by the tax reports' data-module word, its title the filter description.
  WriteTextFile(reports / "standard/parcels/pclstats/ParcelFilters.rtm",
                FiltersHeaderTemplate("Parcel Filter Test", VNSDataModuleWord));
  const TQvReportPrintingForTest printing;
  // Registered under the same word that the template carries, which ties the file to this test
  // class.
  RegisterFrameworkReport(VNSDataModuleWord, [](const std::string& file) -> std::unique_ptr<TQorRTMProductExec> {
    auto report = std::make_unique<TTaxDialogTestReport>(file);
    report->ProcedureName = "TEST_RPT_EXEC";
    return report;
  });
  ASSERT_TRUE(OpenAs("CLERK"));

  QAction* parcels = ReportsEntry("Parcels");
  ASSERT_NE(parcels, nullptr);
  ASSERT_TRUE(parcels->isEnabled());

  std::string chosen;
  OnNextModalOf<TQVReportSelectionForm>([&chosen](TQVReportSelectionForm* selection) {
    // Without an active window no widget has the focus and the keys below would miss the dialog.
    ASSERT_TRUE(QTest::qWaitForWindowActive(selection));
    EXPECT_EQ(Focused(), selection->tvReports) << "the tree takes the keys";
    Press(Qt::Key_Down);  // from the opened folder to its report
    // Read before Alt+O, which accepts the selection and ends the dialog.
    chosen = selection->FullName();
    Press(Qt::Key_O, Qt::AltModifier);
  });
  std::string title;
  OnNextModalOf<TVNSTaxReportsFilterForm>([&title](TVNSTaxReportsFilterForm* dialog) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    title = dialog->windowTitle().toStdString();
    // Every page whole on a 1280 x 720 screen, each kept for review.
    QTabWidget* pages = dialog->FilterPageControl;
    // Counting down leaves the lowest visible page open for the typing that follows.
    for (int page = pages->count() - 1; page >= 0; --page) {
      if (!pages->isTabVisible(page)) continue;
      pages->setCurrentIndex(page);
      // Lets the page just chosen be laid out and painted before it is pictured and measured.
      QApplication::processEvents();
      // The tab text becomes a file name without its mnemonic mark or spaces: "&Tax Roll" would
      // give "Tax_Roll".
      SaveScreenshot(dialog, "qv_report_filter_" + pages->tabText(page).remove('&').replace(' ', '_').toStdString());
      std::string listed;
      // Collects the page's faults so that one failure lists them together.
      for (const std::string& fault : LayoutFaults(dialog)) listed += "\n  " + fault;
      EXPECT_TRUE(listed.empty()) << pages->tabText(page).toStdString() << ":" << listed;
    }
    ASSERT_TRUE(TabTo("edtBeginParcelNbr"));
    QTest::keyClicks(Focused(), "1234567");
    ASSERT_TRUE(TabTo("edtEndParcelNbr"));
    QTest::keyClicks(Focused(), "1239999");
    Press(Qt::Key_Return);  // OK is the default button
  });
  std::vector<std::string> texts;
  int pages = 0;
  OnNextModalOf<report::PreviewWindow>([&](report::PreviewWindow* preview) {
    SaveScreenshot(preview, "qv_parcel_filter_preview");
    pages = static_cast<int>(preview->pages().size());
    // With no pages there is no page 0 to read; texts then stays empty and the size check below
    // stops the test.
    if (pages > 0)
      for (const report::DrawItem& item : preview->pages().page(0).items) texts.push_back(item.text);
    preview->reject();
  });
  parcels->trigger();
  ProcessEvents();
  // Undone before the checks, because a failing ASSERT returns at once and would leave the
  // registration to later tests.
  UnregisterFrameworkReport(VNSDataModuleWord);

  EXPECT_FALSE(DropPendingModals()) << "every dialog of the walk showed";
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(HandledErrors.empty()) << HandledErrors.front();
  // The folders parcels/pclstats appear capitalised, and the report goes by its template's title,
  // not by its file name ParcelFilters.
  EXPECT_EQ(chosen, "Parcels\\Pclstats\\Parcel Filter Test");
  EXPECT_EQ(title, "Report Filter");
  EXPECT_EQ(pages, 1);
  // The header's first line is the range typed; the procedure's parcels follow the header.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(texts[0], "Parcel Range:");
  // Digits typed without separators come back grouped three, three and one: 1234567 as 123-456-7.
  EXPECT_EQ(texts[1], "123-456-7 to 123-999-9");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "P000001"), texts.end());
}

}  // namespace
