#include "program/screens/qv_main_form.h"
#include "foundation/services/metadata/metadata_services.h"
#include "program/screens/tax_bill_flag_parcel_list.h"
#include "reportframework/rules/report_dispatch.h"
#include "reportframework/rules/report_files.h"
#include "reportframework/rules/template_scans.h"
#include "reportframework/screens/report_menus.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "cashiering/screens/pay_list_host.h"
#include "cashiering/screens/tax_bill_change_notices.h"
#include "data/storage/storage.h"
#include "data/storage/storage_access.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/files/local_clock.h"
#include "foundation/services/options/option_files.h"
#include "foundation/services/security/permits.h"
#include "foundation/services/security/qor_ibx_auth_data_module.h"
#include "framework/screens/exception_handlers.h"
#include "framework/screens/form_panel.h"
#include "framework/screens/link_list_box.h"
#include "framework/screens/overview_form.h"
#include "framework/screens/qor_main_form_report_sync.h"
#include "framework/screens/quick_search_form.h"
#include "framework/screens/small_frames.h"
#include "ground/memory/memory_manager.h"
#include "ground/values/date_texts.h"
#include "ground/values/qor_sys_utils.h"
#include "ground/values/text_basics.h"
#include "parcels/screens/parcel_screens.h"
#include "program/screens/business_class_chain.h"
#include "program/screens/qv_main_form_requests.h"
#include "program/screens/vns_data_module.h"
#include "taxperiods/screens/denial_wizard_form.h"
#include "taxrules/rules/payments/pay_list_types.h"
#include "taxrules/rules/payments/qv_tax_receipt_payments.h"
#include "taxrules/rules/userdefaults/qv_user_options.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"
#include "ui/widgets/show_dialog.h"

const QEvent::Type TQVMainForm::RequestEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

namespace {

TQVMainForm* ProgramMainForm = nullptr;

constexpr const char* OverviewClass = "TVNSOverviewForm";
constexpr const char* PayListClass = "TQVTaxReceiptBatchForm";
constexpr const char* TaxBillsClass = "TQVTaxBillViewForm";
constexpr const char* PiltToolClass = "TVNSTBCPILTAdjForm";
constexpr const char* ParcelsClass = "TQVMasterFileForm";
constexpr const char* ReceiptsClass = "TQVTaxReceiptForm";
constexpr const char* DenialsClass = "TVNSManagePAForm";

// The pay list's requests to the main window arrive as the main window's own.
class TMainFormPayListHost : public IQVPayListHost {
 public:
  void PostMainWindowMessage(int message, int param) override { PostToMainForm(message, param); }
};

TMainFormPayListHost MainFormPayListHost;

const TFormClassRegistration OverviewRegistration(OverviewClass,
                                                  [] { return std::unique_ptr<QDialog>(new TVNSOverviewForm()); });

class TMainFormRequestEvent : public QEvent {
 public:
  TMainFormRequestEvent(int request, int wParam)
      : QEvent(TQVMainForm::RequestEvent), Request(request), WParam(wParam) {}
  int Request;
  int WParam;
};

QListWidget* NewSideList(const char* name, QWidget* parent) {
  auto* list = new QListWidget(parent);
  list->setObjectName(name);
  list->setMouseTracking(true);
  return list;
}

}  // namespace

void PostToMainForm(int request, int wParam) {
  if (ProgramMainForm) QCoreApplication::postEvent(ProgramMainForm, new TMainFormRequestEvent(request, wParam));
}

