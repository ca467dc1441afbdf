#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// The cell editors of the levy-exemption grid: a fixed list of the codes
// (the chosen entry is posted at once) and four-digit year edits. A year
// outside 1900 to 9999, or an empty start year, is refused with a message
// and the cell keeps its value.
class TVNSParcelLevyXGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetCodes(const QStringList& codes) { FCodes = codes; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  static constexpr const char* YearRangeMessage = "Please enter a year from 1900 to 9999.";

 private:
  QStringList FCodes;
};
