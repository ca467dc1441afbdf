/*
 * Wraps a list-view edit grid and its row editors into a code table with New and Delete. Loading
 * runs from StartLoading through AddLoadedRow to FinishLoading, which sets the mode that ShowRows,
 * PostEdit and NewClick test. Keys holds the stored and deleted codes beside the grid, and column
 * 0 is the code column throughout. Entering that column decides whether the code may be edited,
 * and leaving it looks for duplicates.
 */
#include "admin/screens/code_list_grid.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "admin/screens/code_table_panel.h"
#include "ui/controls/edit_grid_list_view.h"
#include "ui/controls/inc_combo.h"
#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/upper_case_input.h"
#include "ground/values/text_basics.h"
#include "framework/rules/business_rule_errors.h"
#include "framework/screens/control_routines.h"
#include "framework/screens/exception_handlers.h"
#include "ui/widgets/latin1_text.h"

// An empty duplicateNoun leaves the duplicate message empty, which turns off the check in
// ColumnExit. There must be at least one column, as the first is read without a test.
TQVCodeListGrid::TQVCodeListGrid(QWidget* parent, const char* gridName, std::vector<TCodeGridColumn> columns,
                                 std::string marker, const std::string& duplicateNoun, bool ignoreCase)
    : QWidget(parent),
      Keys(std::move(marker)),
      FColumns(std::move(columns)),
      FDuplicateMessage(duplicateNoun.empty() ? std::string() : CodeTableDuplicateMessage(duplicateNoun)),
      FIgnoreCase(ignoreCase) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  Grid = new TQORTestGridListViewv3(this);
  Grid->setObjectName(gridName);
  QStringList captions;
  std::vector<TQORTestListColumnv3> gridColumns;
  for (const TCodeGridColumn& column : FColumns) {
    captions << QString::fromLatin1(column.Caption);
    TQORTestListColumnv3 gridColumn;
    gridColumn.ColumnType = column.Kind == TCodeGridColumn::ckCombo ? ctCombo : ctEdit;
    gridColumn.Width = column.Width;
    gridColumn.Caption = column.Caption;
    gridColumns.push_back(gridColumn);
  }
  Grid->setHeaderLabels(captions);
  for (int column = 0; column < static_cast<int>(FColumns.size()); ++column)
    Grid->setColumnWidth(column, FColumns[column].Width);
  Grid->GridColumns() = gridColumns;
  Grid->ColumntoAdjust = static_cast<int>(FColumns.size()) - 1;
  // The column descriptions are set before this call, and the panel's editors are fetched only
  // after it.
  Grid->AddGridColumns();
  if (FColumns[0].UpperCase)
    if (auto* edit = qobject_cast<QLineEdit*>(Grid->ComponentPanel()->Column(0))) MakeUpperCaseInput(edit);
  layout->addWidget(Grid, 1);

  auto* buttons = new QHBoxLayout();
  buttons->addStretch(1);
  btnNew = new QPushButton(tr("&New"), this);
  btnNew->setObjectName("btnNew");
  btnDelete = new QPushButton(tr("&Delete"), this);
  btnDelete->setObjectName("btnDelete");
  buttons->addWidget(btnNew);
  buttons->addWidget(btnDelete);
  layout->addLayout(buttons);

  TQORTestEditGridComponentPanelv3* panel = Grid->ComponentPanel();
  panel->RequiredColumnNbr = 0;
  panel->OnColumnEnter = [this](QObject*, int column) { ColumnEnter(column); };
  panel->OnColumnExit = [this](QObject*, int column) { ColumnExit(column); };
  // A new row may follow one whose code was locked, so the code editor is opened again.
  panel->OnAfterNewRow = [this](QObject*) { SetCodeEditable(true); };
  connect(btnNew, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { NewClick(); }); });
  connect(btnDelete, &QPushButton::clicked, this, [this] { RunHandlingErrors([this] { DeleteClick(); }); });
}

void TQVCodeListGrid::TabAfterLastCellTo(QWidget* control) {
  Grid->SetNextFormControl(control);
  // Tab goes past New and Delete: they come before the grid in the Tab order.
  TabStopBefore(btnNew, Grid);
  TabStopBefore(btnDelete, Grid);
}

void TQVCodeListGrid::StartLoading() {
  Keys.Clear();
  Grid->Clear();
}

void TQVCodeListGrid::FinishLoading(bool databaseOpen) {
  Grid->SetMode(databaseOpen ? mEdit : mReadOnly);
}

void TQVCodeListGrid::AddLoadedRow(const std::string& key, const std::vector<std::string>& cells) {
  // The row count is taken before any cell is written and serves as the new row's index: with
  // three rows loaded, the next goes to row 3.
  const int row = Grid->RowCount();
  Keys.AddLoaded(key);
  for (int column = 0; column < static_cast<int>(cells.size()); ++column) Grid->SetCells(row, column, cells[column]);
}

