/*
 * Shows rows of texts in a list and edits one of them at a time through a panel of editors laid
 * over it. A move to another row has a fixed order: SavetoListView copies the editors into the row
 * being left, SetItemIndex selects the new one, and DrawRowInPanel or LoadFromListView fills the
 * editors from it. FDisplayedRow records the row the panel was last shown on and guards the save,
 * while FFirstEditableRow bars the rows above it from editing. CustomDrawStep decides after
 * selection, scroll and size changes whether the panel is visible. Column widths follow the
 * editors through ResizeHeader.
 */
#include "ui/controls/edit_grid_list_view.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include "ui/controls/edit_grid_panel.h"
#include "ui/controls/layout_routines.h"
#include "ui/widgets/latin1_text.h"

namespace {

constexpr int kEditingRowHeight = 25;
constexpr int kGridScrollBarWidth = 17;

// Paints the rows in the grid's alternating colours at the grid's row height.
class TEditGridRowDelegate : public QStyledItemDelegate {
 public:
  explicit TEditGridRowDelegate(TQORTestGridListViewv3* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The height comes from the grid, so a new row height takes effect at the next layout. It is
    // the same for each row, which the view's uniform row heights rely on.
    return {QStyledItemDelegate::sizeHint(option, index).width(), FGrid->RowHeight()};
  }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The highlight is painted in read-only mode only; in the editing modes the panel marks the
    // selected row.
    const bool selected = FGrid->Mode() == mReadOnly && (option.state & QStyle::State_Selected);
    painter->fillRect(option.rect, selected                ? option.palette.highlight().color()
                                   : index.row() % 2 == 0 ? FGrid->RowColorOne
                                                          : FGrid->RowColorTwo);
    painter->setPen(selected ? option.palette.highlightedText().color() : FGrid->RowCanvasColor);
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    // A column without an alignment of its own is drawn to the left. Vertical centring is added
    // below in either case.
    const int flags = alignment.isValid() ? alignment.toInt() : int(Qt::AlignLeft | Qt::AlignVCenter);
    const QRect text = option.rect.adjusted(4, 0, -4, 0);
    painter->drawText(text, flags | Qt::AlignVCenter,
                      option.fontMetrics.elidedText(index.data().toString(), Qt::ElideRight, text.width()));
  }

 private:
  TQORTestGridListViewv3* FGrid;
};

}  // namespace

void TQORTestListColumnv3::Assign(const TQORTestListColumnv3& source) {
  // The target keeps its own edit mask: it is put aside, the whole column is copied over, and the
  // mask is restored.
  const std::string mask = EditMask;
  *this = source;
  EditMask = mask;
}

TQORTestGridListViewv3::TQORTestGridListViewv3(QWidget* parent)
    : TQORTestGridListViewv3(new TQORTestEditGridComponentPanelv3, parent) {}

TQORTestGridListViewv3::TQORTestGridListViewv3(TQORTestEditGridComponentPanelv3* panel, QWidget* parent)
    : QTreeWidget(parent),
      RowColorOne(QApplication::palette().color(QPalette::Base)),
      RowColorTwo(QApplication::palette().color(QPalette::Button)),
      FPanel(panel) {
  setRootIsDecorated(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  // The list's own cell editor stays shut, since editing goes through the panel.
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setItemDelegate(new TEditGridRowDelegate(this));
  // A stretched last section would take a width of its own and no longer match its editor.
  header()->setStretchLastSection(false);
  header()->setSectionsMovable(false);
  header()->setMinimumSectionSize(1);
  // As a child of the viewport the panel shares the coordinates of visualItemRect, is clipped to
  // the rows' area and is deleted with it.
  FPanel->setParent(viewport());
  FPanel->SetGrid(this);
  FPanel->hide();
  FOriginalWidths.SetDuplicates(dupIgnore);
  resize(300, 200);
  connect(this, &QTreeWidget::currentItemChanged, this, [this] { CustomDrawStep(); });
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { CustomDrawStep(); });
  connect(verticalScrollBar(), &QAbstractSlider::actionTriggered, this, &TQORTestGridListViewv3::ScrollAction);
  connect(verticalScrollBar(), &QAbstractSlider::sliderReleased, this, &TQORTestGridListViewv3::ScrollReleased);
  SetMode(mReadOnly);
}

