/*
 * Drives a form with a paged record list in a collapsible roll-out and the detail of the selected
 * record. FSearch holds the loaded page, FViewService stands on its current row, and the tree
 * items carry pointers into that page, so the list has to be refilled after a read. Actions, keys
 * and clicks load a page or pick a row, then call DoDisplayData. Editing starts in actNewExecute
 * or actEditExecute and ends in a save or cancel, which reloads the page and returns to the saved
 * row. The mode lives in the context, the sort, filter and page flags in the form.
 */
#include "platform/ui/framework/business_rollup_form.h"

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

#include "controls/edit_mode_setter.h"
#include "controls/layout_routines.h"
#include "controls/qor_panel.h"
#include "foundation/dialogs/cursor_stack.h"
#include "foundation/dialogs/message_dialogs.h"
#include "foundation/model/custom_models.h"
#include "foundation/values/assertion_failed.h"
#include "foundation/values/qor_typinfo.h"
#include "framework/business_rules.h"
#include "framework/qor_search.h"
#include "framework/view_service.h"
#include "platform/ui/forms/form_classes.h"
#include "platform/ui/screen_lock.h"

namespace {

// Not owned here. The form's constructor copies the pointer, so a later change leaves existing
// forms with the context they have.
IQORBusinessRollupFormContext* RollupFormContext = nullptr;

void RollupAssert(bool condition) {
  if (!condition) throw EAssertionFailed("Assertion failure");
}

// The search's page size for the life of the object, plus one.
class TExtraRowScope {
 public:
  // A page size of 40 becomes 41 while the object lives. If 41 rows come back, a further page
  // exists and the caller drops the surplus row; 40 or fewer mean the data ends there. The
  // destructor restores the size also when the read throws.
  explicit TExtraRowScope(TQORSearch& search) : FSearch(search), FSize(search.RecordsPerPage) {
    search.RecordsPerPage = FSize + 1;
  }
  ~TExtraRowScope() { FSearch.RecordsPerPage = FSize; }
  int Size() const { return FSize; }

 private:
  TQORSearch& FSearch;
  int FSize;
};

}  // namespace

IQORBusinessRollupFormContext* SetBusinessRollupFormContext(IQORBusinessRollupFormContext* context) {
  IQORBusinessRollupFormContext* previous = RollupFormContext;
  RollupFormContext = context;
  return previous;
}

TQORBusinessRollupForm::TQORBusinessRollupForm(QWidget* owner) : TQORChildForm(owner) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(5, 0, 5, 0);
  layout->setSpacing(0);
  pnlHeader = new QWidget(this);
  pnlHeader->setObjectName("pnlHeader");
  Rollout = new TQORRollout("&List (Left-Click this header or press Alt-L to expand the list)", this);
  Rollout->setObjectName("Rollout");
  new QVBoxLayout(Rollout->Content());
  Rollout->Content()->layout()->setContentsMargins(0, 0, 0, 0);
  pnlFooter = new QWidget(this);
  pnlFooter->setObjectName("pnlFooter");
  layout->addWidget(pnlHeader);
  layout->addWidget(Rollout);
  layout->addStretch(1);
  layout->addWidget(pnlFooter);
  // SetCollapsed reaches RolloutExpand and RolloutCollapse through these signals, and both of them
  // replace the header text.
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
  // Stays hidden until SetListFormClassName puts a list form into it.
  Rollout->hide();
}

TQORBusinessRollupForm::~TQORBusinessRollupForm() {
  // Done first, so that key events of the list no longer reach eventFilter while the rest is taken
  // down.
  if (FListView) FListView->removeEventFilter(this);
  FListView = nullptr;
  FreeBusinessObjects();
}

QAction* TQORBusinessRollupForm::MakeAction(const char* name, const QString& text, const QString& hint) {
  auto* action = new QAction(text, this);
  action->setObjectName(name);
  // Hints start with a bar that is not shown: "|Click for next page" becomes "Click for next
  // page".
  if (!hint.isEmpty()) action->setStatusTip(hint.mid(1));
  addAction(action);
  return action;
}

void TQORBusinessRollupForm::SetBusinessObjects(std::unique_ptr<TQORSearch> search,
                                                std::unique_ptr<TQORViewService> service) {
  // Takes ownership of both; the old service is released before the old search, as in
  // FreeBusinessObjects.
  FViewService = std::move(service);
  FSearch = std::move(search);
}