void TQVCodeListGrid::ShowRows() {
  if (ReadOnly()) return;
  if (Grid->RowCount() == 0) {
    Grid->AddRow(false);
  } else {
    // A selection left from an earlier showing is kept; the first row is chosen only when there is
    // none.
    if (Grid->ItemIndex() < 0) Grid->SetItemIndex(0);
    Grid->RefreshRow();
  }
}

void TQVCodeListGrid::PostEdit() {
  // Does nothing in a read-only grid or when no row is selected, so callers need not test for
  // either.
  if (!ReadOnly() && Grid->ItemIndex() >= 0) Grid->SavetoListView(Grid->ItemIndex());
}

bool TQVCodeListGrid::ReadOnly() const {
  return Grid->Mode() == mReadOnly;
}

int TQVCodeListGrid::RowCount() const {
  return Grid->RowCount();
}

std::string TQVCodeListGrid::Cell(int row, int column) const {
  return Grid->GetCells(row, column);
}

void TQVCodeListGrid::NewClick() {
  if (ReadOnly()) return;
  // The open row is written back first, so that the blank test below sees what was just typed.
  PostEdit();
  SetCodeEditable(true);
  const int last = Grid->RowCount() - 1;
  if (last >= 0) {
    Grid->SetItemIndex(last);
    // A blank last row is used again instead of adding another, so repeated clicks on New do not
    // pile up empty rows.
    if (Grid->isRowBlank(last)) {
      Grid->setFocus();
      Grid->ComponentPanel()->SetFocustoFirstControl();
      return;
    }
  }
  Grid->AddNewBlankRowToEnd(true);
}

void TQVCodeListGrid::DeleteClick() {
  if (!ConfirmCodeTableDelete() || Grid->ItemIndex() < 0) return;
  TQORTestEditGridComponentPanelv3* panel = Grid->ComponentPanel();
  const std::string code = panel->GetItem(0);
  // The code is recorded before the marker overwrites it in the editor. The row itself stays in
  // the grid showing the marker, and ForEachStoredRow passes over it.
  Keys.KeepDeleted(DeletedKeyOf ? DeletedKeyOf(Grid->ItemIndex(), code) : code, true);
  panel->SetItem(0, Keys.Marker());
  Grid->SavetoListView(Grid->ItemIndex());
  // Locks the code at once, so the marker cannot be typed over while the row remains open.
  SetCodeEditable(false);
}

void TQVCodeListGrid::SetComboItems(int column, const TStringList& items) {
  // A column whose editor is not a combo is left as it is, without an error.
  if (auto* combo = qobject_cast<TIncCombo*>(Grid->ComponentPanel()->Column(column))) combo->SetItems(items);
}

void TQVCodeListGrid::ColumnEnter(int column) {
  TQORTestEditGridComponentPanelv3* panel = Grid->ComponentPanel();
  // Maximum lengths are set on each entry into any column, for text editors only; a MaxLength of 0
  // or less sets no limit. The loop stops at the shorter of the column list and the panel's
  // editors.
  for (int index = 0; index < static_cast<int>(FColumns.size()) && index < panel->EditorCount(); ++index)
    if (auto* edit = qobject_cast<QLineEdit*>(panel->Column(index)))
      if (FColumns[index].MaxLength > 0) edit->setMaxLength(FColumns[index].MaxLength);
  if (column != 0) return;
  const std::string code = Trim(panel->GetItem(0));
  // The code can be typed only in a row that is neither marked deleted nor already stored: a new
  // code stays editable until then.
  SetCodeEditable(code != Keys.Marker() && !Keys.IsStoredCode(code));
}

void TQVCodeListGrid::ColumnExit(int column) {
  if (column != 0 || FDuplicateMessage.empty()) return;
  TQORTestEditGridComponentPanelv3* panel = Grid->ComponentPanel();
  const std::string code = panel->GetItem(0);
  // A negative result means no other row holds the code. The marker is let through because several
  // deleted rows may show it.
  if (Trim(code) == Keys.Marker() || IsValueinQORGrid(code, Grid, FIgnoreCase) < 0) return;
  panel->SetItem(0, "");
  panel->SetFocustoFirstControl();
  // The exception object is handed to the handler rather than thrown, so the message appears after
  // the code has been cleared and the focus moved back.
  HandleApplicationException(EVNSBRException(FDuplicateMessage));
}

void TQVCodeListGrid::SetCodeEditable(bool editable) {
  if (QWidget* editor = Grid->ComponentPanel()->Column(0)) FReadOnlyColour.SetControls(editor, editable);
}
