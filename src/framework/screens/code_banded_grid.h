#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "framework/screens/grid_utils.h"

class QComboBox;
class QKeyEvent;
class QPushButton;
class QStandardItemModel;
class TQorBandedTableView;

// One column of a code-table grid: its name, caption, width in pixels (a
// date column's at least a whole date beside its button), the most characters
// it takes (0: no limit), its editor and its alignment.
struct TCodeGridColumn {
  // ckReadOnly shows its text and opens no editor. ckDate is a text editor
  // with a calendar button (also F4 or Alt+Down) that opens the date picker;
  // a date typed comes back as the short date. ckInteger (a count or a year),
  // ckSmallInt (a count stored in a 16-bit column: -32768 to 32767), ckMoney
  // (dollars and cents), ckDollars (whole dollars: cents are refused, never
  // rounded away) and ckRate (a percent with four decimals) edit in a
  // money edit. A cell keeps its text when what was typed is no number, no
  // date or a number its column cannot hold, and the message says so.
  // ckYear is a count from 1900 to 9999 that, once it holds one, is never
  // emptied: other input is refused and the cell keeps its year.
  enum TKind {
    ckText,
    ckInteger,
    ckCheck,
    ckCombo,
    ckHidden,
    ckReadOnly,
    ckDate,
    ckRate,
    ckMoney,
    ckSmallInt,
    ckYear,
    ckDollars
  };
  const char* Name;
  const char* Caption;
  int Width = 0;
  int MaxLength = 0;
  bool UpperCase = false;
  TKind Kind = ckText;
  // A combo whose list drops down as soon as its editor opens.
  bool DropDownAtOnce = false;
  // Where the cells and the editor of the column place their text.
  Qt::Alignment Alignment = Qt::AlignLeft;
};

// The banded grid of a code-table page: a table of texts always editing in
// the focused cell, Tab going from cell to cell, a navigator (First, Prior,
// Next, Last, Append and Delete, with their hints) and a Delete button.
// Escape with nothing typed in the cell and Tab in the last cell of an
// all-blank row go to the grid utilities; the navigator's Delete and the button run OnDelete, so the grid
// itself never removes a row.
class TQVCodeBandedGrid : public QWidget {
 public:
  TQVCodeBandedGrid(QWidget* parent, const char* viewName, std::vector<TCodeGridColumn> columns);

  int RowCount() const;
  int ColumnCount() const { return static_cast<int>(FColumns.size()); }
  // The text of a cell; a check cell reads "Y" when checked, else "N".
  std::string Cell(int row, int column) const;
  void SetCell(int row, int column, const std::string& value);
  // Appends a blank row and answers its index.
  int AppendRow();
  void Clear();
  // The focused row, -1 when none.
  int FocusedRow() const;
  int FocusedColumn() const;
  // Focuses the cell and opens its editor with the text selected.
  void FocusCell(int row, int column);
  // Closes the open cell editor, keeping what it holds.
  void PostEdit();
  // In a date column of an editable grid: the date picker opens on the
  // focused cell's text (as typed so far); a picked date becomes the cell's
  // text, and the cell's editor opens again either way.
  void PickDate();
  // The items of a combo column; a dropDownWidth above 0 is the least width of its list.
  void SetComboItems(int column, const std::vector<std::string>& items, int dropDownWidth = 0);
  // The navigator shows its Cancel button: it discards the edits of the
  // focused row since the focus came to it.
  void ShowCancel();
  void CancelRowEdits();
  // Read-only without a database; editing restores the designed options.
  void SetEditMode(bool editing);
  bool Editable() const;

  TQorBandedTableView* View() const { return FView; }
  TQorGridNavigator* Navigator() const { return FNavigator; }
  TQorDevExGridUtils& Utils() { return FUtils; }

  QPushButton* btnDelete;
  // Delete is enabled only while the grid has a focused row (the pages that
  // keep their buttons up to date).
  void SetDeleteNeedsRow();
  // The focus moved to another column of the same row.
  std::function<void(int row)> OnFocusedItemChanged;
  // The focus left a row for another one.
  std::function<void(int row)> OnFocusedRecordChanged;
  std::function<void()> OnDelete;
  // Fills a combo column's editor in place of its items.
  std::function<void(int column, QComboBox* combo)> ConfigureCombo;

  // Runs a key of the view or of a cell editor through the grid utilities;
  // true when it was used.
  bool GridKey(int key);
  // Escape in a cell editor holding a change: the cell gets its text back and
  // nothing else happens; false when the editor holds the cell's text.
  bool CancelCellEdit();
  // Tab in the last cell (Shift+Tab in the first) and Ctrl+Tab (Ctrl+Shift+Tab)
  // in any cell leave the grid for the next (prior) control; true when it was used.
  bool LeavingKey(const QKeyEvent& event);
  // The grid's texts as they stand now count as unchanged (after loading or saving).
  void MarkUnmodified();
  // A cell's text, a row or an open editor's text differs from what
  // MarkUnmodified saw; blank rows at the end do not count.
  bool Modified() const;
  // Enter in the last cell of a row moves to the next row, appending one
  // after the last (while editable).
  bool EnterAppendsRow = false;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  // The columns fill the grid's width.
  void resizeEvent(QResizeEvent* event) override;

 private:
  int LastVisibleColumn() const;
  int FirstVisibleColumn() const;
  bool LeaveGrid(bool forward);
  static QString EditorText(QWidget* editor);
  std::vector<std::vector<std::string>> RowTexts() const;
  void UpdateDeleteButton();

  std::vector<TCodeGridColumn> FColumns;
  std::vector<std::vector<std::string>> FComboItems;
  std::vector<int> FDropDownWidths;
  TQorBandedTableView* FView;
  QStandardItemModel* FModel;
  TQorGridNavigator* FNavigator;
  TQorDevExGridUtils FUtils;
  bool FDeleteNeedsRow = false;
  // The focused row as it was when the focus came to it.
  int FRowBeforeIndex = -1;
  std::vector<std::string> FRowBefore;
  std::vector<std::vector<std::string>> FSavedRows;

  friend class TQVCodeGridDelegate;
  const TCodeGridColumn& Column(int column) const { return FColumns[column]; }
  const std::vector<std::string>& ComboItems(int column) const { return FComboItems[column]; }
  int DropDownWidth(int column) const { return FDropDownWidths[column]; }
};
