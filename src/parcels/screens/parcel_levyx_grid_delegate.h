#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

// The cell editors of the levy-exemption grid: a fixed list of the codes
// (the chosen entry is posted at once) and four-digit year edits (the
// shared count edit). A text that is no whole number, a year outside 1900 to
// 9999, or an empty start year, is refused with a message and the cell keeps
// its value.
class TVNSParcelLevyXGridDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

  void SetCodes(const QStringList& codes) { FCodes = codes; }

  QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setEditorData(QWidget* editor, const QModelIndex& index) const override;
  void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

  static constexpr const char* YearRangeMessage = "Please enter a year from 1940 to 2039.";

 protected:
  // The cell takes or refuses the year; the edit's own check on leaving would say it twice.
  bool eventFilter(QObject* editor, QEvent* event) override;

 private:
  QStringList FCodes;
};