void TQORTestGridListViewv3::AddGridColumns() {
  FPanel->Clear();
  // Editors are built only for columns that have both a list column and a GridColumns entry; extra
  // ones on either side are left out.
  const int count = std::min<int>(columnCount(), static_cast<int>(FGridColumns.size()));
  for (int i = 0; i < count; ++i) {
    FPanel->AddColumn(FGridColumns[i], FGridColumns[i].MaxWidth);
    if (FGridColumns[i].ColumnType == ctAmount) headerItem()->setTextAlignment(i, Qt::AlignRight | Qt::AlignVCenter);
  }
  if (!FGridColumns.empty()) SyncPanel();
}

int TQORTestGridListViewv3::GetGridWidth() const {
  // Room for the scroll bar is taken off only when the rows do not all fit. With a viewport 100
  // high and rows of 25, four fit: a grid 300 wide gives 300 for four rows and 283 for five. The
  // max keeps a zero row height from dividing by zero.
  const int visible = viewport()->height() / std::max(FRowHeight, 1);
  return width() - (visible < RowCount() ? kGridScrollBarWidth : 0);
}

void TQORTestGridListViewv3::AdjustColumns() {
  TColumnFitRules rules;
  rules.CountFullRows = false;
  rules.KeepOnePixel = false;
  rules.ThemeCorrection = false;
  AdjustListViewColumnWidths(this, ColumntoAdjust, rules);
}

// The order matters: the components are resized within the panel's new width, ResizeHeader then
// copies their widths to the columns, and the widths are saved once the columns are final.
void TQORTestGridListViewv3::SyncPanel() {
  FPanel->setFixedWidth(GetGridWidth());
  FPanel->ResizeComponents(-1);
  ResizeHeader();
  AdjustColumns();
  SaveOriginalWidths();
}

void TQORTestGridListViewv3::resizeEvent(QResizeEvent* event) {
  QTreeWidget::resizeEvent(event);
  // Without editors ResizeHeader would shrink the columns to a pixel or three, so the grid leaves
  // them as they are until AddGridColumns has run.
  if (FPanel->EditorCount() == 0) return;
  FPanel->setFixedWidth(GetGridWidth());
  AdjustColumns();
  FPanel->ResizeComponents(-1);
  ResizeHeader();
  CustomDrawStep();
}

void TQORTestGridListViewv3::ResizeHeader() {
  // Updates are held back so that the header repaints once and not for each column.
  header()->setUpdatesEnabled(false);
  for (int i = 0; i < columnCount(); ++i) {
    const int editorWidth = i < FPanel->EditorCount() ? FPanel->Column(i)->width() : 0;
    // A column is one pixel wider than its editor, the first one three. Editors of 80 and 60 give
    // columns of 83 and 61; a column with no editor shrinks to 1, or 3 if it is the first.
    setColumnWidth(i, editorWidth + (i == 0 ? 3 : 1));
  }
  header()->setUpdatesEnabled(true);
}

void TQORTestGridListViewv3::SaveOriginalWidths() {
  FOriginalWidths.Clear();
  for (int i = 0; i < columnCount(); ++i) FOriginalWidths.Add(std::to_string(columnWidth(i)));
}

// Goes by the selection and not by the current item, so clearing the selection is enough to give
// -1.
int TQORTestGridListViewv3::ItemIndex() const {
  const auto selected = selectedItems();
  return selected.isEmpty() ? -1 : indexOfTopLevelItem(selected.first());
}

void TQORTestGridListViewv3::SetItemIndex(int value) {
  // A value outside the rows, -1 included, deselects and also drops the current item.
  if (value < 0 || value >= RowCount()) {
    clearSelection();
    setCurrentIndex(QModelIndex());
  } else {
    setCurrentItem(topLevelItem(value));
    // Selected explicitly as well, so that the row ends up selected even if it was already the
    // current item.
    topLevelItem(value)->setSelected(true);
  }
  if (FMode != mReadOnly) DisplayComponentPanelOnSelectedRow();
}

