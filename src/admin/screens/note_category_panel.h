#pragma once

#include "admin/screens/code_table_panel.h"

class QPushButton;

// "Note Categories": the categories of parcel notes, each saying whether a
// note of the category needs a tax year.
class TJXNoteCategoriesPanelForm : public TQVBandedCodePanel {
 public:
  TJXNoteCategoriesPanelForm();
  void SetupAsPreferenceForm() override;
  // Appends a row and focuses it.
  void btnNewClick();

  enum { colCode, colDescription, colComments, colTaxYearRequired };

  QPushButton* btnNew;

 protected:
  void LoadRows() override;
  void SaveRows() override;
};
