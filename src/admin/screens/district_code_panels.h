#pragma once

#include <string>

#include "admin/screens/code_table_panel.h"

// "District Codes": the districts of tracking type "P". A stored code typed
// over renames the district; every row needs a description.
class TQVDistrictCodesPanelForm : public TQVBandedCodePanel {
 public:
  TQVDistrictCodesPanelForm();
  bool ValidateUpdates() override;

  enum { colCode, colTrackingType, colDescription, colUseMultiplier, colComments, colOrigCode };

 protected:
  void LoadRows() override;
  void SaveRows() override;
  bool ClearsModelHeap() const override { return true; }
};

// "Levy Exemptions": the levy-exemption codes, each kept with a district
// code of tracking type "L" of the same code.
class TVNSRenZoneCodesPanelForm : public TQVBandedCodePanel {
 public:
  TVNSRenZoneCodesPanelForm();
  void SetupAsPreferenceForm() override;
  bool ValidateUpdates() override;

  // Whether a code of the method needs a default final year: its
  // LEVYXCODEMETHODS row says "Y"; false without a row.
  static bool IsEndYearRequired(const std::string& method);

  enum { colCode, colMethod, colDescription, colStartYear, colEndYear };

 protected:
  void LoadRows() override;
  void SaveRows() override;
  bool ClearsModelHeap() const override { return true; }
};