TQVMainForm::TQVMainForm(QWidget* parent) : TVNSMainForm(parent) {
  InstallTaxBillFlagParcelLists();
  setObjectName("QVMainForm");
  LinkParcelScreens();
  // The denial wizard shows an edit's receipts in the cashiering confirmation.
  SetDenialEditReceiptsView(&ShowTaxBillChangeReceipts);
  EventCategories = true;
  OptionsSynchroniser = std::make_unique<TVNSMavrelMetadataSyncAppUserOptions>();
  SetMinimumSecurityRight("");
  TVNSOverviewForm::LastOpenedDatabaseState = [] { return TQvUserOptions().GetLastOpenedDatabaseState(); };
  TQOROverviewForm::ReportFilesPath = [] { return GetReportFilesPath(); };
  BuildWorkspace();
  BuildMenus();
  UpdateMenuItemsWithProductName();
  BuildStatusBar();
  // Every command ends with the rights of the user applied again, after the
  // framework's own update.
  for (QAction* action : findChildren<QAction*>(QString(), Qt::FindDirectChildrenOnly))
    connect(action, &QAction::triggered, this, [this] { SetPermitsforUser(); });
  GetPrimaryTasks();
  SetPermitsforUser();
  StatusPanels[0]->setText(ToQString(DateToString(std::floor(foundation_clock::LocalNow()))));
  StatusPanels[2]->setText("Logged Out");
  StatusPanels[3]->setText(ToQString(CopyrightTextIs()));
  pgcTools->setTabVisible(pgcTools->indexOf(tbsGraphs), false);
  ViewMenu->menuAction()->setVisible(false);
  InlineHelpVersionPath() = InLineHelpVerInfo();
  ProgramMainForm = this;
  SetPayListHost(&MainFormPayListHost);
  qApp->installEventFilter(this);
}

TQVMainForm::~TQVMainForm() {
  qApp->removeEventFilter(this);
  if (ProgramMainForm == this) {
    ProgramMainForm = nullptr;
    SetPayListHost(nullptr);
  }
  FHosted.reset();
  FQuickSearch.reset();
}