void TQORTestGridListViewv3::DisplayComponentPanelOnSelectedRow() {
  const int row = ItemIndex();
  if (row < 0) return;
  // The panel starts two pixels left of the offset, at the top of the row as it is scrolled now.
  // It has to be moved again after a scroll.
  FPanel->move(FLeftOffset - 2, visualItemRect(topLevelItem(row)).top() + TopOffset);
  CorrectForOwnerAsParent();
}

// Adds to the panel's present position, so it must follow a fresh move to the row; two calls in a
// row would shift the panel twice.
void TQORTestGridListViewv3::CorrectForOwnerAsParent() {
  if (parentWidget() != nullptr && FPanel->parentWidget() == parentWidget() && TopOffset == 0)
    FPanel->move(FPanel->x(), FPanel->y() + y());
}

void TQORTestGridListViewv3::SetLeftOffset(int value) {
  FLeftOffset = value;
  FPanel->move(FLeftOffset - 2, FPanel->y());
}

int TQORTestGridListViewv3::TopVisibleRow() const {
  auto* item = itemAt(1, 1);
  // With no item at the top left corner the first row is assumed, or -1 for an empty list.
  return item ? indexOfTopLevelItem(item) : (RowCount() ? 0 : -1);
}

int TQORTestGridListViewv3::LastVisibleRow() const {
  auto* item = itemAt(1, viewport()->height() - 1);
  // Blank space at the bottom edge means that the rows end above it, so the last row counts as the
  // last visible one; an empty list gives -1.
  return item ? indexOfTopLevelItem(item) : RowCount() - 1;
}

void TQORTestGridListViewv3::CustomDrawStep() {
  const int selected = ItemIndex();
  const int top = TopVisibleRow();
  // Both ends must hold: with rows 4 to 9 visible, a selected row 3 or 10 hides the panel.
  const bool inView = selected >= 0 && top >= 0 && selected >= top && selected <= LastVisibleRow();
  if (inView && FMode != mReadOnly && !FTracking && selected >= FFirstEditableRow) {
    DisplayComponentPanelOnSelectedRow();
    FPanel->show();
    FPanel->raise();
    FDisplayedRow = selected;
  } else {
    // FDisplayedRow is kept while the panel is hidden, so SavetoListView still knows which row the
    // editors' texts belong to.
    FPanel->hide();
  }
}

void TQORTestGridListViewv3::DrawRowInPanel(int row) {
  if (row < 0 || row >= RowCount() || row < FFirstEditableRow) return;
  auto* item = topLevelItem(row);
  FPanel->move(FLeftOffset - 2, visualItemRect(item).top() + TopOffset);
  FPanel->SetShownRow(row);
  // Editors past the row's last column are emptied, so that no text of the row shown before stays
  // in them.
  for (int i = 0; i < FPanel->EditorCount(); ++i)
    FPanel->SetItem(i, i < item->columnCount() ? ToLatin1(item->text(i)) : "");
  // In read-only mode the editors are filled and the data event can run, but the panel is not
  // shown and FDisplayedRow stays.
  if (FMode != mReadOnly) {
    FPanel->show();
    FPanel->raise();
    FDisplayedRow = row;
  }
  DoDisplayData(row);
}

std::string TQORTestGridListViewv3::GetCells(int row, int col) const {
  if (row < 0 || col < 0 || row >= RowCount() || col >= columnCount()) return {};
  auto* item = topLevelItem(row);
  return col < item->columnCount() ? ToLatin1(item->text(col)) : std::string();
}

void TQORTestGridListViewv3::AppendBlankItem() {
  // Creating the item with the list as parent appends it and gives the list ownership.
  auto* item = new QTreeWidgetItem(this);
  // Setting even empty texts gives the item its full number of columns, which the column checks in
  // GetCells and DrawRowInPanel go by.
  for (int c = 0; c < columnCount(); ++c) item->setText(c, QString());
}

