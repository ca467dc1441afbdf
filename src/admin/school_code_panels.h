#pragma once

#include "admin/code_table_panel.h"
#include "foundation/values/string_list.h"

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
