/*
 * Helps a table view with edit mode, duplicate checks, date picking, keyboard row entry and saved
 * column layouts, and builds a row of navigation buttons. SetBandedTableView has to come first: it
 * records the view's designed settings and column layout, which SetEditMode and the return to
 * defaults later put back. The public operations return early when no view is set.
 */
#include "framework/screens/grid_utils.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QStringList>
#include <QToolButton>
#include <algorithm>

#include "ui/controls/edit_mode_setter.h"
#include "foundation/services/options/custom_ini_file.h"
#include "ground/values/string_list.h"
#include "framework/screens/control_routines.h"
#include "framework/screens/grid_data_source.h"
#include "framework/screens/grid_date_form.h"
#include "framework/screens/navigation_frames.h"
#include "ui/widgets/latin1_text.h"

TQorGridNavigator::TQorGridNavigator(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  nbFirst = AddNavigatorButton(*this, "nbFirst", "|<");
  nbPrior = AddNavigatorButton(*this, "nbPrior", "<");
  nbNext = AddNavigatorButton(*this, "nbNext", ">");
  nbLast = AddNavigatorButton(*this, "nbLast", ">|");
  nbInsert = AddNavigatorButton(*this, "nbInsert", "+");
  nbAppend = AddNavigatorButton(*this, "nbAppend", "+|");
  nbDelete = AddNavigatorButton(*this, "nbDelete", "-");
  nbCancel = AddNavigatorButton(*this, "nbCancel", "X");
  nbCancel->hide();
  layout->addStretch(1);
}

TQorBandedTableView* TQorDevExGridUtils::BandedTableView() const { return FView.data(); }

int TQorDevExGridUtils::ColumnCount() const {
  // Zero without a view or a model, so loops over the columns simply do nothing.
  return FView && FView->model() ? FView->model()->columnCount() : 0;
}

std::string TQorDevExGridUtils::ColumnName(int column) const {
  const QStringList names = FView->property("columnNames").toStringList();
  // The name doubles as the key of the column's saved layout, so renaming a column loses its
  // stored width. Where columnNames is too short the header text serves as the name. The view and
  // its model must exist here.
  if (column < names.size()) return ToLatin1(names[column]);
  return ToLatin1(FView->model()->headerData(column, Qt::Horizontal).toString());
}

std::string TQorDevExGridUtils::SectionName(const std::string& prefix) const {
  return prefix + "_" + ToLatin1(FView->objectName());
}

void TQorDevExGridUtils::SetBandedTableView(TQorBandedTableView* view) {
  FView = view;
  FDefaultWidths.clear();
  FDefaultVisibility.clear();
  if (!view) return;
  // The values are filled in by position, so their order must match the fields of FDesigned. The
  // snapshot is taken once: the view needs its model, widths and hidden columns before it is
  // assigned, and settings changed on it later are overwritten by SetEditMode.
  FDesigned = {view->ShowEditButtons, view->ImmediateEditor, view->AlwaysShowEditor, view->Appending,
               view->CancelOnExit,    view->Deleting,        view->editTriggers(),     view->Inserting,
               view->NewItemRowVisible};
  for (int column = 0; column < ColumnCount(); ++column) {
    FDefaultWidths.push_back(view->columnWidth(column));
    // Stored as name and flag, such as "Price=N" for a hidden column; the way back to defaults
    // reads just the last character.
    FDefaultVisibility.push_back(ColumnName(column) + (view->isColumnHidden(column) ? "=N" : "=Y"));
  }
}