// Rows are created until the wanted one exists: writing row 5 of a list with three rows first
// appends blank rows 3, 4 and 5.
void TQORTestGridListViewv3::SetCells(int row, int col, const std::string& value) {
  if (row < 0 || col < 0 || col > columnCount()) return;
  while (RowCount() <= row) AppendBlankItem();
  auto* item = topLevelItem(row);
  // The row written is padded to the list's columns, whichever row is selected.
  for (int c = item->columnCount(); c < columnCount(); ++c) item->setText(c, QString());
  item->setText(col, ToQString(value));
}

// Fills the editors without moving or showing the panel, for which callers use CustomDrawStep. An
// index of -1 means the selected row.
void TQORTestGridListViewv3::LoadFromListView(int index) {
  if (index == -1) index = ItemIndex();
  if (index < 0 || index >= RowCount() || FPanel->EditorCount() == 0) return;
  auto* item = topLevelItem(index);
  FPanel->SetItem(0, ToLatin1(item->text(0)));
  for (int i = 1; i < item->columnCount() && i < FPanel->EditorCount(); ++i)
    FPanel->SetItem(i, ToLatin1(item->text(i)));
  DoDisplayData(index);
}

void TQORTestGridListViewv3::SavetoListView(int index) {
  const int selected = ItemIndex();
  // If the selected row is not the displayed one, the editors hold another row's texts and writing
  // them would overwrite the wrong row. With row 3 selected and row 2 displayed nothing is saved,
  // so callers save before they change the selection.
  if (selected >= 0 && selected != FDisplayedRow) return;
  if (index == -1) index = selected;
  if (index < 0 || index < FFirstEditableRow || index >= RowCount()) return;
  auto* item = topLevelItem(index);
  // An editor that returns no text leaves the cell as it is; a cell the row does not have yet is
  // created empty.
  for (int i = 0; i < FPanel->EditorCount(); ++i)
    if (auto text = FPanel->GetSavedItem(i))
      item->setText(i, ToQString(*text));
    else if (i >= item->columnCount())
      item->setText(i, QString());
}

// The first column must be empty whatever its settings. Of the others only editable ones count: a
// row holding "", "5" in a read-only column and "" is still blank. A row outside the list is not
// blank.
bool TQORTestGridListViewv3::isRowBlank(int row) const {
  auto* item = topLevelItem(row);
  if (!item || !item->text(0).isEmpty()) return false;
  for (int i = 1; i < item->columnCount(); ++i)
    if (i < static_cast<int>(FGridColumns.size()) && !FGridColumns[i].ReadOnly && !item->text(i).isEmpty()) return false;
  return true;
}

void TQORTestGridListViewv3::SetRowKey(int row, long long key) {
  // The key lies in the first column's user data, so it is not displayed and stays when the texts
  // change.
  if (auto* item = topLevelItem(row)) item->setData(0, Qt::UserRole, key);
}

long long TQORTestGridListViewv3::RowKey(int row) const {
  auto* item = topLevelItem(row);
  const QVariant key = item ? item->data(0, Qt::UserRole) : QVariant();
  return key.isValid() ? key.toLongLong() : -1;
}

// A row without a key reads as -1, so a search for -1 finds the first row that has none.
int TQORTestGridListViewv3::RowOfKey(long long key) const {
  for (int row = 0; row < RowCount(); ++row)
    if (RowKey(row) == key) return row;
  return -1;
}

int TQORTestGridListViewv3::FirstBlankRowIndex() const {
  for (int row = 0; row < RowCount(); ++row)
    if (isRowBlank(row)) return row;
  return -1;
}

void TQORTestGridListViewv3::DoDisplayData(int index) {
  // Filling the editors again from the same row raises no event. Without an OnDisplayData handler
  // the update event is not raised from here either.
  if (!OnDisplayData || index == FLastDisplayedDataRow) return;
  // The row left is reported for update before the new one is displayed, while
  // FLastDisplayedDataRow still names it.
  DoUpdateData(FLastDisplayedDataRow);
  OnDisplayData(this, index);
  FLastDisplayedDataRow = index;
}

void TQORTestGridListViewv3::DoUpdateData(int index) {
  // The row may have gone since it was displayed, hence the test against the present row count.
  if (OnUpdateData && FMode != mReadOnly && index < RowCount()) OnUpdateData(this, index);
}