void TQVMainForm::BuildWorkspace() {
  auto* columns = new QHBoxLayout(ClientPanel);
  columns->setContentsMargins(4, 4, 4, 4);
  auto* left = new QWidget(ClientPanel);
  left->setObjectName("LeftPanel");
  // 250 pixels at the usual font; with a larger one, room for the quick
  // searches' two dates side by side.
  const int dateBox = left->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 40;
  left->setFixedWidth(std::max(250, 2 * dateBox + 40));
  auto* leftLayout = new QVBoxLayout(left);
  leftLayout->setContentsMargins(0, 0, 0, 0);
  PrimaryTasksLabelGradient = new QLabel("Primary Tasks:", left);
  PrimaryTasksLabelGradient->setObjectName("PrimaryTasksLabelGradient");
  leftLayout->addWidget(PrimaryTasksLabelGradient);
  auto* taskRow = new QHBoxLayout();
  lbTasks = NewSideList("lbTasks", left);
  lbTaskShortCuts = NewSideList("lbTaskShortCuts", left);
  lbTaskShortCuts->setFixedWidth(50);
  lbTaskShortCuts->setFocusPolicy(Qt::NoFocus);
  taskRow->addWidget(lbTasks, 1);
  taskRow->addWidget(lbTaskShortCuts);
  leftLayout->addLayout(taskRow, 2);
  pgcTools = new QTabWidget(left);
  pgcTools->setObjectName("pgcTools");
  const auto addTab = [this](QWidget*& tab, QListWidget*& list, const char* tabName, const char* listName,
                             const char* caption) {
    tab = new QWidget(pgcTools);
    tab->setObjectName(tabName);
    auto* layout = new QVBoxLayout(tab);
    layout->setContentsMargins(0, 0, 0, 0);
    list = NewSideList(listName, tab);
    layout->addWidget(list);
    pgcTools->addTab(tab, caption);
  };
  addTab(tbsSteps, lbSteps, "tbsSteps", "lbSteps", "Vie&w");
  addTab(tbsTools, lbTools, "tbsTools", "lbTools", "T&ools");
  addTab(tbsReports, lbReports, "tbsReports", "lbReports", "&Reports");
  addTab(tbsGraphs, lbGraphs, "tbsGraphs", "lbGraphs", "Gr&aphs");
  leftLayout->addWidget(pgcTools, 2);
  // The quick search's caption and form on a panel whose own caption shows
  // while no quick search is loaded.
  QuickSearchPanel = new TQorCaptionPanel(QStringLiteral("  Related Tasks:"), left);
  QuickSearchPanel->setObjectName("QuickSearchPanel");
  auto* quickSearchLayout = new QVBoxLayout(QuickSearchPanel);
  quickSearchLayout->setContentsMargins(0, 0, 0, 0);
  QuickSearchLabelGradient = new QLabel("Quick Search:", QuickSearchPanel);
  QuickSearchLabelGradient->setObjectName("QuickSearchLabelGradient");
  quickSearchLayout->addWidget(QuickSearchLabelGradient);
  QuickSearchFormPanel = new TQorFormPanel(QuickSearchPanel);
  QuickSearchFormPanel->setObjectName("QuickSearchFormPanel");
  quickSearchLayout->addWidget(QuickSearchFormPanel, 1);
  QuickSearchLabelGradient->hide();
  QuickSearchFormPanel->hide();
  leftLayout->addWidget(QuickSearchPanel, 1);
  columns->addWidget(left);

  auto* right = new QVBoxLayout();
  WorkspaceLabelGradient = new QLabel(ClientPanel);
  WorkspaceLabelGradient->setObjectName("WorkspaceLabelGradient");
  right->addWidget(WorkspaceLabelGradient);
  FormPanel = new TQorFormPanel(ClientPanel);
  FormPanel->setObjectName("FormPanel");
  right->addWidget(FormPanel, 1);
  columns->addLayout(right, 1);

  // The two task columns always stand at the same index.
  connect(lbTasks, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { TaskClick(lbTasks->row(item)); });
  connect(lbTasks, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { TaskClick(lbTasks->row(item)); });
  connect(lbTaskShortCuts, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { TaskClick(lbTaskShortCuts->row(item)); });
  connect(lbTasks, &QListWidget::currentRowChanged, this, [this](int row) { lbTaskShortCuts->setCurrentRow(row); });
  connect(lbSteps, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ViewClick(lbSteps->row(item)); });
  connect(lbSteps, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ViewClick(lbSteps->row(item)); });
  connect(lbTools, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) { ToolClick(lbTools->row(item)); });
  connect(lbTools, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) { ToolClick(lbTools->row(item)); });
  connect(lbReports, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { ReportClick(lbReports->row(item)); });
  connect(lbReports, &QListWidget::itemClicked, this,
          [this](QListWidgetItem* item) { ReportClick(lbReports->row(item)); });
  setTabOrder(lbTasks, pgcTools);
  setTabOrder(pgcTools, FormPanel);
  // The side lists are drawn like links; the task, shortcut and View lists
  // show their selected item, and the shortcut list is not underlined.
  for (QListWidget* list : {lbTasks, lbTaskShortCuts, lbSteps, lbTools, lbReports, lbGraphs})
    MakeLinkListBox(list, ColorMap(), list != lbTaskShortCuts,
                    list == lbTasks || list == lbTaskShortCuts || list == lbSteps);
}

void TQVMainForm::BuildStatusBar() {
  StatusBar = new QStatusBar(this);
  StatusBar->setObjectName("StatusBar");
  StatusBar->setSizeGripEnabled(false);
  for (int width : {85, 85, 125, 50}) {
    auto* panel = new QLabel(StatusBar);
    panel->setMinimumWidth(width);
    panel->setObjectName(QString("StatusPanel%1").arg(StatusPanels.size()));
    StatusBar->addWidget(panel, width == 50 ? 1 : 0);
    StatusPanels.push_back(panel);
  }
  layout()->addWidget(StatusBar);
  Timer = new QTimer(this);
  Timer->setObjectName("Timer");
  Timer->setInterval(1000);
  connect(Timer, &QTimer::timeout, this, [this] {
    ShowTime();
    HeapMinimize();
  });
  Timer->start();
  ShowTime();
}

void TQVMainForm::ShowTime() {
  StatusPanels[1]->setText(ToQString(FormatLongTime(foundation_clock::LocalNow())));
}