void TQORBusinessRollupForm::FreeBusinessObjects() {
  FViewService.reset();
  FSearch.reset();
}

// Without a context the form counts as viewing, whatever state its controls are in.
int TQORBusinessRollupForm::Mode() const { return FContext ? FContext->GetMode() : ModeView; }

int TQORBusinessRollupForm::ScreenWidth() const {
  const QScreen* screen = QGuiApplication::primaryScreen();
  return screen ? screen->geometry().width() : 0;
}

// A screen 1024 wide gets 40 rows and one 1280 wide gets 60; with no screen the width is 0, which
// gives 40.
int TQORBusinessRollupForm::ComputeNumberOfRecordsPerPage() const { return ScreenWidth() > 1024 ? 60 : 40; }

TCustomModel* TQORBusinessRollupForm::ItemRow(const QTreeWidgetItem* item) {
  // The item keeps the row's address as a number and does not own the row, so the result is good
  // only while the page it came from stays loaded.
  return item ? reinterpret_cast<TCustomModel*>(item->data(0, Qt::UserRole).value<quintptr>()) : nullptr;
}

int TQORBusinessRollupForm::SelectedIndex() const {
  if (!FListView) return -1;
  const QList<QTreeWidgetItem*> selected = FListView->selectedItems();
  return selected.isEmpty() ? -1 : FListView->indexOfTopLevelItem(selected.front());
}

bool TQORBusinessRollupForm::ListHasRows() const { return FListView && FListView->topLevelItemCount() > 0; }

int TQORBusinessRollupForm::PageRowCount() const {
  return FSearch && FSearch->Models ? FSearch->Models->Count() : 0;
}

void TQORBusinessRollupForm::DeletePageRow(int index) { FSearch->Models->Delete(index); }

// No selection gives -1, which counts as the first row.
bool TQORBusinessRollupForm::onFirstRow() const { return SelectedIndex() <= 0; }

bool TQORBusinessRollupForm::onLastRow() const {
  const int count = FListView ? FListView->topLevelItemCount() : 0;
  // A list of one row or none counts as being on its last row, selected or not.
  return count < 2 || SelectedIndex() == count - 1;
}

void TQORBusinessRollupForm::SetListFormClassName(const std::string& className) {
  FListFormClassName = className;
  if (FListView) FListView->removeEventFilter(this);
  // The old list is let go before its form is destroyed. An unknown class name therefore throws
  // when the old list is already gone.
  FListView = nullptr;
  FListForm.reset();
  if (className.empty()) return;
  std::unique_ptr<QDialog> form = CreateFormOfClass(className);
  if (!form) throw std::invalid_argument("Class " + className + " not found");
  Rollout->show();
  // FListForm stays the owner although the form gets a Qt parent here. A deleted widget leaves its
  // parent, so FListForm has to release it before the roll-out is destroyed.
  form->setParent(Rollout->Content(), Qt::Widget);
  Rollout->Content()->layout()->addWidget(form.get());
  form->show();
  FListForm = std::move(form);
  QTreeWidget* found = nullptr;
  // With several trees in the form the last one found becomes the list; with none, SetlvDisplay
  // gets null.
  for (QTreeWidget* list : FListForm->findChildren<QTreeWidget*>()) found = list;
  SetlvDisplay(found);
}

void TQORBusinessRollupForm::SetlvDisplay(QTreeWidget* listView) {
  FListView = listView;
  if (FListView) {
    FListView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FListView->installEventFilter(this);
    connect(FListView, &QTreeWidget::itemDoubleClicked, this, [this] { ListDblClick(); });
    connect(FListView, &QTreeWidget::itemClicked, this, [this] { ListOnClick(); });
    connect(FListView, &QTreeWidget::itemSelectionChanged, this, [this] { ListOnChange(); });
    connect(FListView->header(), &QHeaderView::sectionClicked, this, [this](int column) {
      // Exceptions must not leave a Qt slot, so a column that cannot be sorted is reported on the
      // spot.
      try {
        ListColumnClick(column);
      } catch (const ENoSortByColumn& error) {
        MsgDlg(error.what(), mtInformation, {mbOK}, 0);
      }
    });
    connect(FListView, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current) { ListOnSelectItem(current, current != nullptr); });
    FListView->header()->setSectionsClickable(true);
  }
  // Sort and filter are settled before DoFilter, which reads with both and needs FSearch and
  // FViewService to be set. FillList follows the read, and only then can ExpandRollout select a
  // row.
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