void TQORTestGridListViewv3::Clear() {
  clear();
  // Both row memories are reset, so that row 0 of the next filling counts as newly displayed and
  // is not matched with old editor texts.
  FLastDisplayedDataRow = -1;
  FDisplayedRow = -1;
}

QWidget* TQORTestGridListViewv3::GetNextFormControl() const { return FPanel->NextFormControl; }
void TQORTestGridListViewv3::SetNextFormControl(QWidget* control) { FPanel->NextFormControl = control; }
QWidget* TQORTestGridListViewv3::GetPriorFormControl() const { return FPanel->PriorFormControl; }
void TQORTestGridListViewv3::SetPriorFormControl(QWidget* control) { FPanel->PriorFormControl = control; }

void TQORTestGridListViewv3::AddRow(bool setFocus) {
  const int selected = ItemIndex();
  // A row is added only from the last row or with none selected. From an earlier row the call just
  // steps down: with three rows and row 0 selected it goes to row 1.
  const bool mayAdd = selected < 0 || selected == RowCount() - 1;
  if (mayAdd) {
    // Saved before ClearRowValues below, which would otherwise lose what was typed in the last
    // row.
    if (selected >= 0) SavetoListView(-1);
    if (Options & opAllowNewRow) {
      FPanel->ClearRowValues();
      // This handler runs with the editors cleared and the row not yet in the list; OnAfterNewRow
      // runs once the row exists and is selected.
      if (FPanel->OnNewRow) FPanel->OnNewRow(this);
      AppendBlankItem();
      SetItemIndex(RowCount() - 1);
      scrollToItem(topLevelItem(RowCount() - 1));
      DisplayComponentPanelOnSelectedRow();
      FPanel->show();
      if (setFocus) FPanel->SetFocustoFirstControl();
      if (FPanel->OnAfterNewRow) FPanel->OnAfterNewRow(this);
    }
  }
  FPanel->show();
  DrawGridRow(false, setFocus, +1);
}

void TQORTestGridListViewv3::AddNewBlankRowToEnd(bool setFocus) {
  // Starts from the last row whichever one is selected, and unlike AddRow makes no row step
  // afterwards. In an empty list the index is -1, which selects nothing.
  SetItemIndex(RowCount() - 1);
  const int selected = ItemIndex();
  if (selected >= 0) SavetoListView(-1);
  if (!(Options & opAllowNewRow)) return;
  FPanel->ClearRowValues();
  if (FPanel->OnNewRow) FPanel->OnNewRow(this);
  AppendBlankItem();
  SetItemIndex(RowCount() - 1);
  scrollToItem(topLevelItem(RowCount() - 1), QAbstractItemView::EnsureVisible);
  DisplayComponentPanelOnSelectedRow();
  FPanel->show();
  if (setFocus) FPanel->SetFocustoFirstControl();
  if (FPanel->OnAfterNewRow) FPanel->OnAfterNewRow(this);
}

void TQORTestGridListViewv3::FocusAfterRowStep(int delta) {
  if (delta < 0)
    FPanel->SetFocustoLastControl();
  else
    FPanel->SetFocustoFirstControl();
}

void TQORTestGridListViewv3::DrawGridRow(bool clearFirst, bool setFocus, int delta) {
  // Clearing removes the selection too, so the call then ends at the test below.
  if (clearFirst) Clear();
  const int selected = ItemIndex();
  if (selected < 0) return;
  const int target = selected + delta;
  FPanel->hide();
  // A step past either end leaves the grid: from row 0 a delta of -1 gives -1 and the prior
  // control is tried, from the last row +1 the next control. The selection stays and the panel
  // remains hidden.
  if (target < 0) {
    if (TQORTestEditGridComponentPanelv3::CanTakeFocus(GetPriorFormControl())) GetPriorFormControl()->setFocus();
    return;
  }
  if (target >= RowCount()) {
    if (TQORTestEditGridComponentPanelv3::CanTakeFocus(GetNextFormControl())) GetNextFormControl()->setFocus();
    return;
  }
  MoveToRow(target);
  if (setFocus) FocusAfterRowStep(delta);
}

