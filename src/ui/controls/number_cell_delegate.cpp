/*
 * Puts money edits into the chosen columns of an item view and writes their numbers back as text.
 * createEditor picks the editor by column, while setModelData and eventFilter recognise it by its
 * type, so other editors take the standard path throughout.
 */
#include "ui/controls/number_cell_delegate.h"

#include <QEvent>

#include "ui/controls/currency_edits.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

TQorNumberCellDelegate::TQorNumberCellDelegate(QObject* parent, std::set<int> columns, TEditorMaker makeEditor)
    : QStyledItemDelegate(parent), FColumns(std::move(columns)), FMakeEditor(std::move(makeEditor)) {}

QWidget* TQorNumberCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                              const QModelIndex& index) const {
  if (!FColumns.count(index.column())) return QStyledItemDelegate::createEditor(parent, option, index);
  TQorMoneyEditBase* edit = FMakeEditor(parent);
  edit->SetShowButton(false);
  return edit;
}

void TQorNumberCellDelegate::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const {
  auto* number = qobject_cast<TQorMoneyEditBase*>(editor);
  // An editor that is not a money edit has no number to check and goes to the base class.
  if (number == nullptr) return QStyledItemDelegate::setModelData(editor, model, index);
  std::string cell, message;
  if (!NumberCellText(*number, cell, message)) {
    // The editor shows the cell's value again: its own check then says nothing twice.
    setEditorData(editor, index);
    RefuseInWords(editor, message);
    return;
  }
  model->setData(index, ToQString(cell), Qt::EditRole);
}

bool TQorNumberCellDelegate::eventFilter(QObject* editor, QEvent* event) {
  if (event->type() == QEvent::FocusOut && qobject_cast<TQorMoneyEditBase*>(editor)) {
    // The base class commits and closes the editor on focus loss; returning true then keeps the
    // event from the edit itself, whose own check would otherwise run as well.
    QStyledItemDelegate::eventFilter(editor, event);
    return true;
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}
