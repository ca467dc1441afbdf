#pragma once

#include "admin/screens/sys_option_panel.h"

class QCheckBox;
class QLineEdit;
class QSpinBox;
class TQORTestCurrencyEditv3;
class TQORTestCustomComboBox;

// "Receipts": the accounting date a void gets by default.
class TQVSysPrefTBRForm : public TQVSysOptionPanelForm {
 public:
  TQVSysPrefTBRForm();

  TQORTestCustomComboBox* cbDefaultVoidReceiptDate;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;
};

// "Parcels": the parcel screen's value years, the label name, the class of a
// new parcel and the name punctuation rule.
class TQVSysPrefMPRForm : public TQVSysOptionPanelForm {
 public:
  TQVSysPrefMPRForm();

  TQORTestCurrencyEditv3* edtParcelValueStartYear;
  QLineEdit* edtRecipient;
  QCheckBox* ckNewParcelClassIsParent;
  TQORTestCustomComboBox* cbChildPropClass;
  QCheckBox* ckbRemoveNamePunct;
  QCheckBox* ckbBackupPriorToIPV;
  TQORTestCustomComboBox* cbSRSID;
  // Shown nowhere and stored nowhere.
  QLineEdit* edtGISMapURL;
  QSpinBox* edtTentativeMonth;
  QSpinBox* edtTentativeDay;
  QCheckBox* ckbVerifyPropAddress;
  QCheckBox* ckbAllowBlankStreetNbr;
  QLineEdit* edtNewParcelTown;
  QLineEdit* edtNewParcelRange;
  QCheckBox* ckbMDSExcludePreSettlement;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;
};