void TQORTestGridListViewv3::MoveToRow(int row) {
  SetItemIndex(row);
  // Scrolled before the panel is drawn, since the panel's position comes from where the row is in
  // the viewport.
  scrollToItem(topLevelItem(row));
  DrawRowInPanel(row);
}

// Reloads the selected row's texts into the editors without saving first, so anything typed but
// not yet saved is replaced.
void TQORTestGridListViewv3::RefreshRow() {
  int selected = ItemIndex();
  if (selected < 0) return;
  if (selected != RowCount() - 1) {
    FPanel->hide();
    SetItemIndex(std::max(selected, 0));
  }
  if (selected >= 0 && selected < RowCount()) DrawRowInPanel(selected);
}

void TQORTestGridListViewv3::SetRowHeight(int height) {
  if (FRowHeight == height) return;
  FRowHeight = height;
  // The view asks the delegate for row heights only when it lays out its items, so a new height
  // needs a fresh layout.
  doItemsLayout();
}

void TQORTestGridListViewv3::SetMode(TMode value) {
  FMode = value;
  SetRowHeight(kEditingRowHeight);
  header()->setEnabled(false);
  if (value == mReadOnly) {
    // Never lower than a line of the list's font, which would cut the text.
    SetRowHeight(std::max(ReadOnlyRowHeight, fontMetrics().height() + 2));
    setFocusPolicy(Qt::StrongFocus);
    header()->setEnabled(true);
    FPanel->hide();
  } else {
    // With no focus policy, a click on the list leaves the focus in the editor.
    setFocusPolicy(Qt::NoFocus);
    // With fewer than two editors only the mode, height and focus policy change, so the columns
    // are to be built before an editing mode is set.
    if (FPanel->EditorCount() >= 2) {
      SyncPanel();
      // Reset before rows are added or drawn, because DrawRowInPanel refuses rows above it and an
      // old value could still stand here.
      FFirstEditableRow = 0;
      if (value == mEdit) {
        SetItemIndex(-1);
      } else {
        AddRow(true);
        // The rows that were there are locked: when row 3 is appended to rows 0 to 2, editing
        // starts at row 3.
        FFirstEditableRow = RowCount() - 1;
        SetItemIndex(FFirstEditableRow);
      }
      if (FFirstEditableRow < RowCount()) {
        SetItemIndex(FFirstEditableRow);
        DrawRowInPanel(FFirstEditableRow);
        FPanel->SetFocustoFirstControl();
      }
      // Editing an empty list starts with a new row, if the options allow one.
      if (value == mEdit && ItemIndex() < 0) AddRow(true);
      CustomDrawStep();
    }
  }
  viewport()->update();
}

void TQORTestGridListViewv3::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  // Only a hidden panel needs this. A row is made sure of first, then its texts are loaded, and
  // only then is the panel shown and focused.
  if (FMode == mEdit && FPanel->isHidden()) {
    if (RowCount() == 0) AddRow(false);
    if (ItemIndex() < 0) SetItemIndex(0);
    LoadFromListView(-1);
    CustomDrawStep();
    FPanel->SetFocustoFirstControl();
  } else if (FMode == mNew && FFirstEditableRow < RowCount()) {
    SetItemIndex(FFirstEditableRow);
    FPanel->SetFocustoFirstControl();
  }
}

void TQORTestGridListViewv3::focusOutEvent(QFocusEvent* event) { QTreeWidget::focusOutEvent(event); }

