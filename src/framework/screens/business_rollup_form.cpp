/*
 * Runs a form that shows one business object as a paged list inside a collapsible roll-out, with
 * the detail controls of the current row beneath it. The search holds the rows of one page, the
 * view service reads pages and keeps the current row, and the list mirrors that page; after each
 * read FillList rebuilds the list and a row is selected again. Paging reads one row more than a
 * page holds to learn whether another page follows. Save and cancel remember the position, reload
 * the page and go back to it. The business objects must be set before a list form is attached,
 * because attaching it filters and fills at once.
 */
#include "framework/screens/business_rollup_form.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QVariant>
#include <exception>

#include "foundation/services/database/abort_exception.h"
#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/dialogs/message_dialogs.h"
#include "foundation/services/model/custom_models.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/rules/business_rules.h"
#include "framework/rules/qor_search.h"
#include "framework/rules/view_service.h"
#include "framework/screens/list_view.h"
#include "framework/screens/quick_search_form.h"
#include "ground/values/assertion_failed.h"
#include "ground/values/qor_typinfo.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/layout_routines.h"
#include "ui/controls/qor_panel.h"
#include "ui/widgets/forms/form_classes.h"
#include "ui/widgets/forms/gradients.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

// Each form copies this pointer in its constructor, so a later change reaches new forms and leaves
// existing ones as they are.
IQORBusinessRollupFormContext* RollupFormContext = nullptr;

// The height of the header's and the footer's gradient band.
constexpr int GradientCaptionHeight = 4;

// An expanded roll-out takes the room the form has, up to its height, before
// the stretch under it.
constexpr int ExpandedRolloutStretch = 1000;

// The expanded roll-out's height: at most height, and less when the form is
// given less room, never holding the form at its size.
void SetExpandedRolloutHeight(QWidget& rollout, int height) {
  // RolloutCollapse fixes the height, which sets the minimum as well as the maximum. Without this
  // reset the minimum would stay at the collapsed height.
  rollout.setMinimumHeight(0);
  rollout.setMaximumHeight(height);
}

// Throws instead of ending the program, and unlike the standard assert macro it also checks in
// builds that define NDEBUG.
void RollupAssert(bool condition) {
  if (!condition) throw EAssertionFailed("Assertion failure");
}

// The search's page size for the life of the object, plus one.
class TExtraRowScope {
 public:
  // Raises the page size at once: a search that shows 40 rows reads up to 41 while the scope
  // lives.
  explicit TExtraRowScope(TQORSearch& search) : FSearch(search), FSize(search.RecordsPerPage) {
    search.RecordsPerPage = FSize + 1;
  }
  // Puts the size back when a read throws too, so a failed read can't leave the page size one too
  // large.
  ~TExtraRowScope() { FSearch.RecordsPerPage = FSize; }
  int Size() const { return FSize; }

 private:
  TQORSearch& FSearch;
  int FSize;
};

}  // namespace

// Returns the former context so that a caller can put it back. Nothing here deletes a context, so
// its owner must keep it alive as long as forms use it.
IQORBusinessRollupFormContext* SetBusinessRollupFormContext(IQORBusinessRollupFormContext* context) {
  IQORBusinessRollupFormContext* previous = RollupFormContext;
  RollupFormContext = context;
  return previous;
}

// Builds the layout from top to bottom: header, roll-out, stretch, footer. ShowDetailPart depends
// on this order, as it takes whatever lies between the roll-out and the footer for the detail
// part.
TQORBusinessRollupForm::TQORBusinessRollupForm(QWidget* owner) : TQORChildForm(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 0, 5, 0);
  layout->setSpacing(0);
  pnlHeader = new QWidget(this);
  pnlHeader->setObjectName("pnlHeader");
  HeaderGradient = new TQorGradientCaption(pnlHeader);
  HeaderGradient->setObjectName("HeaderGradient");
  Rollout = new TQORRollout("&List (Left-Click this header or press Alt-L to expand the list)", this);
  Rollout->setObjectName("Rollout");
  new QVBoxLayout(Rollout->Content());
  Rollout->Content()->layout()->setContentsMargins(0, 0, 0, 0);
  pnlFooter = new QWidget(this);
  pnlFooter->setObjectName("pnlFooter");
  FooterGradient = new TQorGradientCaption(pnlFooter);
  FooterGradient->setObjectName("FooterGradient");
  // The filter lets eventFilter see the panels' resizes and put the gradient bands back in place.
  // The minimum height keeps room for a band in a panel that is otherwise empty.
  for (QWidget* panel : {pnlHeader, pnlFooter}) {
    panel->setMinimumHeight(GradientCaptionHeight);
    panel->installEventFilter(this);
  }
  HeaderGradient->lower();
  FooterGradient->lower();
  layout->addWidget(pnlHeader);
  layout->addWidget(Rollout, ExpandedRolloutStretch);
  layout->addStretch(1);
  layout->addWidget(pnlFooter);
  // Changes of the roll-out's state arrive here whether a click or SetCollapsed caused them, so
  // the code that follows a change lives in these two handlers.
  connect(Rollout, &TQORRollout::OnExpand, this, [this] { RolloutExpand(); });
  connect(Rollout, &TQORRollout::OnCollapse, this, [this] { RolloutCollapse(); });

  actSave = MakeAction("actSave", "Save", "");
  actCancel = MakeAction("actCancel", "Cancel", "");
  actNew = MakeAction("actNew", "New", "");
  actEdit = MakeAction("actEdit", "Edit", "");
  actDelete = MakeAction("actDelete", "Delete", "");
  actPriorRecord = MakeAction("actPriorRecord", "", "|Click or Up Arrow for prior record");
  actNextRecord = MakeAction("actNextRecord", "", "|Click or Down Arrow for next record");
  actNextPage = MakeAction("actNextPage", "", "|Click for next page");
  actPriorPage = MakeAction("actPriorPage", "", "|Click for prior page");
  actFirstPage = MakeAction("actFirstPage", "", "|Click for first page");
  actLastPage = MakeAction("actLastPage", "", "|Click for last page");
  connect(actSave, &QAction::triggered, this, [this] { actSaveExecute(); });
  connect(actCancel, &QAction::triggered, this, [this] { actCancelExecute(); });
  connect(actNew, &QAction::triggered, this, [this] { actNewExecute(); });
  connect(actEdit, &QAction::triggered, this, [this] { actEditExecute(); });
  connect(actDelete, &QAction::triggered, this, [this] { actDeleteExecute(); });
  connect(actPriorRecord, &QAction::triggered, this, [this] { actPriorRecordExecute(); });
  connect(actNextRecord, &QAction::triggered, this, [this] { actNextRecordExecute(); });
  connect(actNextPage, &QAction::triggered, this, [this] { actNextPageExecute(); });
  connect(actPriorPage, &QAction::triggered, this, [this] { actPriorPageExecute(); });
  connect(actFirstPage, &QAction::triggered, this, [this] { actFirstPageExecute(); });
  connect(actLastPage, &QAction::triggered, this, [this] { actLastPageExecute(); });

  CollapsedCaption = "Detai&l View (Left-Click this header or press Alt-L to display the list)";
  EditCaption = "Detail View";
  ListCaption = "%1 &List (Double-Click the %2 you wish to view/edit)";
  ViewCaption = "%1 View (Left-Click this header or press Alt-L to display the list)";
  FContext = RollupFormContext;
  // The search may be gone while the list still asks for a key, and then the key is empty.
  FList.RowKey = [this](const TCustomModel& row) { return FSearch ? FSearch->RowKey(row) : Variant(); };
  // Stays hidden until SetListFormClassName puts a list form into it.
  Rollout->hide();
}

