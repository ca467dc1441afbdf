#include "parcels/screens/parcel_levyx_grid_delegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <exception>

#include "framework/rules/business_rule_errors.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "framework/screens/exception_handlers.h"

QWidget* TVNSParcelLevyXGridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                                                   const QModelIndex& index) const {
  if (index.column() == TVNSParcelLevyXGridModel::colCode) {
    auto* combo = new QComboBox(parent);
    combo->setObjectName(QStringLiteral("cbxLevyXCode"));
    combo->addItems(FCodes);
    // A picked entry is posted at once, not only when the cell is left.
    auto* self = const_cast<TVNSParcelLevyXGridDelegate*>(this);
    connect(combo, &QComboBox::activated, self, [self, combo] { emit self->commitData(combo); });
    return combo;
  }
  if (index.column() == TVNSParcelLevyXGridModel::colStartYear ||
      index.column() == TVNSParcelLevyXGridModel::colFinalYear) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QStringLiteral("edtLevyXYear"));
    edit->setMaxLength(4);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), edit));
    return edit;
  }
  return QStyledItemDelegate::createEditor(parent, option, index);
}

void TVNSParcelLevyXGridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const {
  if (auto* combo = qobject_cast<QComboBox*>(editor)) {
    // Only a code of the list can be shown; an unknown one leaves no entry chosen.
    combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString(), Qt::MatchExactly));
    return;
  }
  QStyledItemDelegate::setEditorData(editor, index);
}

void TVNSParcelLevyXGridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                               const QModelIndex& index) const {
  // An error must not cross the view's event handling: it is shown here and
  // the cell keeps its value.
  try {
    if (auto* combo = qobject_cast<QComboBox*>(editor)) {
      if (combo->currentIndex() < 0 || combo->currentText() == index.data(Qt::EditRole).toString()) return;
      model->setData(index, combo->currentText(), Qt::EditRole);
      return;
    }
    if (auto* edit = qobject_cast<QLineEdit*>(editor)) {
      const QString text = edit->text().trimmed();
      if (text == index.data(Qt::EditRole).toString()) return;
      const bool startYear = index.column() == TVNSParcelLevyXGridModel::colStartYear;
      if (!text.isEmpty() || startYear) {
        const int year = text.toInt();
        if (year < 1900 || year > 9999) throw EVNSBRException(YearRangeMessage);
      }
      model->setData(index, text.isEmpty() ? QStringLiteral("0") : text, Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  } catch (const std::exception& error) {
    HandleApplicationException(error);
  }
}