// Common path of the page reads: runs read with the raised page size and returns the row count,
// surplus row included. The list still shows the old page afterwards, so the caller trims the
// surplus row and then has the list filled.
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

void TQORBusinessRollupForm::DoFilter() {
  // Set before ReadWithExtraRow, which raises the size it finds. With 40 per page, 41 rows mean
  // that another page follows, and index 40 is deleted; 25 rows make the first page the last one
  // too.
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

void TQORBusinessRollupForm::LastPage() {
  FSearch->ClearAdditionsToWhereClause();
  const int size = FSearch->RecordsPerPage;
  const int rows = ReadWithExtraRow([this] { FViewService->LastPage(SortFields); });
  FOnLastPage = true;
  FOnFirstPage = rows < size + 1;
  // The surplus row of a read from the end is the earliest one, at index 0; dropping the last row
  // instead would lose the final record.
  if (!FOnFirstPage) DeletePageRow(0);
  FillList();
}

void TQORBusinessRollupForm::NextPage() {
  RollupAssert(ListHasRows());
  FSearch->ClearAdditionsToWhereClause();
  FOnFirstPage = false;
  FOnLastPage = false;
  // The tree still shows the old page, so its last item marks where the next page starts. It has
  // to be taken before the list is refilled.
  TCustomModel* boundary = GetLastItemOnPage();
  const int size = FSearch->RecordsPerPage;
  const int rows =
      ReadWithExtraRow([&] { FViewService->NextPage(*boundary, SortProperties, SortFields); });
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
  // Nothing lies beyond the boundary, so the last page is loaded instead of leaving the list
  // empty.
  if (rows == 0) {
    FViewService->LastPage(SortFields);
    FOnLastPage = true;
  }
  FillList();
}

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
  // The surplus row is again in front: 41 rows mean that an earlier page exists, and the row at
  // index 0 is dropped.
  if (!FOnFirstPage) DeletePageRow(0);
  LoadFirstPageIfPriorPageBlank();
  FillList();
}

void TQORBusinessRollupForm::LoadFirstPageIfPriorPageBlank() {
  // Happens when no row precedes the boundary; the first page then takes the place of an empty
  // list.
  if (PageRowCount() > 0) return;
  FViewService->FirstPage(SortFields);
  FOnFirstPage = true;
}

TCustomModel* TQORBusinessRollupForm::GetLastItemOnPage() const {
  return ListHasRows() ? ItemRow(FListView->topLevelItem(FListView->topLevelItemCount() - 1)) : nullptr;
}

TCustomModel* TQORBusinessRollupForm::GetFirstItemOnPage() const {
  return ListHasRows() ? ItemRow(FListView->topLevelItem(0)) : nullptr;
}

void TQORBusinessRollupForm::FillList() {
  if (!FListView) return;
  TScreenLockScope lock;
  FListView->clear();
  FViewService->First();
  while (!FViewService->GetEOF()) {
    // A row that AddDatatoList refuses stays in the page but gets no item. A list index therefore
    // need not equal the service's position, and MoveToItemRow looks the row up instead.
    if (AddDatatoList()) {
      auto* item = new QTreeWidgetItem(FListView);
      item->setData(0, Qt::UserRole, QVariant::fromValue(reinterpret_cast<quintptr>(FViewService->GetCurrentItem())));
      DisplayItemInList(item);
    }
    FViewService->Next();
  }
  // The walk has left the service at the end. Callers that need a position other than the first
  // row must set it after FillList.
  FViewService->First();
  Rollout->setEnabled(ListHasRows());
  AdjustColumnWidths();
}

void TQORBusinessRollupForm::AdjustColumnWidths() {
  if (!FListView) return;
  if (ProportionalColumns)
    ProportionallyAdjustListViewColumnWidths(FListView);
  else
    AdjustListViewColumnWidths(FListView, -1, false);
}

void TQORBusinessRollupForm::ClearList() {
  if (FListView) FListView->clear();
}