void TQORTestGridListViewv3::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::RightButton) {
    FPanel->SetRightClick(true);
    // The list's own handling may move the selection, so the row selected before the right click
    // is remembered and the next left click returns to it first.
    FRightClickRow = ItemIndex();
    QTreeWidget::mousePressEvent(event);
    return;
  }
  if (event->button() != Qt::LeftButton) return QTreeWidget::mousePressEvent(event);
  if (FRightClickRow >= 0) SetItemIndex(FRightClickRow);
  FRightClickRow = -1;
  const QPoint position = event->position().toPoint();
  QTreeWidgetItem* hit = itemAt(position);
  int row = hit ? indexOfTopLevelItem(hit) : -1;
  if (RowCount() > 0 && hit && FMode != mReadOnly) {
    // A click on a locked row counts as one on the first editable row: with that at 3, a click on
    // row 1 goes to 3.
    const int clicked = row < FFirstEditableRow ? FFirstEditableRow : row;
    // The save goes to the selected row, so it has to come before the selection moves.
    if (clicked != ItemIndex()) SavetoListView(-1);
    SetItemIndex(clicked);
    LoadFromListView(clicked);
    if (!FPanel->IsRowValid()) return;
  }
  FPanel->SetRightClick(false);
  if (FMode == mReadOnly) return QTreeWidget::mousePressEvent(event);
  if (RowCount() == 0) {
    AddRow(false);
    return;
  }
  if (row >= 0 && row < FFirstEditableRow) row = FFirstEditableRow;
  // A click below the rows asks for a new row. The first blank row is reused if there is one, so
  // repeated clicks do not pile up empty rows.
  if (row < 0 && FPanel->IsRowValid()) {
    const int blank = FirstBlankRowIndex();
    if (blank == -1) {
      SavetoListView(-1);
      // With nothing selected AddRow may append, whichever row was selected before the click.
      SetItemIndex(-1);
      FPanel->ClearRowValues();
      AddRow(true);
      return;
    }
    row = blank;
  }
  if (row < 0) return;
  SetItemIndex(row);
  LoadFromListView(row);
  CustomDrawStep();
  const int last = columnCount() - 1;
  // The right edge of the last column, scrolled position included. A click beyond it selects the
  // row but does not move the focus.
  const int columnsRight = last >= 0 ? header()->sectionViewportPosition(last) + columnWidth(last) : 0;
  if (position.x() >= 1 && position.x() <= columnsRight && FPanel->CanFocustoFirstControl()) FPanel->SetFocustoFirstControl();
}

