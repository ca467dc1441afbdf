#pragma once

#include <string>
#include <vector>

#include "framework/screens/business_rollup_form.h"

class QTableView;

// The list-and-detail task form whose list form holds a grid (a table view)
// or a list view, reached only through the list adapter. Paging, modes,
// save, cancel, reposition and go-to are those of TQORBusinessRollupForm;
// screens fill grid records through the adapter's OnDisplayItemInGrid, set
// in InternalOnAfterlistformAssigned.
class TQORDevExBusinessRollupForm : public TQORBusinessRollupForm {
  Q_OBJECT

 public:
  explicit TQORDevExBusinessRollupForm(QWidget* owner = nullptr);

  QAction* actFirstRecord = nullptr;
  QAction* actLastRecord = nullptr;

  void actFirstRecordExecute();
  void actLastRecordExecute();

  // The adapter displays the rows: never called.
  void DisplayItemInList(QTreeWidgetItem*) final {}
  void FillList() override;
  void DoDisplayData() override;
  void UpdateNavButtons(bool force) override;
  void EnableControls(bool editing) override;
  // The column's sort; an empty one keeps the sort as it was and raises
  // ENoSortByColumn with the screen's message, or "Cannot sort by " and the
  // column's caption (a grid column without one: its header tool tip).
  void ListColumnClick(int column) override;
  void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties) final;
  virtual void FieldAndPropertyForColumn(int column, std::string& sortFields, std::string& sortProperties,
                                         std::string& message) {}
  virtual void DevExListOnCellDblClick() { ListDblClick(); }
  virtual void ListOnFocusedRecordChanged() { UpdateNavButtons(true); }
  // After the list form is made, before its list is taken over.
  virtual void InternalOnAfterlistformAssigned(QWidget& listForm) {}
  virtual void SaveTopItemKeyValue();
  virtual void CancelTransmittal();

 protected:
  void TakeOverListForm(QWidget& listForm) override;
  void SaveTopOfPage() override { SaveTopItemKeyValue(); }
  std::vector<QAction*> NavigationActions() const override;

 private:
  void ConnectGrid(QTableView* grid);
  std::string ColumnCaption(int column) const;
  void FollowRecordActions();
};
