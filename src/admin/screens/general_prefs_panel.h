#pragma once

#include <memory>

#include "framework/screens/category_detail_form.h"

class QLabel;
class TQORTestCustomComboBox;
class TQvUserOptions;

// "General" of the user preferences: the user's default tax unit, tax
// period and (hidden) payment method for the open database. Each box must
// hold one of its items when left; Apply stores the three.
class TQVGeneralPrefsPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TQVGeneralPrefsPanelForm();
  ~TQVGeneralPrefsPanelForm() override;

  // A tax database is open.
  static bool Permits();

  void SetupAsPreferenceForm() override;
  bool SetFocustoFirstControl() override;
  void ApplyUpdates() override;

  QLabel* lblTaxUnit;
  TQORTestCustomComboBox* cbTaxUnit;
  QLabel* lblTaxPeriod;
  TQORTestCustomComboBox* cbTaxPeriod;
  QLabel* lblPaymentMethod;
  TQORTestCustomComboBox* cbPaymentMethod;

 private:
  void LoadDefaults();
  // The box's check on leaving it: a text that is no item is refused with
  // the message and the box emptied.
  void CheckOnExit(TQORTestCustomComboBox* combo, const char* message);

  std::unique_ptr<TQvUserOptions> FUserOptions;
  bool FLoaded = false;
};
