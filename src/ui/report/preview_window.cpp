/*
 * Shows a report's pages in a dialog with commands to page, zoom, search, filter and print. The
 * window owns the laid-out PageStore, and the view holds a plain pointer to it, so a new layout is
 * followed at once by setPages. Changes to the run's options, such as collapsed drill-downs, take
 * effect through relayout, which runs the report again. Zoom is kept as a mode plus a percentage,
 * and applyZoom turns them into the view's zoom whenever the mode, page or window size changes.
 */
#include "ui/report/preview_window.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QShortcut>
#include <QSpinBox>
#include <QToolBar>
#include <QVBoxLayout>

#include "foundation/services/dialogs/dialog_service.h"
#include "ground/values/text_basics.h"
#include "platform/report/device.h"
#include "platform/report/report_run.h"
#include "platform/report/text_search.h"
#include "ui/report/page_view.h"
#include "ui/report/print_dialog.h"
#include "ui/report/printer_device.h"
#include "ui/report/search_panel.h"
#include "ui/widgets/range_spin_box.h"

namespace report {

namespace {

const char* const NothingFoundMessage = "No data was found that matches the selected criteria.";

// Runs the report and moves its pages into a new store; an exception on the way leaves the
// caller's store as it was.
std::unique_ptr<PageStore> LayOutInto(ReportRun& run) {
  auto store = std::make_unique<PageStore>();
  run.pages([&](Page&& page) { store->add(std::move(page)); });
  return store;
}

// The names of the objects drill-downs open.
std::vector<std::string> DrillDownTargets(const ReportModel& model) {
  std::vector<std::string> names;
  ForEachObject(model.root(), [&](const TemplateObject& o) {
    // Names are raised to upper case for use as keys in the run's collapsed map. A name that
    // several objects share is listed more than once, which does no harm to a map.
    if (const Property* p = o.find("DrillDown"); p && !p->value.text.empty()) names.push_back(UpperCase(p->value.text));
  });
  return names;
}

constexpr const char* ShowFindTextHint = "Show the Find Text Toolbar (Ctrl-F)";
constexpr const char* HideFindTextHint = "Hide the Find Text Toolbar (Ctrl-F)";

}  // namespace

PreviewWindow::PreviewWindow(ReportRun& run, const DeviceRegistry& devices, IDialogService& dialogs,
                             std::unique_ptr<PageStore> pages, QWidget* parent)
    : QDialog(parent), run_(run), devices_(devices), dialogs_(dialogs), pages_(std::move(pages)) {
  setWindowTitle(QString::fromLatin1(run_.model().root().text("ArchiveFileName").c_str()));
  setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
  // A caller that has already laid out the report passes the pages in; a null pointer makes the
  // window do it.
  if (!pages_) pages_ = LayOutInto(run_);
  view_ = new PageView(this);
  view_->setObjectName("pageView");
  search_ = new SearchPanel(this);
  search_->setObjectName("searchPanel");
  search_->hide();
  // The view and the search panel exist by now, and the toolbar must exist before it is added to
  // the layout and before the page controls are filled.
  buildToolBar();
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  layout->addWidget(toolBar_);
  layout->addWidget(search_);
  layout->addWidget(view_, 1);
  view_->setPages(pages_.get());

  connect(search_, &SearchPanel::findRequested, this, &PreviewWindow::findText);
  // Closing the panel also clears the marks and gives the keyboard back to the page.
  connect(search_, &SearchPanel::closed, this, [this] {
    findTextHint();
    view_->setHighlights({});
    view_->setFocus();
  });
  connect(view_, &PageView::drillDownClicked, this, &PreviewWindow::toggleDrillDown);

  // Disabled as well as hidden, so that Ctrl-F does not open the panel either.
  if (!run_.options().textSearch) {
    QAction* findText = toolBar_->findChild<QAction*>("findTextAction");
    findText->setVisible(false);
    findText->setEnabled(false);
  }
  const PreviewZoom zoom = run_.options().previewZoom;
  // A setting other than whole page or 100 percent falls to page width.
  mode_ = zoom == PreviewZoom::WholePage    ? ZoomMode::WholePage
          : zoom == PreviewZoom::Percent100 ? ZoomMode::Percent
                                            : ZoomMode::PageWidth;
  percent_ = 100;
  // Ends in applyZoom, so the mode and percentage have to be set first.
  updatePageControls();
  view_->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

void PreviewWindow::buildToolBar() {
  toolBar_ = new QToolBar(this);
  toolBar_->setObjectName("previewToolBar");
  // The object name given here is how findChild and the table of hints find the action later. An
  // empty key means no shortcut.
  auto action = [this](const char* name, const QString& text, const QKeySequence& key, auto slot) {
    QAction* a = toolBar_->addAction(text);
    a->setObjectName(name);
    if (!key.isEmpty()) {
      a->setShortcut(key);
      a->setShortcutContext(Qt::WindowShortcut);
    }
    connect(a, &QAction::triggered, this, slot);
    return a;
  };
  action("printAction", tr("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { printReport(); });
  action("emailAction", tr("&Email"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] {
    // The hook is looked up when the command is used, because setHooks may be called after the
    // toolbar is built.
    if (hooks_.onEmail) hooks_.onEmail();
  });
  toolBar_->addSeparator();
  action("searchDataAction", tr("Search &Data"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { searchData(); });
  QAction* findText = action("findTextAction", tr("&Find Text"), QKeySequence(Qt::CTRL | Qt::Key_F), [this] {
    // The command works as a switch. This branch leaves the hint to the closed handler in the
    // constructor.
    if (search_->isVisible()) {
      search_->dismiss();
      return;
    }
    search_->show();
    search_->focusEdit();
    findTextHint();
  });
  findText->setToolTip(ShowFindTextHint);
  toolBar_->addSeparator();
  action("wholePageAction", tr("Whole Page"), QKeySequence(Qt::CTRL | Qt::Key_1),
         [this] { setZoomMode(ZoomMode::WholePage); });
  action("pageWidthAction", tr("Page Width"), QKeySequence(Qt::CTRL | Qt::Key_2),
         [this] { setZoomMode(ZoomMode::PageWidth); });
  action("zoom100Action", tr("100%"), QKeySequence(Qt::CTRL | Qt::Key_3), [this] { setZoomPercent(100); });
  // Steps from the zoom in effect, not from the last percentage: a page fitted at 63 goes to 73
  // and the window leaves the fit mode.
  action("zoomInAction", tr("in"), QKeySequence(Qt::CTRL | Qt::Key_I),
         [this] { setZoomPercent(effectiveZoom() + 10); });
  action("zoomOutAction", tr("out"), QKeySequence(Qt::CTRL | Qt::Key_O),
         [this] { setZoomPercent(effectiveZoom() - 10); });
  zoomBox_ = new TQorSpinBox(toolBar_);
  zoomBox_->setObjectName("zoomBox");
  // The range is set before the signal is connected, so the value's move up to the minimum is not
  // taken for a user's choice.
  zoomBox_->setRange(10, 400);
  zoomBox_->setSuffix("%");
  // Without this, typing 150 would already zoom to 15 on the way.
  zoomBox_->setKeyboardTracking(false);
  QAction* zoomWidget = toolBar_->addWidget(zoomBox_);
  zoomWidget->setObjectName("zoomPercent");
  connect(zoomBox_, &QSpinBox::valueChanged, this, [this](int v) {
    // A value equal to the present zoom changes nothing, which keeps a fit mode from turning into
    // a fixed percentage.
    if (v != effectiveZoom()) setZoomPercent(v);
  });
  toolBar_->addSeparator();
  action("firstAction", tr("First"), QKeySequence(Qt::CTRL | Qt::Key_Home), [this] { goToPage(0); });
  action("priorAction", tr("Prior"), QKeySequence(Qt::CTRL | Qt::Key_PageUp), [this] {
    // The index is unsigned, so going back from 0 would wrap to a huge number.
    if (currentPage() > 0) goToPage(currentPage() - 1);
  });
  pageEdit_ = new QLineEdit(toolBar_);
  pageEdit_->setObjectName("pageEdit");
  // Digits go in as typed; Enter refuses a page the report does not have in words.
  pageEdit_->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]{0,6}"), pageEdit_));
  pageEdit_->setMaximumWidth(60);
  QAction* pageWidget = toolBar_->addWidget(pageEdit_);
  pageWidget->setObjectName("pageNumber");
  // The validator accepts empty text, so Enter on an empty box comes here too, converts to 0 and
  // just brings the current page number back.
  connect(pageEdit_, &QLineEdit::returnPressed, this, [this] {
    const QString typed = pageEdit_->text().trimmed();
    const int n = typed.toInt();
    if (n >= 1 && static_cast<size_t>(n) <= pages_->size()) {
      goToPage(static_cast<size_t>(n - 1));
      return;
    }
    // The box is restored before the message; typed still holds the refused number for its text.
    // With 5 pages, 12 is refused and the box shows the current page again, selected for retyping.
    updatePageControls();
    if (typed.isEmpty() || pages_->size() == 0) return;
    TMessageDialogRequest request;
    request.Message =
        typed.toStdString() + " is out of range: enter a page from 1 to " + std::to_string(pages_->size()) + ".";
    request.DialogType = mtError;
    request.Buttons = {mbOK};
    dialogs_.ShowMessageDialog(request);
    pageEdit_->setFocus();
    pageEdit_->selectAll();
  });
  pageCount_ = new QLabel(toolBar_);
  // On the last page the index is one too high and goToPage ignores it.
  action("nextAction", tr("Next"), QKeySequence(Qt::CTRL | Qt::Key_PageDown), [this] { goToPage(currentPage() + 1); });
  action("lastAction", tr("Last"), QKeySequence(Qt::CTRL | Qt::Key_End), [this] {
    if (pages_->size() > 0) goToPage(pages_->size() - 1);
  });
  toolBar_->addWidget(pageCount_)->setObjectName("pageCount");
  toolBar_->addSeparator();
  action("closeAction", tr("&Close"), QKeySequence(Qt::Key_Escape), [this] { reject(); });
  toolBar_->addSeparator();
  filterBox_ = new QCheckBox(tr("Show &Filter Criteria"), toolBar_);
  filterBox_->setObjectName("filterBox");
  // Checked before the signal is connected, so building the toolbar starts no new layout.
  filterBox_->setChecked(true);
  QAction* filterWidget = toolBar_->addWidget(filterBox_);
  filterWidget->setObjectName("showFilterCriteria");
  // The box is offered just for templates that use the ppFilters pipeline.
  bool filters = run_.model().usesPipeline("ppFilters");
  filterWidget->setVisible(filters);
  connect(filterBox_, &QCheckBox::toggled, this, [this](bool shown) {
    auto& collapsed = run_.options().collapsed;
    // Clearing first drops what the user opened or closed one by one, so the box sets the
    // drill-downs alike.
    collapsed.clear();
    for (const std::string& name : DrillDownTargets(run_.model())) collapsed[name] = !shown;
    relayout();
  });

  // Each command's hint names its key.
  const std::pair<const char*, const char*> hints[] = {
      {"printAction", "Print (Ctrl-P)"},           {"emailAction", "Email (Ctrl-E)"},
      {"searchDataAction", "Filter Data (Ctrl-A)"}, {"wholePageAction", "Whole Page (Ctrl-1)"},
      {"pageWidthAction", "Page Width (Ctrl-2)"},   {"zoom100Action", "100% (Ctrl-3)"},
      {"zoomInAction", "Zoom In (Ctrl-I)"},         {"zoomOutAction", "Zoom Out (Ctrl-O)"},
      {"firstAction", "First Page (Ctrl-Home)"},   {"priorAction", "Prior Page (Ctrl-PgUp)"},
      {"nextAction", "Next Page (Ctrl-PgDn)"},     {"lastAction", "Last Page (Ctrl-End)"},
      {"closeAction", "Close (Escape)"}};
  // Widget actions and the find command have no entry in the table; the find command's hint
  // changes with the panel and is set by findTextHint.
  for (QAction* a : toolBar_->actions())
    for (const auto& [name, hint] : hints)
      if (a->objectName() == name) a->setToolTip(hint);
}

void PreviewWindow::findTextHint() {
  if (QAction* findText = toolBar_->findChild<QAction*>("findTextAction"))
    findText->setToolTip(search_->isVisible() ? HideFindTextHint : ShowFindTextHint);
}

size_t PreviewWindow::currentPage() const {
  return view_->pageIndex();
}

// The fit zooms are worked out on each call, since they depend on the current page and viewport;
// percent_ counts in Percent mode alone.
int PreviewWindow::effectiveZoom() const {
  switch (mode_) {
    case ZoomMode::WholePage:
      return view_->wholePageZoom();
    case ZoomMode::PageWidth:
      return view_->pageWidthZoom();
    default:
      return percent_;
  }
}

void PreviewWindow::applyZoom() {
  view_->setZoom(effectiveZoom());
  // With the signal let through, showing the fitted zoom could come back as a typed percentage and
  // end the fit mode.
  QSignalBlocker block(zoomBox_);
  // Read back from the view, which limits the zoom: a fit of 520 shows as 400.
  zoomBox_->setValue(view_->zoom());
}

void PreviewWindow::setZoomMode(ZoomMode mode) {
  mode_ = mode;
  applyZoom();
}

void PreviewWindow::setZoomPercent(int percent) {
  mode_ = ZoomMode::Percent;
  percent_ = std::clamp(percent, 10, 400);
  applyZoom();
}

void PreviewWindow::goToPage(size_t index) {
  // Also covers an empty store, where no index is valid.
  if (index >= pages_->size()) return;
  view_->setPage(index);
  updatePageControls();
}

// Pages may differ in size, so a fit mode needs its zoom worked out again for the page now shown.
// An empty report shows page 0.
void PreviewWindow::updatePageControls() {
  pageEdit_->setText(QString::number(pages_->size() == 0 ? 0 : currentPage() + 1));
  pageCount_->setText(tr(" of %1 ").arg(pages_->size()));
  applyZoom();
}

void PreviewWindow::resizeEvent(QResizeEvent* event) {
  QDialog::resizeEvent(event);
  applyZoom();
}

// The constructor's zoom was measured before the window had its shown size, so it is applied again
// here.
void PreviewWindow::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  applyZoom();
}

// Looks for the next page with a match, so pressing Find repeatedly steps through the report.
// searchFrom_ is the page after the last hit: a match at index 2 makes the next search start at 3,
// even when the panel asks for the first page. Moving further ahead by hand wins when the search
// runs from the current page.
void PreviewWindow::findText() {
  TextSearch search = search_->search();
  size_t start = search_->fromFirstPage() ? 0 : currentPage();
  if (searchFrom_ > start) start = searchFrom_;
  for (size_t i = start; i < pages_->size(); ++i) {
    std::vector<size_t> found = FindInPage(pages_->page(i), search);
    if (found.empty()) continue;
    goToPage(i);
    // found holds at least one match here, so resize can only shorten it.
    if (!search_->showAll()) found.resize(1);
    // Set after goToPage, because changing the page clears the highlights.
    view_->setHighlights(found);
    searchFrom_ = i + 1;
    return;
  }
  // After a miss the next search begins again from the panel's own starting page.
  searchFrom_ = 0;
  TMessageDialogRequest request;
  request.Message = NothingFoundMessage;
  request.DialogType = mtInformation;
  request.Buttons = {mbOK};
  dialogs_.ShowMessageDialog(request);
  search_->focusEdit();
}

// The data search command is shown when its hook is set and hidden when it is empty.
void PreviewWindow::setHooks(PreviewHooks hooks) {
  hooks_ = std::move(hooks);
  if (QAction* action = toolBar_->findChild<QAction*>("searchDataAction")) action->setVisible(bool(hooks_.onSearchData));
}

void PreviewWindow::searchData() {
  if (!hooks_.onSearchData || !hooks_.onSearchData()) return;  // no new data: the pages stay
  relayout();
}

// Lays out the report again and stays near the same page. The page index is read first because
// setPages returns the view to 0.
void PreviewWindow::relayout() {
  size_t keep = currentPage();
  auto fresh = LayOutInto(run_);
  // This frees the old store while the view still points at it, so nothing may use the view before
  // the next line.
  pages_ = std::move(fresh);
  view_->setPages(pages_.get());
  searchFrom_ = 0;
  // From index 6 in a report that now has 3 pages, the view lands on index 2.
  goToPage(std::min(keep, pages_->size() == 0 ? 0 : pages_->size() - 1));
}

void PreviewWindow::toggleDrillDown(const QString& instance) {
  std::string key = instance.toStdString();
  // The key is an object's name, then '#' and the rest of the instance; without a '#' the whole
  // key is the name.
  std::string name = key.substr(0, key.find('#'));
  auto& collapsed = run_.options().collapsed;
  // An instance's own entry comes first, then the one for its object, and with neither it counts
  // as open. If the filter box collapsed NAME, a click on NAME#3 finds true, stores false for
  // NAME#3 and opens that instance alone.
  bool now = collapsed.count(key) ? collapsed[key] : (collapsed.count(name) ? collapsed[name] : false);
  collapsed[key] = !now;
  relayout();
}

void PreviewWindow::printReport() {
  // The run's copies (a receipt's system option), else the template's.
  PrintDialog dialog(devices_, run_.copies(), static_cast<int>(pages_->size()), this);
  if (dialog.exec() != QDialog::Accepted) return;
  PrintChoice choice = dialog.choice();
  ReportRunOptions& o = run_.options();
  // Set before either path runs the report, so the run can take the chosen device into account. It
  // is not put back afterwards, unlike the options changed below.
  o.printDialogDevice = choice.device;
  if (choice.toFile) {
    // The file path borrows the run's own options. They are restored after an exception as well,
    // so the preview's later work does not inherit the file's device, name or copies.
    std::string keepDevice = o.device, keepFile = o.fileName;
    int keepCopies = o.copies;
    o.device = choice.device;
    o.fileName = choice.fileName;
    o.copies = choice.copies;
    try {
      run_.print();
    } catch (...) {
      o.device = keepDevice;
      o.fileName = keepFile;
      o.copies = keepCopies;
      throw;
    }
    o.device = keepDevice;
    o.fileName = keepFile;
    o.copies = keepCopies;
    return;
  }
  QPrinter printer(QPrinter::HighResolution);
  printer.setPrinterName(QString::fromStdString(choice.printer));
  // Laid out into a store of its own, so the pages on screen stay as they are and the copies and
  // page range apply to the print alone.
  auto fresh = LayOutInto(run_);
  PrinterDevice::printPages(printer, *fresh, choice.copies, choice.fromPage, choice.toPage);
}

}  // namespace report
