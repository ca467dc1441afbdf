/*
 * Edits a table of texts in a grid whose column descriptions decide each cell's editor and checks.
 * The delegate makes the editor, turns its text into cell text and writes that to the item model,
 * or puts the old text back and queues a message. Key presses arrive through the delegate's filter
 * while an editor is open and through the grid's own filter otherwise; both ask LeavingKey before
 * GridKey. The Tab and Enter moves and PickDate call PostEdit first, so accepted text is in the
 * model before the focus moves. Modified compares the rows with the snapshot MarkUnmodified took.
 */
#include "framework/screens/code_banded_grid.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <cstdint>
#include <limits>

#include "foundation/services/dialogs/message_dialogs.h"
#include "ground/values/date_texts.h"
#include "ground/values/text_basics.h"
#include "ui/controls/combo_edit.h"
#include "ui/controls/currency_edits.h"
#include "ui/controls/edit_mode_setter.h"
#include "ui/controls/layout_routines.h"
#include "ui/controls/upper_case_input.h"
#include "ui/widgets/latin1_text.h"

namespace {

// The keys the grid wants to see before an editor or the view acts on them; GridKey still decides
// whether each one is consumed.
bool IsGridKey(int key) {
  return key == Qt::Key_Escape || key == Qt::Key_Tab || key == Qt::Key_Return || key == Qt::Key_Enter;
}

bool IsDatePickerKey(const QKeyEvent& event) {
  return event.key() == Qt::Key_F4 || (event.key() == Qt::Key_Down && (event.modifiers() & Qt::AltModifier));
}

// A small calendar: a frame, a red band and the days as dots.
QIcon CodeGridCalendarGlyph() {
  QPixmap glyph(14, 14);
  glyph.fill(Qt::transparent);
  QPainter painter(&glyph);
  painter.setPen(QColor(64, 64, 64));
  painter.setBrush(Qt::white);
  painter.drawRect(1, 1, 11, 11);
  painter.fillRect(2, 2, 10, 3, QColor(176, 32, 32));
  for (int y = 7; y <= 11; y += 2)
    for (int x = 3; x <= 11; x += 2) painter.drawPoint(x, y);
  return QIcon(glyph);
}

// The editor of a date column: its text with the calendar button.
class TQVCodeGridDateEdit : public TQorComboEdit {
 public:
  explicit TQVCodeGridDateEdit(QWidget* parent) : TQorComboEdit(parent) {
    Button()->setIcon(CodeGridCalendarGlyph());
    Button()->setToolTip("Calendar (F4)");
  }
  // The least width of a cell that shows a whole short date beside the
  // button, with room for the cursor and the grid line.
  int DateWidth() const { return MinimumSizeShowing(QStringLiteral("88/88/8888")).width() + 6; }
};

// The editor of a count or a rate column.
TQORTestCurrencyEditv3* NumberCellEdit(QWidget* parent, const TCodeGridColumn& column) {
  // Rates get the rate edit, money and dollars a plain currency edit, and the remaining number
  // kinds (integer, small integer, year) the count edit. Dollars differ from money only in showing
  // no decimal places.
  TQORTestCurrencyEditv3* edit = column.Kind == TCodeGridColumn::ckRate ? NewRateEdit(parent, "", 4, true)
                                 : column.Kind == TCodeGridColumn::ckMoney || column.Kind == TCodeGridColumn::ckDollars
                                     ? new TQORTestCurrencyEditv3(parent)
                                     : NewCountEdit(parent, "");
  if (column.Kind == TCodeGridColumn::ckDollars) edit->SetDecimalPlaces(0);
  if (column.MaxLength > 0) edit->SetMaxLength(column.MaxLength);
  // A small integer cell is held to the 16-bit range, -32768 to 32767. The limits are set before
  // they are switched on.
  if (column.Kind == TCodeGridColumn::ckSmallInt) {
    edit->SetMinValue(std::numeric_limits<int16_t>::min());
    edit->SetMaxValue(std::numeric_limits<int16_t>::max());
    edit->SetHasMinValue(true);
    edit->SetHasMaxValue(true);
  }
  return edit;
}

// What a cell editor's text becomes in its cell: a number formatted, a date
// as the short date, other texts as typed; false, with the message, for a
// number or date cell whose text is none.
bool CellTextOf(QWidget* editor, QString& cell, std::string& message) {
  // The editor must be a QLineEdit or a class derived from it, since the cast is not checked here;
  // setModelData sends other editors elsewhere before it calls this.
  const auto* edit = qobject_cast<QLineEdit*>(editor);
  const std::string typed = ToLatin1(edit->text());
  if (auto* number = qobject_cast<TQorMoneyEditBase*>(editor)) {
    std::string shown;
    if (!NumberCellText(*number, shown, message)) return false;
    cell = ToQString(shown);
    return true;
  }
  // dynamic_cast is needed because the date edit has no Q_OBJECT of its own for qobject_cast to
  // tell it apart by. A blank date skips the check and is stored as typed, which is how a date is
  // cleared.
  if (dynamic_cast<TQVCodeGridDateEdit*>(editor) && !Trim(typed).empty()) {
    std::string shown;
    if (!NormalizeTypedDate(typed, CurrentYear(), shown, message)) return false;
    cell = ToQString(shown);
    return true;
  }
  cell = edit->text();
  return true;
}

}  // namespace