void TQVMainForm::ShowDateAndUser() {
  TStorage* storage = Storage();
  if (DatabaseConnected() && storage && storage->Active()) {
    StatusPanels[0]->setText(ToQString(DateToString(storage->CurrentDate())));
    StatusPanels[2]->setText(ToQString(storage->CurrentUser()));
  } else {
    StatusPanels[0]->setText(ToQString(DateToString(std::floor(foundation_clock::LocalNow()))));
    StatusPanels[2]->setText("Logged Out");
  }
}

QWidget* TQVMainForm::HostedForm() const {
  return FHosted.get();
}

void TQVMainForm::showEvent(QShowEvent* event) {
  TVNSMainForm::showEvent(event);
  if (!FHosted) {
    SetOverviewform();
    UpdateUIActionExecute();
    SetPermitsforUser();
  }
}

// The task list.

void TQVMainForm::GetPrimaryTasks() {
  const int selected = lbTasks->currentRow();
  lbTasks->clear();
  lbTaskShortCuts->clear();
  FTasks.clear();
  if (AppOptionsFile) FTasks = ReadPrimaryTasks(*AppOptionsFile, ClassPermitted);
  for (const TQVPrimaryTask& task : FTasks) {
    lbTasks->addItem(ToQString(task.Caption));
    lbTaskShortCuts->addItem(ToQString(task.ShortcutCaption));
  }
  if (selected >= 0 && selected < lbTasks->count()) SetTaskIndex(selected);
}

void TQVMainForm::SetTaskIndex(int index) {
  lbTasks->setCurrentRow(index);
  lbTaskShortCuts->setCurrentRow(index);
}

void TQVMainForm::TaskClick(int index) {
  SetTaskIndex(index);
  if (index < 0 || index >= static_cast<int>(FTasks.size())) return;
  const std::string className = FTasks[index].ClassName;
  LoadFormClassName(className, false, false);
  SetTaskIndex(index);
}

void TQVMainForm::SelectTaskViaShortcut(int index) {
  if (lbTasks->isEnabled() && lbTasks->isVisible() && lbTasks->focusPolicy() != Qt::NoFocus) {
    lbTasks->setFocus();
    if (!lbTasks->hasFocus() && isActiveWindow()) return;
  }
  PostToMainForm(SelectTaskRequest, index);
}

void TQVMainForm::SelectTaskOfClass(const std::string& className) {
  for (std::size_t index = 0; index < FTasks.size(); ++index)
    if (FTasks[index].ClassName == className) return SetTaskIndex(static_cast<int>(index));
}

bool TQVMainForm::eventFilter(QObject* watched, QEvent* event) {
  // The window previews the keys of its controls for the task shortcuts.
  if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
      (watched == this || isAncestorOf(static_cast<QWidget*>(watched)))) {
    const int key = static_cast<QKeyEvent*>(event)->key();
    for (std::size_t index = 0; index < FTasks.size(); ++index) {
      if (FTasks[index].QtKey != 0 && FTasks[index].QtKey == key) {
        SelectTaskViaShortcut(static_cast<int>(index));
        return true;
      }
    }
  }
  return TVNSMainForm::eventFilter(watched, event);
}

// Loading forms.

void TQVMainForm::LoadFormClassName(const std::string& className, bool asTool, bool keepQuickSearch) {
  std::unique_ptr<THourglassScope> hourglass;
  if (!asTool) hourglass = std::make_unique<THourglassScope>();
  if (!className.empty()) {
    LoadNonToolFormClassName(className, asTool, nullptr, keepQuickSearch);
    if (!asTool) ShowFormClass();
  }
  SetPermitsforUser();
}

void TQVMainForm::LoadNonToolFormClassName(const std::string& className, bool asTool, const QORStringParams& params,
                                           bool keepQuickSearch) {
  LoadFormClass(className, asTool, params, keepQuickSearch);
}

