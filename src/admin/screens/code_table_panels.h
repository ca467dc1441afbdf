#pragma once

#include "admin/screens/code_table_panel.h"
#include "admin/screens/text_panels.h"

// "Authority Codes": the tax authorities. A blank state category takes the
// code's category; a stored code emptied deletes its authority.
class TQVAuthConfigPanelForm : public TQVBandedCodePanel {
 public:
  TQVAuthConfigPanelForm();
  void SetupAsPreferenceForm() override;

  enum { colCode, colDescription, colSortOrder, colStateCategory };

 protected:
  void LoadRows() override;
  void SaveRows() override;
  void FocusedItemChanged(int row) override;
};

// "Message Types": the tax-bill message types.
class TQVMessageTypesPanelForm : public TQVListCodePanel<TQVCategoryDetailPanelForm> {
 public:
  TQVMessageTypesPanelForm();

 protected:
  void LoadRows() override;
  void SaveRows() override;
};

// "Intermediate Schools": the intermediate school districts but "00".
class TQVInterSchoolsPanelForm : public TQVListCodePanel<TQVCategoryDetailPanelForm> {
 public:
  TQVInterSchoolsPanelForm();

 protected:
  void LoadRows() override;
  void SaveRows() override;
};

// "TIFA Districts": codes compared without regard to case.
class TQVTIFAsPanelForm : public TQVListCodePanel<TQorCategoryDetailPanelForm> {
 public:
  TQVTIFAsPanelForm();
  void SetupAsPreferenceForm() override;

 protected:
  void LoadRows() override;
  void SaveRows() override;
};

// "Tax Control": a caption only, shown to everyone.
class TQVTaxControlPanelForm : public TQorTextPanelForm {
 public:
  TQVTaxControlPanelForm();
  static bool Permits() { return true; }
};

// "Tax Levy": a caption only (right QV_Setup).
class TQVTaxLevyPanelForm : public TQorTextPanelForm {
 public:
  TQVTaxLevyPanelForm();
  static bool Permits();
};
