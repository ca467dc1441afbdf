#pragma once

#include <string>

#include "framework/screens/vns_br_edit_forms.h"

class TVNSHeaderParcelNumberFrame;
class TVNSParcelLevyXframe;

// "Update Parcel Levy Exemptions": the bound parcel's number over its
// levy-exemption grid; Save checks the rows and writes the parcel in one
// unit of work, Cancel drops every change.
class TVNSUpdateParcelLevyXsForm : public TVNSBREditForm {
 public:
  explicit TVNSUpdateParcelLevyXsForm(QWidget* parent = nullptr);

  TVNSHeaderParcelNumberFrame* HeaderParcelNumberFrame;
  TVNSParcelLevyXframe* VNSParcelLevyXframe;

 protected:
  // The unit of work frees the rows the grid shows.
  void ApplyUpdates() override;
  void CancelUpdates() override;
};

// Shows the dialog for the parcel; true when the clerk saved.
bool UpdateParcelLevyXs(const std::string& parcelNbr);
