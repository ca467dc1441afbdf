#pragma once

#include <string>
#include <vector>

#include "framework/screens/ui_frame.h"

class QLabel;
class QPlainTextEdit;
class TParcel;
class TQORComboBox;
class TQvNameGetparcelnamesResultSet;

// The contact categories beside the mailing label of the parcel's current
// name in the chosen category. Items read "code, three blanks, description".
class TVNSParcelNameLookupFrame : public TQORFrame {
 public:
  explicit TVNSParcelNameLookupFrame(QWidget* parent = nullptr);

  // Empties the label; reads the parcel's names and, when it has any and the
  // category is not blank, selects that category (the first item when it is
  // unknown) and shows its name. No parcel forgets the names held.
  void DisplayData(const std::string& categoryCode, TParcel* parcel);
  // The category of the item text becomes the selected one; the label shows
  // its first name of the parcel.
  void LoadNameForCategory(const std::string& itemText);
  // Takes out the items whose codes are (are not) in the comma list.
  void RemoveCategories(const std::string& codes);
  void AllowOnlyCategories(const std::string& codes);
  // On: the combo; off: a plain label of the selected category.
  void SetEnableComboBox(bool on);
  void SetComboBoxLabelCaption(const std::string& caption);
  // Focuses a blank combo that can take the focus; true when it did.
  bool SetFocustoFirstControl();
  // Drops the names held (after the storage's models were freed).
  void ForgetParcelNames() { FParcelNames = nullptr; }
  const std::string& SelectedCategory() const { return FSelectedCategory; }
  // The category code of each item, in item order.
  const std::vector<std::string>& CategoryCodes() const { return FCategoryCodes; }

  QLabel* lblTypeofName;
  TQORComboBox* cbTypeofName;
  QLabel* lblNameType;
  QPlainTextEdit* memNameandAddress;

 private:
  // Deletes, last to first, the items whose code's presence in the list
  // equals `inList`.
  void DeleteCategories(const std::string& codes, bool inList);
  void ComboExit();

  std::vector<std::string> FCategoryCodes;
  TQvNameGetparcelnamesResultSet* FParcelNames = nullptr;
  std::string FSelectedCategory;
};
