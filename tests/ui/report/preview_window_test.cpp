/*
 * Runs the report preview window and the print dialog on a sample of three receipts, and checks
 * paging, zoom, search, drill-down, printing and the toolbar. SamplePreview loads the data and
 * template, builds the model, the run over it and the window over the run, and shows the window.
 * Tests then send keys and clicks or trigger actions, and read the result from the window, its
 * page store or the dumped page text. Messages go to a scripted dialog service, which needs its
 * answer queued before the step that raises the message.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QWidgetAction>
#include <filesystem>

#include "foundation/services/dialogs/scripted_dialog_service.h"
#include "platform/report/builtin_functions.h"
#include "platform/report/device.h"
#include "platform/report/function_registry.h"
#include "platform/report/pipeline.h"
#include "platform/report/report_model.h"
#include "platform/report/report_run.h"
#include "support/layout/layout_faults.h"
#include "support/platform/report/report_fixture.h"
#include "ui/report/page_view.h"
#include "ui/report/preview_window.h"
#include "ui/report/print_dialog.h"
#include "ui/report/printer_device.h"
#include "ui/report/report_ui_devices.h"
#include "ui/report/search_panel.h"

namespace {

using report::PreviewWindow;
using report_testing::ReportFixture;

// Creates the QApplication before the first test, since no widget can be made without one. An
// application that already exists is kept.
class WidgetApplication : public ::testing::Environment {
 public:
  void SetUp() override {
    // QApplication keeps a reference to argc and uses argv as long as it lives, so these are
    // static rather than locals of SetUp.
    static int argc = 1;
    static char name[] = "platform_report_ui_tests";
    static char* argv[] = {name, nullptr};
    // Left to the end of the process: destroying it during static
    // destruction crashes in Qt.
    if (!QApplication::instance()) new QApplication(argc, argv);
  }
};
// The variable is there to make the registration run during static initialisation, ahead of the
// tests. GoogleTest owns the environment and deletes it.
const auto* const widgetApplication = ::testing::AddGlobalTestEnvironment(new WidgetApplication);

// The sample receipts with a preview over them.
struct SamplePreview {
  // The order of the members matters: they are destroyed from the last to the first, so the window
  // goes before the run, the run before the model, and these before the tables, pipelines and
  // registries they were given.
  report::Table parcels = report_testing::LoadRows(ReportFixture("sample_receipt/parcels.rows"));
  report::Table options = report_testing::LoadRows(ReportFixture("sample_receipt/sys_options.rows"));
  report::Table filters;
  report::PipelineSet pipelines;
  report::FunctionRegistry functions;
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  TScriptedDialogService dialogs;
  std::unique_ptr<report::ReportModel> model;
  std::unique_ptr<report::ReportRun> run;
  std::unique_ptr<PreviewWindow> window;

  // extra is template text for a further band, put in just ahead of the page footer; without it
  // the template is used as it was read. Steps follow their dependencies: pipelines, functions and
  // devices are filled before the run and the window are built on them.
  explicit SamplePreview(const std::string& extra = "") {
    pipelines.add("ppDBParcels", "Parcels", &parcels);
    pipelines.add("ppDBSysOptions", "SysOptions", &options);
    filters.defineColumns({{"Criteria", report::ColumnType::String, 40}});
    // The single row of criteria. Its text is what the drill-down tests look for, and it reaches a
    // page only if the template has a field on ppFilters.
    filters.append().set(0, report::Value::Text("Receipts 1 to 3")).post();
    pipelines.add("ppFilters", "Filters", &filters);
    report::AddBuiltinFunctions(functions);
    report::RegisterReportUiDevices(devices, dialogs);
    std::string text = report_testing::ReadFileBytes(ReportFixture("sample_receipt/sample_receipt.rtm"));
    // The footer's line must be in the template exactly so, indent included: if it is not found,
    // insert throws std::out_of_range.
    if (!extra.empty()) text.insert(text.find("  object PageFoot: FooterBand"), extra);
    model = report::ReportModel::loadText(text, "sample.rtm");
    report::ReportRunOptions o;
    // A fixed print time keeps the pages the same from one test run to the next.
    o.printTime = EncodeDateTime(2026, 3, 2, 9, 30, 0, 0);
    run = std::make_unique<report::ReportRun>(*model, pipelines, functions, devices, o);
    window = std::make_unique<PreviewWindow>(*run, devices, dialogs);
    window->resize(1000, 800);
    window->show();
    // Keys and focus need a window that is really on the screen. This is an EXPECT because the
    // ASSERT macros return from the function, which a constructor does not allow.
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }
};

// The page box takes a page the report has; another is refused in words
// naming the pages, and the page shown stays.
TEST(PreviewWindow, ThePageBoxTakesOnlyAPageTheReportHas) {
  SamplePreview p;
  auto* box = p.window->findChild<QLineEdit*>("pageEdit");
  // Typed counts pages from 1 and Page from 0, so "2" leads to 1. The cases build on each other:
  // after the refused "5" and "0" the page is still 1, from the first case, so their order
  // matters.
  const struct {
    const char* Typed;
    size_t Page;
    const char* Refusal;  // nullptr: none
  } cases[] = {{"2", 1, nullptr},
               {"5", 1, "5 is out of range: enter a page from 1 to 3."},
               {"0", 1, "0 is out of range: enter a page from 1 to 3."},
               {"3", 2, nullptr}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Typed);
    const size_t messages = p.dialogs.Messages().size();
    // The answer has to wait before Return is sent, as the message is raised and answered inside
    // that key press.
    if (c.Refusal != nullptr) p.dialogs.QueueMessageAnswer(mrOk);
    box->setFocus();
    // With the old number selected, typing replaces it instead of adding digits to it.
    box->selectAll();
    QTest::keyClicks(box, c.Typed);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(p.window->currentPage(), c.Page);
    // Also after a refusal: the box drops the "5" and shows "2" again.
    EXPECT_EQ(box->text().toStdString(), std::to_string(c.Page + 1));
    // The list of messages grows over the cases, so the difference is compared: one for a refusal,
    // none for a page that was taken.
    ASSERT_EQ(p.dialogs.Messages().size() - messages, c.Refusal ? 1u : 0u);
    if (c.Refusal != nullptr) {
      EXPECT_EQ(p.dialogs.Messages().back().Message, c.Refusal);
    }
  }
}

TEST(PreviewWindow, ToolbarOrder) {
  SamplePreview p;
  std::vector<std::string> order;
  // Separators are noted as a bar, so the grouping of the commands is checked together with their
  // order.
  for (QAction* a : p.window->toolBar()->actions())
    order.push_back(a->isSeparator() ? "|" : a->objectName().toStdString());
  EXPECT_EQ(order, (std::vector<std::string>{"printAction",
                                             "emailAction",
                                             "|",
                                             "searchDataAction",
                                             "findTextAction",
                                             "|",
                                             "wholePageAction",
                                             "pageWidthAction",
                                             "zoom100Action",
                                             "zoomInAction",
                                             "zoomOutAction",
                                             "zoomPercent",
                                             "|",
                                             "firstAction",
                                             "priorAction",
                                             "pageNumber",
                                             "nextAction",
                                             "lastAction",
                                             "pageCount",
                                             "|",
                                             "closeAction",
                                             "|",
                                             "showFilterCriteria"}));
}

TEST(PreviewWindow, TheFilterBoxShowsOnlyWithTheFiltersPipeline) {
  // Asks the action and not the check box, since it is the action that shows or hides its widget
  // in the toolbar.
  auto filterShown = [](SamplePreview& p) {
    return p.window->toolBar()->findChild<QAction*>("showFilterCriteria")->isVisible();
  };
  SamplePreview plain;
  EXPECT_FALSE(filterShown(plain));
  // A drill-down region that prints the criteria; the box collapses it.
  SamplePreview withFilters(
      "  object Criteria: SummaryBand\n    Height = 0.6\n"
      "    object Open: Label\n      Caption = 'Criteria'\n      Bounds = [0, 0, 2, 0.2]\n      DrillDown = Shown\n    "
      "end\n"
      "    object Shown: Region\n      Bounds = [0, 0.2, 7, 0.4]\n"
      "      object Text: Field\n        Bounds = [0, 0.2, 5, 0.2]\n        DataPipeline = ppFilters\n"
      "        DataField = 'Criteria'\n      end\n    end\n  end\n");
  EXPECT_TRUE(filterShown(withFilters));
  // Fetches the last page afresh at each call, because the box changes the pages. The summary band
  // prints after the last receipt, so the criteria are found there.
  auto criteriaItems = [&] {
    report::Page last = withFilters.window->pages().page(withFilters.window->pages().size() - 1);
    return std::count_if(last.items.begin(), last.items.end(),
                         [](const report::DrawItem& i) { return i.text == "Receipts 1 to 3"; });
  };
  EXPECT_EQ(criteriaItems(), 1);
  // Unchecking collapses the region that the label opens: the count goes from 1 to 0, and back to
  // 1 when checked again.
  withFilters.window->filterBox()->setChecked(false);
  EXPECT_EQ(criteriaItems(), 0);
  withFilters.window->filterBox()->setChecked(true);
  EXPECT_EQ(criteriaItems(), 1);
}

TEST(PreviewWindow, ClickingADrillDownTogglesThatInstanceOnly) {
  SamplePreview p(
      "  object Criteria: SummaryBand\n    Height = 0.6\n"
      "    object Open: Label\n      Caption = 'Criteria'\n      Bounds = [0, 0, 2, 0.2]\n      DrillDown = Shown\n    "
      "end\n"
      "    object Shown: Region\n      Bounds = [0, 0.2, 7, 0.4]\n"
      "      object Text: Field\n        Bounds = [0, 0.2, 5, 0.2]\n        DataPipeline = ppFilters\n"
      "        DataField = 'Criteria'\n      end\n    end\n  end\n");
  size_t last = p.window->pages().size() - 1;
  p.window->goToPage(last);
  // The page is held in a variable because the iterator found below points into its items.
  report::Page page = p.window->pages().page(last);
  auto open = std::find_if(page.items.begin(), page.items.end(),
                           [](const report::DrawItem& i) { return i.text == "Criteria"; });
  ASSERT_NE(open, page.items.end());
  // The link is the region's name in upper case with the number of its instance, and the same text
  // is the key in the run's collapsed map.
  EXPECT_EQ(open->link, "SHOWN#1");
  // Where the page view draws the label: the page centred, 12 pixels down.
  report::PageView* view = p.window->pageView();
  // Pixels per inch at the current zoom: 96 dpi at 150 percent gives 144.
  double dpi = view->logicalDpiX() * view->zoom() / 100.0;
  double pageWidth = static_cast<double>(page.width.raw) * dpi / report::Length::PerInch;
  // A page narrower than the viewport is centred, a wider one starts at 12. A page of 816 pixels
  // in a viewport of 960 starts at (960 - 816) / 2 = 72. The extra 0.1 inch puts the click inside
  // the label and not on its edge.
  double x = std::max(12.0, (view->viewport()->width() - pageWidth) / 2) +
             (static_cast<double>(open->left.raw) / report::Length::PerInch + 0.1) * dpi;
  double y = 12 + (static_cast<double>(open->top.raw) / report::Length::PerInch + 0.1) * dpi;
  // The point is counted from the viewport's corner with no scroll offset, so it hits the label
  // only while the view is not scrolled.
  QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(static_cast<int>(x), static_cast<int>(y)));
  // True means collapsed. If the click missed, the key may not be there and at() throws, which
  // fails the test as well.
  EXPECT_EQ(p.run->options().collapsed.at("SHOWN#1"), true);
  // The collapsed state has to reach the pages too: the text of the region is gone from the page
  // when it is fetched again.
  std::string dump = report::DumpPage(p.window->pages().page(last));
  EXPECT_EQ(dump.find("Receipts 1 to 3"), std::string::npos) << dump;
}

TEST(PreviewWindow, EveryCommandsHintNamesItsKeyAndFindTextTogglesItsPanel) {
  SamplePreview p;
  const std::pair<const char*, const char*> hints[] = {{"printAction", "Print (Ctrl-P)"},
                                                       {"emailAction", "Email (Ctrl-E)"},
                                                       {"searchDataAction", "Filter Data (Ctrl-A)"},
                                                       {"findTextAction", "Show the Find Text Toolbar (Ctrl-F)"},
                                                       {"wholePageAction", "Whole Page (Ctrl-1)"},
                                                       {"pageWidthAction", "Page Width (Ctrl-2)"},
                                                       {"zoom100Action", "100% (Ctrl-3)"},
                                                       {"zoomInAction", "Zoom In (Ctrl-I)"},
                                                       {"zoomOutAction", "Zoom Out (Ctrl-O)"},
                                                       {"firstAction", "First Page (Ctrl-Home)"},
                                                       {"priorAction", "Prior Page (Ctrl-PgUp)"},
                                                       {"nextAction", "Next Page (Ctrl-PgDn)"},
                                                       {"lastAction", "Last Page (Ctrl-End)"},
                                                       {"closeAction", "Close (Escape)"}};
  // Looks the tooltip up anew at each call, as the one of findTextAction changes. A missing action
  // gives "(none)", so the failure shows a readable text instead of a crash.
  const auto hint = [&p](const char* name) {
    for (QAction* a : p.window->toolBar()->actions())
      if (a->objectName() == name) return a->toolTip().toStdString();
    return std::string("(none)");
  };
  for (const auto& [name, text] : hints) EXPECT_EQ(hint(name), text) << name;

  // The same key opens and closes the panel, and the hint names what the next press will do.
  QTest::keyClick(p.window.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_TRUE(p.window->findChild<report::SearchPanel*>()->isVisible());
  EXPECT_EQ(hint("findTextAction"), "Hide the Find Text Toolbar (Ctrl-F)");
  QTest::keyClick(p.window.get(), Qt::Key_F, Qt::ControlModifier);
  EXPECT_FALSE(p.window->findChild<report::SearchPanel*>()->isVisible());
  EXPECT_EQ(hint("findTextAction"), "Show the Find Text Toolbar (Ctrl-F)");
}

TEST(PreviewWindow, CtrlIZoomsTenPointsFromPageWidth) {
  SamplePreview p;
  ASSERT_EQ(p.window->zoomMode(), PreviewWindow::ZoomMode::PageWidth);
  // The zoom that fits the width depends on the window and the screen, so it is read here instead
  // of written down: from 87 the key would lead to 97.
  int width = p.window->effectiveZoom();
  QTest::keyClick(p.window.get(), Qt::Key_I, Qt::ControlModifier);
  EXPECT_EQ(p.window->zoomMode(), PreviewWindow::ZoomMode::Percent);
  EXPECT_EQ(p.window->effectiveZoom(), width + 10);
  // The window's figure and the one the page view draws with are kept apart, so both are compared.
  EXPECT_EQ(p.window->pageView()->zoom(), width + 10);
  QTest::keyClick(p.window.get(), Qt::Key_3, Qt::ControlModifier);
  EXPECT_EQ(p.window->effectiveZoom(), 100);
  QTest::keyClick(p.window.get(), Qt::Key_End, Qt::ControlModifier);
  // Pages count from 0: 2 is the last of the three.
  EXPECT_EQ(p.window->currentPage(), 2u);
}

TEST(PreviewWindow, NothingFoundIsToldThroughTheDialogServiceAndFocusReturnsToTheEdit) {
  SamplePreview p;
  QTest::keyClick(p.window.get(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(p.window->searchPanel()->isVisible());
  // Case may differ in a search, as the second one below shows, but O does not match Ö, so nothing
  // is found.
  p.window->searchPanel()->edit()->setText("JORG");  // the receipt has JÖRG
  p.dialogs.QueueMessageAnswer(mrOk);
  p.window->findText();
  ASSERT_EQ(p.dialogs.Messages().size(), 1u);
  EXPECT_EQ(p.dialogs.Messages()[0].Message, "No data was found that matches the selected criteria.");
  // The user can correct the text at once, without clicking into the edit again.
  EXPECT_EQ(QApplication::focusWidget(), p.window->searchPanel()->edit());

  // Lower case finds the upper-case name, the ü included. fromLatin1 is needed since a plain char
  // string would be read as UTF-8, where the byte FC alone is no letter.
  p.window->searchPanel()->edit()->setText(QString::fromLatin1("m\xFCller"));
  p.window->findText();
  EXPECT_EQ(p.window->currentPage(), 2u);
  // Still the one message of the first search: a hit is shown by moving to its page and raises
  // none.
  EXPECT_EQ(p.dialogs.Messages().size(), 1u);
}

// The option controls go by their names and carry their first letter as
// accelerator; where the search starts follows the radio buttons.
TEST(PreviewWindow, TheFindTextOptionsAreNamedWithTheirAccelerators) {
  SamplePreview p;
  QTest::keyClick(p.window.get(), Qt::Key_F, Qt::ControlModifier);
  ASSERT_TRUE(p.window->searchPanel()->isVisible());
  struct Case {
    const char* name;
    const char* caption;
  } cases[] = {{"ckbShowAll", "&Show All"},
               {"ckbCaseSensitive", "&Case Sensitive"},
               {"ckbWholeWord", "&Whole Word"},
               {"rbFirstPage", "First Page"},
               {"rbCurrPage", "Current Page"}};
  for (const Case& c : cases) {
    // QAbstractButton is the common base of check boxes and radio buttons, so one lookup serves
    // both kinds.
    auto* control = p.window->searchPanel()->findChild<QAbstractButton*>(c.name);
    ASSERT_NE(control, nullptr) << c.name;
    EXPECT_EQ(control->text().toStdString(), c.caption);
  }
  auto* start = p.window->searchPanel()->findChild<QGroupBox*>();
  ASSERT_NE(start, nullptr);
  EXPECT_EQ(start->title().toStdString(), "Start Search &On");
  EXPECT_TRUE(p.window->searchPanel()->fromFirstPage());
  // Checking this radio button unchecks the other, which is how the start of the search moves to
  // the current page.
  p.window->searchPanel()->findChild<QRadioButton*>("rbCurrPage")->setChecked(true);
  EXPECT_FALSE(p.window->searchPanel()->fromFirstPage());
}

TEST(PreviewWindow, SearchDataKeepsThePagesUnlessNewDataCame) {
  SamplePreview p;
  // The address stands for the identity of the page store: the same address means the pages were
  // kept, another that they were built again. It is compared and not read through.
  const report::PageStore* before = &p.window->pages();
  bool answer = false;
  // The first hook stands in for the program's data search. It takes away the first row each time
  // it runs, whatever it answers, and its answer tells whether new data came. The lambda holds
  // answer by reference, so the test can change it between the two calls.
  p.window->setHooks({[&] {
                        p.parcels.removeRow(0);
                        return answer;
                      },
                      {}});
  QTest::keyClick(p.window.get(), Qt::Key_A, Qt::ControlModifier);
  // The table has already lost a row here, but the hook answered false, so the old pages stay.
  EXPECT_EQ(&p.window->pages(), before);
  EXPECT_EQ(p.window->pages().size(), 3u);
  answer = true;
  QTest::keyClick(p.window.get(), Qt::Key_A, Qt::ControlModifier);
  EXPECT_NE(&p.window->pages(), before);
  // Receipt 1 lost both its lines, one at each call.
  EXPECT_EQ(p.window->pages().size(), 2u);
  // With the first receipt gone, the second one opens the report.
  EXPECT_NE(report::DumpPage(p.window->pages().page(0)).find("R-0002"), std::string::npos);
}

TEST(PreviewWindow, TwoCopiesOnAPdfPrinterGiveDoubleThePages) {
  SamplePreview p;
  std::string folder = report_testing::TestFolder("copies");
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(folder + "/copies.pdf"));
  // Three pages in two copies make the six that pdfinfo has to report below.
  report::PrinterDevice::printPages(printer, p.window->pages(), 2);
  // This test needs the pdfinfo and pdftotext commands on the machine, as it reads the finished
  // file from outside.
  std::string info = report_testing::CommandOutput("pdfinfo '" + folder + "/copies.pdf'");
  EXPECT_NE(info.find("Pages:           6"), std::string::npos) << info;
  std::string text = report_testing::CommandOutput("pdftotext '" + folder + "/copies.pdf' -");
  // rfind looks back from the first R-0003 for the nearest R-0001. In the order 1 2 3 1 2 3 that
  // is the very first one, so the positions agree; in the order 1 1 2 2 3 3 it would be the second
  // page's, and they would differ.
  EXPECT_EQ(text.find("R-0001"), text.rfind("R-0001", text.find("R-0003")));  // collated: 1 2 3 1 2 3
  std::filesystem::remove_all(folder);
}

// The preview as it opens (its picture saved beside the others): nothing
// clipped, off the window or over another control, every command of the
// toolbar shown, the first of the three receipts on the page.
TEST(PreviewWindow, TheSampleOpensWholeOnItsFirstReceipt) {
  SamplePreview p;
  // Lets pending layout and paint events run, so that the picture and the layout check see the
  // window in its settled state.
  QApplication::processEvents();
  ASSERT_TRUE(p.window->grab().save(
      QString::fromStdString(std::filesystem::temp_directory_path().string() + "/sample_receipt_preview.png")));
  EXPECT_EQ(LayoutFaults(p.window.get()), std::vector<std::string>{});
  for (QAction* action : p.window->toolBar()->actions()) {
    if (action->isSeparator()) continue;
    // Null when the toolbar has no widget for the action, which is why the condition below tests
    // the pointer before using it.
    QWidget* shown = p.window->toolBar()->widgetForAction(action);
    // The sample prints no filter criteria: nothing to show or hide.
    const bool wanted = action->objectName() != "showFilterCriteria";
    EXPECT_EQ(action->isVisible() && shown && shown->isVisible(), wanted) << action->objectName().toStdString();
  }
  EXPECT_EQ(p.window->findChild<QLineEdit*>("pageEdit")->text(), "1");
  QAction* count = p.window->toolBar()->findChild<QAction*>("pageCount");
  ASSERT_NE(count, nullptr);
  // The page count is an action whose widget is the label, so the text is reached through the
  // toolbar.
  auto* countLabel = qobject_cast<QLabel*>(p.window->toolBar()->widgetForAction(count));
  ASSERT_NE(countLabel, nullptr);
  EXPECT_EQ(countLabel->text().trimmed(), "of 3");
  EXPECT_EQ(p.window->currentPage(), 0u);
  const std::string page = report::DumpPage(p.window->pages().page(0));
  for (const char* shown : {"Sample County", "R-0001", "SMITH, ANN", "$100.10", "$200.20", "$300.30", "Change $19.70"})
    EXPECT_NE(page.find(shown), std::string::npos) << shown << "\n" << page;
  // The lines above show that the first receipt is whole; this one shows that the next has not run
  // onto its page.
  EXPECT_EQ(page.find("R-0002"), std::string::npos) << "one receipt a page";
}

TEST(PreviewWindow, PrintProposesTheRunsCopiesElseTheTemplates) {
  SamplePreview p;
  QAction* print = p.window->findChild<QAction*>("printAction");
  ASSERT_NE(print, nullptr);
  // A run that sets 2 copies has 2 proposed; 0 means the run sets none, and the template's 1 is
  // taken.
  for (const auto& [runCopies, proposed] : {std::pair{2, 2}, std::pair{0, 1}}) {
    p.run->options().copies = runCopies;
    // Stays -1 if no print dialog came up, so the comparison fails instead of passing on an old
    // value.
    int shown = -1;
    // trigger() does not return until the modal dialog is closed. The timer is therefore set
    // beforehand: it fires in the dialog's own event loop, reads the copies and rejects the
    // dialog, so nothing is printed.
    QTimer::singleShot(0, [&] {
      if (auto* dialog = qobject_cast<report::PrintDialog*>(QApplication::activeModalWidget())) {
        shown = dialog->copiesBox()->value();
        dialog->reject();
      }
    });
    print->trigger();
    EXPECT_EQ(shown, proposed) << "run copies " << runCopies;
  }
}

TEST(PrintDialog, WithoutPrintersOnlyAFileAndCopiesStartAtOne) {
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  report::PrintDialog dialog(devices, 0, 3);
  // Fewer than one copy makes no sense, so the box starts at 1 though the dialog was given 0 and
  // 3.
  EXPECT_EQ(dialog.copiesBox()->value(), 1);
  // Depends on the machine: where a printer is installed these checks are skipped. Without one,
  // printing to a file is the sole choice, so its box is checked and cannot be changed.
  if (dialog.printerBox()->count() == 0) {
    EXPECT_FALSE(dialog.printerBox()->isEnabled());
    EXPECT_TRUE(dialog.toFileBox()->isChecked());
    EXPECT_FALSE(dialog.toFileBox()->isEnabled());
  }
  std::vector<std::string> offered;
  for (int i = 0; i < dialog.deviceBox()->count(); ++i)
    offered.push_back(dialog.deviceBox()->itemText(i).toStdString());
  // The registry holds just the file devices here, so neither the screen nor the printer is
  // offered.
  EXPECT_EQ(offered, (std::vector<std::string>{"Rich Text (RTF)", report::TextDeviceName, report::ExcelDeviceName,
                                               report::PdfDeviceName, report::PrnDeviceName, report::CsvDeviceName,
                                               "XHTML", "HTML file", "BMP Graphic file", "JPEG Graphic file",
                                               report::WQ1DeviceName, report::WK1DeviceName}));
  // Needed where a printer exists and the box may start unchecked; elsewhere it is checked
  // already.
  dialog.toFileBox()->setChecked(true);
  dialog.deviceBox()->setCurrentText(report::CsvDeviceName);
  dialog.fileEdit()->setText("/tmp/out.csv");
  // choice() gathers what the controls hold now, so it comes after they are set.
  report::PrintChoice c = dialog.choice();
  EXPECT_TRUE(c.toFile);
  EXPECT_EQ(c.device, report::CsvDeviceName);
  EXPECT_EQ(c.copies, 1);
}

TEST(PrintDialog, DevicesFollowTheTableWithScreenAndPrinterFirst) {
  report::DeviceRegistry devices = report::DeviceRegistry::withFileDevices();
  TScriptedDialogService dialogs;
  // The two devices of the user interface are registered after the file devices, yet all() must
  // give them first: the order comes from the table and not from the order of registration.
  report::RegisterReportUiDevices(devices, dialogs);
  std::vector<std::string> names;
  for (const report::DeviceInfo* d : devices.all()) names.push_back(d->name);
  EXPECT_EQ(names,
            (std::vector<std::string>{
                report::ScreenDeviceName, report::PrinterDeviceName, "Rich Text (RTF)", report::TextDeviceName,
                report::ExcelDeviceName, report::PdfDeviceName, report::PrnDeviceName, report::CsvDeviceName, "XHTML",
                "HTML file", "BMP Graphic file", "JPEG Graphic file", report::WQ1DeviceName, report::WK1DeviceName}));
}

}  // namespace
