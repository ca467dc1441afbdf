#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/services/dialogs/msg_dlg_types.h"
#include "ground/values/qor_variant.h"
#include "framework/screens/child_form.h"
#include "framework/screens/rollup_list_adapter.h"

class QAction;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomModel;
class TQORCustomBusinessRules;
class TQORRollout;
class TQorGradientCaption;
class TQORSearch;
class TQORViewService;

// The window that hosts task forms and holds the mode of every one of them:
// 0 view, 1 edit, 2 insert.
class IQORBusinessRollupFormContext {
 public:
  virtual ~IQORBusinessRollupFormContext() = default;
  virtual void SetMode(int mode) = 0;
  virtual int GetMode() const = 0;
  virtual void CancelUpdatesForTaskForms() = 0;
  virtual void ApplyUpdatesForTaskForms() = 0;
};

// The context new task forms take (the main window sets itself); answers
// the one replaced.
IQORBusinessRollupFormContext* SetBusinessRollupFormContext(IQORBusinessRollupFormContext* context);

// What the main window asks a hosted form before it replaces it.
class IQorCloseWarning {
 public:
  virtual ~IQorCloseWarning() = default;
  virtual bool CanClose(std::string& message) = 0;
};

// A list column, or a column inferred from a filter, without a sort.
class ENoSortByColumn : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The base of the main task screens: one page of rows in a list (on a list
// form inside a roll-out) and the current row in the detail below it. Pages
// are read by key with one extra row that tells whether another page
// follows; the modes are kept by the hosting window's context.
class TQORBusinessRollupForm : public TQORChildForm, public IQorCloseWarning {
  Q_OBJECT

 public:
  enum TMode { ModeView = 0, ModeEdit = 1, ModeInsert = 2 };
  // The event the roll-out posts to itself to focus the list afterwards.
  static const int CMRolloutEvent = 1024 + 10;

  explicit TQORBusinessRollupForm(QWidget* owner = nullptr);
  ~TQORBusinessRollupForm() override;

  // Makes the list form of that registered class inside the roll-out, takes
  // its list view over and reads the first page. Raises std::invalid_argument
  // for a class that is not registered.
  void SetListFormClassName(const std::string& className);
  void SetlvDisplay(QTreeWidget* listView);
  void SetFilterAndFocusList(const std::string& filter);
  void GoToRecord(const Variant& value, bool reposition);
  void FocusListview();
  virtual void UpdateNavButtons(bool force);
  void HookAskQuestionEvent();
  static Variant IncVariant(const Variant& value);
  bool onFirstPage() const { return FOnFirstPage; }
  bool onLastPage() const { return FOnLastPage; }
  bool onFirstRow() const;
  bool onLastRow() const;

  bool CanClose(std::string& message) override;

  // Hooks, in the order the screens know them.
  virtual int InferColumnOrder(const std::string& filter) { return -1; }
  virtual void SetFilter(const std::string& filter);
  virtual void AskQuestion(TQORCustomBusinessRules* sender, const std::string& question, TMsgDlgButtons buttons,
                           int& answer);
  virtual bool AddDatatoList() { return true; }
  virtual void DoDisplayData();
  virtual void DisplayData();
  virtual void DisplayDetail() { UpdateNavButtons(false); }
  virtual void DisplayDataEmpty() {}
  virtual void DisplayItemInList(QTreeWidgetItem* item) = 0;
  virtual void EnableControls(bool editing);
  virtual void FillList();
  virtual void DoFilter();
  virtual void InitializeFilter() { Filter = "1=1"; }
  virtual void InternalDoFilter();
  virtual void UpdateData() { UpdateDataBind(); }
  virtual void ValidateData();
  virtual void ListDblClick();
  virtual void ListOnClick();
  virtual void ListOnChange() {}
  virtual void ListColumnClick(int column);
  virtual void ListOnSelectItem(QTreeWidgetItem* item, bool selected);
  virtual void AfterCMRollout() {}
  virtual void ClearList();
  virtual void GotoSavedPosition();
  virtual void SavePosition();
  virtual void SaveTopItemKeyValue(QTreeWidgetItem* item);
  virtual void RepositionToSavedPage();
  virtual void ReloadDataIntoObjects() = 0;
  virtual void NextPage();
  virtual void PriorPage();
  virtual void FirstPage();
  virtual void LastPage();
  virtual void SortData();
  virtual void SelectListViewItemByIndex(int index);
  virtual void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) {}
  virtual int ComputeNumberOfRecordsPerPage() const;
  virtual void SetInitialFocus() { FocusListview(); }
  virtual void InternalResize();
  virtual void InternalListviewResize();
  virtual void BeforeCollapseFromList() {}
  virtual void BeforeCollapseByUser() {}
  virtual void BeforeExpand() {}
  virtual void EnableDetailControls(bool editing);
  virtual void SetInitialFormState();
  virtual void AfterNavigate() {}
  virtual void AfterInternalApplyUpdates() {}
  virtual void AfterInternalCancelUpdates() {}
  virtual void DisplayDataBind() {}
  virtual void UpdateDataBind() {}
  virtual void BindBeforeApplyUpdates() {}
  virtual void BindToBusinessRules() {}
  virtual void SaveNewRecordPosition();
  virtual void LoadFirstPageIfPriorPageBlank();
  virtual TCustomModel* GetLastItemOnPage() const;
  virtual TCustomModel* GetFirstItemOnPage() const;
  virtual void SaveBeforeToolWindowOpen();
  virtual void ReloadAfterToolWindowUpdate();
  virtual void InternalBeginUpdates() {}
  virtual void InternalApplyUpdates() = 0;
  virtual void InternalCancelUpdates() = 0;
  virtual void BeforeSave();
  virtual void AfterSave();
  virtual void SyncBoundViewService() {}
  virtual void FreeBusinessObjects();
  static bool ViewPermits(int viewIndex) { return true; }

  // The list form empties its list when the quick-search criteria change.
  void ClearListForNewCriteria() override;

  TQORRollout* Rollout = nullptr;
  QWidget* pnlHeader = nullptr;
  QWidget* pnlFooter = nullptr;
  // Thin bands along the top of the header and the foot of the footer,
  // behind whatever a screen puts on the panels.
  TQorGradientCaption* HeaderGradient = nullptr;
  TQorGradientCaption* FooterGradient = nullptr;
  QAction* actSave = nullptr;
  QAction* actCancel = nullptr;
  QAction* actNew = nullptr;
  QAction* actEdit = nullptr;
  QAction* actDelete = nullptr;
  QAction* actPriorRecord = nullptr;
  QAction* actNextRecord = nullptr;
  QAction* actNextPage = nullptr;
  QAction* actPriorPage = nullptr;
  QAction* actFirstPage = nullptr;
  QAction* actLastPage = nullptr;

  QString CollapsedCaption;
  QString EditCaption;
  QString ListCaption;
  QString ViewCaption;
  int CollapsedHeight = 22;
  // The detail controls hidden while the list is expanded.
  std::vector<QPointer<QWidget>> FHiddenDetail;
  int ExpandedHeight = 446;
  int SavedRowIndex = -1;
  // The key of the row saved as the current one; GotoSavedPosition finds
  // it again on the page read, else stays at SavedRowIndex.
  Variant SavedRowKey;
  bool ProportionalColumns = false;
  std::string SortFields;
  std::string SortProperties;
  std::string Filter;
  bool Inserting = false;
  // A save the database refuses leaves the form in edit when set; when clear
  // the form goes back to view and shows what is stored. A refused check of
  // the typed values always stays in edit.
  bool StayInEditOnError = false;
  int InitialSortColumn = 0;
  Variant SavedTopKey;
  Variant SavedTopSortValue;
  // A row of the page's class (owned) where a reload starts.
  std::unique_ptr<TCustomModel> SavedTopRow;

  QTreeWidget* ListView() const { return FList.ListView(); }
  // The list behind the questions the form asks of it.
  TQorBusinessRollupListView& List() { return FList; }
  const TQorBusinessRollupListView& List() const { return FList; }
  QWidget* ListForm() const { return FListForm.get(); }
  TQORSearch* Search() const { return FSearch.get(); }
  TQORViewService* ViewService() const { return FViewService.get(); }
  IQORBusinessRollupFormContext* Context() const { return FContext; }
  // The mode the context holds; view without a context.
  int Mode() const;

  void actSaveExecute();
  void actCancelExecute();
  void actNewExecute();
  void actEditExecute();
  void actDeleteExecute();
  void actNextRecordExecute();
  void actPriorRecordExecute();
  void actNextPageExecute();
  void actPriorPageExecute();
  void actFirstPageExecute();
  void actLastPageExecute();

 protected:
  // A form that holds its own modes (a modal one) in place of the main window's.
  void SetContext(IQORBusinessRollupFormContext* context) { FContext = context; }
  // The screen's search and view service (the service reads the search).
  void SetBusinessObjects(std::unique_ptr<TQORSearch> search, std::unique_ptr<TQORViewService> service);
  // The width the page size follows.
  virtual int ScreenWidth() const;
  // The row a list item shows.
  static TCustomModel* ItemRow(const QTreeWidgetItem* item);
  // The key of the row a list item shows, kept when the item was added.
  Variant ItemKey(const QTreeWidgetItem* item) const;
  int SelectedIndex() const;

  void FormShow() override;
  virtual void RolloutExpand();
  void RolloutCollapse();
  // The detail part (what the layout holds between the list and the footer)
  // gives the window to the expanded list and comes back when it collapses.
  void ShowDetailPart(bool shown);
  void CMRollout();
  void ExpandRollout();
  // Moves the view service onto the page row a list item shows.
  void MoveToItemRow(const QTreeWidgetItem* item);
  void MoveToRow(TCustomModel* row);
  // Finds the list in the list form just made and takes it over.
  virtual void TakeOverListForm(QWidget& listForm);
  // The list view's events go to the form's handlers.
  void ConnectListView(QTreeWidget* listView);
  // Rows in the colour map's even and odd colours, their text black.
  void PaintRowsInColourMap(QTreeWidget* listView) const;
  void PlaceGradientCaptions();
  // Reads the first page of the initial sort into the list and shows it.
  void OpenFirstPage();
  // Runs a sort; a column without one is told in an information box.
  static void ShowingSortRefusal(const std::function<void()>& sort);
  // Saves the top of the page a reload starts from.
  virtual void SaveTopOfPage();
  // The record and page actions navigation enables and disables together.
  virtual std::vector<QAction*> NavigationActions() const;
  void SelectRow(int index);
  void AdjustColumnWidths();

  bool event(QEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  QAction* MakeAction(const char* name, const QString& text, const QString& hint);
  // Enables or disables the roll-out; one disabled while it holds the focus
  // hands the focus to the quick search's first box.
  void EnableRollout(bool enabled);
  // A page read with one extra row: the read runs with the page size plus
  // one, and the size is restored whatever happens; answers the rows read.
  int ReadWithExtraRow(const std::function<void()>& read);
  int PageRowCount() const;
  void DeletePageRow(int index);
  bool ListHasRows() const;
  void ReleaseList();
  void ReloadAtSavedTop();

  std::unique_ptr<QWidget> FListForm;
  std::string FListFormClassName;
  TQorBusinessRollupListView FList;
  std::unique_ptr<TQORViewService> FViewService;
  std::unique_ptr<TQORSearch> FSearch;
  IQORBusinessRollupFormContext* FContext = nullptr;
  bool FFirstFocus = true;
  bool FFirstShow = true;
  bool FOnFirstPage = true;
  bool FOnLastPage = true;
};
