#pragma once

#include <functional>
#include <set>
#include <string>

#include "framework/screens/grid_data_source.h"

class TCustomModel;

// The rows of the levy-exemption grid over the bound parcel's Levyxs, with
// a new-item row after the last record. A record added here starts with
// start year 0 and shows "active" as its final year until one is typed; a
// stored open-ended exemption (final year 0) shows an empty cell.
class TVNSParcelLevyXGridModel : public TQORCXGDataSource {
 public:
  enum TColumn { colCode, colStartYear, colFinalYear, colDescription, colCount };

  // `prototypeRows` gives the row class until rules are bound; not owned.
  TVNSParcelLevyXGridModel(QTableView* view, TCustomModels* prototypeRows, QString newItemRowText);

  int rowCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;

  // The records of the collection, without the new-item row.
  int RecordCount() const;
  int NewItemRow() const { return RecordCount(); }
  bool IsNewItemRow(int row) const { return !FDetached && FNewItemRowShown && row == NewItemRow(); }
  // The new-item row shows only while the grid may append.
  void ShowNewItemRow(bool shown);
  bool NewItemRowShown() const { return FNewItemRowShown; }
  // A new record at index (appended past the last): start year 0, final
  // year empty. Answers its row.
  int AddNewRecord(int index);
  void RemoveRecord(int index);
  // Whether the record was added through the grid and has no code yet.
  bool IsBlankNewRecord(int row) const;
  // Shows no rows from now on: the collection is about to be freed.
  void Detach();
  // Shows the rules' collection anew, also after Detach.
  void Bind(TQORCustomBindableBusinessRules* rules);

  // Called before a code cell takes a new code; may raise to refuse it.
  std::function<void(std::string& code, int row)> OnCodeChanging;

 private:
  QString FNewItemRowText;
  std::set<const TCustomModel*> FFinalYearUntyped;
  std::set<const TCustomModel*> FAdded;
  bool FDetached = false;
  bool FNewItemRowShown = true;
};