void TQVMainForm::LoadToolWindow(const std::string& className, const QORStringParams& params) {
  // The hosted screen keeps its place, and shows what the tool changed after it closes.
  SaveBeforeToolWindowOpen();
  std::unique_ptr<QDialog> form;
  {
    THourglassScope hourglass;
    form = NewFormOfClass(className, params);
  }
  // A child form keeps its own size and place as a tool window.
  if (auto* child = dynamic_cast<TQORChildForm*>(form.get())) child->SetShowAsToolWindow(true);
  form->setParent(this, form->windowFlags() | Qt::Dialog);
  const QRect frame = frameGeometry();
  if (isMaximized())
    form->move(frame.right() - form->width() - 10, frame.top() + 10);
  else
    form->move(frame.right() + 40, frame.top() - 40);
  if (form->result() == 0) ExecOwnedDialog(*form);
  form.reset();
  ReloadAfterToolWindowUpdate(0);
}

std::unique_ptr<QDialog> TQVMainForm::NewFormOfClass(const std::string& className, const QORStringParams& params) {
  std::unique_ptr<QDialog> form = TVNSMainForm::NewFormOfClass(className);
  // Every form made here reaches this window, whichever road opens it (task, tool, menu, quick search).
  if (auto* client = dynamic_cast<IVNSMainFormClient*>(form.get())) client->SetVNSMainForm(this);
  if (auto* receiver = dynamic_cast<IQORParamsForm*>(form.get()); receiver && params) receiver->SetQORParams(params);
  return form;
}

void TQVMainForm::LoadFormClass(const std::string& className, bool asTool, const QORStringParams& params,
                                bool keepQuickSearch) {
  if (asTool) return LoadToolWindow(className, params);
  // A class still to come leaves the screen shown as it is.
  if (!FormClassRegistered(className)) throw std::runtime_error("Class " + className + " not found");
  if (FHosted) {
    if (!CanCloseChildWindow()) return;
    FormPanel->SetForm(nullptr);
    FHosted->close();
    FHosted.reset();
    FHostedClass.clear();
  }
  TScreenLockScope lock;
  if (!keepQuickSearch) LoadQuickSearchFormClassName("");
  std::unique_ptr<QDialog> form = NewFormOfClass(className, params);
  if (auto* child = dynamic_cast<TQORChildForm*>(form.get())) LinkQuickSearch(*child, keepQuickSearch);
  FHosted = std::move(form);
  FHostedClass = className;
  GetPrimaryTasks();
  GetRelatedItems(className);
  WorkspaceLabelGradient->setText(FHosted->windowTitle());
  if (auto* child = dynamic_cast<TQORChildForm*>(FHosted.get())) child->SetShowAsToolWindow(false);
  FormPanel->SetForm(FHosted.get());
  SetPermitsforUser();
}

void TQVMainForm::ShowFormClass() {
  if (FHosted) FHosted->show();
}

void TQVMainForm::UnloadFormClass() {
  if (FHosted) {
    FormPanel->SetForm(nullptr);
    FHosted->close();
    FHosted.reset();
    FHostedClass.clear();
  }
  LoadQuickSearchFormClassName("");
}

void TQVMainForm::CloseAllForms() {
  UnloadFormClass();
  SetOverviewform();
  SetPermitsforUser();
}

void TQVMainForm::SetOverviewform() {
  LoadFormClassName(OverviewClass, false, false);
  if (lbTasks->isEnabled()) SelectTaskOfClass(OverviewClass);
}

void TQVMainForm::LoadQuickSearchFormClassName(const std::string& className) {
  QuickSearchFormPanel->SetForm(nullptr);
  FQuickSearch.reset();
  FQuickSearchClass = className;
  QuickSearchLabelGradient->setVisible(!className.empty());
  QuickSearchFormPanel->setVisible(!className.empty());
  if (className.empty()) {
    QuickSearchLabelGradient->setText(QString());
    return;
  }
  FQuickSearch = NewFormOfClass(className, nullptr);
  QuickSearchFormPanel->SetForm(FQuickSearch.get());
  QuickSearchLabelGradient->setText(FQuickSearch->windowTitle());
  FQuickSearch->show();
}

void TQVMainForm::LinkQuickSearch(TQORChildForm& form, bool keepQuickSearch) {
  const std::string className = form.QSFormClassName();
  if (!className.empty() && FormClassRegistered(className) &&
      !(keepQuickSearch && FQuickSearch && FQuickSearchClass == className))
    LoadQuickSearchFormClassName(className);
  if (auto* search = dynamic_cast<TQORQuickSearchForm*>(FQuickSearch.get())) form.SetQuickSearchForm(search);
}

