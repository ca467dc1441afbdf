/*
 * Lets a form fill, read and select rows without knowing whether a tree widget or a table shows
 * them. DisplayItemInList adds an item holding the row's address and, when RowKey is set, its key,
 * then calls the form's display callback. Later lookups go back from item to row (SelectedData,
 * FindData) or to key (ItemKey, FindKey). Where both controls are set, counting and reading use
 * the list view. RowKey and the callbacks must be set before rows are added to have effect on
 * them.
 */
#include "framework/screens/rollup_list_adapter.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QTreeWidget>

#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The item holds only the row's address as an integer and does not own the row, so the list must
// be cleared or refilled before its rows are deleted and read again.
QVariant ListAdapterRowVariant(TCustomModel* row) { return QVariant::fromValue(reinterpret_cast<quintptr>(row)); }
TCustomModel* ListAdapterRow(const QVariant& value) { return reinterpret_cast<TCustomModel*>(value.value<quintptr>()); }

// Where an item keeps its row's key, beside the row.
constexpr int KeyRole = Qt::UserRole + 1;

// All integer widths are stored as one 64-bit type; a key of a type not listed becomes an invalid
// QVariant, which ListAdapterKey turns back into an empty key.
QVariant ListAdapterKeyVariant(const Variant& key) {
  switch (key.VarType()) {
    case TVarType::SmallInt:
    case TVarType::Integer:
    case TVarType::Int64:
      return QVariant(static_cast<qlonglong>(key.AsInt64()));
    case TVarType::String:
      return QVariant(QString::fromLatin1(key.AsString()));
    default:
      return QVariant();
  }
}

Variant ListAdapterKey(const QVariant& value) {
  if (value.typeId() == QMetaType::LongLong) {
    const qlonglong key = value.toLongLong();
    // The stored width is lost, so the value picks it: 5 comes back as a 32-bit key even if it
    // began as Int64, while 5000000000 stays 64-bit.
    if (key >= INT32_MIN && key <= INT32_MAX) return Variant(static_cast<int32_t>(key));
    return Variant(static_cast<int64_t>(key));
  }
  if (value.typeId() == QMetaType::QString) return Variant(ToLatin1(value.toString()));
  return Variant();
}

}  // namespace

void TQorBusinessRollupListView::SetListView(QTreeWidget* listView) {
  FListView = listView;
}

void TQorBusinessRollupListView::SetGrid(QTableView* grid) {
  FGrid = grid;
  // The grid is the model's parent and so deletes it.
  if (grid && !grid->model()) grid->setModel(new QStandardItemModel(grid));
}

QTreeWidget* TQorBusinessRollupListView::ListView() const { return FListView.data(); }
QTableView* TQorBusinessRollupListView::Grid() const { return FGrid.data(); }

QWidget* TQorBusinessRollupListView::Control() const {
  if (FListView) return FListView.data();
  return FGrid.data();
}

QStandardItemModel* TQorBusinessRollupListView::GridModel() const {
  // The cast gives null for a grid whose model is of another kind; such a grid then counts as
  // having no rows.
  return FGrid ? qobject_cast<QStandardItemModel*>(FGrid->model()) : nullptr;
}

void TQorBusinessRollupListView::Clear() {
  if (FListView) FListView->clear();
  // Removing the rows, unlike QStandardItemModel::clear, keeps the columns and their headers.
  if (QStandardItemModel* model = GridModel()) model->removeRows(0, model->rowCount());
}

bool TQorBusinessRollupListView::GetCanFocus() const {
  const QWidget* control = Control();
  return control && control->isVisible() && control->isEnabled() && control->focusPolicy() != Qt::NoFocus;
}

int TQorBusinessRollupListView::GetItemCount() const {
  if (FListView) return FListView->topLevelItemCount();
  const QStandardItemModel* model = GridModel();
  return model ? model->rowCount() : 0;
}

int TQorBusinessRollupListView::GetSelectedItemIndex() const {
  if (FListView) {
    const QList<QTreeWidgetItem*> selected = FListView->selectedItems();
    // With several items selected, the first of Qt's list is taken; an item below the top level
    // gives -1.
    return selected.isEmpty() ? -1 : FListView->indexOfTopLevelItem(selected.front());
  }
  // A grid reports its current cell's row; Qt's invalid index has row -1, so no current cell gives
  // -1 too.
  return FGrid ? FGrid->currentIndex().row() : -1;
}