// The event filter and the list are let go while the form is still whole, and the business objects
// go after the list that shows their rows.
TQORBusinessRollupForm::~TQORBusinessRollupForm() {
  ReleaseList();
  FreeBusinessObjects();
}

// The action is also added to the form itself, so it belongs to the form's actions even if no
// button shows it.
QAction* TQORBusinessRollupForm::MakeAction(const char* name, const QString& text, const QString& hint) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  // Drops the leading bar: "|Click for next page" becomes the status tip "Click for next page". A
  // hint must therefore start with one character that may be lost.
  if (!hint.isEmpty()) action->setStatusTip(hint.mid(1));
  addAction(action);
  return action;
}

// Replaces the service before the search, so the old service is gone before the old search is
// freed. FreeBusinessObjects keeps the same order.
void TQORBusinessRollupForm::SetBusinessObjects(std::unique_ptr<TQORSearch> search,
                                                std::unique_ptr<TQORViewService> service) {
  FViewService = std::move(service);
  FSearch = std::move(search);
}

void TQORBusinessRollupForm::FreeBusinessObjects() {
  FViewService.reset();
  FSearch.reset();
}

// Without a context the form counts as viewing, and the SetMode calls elsewhere are skipped.
int TQORBusinessRollupForm::Mode() const { return FContext ? FContext->GetMode() : ModeView; }

int TQORBusinessRollupForm::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

// A width of 1024 or less gives 40 rows and 1025 or more gives 60. With no screen the width is 0,
// which gives 40.
int TQORBusinessRollupForm::ComputeNumberOfRecordsPerPage() const { return ScreenWidth() > 1024 ? 60 : 40; }