void TQORBusinessRollupForm::DoDisplayData() {
  if (FViewService && (!FViewService->GetIsEmpty() || !FViewService->GetEOF()) && Mode() != ModeInsert) {
    DisplayData();
    // The detail is filled only when the roll-out is collapsed; RolloutCollapse calls
    // DoDisplayData again for that.
    if (Rollout->Collapsed()) DisplayDetail();
  } else {
    DisplayDataEmpty();
  }
}

void TQORBusinessRollupForm::DisplayData() {
  const int index = SelectedIndex();
  // Without a selection the service stays where it is and nothing is bound. actNewExecute relies
  // on this to remain on the new record.
  if (index >= 0) {
    MoveToItemRow(FListView->topLevelItem(index));
    DisplayDataBind();
  }
  UpdateNavButtons(false);
}

void TQORBusinessRollupForm::EnableControls(bool editing) {
  bool hasRow = FViewService && !FViewService->GetEOF();
  // Inserting is still set when actCancelExecute gets here, and a page with a single row then
  // counts as having none.
  if (Inserting) hasRow = hasRow && PageRowCount() > 1;
  EnableDetailControls(editing);
  if (!editing) Rollout->setEnabled(hasRow);
  actCancel->setEnabled(editing);
  actSave->setEnabled(editing);
  actNew->setEnabled(!editing);
  actEdit->setEnabled(hasRow && !editing);
  actDelete->setEnabled(hasRow && !editing);
  // UpdateNavButtons(false) looks at actEdit, so it has to come after that action is set.
  if (hasRow && !editing) {
    UpdateNavButtons(false);
  } else {
    for (QAction* action : {actPriorRecord, actNextRecord, actNextPage, actPriorPage, actFirstPage, actLastPage})
      action->setEnabled(false);
  }
}

void TQORBusinessRollupForm::EnableDetailControls(bool editing) { EditModeSetter().SetControls(this, editing); }

void TQORBusinessRollupForm::UpdateNavButtons(bool force) {
  if (!FListView || (!force && !actEdit->isEnabled())) return;
  actPriorPage->setEnabled(!FOnFirstPage);
  actNextPage->setEnabled(!FOnLastPage);
  // Record steps cross page borders, so they stop only at the outer row of the outer page: on row
  // 0 of a later page, prior record stays enabled. The page buttons depend on the page flags
  // alone.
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

void TQORBusinessRollupForm::SelectRow(int index) {
  if (!ListHasRows()) return;
  // When the list has rows, the index must lie between 0 and their count less one. The service is
  // not moved here; SelectListViewItemByIndex does that as well.
  QTreeWidgetItem* item = FListView->topLevelItem(index);
  FListView->setCurrentItem(item);
  item->setSelected(true);
  FListView->scrollToItem(item);
}

void TQORBusinessRollupForm::SelectListViewItemByIndex(int index) {
  if (!ListHasRows()) return;
  SelectRow(index);
  MoveToItemRow(FListView->topLevelItem(index));
}

void TQORBusinessRollupForm::SortData() {
  if (!ListHasRows()) return;
  // The first page is read again in the new order, because reordering the loaded rows would sort
  // that page only.
  FirstPage();
  SelectListViewItemByIndex(0);
  DoDisplayData();
}

void TQORBusinessRollupForm::ListColumnClick(int column) {
  THourglassScope busy;
  std::string fields;
  std::string properties;
  FieldAndPropertyForColumn(column, fields, properties);
  // Checked before the members are set, so a refused column leaves the present sort in force.
  if (fields.empty())
    throw ENoSortByColumn("Cannot sort by " + FListView->headerItem()->text(column).toStdString());
  SortFields = fields;
  SortProperties = properties;
  SortData();
}

void TQORBusinessRollupForm::ListDblClick() {
  if (!ListHasRows()) return;
  // The Enter key comes this way too. Collapsing then signals RolloutCollapse, which shows the
  // detail.
  BeforeCollapseFromList();
  Rollout->SetCollapsed(true);
}

void TQORBusinessRollupForm::ListOnClick() {
  if (SelectedIndex() >= 0) DoDisplayData();
}

void TQORBusinessRollupForm::ListOnSelectItem(QTreeWidgetItem*, bool selected) {
  // Forced, as the buttons would otherwise be left alone while actEdit is disabled.
  if (selected) UpdateNavButtons(true);
}

void TQORBusinessRollupForm::SavePosition() {
  SavedRowIndex = SelectedIndex();
  // Brings the service to the selected row, except during an insert, when that would take it off
  // the new record.
  if (SavedRowIndex >= 0 && !Inserting) MoveToItemRow(FListView->topLevelItem(SavedRowIndex));
}

void TQORBusinessRollupForm::SaveTopItemKeyValue(QTreeWidgetItem*) {
  // Leaves no saved top, in which case RepositionToSavedPage just calls ReloadDataIntoObjects. Its
  // keyed reload needs SavedTopRow or SavedTopKey to be filled.
  SavedTopKey = Variant();
  SavedTopRow.reset();
}

void TQORBusinessRollupForm::SaveNewRecordPosition() {
  // A new record standing after the listed rows keeps that place: with 12 rows listed and position
  // 12, index 12 is saved for the reloaded list.
  if (FListView && FListView->topLevelItemCount() == FViewService->Position())
    SavedRowIndex = FListView->topLevelItemCount();
}

void TQORBusinessRollupForm::GotoSavedPosition() {
  if (!FListView) return;
  if (!ListHasRows()) {
    FViewService->SetPos(-1);
    return;
  }
  // The reloaded list may be shorter than the saved index: 12 in a list of 10 rows becomes 9, and
  // -1 becomes 0.
  SavedRowIndex = std::min(std::max(SavedRowIndex, 0), FListView->topLevelItemCount() - 1);
  SelectListViewItemByIndex(SavedRowIndex);
}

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
  FOnFirstPage = rows > 0 ? !FSearch->PriorExists(*FSearch->Models->GetItem(0), SortProperties, SortFields) : false;
  FOnLastPage = rows < size + 1;
  if (!FOnLastPage) DeletePageRow(rows - 1);
  // A page that is full from the saved top on is kept. Otherwise the last page is loaded: if 15
  // rows came from the saved top and the last page has 40, SavedRowIndex becomes 25, the place
  // where 15 rows remain.
  if (rows > 0 && !FOnLastPage) return;
  FViewService->LastPage(SortFields);
  if (rows > 0 && PageRowCount() > rows) SavedRowIndex = PageRowCount() - rows;
}

