#pragma once

#include <memory>

#include "admin/screens/category_detail_panel_ui_form.h"

class QComboBox;
class TProcedureWork;
class TQORTestCurrencyEditv3;

// "Denial Bill Options": the least admin fee, the admin fee rate and the
// collection authority (shown, never edited) of denial bills, bound to the
// denial options' rules. Apply stores them in one procedure work.
class TJXSysPrefsDenialsPanelForm : public TQorCategoryDetailPanelUIForm {
 public:
  TJXSysPrefsDenialsPanelForm();
  ~TJXSysPrefsDenialsPanelForm() override;

  // Right QV_Setup.
  static bool Permits();

  TQORTestCurrencyEditv3* edtMinAdmin;
  TQORTestCurrencyEditv3* edtAdminFeeRate;
  QComboBox* cbDeniedCollectionAuth;

 protected:
  std::unique_ptr<TQORBusinessRules> CreateBusinessRules() override;
  void BRStartUpdates() override;
  void BRApplyUpdates() override;
  void BRCancelUpdates() override;

 private:
  std::unique_ptr<TProcedureWork> FWork;
};