// The cell editors of a code grid, by column kind; Escape and Tab go to the
// grid first.
class TQVCodeGridDelegate : public QStyledItemDelegate {
 public:
  explicit TQVCodeGridDelegate(TQVCodeBandedGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& /*option*/,
                        const QModelIndex& index) const override {
    const TCodeGridColumn& column = FGrid->Column(index.column());
    switch (column.Kind) {
      // No editor for these kinds: a check cell is toggled through its item's check state, and the
      // other two take no typing.
      case TCodeGridColumn::ckCheck:
      case TCodeGridColumn::ckHidden:
      case TCodeGridColumn::ckReadOnly:
        return nullptr;
      case TCodeGridColumn::ckCombo: {
        auto* combo = new QComboBox(parent);
        combo->setEditable(true);
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A ConfigureCombo callback takes over the whole set-up: the item list, drop-down width,
        // length limit, upper-casing and immediate drop-down below are not applied to its combo.
        if (FGrid->ConfigureCombo) {
          FGrid->ConfigureCombo(index.column(), combo);
          return combo;
        }
        for (const std::string& item : FGrid->ComboItems(index.column())) combo->addItem(ToQString(item));
        if (FGrid->DropDownWidth(index.column()) > 0)
          combo->view()->setMinimumWidth(FGrid->DropDownWidth(index.column()));
        if (column.MaxLength > 0) combo->lineEdit()->setMaxLength(column.MaxLength);
        if (column.UpperCase) MakeUpperCaseInput(combo->lineEdit());
        // The popup waits for the event loop, since the view has yet to place and show the editor
        // this call returns. The combo is the timer's context, so nothing happens if the editor is
        // gone by then.
        if (column.DropDownAtOnce) QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
        return combo;
      }
      case TCodeGridColumn::ckDate: {
        auto* edit = new TQVCodeGridDateEdit(parent);
        edit->SetMaxLength(column.MaxLength);
        edit->setAlignment(column.Alignment | Qt::AlignVCenter);
        // Later, so that the editor the picker closes is not running.
        QObject::connect(
            edit, &TQorComboEdit::OnButtonClick, FGrid, [grid = FGrid] { grid->PickDate(); }, Qt::QueuedConnection);
        return edit;
      }
      default:
        break;
    }
    if (column.Kind == TCodeGridColumn::ckInteger || column.Kind == TCodeGridColumn::ckSmallInt ||
        column.Kind == TCodeGridColumn::ckYear || column.Kind == TCodeGridColumn::ckRate ||
        column.Kind == TCodeGridColumn::ckMoney || column.Kind == TCodeGridColumn::ckDollars)
      return NumberCellEdit(parent, column);
    auto* edit = new QLineEdit(parent);
    edit->setAlignment(column.Alignment | Qt::AlignVCenter);
    if (column.MaxLength > 0) edit->setMaxLength(column.MaxLength);
    if (column.UpperCase) MakeUpperCaseInput(edit);
    return edit;
  }