void TQORBusinessRollupForm::SetFilter(const std::string& filter) {
  THourglassScope busy;
  Filter = filter;
  FSearch->ClearAdditionsToWhereClause();
  const int column = InferColumnOrder(filter);
  // A negative column keeps the present sort. Otherwise the filter decides the order, which must
  // be settled before DoFilter reads.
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
    Rollout->setEnabled(hasRow);
    actEdit->setEnabled(hasRow);
    actDelete->setEnabled(hasRow);
  }
  // Has to follow the setting of actEdit, since it does nothing while that action is disabled.
  UpdateNavButtons(false);
}

void TQORBusinessRollupForm::SetFilterAndFocusList(const std::string& filter) {
  SetFilter(filter);
  if (ListHasRows()) {
    SelectRow(0);
    FocusListview();
  }
}

void TQORBusinessRollupForm::FocusListview() {
  // Until the first focus has been given the list does not ask for it, which leaves the choice to
  // SetInitialFocus.
  if (FListView && FListView->isVisible() && FListView->isEnabled() && !FFirstFocus) FListView->setFocus();
}

void TQORBusinessRollupForm::ClearListForNewCriteria() {
  // A collapsed roll-out is left as it is. Otherwise only the list is emptied, and the search
  // keeps its rows until the next read.
  if (!FListView || Rollout->Collapsed()) return;
  Rollout->setEnabled(false);
  for (QAction* action : {actFirstPage, actLastPage, actPriorPage, actNextPage, actPriorRecord, actNextRecord})
    action->setEnabled(false);
  FListView->clear();
}

void TQORBusinessRollupForm::actNextRecordExecute() {
  if (!FListView) return;
  int index = SelectedIndex() + 1;
  // From row 39 of 40 the index becomes 40, so the page is turned and row 0 selected. With no
  // selection the index is 0, the first row.
  if (index >= FListView->topLevelItemCount()) {
    NextPage();
    index = 0;
  }
  SelectListViewItemByIndex(index);
  DoDisplayData();
  AfterNavigate();
}

