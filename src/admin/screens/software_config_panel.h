#pragma once

#include "admin/screens/sys_option_panel.h"

class QLineEdit;
class TQorMemo;
class QPushButton;
class TQORMaskEdit;
class TQorComboEdit;

// "Software Configuration": the jurisdiction, its county number, the parcel
// number format and literal, and the treasurer's block of the denial bills;
// "Clear S&ys Message" empties the system alert at Apply.
class TQVSoftwareConfigPanelForm : public TQVSysOptionPanelForm {
 public:
  TQVSoftwareConfigPanelForm();

  bool ValidateUpdates() override;

  QLineEdit* edtOrganization;
  QLineEdit* edtCountyNbr;
  TQorComboEdit* edtParcelNbrFormat;
  QPushButton* btnEditMask;
  QLineEdit* edtParcelFormatLiteral;
  QLineEdit* edtCountyTreasurerName;
  TQorMemo* txtTreasurer;
  TQORMaskEdit* edtCountyPhoneNbr;
  QLineEdit* edtCountyEmail;
  QPushButton* btnHidden;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;

 private:
  void CompleteFormat();

  bool FClearSysAlert = false;
};