  void setEditorData(QWidget* editor, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      // The text is set directly instead of picking a list entry, so a stored value that is not
      // among the items still shows.
      combo->setEditText(index.data().toString());
      return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
  }

  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      model->setData(index, combo->currentText());
      return;
    }
    if (!qobject_cast<QLineEdit*>(editor)) {
      QStyledItemDelegate::setModelData(editor, model, index);
      return;
    }
    QString cell;
    std::string message;
    if (CellTextOf(editor, cell, message) && YearTaken(index, cell, message)) {
      model->setData(index, cell);
      return;
    }
    // Refused text is replaced by the cell's present text, so a close that follows the commit
    // loses nothing already stored. The message waits for the event loop, because a dialog opened
    // here would run in the middle of the view's commit.
    setEditorData(editor, index);
    QTimer::singleShot(0, FGrid, [message] { MsgDlg(message, mtError, {mbOK}, 0); });
  }

 protected:
  bool eventFilter(QObject* editor, QEvent* event) override {
    // The cell keeps or takes the number here; the edit's own check on
    // leaving would say it twice.
    if (event->type() == QEvent::FocusOut && qobject_cast<TQorMoneyEditBase*>(editor)) {
      // The base filter goes first because it is what commits and closes the editor when the focus
      // leaves; returning true afterwards stops only the edit's own handler.
      QStyledItemDelegate::eventFilter(editor, event);
      return true;
    }
    if (event->type() == QEvent::KeyPress) {
      const auto& keyEvent = *static_cast<QKeyEvent*>(event);
      // The order matters. A Tab that leaves the grid is handled before one that moves inside it.
      // The first Escape restores changed text through CancelCellEdit, and only an Escape with
      // nothing to restore reaches GridKey, which consumes it, so the base filter does not close
      // the editor on Escape.
      if (FGrid->LeavingKey(keyEvent)) return true;
      if (keyEvent.key() == Qt::Key_Escape && FGrid->CancelCellEdit()) return true;
      if (IsGridKey(keyEvent.key()) && FGrid->GridKey(keyEvent.key())) return true;
      if (IsDatePickerKey(keyEvent) && qobject_cast<TQorComboEdit*>(editor)) {
        // Queued because PickDate closes the very editor whose key press is being filtered here.
        QMetaObject::invokeMethod(
            FGrid, [grid = FGrid] { grid->PickDate(); }, Qt::QueuedConnection);
        return true;
      }
    }
    return QStyledItemDelegate::eventFilter(editor, event);
  }

 private:
  // A year cell takes a year from 1900 to 9999; the text it holds stays.
  bool YearTaken(const QModelIndex& index, const QString& cell, std::string& message) const {
    // The comparison with the stored text comes first, so a cell that already holds 1850 can be
    // left unchanged, while 1850 typed over 1900 is refused. Text that is no number converts to 0
    // and is refused as well.
    if (FGrid->Column(index.column()).Kind != TCodeGridColumn::ckYear || cell == index.data().toString()) return true;
    const int year = cell.toInt();
    if (year >= 1900 && year <= 9999) return true;
    message = "Please enter a year from 1900 to 9999.";
    return false;
  }

  TQVCodeBandedGrid* FGrid;
};

