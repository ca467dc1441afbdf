#pragma once

#include "framework/screens/child_form.h"

class QPushButton;
class TQVTaxBillBusinessRules;
class TQVTaxBillSplitScreen1Frame;

// "Split a Tax Bill": the split frame with the wizard's buttons. Finish and
// "Split &Again" close it with OK; the caller commits.
class TQVTaxBillSplitScreen1Form : public TVNSSecondaryForm {
 public:
  explicit TQVTaxBillSplitScreen1Form(QWidget* owner = nullptr);

  // Clears the again flag and fills the frame from the rules (not owned).
  void DisplayData(TQVTaxBillBusinessRules& rules);
  // Whether the clerk chose "Split &Again".
  bool Again() const { return FAgain; }
  void ForwardClick();

  TQVTaxBillSplitScreen1Frame* frmSplit;
  QPushButton* btnBack;
  QPushButton* btnNext;
  QPushButton* btnCancel;
  QPushButton* btnSplitAgain;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  TQVTaxBillBusinessRules* FRules = nullptr;
  bool FAgain = false;
  bool FShown = false;
};