void TQORTestGridListViewv3::wheelEvent(QWheelEvent* event) {
  if (FMode == mReadOnly) return QTreeWidget::wheelEvent(event);
  const int steps = event->angleDelta().y();
  // A wheel event becomes one single step, whatever its size, and so runs through ScrollAction
  // with its validity test and save. Turning down, a negative delta, goes to the next row.
  if (steps != 0) verticalScrollBar()->triggerAction(steps < 0 ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
  event->accept();
}

// The scroll bar announces an action before it takes over the new value, so setting the slider
// back to the present value here cancels the scroll.
void TQORTestGridListViewv3::ScrollAction(int action) {
  if (FMode == mReadOnly || FInScrollAction) return;
  QScrollBar* bar = verticalScrollBar();
  if (!FPanel->IsRowValid()) {
    // An invalid row keeps the user in it: the list does not scroll.
    bar->setSliderPosition(bar->value());
    return;
  }
  FLastScrollAction = action;
  const int selected = ItemIndex();
  const int top = TopVisibleRow();
  const int lastVisible = LastVisibleRow();
  switch (action) {
    case QAbstractSlider::SliderSingleStepAdd:
    case QAbstractSlider::SliderSingleStepSub: {
      SavetoListView(-1);
      // The selection moves one row but stays within the rows visible before the scroll. With rows
      // 4 to 9 visible, a step down from 6 gives 7, while from 9 it gives min(10, 9) = 9 and only
      // the list scrolls. With none selected, a step down takes the last visible row and a step up
      // the top one.
      const int next = action == QAbstractSlider::SliderSingleStepAdd ? std::min(selected < 0 ? lastVisible : selected + 1, lastVisible)
                                                                      : std::max(selected < 0 ? top : selected - 1, top);
      if (next >= 0 && next != selected && next >= FFirstEditableRow) {
        SetItemIndex(next);
        DrawRowInPanel(next);
      }
      break;
    }
    case QAbstractSlider::SliderMove:
      // While the thumb is held CustomDrawStep keeps the panel hidden; ScrollReleased ends this
      // and picks the row.
      FTracking = bar->isSliderDown();
      break;
    case QAbstractSlider::SliderPageStepAdd:
    case QAbstractSlider::SliderPageStepSub:
      // Saved now, because the queued call below changes the selection.
      SavetoListView(-1);
      // The list scrolls first; the top row is taken once it has.
      QMetaObject::invokeMethod(
          this, [this] { SelectTopRowAfterScroll(FocusesPanelAfterScroll()); }, Qt::QueuedConnection);
      break;
    default:
      break;
  }
}

void TQORTestGridListViewv3::ScrollReleased() {
  if (FMode == mReadOnly) return;
  FTracking = false;
  SelectTopRowAfterScroll(FocusesPanelAfterScroll());
}

void TQORTestGridListViewv3::SelectTopRowAfterScroll(bool focusPanel) {
  // Locked rows are passed over: with row 1 on top and the first editable row at 3, row 3 is
  // taken.
  const int top = std::max(TopVisibleRow(), FFirstEditableRow);
  if (top < 0 || top >= RowCount()) return;
  SetItemIndex(top);
  DrawRowInPanel(top);
  // DrawRowInPanel shows the panel even for a row out of view, which the raised row can be; this
  // call hides it again in that case.
  CustomDrawStep();
  if (focusPanel) FPanel->SetFocustoFirstControl();
}

// The first generation.

TQORTestGridListView::TQORTestGridListView(QWidget* parent)
    : TQORTestGridListViewv3(new TQORTestEditGridComponentPanel, parent) {}

// Saves the last row, then appends and selects a blank one. The panel is placed after the scroll,
// when the new row has its final position.
void TQORTestGridListView::AddRow(bool setFocus) {
  const int selected = ItemIndex();
  if (selected < 0 || selected == RowCount() - 1) {
    if (selected >= 0) SavetoListView(-1);
    if (Options & opAllowNewRow) {
      AppendBlankItem();
      SetItemIndex(RowCount() - 1);
      scrollToItem(topLevelItem(RowCount() - 1));
      FPanel->move(FLeftOffset - 2, visualItemRect(topLevelItem(RowCount() - 1)).top());
    }
  }
  FPanel->show();
  DrawGridRow(false, setFocus, +1);
}

void TQORTestGridListView::FocusAfterRowStep(int) { FPanel->SetFocustoFirstControl(); }

void TQORTestGridListView::mousePressEvent(QMouseEvent* event) {
  // The click takes no focus from the editor, so its leaving is done here:
  // what the editors hold goes into the row left.
  if (FPanel->isAncestorOf(QApplication::focusWidget())) SavetoListView(-1);
  // The list's own handler is called and not that of the parent class, so the selection has
  // already moved when the lines below read it.
  QTreeWidget::mousePressEvent(event);
  if (event->button() != Qt::LeftButton || FMode == mReadOnly) return;
  const QPoint position = event->position().toPoint();
  if (RowCount() == 0) AddRow(false);
  QTreeWidgetItem* hit = itemAt(position);
  int row = hit ? indexOfTopLevelItem(hit) : -1;
  // A click on no row gives -1 and, like one on a locked row, goes to the first editable row.
  if (row < FFirstEditableRow) {
    row = FFirstEditableRow;
    SetItemIndex(row);
  }
  if (row >= RowCount() || ItemIndex() != row) return;
  // The row's editors, where the panel lies over it.
  DrawRowInPanel(row);
  CustomDrawStep();
  // Pending events are handled before the focus moves. Their handlers may change the grid, so
  // values read earlier need not hold after this call.
  QApplication::processEvents();
  const int last = columnCount() - 1;
  const int left = x() + 1;
  if (last >= 0 && position.x() > left && position.x() < left + columnWidth(last)) FPanel->SetFocustoFirstControl();
}

// Unlike the parent class it does nothing in mNew mode; in mEdit the texts are loaded before the
// panel is shown.
void TQORTestGridListView::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  if (FMode != mEdit || !FPanel->isHidden()) return;
  if (RowCount() == 0) AddRow(false);
  if (ItemIndex() < 0) SetItemIndex(0);
  LoadFromListView(-1);
  CustomDrawStep();
  FPanel->SetFocustoFirstControl();
}

void TQORTestGridListView::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  // The guard in SavetoListView applies here too: if a row other than the displayed one is
  // selected, nothing is written.
  SavetoListView(-1);
}