bool TQVMainForm::CanCloseChildWindow() {
  if (!FHosted || GetMode() == ModeView) return true;
  auto* warning = dynamic_cast<IQorCloseWarning*>(FHosted.get());
  if (!warning) return true;
  std::string message;
  if (warning->CanClose(message)) return true;
  MsgDlg(message, mtInformation, {mbOK}, 0);
  return false;
}

// The side lists.

void TQVMainForm::FillSideList(QListWidget* list, const std::vector<TQVRelatedItem>& items) {
  list->clear();
  for (const TQVRelatedItem& item : items) list->addItem(ToQString(item.Caption));
}

void TQVMainForm::GetRelatedItems(const std::string& className) {
  pgcTools->setCurrentWidget(className == OverviewClass ? tbsReports : tbsSteps);
  TStringList lines;
  if (AppOptionsFile) AppOptionsFile->ReadSectionValues(className, lines);
  TQVRelatedItemRules rules = RelatedItemRules();
  rules.ClassPermitted = ClassPermitted;
  rules.OnlyPublic = Permits_OnlyPublic();
  rules.ViewPermitted = [this](int viewIndex) {
    const auto* views = dynamic_cast<const IVNSViewClickForm*>(FHosted.get());
    return !views || views->ViewPermitted(viewIndex);
  };
  const TStringList userLines = UserReportLines(className);
  FRelatedItems = BuildRelatedItems(lines, rules, &userLines);
  FillSideList(lbSteps, FRelatedItems.Steps);
  FillSideList(lbTools, FRelatedItems.Tools);
  FillSideList(lbReports, FRelatedItems.Reports);
  FillSideList(lbGraphs, FRelatedItems.Graphs);
  pgcTools->setTabVisible(pgcTools->indexOf(tbsGraphs), false);
}