// The row's address is kept as a number in the item's first column. An item without that data
// yields 0 and so a null row. The item doesn't own the row, so the pointer is good only while the
// search keeps the page.
TCustomModel* TQORBusinessRollupForm::ItemRow(const QTreeWidgetItem* item) {
  return item ? reinterpret_cast<TCustomModel*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

Variant TQORBusinessRollupForm::ItemKey(const QTreeWidgetItem* item) const {
  QTreeWidget* listView = FList.ListView();
  return item && listView ? FList.ItemKey(listView->indexOfTopLevelItem(const_cast<QTreeWidgetItem*>(item)))
                          : Variant();
}

int TQORBusinessRollupForm::SelectedIndex() const { return FList.GetSelectedItemIndex(); }

bool TQORBusinessRollupForm::ListHasRows() const { return FList.GetItemCount() > 0; }

// Must run before the list form is destroyed, as FList would otherwise keep pointing at a deleted
// control.
void TQORBusinessRollupForm::ReleaseList() {
  // The control has to be fetched before the two calls below make FList forget it.
  if (QWidget* control = FList.Control()) control->removeEventFilter(this);
  FList.SetListView(nullptr);
  FList.SetGrid(nullptr);
}

// Counts the rows the search holds, which can differ from the rows in the list: AddDatatoList may
// leave some out, and ReadWithExtraRow may have added one.
int TQORBusinessRollupForm::PageRowCount() const {
  return FSearch && FSearch->Models ? FSearch->Models->Count() : 0;
}

void TQORBusinessRollupForm::DeletePageRow(int index) { FSearch->Models->Delete(index); }

// With nothing selected the index is -1, which counts as the first row.
bool TQORBusinessRollupForm::onFirstRow() const { return SelectedIndex() <= 0; }

// A list of no rows or one row counts as being on its last row, whatever is selected.
bool TQORBusinessRollupForm::onLastRow() const {
  const int count = FList.GetItemCount();
  return count < 2 || SelectedIndex() == count - 1;
}

// Swaps the list form for one of the named class. The old form is gone before the new one is made,
// so an unknown name throws and leaves the form without a list. An empty name just removes the
// list.
void TQORBusinessRollupForm::SetListFormClassName(const std::string& className) {
  FListFormClassName = className;
  ReleaseList();
  FListForm.reset();
  if (className.empty()) return;
  std::unique_ptr<QDialog> form = CreateFormOfClass(className);
  if (!form) throw std::invalid_argument("Class " + className + " not found");
  Rollout->show();
  // Qt::Widget turns the dialog from a window of its own into a plain child that the layout can
  // place.
  form->setParent(Rollout->Content(), Qt::Widget);
  Rollout->Content()->layout()->addWidget(form.get());
  form->show();
  // Ownership is stored before the list is taken over, since TakeOverListForm reads the first page
  // and may throw.
  FListForm = std::move(form);
  TakeOverListForm(*FListForm);
}

// With several trees in the form the last one found is used. With none, the list is set to null
// and the page is still read.
void TQORBusinessRollupForm::TakeOverListForm(QWidget& listForm) {
  QTreeWidget* found = nullptr;
  for (QTreeWidget* list : listForm.findChildren<QTreeWidget*>()) found = list;
  SetlvDisplay(found);
}

void TQORBusinessRollupForm::SetlvDisplay(QTreeWidget* listView) {
  ConnectListView(listView);
  // Has to be set before the first page opens, because FillList creates the items and needs this
  // to give them their text.
  FList.OnDisplayItemInListView = [this](TQorBusinessRollupListView&, QTreeWidgetItem* item) {
    DisplayItemInList(item);
  };
  OpenFirstPage();
}

// Connects to the tree the form is given. ReleaseList takes the event filter off again, while
// these connections end when the tree is destroyed.
void TQORBusinessRollupForm::ConnectListView(QTreeWidget* listView) {
  FList.SetListView(listView);
  if (!listView) return;
  listView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  PaintRowsInColourMap(listView);
  listView->installEventFilter(this);
  connect(listView, &QTreeWidget::itemDoubleClicked, this, [this] { ListDblClick(); });
  connect(listView, &QTreeWidget::itemClicked, this, [this] { ListOnClick(); });
  connect(listView, &QTreeWidget::itemSelectionChanged, this, [this] { ListOnChange(); });
  // Wrapped because a column may have no sort field. The refusal is then told to the user here and
  // doesn't escape from the signal handler.
  connect(listView->header(), &QHeaderView::sectionClicked, this,
          [this](int column) { ShowingSortRefusal([&] { ListColumnClick(column); }); });
  connect(listView, &QTreeWidget::currentItemChanged, this,
          [this](QTreeWidgetItem* current) { ListOnSelectItem(current, current != nullptr); });
  listView->header()->setSectionsClickable(true);
}

// A TQORListView paints its own row colours, while a plain tree gets them through its palette.
// Without a colour map the default colours are used.
void TQORBusinessRollupForm::PaintRowsInColourMap(QTreeWidget* listView) const {
  const TQorSetControlColors defaults;
  const TQorSetControlColors& colours = ControlColors() ? *ControlColors() : defaults;
  // Row 0 is an even row.
  if (auto* list = dynamic_cast<TQORListView*>(listView)) {
    list->SetRowColorOne(colours.EvenRowColor);
    list->SetRowColorTwo(colours.OddRowColor);
    list->RowCanvasColor = Qt::black;
    list->DrawRowColors = true;
    return;
  }
  QPalette palette = listView->palette();
  palette.setColor(QPalette::Base, colours.EvenRowColor);
  palette.setColor(QPalette::AlternateBase, colours.OddRowColor);
  palette.setColor(QPalette::Text, Qt::black);
  listView->setPalette(palette);
  listView->setAlternatingRowColors(true);
}

// The header's band sits at the top and the footer's at the bottom: a footer 30 high puts its 4
// pixel band at 26.
void TQORBusinessRollupForm::PlaceGradientCaptions() {
  HeaderGradient->setGeometry(0, 0, pnlHeader->width(), GradientCaptionHeight);
  FooterGradient->setGeometry(0, pnlFooter->height() - GradientCaptionHeight, pnlFooter->width(),
                              GradientCaptionHeight);
}

// Turns a refused sort into a message. Other exceptions pass through.
void TQORBusinessRollupForm::ShowingSortRefusal(const std::function<void()>& sort) {
  try {
    sort();
  } catch (const ENoSortByColumn& error) {
    MsgDlg(error.what(), mtInformation, {mbOK}, 0);
  }
}

// The sort and the filter must be known before DoFilter, which hands both to the search. The list
// is filled before the roll-out expands, because expanding selects the current row in it.
void TQORBusinessRollupForm::OpenFirstPage() {
  FieldAndPropertyForColumn(InitialSortColumn, SortFields, SortProperties);
  InitializeFilter();
  DoFilter();
  HookAskQuestionEvent();
  FillList();
  ExpandRollout();
  DoDisplayData();
}

void TQORBusinessRollupForm::HookAskQuestionEvent() {
  RollupAssert(FViewService != nullptr);
  FViewService->OnAskQuestion = [this](TQORCustomBusinessRules* sender, const std::string& question,
                                       TMsgDlgButtons buttons, int& answer) {
    AskQuestion(sender, question, buttons, answer);
  };
}

void TQORBusinessRollupForm::AskQuestion(TQORCustomBusinessRules*, const std::string& question,
                                         TMsgDlgButtons buttons, int& answer) {
  answer = MsgDlg(question, mtConfirmation, buttons, 0);
}

// Runs a read with the page size raised by one and returns the row count, extra row included. The
// caller must then remove that row if the count reached size plus one: the last one after reading
// forwards, the first one after reading backwards.
int TQORBusinessRollupForm::ReadWithExtraRow(const std::function<void()>& read) {
  // Rows of the page about to be freed must not stay under the rules.
  FViewService->ClearBR();
  TExtraRowScope extra(*FSearch);
  try {
    read();
  } catch (...) {
    // The old page may be freed already: the list shows what the search holds.
    FillList();
    throw;
  }
  return PageRowCount();
}

// With a page of 40, a result of 41 rows means more follow, so row 40 is dropped and 40 stay. A
// result of 40 or fewer means this is also the last page.
void TQORBusinessRollupForm::DoFilter() {
  // Set before the read, since ReadWithExtraRow derives its raised size from this value and
  // restores it afterwards.
  FSearch->RecordsPerPage = ComputeNumberOfRecordsPerPage();
  const int size = FSearch->RecordsPerPage;
  const int rows = ReadWithExtraRow([this] { InternalDoFilter(); });
  FOnFirstPage = true;
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
}

void TQORBusinessRollupForm::InternalDoFilter() { FSearch->Filter(Filter, SortFields); }

void TQORBusinessRollupForm::FirstPage() {
  FSearch->ClearAdditionsToWhereClause();
  const int size = FSearch->RecordsPerPage;
  const int rows = ReadWithExtraRow([this] { FViewService->FirstPage(SortFields); });
  FOnFirstPage = true;
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
  FillList();
}

// Mirror of FirstPage: the extra row here is the one before the page, so it sits at index 0, and
// its absence means the last page is the first one too.
void TQORBusinessRollupForm::LastPage() {
  FSearch->ClearAdditionsToWhereClause();
  const int size = FSearch->RecordsPerPage;
  const int rows = ReadWithExtraRow([this] { FViewService->LastPage(SortFields); });
  FOnLastPage = true;
  FOnFirstPage = rows < size + 1;
  if (!FOnFirstPage) DeletePageRow(0);
  FillList();
}

// Reads on from the last row in the list, so the list must have rows. An empty list raises an
// assertion failure.
void TQORBusinessRollupForm::NextPage() {
  RollupAssert(ListHasRows());
  FSearch->ClearAdditionsToWhereClause();
  FOnFirstPage = false;
  FOnLastPage = false;
  TCustomModel* boundary = GetLastItemOnPage();
  const int size = FSearch->RecordsPerPage;
  const int rows =
      ReadWithExtraRow([&] { FViewService->NextPage(*boundary, SortProperties, SortFields); });
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
  // No rows follow, for instance because they were deleted meanwhile, so the last page is shown
  // instead of an empty one. This read runs at the normal page size and leaves no extra row to
  // drop.
  if (rows == 0) {
    FViewService->LastPage(SortFields);
    FOnLastPage = true;
  }
  FillList();
}

// Reads backwards from the first row in the list, which must not be empty. The extra row comes
// first, so 41 rows lose row 0 and the page ends just before the old one.
void TQORBusinessRollupForm::PriorPage() {
  RollupAssert(ListHasRows());
  FSearch->ClearAdditionsToWhereClause();
  FOnFirstPage = false;
  FOnLastPage = false;
  TCustomModel* boundary = GetFirstItemOnPage();
  const int size = FSearch->RecordsPerPage;
  const int rows =
      ReadWithExtraRow([&] { FViewService->PriorPage(*boundary, SortProperties, SortFields); });
  FOnFirstPage = rows < size + 1;
  if (!FOnFirstPage) DeletePageRow(0);
  LoadFirstPageIfPriorPageBlank();
  FillList();
}

// Falls back to the first page when nothing precedes the old one. The page size is back to normal
// here, so no extra row has to be removed.
void TQORBusinessRollupForm::LoadFirstPageIfPriorPageBlank() {
  if (PageRowCount() > 0) return;
  FViewService->FirstPage(SortFields);
  FOnFirstPage = true;
}

TCustomModel* TQORBusinessRollupForm::GetLastItemOnPage() const {
  return FList.SelectedData(FList.GetItemCount() - 1);
}

TCustomModel* TQORBusinessRollupForm::GetFirstItemOnPage() const {
  return FList.SelectedData(0);
}

// Rebuilds the list from the page the search holds. It moves the service through all rows and
// leaves it on the first one, so callers that care about the position must save it before and
// restore it afterwards.
void TQORBusinessRollupForm::FillList() {
  if (!FList.GetlistViewAssigned()) return;
  TScreenLockScope lock;
  FList.Clear();
  FList.StartUpdates();
  FViewService->First();
  while (!FViewService->GetEOF()) {
    // A row that AddDatatoList turns down stays in the page but not in the list, so list indexes
    // and page indexes can differ.
    if (AddDatatoList()) FList.DisplayItemInList(FViewService->GetCurrentItem());
    FViewService->Next();
  }
  FList.EndUpdates();
  FViewService->First();
  // An empty list can't be opened or focused. EnableRollout moves the focus elsewhere if the list
  // had it.
  EnableRollout(ListHasRows());
  AdjustColumnWidths();
}

void TQORBusinessRollupForm::AdjustColumnWidths() {
  FList.AdjustListViewColumns(ProportionalColumns);
}

void TQORBusinessRollupForm::ClearList() { FList.Clear(); }

// Shows the current row, or the empty display when there is no row or a new one is being typed.
// The mode must therefore be back to view before a reload calls this, as AfterSave and the cancel
// see to.
void TQORBusinessRollupForm::DoDisplayData() {
  if (FViewService && (!FViewService->GetIsEmpty() || !FViewService->GetEOF()) && Mode() != ModeInsert) {
    DisplayData();
    // Under an expanded list the detail is hidden, so it is filled later: RolloutCollapse calls
    // this method again once the roll-out is closed.
    if (Rollout->Collapsed()) DisplayDetail();
  } else {
    DisplayDataEmpty();
  }
}

// The list's selection leads: the service is moved to the selected row before anything is bound.
// With no selection the service stays where it is.
void TQORBusinessRollupForm::DisplayData() {
  const int index = SelectedIndex();
  if (index >= 0) {
    MoveToRow(FList.SelectedData(index));
    DisplayDataBind();
  }
  UpdateNavButtons(false);
}

// Sets the controls and actions for editing or viewing. Reads the service's position, so it must
// follow the fill when the page has changed.
void TQORBusinessRollupForm::EnableControls(bool editing) {
  bool hasRow = FViewService && !FViewService->GetEOF();
  // The row being inserted doesn't count: a page that holds it alone leaves nothing to edit or
  // delete.
  if (Inserting) hasRow = hasRow && PageRowCount() > 1;
  EnableDetailControls(editing);
  if (!editing) EnableRollout(hasRow);
  actCancel->setEnabled(editing);
  actSave->setEnabled(editing);
  actNew->setEnabled(!editing);
  actEdit->setEnabled(hasRow && !editing);
  actDelete->setEnabled(hasRow && !editing);
  if (hasRow && !editing) {
    // Has an effect because actEdit was enabled just above; UpdateNavButtons without force does
    // nothing while actEdit is disabled.
    UpdateNavButtons(false);
  } else {
    for (QAction* action : NavigationActions()) action->setEnabled(false);
  }
}

std::vector<QAction*> TQORBusinessRollupForm::NavigationActions() const {
  return {actPriorRecord, actNextRecord, actNextPage, actPriorPage, actFirstPage, actLastPage};
}

void TQORBusinessRollupForm::EnableDetailControls(bool editing) { EditModeSetter().SetControls(this, editing); }

// Without force the buttons stay as they are when editing is not possible, so a selection made
// during an edit can't switch them on through this path. Force skips that check.
void TQORBusinessRollupForm::UpdateNavButtons(bool force) {
  if (!FList.GetlistViewAssigned() || (!force && !actEdit->isEnabled())) return;
  actPriorPage->setEnabled(!FOnFirstPage);
  actNextPage->setEnabled(!FOnLastPage);
  // Both conditions are needed: on the last row of a page with more behind it, the next record is
  // still reachable by turning the page.
  const bool atEnd = FOnLastPage && onLastRow();
  const bool atStart = FOnFirstPage && onFirstRow();
  const bool view = Mode() == ModeView;
  actNextRecord->setEnabled(view && !atEnd);
  actLastPage->setEnabled(view && !atEnd);
  actPriorRecord->setEnabled(view && !atStart);
  actFirstPage->setEnabled(view && !atStart);
}

void TQORBusinessRollupForm::ValidateData() {
  if (FViewService) FViewService->Validate();
}

void TQORBusinessRollupForm::SetInitialFormState() {
  EnableControls(false);
  if (FContext) FContext->SetMode(ModeView);
}

void TQORBusinessRollupForm::SelectRow(int index) { FList.SetSelectedItemIndex(index); }

// Keeps the list and the service together by selecting the row and then moving the service to that
// row's data. On an empty list it does nothing.
void TQORBusinessRollupForm::SelectListViewItemByIndex(int index) {
  if (!ListHasRows()) return;
  SelectRow(index);
  MoveToRow(FList.SelectedData(index));
}

// A new order makes the old position meaningless, so it starts again at the first page. With an
// empty list nothing is read, but the stored sort fields apply to the next read.
void TQORBusinessRollupForm::SortData() {
  if (!ListHasRows()) return;
  FirstPage();
  SelectListViewItemByIndex(0);
  DoDisplayData();
}

// Looks the column up into local variables first, so a refused column leaves the present sort
// untouched.
void TQORBusinessRollupForm::ListColumnClick(int column) {
  THourglassScope busy;
  std::string fields;
  std::string properties;
  FieldAndPropertyForColumn(column, fields, properties);
  if (fields.empty()) throw ENoSortByColumn("Cannot sort by " + ToLatin1(FList.ListView()->headerItem()->text(column)));
  SortFields = fields;
  SortProperties = properties;
  SortData();
}

// Collapsing does the rest: RolloutCollapse hides the list and displays the selected row's detail.
void TQORBusinessRollupForm::ListDblClick() {
  if (!ListHasRows()) return;
  BeforeCollapseFromList();
  Rollout->SetCollapsed(true);
}

void TQORBusinessRollupForm::ListOnClick() {
  if (SelectedIndex() >= 0) DoDisplayData();
}

void TQORBusinessRollupForm::ListOnSelectItem(QTreeWidgetItem*, bool selected) {
  if (selected) UpdateNavButtons(true);
}

// Remembers the row by index and by key, since after a reload the key may be found at another
// index.
void TQORBusinessRollupForm::SavePosition() {
  SavedRowIndex = SelectedIndex();
  SavedRowKey = FList.ItemKey(SavedRowIndex);
  // During an insert the service stands on the new row, and moving it to the selected one would
  // lose that place.
  if (SavedRowIndex >= 0 && !Inserting) MoveToRow(FList.SelectedData(SavedRowIndex));
}

// Ignores the item and clears the saved top. As long as nothing else fills these values,
// RepositionToSavedPage takes its ReloadDataIntoObjects path.
void TQORBusinessRollupForm::SaveTopItemKeyValue(QTreeWidgetItem*) {
  SavedTopKey = Variant();
  SavedTopRow.reset();
}

void TQORBusinessRollupForm::SaveTopOfPage() {
  QTreeWidget* listView = FList.ListView();
  SaveTopItemKeyValue(listView && ListHasRows() ? listView->topLevelItem(0) : nullptr);
}

// Applies when the new row comes right after the listed ones: with 3 rows listed and the service
// at position 3, the index becomes 3, which is the fourth row after the reload.
void TQORBusinessRollupForm::SaveNewRecordPosition() {
  if (FList.GetlistViewAssigned() && FList.GetItemCount() == FViewService->Position()) {
    SavedRowIndex = FList.GetItemCount();
    // The old key would still find the previously selected row, and GotoSavedPosition prefers a
    // key over the index.
    SavedRowKey = Variant();
  }
}

// Selects the saved row in the refilled list, or sets the service to -1 when the list is empty.
void TQORBusinessRollupForm::GotoSavedPosition() {
  if (!FList.GetlistViewAssigned()) return;
  if (!ListHasRows()) {
    FViewService->SetPos(-1);
    return;
  }
  if (const int keyed = FList.FindKey(SavedRowKey); keyed >= 0) SavedRowIndex = keyed;
  // Keeps the index inside the list: with 5 rows a saved 7 becomes 4, and -1 becomes 0.
  SavedRowIndex = std::min(std::max(SavedRowIndex, 0), FList.GetItemCount() - 1);
  SelectListViewItemByIndex(SavedRowIndex);
}

// Reads the page that starts at the saved top row, or reloads by ReloadDataIntoObjects when no top
// was saved. Callers fill the list themselves afterwards.
void TQORBusinessRollupForm::RepositionToSavedPage() {
  if (!SavedTopRow && SavedTopKey.IsEmpty()) {
    ReloadDataIntoObjects();
    return;
  }
  const int size = FSearch->RecordsPerPage;
  int rows = ReadWithExtraRow([this] {
    if (SavedTopRow)
      FViewService->KeyedPage(*SavedTopRow, SortProperties, SortFields);
    else
      FViewService->NextPage(SavedTopKey, SavedTopSortValue, SortProperties, SortFields);
  });
  // Asks about row 0 while it is known to be there. With no rows read there is nothing to ask
  // about, and the flag is false.
  FOnFirstPage = rows > 0 ? !FSearch->PriorExists(*FSearch->Models->GetItem(0), SortProperties, SortFields) : false;
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
  // A full page with more behind it is done. A short or empty one goes on, to be replaced by a
  // full last page.
  if (rows > 0 && !FOnLastPage) return;
  FViewService->LastPage(SortFields);
  // The longer page has rows in front of the saved top. If 3 rows were read and the last page
  // holds 40, the old top is now at index 37, and that becomes the saved index.
  if (rows > 0 && PageRowCount() > rows) SavedRowIndex = PageRowCount() - rows;
}

// Applies a new filter, reads its first page and shows it. The sort column may change with the
// filter, so it is settled before the read.
void TQORBusinessRollupForm::SetFilter(const std::string& filter) {
  THourglassScope busy;
  Filter = filter;
  FSearch->ClearAdditionsToWhereClause();
  // A negative column means the filter suggests no order, and the present sort stays.
  const int column = InferColumnOrder(filter);
  if (column >= 0) {
    std::string fields;
    std::string properties;
    FieldAndPropertyForColumn(column, fields, properties);
    if (fields.empty()) throw ENoSortByColumn("Cannot sort by index " + std::to_string(column));
    SortFields = fields;
    SortProperties = properties;
  }
  DoFilter();
  FillList();
  ExpandRollout();
  DoDisplayData();
  if (ListHasRows()) {
    FocusListview();
    SelectRow(0);
  }
  if (FContext) {
    const bool hasRow = !FViewService->GetEOF();
    EnableRollout(hasRow);
    actEdit->setEnabled(hasRow);
    actDelete->setEnabled(hasRow);
  }
  // Comes after actEdit was set, because that action decides whether this call does anything.
  UpdateNavButtons(false);
}

void TQORBusinessRollupForm::SetFilterAndFocusList(const std::string& filter) {
  SetFilter(filter);
  if (ListHasRows()) {
    SelectRow(0);
    FocusListview();
  }
}

void TQORBusinessRollupForm::EnableRollout(bool enabled) {
  QWidget* focus = QApplication::focusWidget();
  // Must be found out before disabling, since Qt takes the focus away from a control that becomes
  // disabled.
  const bool holdsFocus = !enabled && focus != nullptr && Rollout->isAncestorOf(focus);
  Rollout->setEnabled(enabled);
  // Disabled, the roll-out leaves the focus on no control: the quick
  // search's first box takes it.
  if (!holdsFocus || QApplication::focusWidget() != nullptr) return;
  TQORQuickSearchForm* search = QuickSearchForm();
  if (search == nullptr || !search->isVisible() || !search->isEnabled()) return;
  for (QWidget* control : search->GetTabOrderList()) {
    const QVariant readOnly = control->property("readOnly");
    // Skips buttons and read-only boxes, so the focus lands where the user can type. If no control
    // qualifies, the search form chooses by itself below.
    if (qobject_cast<QAbstractButton*>(control) != nullptr || (readOnly.isValid() && readOnly.toBool())) continue;
    control->setFocus(Qt::OtherFocusReason);
    return;
  }
  search->FocusFirstActiveControl();
}

// Does nothing until the first focus has been given, so that filling the list early can't take the
// place of SetInitialFocus.
void TQORBusinessRollupForm::FocusListview() {
  if (!FFirstFocus) FList.FocusListview(false);
}

// Empties the list while new criteria are being typed. With the roll-out collapsed the detail is
// in view, and everything stays.
void TQORBusinessRollupForm::ClearListForNewCriteria() {
  if (!FList.GetlistViewAssigned() || Rollout->Collapsed()) return;
  EnableRollout(false);
  for (QAction* action : NavigationActions()) action->setEnabled(false);
  FList.Clear();
}

// Steps past the end by turning the page: from row 39 of 40 the index becomes 40, the next page is
// read and its row 0 is selected.
void TQORBusinessRollupForm::actNextRecordExecute() {
  if (!FList.GetlistViewAssigned()) return;
  int index = SelectedIndex() + 1;
  if (index >= FList.GetItemCount()) {
    NextPage();
    index = 0;
  }
  SelectListViewItemByIndex(index);
  DoDisplayData();
  AfterNavigate();
}

// Steps before row 0 by reading the prior page and selecting its last row, so that moving upwards
// has no jump.
void TQORBusinessRollupForm::actPriorRecordExecute() {
  if (!FList.GetlistViewAssigned()) return;
  int index = SelectedIndex() - 1;
  if (index < 0) {
    PriorPage();
    index = FList.GetItemCount() - 1;
  }
  SelectListViewItemByIndex(index);
  DoDisplayData();
  AfterNavigate();
}

void TQORBusinessRollupForm::actNextPageExecute() {
  NextPage();
  SelectListViewItemByIndex(0);
  DoDisplayData();
  if (ListHasRows()) AfterNavigate();
}

void TQORBusinessRollupForm::actPriorPageExecute() {
  PriorPage();
  SelectListViewItemByIndex(0);
  DoDisplayData();
  if (ListHasRows()) AfterNavigate();
}

void TQORBusinessRollupForm::actFirstPageExecute() {
  FirstPage();
  SelectListViewItemByIndex(0);
  DoDisplayData();
  if (ListHasRows()) AfterNavigate();
}

void TQORBusinessRollupForm::actLastPageExecute() {
  LastPage();
  // Selects the last row, unlike the other page actions, which select the first.
  if (ListHasRows()) SelectListViewItemByIndex(FList.GetItemCount() - 1);
  DoDisplayData();
  if (ListHasRows()) AfterNavigate();
}

// The inner block ends the hourglass and the screen lock before the context learns of the new
// mode.
void TQORBusinessRollupForm::actEditExecute() {
  {
    THourglassScope busy;
    TScreenLockScope lock;
    InternalBeginUpdates();
    EnableControls(true);
    Rollout->SetCollapsed(true);
    // Set after collapsing, because RolloutCollapse writes its own caption into the header.
    Rollout->Header()->setText(EditCaption);
  }
  if (FContext) FContext->SetMode(ModeEdit);
}

void TQORBusinessRollupForm::actNewExecute() {
  // A second call while a new row is pending doesn't insert another one.
  if (!Inserting) {
    FViewService->Insert();
    SyncBoundViewService();
    Inserting = true;
  }
  if (ListHasRows()) {
    // Saved before the selection is cleared, as a cancelled insert goes back to this row.
    SaveTopOfPage();
    SavePosition();
  }
  FList.ClearSelection();
  EnableControls(true);
  Rollout->SetCollapsed(true);
  // Follows the collapse on purpose: the mode is not insert yet, so RolloutCollapse has just
  // displayed the detail of an existing row, which must be wiped.
  EditModeSetter().ClearControls(this);
  Rollout->Header()->setText(EditCaption);
  if (FContext) FContext->SetMode(ModeInsert);
}

// Collects the typed values, remembers the position and checks the data. If ValidateData throws,
// the controls are still enabled and the user can go on typing.
void TQORBusinessRollupForm::BeforeSave() {
  UpdateData();
  if (ListHasRows()) {
    SaveTopOfPage();
    SavePosition();
  }
  ValidateData();
  const bool inserting = Inserting;
  // Switched off for this one call so that EnableControls counts the row being saved as a real
  // row. The old value returns because the save isn't done yet.
  Inserting = false;
  EnableControls(false);
  Inserting = inserting;
  Rollout->Header()->setText(CollapsedCaption);
}

namespace {

// A save stopped by a check of what was typed (or by the clerk): the typed
// values are there to be mended.
bool RefusedInput(const std::exception_ptr& failure) {
  try {
    std::rethrow_exception(failure);
  } catch (const EValidationException&) {
    return true;
  } catch (const EAbort&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

// A save ends in one of three ways. Success reloads and shows the row. Refused input puts the form
// back into edit and throws. Other failures reload the stored data first and throw afterwards,
// unless StayInEditOnError is set.
void TQORBusinessRollupForm::actSaveExecute() {
  BeforeSave();
  std::exception_ptr failure;
  {
    TScreenLockScope lock;
    try {
      BindBeforeApplyUpdates();
      InternalApplyUpdates();
      AfterInternalApplyUpdates();
      Inserting = false;
    } catch (...) {
      failure = std::current_exception();
      if (StayInEditOnError || RefusedInput(failure)) {
        // The typed values stay; the form stays in edit with the error shown.
        EnableControls(true);
        Rollout->Header()->setText(EditCaption);
        throw;
      }
    }
  }
  // Runs after the screen lock has ended, and also for a failure that doesn't keep the form in
  // edit.
  AfterSave();
  if (failure) {
    // The reload shows what is stored: a new row that was not written is gone.
    Inserting = false;
    std::rethrow_exception(failure);
  }
}

// The insert mode must be looked at before it is changed to view, and the change must come before
// the reload, because DoDisplayData shows the empty display in insert mode.
void TQORBusinessRollupForm::AfterSave() {
  if (Mode() == ModeInsert) {
    FOnFirstPage = false;
    SaveNewRecordPosition();
  }
  if (FContext) FContext->SetMode(ModeView);
  ReloadAtSavedTop();
  if (!FViewService || FViewService->GetIsEmpty()) {
    ExpandRollout();
  }
}

// The order matters: the page is read, the list is filled from it, the saved row is selected, and
// then the detail is displayed for that row.
void TQORBusinessRollupForm::ReloadAtSavedTop() {
  ClearList();
  RepositionToSavedPage();
  FillList();
  GotoSavedPosition();
  DoDisplayData();
}

void TQORBusinessRollupForm::actCancelExecute() {
  // After an insert the position saved by actNewExecute is kept, since the list's selection was
  // cleared there.
  if (Mode() != ModeInsert && ListHasRows()) {
    SaveTopOfPage();
    SavePosition();
  }
  EnableControls(false);
  Rollout->Header()->setText(CollapsedCaption);
  // Its destructor runs when this method ends, by return or by exception, so the form goes back to
  // view and reloads even if cancelling the updates throws.
  struct TAfterCancel {
    TQORBusinessRollupForm& Form;
    ~TAfterCancel() {
      if (Form.FContext) Form.FContext->SetMode(ModeView);
      Form.ReloadAtSavedTop();
    }
  };
  TAfterCancel after{*this};
  InternalCancelUpdates();
  AfterInternalCancelUpdates();
  Inserting = false;
}

void TQORBusinessRollupForm::actDeleteExecute() {
  if (ListHasRows()) SaveTopOfPage();
  InternalApplyUpdates();
  ClearList();
  RepositionToSavedPage();
  FillList();
  // Comes after the fill, as it enables edit and delete by whether the service has a row now.
  EnableControls(false);
  FViewService->First();
  DoDisplayData();
}

// Pairs with ReloadAfterToolWindowUpdate, which uses the top and the row saved here.
void TQORBusinessRollupForm::SaveBeforeToolWindowOpen() {
  SaveTopOfPage();
  SavePosition();
}

// Reloads the page after another window changed data. A pending insert doesn't go back to the
// saved row, and the display is refreshed just in view mode.
void TQORBusinessRollupForm::ReloadAfterToolWindowUpdate() {
  THourglassScope busy;
  ClearList();
  RepositionToSavedPage();
  FillList();
  if (Mode() != ModeInsert) GotoSavedPosition();
  if (Mode() == ModeView) {
    if (FViewService->GetIsEmpty() && Rollout->Collapsed()) {
      ExpandRollout();
    }
    DoDisplayData();
  }
}

// Gives a value slightly beyond the given one, for use as an exclusive upper bound: 41 becomes 42,
// and "Smith" becomes "Smiti" by raising the last byte. An empty text stays empty.
Variant TQORBusinessRollupForm::IncVariant(const Variant& value) {
  switch (value.VarType()) {
    case TVarType::SmallInt:
    case TVarType::Integer:
      return Variant(static_cast<int32_t>(value.AsInteger() + 1));
    case TVarType::Int64:
      return Variant(value.AsInt64() + 1);
    case TVarType::Double:
      return Variant(value.AsDouble() + 1);
    default: {
      std::string text = value.AsString();
      if (!text.empty()) text.back() = static_cast<char>(static_cast<unsigned char>(text.back()) + 1);
      return Variant(text);
    }
  }
}

// Goes to the row nearest to a value of the leading sort property. It looks in the loaded page
// first and otherwise reads a page forwards or backwards from the value.
void TQORBusinessRollupForm::GoToRecord(const Variant& value, bool reposition) {
  // Saved first, so that a read that finds nothing can return to the present page.
  SaveTopOfPage();
  // The value is one of the first sort property.
  const std::string property = SortProperties.substr(0, SortProperties.find(','));
  int index = FSearch->FindNearestIndexOf(value, property);
  if (index >= 0 && reposition) {
    RepositionToSavedPage();
    FillList();
    UpdateNavButtons(false);
    // The reload may have moved or removed rows, so the first index can't be reused.
    index = FSearch->FindNearestIndexOf(value, property);
  }
  if (index >= 0) {
    SelectListViewItemByIndex(index);
    DoDisplayData();
    return;
  }
  const int size = FSearch->RecordsPerPage;
  // For -2 or an empty page the value is looked for forwards, starting a page at it.
  if (index == -2 || PageRowCount() == 0) {
    FViewService->ClearBR();
    FViewService->NextPage(Variant(), value, SortProperties, SortFields);
    FViewService->First();
    if (PageRowCount() == 0) RepositionToSavedPage();
    FOnFirstPage = false;
    // No extra row is read here, so a page counts as the last one when it is short: 12 rows of 40
    // do, a full 40 doesn't.
    FOnLastPage = PageRowCount() < size;
  } else {
    // Reads backwards from a row just beyond the value, so that rows equal to the value are still
    // part of the page.
    std::unique_ptr<TCustomModel> beyond = FSearch->Models->CreateItem();
    SetPropFromVariant(*beyond, property, IncVariant(value));
    FViewService->ClearBR();
    FViewService->PriorPage(*beyond, SortProperties, SortFields);
    beyond.reset();
    FViewService->Last();
    if (PageRowCount() == 0) RepositionToSavedPage();
    FOnLastPage = false;
    FOnFirstPage = PageRowCount() < size;
  }
  // Kept because FillList leaves the service on the first row; it is set again after the fill.
  const int position = FViewService->Position();
  if (FContext) {
    const bool hasRow = !FViewService->GetEOF();
    EnableRollout(hasRow);
    actEdit->setEnabled(hasRow);
    actDelete->setEnabled(hasRow);
  }
  FillList();
  FViewService->SetPos(position);
  UpdateNavButtons(false);
  // Looks for the row's own data, as its list index may differ from its page position. A row that
  // isn't listed gives a negative result, and row 0 is taken.
  SelectRow(std::max(FList.FindData(FViewService->GetCurrentItem()), 0));
  DoDisplayData();
}

// Refuses while a record is being edited or added and explains why. The message is left untouched
// when closing is allowed.
bool TQORBusinessRollupForm::CanClose(std::string& message) {
  const int mode = Mode();
  if (mode == ModeEdit) {
    message = "Cannot open a new task when editing a record.  Please save or cancel your changes before closing the form";
    return false;
  }
  if (mode == ModeInsert) {
    message = "Cannot open a new task when adding a record.  Please save or cancel your changes before closing the form";
    return false;
  }
  return true;
}

void TQORBusinessRollupForm::InternalResize() {
  // The roll-out follows the form's size without holding it there: a form
  // given less room (a smaller screen) makes it smaller.
  Rollout->setMinimumWidth(0);
  // The 10 are the layout's left and right margins of 5 each, so a form 800 wide gives 790.
  Rollout->setMaximumWidth(std::max(0, width() - 10));
  // Stored even while the roll-out is collapsed, because RolloutExpand uses it at the next
  // expansion.
  ExpandedHeight = height() - 37;
  if (!Rollout->Collapsed()) SetExpandedRolloutHeight(*Rollout, std::max(CollapsedHeight, ExpandedHeight));
  // Its new size now, before the layout's turn, for the list's columns.
  Rollout->resize(Rollout->maximumWidth(), Rollout->Collapsed() ? Rollout->height() : Rollout->maximumHeight());
}

void TQORBusinessRollupForm::InternalListviewResize() {
  AdjustColumnWidths();
  if (FSearch) FSearch->RecordsPerPage = ComputeNumberOfRecordsPerPage();
}

// The roll-out gets its new size first, since the column widths are fitted to it.
void TQORBusinessRollupForm::resizeEvent(QResizeEvent* event) {
  TQORChildForm::resizeEvent(event);
  InternalResize();
  InternalListviewResize();
}

void TQORBusinessRollupForm::ExpandRollout() {
  // The roll-out signals a change of state; an expanded one is set up again.
  if (Rollout->Collapsed())
    Rollout->SetCollapsed(false);
  else
    RolloutExpand();
}

void TQORBusinessRollupForm::MoveToItemRow(const QTreeWidgetItem* item) { MoveToRow(ItemRow(item)); }

// A row of the loaded page is reached by its index, another row by a search for its values. A null
// row leaves the position unchanged.
void TQORBusinessRollupForm::MoveToRow(TCustomModel* row) {
  if (!row || !FViewService) return;
  const int index = FSearch->Models ? FSearch->Models->IndexOf(row) : -1;
  if (index >= 0)
    FViewService->SetPos(index);
  else
    FViewService->Find(*row);
}

// Runs after the roll-out has closed, so DoDisplayData at the end finds it collapsed and fills the
// detail as well.
void TQORBusinessRollupForm::RolloutCollapse() {
  if (Rollout->UserClick()) BeforeCollapseByUser();
  if (FListForm) FListForm->hide();
  ShowDetailPart(true);
  Rollout->setFixedHeight(CollapsedHeight);
  Rollout->Header()->setText(CollapsedCaption);
  DoDisplayData();
}

// Selects the service's current row in the list and gives the room of the detail part to the
// roll-out. It can run again on an expanded roll-out, as ExpandRollout does after new data.
void TQORBusinessRollupForm::RolloutExpand() {
  BeforeExpand();
  if (FListForm) FListForm->show();
  if (FList.GetlistViewAssigned() && FViewService && !FViewService->GetEOF()) {
    int found = FList.FindData(FViewService->GetCurrentItem());
    // The current row isn't in the list, so both the service and the selection go to the first
    // one.
    if (found < 0) {
      FViewService->SetPos(0);
      found = 0;
    }
    if (ListHasRows()) SelectRow(found);
  }
  ShowDetailPart(false);
  SetExpandedRolloutHeight(*Rollout, std::max(CollapsedHeight, ExpandedHeight));
  Rollout->Header()->setText(ListCaption);
  Rollout->raise();
  // Posted rather than called, so the focus is set after the pending work here is done and the
  // list can be visible by then.
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(CMRolloutEvent)));
}

// Hides the controls between roll-out and footer and remembers which ones it hid, so that showing
// again leaves alone those that were hidden before. The guarded pointers skip controls deleted
// meanwhile.
void TQORBusinessRollupForm::ShowDetailPart(bool shown) {
  if (shown) {
    for (const QPointer<QWidget>& control : FHiddenDetail)
      if (control) control->show();
    FHiddenDetail.clear();
    return;
  }
  QLayout* form = layout();
  const int first = form->indexOf(Rollout) + 1;
  const int footer = form->indexOf(pnlFooter);
  for (int i = first; i < footer; ++i) {
    QWidget* control = form->itemAt(i)->widget();
    // Stretches have no widget. Skipping hidden controls also keeps a second call from recording
    // the same control twice.
    if (!control || control->isHidden()) continue;
    control->hide();
    FHiddenDetail.emplace_back(control);
  }
}

// Gives the focus once the roll-out is open. The first time SetInitialFocus chooses the control,
// later the list gets it. A hidden or disabled list ends it early and leaves the first focus still
// to be given.
void TQORBusinessRollupForm::CMRollout() {
  const QWidget* control = FList.Control();
  if (!control || !control->isVisible() || !control->isEnabled()) return;
  if (SelectedIndex() < 0 && ListHasRows()) SelectRow(0);
  if (FFirstFocus) {
    FFirstFocus = false;
    SetInitialFocus();
  } else {
    FocusListview();
  }
  AfterCMRollout();
}

// Does its work at the first showing and returns at once on later ones. With an expanded roll-out
// the focus is left to the posted event.
void TQORBusinessRollupForm::FormShow() {
  if (!FFirstShow) return;
  FFirstShow = false;
  SetInitialFormState();
  if (!Rollout->isHidden() && !Rollout->Collapsed()) {
    QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(CMRolloutEvent)));
  } else if (FFirstFocus) {
    FFirstFocus = false;
    SetInitialFocus();
  } else {
    FocusListview();
  }
  AdjustColumnWidths();
}

