/*
 * Declares the option page for the general-ledger export, which plugs into the system option panel
 * base by overriding its load, validate and store steps; the widgets are public members that those
 * steps read and fill.
 */
#pragma once

#include "admin/screens/sys_option_panel.h"

class QCheckBox;
class QLineEdit;
class QPushButton;
class TFolderOptionField;
class TQORTestCustomComboBox;
class TQorComboEdit;

// "General Ledger Export": the general-ledger export's type, folder, e-mail
// and account-number format.
class TQVGLExportConfigPanelform : public TQVSysOptionPanelForm {
 public:
  TQVGLExportConfigPanelform();

  bool ValidateUpdates() override;

  TQORTestCustomComboBox* cbExportType;
  TFolderOptionField* edtZipFileDir;
  QCheckBox* ckbEmail;
  QLineEdit* edtEmailAddr;
  TQorComboEdit* edtAcctNbrFormat;
  QPushButton* btnEditMask;

 protected:
  void LoadOptions() override;
  void StoreOptions() override;
};
