#pragma once

#include <QColor>
#include <QFrame>
#include <array>
#include <string>
#include <vector>

#include "ui/controls/edit_grid_types.h"

class QScrollArea;
class TQOREditGridHeaderControl;

// One column of the row edit grid; a column without a caption gets no editor.
struct TQORColumn {
  std::string Caption;
  int Width = 0;
  int DesignWidth = 0;
  TStringList PickList;
  TColumnTypev3 ColumnType = ctEdit;
  std::string ColumnHint;
  int MaxLength = 0;
  // The editor's first text, and a value that counts as blank.
  std::string DefaultValue;
  bool AutoSize = false;
};

// An entry grid of live editors: a header of column captions over a
// scrolling box of 30-pixel rows, each row one editor per column. Enter and
// Tab walk the columns and rows; leaving the last column of a valid last row
// adds a row. The owner fills Columns and ColumnCount before the first row.
class TQOREditGrid : public QFrame {
  Q_OBJECT

 public:
  static constexpr int MaxColumns = 21;
  static constexpr int RowHeight = 30;

  explicit TQOREditGrid(QWidget* parent = nullptr);

  // The text colour of a read-only combo editor: the system's inactive-caption colour.
  static QColor InactiveCaption() { return {0xBF, 0xCD, 0xDB}; }

  std::array<TQORColumn, MaxColumns> Columns;
  int ColumnCount = 0;
  bool AutoSizeColumns = false;
  bool EnableButtons = false;
  bool LockWhileLoading = true;
  QColor RowColorOne{0xE7, 0xDE, 0xD7};  // $D7DEE7 (blue, green, red)
  QColor RowColorTwo{0xC0, 0xDC, 0xC0};
  QWidget* NextFormControl = nullptr;
  TQorNotifyEvent OnNewRow;
  TQorNotifyEvent OnVertScroll;
  TQOROnValidRow OnIsRowValid;
  TQOROnColumn OnColumnEnter;
  TQOROnColumn OnColumnExit;
  TQOROnColumn OnColumnClick;
  TQOROnColumn OnColumnChange;
  TQOROnColumn OnColumnCloseUp;

  void AddRow();
  void SetMode(TMode value);
  TMode Mode() const { return FMode; }
  int RowCount() const { return static_cast<int>(FRows.size()); }
  int SelectedRow() const { return FSelectedRow; }
  // Whether the focus left the grid for another control since its last
  // column entry: nothing is highlighted then, the header drawn plainly.
  bool LeftByFocus() const { return FLeftByFocus; }
  // Whether the selected row is drawn highlighted.
  bool RowHighlighted(int index) const;
  // The header section drawn marked (the current column's), -1 when none.
  int MarkedSection() const;
  void SetSelectedRow(int index);
  // The editor of a row and column, nullptr when there is none.
  QWidget* Editor(int row, int column) const;
  QWidget* CurrentColumnControl() const { return FCurrent; }
  int GetCurrentColumnNbr() const;
  QWidget* GetNextColumnControl() const;
  QWidget* GetPriorColumnControl() const;
  int GetVisibleRows() const;
  int RequiredColumnNbr() const { return 0; }
  void IsRowValid(bool& valid) const;
  bool IsAllBlank() const;
  QWidget* GetCurrentColumnControl() const { return FCurrent; }
  void SetCurrentColumnControl(QWidget* control) { FCurrent = control; }
  QWidget* GetNextFormControl() const { return NextFormControl; }
  // The colour setters store the button face (money green for RowColorTwo)
  // at 8 bits per pixel or less.
  QColor HeaderColor() const { return FHeaderColor; }
  QColor GetHeaderColor() const { return FHeaderColor; }
  void SetHeaderColor(const QColor& colour);
  QColor GetBackgroundColor() const;
  void SetBackgroundColor(const QColor& colour);
  void SetRowColorOne(const QColor& colour);
  void SetRowColorTwo(const QColor& colour);
  void SetAutoSizeColumns(bool value);
  // Clears the text selection of every combo editor, then focuses the first
  // editor of the first row.
  void UnSelectComboBoxText();
  void ResizeSections();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  struct TRow {
    QFrame* Panel = nullptr;
    std::vector<QWidget*> Editors;  // in column order
    std::vector<int> ColumnOf;
  };

  void CreateColumns(TRow& row);
  void LayoutRow(TRow& row) const;
  void SetColumnColors(TRow& row, TMode mode);
  void ColourRow(int index, bool selected);
  void ColumnEnter(QWidget* editor);
  void KeyDown(QWidget* editor, int key, Qt::KeyboardModifiers shift);
  int RowOf(const QWidget* editor) const;
  int ColumnNumberOf(const QWidget* editor) const;
  std::string EditorValue(const QWidget* editor, bool forBlankness) const;

  TQOREditGridHeaderControl* FHeader;
  QScrollArea* FScrollBox;
  QWidget* FRowsHost;
  std::vector<TRow> FRows;
  int FSelectedRow = -1;
  TMode FMode = mEdit;
  QWidget* FCurrent = nullptr;
  QColor FHeaderColor;
  bool FNoFocus = false;
  bool FLeftByFocus = false;
};

class TQORGrid : public TQOREditGrid {
  Q_OBJECT

 public:
  using TQOREditGrid::TQOREditGrid;
};