void TQORBusinessRollupForm::actPriorRecordExecute() {
  if (!FListView) return;
  int index = SelectedIndex() - 1;
  // Stepping back from row 0 enters the prior page at its last row, whereas actPriorPageExecute
  // selects the first.
  if (index < 0) {
    PriorPage();
    index = FListView->topLevelItemCount() - 1;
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
  // With the last row of the last page selected, UpdateNavButtons switches next record off.
  if (ListHasRows()) SelectListViewItemByIndex(FListView->topLevelItemCount() - 1);
  DoDisplayData();
  if (ListHasRows()) AfterNavigate();
}

void TQORBusinessRollupForm::actEditExecute() {
  {
    THourglassScope busy;
    TScreenLockScope lock;
    // Comes before the controls change, so if it throws the form still looks and behaves as in
    // view mode.
    InternalBeginUpdates();
    EnableControls(true);
    Rollout->SetCollapsed(true);
    // Set after collapsing, because RolloutCollapse writes CollapsedCaption into the header.
    Rollout->Header()->setText(EditCaption);
  }
  if (FContext) FContext->SetMode(ModeEdit);
}

void TQORBusinessRollupForm::actNewExecute() {
  // A repeated call during an insert must not insert a second record.
  if (!Inserting) {
    FViewService->Insert();
    SyncBoundViewService();
    Inserting = true;
  }
  if (ListHasRows()) {
    SaveTopItemKeyValue(FListView->topLevelItem(0));
    SavePosition();
  }
  // Has to precede the collapse: RolloutCollapse displays data while the mode is not yet
  // ModeInsert, and a selected row would draw the service away from the new record.
  if (FListView) FListView->clearSelection();
  EnableControls(true);
  Rollout->SetCollapsed(true);
  // Follows the collapse, which may have filled the detail with a row's values.
  EditModeSetter().ClearControls(this);
  Rollout->Header()->setText(EditCaption);
  if (FContext) FContext->SetMode(ModeInsert);
}

void TQORBusinessRollupForm::BeforeSave() {
  UpdateData();
  if (ListHasRows()) {
    SaveTopItemKeyValue(FListView->topLevelItem(0));
    SavePosition();
  }
  // If this throws, the controls are still in their editing state, since they are switched off
  // only afterwards.
  ValidateData();
  const bool inserting = Inserting;
  // Switched off just for EnableControls, so that a page holding a single row counts as having
  // one. It is put back because the insert is not yet applied.
  Inserting = false;
  EnableControls(false);
  Inserting = inserting;
  Rollout->Header()->setText(CollapsedCaption);
}

void TQORBusinessRollupForm::actSaveExecute() {
  BeforeSave();
  {
    TScreenLockScope lock;
    try {
      BindBeforeApplyUpdates();
      InternalApplyUpdates();
      AfterInternalApplyUpdates();
      // Cleared only once the updates went through, so after a failure the record is still treated
      // as an insert.
      Inserting = false;
    } catch (...) {
      // The user's typed values stay; the form stays in edit with the error shown.
      EnableControls(true);
      Rollout->Header()->setText(EditCaption);
      throw;
    }
  }
  AfterSave();
}

void TQORBusinessRollupForm::AfterSave() {
  // The mode is read before it returns to view, and the new position is taken before
  // ReloadAtSavedTop clears the list whose rows it counts.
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

void TQORBusinessRollupForm::ReloadAtSavedTop() {
  // Emptied before the read because the items point to rows of the page being replaced.
  // GotoSavedPosition comes after FillList, which leaves the service on the first row.
  ClearList();
  RepositionToSavedPage();
  FillList();
  GotoSavedPosition();
  DoDisplayData();
}

void TQORBusinessRollupForm::actCancelExecute() {
  // An insert has saved its position in actNewExecute, before the selection was cleared; saving
  // again would overwrite it with -1.
  if (Mode() != ModeInsert && ListHasRows()) {
    SaveTopItemKeyValue(FListView->topLevelItem(0));
    SavePosition();
  }
  EnableControls(false);
  Rollout->Header()->setText(CollapsedCaption);
  struct TAfterCancel {
    TQORBusinessRollupForm& Form;
    ~TAfterCancel() {
      if (Form.FContext) Form.FContext->SetMode(ModeView);
      Form.ReloadAtSavedTop();
    }
  };
  // Destroyed at the end of the method, so on the normal path the return to view mode and the
  // reload come after Inserting is cleared.
  TAfterCancel after{*this};
  InternalCancelUpdates();
  AfterInternalCancelUpdates();
  Inserting = false;
}

void TQORBusinessRollupForm::actDeleteExecute() {
  if (ListHasRows()) SaveTopItemKeyValue(FListView->topLevelItem(0));
  InternalApplyUpdates();
  ClearList();
  RepositionToSavedPage();
  FillList();
  EnableControls(false);
  FViewService->First();
  DoDisplayData();
}

void TQORBusinessRollupForm::SaveBeforeToolWindowOpen() {
  // ReloadAfterToolWindowUpdate starts from what is saved here, so this has to run first.
  SaveTopItemKeyValue(ListHasRows() ? FListView->topLevelItem(0) : nullptr);
  SavePosition();
}

void TQORBusinessRollupForm::ReloadAfterToolWindowUpdate() {
  THourglassScope busy;
  ClearList();
  RepositionToSavedPage();
  FillList();
  // During an insert no listed row is selected. The data is displayed again only in view mode, as
  // it could replace what is being typed.
  if (Mode() != ModeInsert) GotoSavedPosition();
  if (Mode() == ModeView) {
    if (FViewService->GetIsEmpty() && Rollout->Collapsed()) {
      ExpandRollout();
    }
    DoDisplayData();
  }
}

Variant TQORBusinessRollupForm::IncVariant(const Variant& value) {
  // Gives a value just above the given one: 7 becomes 8 and "Smith" becomes "Smiti". An empty text
  // stays empty.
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

void TQORBusinessRollupForm::GoToRecord(const Variant& value, bool reposition) {
  SaveTopItemKeyValue(ListHasRows() ? FListView->topLevelItem(0) : nullptr);
  // The value is one of the first sort property.
  const std::string property = SortProperties.substr(0, SortProperties.find(','));
  int index = FSearch->FindNearestIndexOf(value, property);
  if (index >= 0 && reposition) {
    RepositionToSavedPage();
    FillList();
    UpdateNavButtons(false);
    // The reload may have changed the page, so the earlier index no longer counts.
    index = FSearch->FindNearestIndexOf(value, property);
  }
  if (index >= 0) {
    SelectListViewItemByIndex(index);
    DoDisplayData();
    return;
  }
  const int size = FSearch->RecordsPerPage;
  // The value is not in the loaded page. For -2 or an empty page the rows are read forward from
  // it, for another negative result backward.
  if (index == -2 || PageRowCount() == 0) {
    FViewService->ClearBR();
    FViewService->NextPage(Variant(), value, SortProperties, SortFields);
    FViewService->First();
    if (PageRowCount() == 0) RepositionToSavedPage();
    FOnFirstPage = false;
    // No surplus row is read here, so a full page is taken to have more rows after it.
    FOnLastPage = PageRowCount() < size;
  } else {
    std::unique_ptr<TCustomModel> beyond = FSearch->Models->CreateItem();
    // Reading back from a boundary just above the value lets the value's own records into the
    // page: for 7 the boundary is 8.
    SetPropFromVariant(*beyond, property, IncVariant(value));
    FViewService->ClearBR();
    FViewService->PriorPage(*beyond, SortProperties, SortFields);
    beyond.reset();
    FViewService->Last();
    if (PageRowCount() == 0) RepositionToSavedPage();
    FOnLastPage = false;
    FOnFirstPage = PageRowCount() < size;
  }
  // Kept because FillList moves the service to the first row.
  const int position = FViewService->Position();
  if (FContext) {
    const bool hasRow = !FViewService->GetEOF();
    Rollout->setEnabled(hasRow);
    actEdit->setEnabled(hasRow);
    actDelete->setEnabled(hasRow);
  }
  FillList();
  FViewService->SetPos(position);
  UpdateNavButtons(false);
  int select = 0;
  // Items are matched by row address, since refused rows shift the list indexes; row 0 is selected
  // when the current row has no item.
  const TCustomModel* current = FViewService->GetCurrentItem();
  for (int i = 0; ListHasRows() && i < FListView->topLevelItemCount(); ++i)
    if (ItemRow(FListView->topLevelItem(i)) == current) select = i;
  SelectRow(select);
  DoDisplayData();
}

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
  // The 10 are the layout's left and right margins of 5 each, so a form 810 wide gives a roll-out
  // of 800.
  Rollout->setFixedWidth(std::max(0, width() - 10));
  // Worked out while collapsed too, because RolloutExpand uses it next time.
  ExpandedHeight = height() - 37;
  if (!Rollout->Collapsed()) Rollout->setFixedHeight(std::max(CollapsedHeight, ExpandedHeight));
}

void TQORBusinessRollupForm::InternalListviewResize() {
  if (FListView) AdjustColumnWidths();
  // Counts from the next read on; the loaded page keeps its rows. A resize may come before
  // SetBusinessObjects, hence the test.
  if (FSearch) FSearch->RecordsPerPage = ComputeNumberOfRecordsPerPage();
}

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

void TQORBusinessRollupForm::MoveToItemRow(const QTreeWidgetItem* item) {
  TCustomModel* row = ItemRow(item);
  if (!row || !FViewService) return;
  const int index = FSearch->Models ? FSearch->Models->IndexOf(row) : -1;
  // A row that the loaded page does not hold is sought through Find instead.
  if (index >= 0)
    FViewService->SetPos(index);
  else
    FViewService->Find(*row);
}

void TQORBusinessRollupForm::RolloutCollapse() {
  if (Rollout->UserClick()) BeforeCollapseByUser();
  if (FListForm) FListForm->hide();
  Rollout->setFixedHeight(CollapsedHeight);
  Rollout->Header()->setText(CollapsedCaption);
  DoDisplayData();
}

void TQORBusinessRollupForm::RolloutExpand() {
  BeforeExpand();
  if (FListForm) FListForm->show();
  if (FListView && FViewService && !FViewService->GetEOF()) {
    const TCustomModel* current = FViewService->GetCurrentItem();
    int found = -1;
    for (int i = 0; i < FListView->topLevelItemCount(); ++i)
      if (ItemRow(FListView->topLevelItem(i)) == current) found = i;
    // When the current row has no item, the service goes to its first row and the list selects its
    // own.
    if (found < 0) {
      FViewService->SetPos(0);
      found = 0;
    }
    if (ListHasRows()) SelectRow(found);
  }
  Rollout->setFixedHeight(std::max(CollapsedHeight, ExpandedHeight));
  Rollout->Header()->setText(ListCaption);
  Rollout->raise();
  // Posted instead of called, so CMRollout runs from the event loop after this method has
  // returned. Qt takes over the event and deletes it.
  QCoreApplication::postEvent(this, new QEvent(static_cast<QEvent::Type>(CMRolloutEvent)));
}

void TQORBusinessRollupForm::CMRollout() {
  if (!FListView || !FListView->isVisible() || !FListView->isEnabled()) return;
  if (SelectedIndex() < 0 && ListHasRows()) SelectRow(0);
  // The first focus goes where SetInitialFocus puts it, later ones to the list. Clearing the flag
  // also lets FocusListview work from then on.
  if (FFirstFocus) {
    FFirstFocus = false;
    SetInitialFocus();
  } else {
    FocusListview();
  }
  AfterCMRollout();
}

void TQORBusinessRollupForm::FormShow() {
  if (!FFirstShow) return;
  FFirstShow = false;
  SetInitialFormState();
  // An expanded roll-out leaves the focus to CMRollout. That returns at once when the list is not
  // visible, so in the other cases the focus is given here.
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

bool TQORBusinessRollupForm::eventFilter(QObject* watched, QEvent* event) {
  if (watched != FListView || event->type() != QEvent::KeyPress) return TQORChildForm::eventFilter(watched, event);
  const int key = static_cast<QKeyEvent*>(event)->key();
  const int index = SelectedIndex();
  const int last = FListView->topLevelItemCount() - 1;
  // Up and Down use the record actions so that they can cross pages; returning true keeps the tree
  // from moving the selection as well, even when the action is disabled. Page Up and Page Down are
  // caught only at the ends, such as Page Down on row 39 of 40, and are left to the tree
  // elsewhere.
  if (key == Qt::Key_Up || (key == Qt::Key_PageUp && index == 0)) {
    if (actPriorRecord->isEnabled()) actPriorRecordExecute();
    return true;
  }
  if (key == Qt::Key_Down || (key == Qt::Key_PageDown && index == last)) {
    if (actNextRecord->isEnabled()) actNextRecordExecute();
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    ListDblClick();
    return true;
  }
  return false;
}