bool TQORBusinessRollupForm::event(QEvent* event) {
  if (event->type() == static_cast<QEvent::Type>(CMRolloutEvent)) {
    CMRollout();
    return true;
  }
  return TQORChildForm::event(event);
}

// Keeps the gradient bands in place and handles the list's keys, so that moving by keyboard can
// cross page borders.
bool TQORBusinessRollupForm::eventFilter(QObject* watched, QEvent* event) {
  if ((watched == pnlHeader || watched == pnlFooter) && event->type() == QEvent::Resize) PlaceGradientCaptions();
  if (watched == nullptr || watched != FList.Control() || event->type() != QEvent::KeyPress)
    return TQORChildForm::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int index = SelectedIndex();
  const int last = FList.GetItemCount() - 1;
  // Page Up on the first row acts like Up and opens the prior page at its last row. Elsewhere in
  // the page it is left to the list.
  if (key == Qt::Key_Up || (key == Qt::Key_PageUp && index == 0)) {
    if (actPriorRecord->isEnabled()) actPriorRecordExecute();
    // Reported as handled even when the action is disabled, so the list doesn't move its selection
    // by itself.
    return true;
  }
  if (key == Qt::Key_Down || (key == Qt::Key_PageDown && index == last)) {
    if (actNextRecord->isEnabled()) actNextRecordExecute();
    return true;
  }
  // Enter opens the selected row just as a double-click does.
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    ListDblClick();
    return true;
  }
  return false;
}