TQVCodeBandedGrid::TQVCodeBandedGrid(QWidget* parent, const char* viewName, std::vector<TCodeGridColumn> columns)
    : QWidget(parent), FColumns(std::move(columns)), FComboItems(FColumns.size()), FDropDownWidths(FColumns.size()) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  FView = new TQorBandedTableView(this);
  FView->setObjectName(viewName);
  FModel = new QStandardItemModel(0, ColumnCount(), this);
  QStringList names;
  for (int column = 0; column < ColumnCount(); ++column) {
    FModel->setHeaderData(column, Qt::Horizontal, QString::fromLatin1(FColumns[column].Caption));
    names << QString::fromLatin1(FColumns[column].Name);
  }
  FView->setProperty("columnNames", names);
  FView->setModel(FModel);
  FView->setItemDelegate(new TQVCodeGridDelegate(this));
  for (int column = 0; column < ColumnCount(); ++column) {
    // A throwaway date edit measures the least width. The result is written back to FColumns
    // because resizeEvent later resets the last visible column from there.
    if (FColumns[column].Kind == TCodeGridColumn::ckDate)
      FColumns[column].Width = std::max(FColumns[column].Width, TQVCodeGridDateEdit(FView->viewport()).DateWidth());
    FView->setColumnWidth(column, FColumns[column].Width);
    FView->setColumnHidden(column, FColumns[column].Kind == TCodeGridColumn::ckHidden);
  }
  FView->AlwaysShowEditor = true;
  FView->ImmediateEditor = true;
  FView->Appending = true;
  FView->Deleting = true;
  // CurrentChanged opens an editor as soon as a cell becomes current, so moving through the grid
  // goes from editor to editor; FocusCell allows for an editor that is already open.
  FView->setEditTriggers(QAbstractItemView::CurrentChanged | QAbstractItemView::DoubleClicked |
                         QAbstractItemView::AnyKeyPressed);
  FView->setTabKeyNavigation(true);
  FView->setSortingEnabled(false);
  FView->setSelectionMode(QAbstractItemView::SingleSelection);
  FView->verticalHeader()->hide();
  FView->horizontalHeader()->setSectionsClickable(false);
  FView->horizontalHeader()->setSectionsMovable(false);
  // Captions wrap onto a second line.
  FView->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter | Qt::TextWordWrap));
  FView->horizontalHeader()->setMinimumHeight(2 * FView->fontMetrics().height() + 6);
  FView->installEventFilter(this);
  layout->addWidget(FView, 1);

  auto* bottom = new QHBoxLayout();
  FNavigator = new TQorGridNavigator(this);
  FNavigator->setObjectName(QString::fromLatin1(viewName) + "Navigator");
  FNavigator->nbInsert->hide();
  // Without a focus policy, a click on a navigator button does not take the focus from the cell
  // being edited, and LeaveGrid passes over these buttons.
  for (QToolButton* button : FNavigator->findChildren<QToolButton*>()) button->setFocusPolicy(Qt::NoFocus);
  bottom->addWidget(FNavigator, 1);
  btnDelete = new QPushButton(tr("&Delete"), this);
  btnDelete->setObjectName("btnDelete");
  bottom->addWidget(btnDelete);
  layout->addLayout(bottom);

  FUtils.SetBandedTableView(FView);
  FUtils.FocusButton = btnDelete;
  FUtils.ShowDefaultNavHints(FNavigator);

  // insertRow creates rows without items; this handler supplies them with the column's alignment
  // and check box. It runs before insertRow returns, so the cells exist once AppendRow is done.
  // SetCell would silently ignore a cell that had no item.
  connect(FModel, &QAbstractItemModel::rowsInserted, this, [this](const QModelIndex&, int first, int last) {
    for (int row = first; row <= last; ++row)
      for (int column = 0; column < ColumnCount(); ++column) {
        if (FModel->item(row, column) != nullptr) continue;
        auto* item = new QStandardItem();
        item->setTextAlignment(FColumns[column].Alignment | Qt::AlignVCenter);
        if (FColumns[column].Kind == TCodeGridColumn::ckReadOnly) item->setEditable(false);
        if (FColumns[column].Kind == TCodeGridColumn::ckCheck) {
          item->setCheckable(true);
          item->setEditable(false);
          item->setCheckState(Qt::Unchecked);
        }
        FModel->setItem(row, column, item);
      }
  });
  connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this,
          [this](const QModelIndex& current, const QModelIndex& previous) {
            // The row's texts are kept when the focus enters it, not at each column change, so
            // CancelRowEdits can return to the state on entry. Going from row 2 to row 3 keeps row
            // 3's texts and then reports row 2 to OnFocusedRecordChanged; a previous row past the
            // end, as after a removal, is not reported.
            if (current.isValid() && (!previous.isValid() || previous.row() != current.row())) {
              FRowBeforeIndex = current.row();
              FRowBefore.clear();
              for (int column = 0; column < ColumnCount(); ++column) FRowBefore.push_back(Cell(current.row(), column));
            }
            if (!previous.isValid() || !current.isValid()) return;
            if (previous.row() == current.row() && previous.column() != current.column()) {
              if (OnFocusedItemChanged) OnFocusedItemChanged(current.row());
            } else if (previous.row() != current.row() && previous.row() < RowCount()) {
              if (OnFocusedRecordChanged) OnFocusedRecordChanged(previous.row());
            }
          });
  // The grid removes no row itself; both delete buttons only call OnDelete, and the owner decides
  // what happens.
  auto remove = [this] {
    if (OnDelete) OnDelete();
  };
  connect(btnDelete, &QPushButton::clicked, this, remove);
  connect(FNavigator->nbDelete, &QToolButton::clicked, this, remove);
  // FocusCell ignores rows out of range, so these buttons need no check for an empty grid, where
  // Last asks for row -1. With rows but no current cell FocusedRow is -1, and both Prior and Next
  // land on row 0.
  connect(FNavigator->nbFirst, &QToolButton::clicked, this, [this] { FocusCell(0, FocusedColumn()); });
  connect(FNavigator->nbPrior, &QToolButton::clicked, this,
          [this] { FocusCell(std::max(0, FocusedRow() - 1), FocusedColumn()); });
  connect(FNavigator->nbNext, &QToolButton::clicked, this,
          [this] { FocusCell(std::min(RowCount() - 1, FocusedRow() + 1), FocusedColumn()); });
  connect(FNavigator->nbLast, &QToolButton::clicked, this, [this] { FocusCell(RowCount() - 1, FocusedColumn()); });
  connect(FNavigator->nbCancel, &QToolButton::clicked, this, [this] { CancelRowEdits(); });
  connect(FNavigator->nbAppend, &QToolButton::clicked, this, [this] {
    if (Editable()) FocusCell(AppendRow(), 0);
  });
}

