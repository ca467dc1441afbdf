#include "parcels/screens/parcel_levyx_grid_delegate.h"

#include <QComboBox>
#include <QLineEdit>
#include <exception>

#include "framework/rules/business_rule_errors.h"
#include "framework/screens/exception_handlers.h"
#include "parcels/screens/parcel_levyx_grid_model.h"
#include "taxrules/rules/taxperiods/tax_period_codes.h"
#include "ui/controls/currency_edits.h"
#include "ui/widgets/entry_refusal.h"
#include "ui/widgets/latin1_text.h"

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
    return NewCountEdit(parent, "edtLevyXYear", 4);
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
    if (auto* year = qobject_cast<TQorMoneyEditBase*>(editor)) {
      std::string typed, message;
      if (!NumberCellText(*year, typed, message)) throw EVNSBRException(message);
      const QString text = ToQString(typed);
      if (text == index.data(Qt::EditRole).toString()) return;
      const bool startYear = index.column() == TVNSParcelLevyXGridModel::colStartYear;
      if (!text.isEmpty() || startYear) {
        // The exempted bills' years are their tax periods' years: told as the cell is left, in the rules' words.
        const int year = text.toInt();
        const std::string refusal = year >= 1 ? TaxPeriodYearRefusal(year) : std::string(YearRangeMessage);
        if (!refusal.empty()) throw EVNSBRException(refusal);
      }
      model->setData(index, text.isEmpty() ? QStringLiteral("0") : text, Qt::EditRole);
      return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
  } catch (const std::exception& error) {
    // The editor shows the cell's value again, so that its own check says nothing twice; the
    // refusal is told once the view is done with the editor, which a message box could close under it.
    setEditorData(editor, index);
    if (!HandledAsConnectionLoss(error)) RefuseInWords(editor, error.what());
  }
}

bool TVNSParcelLevyXGridDelegate::eventFilter(QObject* editor, QEvent* event) {
  if (event->type() == QEvent::FocusOut && qobject_cast<TQorMoneyEditBase*>(editor)) {
    QStyledItemDelegate::eventFilter(editor, event);
    return true;
  }
  return QStyledItemDelegate::eventFilter(editor, event);
}
