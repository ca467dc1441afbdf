#pragma once

#include <QAbstractItemView>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <string>
#include <vector>

class QToolButton;
class TCustomIniFile;
class TQorBandedTableView;

// The record buttons under a grid: first, prior, next, last, insert, append,
// delete and cancel (hidden unless a grid shows it).
class TQorGridNavigator : public QWidget {
  Q_OBJECT

 public:
  explicit TQorGridNavigator(QWidget* parent = nullptr);

  QToolButton* nbFirst = nullptr;
  QToolButton* nbPrior = nullptr;
  QToolButton* nbNext = nullptr;
  QToolButton* nbLast = nullptr;
  QToolButton* nbInsert = nullptr;
  QToolButton* nbAppend = nullptr;
  QToolButton* nbDelete = nullptr;
  QToolButton* nbCancel = nullptr;
  bool ShowHints = false;
};

// Helps the edit grids of the screens: switches a grid view between its
// designed editing options and read-only, keeps users' column widths and
// visibility in an option file, finds duplicates, starts a new row, and sets
// the navigator's hints.
class TQorDevExGridUtils {
 public:
  // Keeps the view and remembers its editing options and column layout as
  // the defaults.
  void SetBandedTableView(TQorBandedTableView* view);
  TQorBandedTableView* BandedTableView() const;
  // Editing gives back the designed options; not editing turns every
  // editing option off and hides the new-item row.
  void SetEditMode(bool editing);
  bool GetEditMode() const;

  // The first row other than rowIndex (the focused row for -1) whose column
  // itemIndex shows text; -1 when none, without a view or without text.
  int IsValidInGrid(const std::string& text, int itemIndex, int rowIndex) const;
  // The date button of a cell: the picker opens on the cell's text read as a
  // date (today when it is none); a picked date becomes the text of column
  // itemIndex of the focused row.
  void DateButtonClick(const std::string& editText, int itemIndex);
  // In edit mode: an empty grid gets a row; with focusFirstRow the focus
  // goes to row 0, column 0.
  void NewRowOnEnter(bool focusFirstRow);
  // Escape calls OnEscape; Tab on the last column of an all-blank row moves
  // the focus to FocusButton.
  void NewRowWhenAllBlank(int key, int column);
  void ShowDefaultNavHints(TQorGridNavigator* navigator) const;

  // The section "<prefix>_<view name>": one line a column, "<column>=<width>&<Y|N>".
  void SaveColumnsToIni(TCustomIniFile& file, const std::string& prefix) const;
  // A line whose value does not split at "&" into two parts is ignored; a
  // width that is not a number gives 0.
  void RestoreColumnsFromIni(TCustomIniFile& file, const std::string& prefix);
  void RestoreColumnsToDefaultFromIni(TCustomIniFile& file, const std::string& prefix);

  QPointer<QWidget> FocusButton;
  std::function<void(TQorDevExGridUtils& sender)> OnEscape;

 private:
  struct TEditOptions {
    int ShowEditButtons = 0;
    bool ImmediateEditor = false;
    bool AlwaysShowEditor = false;
    bool Appending = false;
    bool CancelOnExit = false;
    bool Deleting = false;
    QAbstractItemView::EditTriggers Triggers;
    bool Inserting = false;
    bool NewItemRowVisible = false;
  };
  std::string SectionName(const std::string& prefix) const;
  // The column's name: its entry in the view's "columnNames", else its header.
  std::string ColumnName(int column) const;
  int ColumnCount() const;

  QPointer<TQorBandedTableView> FView;
  TEditOptions FDesigned;
  std::vector<int> FDefaultWidths;
  std::vector<std::string> FDefaultVisibility;  // "<column>=Y" or "=N"
};