int TQVCodeBandedGrid::RowCount() const {
  return FModel->rowCount();
}

// A check cell reads as "Y" or "N", and as "N" even when it has no item; another cell without an
// item reads as empty.
std::string TQVCodeBandedGrid::Cell(int row, int column) const {
  const QStandardItem* item = FModel->item(row, column);
  if (FColumns[column].Kind == TCodeGridColumn::ckCheck) return item && item->checkState() == Qt::Checked ? "Y" : "N";
  return item ? ToLatin1(item->text()) : std::string();
}

// For a check column only the exact text "Y" ticks the box; any other value, the empty one
// included, clears it.
void TQVCodeBandedGrid::SetCell(int row, int column, const std::string& value) {
  QStandardItem* item = FModel->item(row, column);
  if (item == nullptr) return;
  if (FColumns[column].Kind == TCodeGridColumn::ckCheck)
    item->setCheckState(value == "Y" ? Qt::Checked : Qt::Unchecked);
  else
    item->setText(ToQString(value));
}

int TQVCodeBandedGrid::AppendRow() {
  FModel->insertRow(FModel->rowCount());
  return FModel->rowCount() - 1;
}

// The snapshot taken by MarkUnmodified stays, so a cleared or refilled grid counts as modified
// wherever it differs from that; call MarkUnmodified once loading is done.
void TQVCodeBandedGrid::Clear() {
  FModel->removeRows(0, FModel->rowCount());
}

int TQVCodeBandedGrid::FocusedRow() const {
  const QModelIndex current = FView->currentIndex();
  return current.isValid() ? current.row() : -1;
}

// Without a current cell this answers 0, not -1, so callers that need a real cell have to test
// FocusedRow.
int TQVCodeBandedGrid::FocusedColumn() const {
  const QModelIndex current = FView->currentIndex();
  return current.isValid() ? current.column() : 0;
}