void TQorDevExGridUtils::SetEditMode(bool editing) {
  if (!FView) return;
  if (editing) {
    FView->ShowEditButtons = static_cast<TQorBandedTableView::TShowEditButtons>(FDesigned.ShowEditButtons);
    FView->ImmediateEditor = FDesigned.ImmediateEditor;
    FView->AlwaysShowEditor = FDesigned.AlwaysShowEditor;
    FView->Appending = FDesigned.Appending;
    FView->CancelOnExit = FDesigned.CancelOnExit;
    FView->Deleting = FDesigned.Deleting;
    // Editing comes back through the designed triggers and not through SetEditing(true), so a view
    // designed without triggers stays without them in edit mode.
    FView->setEditTriggers(FDesigned.Triggers);
    FView->Inserting = FDesigned.Inserting;
    FView->NewItemRowVisible = FDesigned.NewItemRowVisible;
    return;
  }
  FView->ShowEditButtons = TQorBandedTableView::gsebNever;
  FView->ImmediateEditor = false;
  FView->AlwaysShowEditor = false;
  FView->Appending = false;
  FView->CancelOnExit = false;
  FView->Deleting = false;
  FView->SetEditing(false);
  FView->Inserting = false;
  FView->NewItemRowVisible = false;
}

bool TQorDevExGridUtils::GetEditMode() const { return FView && FView->Editing(); }

// Looks for a duplicate: the answer is the first other row that holds the text in the column, and
// -1 means that the text is free or empty. With A, B, A in rows 0 to 2, checking A from row 2
// answers 0, and from row 0 it answers 2.
int TQorDevExGridUtils::IsValidInGrid(const std::string& text, int itemIndex, int rowIndex) const {
  if (!FView || !FView->model() || text.empty()) return -1;
  const QAbstractItemModel& model = *FView->model();
  // With no current row this is -1 as well, and then no row is skipped.
  const int skip = rowIndex == -1 ? FView->currentIndex().row() : rowIndex;
  for (int row = 0; row < model.rowCount(); ++row) {
    if (row == skip) continue;
    const QVariant value = model.data(model.index(row, itemIndex));
    // Display texts are compared exactly, so case counts and "1.0" does not match "1.00".
    if ((value.isNull() ? std::string() : ToLatin1(value.toString())) == text) return row;
  }
  return -1;
}

void TQorDevExGridUtils::DateButtonClick(const std::string& editText, int itemIndex) {
  std::string dateText;
  std::string error;
  // Text that is no date is passed on blank, and the dialog then opens on the current date.
  if (!IsValidDate(editText, dateText, error)) dateText.clear();
  // The view is checked after the dialog because events run while it is open and the view can be
  // gone by then. A cleared date is written to the cell as empty text.
  if (!ShowDateForm(dateText) || !FView || !FView->model()) return;
  QAbstractItemModel& model = *FView->model();
  model.setData(model.index(FView->currentIndex().row(), itemIndex), ToQString(dateText), Qt::EditRole);
}

void TQorDevExGridUtils::NewRowOnEnter(bool focusFirstRow) {
  if (!FView || !FView->model() || !GetEditMode()) return;
  QAbstractItemModel& model = *FView->model();
  if (model.rowCount() == 0) {
    // TQORCXGDataSource does not override insertRows, so insertRow would add nothing to it; its
    // own AppendRecord is needed.
    if (auto* source = dynamic_cast<TQORCXGDataSource*>(&model))
      source->AppendRecord();
    else
      model.insertRow(0);
    // The new row stays, but the current cell and the keyboard focus are left alone.
    if (!focusFirstRow) return;
    FView->setCurrentIndex(model.index(0, 0));
  } else {
    // A grid with rows keeps its focused row (the first when none is) and
    // moves to the first column.
    const int row = std::max(FView->currentIndex().row(), 0);
    FView->setCurrentIndex(model.index(row, 0));
  }
  FView->setFocus();
}

