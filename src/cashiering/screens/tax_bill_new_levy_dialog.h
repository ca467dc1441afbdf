#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/widgets/forms/secondary_form.h"

class QListWidget;
class QPushButton;
class TQORTestCustomComboBox;

// "Add Levy": the levies of a tax authority (or of all) that reach a tax
// unit in a tax period; each chosen levy goes to the add handler, and the
// dialog stays open for more.
class TQVTaxBillNewLevyDialogForm : public TQorSecondaryForm {
 public:
  using TAddLevyEvent = std::function<void(int32_t taxID)>;

  explicit TQVTaxBillNewLevyDialogForm(QWidget* owner = nullptr);

  void DisplayData(const std::string& taxUnit, const std::string& taxPeriod);
  // Reloads the levies of the selected authority.
  void AuthorityChanged();
  // Hands every selected levy to the handler in list order.
  void AddClick();
  // The tax ids of the listed levies, parallel to the list.
  const std::vector<int32_t>& TaxIDs() const { return FTaxIDs; }

  TAddLevyEvent OnAddLevy;
  bool CloseOnAdd = false;

  TQORTestCustomComboBox* cbTaxAuthority;
  QListWidget* lbNewLevy;
  QPushButton* btnAdd;
  QPushButton* btnClose;

 private:
  std::string FTaxUnit;
  std::string FTaxPeriod;
  std::vector<int32_t> FTaxIDs;
};

// Shows the "Add Levy" dialog modally for the unit and period.
void PromptForNewLevy(const std::string& taxUnit, const std::string& taxPeriod, QWidget* owner,
                      TQVTaxBillNewLevyDialogForm::TAddLevyEvent onAddLevy);