void TQVCodeBandedGrid::FocusCell(int row, int column) {
  if (row < 0 || row >= RowCount()) return;
  const QModelIndex index = FModel->index(row, column);
  FView->setFocus();
  FView->setCurrentIndex(index);
  // setCurrentIndex may already have opened the editor through the CurrentChanged trigger; edit is
  // called only when the cell has none.
  if (FView->Editing() && FView->indexWidget(index) == nullptr) FView->edit(index);
  if (auto* edit = qobject_cast<QLineEdit*>(FView->indexWidget(index))) edit->selectAll();
}

// Commits the open editor and then closes it, in that order because closing discards the text.
// Text that setModelData refuses does not reach the model, yet the editor still closes; the caller
// is not told and the message follows later.
void TQVCodeBandedGrid::PostEdit() {
  const QModelIndex current = FView->currentIndex();
  if (!current.isValid()) return;
  if (QWidget* editor = FView->indexWidget(current)) {
    emit FView->itemDelegate()->commitData(editor);
    emit FView->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::NoHint);
  }
}

void TQVCodeBandedGrid::ShowCancel() {
  FNavigator->nbCancel->show();
}

void TQVCodeBandedGrid::CancelRowEdits() {
  const int row = FocusedRow();
  const int column = FocusedColumn();
  if (row < 0 || !Editable()) return;
  // The editor is closed without a commit, so its pending text cannot land in the row after the
  // old texts are put back.
  if (QWidget* editor = FView->indexWidget(FView->currentIndex()))
    emit FView->itemDelegate()->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
  // The kept texts are used only if they belong to this row. They are not renewed here, so
  // cancelling again in the same row returns to the same state.
  if (row == FRowBeforeIndex && static_cast<int>(FRowBefore.size()) == ColumnCount())
    for (int c = 0; c < ColumnCount(); ++c) SetCell(row, c, FRowBefore[c]);
  FocusCell(row, column);
}

void TQVCodeBandedGrid::PickDate() {
  const int row = FocusedRow();
  const int column = FocusedColumn();
  if (row < 0 || FColumns[column].Kind != TCodeGridColumn::ckDate || !Editable()) return;
  std::string text = Cell(row, column);
  // An open editor may hold text not yet in the model, so the picker starts from that. It has to
  // be read before PostEdit, which closes the editor.
  if (auto* edit = qobject_cast<QLineEdit*>(FView->indexWidget(FView->currentIndex()))) text = ToLatin1(edit->text());
  PostEdit();
  FUtils.DateButtonClick(text, column);
  FocusCell(row, column);
}

// Read when an editor is created, so an open combo keeps its old list. A width of 0 leaves the
// drop-down at its default width.
void TQVCodeBandedGrid::SetComboItems(int column, const std::vector<std::string>& items, int dropDownWidth) {
  FComboItems[column] = items;
  FDropDownWidths[column] = dropDownWidth;
}

void TQVCodeBandedGrid::SetEditMode(bool editing) {
  FUtils.SetEditMode(editing);
  FNavigator->nbAppend->setEnabled(editing);
  FNavigator->nbDelete->setEnabled(editing);
  FNavigator->nbCancel->setEnabled(editing);
  btnDelete->setEnabled(editing);
  // Must come last: when deleting needs a row, it overrides the delete states just set above, for
  // instance in a grid without rows.
  UpdateDeleteButton();
}

// From here on the delete buttons follow the row count, the current cell and the edit mode
// together, instead of the edit mode alone.
void TQVCodeBandedGrid::SetDeleteNeedsRow() {
  FDeleteNeedsRow = true;
  for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
    connect(FModel, signal, this, [this] { UpdateDeleteButton(); });
  connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateDeleteButton(); });
  UpdateDeleteButton();
}

void TQVCodeBandedGrid::UpdateDeleteButton() {
  if (!FDeleteNeedsRow) return;
  const bool enabled = Editable() && RowCount() > 0 && FocusedRow() >= 0;
  btnDelete->setEnabled(enabled);
  FNavigator->nbDelete->setEnabled(enabled);
}