TCustomModel* TQorBusinessRollupListView::SelectedData(int index) const {
  const int row = index == -1 ? GetSelectedItemIndex() : index;
  // Checked after -1 is resolved, so an empty selection ends here as well. Passing it with a grid
  // also proves that GridModel is not null, because a missing model counts 0 rows.
  if (row < 0 || row >= GetItemCount()) return nullptr;
  if (FListView) return ListAdapterRow(FListView->topLevelItem(row)->data(0, Qt::UserRole));
  return ListAdapterRow(GridModel()->item(row, 0)->data(Qt::UserRole));
}

Variant TQorBusinessRollupListView::ItemKey(int index) const {
  if (index < 0 || index >= GetItemCount()) return Variant();
  if (FListView) return ListAdapterKey(FListView->topLevelItem(index)->data(0, KeyRole));
  return ListAdapterKey(GridModel()->item(index, 0)->data(KeyRole));
}

int TQorBusinessRollupListView::FindKey(const Variant& key) const {
  // Rows added without RowKey have empty keys, so an empty key could otherwise match the first of
  // them.
  if (key.IsEmpty()) return -1;
  for (int i = 0; i < GetItemCount(); ++i)
    if (ItemKey(i) == key) return i;
  return -1;
}

void TQorBusinessRollupListView::SetFocusedItemIndex(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  if (FListView) FListView->setCurrentItem(FListView->topLevelItem(index));
  if (FGrid) FGrid->setCurrentIndex(GridModel()->index(index, 0));
}

void TQorBusinessRollupListView::SetSelectedItemIndex(int index) {
  if (index < 0 || index >= GetItemCount()) return;
  if (FListView) {
    QTreeWidgetItem* item = FListView->topLevelItem(index);
    FListView->setCurrentItem(item);
    // Making an item current does not select it in every selection mode, so it is selected
    // explicitly.
    item->setSelected(true);
    FListView->scrollToItem(item);
  }
  if (FGrid) FGrid->setCurrentIndex(GridModel()->index(index, 0));
}

void TQorBusinessRollupListView::ClearSelection() {
  if (FListView) FListView->clearSelection();
  // An invalid current index makes GetSelectedItemIndex return -1 for the grid.
  if (FGrid) FGrid->setCurrentIndex(QModelIndex());
}

// Calls are not counted: one EndUpdates turns painting on again after any number of StartUpdates.
void TQorBusinessRollupListView::StartUpdates() {
  if (FGrid) FGrid->setUpdatesEnabled(false);
}

void TQorBusinessRollupListView::EndUpdates() {
  if (FGrid) FGrid->setUpdatesEnabled(true);
}

void TQorBusinessRollupListView::DisplayItemInList(TCustomModel* row) {
  if (FListView) {
    // Passing the tree to the constructor appends the item at the top level. Row and key are set
    // before the callback, so the callback can read them from the item.
    auto* item = new QTreeWidgetItem(FListView);
    item->setData(0, Qt::UserRole, ListAdapterRowVariant(row));
    if (RowKey && row) item->setData(0, KeyRole, ListAdapterKeyVariant(RowKey(*row)));
    if (OnDisplayItemInListView) OnDisplayItemInListView(*this, item);
    return;
  }
  if (QStandardItemModel* model = GridModel()) {
    auto* first = new QStandardItem();
    first->setData(ListAdapterRowVariant(row), Qt::UserRole);
    if (RowKey && row) first->setData(ListAdapterKeyVariant(RowKey(*row)), KeyRole);
    model->appendRow(first);
    // The record was just appended, so its index is the last one: the third row is passed as 2.
    if (OnDisplayItemInGrid) OnDisplayItemInGrid(*this, model->rowCount() - 1, row);
  }
}

// Compares addresses, not contents: a reloaded copy of the same record is not found, whereas
// FindKey can still find it by key.
int TQorBusinessRollupListView::FindData(const TCustomModel* row) const {
  for (int i = 0; i < GetItemCount(); ++i)
    if (SelectedData(i) == row) return i;
  return -1;
}

void TQorBusinessRollupListView::FocusListview(bool noFocus) {
  if (noFocus || !GetCanFocus()) return;
  if (FListView) FListView->setFocus();
  if (FGrid) FGrid->setFocus();
}

void TQorBusinessRollupListView::AdjustListViewColumns(bool proportional) {
  if (!FListView) return;
  if (proportional)
    ProportionallyAdjustListViewColumnWidths(FListView.data());
  else
    AdjustListViewColumnWidths(FListView.data(), -1, false);
}
