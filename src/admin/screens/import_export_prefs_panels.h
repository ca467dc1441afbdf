#pragma once

#include "admin/screens/sys_option_panel.h"

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class TFolderOptionField;
class TQORTestCustomComboBox;

// "Settlement": the settlement export and county import options.
class TQVSettlementConfigPanelForm : public TQVSysOptionPanelForm {
 public:
  TQVSettlementConfigPanelForm();

  bool ValidateUpdates() override;

  TQORTestCustomComboBox* cbExportType;
  TFolderOptionField* edtZipFileDir;
  QCheckBox* ckbEmail;
  QLineEdit* edtEmailAddr;
  TQORTestCustomComboBox* cbImportType;
  TFolderOptionField* edtImpZipFileDir;
  TFolderOptionField* edtImpExtractDir;
  QLineEdit* edtImpParcelPrefix;
  QPushButton* btnSetPrefix;
  QRadioButton* rbNeverUpdate;
  QRadioButton* rbMatchName;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;
};

// The tax-roll export and import folders, e-mail, parcel prefix and address
// preference; loaded again each time the page shows.
class TVNSSysPrefsImportExportTaxRollPanelForm : public TQVSysOptionPanelForm {
 public:
  TVNSSysPrefsImportExportTaxRollPanelForm();

  static bool Permits() { return true; }

  QGroupBox* gbExport;
  TQORTestCustomComboBox* cbDefaultExport;
  TFolderOptionField* edtExportDir;
  QCheckBox* ckbEmail;
  QLineEdit* edtEmailAddr;
  TQORTestCustomComboBox* cbDefaultImport;
  TFolderOptionField* edtImpZipFileDir;
  QLineEdit* edtImpParcelPrefix;
  QPushButton* btnSetPrefix;
  QGroupBox* gbNameAddr;
  QRadioButton* rbNeverUpdate;
  QRadioButton* rbMatchName;

 protected:
  void LoadOptions() override {}
  void StoreOptions() override { SaveValues(); }
  virtual void LoadValues();
  virtual void SaveValues();
  void showEvent(QShowEvent* event) override;
};

// "Import and Export": the tax-roll page with the default export and import.
class TQVSysPrefsImportExportTaxRollPanelForm : public TVNSSysPrefsImportExportTaxRollPanelForm {
 public:
  TQVSysPrefsImportExportTaxRollPanelForm();

  static bool Permits();

 protected:
  void LoadValues() override;
  void SaveValues() override;
};

// "Import Extract Folder": where a county import is unpacked.
class TVNSSysPrefsImportExportPanelForm : public TQVSysOptionPanelForm {
 public:
  TVNSSysPrefsImportExportPanelForm();

  // QV_Setup, and not "sy_admin_auth".
  static bool Permits();
  bool ValidateUpdates() override;

  TFolderOptionField* edtImpExtractDir;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;
};

// The folders' check before Apply, in order: the first that cannot be made
// is shown as a warning and the answer is false.
bool EnsureOptionFolders(std::initializer_list<const TFolderOptionField*> folders);
