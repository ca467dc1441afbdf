/*
 * Checks the windows around a report run: the progress form, the preview and the template editor.
 * The progress form is driven directly through its setters and clicks. The preview and the editor
 * open as modal windows inside ViewReport or DesignReport, so each test registers a handler with
 * OnNextModal beforehand, which inspects the window and closes it. Results leave the handler
 * through captured variables and are checked once the run has returned. The refilter step is
 * shared state that the fixture clears after each test.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

#include "foundation/services/options/option_file_places.h"
#include "platform/report/page.h"
#include "reportframework/rules/qv_rpt_common_exec1.h"
#include "reportframework/rules/report_builder_data_module.h"
#include "reportframework/rules/report_refilter.h"
#include "reportframework/screens/report_progress_form.h"
#include "reportframework/screens/report_run_ui.h"
#include "support/framework/screens/ui_test_support.h"
#include "support/reportframework/rules/report_run_fixture.h"
#include "ui/report/preview_window.h"
#include "ui/report/search_panel.h"
#include "ui/report/template_editor.h"

namespace {

TEST(ReportProgressFormTest, MidRunItShowsTheCounterAndCancelMarksTheRun) {
  TQorReportProgressForm form;
  form.SetNbrofRecords(-1);
  // The form is shown before the record count is known; the real count arrives while it is open
  // and has to replace the earlier state of label and bar.
  form.ShowProgress();
  form.SetNbrofRecords(1002);
  form.SetStepPos(5);
  form.SetDisableCancel(false);
  // The step is an absolute position and not an increment: from a bar near the start it gives "200
  // of 1002" and a bar value of 200.
  form.StepTo(200);
  EXPECT_EQ(form.windowTitle(), "Report Progress");
  EXPECT_EQ(form.DialogHeaderGradientLabel->text(), "Preparing Report...Click Cancel to Abort");
  EXPECT_EQ(form.lblRecord->text(), "Record:");
  EXPECT_EQ(form.lblCount->text(), "200 of 1002");
  EXPECT_EQ(form.ProgressBar->value(), 200);
  EXPECT_FALSE(form.OKButton->isVisible());
  SaveScreenshot(&form, "report_progress_mid_run");

  QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  // Cancel only sets a state for the running report to read. The form does not close itself.
  EXPECT_EQ(form.CancelState(), TReportProgress::Cancelled);
  EXPECT_TRUE(form.isVisible());  // the caller frees it
}

TEST(ReportProgressFormTest, ADisabledCancelDoesNothingAndEscapeIsCancel) {
  TQorReportProgressForm form;
  form.ShowProgress();
  // A count of -2 switches the label to the calculating text. Qt animates a progress bar whose
  // minimum and maximum are both zero, so the range has to stay non-empty while the value rests at
  // 0.
  form.SetNbrofRecords(-2);
  form.SetDisableCancel(true);
  EXPECT_EQ(form.lblRecord->text(), "Calculating number of records...");
  // The bar stands still, never Qt's moving busy bar.
  EXPECT_GT(form.ProgressBar->maximum(), form.ProgressBar->minimum());
  EXPECT_EQ(form.ProgressBar->value(), 0);
  // With Cancel disabled the click must leave the run going. The same form is then enabled again,
  // and Escape has to end in the same state as the button.
  QTest::mouseClick(form.CancelButton, Qt::LeftButton);
  EXPECT_EQ(form.CancelState(), TReportProgress::Running);
  form.SetDisableCancel(false);
  QTest::keyClick(&form, Qt::Key_Escape);
  EXPECT_EQ(form.CancelState(), TReportProgress::Cancelled);
}

// The test report over the test procedure.
class TWindowedTestReport : public TVNSQVRptCommonExec1 {
 public:
  // The parameter list names the placeholders that SetParameters fills by name, so the two must be
  // changed together.
  explicit TWindowedTestReport(const std::string& fileName) : TVNSQVRptCommonExec1(fileName) {
    SetProcedureName("TEST_RPT_EXEC");
    SetParameterList(":Rows_In, :Owner_In");
    SetOrderBy("OwnerName, ParcelNbr");
  }
  // The base class sets its parameters first and the test's own come after. An empty Owner is not
  // set at all, which leaves the procedure without an owner to select by.
  void SetParameters() override {
    TVNSQVRptCommonExec1::SetParameters();
    qrySQL().ParamByName("Rows_In").SetInteger(Rows);
    if (!Owner.empty()) qrySQL().ParamByName("Owner_In").SetString(Owner);
  }
  // Passed as Rows_In; the default of 40 is the number of parcels the preview test expects to
  // find.
  int Rows = 40;
  std::string Owner;
};

// Adds the real windows to the report run fixture, so that ViewReport opens an actual preview.
class ReportWindowsTest : public ReportRunTest {
 protected:
  void SetUp() override {
    ReportRunTest::SetUp();
    InstallReportRunWindows();
  }
  // The refilter step is installed outside any object and would stay for the next test, so it is
  // cleared here. Modal handlers that never got a window are dropped as well.
  void TearDown() override {
    SetReportRefilterStep(nullptr);
    DropPendingModals();
    ReportRunTest::TearDown();
  }
};

TEST_F(ReportWindowsTest, TheTestReportPreviewsAndSearchDataThatFindsNothingKeepsThePages) {
  TWindowedTestReport report(TestTemplate());
  // Stands in for the search dialog: it sets an owner that no row has and returns true, so the
  // report runs again with nothing to find.
  SetReportRefilterStep([](TVNSQVReport& target, TStringList&, bool, bool, const std::string&, const TStringList*) {
    static_cast<TWindowedTestReport&>(target).Owner = "NOBODY";
    return true;
  });
  // Answers the warning that the empty search raises. It is queued now because that message
  // appears inside the modal preview.
  Dialogs.QueueMessageAnswer(mrOk);
  bool previewed = false;
  OnNextModal([&](QWidget* dialog) {
    auto* preview = qobject_cast<report::PreviewWindow*>(dialog);
    ASSERT_NE(preview, nullptr);
    // An ASSERT in the handler leaves only the handler, and a handler that is never called fails
    // nothing. The flag lets the test tell after the run that the preview was really reached.
    previewed = true;
    QAction* searchData = preview->toolBar()->findChild<QAction*>("searchDataAction");
    ASSERT_NE(searchData, nullptr);
    EXPECT_TRUE(searchData->isVisible());
    const size_t pages = preview->pages().size();
    EXPECT_GE(pages, 1u);
    SaveScreenshot(preview, "report_preview_test_report");
    // The empty result must not replace what is on show, so the page count stays as it was before
    // the search.
    preview->searchData();
    EXPECT_EQ(preview->pages().size(), pages);
    preview->close();
  });
  report.ViewReport();
  EXPECT_TRUE(previewed);
  ASSERT_EQ(Dialogs.Messages().size(), 1u);
  EXPECT_EQ(Dialogs.Messages()[0].DialogType, mtWarning);
  // The data module also still holds the rows of the first run: 40 parcels, not the empty result.
  EXPECT_EQ(report.DM().tblParcels().size(), 40u);
}

TEST_F(ReportWindowsTest, WithoutAutoSearchThePreviewOffersNoSearchData) {
  TWindowedTestReport report(TestTemplate());
  report.SetEnableAutoSearch(false);
  // Starts with the value the test does not want, so a preview that never opened fails the check
  // too.
  bool offered = true;
  OnNextModal([&](QWidget* dialog) {
    auto* preview = qobject_cast<report::PreviewWindow*>(dialog);
    ASSERT_NE(preview, nullptr);
    offered = preview->toolBar()->findChild<QAction*>("searchDataAction")->isVisible();
    preview->close();
  });
  report.ViewReport();
  EXPECT_FALSE(offered);
}

// Find Text is offered, by its button and by Ctrl+F, only while text search is on (the default).
TEST_F(ReportWindowsTest, ThePreviewOffersFindTextOnlyWithTextSearch) {
  for (const bool enabled : {true, false}) {
    SCOPED_TRACE(enabled ? "text search on" : "text search off");
    TWindowedTestReport report(TestTemplate());
    report.SetEnableAutoSearch(false);
    if (!enabled) report.DM().SetEnableTextSearch(false);
    // Left empty until the handler fills them, which tells "not offered" from "never looked".
    std::optional<bool> offered, opened;
    OnNextModal([&](QWidget* dialog) {
      auto* preview = qobject_cast<report::PreviewWindow*>(dialog);
      ASSERT_NE(preview, nullptr);
      offered = preview->toolBar()->findChild<QAction*>("findTextAction")->isVisible();
      // A key shortcut is delivered only to the active window, so the preview is activated and
      // waited for before Ctrl+F is sent.
      preview->activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(preview));
      QTest::keyClick(preview, Qt::Key_F, Qt::ControlModifier);
      opened = preview->searchPanel()->isVisible();
      preview->close();
    });
    report.ViewReport();
    ASSERT_TRUE(offered.has_value() && opened.has_value());
    EXPECT_EQ(*offered, enabled);
    EXPECT_EQ(*opened, enabled);
  }
}

// The template's zoom caption, as the designer stores it beside the binding
// caption, read upper-cased and trimmed; any other text opens at page width.
TEST_F(ReportWindowsTest, ThePreviewOpensAtTheZoomTheTemplateStores) {
  struct Case {
    const char* caption;  // nullptr: no zoom caption
    report::PreviewWindow::ZoomMode expected;
  };
  using Mode = report::PreviewWindow::ZoomMode;
  // The cases cover blanks around the caption, lower case, the plain form, a percentage the
  // preview does not take over, and no caption at all.
  const Case cases[] = {{" ZSWHOLEPAGE ", Mode::WholePage},
                        {"zs100percent", Mode::Percent},
                        {"ZSPAGEWIDTH", Mode::PageWidth},
                        {"ZS75PERCENT", Mode::PageWidth},
                        {nullptr, Mode::PageWidth}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.caption ? c.caption : "no caption");
    const std::string path = TestTemplate();
    std::string text;
    {
      // The stream is closed at the end of this block, before the same file is opened again for
      // writing.
      std::ifstream stored(path, std::ios::binary);
      text.assign(std::istreambuf_iterator<char>(stored), std::istreambuf_iterator<char>());
    }
    if (c.caption) {
      // The label goes in right after the first line, the opening line of the report object, so it
      // becomes the first child of the report. The text has to contain a line break for this to be
      // the right place.
      const size_t body = text.find('\n') + 1;
      text.insert(body, std::string("  object ZoomSetting: Label\n    UserName = 'ZOOMSETTING'\n    Caption = '") +
                            c.caption + "'\n  end\n");
    }
    // The stream is a temporary and is closed at the end of the statement, so the template is
    // complete on disk before the report is built from its path.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    TWindowedTestReport report(path);
    report.SetEnableAutoSearch(false);
    std::optional<Mode> opened;
    OnNextModal([&](QWidget* dialog) {
      auto* preview = qobject_cast<report::PreviewWindow*>(dialog);
      ASSERT_NE(preview, nullptr);
      opened = preview->zoomMode();
      preview->close();
    });
    report.ViewReport();
    ASSERT_TRUE(opened.has_value());
    EXPECT_EQ(*opened, c.expected);
  }
}

// The template editor opens centred on the screen the first time; then where the clerk
// left it, with its panes as he sized them, from "RBuilder11.ini" of the
// user's folder.
TEST_F(ReportWindowsTest, TheTemplateEditorKeepsItsWindowAndPanesInTheUsersDesignerFile) {
  TQorReportBuilderDataModule module;
  const std::string settings = DefaultUserFolder() + "RBuilder11.ini";
  // A file left by an earlier run would make this a later opening, so it is removed before the
  // first one.
  std::filesystem::remove(settings);
  module.SetFileName(TestTemplate());
  // What one opening of the editor looked like; it outlives the editor, which is gone when
  // DesignReport returns.
  struct Seen {
    bool maximized = false;
    QList<int> panes;
    QRect frame;
  };
  // Opens the editor once, records it and closes it again. With sizes given it also resizes the
  // window and panes first, and closing then stores them. The result is empty if no editor came
  // up.
  auto open = [&](const QList<int>& resizeTo) {
    std::optional<Seen> seen;
    OnNextModal([&](QWidget* dialog) {
      auto* editor = qobject_cast<report::TemplateEditor*>(dialog);
      ASSERT_NE(editor, nullptr);
      auto* panes = editor->findChild<QSplitter*>("paneSplitter");
      ASSERT_NE(panes, nullptr);
      // The frame is taken before any resizing, so it shows where the editor opened by itself.
      seen = Seen{editor->isMaximized(), panes->sizes(), editor->geometry()};
      if (!resizeTo.isEmpty()) {
        // The window gets its normal state and size first, and the events are processed so that
        // its layout settles. Only then are the panes set; a later resize of the window would
        // share the space out anew.
        editor->showNormal();
        editor->setGeometry(40, 30, 900, 600);
        QApplication::processEvents();
        panes->setSizes(resizeTo);
        // A splitter fits the wanted sizes to the space it has, so 400, 300 and 150 may come out
        // differently. The sizes it really took are what the next opening has to match.
        seen->panes = panes->sizes();
      }
      editor->close();
    });
    module.DesignReport();
    return seen;
  };
  const std::optional<Seen> first = open({400, 300, 150});
  ASSERT_TRUE(first.has_value());
  EXPECT_FALSE(first->maximized);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  EXPECT_TRUE(screen.contains(first->frame)) << "within the screen";
  // The distance adds the horizontal and vertical offsets, so 5 across and 3 down still pass. The
  // window's frame is not part of the geometry and may shift it by that much.
  EXPECT_LE((first->frame.center() - screen.center()).manhattanLength(), 8) << "centred on it, but for its frame";
  ASSERT_TRUE(std::filesystem::exists(settings));
  const QList<int> sized = first->panes;

  // No sizes are given this time, so the panes seen are those the editor restored from the
  // settings file.
  const std::optional<Seen> second = open({});
  ASSERT_TRUE(second.has_value());
  EXPECT_FALSE(second->maximized);
  EXPECT_EQ(second->panes, sized);
}

}  // namespace
