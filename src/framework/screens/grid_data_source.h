#pragma once

#include <QAbstractTableModel>
#include <QString>
#include <string>
#include <utility>
#include <vector>

class QTableView;
class TCustomModel;
class TCustomModels;
class TQORCustomBindableBusinessRules;

// A grid's rows over a collection property of bound rules. The view names its
// columns in its "columnNames" property ("<view>_<property>") and may head them
// from its "columnCaptions" (same order; none: the property's name); a column
// whose property the collection's rows lack is left out. Its "columnFormats"
// (same order, empty: the property's own text) may show a flag as a check
// box ("check") and an amount as a plain number with the decimals of the
// format ("0.0000"; "0.0000;(0.0000)" puts negatives in parentheses); its
// "columnEditFormats" (same order, empty: as shown) the decimals an amount is
// edited with, which a cell then takes at most. Edits go through the rules'
// validated collection setter.
class TQORCXGDataSource : public QAbstractTableModel {
 public:
  TQORCXGDataSource(QTableView* view, TCustomModels* models, TQORCustomBindableBusinessRules* rules,
                    std::string collectionPropName);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // A new row at the end (or at index); answers its index.
  int AppendRecord();
  int InsertRecord(int index);
  void DeleteRecord(int index);
  // Takes the collection anew from the rules' data object.
  void RefreshModel();
  // The check of a row before it is kept: the rules of the collection property
  // validate the row; their first message, renamed to the collection
  // property, is offered to the bound screens. True when nothing remains.
  bool CheckRowBeforePost(int row);

  void SetBusinessRules(TQORCustomBindableBusinessRules* rules) { FRules = rules; }
  // The row's item; nullptr outside the collection.
  TCustomModel* Item(int row) const;
  const std::vector<std::string>& ColumnProperties() const { return FColumns; }
  // The editable amount columns with a format, by the decimals they are
  // edited with.
  std::vector<std::pair<int, int>> NumberColumnDecimals() const;

 private:
  bool IsCheckColumn(int column) const { return FFormats[column] == QLatin1String("check"); }
  // The column's value in its format; the property's own text without one.
  QString ColumnText(TCustomModel& item, int column, bool editing) const;

  TCustomModels* FModels;
  TQORCustomBindableBusinessRules* FRules;
  std::string FCollectionPropName;
  std::vector<std::string> FColumns;
  std::vector<QString> FCaptions;
  std::vector<QString> FFormats;
  std::vector<QString> FEditFormats;
  std::vector<bool> FEditable;
  std::vector<bool> FAmount;
};
