#pragma once

#include <memory>

#include "framework/screens/category_detail_form.h"

class QLabel;
class QPushButton;
class QTableWidget;
class TQORTestCustomComboBox;
class TStringList;
class TSysOptionsINIFile;
class TVNSImportMapping;

// The code maps of the registered import mappings, each a section of the
// system-options ini file: one grid row per entry (key, value). The page edits
// a working copy of the file; switching maps moves the grid into the copy,
// Apply writes the copy's differences in one procedure work.
class TVNSImportMapsPanelForm : public TQorCategoryDetailPanelForm {
 public:
  TVNSImportMapsPanelForm();
  ~TVNSImportMapsPanelForm() override;

  static bool Permits() { return false; }

  void SetupAsPreferenceForm() override;
  bool SetFocustoFirstControl() override;
  void ApplyUpdates() override;

  // Asks the delete warning; Yes deletes the focused row.
  void DeleteClick();

  TQORTestCustomComboBox* cbExternalMappings;
  QLabel* lbMappingHelp;
  QTableWidget* cxgWebSites;
  QPushButton* btnDelete;

 protected:
  // Entries typed in lower case show and are stored in upper case.
  void SetUpperCaseEntries(bool value) { FUpperCase = value; }

  void LoadMapping(TVNSImportMapping* mapping);
  // The grid back into the working copy's section of the map being edited.
  void SaveMapping();
  // The grid's rows as "key=value" lines, trimmed; rows blank in both cells
  // are left out.
  void GetCustomWebSites(TStringList& entries) const;

 private:
  void MappingChosen();
  void KeepOneRow();

  std::unique_ptr<TSysOptionsINIFile> FIniFile;
  TVNSImportMapping* FMapping = nullptr;
  bool FUpperCase = false;
};

// The tax program's page: the map can be chosen and entries are upper case.
class TJXImportMapsPanelForm : public TVNSImportMapsPanelForm {
 public:
  TJXImportMapsPanelForm();

  // Right QV_Setup.
  static bool Permits();
};
