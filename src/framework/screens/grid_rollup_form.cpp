/*
 * Lets the list-and-detail form work on a table view or a tree widget, and adds first and last
 * record actions. TakeOverListForm finds the widget in the list form, connects it and opens the
 * first page. For a table view, row changes, double clicks and header clicks then reach the form's
 * virtual methods through the connections made in ConnectGrid. The two added actions copy their
 * enabled state from prior and next, so FollowRecordActions runs after the base has updated those.
 */
#include "framework/screens/grid_rollup_form.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>

#include "foundation/services/dialogs/cursor_stack.h"
#include "foundation/services/model/custom_model.h"
#include "ground/values/assertion_failed.h"
#include "ui/widgets/latin1_text.h"
#include "ui/widgets/screen_lock.h"

namespace {

// The first list view or grid, depth first; of a page control only its
// first page is searched.
QWidget* FindRollupList(QWidget& parent) {
  for (QObject* child : parent.children()) {
    auto* widget = qobject_cast<QWidget*>(child);
    if (!widget) continue;
    if (qobject_cast<QTreeWidget*>(widget) || qobject_cast<QTableView*>(widget)) return widget;
    // The pages of a tab widget are also reachable through its inner child widgets. Searching page
    // 0 explicitly and then continuing keeps the plain recursion below from finding a list on a
    // later page.
    if (auto* pages = qobject_cast<QTabWidget*>(widget)) {
      if (pages->count() == 0)
        throw EAssertionFailed("There must be at least one page control defined in the list view form");
      if (QWidget* found = FindRollupList(*pages->widget(0))) return found;
      continue;
    }
    if (QWidget* found = FindRollupList(*widget)) return found;
  }
  return nullptr;
}

}  // namespace

TQORDevExBusinessRollupForm::TQORDevExBusinessRollupForm(QWidget* owner) : TQORBusinessRollupForm(owner) {
  actFirstRecord = new QAction("actFirstRecord", this);
  actFirstRecord->setObjectName("actFirstRecord");
  actLastRecord = new QAction("actLastRecord", this);
  actLastRecord->setObjectName("actLastRecord");
  addAction(actFirstRecord);
  addAction(actLastRecord);
  connect(actFirstRecord, &QAction::triggered, this, [this] { actFirstRecordExecute(); });
  connect(actLastRecord, &QAction::triggered, this, [this] { actLastRecordExecute(); });
}

void TQORDevExBusinessRollupForm::TakeOverListForm(QWidget& listForm) {
  // The hook runs before the search, so a list that a screen adds there is found too. The first
  // page is opened last, when the list is connected.
  InternalOnAfterlistformAssigned(listForm);
  QWidget* found = FindRollupList(listForm);
  if (auto* grid = qobject_cast<QTableView*>(found))
    ConnectGrid(grid);
  else
    ConnectListView(qobject_cast<QTreeWidget*>(found));
  OpenFirstPage();
}

void TQORDevExBusinessRollupForm::ConnectGrid(QTableView* grid) {
  List().SetGrid(grid);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  grid->setSelectionBehavior(QAbstractItemView::SelectRows);
  grid->setSelectionMode(QAbstractItemView::SingleSelection);
  // The header click sorts by page reads, never the grid's own rows.
  grid->setSortingEnabled(false);
  grid->installEventFilter(this);
  // The selection model comes with the grid's model, so the grid needs its model before this
  // point. A later setModel brings a new selection model, which this connection does not follow.
  connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
          [this] { ListOnFocusedRecordChanged(); });
  connect(grid, &QTableView::doubleClicked, this, [this] { DevExListOnCellDblClick(); });
  // ListColumnClick throws for a column it cannot sort by, and Qt does not support exceptions that
  // leave a slot, so the click runs inside ShowingSortRefusal.
  connect(grid->horizontalHeader(), &QHeaderView::sectionClicked, this,
          [this](int column) { ShowingSortRefusal([&] { ListColumnClick(column); }); });
  grid->horizontalHeader()->setSectionsClickable(true);
}

void TQORDevExBusinessRollupForm::FillList() {
  TScreenLockScope lock;
  // The lock covers the fill and the selection of the first row, so both appear as one change.
  TQORBusinessRollupForm::FillList();
  if (List().GetItemCount() > 0) SelectRow(0);
}

