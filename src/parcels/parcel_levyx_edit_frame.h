#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/framework/ui_frame.h"

class QLabel;
class QPushButton;
class TTblParcel;
class TTblParcelBusinessRules;
class TVNSParcelLevyXframe;

// The levy-exemption page of a parcel: its exemptions in the grid frame,
// "&Add", "Edi&t" and "&Delete" above, "&Save" and "&Cancel" and the tax-bill
// warning below. Editing needs the parcel-edits right; the host puts its
// screen into edit mode when Add or Edit starts and saves or cancels the
// storage's updates in one transaction.
class TVNSParcelLevyxEditFrame : public TQORFrame {
 public:
  explicit TVNSParcelLevyxEditFrame(QWidget* parent = nullptr);
  ~TVNSParcelLevyxEditFrame() override;

  // Reads the parcel afresh ("Parcel not found" unless exactly one row),
  // shows its levy exemptions and leaves editing.
  void DisplayData(const std::string& parcelNbr);
  // Reloads the code list of the grid.
  void LoadComboBoxes();
  bool Editing() const { return FEditing; }
  const std::string& ParcelNbr() const { return FParcelNbr; }

  void btnAddClick();
  void btnEditClick();
  void btnDeleteClick();
  void btnSaveClick();
  void btnCancelClick();

  // The checks of every row (messages raised as one error) and the warning
  // label; then the storage's updates, the grid detached from the rows the
  // apply frees.
  void ApplyUpdates();
  void CancelUpdates();

  // The host: Add or Edit starts (the screen enters edit mode); Save and
  // Cancel run the screen's save and cancel, which call ApplyUpdates and
  // CancelUpdates (without them the frame applies and cancels itself);
  // editing starts or ends; a delete is about to be stored, and was.
  std::function<void()> OnEditStarting;
  std::function<void()> OnSave;
  std::function<void()> OnCancel;
  std::function<void(bool editing)> OnEditingChanged;
  std::function<void()> OnChanging;
  std::function<void()> OnChanged;

  static constexpr const char* DeleteQuestion =
      "WARNING, Deleting Records CANNOT be undone.  Are you sure you want to continue?";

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

  std::unique_ptr<TTblParcel> FParcel;
  std::unique_ptr<TTblParcelBusinessRules> FRules;
  std::string FParcelNbr;
  bool FEditing = false;
};
