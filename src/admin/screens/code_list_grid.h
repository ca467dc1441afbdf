#pragma once

#include <QWidget>
#include <functional>
#include <string>
#include <vector>

#include "framework/screens/code_banded_grid.h"
#include "admin/rules/code_table_rules.h"
#include "ui/controls/edit_mode_setter.h"
#include "ground/values/string_list.h"

class QPushButton;
class TQORTestGridListViewv3;

// The list-view edit grid of a code-table page, with its New and Delete
// buttons: one row a code, the last column taking the remaining width. A
// stored code cannot be changed, only marked deleted; leaving the code
// column checks it against the other rows' codes (exactly, or without regard
// to case).
class TQVCodeListGrid : public QWidget {
 public:
  TQVCodeListGrid(QWidget* parent, const char* gridName, std::vector<TCodeGridColumn> columns, std::string marker,
                  const std::string& duplicateNoun, bool ignoreCase);

  // The control Tab reaches after the grid's last cell, when it is not New.
  void TabAfterLastCellTo(QWidget* control);
  // Empties the grid and the keys.
  void StartLoading();
  // Edits the rows loaded; without a database the grid is read-only.
  void FinishLoading(bool databaseOpen);
  void AddLoadedRow(const std::string& key, const std::vector<std::string>& cells);
  // At each showing: one blank row in an empty grid, else the first row selected.
  void ShowRows();
  // Writes the open row's editors back into the grid.
  void PostEdit();
  bool ReadOnly() const;
  int RowCount() const;
  std::string Cell(int row, int column) const;
  // Each row to store, first to last: its code is neither blank nor the marker.
  template <class TVisit>
  void ForEachStoredRow(TVisit visit) const {
    for (int row = 0; row < RowCount(); ++row)
      if (!Keys.IsSkipped(Cell(row, 0))) visit(row);
  }

  void NewClick();
  void DeleteClick();
  // The items of a combo column.
  void SetComboItems(int column, const TStringList& items);

  // The key a marked row adds to the deleted keys, from its row and code
  // text; by default the code itself.
  std::function<std::string(int row, const std::string& code)> DeletedKeyOf;

  TQORTestGridListViewv3* Grid;
  QPushButton* btnNew;
  QPushButton* btnDelete;
  TCodeTableKeys Keys;

 private:
  void ColumnEnter(int column);
  void ColumnExit(int column);
  void SetCodeEditable(bool editable);

  std::vector<TCodeGridColumn> FColumns;
  std::string FDuplicateMessage;
  bool FIgnoreCase;
  // Only for its read-only colour.
  TQorSetControlEditMode FReadOnlyColour;
};