void TQORDevExBusinessRollupForm::DoDisplayData() {
  if (Context()) TQORBusinessRollupForm::DoDisplayData();
}

void TQORDevExBusinessRollupForm::UpdateNavButtons(bool force) {
  // A grid's row change lands here whatever state the form is in, so a missing list or context has
  // to end the call before the base runs.
  if (!List().GetlistViewAssigned() || !Context()) return;
  TQORBusinessRollupForm::UpdateNavButtons(force);
  FollowRecordActions();
}

void TQORDevExBusinessRollupForm::EnableControls(bool editing) {
  TQORBusinessRollupForm::EnableControls(editing);
  FollowRecordActions();
}

void TQORDevExBusinessRollupForm::FollowRecordActions() {
  // Going to the first record makes sense just when there is a prior one, and to the last just
  // when there is a next one, so the base's decision is reused.
  actFirstRecord->setEnabled(actPriorRecord->isEnabled());
  actLastRecord->setEnabled(actNextRecord->isEnabled());
}

std::vector<QAction*> TQORDevExBusinessRollupForm::NavigationActions() const {
  std::vector<QAction*> actions = TQORBusinessRollupForm::NavigationActions();
  actions.push_back(actFirstRecord);
  actions.push_back(actLastRecord);
  return actions;
}

void TQORDevExBusinessRollupForm::actFirstRecordExecute() {
  if (!List().GetlistViewAssigned()) return;
  SelectListViewItemByIndex(0);
  DoDisplayData();
  AfterNavigate();
}

void TQORDevExBusinessRollupForm::actLastRecordExecute() {
  if (List().GetItemCount() == 0) return;
  // Indexes start at 0, so with 20 rows in the list this selects 19; the empty list was turned
  // away above, as it would give -1.
  SelectListViewItemByIndex(List().GetItemCount() - 1);
  DoDisplayData();
  AfterNavigate();
}

// Callers that know no message are forwarded to the overload with one, so a screen overrides that
// one alone. The message is dropped here.
void TQORDevExBusinessRollupForm::FieldAndPropertyForColumn(int column, std::string& sortFields,
                                                            std::string& sortProperties) {
  std::string message;
  FieldAndPropertyForColumn(column, sortFields, sortProperties, message);
}

void TQORDevExBusinessRollupForm::ListColumnClick(int column) {
  THourglassScope busy;
  const std::string fields = SortFields;
  const std::string properties = SortProperties;
  std::string message;
  // Both are cleared because a screen without a sort for the column may leave its arguments
  // untouched, as the default does. Empty fields then mean a refusal, even if properties were
  // given.
  SortFields.clear();
  SortProperties.clear();
  FieldAndPropertyForColumn(column, SortFields, SortProperties, message);
  if (SortFields.empty()) {
    // The former sort is put back before the throw, so later reads keep the order that the list
    // already shows.
    SortFields = fields;
    SortProperties = properties;
    throw ENoSortByColumn(message.empty() ? "Cannot sort by " + ColumnCaption(column) : message);
  }
  SortData();
}

std::string TQORDevExBusinessRollupForm::ColumnCaption(int column) const {
  if (const QTreeWidget* listView = List().ListView()) return ToLatin1(listView->headerItem()->text(column));
  const QTableView* grid = List().Grid();
  if (!grid || !grid->model()) return "";
  const QAbstractItemModel* model = grid->model();
  QString caption = model->headerData(column, Qt::Horizontal, Qt::DisplayRole).toString();
  if (caption.isEmpty()) caption = model->headerData(column, Qt::Horizontal, Qt::ToolTipRole).toString();
  return ToLatin1(caption);
}

// Nothing is read from the list here: both saved values are emptied, and SaveTopOfPage does the
// same by calling this. Being virtual, it lets a screen record a top row instead.
void TQORDevExBusinessRollupForm::SaveTopItemKeyValue() {
  SavedTopKey = Variant();
  SavedTopRow.reset();
}

void TQORDevExBusinessRollupForm::CancelTransmittal() {
  InternalCancelUpdates();
  // Runs only after the cancel has succeeded; an exception from it skips this step.
  AfterInternalCancelUpdates();
}
