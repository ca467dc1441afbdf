#pragma once

#include <QAbstractTableModel>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "reportframework/rules/key_list_grid.h"
#include "framework/screens/child_form.h"

class IParcelKeyLists;
class QPushButton;
class QTableView;

// The pick list's two columns: the parcel number (typed) and the owner's
// sort name (read-only).
class TParcelPickListModel : public QAbstractTableModel, public IKeyListGrid {
 public:
  using QAbstractTableModel::QAbstractTableModel;

  int RecordCount() const override { return static_cast<int>(FRows.size()); }
  void SetRecordCount(int count) override;
  std::string Value(int record, int column) const override;
  void SetValue(int record, int column, const std::string& value) override;
  // An empty record at row (the end when past it).
  void InsertRecord(int row);
  void DeleteRecord(int row);

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
  Qt::ItemFlags flags(const QModelIndex& index) const override;
  bool setData(const QModelIndex& index, const QVariant& value, int role) override;

  // A parcel number typed into the row.
  std::function<void(int row)> OnParcelNbrChanged;

 private:
  std::vector<std::array<std::string, 2>> FRows;
};

// "Parcel Pick List Form": the clerk types the parcel numbers of a report's
// pick list; each is looked up and shows its owner. Insert adds a row,
// Ctrl+Delete removes the current one, Down on the last row appends one.
class TVNSParcelPickListForm : public TVNSSecondaryForm {
 public:
  explicit TVNSParcelPickListForm(QWidget* parent = nullptr);

  // The typed number of the row: its owner, or the row emptied with the
  // message "<n> is not a valid parcel number.  Please reenter the number.".
  void ParcelNbrChanged(int row);
  // Row 0's parcel number focused for typing.
  void FocusFirstRow();

  TParcelPickListModel* Model;
  QTableView* cxgParcels;
  QPushButton* btnOK;
  QPushButton* btnCancel;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
};

// Shows the pick list of the key lists (empty when startEmpty is set);
// whatever the answer, the pick list becomes the grid's parcels. OK clears
// startEmpty and answers true.
bool ShowParcelPickListForm(IParcelKeyLists& lists, bool& startEmpty);
