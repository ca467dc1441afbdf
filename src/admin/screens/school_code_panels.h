#pragma once

#include "admin/screens/code_table_panel.h"
#include "ground/values/string_list.h"

// "School Codes": the school districts but "00000", each with its
// intermediate school district.
class TVNSSchoolsPanelForm : public TQVBandedCodePanel {
 public:
  TVNSSchoolsPanelForm();
  bool ValidateUpdates() override;

  enum { colSchoolDistrict, colSchoolName, colISDistrict, colComments };

  // The ISD codes (the combo's items) and their display lines.
  TStringList shIntSchoolCodesOnly;
  TStringList shIntSchools;

 protected:
  void LoadRows() override;
  void SaveRows() override;
  bool ClearsModelHeap() const override { return true; }

 private:
  void LoadIntSchoolCodes();
};

// "Unit Schools": which school districts belong to which tax unit. Each
// cell shows a display line; what is stored is its code.
class TQVUnitSchoolsPanelForm : public TQVListCodePanel<TQVCategoryDetailPanelForm> {
 public:
  TQVUnitSchoolsPanelForm();
  static bool Permits();
  void SetupAsPreferenceForm() override;

  static constexpr const char* InvalidComboMessage =
      "The code you have entered is not valid in the drop down. Please enter a valid value from the drop down.";

  TStringList shTaxUnit;
  TStringList shTaxUnitCodesOnly;
  TStringList shSchoolDist;
  TStringList shSchoolDistCodesOnly;

 protected:
  void LoadRows() override;
  void SaveRows() override;

 private:
  void ColumnCloseUp(int column);
};
