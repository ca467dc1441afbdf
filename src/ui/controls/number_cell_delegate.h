#pragma once

#include <QStyledItemDelegate>
#include <functional>
#include <set>

class TQorMoneyEditBase;

// The cell editor of a list's number columns: a money edit of the kind the
// column holds (money, a rate, a count), made by `makeEditor`. What the
// clerk leaves is read as the edit reads it: the cell takes the number
// formatted, or keeps what it had while the refusal is said in words. The
// other columns keep the view's own editors.
class TQorNumberCellDelegate : public QStyledItemDelegate {
 public:
  using TEditorMaker = std::function<TQorMoneyEditBase*(QWidget* parent)>;
  TQorNumberCellDelegate(QObject* parent, std::set<int> columns, TEditorMaker makeEditor);

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

 protected:
  // The cell takes or refuses the number; the edit's own check on leaving would say it twice.
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  std::set<int> FColumns;
  TEditorMaker FMakeEditor;
};