void TQorDevExGridUtils::NewRowWhenAllBlank(int key, int column) {
  if (!FView || !FView->model()) return;
  // Handled before the column test, so Escape works from any cell.
  if (key == Qt::Key_Escape) {
    if (OnEscape) OnEscape(*this);
    return;
  }
  // No row is added here: Tab out of the last column of a wholly blank row moves the focus on to
  // FocusButton, while one filled cell ends the method. A check column of TQORCXGDataSource has no
  // display text, so it counts as blank even when ticked.
  if (key != Qt::Key_Tab || column != ColumnCount() - 1) return;
  const QAbstractItemModel& model = *FView->model();
  const int row = FView->currentIndex().row();
  if (row < 0) return;
  for (int c = 0; c < ColumnCount(); ++c)
    if (!model.data(model.index(row, c)).toString().isEmpty()) return;
  if (FocusButton && FocusButton->isEnabled() && FocusButton->isVisible()) FocusButton->setFocus();
}

void TQorDevExGridUtils::ShowDefaultNavHints(TQorGridNavigator* navigator) const {
  if (!FView || !navigator) return;
  navigator->ShowHints = true;
  navigator->nbFirst->setToolTip("First Record");
  navigator->nbPrior->setToolTip("Prior Record");
  navigator->nbNext->setToolTip("Next Record");
  navigator->nbLast->setToolTip("Last Record");
  navigator->nbInsert->setToolTip("Add Record");
  navigator->nbAppend->setToolTip("Add Record");
  navigator->nbDelete->setToolTip("Delete Record");
  navigator->nbCancel->setToolTip("Cancel Edit");
}

void TQorDevExGridUtils::SaveColumnsToIni(TCustomIniFile& file, const std::string& prefix) const {
  if (!FView) return;
  const std::string section = SectionName(prefix);
  // Erasing first drops entries of columns that the grid no longer has. A visible Price column 120
  // wide is then written as "Price=120&Y".
  file.EraseSection(section);
  for (int column = 0; column < ColumnCount(); ++column)
    file.WriteString(section, ColumnName(column),
                     std::to_string(FView->columnWidth(column)) + "&" + (FView->isColumnHidden(column) ? "N" : "Y"));
}

void TQorDevExGridUtils::RestoreColumnsFromIni(TCustomIniFile& file, const std::string& prefix) {
  if (!FView) return;
  TStringList lines;
  file.ReadSectionValues(SectionName(prefix), lines);
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string value = lines.ValueFromIndex(i);
    const std::size_t amp = value.find('&');
    // Exactly one ampersand is accepted: "120" and "120&Y&N" are skipped and leave their column as
    // it is.
    if (amp == std::string::npos || value.find('&', amp + 1) != std::string::npos) continue;
    int width = 0;
    try {
      std::size_t used = 0;
      width = std::stoi(value.substr(0, amp), &used);
      // stoi stops at the first character that is no digit, so the whole part before the ampersand
      // must have been used: "12x&Y" gives width 0. Text without a number or out of range throws
      // and ends with 0 too.
      if (used != amp) width = 0;
    } catch (const std::exception&) {
      width = 0;
    }
    const bool visible = value.substr(amp + 1) == "Y";
    // Columns are matched by name, so a saved layout survives a new column order. Columns that
    // share a name all take the entry, and those without an entry keep their present state.
    for (int column = 0; column < ColumnCount(); ++column) {
      if (ColumnName(column) != lines.Names(i)) continue;
      FView->setColumnHidden(column, !visible);
      FView->setColumnWidth(column, width);
    }
  }
}

void TQorDevExGridUtils::RestoreColumnsToDefaultFromIni(TCustomIniFile& file, const std::string& prefix) {
  if (!FView) return;
  // The saved layout goes too, so a later restore finds nothing that would undo the defaults.
  file.EraseSection(SectionName(prefix));
  // Bounded by both counts, because the model may have gained or lost columns since the defaults
  // were recorded.
  for (int column = 0; column < ColumnCount() && column < static_cast<int>(FDefaultWidths.size()); ++column) {
    FView->setColumnHidden(column, FDefaultVisibility[column].back() == 'N');
    FView->setColumnWidth(column, FDefaultWidths[column]);
  }
}
