#pragma once

#include <QPointer>
#include <functional>

#include "ground/values/qor_variant.h"

class QStandardItemModel;
class QTableView;
class QTreeWidget;
class QTreeWidgetItem;
class TCustomModel;

// The list of a list-and-detail form, a list view or a grid, behind the
// questions the form asks of it. A grid record holds its row object in its
// first item.
class TQorBusinessRollupListView {
 public:
  using TDisplayItemInGrid = std::function<void(TQorBusinessRollupListView& sender, int recordIndex, TCustomModel* row)>;
  using TDisplayItemInListView = std::function<void(TQorBusinessRollupListView& sender, QTreeWidgetItem* item)>;
  using TRowKey = std::function<Variant(const TCustomModel& row)>;

  void SetListView(QTreeWidget* listView);
  // A grid without a model gets one of its own.
  void SetGrid(QTableView* grid);
  QTreeWidget* ListView() const;
  QTableView* Grid() const;
  bool IsListView() const { return !FListView.isNull(); }
  bool IsDevExGrid() const { return !FGrid.isNull(); }
  bool GetlistViewAssigned() const { return IsListView() || IsDevExGrid(); }
  // The list view, else the grid; null when neither is there.
  QWidget* Control() const;

  void Clear();
  bool GetCanFocus() const;
  int GetItemCount() const;
  int GetSelectedItemIndex() const;
  // The row object of row index, or of the selected row for -1; null past the rows.
  TCustomModel* SelectedData(int index) const;
  // The key of the row an item shows, kept with the item when it was added
  // (empty without RowKey): a position saved by it never reads a row.
  Variant ItemKey(int index) const;
  // The index of the item of that key; -1 when none or the key is empty.
  int FindKey(const Variant& key) const;
  void SetFocusedItemIndex(int index);
  // Nothing for a negative index.
  void SetSelectedItemIndex(int index);
  // No row selected (or focused) any more.
  void ClearSelection();
  void StartUpdates();
  void EndUpdates();
  void DisplayItemInList(TCustomModel* row);
  int FindData(const TCustomModel* row) const;
  void FocusListview(bool noFocus);
  // A list view's columns: kept in proportion, or the last one takes the
  // spare width. Nothing for a grid.
  void AdjustListViewColumns(bool proportional);

  TDisplayItemInGrid OnDisplayItemInGrid;
  TDisplayItemInListView OnDisplayItemInListView;
  TRowKey RowKey;

 private:
  QStandardItemModel* GridModel() const;

  QPointer<QTreeWidget> FListView;
  QPointer<QTableView> FGrid;
};