bool TQVCodeBandedGrid::Editable() const {
  return isEnabled() && FView->Editing();
}

// Answers true when the key is used up. Escape is always used up; Enter and Tab count only in the
// last visible column of a focused row, and elsewhere they are left to the view.
bool TQVCodeBandedGrid::GridKey(int key) {
  if (key == Qt::Key_Escape) {
    FUtils.NewRowWhenAllBlank(key, FocusedColumn());
    return true;
  }
  if (key == Qt::Key_Return || key == Qt::Key_Enter) {
    if (!EnterAppendsRow || !Editable() || FocusedRow() < 0 || FocusedColumn() != LastVisibleColumn()) return false;
    PostEdit();
    // With three rows, Enter in row 0 goes on to row 1, while Enter in row 2 finds no next row, so
    // AppendRow adds row 3 and the focus goes there.
    const int next = FocusedRow() + 1 < RowCount() ? FocusedRow() + 1 : AppendRow();
    FocusCell(next, FirstVisibleColumn());
    return true;
  }
  if (key != Qt::Key_Tab || FocusedColumn() != LastVisibleColumn() || FocusedRow() < 0) return false;
  PostEdit();
  FUtils.NewRowWhenAllBlank(key, ColumnCount() - 1);
  // NewRowWhenAllBlank may have moved the focus to the delete button; moving on to a cell now
  // would take it away again.
  if (FUtils.FocusButton && FUtils.FocusButton->hasFocus()) return true;
  // On to the next row's first cell in one press; the last row's Tab leaves the grid.
  if (FocusedRow() + 1 >= RowCount()) return false;
  FocusCell(FocusedRow() + 1, FirstVisibleColumn());
  return true;
}

bool TQVCodeBandedGrid::CancelCellEdit() {
  const QModelIndex current = FView->currentIndex();
  QWidget* editor = current.isValid() ? FView->indexWidget(current) : nullptr;
  // False when there is no editor or its text equals the cell's, which lets the same Escape go on
  // to GridKey.
  if (editor == nullptr || EditorText(editor) == current.data().toString()) return false;
  FView->itemDelegate()->setEditorData(editor, current);
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) edit->selectAll();
  if (auto* combo = qobject_cast<QComboBox*>(editor)) combo->lineEdit()->selectAll();
  return true;
}

QString TQVCodeBandedGrid::EditorText(QWidget* editor) {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) return combo->currentText();
  if (auto* edit = qobject_cast<QLineEdit*>(editor)) return edit->text();
  return {};
}

// Ctrl+Tab and Ctrl+Shift+Tab leave from any cell, and combinations with Alt are not handled. In a
// grid of five rows, plain Tab leaves only from the last visible column of row 4, and Shift+Tab
// only from the first visible column of row 0.
bool TQVCodeBandedGrid::LeavingKey(const QKeyEvent& event) {
  const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
  if (!tab || (event.modifiers() & Qt::AltModifier)) return false;
  const bool forward = event.key() == Qt::Key_Tab && !(event.modifiers() & Qt::ShiftModifier);
  if (!(event.modifiers() & Qt::ControlModifier)) {
    // Plain Tab leaves only from the last cell, Shift+Tab only from the first.
    const int row = FocusedRow();
    if (row < 0) return false;
    const bool atEnd = forward ? row == RowCount() - 1 && FocusedColumn() == LastVisibleColumn()
                               : row == 0 && FocusedColumn() == FirstVisibleColumn();
    if (!atEnd) return false;
    // An all-blank last row goes to the grid utilities' button, as before.
    if (forward && GridKey(Qt::Key_Tab)) return true;
  }
  return LeaveGrid(forward);
}