void TQVMainForm::RightsChanged() {
  // Read again when the rights event comes: a session the save ended is told
  // so here, the way every error of the program is.
  try {
    QWidget* tab = pgcTools->currentWidget();
    GetPrimaryTasks();
    if (!FHostedClass.empty()) GetRelatedItems(FHostedClass);
    pgcTools->setCurrentWidget(tab);
    SetPermitsforUser();
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}

TQVRelatedItemRules TQVMainForm::RelatedItemRules() const {
  TQVRelatedItemRules rules;
  if (DatabaseConnected() && Permits_ViewReports())
    rules.ReportOf = [](const std::string& value) -> std::optional<TQVRelatedItem> {
      const std::string file = ListedReportFile(value);
      if (!ReportFileExists(file)) return std::nullopt;
      return TQVRelatedItem{GetReportCaption(file), file};
    };
  return rules;
}

TStringList TQVMainForm::UserReportLines(const std::string& className) const {
  TStringList lines;
  if (DatabaseConnected() && UserINIOptionsService) UserINIOptionsService->GetINI().ReadSectionValues(className, lines);
  return lines;
}

void TQVMainForm::UpdateReports(const std::string& className) {
  const TStringList userLines = UserReportLines(className);
  FRelatedItems.Reports = BuildRelatedItems(TStringList(), RelatedItemRules(), &userLines).Reports;
  FillSideList(lbReports, FRelatedItems.Reports);
}

void TQVMainForm::ReportClick(int index) {
  if (index < 0 || index >= static_cast<int>(FRelatedItems.Reports.size())) return;
  const TQVRelatedItem report = FRelatedItems.Reports[index];
  if (report.Value.empty() || report.Value == NoReportsFile) return;
  TStringList filterLines;
  SaveBeforeToolWindowOpen();
  RunHandlingErrors([&] { EditViewExistingReport(report.Value, "VIEW", &filterLines); });
  ReloadAfterToolWindowUpdate(0);
}

void TQVMainForm::ViewClick(int index) {
  THourglassScope hourglass;
  if (!FHosted || index < 0 || index >= static_cast<int>(FRelatedItems.Steps.size())) return;
  if (FRelatedItems.Steps[index].Caption == NoStepsDefined) return;
  const std::string value = FRelatedItems.Steps[index].Value;
  if (auto* views = dynamic_cast<IVNSViewClickForm*>(FHosted.get())) {
    int viewIndex = 0;
    try {
      viewIndex = std::stoi(value);
    } catch (const std::exception&) {
      viewIndex = 0;
    }
    // The control that had the focus (the View list, when picked by keys)
    // keeps it once the view switched, when the form has rows to show.
    const QPointer<QWidget> focused = QApplication::focusWidget();
    const auto* rollup = dynamic_cast<const TQORBusinessRollupForm*>(FHosted.get());
    const bool hadRows = rollup && rollup->List().GetItemCount() > 0;
    views->DoViewClick(*this, viewIndex);
    if (hadRows && focused && QApplication::focusWidget() != focused && focused->isVisible() && focused->isEnabled() &&
        focused->focusPolicy() != Qt::NoFocus)
      focused->setFocus(Qt::OtherFocusReason);
  }
}

void TQVMainForm::SwitchToView(int viewIndex) {
  if (viewIndex < 0) {
    lbSteps->setCurrentRow(-1);
    lbSteps->clearSelection();
    return;
  }
  for (std::size_t index = 0; index < FRelatedItems.Steps.size(); ++index) {
    if (FRelatedItems.Steps[index].Value == std::to_string(viewIndex)) {
      lbSteps->setCurrentRow(static_cast<int>(index));
      return ViewClick(static_cast<int>(index));
    }
  }
}

void TQVMainForm::ToolClick(int index) {
  if (index < 0 || index >= static_cast<int>(FRelatedItems.Tools.size())) return;
  const TQVRelatedItem& tool = FRelatedItems.Tools[index];
  if (tool.Caption == NoToolsDefined || tool.Value.empty()) return;
  if (tool.Value == NoToolsForm || !FormClassRegistered(tool.Value)) return NotImplementedMsg(tool.Caption);
  LoadFormClassName(tool.Value, true, false);
}

// Switching screens on request.

void TQVMainForm::SwitchToTaxBillViewFormWithPeriod(const std::string& parcelNumber, const std::string& season,
                                                    const std::string& year) {
  LoadNonToolFormClassName(TaxBillsClass, false,
                           QORParams({"parcelnbr", parcelNumber, "taxperiodseason", season, "taxperiodyear", year}),
                           false);
  SelectTaskOfClass(TaxBillsClass);
  SetPermitsforUser();
  ShowFormClass();
}

void TQVMainForm::SwitchToTaxBillViewForm(const std::string& parcelNumber) {
  SwitchToTaxBillViewFormWithPeriod(parcelNumber, "", "");
}

void TQVMainForm::SwitchToMasterParcelForm(const std::string& parcelNumber) {
  if (!FormClassRegistered(ParcelsClass)) return NotImplementedMsg("The parcel screen");
  LoadNonToolFormClassName(ParcelsClass, false, QORParams({"parcelnbr", parcelNumber}), false);
  SelectTaskOfClass(ParcelsClass);
  SetPermitsforUser();
  ShowFormClass();
  // The parcel asked for, when it is the first row, shows its General page.
  auto* parcels = dynamic_cast<IVNSMasterParcelForm*>(FHosted.get());
  if (!parcels || parcels->GetListViewCount() == 0) return;
  parcels->SetListViewIndex(0);
  if (parcels->GetSelectedParcel() == parcelNumber) parcels->ViewClick(0);
}

void TQVMainForm::SwitchToReceiptViewForm(const std::string& parcelNumber, const std::string& taxPeriod) {
  if (!FormClassRegistered(ReceiptsClass)) return NotImplementedMsg("The receipts screen");
  LoadNonToolFormClassName(ReceiptsClass, false,
                           QORParams({"taxperiod", taxPeriod, "parcelnbr", parcelNumber, "BeginAcntDate", "01/01/0100",
                                      "EndAcntDate", "01/01/0100"}),
                           false);
  SelectTaskOfClass(ReceiptsClass);
  SetPermitsforUser();
  ShowFormClass();
}

void TQVMainForm::SwitchToDenialsViewForm(const std::string& parcelNumber) {
  if (!FormClassRegistered(DenialsClass)) return NotImplementedMsg("The denials screen");
  LoadFormClassName(DenialsClass, false, false);
  SelectTaskOfClass(DenialsClass);
  if (parcelNumber.empty() || !FHosted) return;
  TScreenLockScope lock;
  if (auto* receiver = dynamic_cast<IQORParamsForm*>(FHosted.get()))
    receiver->SetQORParams(QORParams({"parcelnbr", parcelNumber}));
}

// Requests posted by the screens.

bool TQVMainForm::event(QEvent* event) {
  if (event->type() == RequestEvent) {
    const auto* request = static_cast<TMainFormRequestEvent*>(event);
    try {
      RunRequest(request->Request, request->WParam);
    } catch (const std::exception& error) {
      HandleApplicationException(error);
    }
    return true;
  }
  return TVNSMainForm::event(event);
}

void TQVMainForm::RunRequest(int request, int wParam) {
  switch (request) {
    case StartPayListRequest:
      if (wParam == 1) {
        LoadFormClassName(PayListClass, false, true);
      } else if (wParam == 2 || wParam == 3) {
        SetMode(ModeView);
        LoadFormClassName(TaxBillsClass, false, true);
        SelectTaskOfClass(TaxBillsClass);
        if (wParam == 3) LoadFormClassName(PiltToolClass, true, true);
      }
      break;
    case SelectTaskRequest:
      if (lbTasks->isEnabled() && wParam >= 0 && wParam < lbTasks->count()) TaskClick(wParam);
      break;
    case ExecuteSearchRequest:
      if (auto* search = dynamic_cast<IQVTaxBillSearchForm*>(FQuickSearch.get())) search->FilterWithFocus();
      break;
    case FocusBillDetailRequest:
      LoadFormClassName(TaxBillsClass, false, false);
      SelectTaskOfClass(TaxBillsClass);
      if (auto* bills = dynamic_cast<IQVTaxBillFocusForm*>(FHosted.get())) {
        bills->SetBillToFilter(wParam);
        bills->ViewClick();
      }
      break;
    default:
      break;
  }
}

// Tool windows.

void TQVMainForm::SaveBeforeToolWindowOpen() {
  if (auto* form = dynamic_cast<TQORBusinessRollupForm*>(FHosted.get())) form->SaveBeforeToolWindowOpen();
}

void TQVMainForm::ReloadAfterToolWindowUpdate(int reloadKind) {
  if (auto* form = dynamic_cast<TQORBusinessRollupForm*>(FHosted.get())) form->ReloadAfterToolWindowUpdate();
  if (reloadKind) pgcTools->setCurrentWidget(tbsSteps);
}

// Opening and closing the database.

void TQVMainForm::InternalBeforeOpen() {
  TVNSMainForm::InternalBeforeOpen();
  if (DataModule()) AssignVNSClasses(DataModule()->Storage());
}

void TQVMainForm::InternalOpen() {
  TVNSMainForm::InternalOpen();
  // An administrator's save reaches the open program: its commands follow
  // the rights as they are now.
  if (QorIbxAuthDataModule) QorIbxAuthDataModule->SetOnRightsChanged([this] { RightsChanged(); });
  // The clerk's pay list lives as long as the database is open.
  ProgramPayList() = std::make_unique<TQVTaxReceiptPayments>();
  ProgramPayList()->SetMode(pay_list_mode::Cashier);
  CloseAllForms();
  if (TStorage* storage = Storage()) storage->SetTestDate(0);
  ShowDateAndUser();
}

void TQVMainForm::InternalClose() {
  UnloadFormClass();
  ProgramPayList().reset();
  TVNSMainForm::InternalClose();
  SetOverviewform();
  ShowDateAndUser();
}

void TQVMainForm::InternalShutDown() {
  UnloadFormClass();
  ProgramPayList().reset();
  TVNSMainForm::InternalShutDown();
}
