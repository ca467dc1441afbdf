#pragma once

#include <QColor>
#include <QTreeWidget>
#include <string>
#include <vector>

#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/edit_grid_types.h"

class TQORTestEditGridComponentPanelv3;

// The small in-place editing table: a list in report view whose rows hold
// the data as texts, with a panel of live editors laid over the selected
// row. Moving to another row writes the editors back into the list and
// loads the new row into them. The list's own columns (header labels and
// widths) are set first, then GridColumns, then AddGridColumns builds the
// editors.
class TQORTestGridListViewv3 : public QTreeWidget {
  Q_OBJECT

 public:
  explicit TQORTestGridListViewv3(QWidget* parent = nullptr);

  TQORTestEditGridComponentPanelv3* ComponentPanel() const { return FPanel; }
  std::vector<TQORTestListColumnv3>& GridColumns() { return FGridColumns; }

  // Builds the panel's editors from the list's columns and GridColumns.
  void AddGridColumns();
  void SyncPanel();
  void ResizeHeader();
  void SaveOriginalWidths();
  int GetGridWidth() const;
  void AdjustColumns();

  int RowCount() const { return topLevelItemCount(); }
  // The selected row, -1 when none.
  int ItemIndex() const;
  virtual void SetItemIndex(int value);
  int FirstEditableRow() const { return FFirstEditableRow; }
  int DisplayedRow() const { return FDisplayedRow; }

  virtual void AddRow(bool setFocus);
  void AddNewBlankRowToEnd(bool setFocus);
  void RefreshRow();
  void DrawGridRow(bool clearFirst, bool setFocus, int delta);
  void SetMode(TMode value);
  TMode Mode() const { return FMode; }

  std::string GetCells(int row, int col) const;
  void SetCells(int row, int col, const std::string& value);
  void LoadFromListView(int index);
  void SavetoListView(int index);
  int FirstBlankRowIndex() const;
  bool isRowBlank(int row) const;
  // A key a row keeps beside its texts (the record it shows); -1 when the
  // row has none or is no row.
  void SetRowKey(int row, long long key);
  long long RowKey(int row) const;
  // The first row keeping the key, -1 when none does.
  int RowOfKey(long long key) const;

  void DisplayComponentPanelOnSelectedRow();
  // A panel parented to the grid's owner, with no TopOffset, is moved down
  // by the grid's top.
  void CorrectForOwnerAsParent();
  // Lays the panel over the selected row when it is in view and editable,
  // else hides it.
  void CustomDrawStep();
  // Lays the panel over a row at or below the first editable row, loads the
  // row into it and shows it.
  void DrawRowInPanel(int row);
  void Clear();

  QWidget* GetNextFormControl() const;
  void SetNextFormControl(QWidget* control);
  QWidget* GetPriorFormControl() const;
  void SetPriorFormControl(QWidget* control);
  // The panel's settings and events under the grid's names.
  bool& AutoSizeColumns() { return FPanel->AutoSizeColumns; }
  int& RequiredColumnNbr() { return FPanel->RequiredColumnNbr; }
  TQorNotifyEvent& OnNewRow() { return FPanel->OnNewRow; }
  TQorNotifyEvent& OnAfterNewRow() { return FPanel->OnAfterNewRow; }
  TQOROnValidRow& OnIsRowValid() { return FPanel->OnIsRowValid; }
  TQorOnIsAllBlank& OnIsAllBlank() { return FPanel->OnIsAllBlank; }
  TQOROnColumn& OnGridColumnEnter() { return FPanel->OnColumnEnter; }
  TQOROnColumn& OnGridColumnExit() { return FPanel->OnColumnExit; }
  TQOROnColumn& OnGridColumnClick() { return FPanel->OnColumnClick; }
  TQOROnColumn& OnGridColumnChange() { return FPanel->OnColumnChange; }
  TQOROnColumn& OnGridColumnCloseUp() { return FPanel->OnColumnCloseUp; }
  int LeftOffset() const { return FLeftOffset; }
  void SetLeftOffset(int value);

  virtual void DoDisplayData(int index);
  virtual void DoUpdateData(int index);

  int RowHeight() const { return FRowHeight; }
  // The window colour and the button face.
  QColor RowColorOne;
  QColor RowColorTwo;
  QColor RowCanvasColor{Qt::black};
  int ColumntoAdjust = -1;
  int ReadOnlyRowHeight = 12;
  int TopOffset = 0;
  TQORTestGridListViewOptionsv3 Options = opAllowNewRow;
  TQORTestGridListViewDataChangeEvent OnUpdateData;
  TQORTestGridListViewDataChangeEvent OnDisplayData;

 protected:
  TQORTestGridListViewv3(TQORTestEditGridComponentPanelv3* panel, QWidget* parent);
  // The focus after a row step: the last editor going up, else the first.
  virtual void FocusAfterRowStep(int delta);
  void SetRowHeight(int height);
  void AppendBlankItem();
  void MoveToRow(int row);

  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void wheelEvent(QWheelEvent* event) override;

  void ScrollAction(int action);
  void ScrollReleased();
  void SelectTopRowAfterScroll(bool focusPanel);
  // Whether the top row taken after a page or thumb scroll gets the focus.
  virtual bool FocusesPanelAfterScroll() const { return true; }
  int TopVisibleRow() const;
  int LastVisibleRow() const;

  TQORTestEditGridComponentPanelv3* FPanel;
  std::vector<TQORTestListColumnv3> FGridColumns;
  TStringList FOriginalWidths;
  TMode FMode = mReadOnly;
  int FRowHeight = 25;
  int FDisplayedRow = -1;
  int FFirstEditableRow = 0;
  int FLeftOffset = 0;
  int FLastScrollAction = 0;
  bool FTracking = false;
  int FLastDisplayedDataRow = -1;
  int FRightClickRow = -1;
  bool FInScrollAction = false;
};

// The first generation: no data events; a row step always focuses the first
// editor; adding a row clears no editors and fires no events.
class TQORTestGridListView : public TQORTestGridListViewv3 {
  Q_OBJECT

 public:
  explicit TQORTestGridListView(QWidget* parent = nullptr);

  void AddRow(bool setFocus) override;
  void DoDisplayData(int) override {}
  void DoUpdateData(int) override {}

 protected:
  void FocusAfterRowStep(int delta) override;
  bool FocusesPanelAfterScroll() const override { return false; }
  // A click selects and shows its row without saving, loading events or a
  // validity test; the right button is the list's own.
  void mousePressEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  // Leaving the grid saves the editors into the selected row.
  void focusOutEvent(QFocusEvent* event) override;
};

using TQORTestListColumn = TQORTestListColumnv3;
