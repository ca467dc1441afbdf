#pragma once

#include <QEvent>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ground/values/qor_params.h"
#include "program/screens/qv_primary_tasks.h"
#include "program/screens/qv_related_items.h"
#include "program/screens/vns_main_form.h"
#include "framework/screens/vns_main_form_interfaces.h"

class QLabel;
class QListWidget;
class TQorCaptionPanel;
class QStatusBar;
class QTabWidget;
class QTimer;
class TQORChildForm;
class TQorFormPanel;
class TVNSReportMenus;

// The program's main window: the task list with its shortcut keys, the side
// lists of the hosted form (views, tools, reports, graphs), the quick-search
// panel, one hosted task form in the workspace, the status bar with date,
// time and user, the commands enabled by the user's rights and the edit lock.
class TQVMainForm : public TVNSMainForm, public IVNSMainForm {
 public:
  // The event of a posted request (qv_main_form_requests.h).
  static const QEvent::Type RequestEvent;

  explicit TQVMainForm(QWidget* parent = nullptr);
  ~TQVMainForm() override;

  // IVNSMainForm.
  void SetMode(int mode) override;
  int GetMode() const override { return TQORMainForm::GetMode(); }
  void CancelUpdatesForTaskForms() override {}
  void ApplyUpdatesForTaskForms() override {}
  void SaveBeforeToolWindowOpen() override;
  void ReloadAfterToolWindowUpdate(int reloadKind) override;
  void SwitchToView(int viewIndex) override;
  void SwitchToDenialsViewForm(const std::string& parcelNumber) override;
  void SwitchToTaxBillViewForm(const std::string& parcelNumber) override;
  void UnattendedBackup(const std::string& folder, const std::string& comment) override {
    TVNSMainForm::UnattendedBackup(folder, comment);
  }

  // Opens a task form (or, as a tool, a modal tool window) by registered
  // class name; a name that is not registered raises.
  void LoadFormClassName(const std::string& className, bool asTool, bool keepQuickSearch) override;
  // The same with parameters for the new form, without showing it.
  void LoadNonToolFormClassName(const std::string& className, bool asTool, const QORStringParams& params,
                                bool keepQuickSearch);
  void ShowFormClass();
  void UnloadFormClass();
  void CloseAllForms();
  void SetOverviewform();
  void LoadQuickSearchFormClassName(const std::string& className);
  bool CanCloseChildWindow();

  void SwitchToTaxBillViewFormWithPeriod(const std::string& parcelNumber, const std::string& season,
                                         const std::string& year) override;
  void SwitchToMasterParcelForm(const std::string& parcelNumber) override;
  void SwitchToReceiptViewForm(const std::string& parcelNumber, const std::string& taxPeriod) override;

  void GetPrimaryTasks();
  void GetRelatedItems(const std::string& className);
  // An administrator changed the rights while the database is open: the
  // tasks, the side lists and the commands follow the rights as they are now.
  void RightsChanged();
  void SelectTaskViaShortcut(int index);
  // The task click: loads the task of that index.
  void TaskClick(int index);
  void ViewClick(int index);
  void ToolClick(int index);
  // Runs the report of that line of the Reports tab.
  void ReportClick(int index);
  // Lists the reports of the user's section of the class again.
  void UpdateReports(const std::string& className);

  // Part of the commands (qv_main_form_permits.cpp).
  void SetPermitsforUser();
  void UpdateMenuItemsWithProductName() override;
  // Rebuilds the Reports menu of the program's reports.
  void AdjustReportsMenu();
  // Opens the support-meeting page; Not Implemented while the installation names none.
  void JoinSupportMeeting();
  void HelpCheckForUpdatesActionExecute() override;

  // The class name of the hosted form; empty when none.
  std::string HostedClassName() const { return FHostedClass; }
  QWidget* HostedForm() const override;

  TQorFormPanel* FormPanel;
  TQorFormPanel* QuickSearchFormPanel;
  TQorCaptionPanel* QuickSearchPanel;
  QLabel* QuickSearchLabelGradient;
  QLabel* PrimaryTasksLabelGradient;
  QLabel* WorkspaceLabelGradient;
  QListWidget* lbTasks;
  QListWidget* lbTaskShortCuts;
  QTabWidget* pgcTools;
  QWidget* tbsSteps;
  QWidget* tbsTools;
  QWidget* tbsReports;
  QWidget* tbsGraphs;
  QListWidget* lbSteps;
  QListWidget* lbTools;
  QListWidget* lbReports;
  QListWidget* lbGraphs;
  QStatusBar* StatusBar;
  std::vector<QLabel*> StatusPanels;
  QTimer* Timer;
  QMenu* ViewMenu = nullptr;
  QMenu* ReportsMenu = nullptr;

  const std::vector<TQVPrimaryTask>& Tasks() const { return FTasks; }
  const TQVRelatedItems& RelatedItems() const { return FRelatedItems; }

 protected:
  void InternalBeforeOpen() override;
  void InternalOpen() override;
  void InternalClose() override;
  void InternalShutDown() override;
  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void BuildWorkspace();
  void BuildMenus();
  void BuildStatusBar();
  void ShowDateAndUser();
  void ShowTime();
  void LoadFormClass(const std::string& className, bool asTool, const QORStringParams& params, bool keepQuickSearch);
  void LoadToolWindow(const std::string& className, const QORStringParams& params);
  // A new form of the class, handed this window (IVNSMainFormClient) and the parameters (IQORParamsForm).
  std::unique_ptr<QDialog> NewFormOfClass(const std::string& className, const QORStringParams& params);
  // The quick search the form names (the one shown already when it is to be
  // kept and of that class) goes beside it, linked both ways; a form that
  // names none takes a kept one.
  void LinkQuickSearch(TQORChildForm& form, bool keepQuickSearch);
  void SelectTaskOfClass(const std::string& className);
  void SetTaskIndex(int index);
  void FillSideList(QListWidget* list, const std::vector<TQVRelatedItem>& items);
  // The reports the user may see, found as the Reports tab lists them.
  TQVRelatedItemRules RelatedItemRules() const;
  // The user's report lines of the class (none without a database).
  TStringList UserReportLines(const std::string& className) const;
  void RunRequest(int request, int wParam);
  void OpenDialogOfClass(const std::string& className);
  // After a preference dialog's OK: the report lists and, for the system
  // dialog, the overview page's links.
  void ReloadAfterPreferences(bool systemPreferences);
  // The settlement export (or its name-change mode), then the finished
  // dialog with the archive made.
  void CreateSettlementFiles(bool nameChanges);
  void SetLocked(bool locked);
  // A Reports menu entry: the selection dialog on its folder, then the run.
  void ReportMenuSelected(const std::string& category);

  std::unique_ptr<QDialog> FHosted;
  std::unique_ptr<QDialog> FQuickSearch;
  std::string FHostedClass;
  std::string FQuickSearchClass;
  std::vector<TQVPrimaryTask> FTasks;
  TQVRelatedItems FRelatedItems;
  std::unique_ptr<TVNSReportMenus> FReportMenus;
  int FModeCopy = 0;
};