bool TQVCodeBandedGrid::LeaveGrid(bool forward) {
  QWidget* candidate = FView;
  for (;;) {
    candidate = forward ? candidate->nextInFocusChain() : candidate->previousInFocusChain();
    if (candidate == nullptr || candidate == FView) return false;
    // The open cell editor and the view's other children are in the focus chain too; without this
    // skip, Tab would land back inside the grid.
    if (FView->isAncestorOf(candidate) || candidate->window() != FView->window()) continue;
    if ((candidate->focusPolicy() & Qt::TabFocus) && candidate->isEnabled() && candidate->isVisible() &&
        candidate->focusProxy() == nullptr)
      break;
  }
  // Only reached once a target is found, so a search that comes full circle leaves the editor open
  // and untouched. The text is committed before the focus moves.
  PostEdit();
  candidate->setFocus(forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
  return true;
}

void TQVCodeBandedGrid::MarkUnmodified() {
  FSavedRows = RowTexts();
}

bool TQVCodeBandedGrid::Modified() const {
  const QModelIndex current = FView->currentIndex();
  // Text still in an open editor counts as a change although the model does not have it yet.
  if (QWidget* editor = current.isValid() ? FView->indexWidget(current) : nullptr)
    if (EditorText(editor) != current.data().toString()) return true;
  return RowTexts() != FSavedRows;
}

// Only blank rows at the end are dropped: rows "A", "", "B", "" become "A", "", "B", so a blank
// row in the middle still counts as a difference. Row order counts too.
std::vector<std::vector<std::string>> TQVCodeBandedGrid::RowTexts() const {
  std::vector<std::vector<std::string>> rows;
  for (int row = 0; row < RowCount(); ++row) {
    rows.emplace_back();
    for (int column = 0; column < ColumnCount(); ++column) rows.back().push_back(Cell(row, column));
  }
  // Blank rows at the end (the one entering an empty grid adds) change nothing;
  // an unchecked box is blank.
  auto blank = [this](const std::vector<std::string>& row) {
    for (int column = 0; column < ColumnCount(); ++column) {
      const bool unchecked = FColumns[column].Kind == TCodeGridColumn::ckCheck && row[column] == "N";
      if (!unchecked && !Trim(row[column]).empty()) return false;
    }
    return true;
  };
  while (!rows.empty() && blank(rows.back())) rows.pop_back();
  return rows;
}

// With the columns hidden, text, text, hidden, this gives 1 and LastVisibleColumn gives 2. If all
// columns are hidden, the two stop at the last and the first column respectively, so the index
// stays valid.
int TQVCodeBandedGrid::FirstVisibleColumn() const {
  int first = 0;
  while (first < ColumnCount() - 1 && FColumns[first].Kind == TCodeGridColumn::ckHidden) ++first;
  return first;
}

int TQVCodeBandedGrid::LastVisibleColumn() const {
  int last = ColumnCount() - 1;
  while (last > 0 && FColumns[last].Kind == TCodeGridColumn::ckHidden) --last;
  return last;
}

bool TQVCodeBandedGrid::eventFilter(QObject* watched, QEvent* event) {
  if (watched == FView) {
    // Entering a grid without a current cell lets the utilities add a first row, then moves to the
    // first cell. That move waits until the focus event is over, as FocusCell sets the focus
    // itself.
    if (event->type() == QEvent::FocusIn && (RowCount() == 0 || !FView->currentIndex().isValid())) {
      FUtils.NewRowOnEnter(false);
      if (RowCount() > 0 && !FView->currentIndex().isValid()) QTimer::singleShot(0, this, [this] { FocusCell(0, 0); });
    }
    if (event->type() == QEvent::KeyPress) {
      const auto& keyEvent = *static_cast<QKeyEvent*>(event);
      if (LeavingKey(keyEvent)) return true;
      const int key = keyEvent.key();
      if (IsGridKey(key) && GridKey(key)) return true;
    }
  }
  return QWidget::eventFilter(watched, event);
}

// The last visible column is put back to its own width before the adjustment, so a width stretched
// by an earlier, larger size is not the starting point when the grid shrinks.
void TQVCodeBandedGrid::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The other columns keep their widths (a user's, or restored ones); the last one fills.
  FView->setColumnWidth(LastVisibleColumn(), FColumns[LastVisibleColumn()].Width);
  AdjustcxGridColumnWidths(FView, FView->width(), LastVisibleColumn());
}
