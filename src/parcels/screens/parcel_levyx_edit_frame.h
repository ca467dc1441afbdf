#pragma once

#include <functional>
#include <memory>
#include <string>

#include "parcels/screens/parcel_editing_page.h"
#include "framework/screens/ui_frame.h"

class QLabel;
class QPushButton;
class TVNSParcelLevyXframe;

// The levy-exemption page of a parcel: its exemptions in the grid frame,
// "&Add", "Edi&t" and "&Delete" above, "&Save" and "&Cancel" and the tax-bill
// warning below. Editing needs the parcel-edits right; the host puts its
// screen into edit mode when Add or Edit starts and saves or cancels the
// storage's updates in one transaction.
class TVNSParcelLevyxEditFrame : public TQORFrame, public TParcelEditingPage {
 public:
  explicit TVNSParcelLevyxEditFrame(QWidget* parent = nullptr);
  ~TVNSParcelLevyxEditFrame() override;

  // Reads the parcel afresh ("Parcel not found" unless exactly one row),
  // shows its levy exemptions and leaves editing.
  void DisplayData(const std::string& parcelNbr);
  // Reloads the code list of the grid.
  void LoadComboBoxes();
  bool Editing() const override { return FEditing; }

  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnSaveClick();
  void btnCancelClick();

  // The checks of every row (messages raised as one error) and the warning
  // label; then the storage's updates, the grid detached from the rows the
  // apply frees.
  void ApplyUpdates() override;
  void CancelUpdates() override;


  QPushButton* btnAdd;
  QPushButton* btnEdit;
  QPushButton* btnDelete;
  TVNSParcelLevyXframe* frameParcelLevyXs;
  QPushButton* btnSave;
  QPushButton* btnCancel;
  QLabel* lbWarnAboutTaxBills;

 private:
  void EnableControls(bool editing);
  void StartEditing();
  void EndEditing();
  // The row's checks; raises the validation messages as one error; a row
  // touching existing bills sets the warning label.
  void CheckRow(int row);
  void ShowWarningFor(int row);
  void Unbind();

  bool FEditing = false;
};
